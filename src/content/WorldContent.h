// The authored world, built: one segment template per segment code of the
// scenery sets in assets/world, made of procedural low-poly pieces (track,
// walls, buildings, props merged per segment), obstacles with their
// colliders, coin rows and pick-ups, all in the containers the segment
// reset walks. Also hands the pool its templates and code lists, and the
// track its scenery set indices and tuning.
//
// Layers: the ground under the lanes is "ZPL-Terrain"; obstacles and the
// side walls are "ZPL-Barrier"; pick-ups are "ZPL-Item"; decoration is
// "Default".
//
// Use (loading scene):
//   WorldContent content;            // loads assets/world
//   content.BuildTemplates(world);   // hidden templates, once
//   content.FillPool(pool);          // listTypeTerrain, listSceneTerrain
//   content.FillTrack(track);        // scenery indices and tuning
#pragma once

#include <string>
#include <vector>

#include "content/WorldData.h"
#include "engine/render/Material.h"
#include "engine/scene/Handle.h"
#include "engine/scene/World.h"

namespace td {

class CreatePoolTerrains;
class TerrainController;
class GameObject;

inline constexpr const char* kLayerTerrain = "ZPL-Terrain";
inline constexpr const char* kLayerBarrier = "ZPL-Barrier";
inline constexpr const char* kLayerItem = "ZPL-Item";
inline constexpr const char* kLayerHero = "ZPL-Hero";

// Names of the containers inside every segment template.
namespace segment_parts {
inline constexpr const char* kTrack = "Track";        // merged surface, walls, buildings
inline constexpr const char* kGround = "Ground";      // the collider the runner stands on
inline constexpr const char* kWallLeft = "WallLeft";  // side walls beyond the outer lanes
inline constexpr const char* kWallRight = "WallRight";
inline constexpr const char* kTwoSide = "TwoSide";    // decoration (objectTwoSide)
inline constexpr const char* kDisplays = "Displays";  // default obstacles and pick-ups
inline constexpr const char* kInsteads = "Insteads";  // their alternatives
inline constexpr const char* kCoinDisplays = "CoinDisplays";
inline constexpr const char* kCoinInsteads = "CoinInsteads";
}  // namespace segment_parts

// The kind of an obstacle, as the builder made it; kept on its root so
// tools and tests can tell what they are looking at.
inline constexpr const char* kTagObstacle = "Obstacle";
inline constexpr const char* kTagItem = "Item";

class WorldContent {
public:
    // Loads the sets from dir (assets/world by default); a failed load
    // leaves no sets and logs why.
    WorldContent();
    explicit WorldContent(const std::string& dir);

    const WorldData& data() const { return data_; }
    bool loaded() const { return !data_.sets.empty(); }

    // Builds every template (once; later calls return the same root): a
    // hidden root object "SegmentTemplates" marked as a template, with one
    // child per segment code. Returns the root.
    GameObject* BuildTemplates(World& world);
    const std::vector<ObjectHandle>& templates() const { return templates_; }
    // The template of a code, or a null handle.
    ObjectHandle Template(const std::string& code) const;

    // Builds one segment as a live (not template) object under parent: the
    // tools use it to look at a set without the pool.
    GameObject* BuildSegment(World& world, const std::string& code, Transform* parent = nullptr);

    // The pool's templates and every set's codes, in set order.
    void FillPool(CreatePoolTerrains& pool) const;
    // The normal and bonus set indices, and the track tuning.
    void FillTrack(TerrainController& track) const;

    const SceneryLook& Look(int indexScene) const;

    // The shared materials: the scenery's lit flat one, the coins' glow and
    // the power-ups' stronger glow.
    const MaterialPtr& sceneryMaterial() const { return scenery_; }
    const MaterialPtr& coinMaterial() const { return coin_; }
    const MaterialPtr& glowMaterial() const { return glow_; }

private:
    GameObject* Build(World& world, const ScenerySetData& set, const SegmentData& seg, Transform* parent);

    WorldData data_;
    MaterialPtr scenery_, coin_, glow_, beam_;
    ObjectHandle root_;
    std::vector<ObjectHandle> templates_;
};

// Applies a set's look to the scene-wide render settings (sky, fog,
// ambient, bend) and, when given, to the sun.
class Light;
class CurvedWorld;
void ApplySceneryLook(const SceneryLook& look, Light* sun = nullptr, CurvedWorld* bend = nullptr);

}  // namespace td
