// Internal to the world builders: the pieces WorldContent.cpp assembles a
// segment from. WorldScenery.cpp makes the look of a set (track surface,
// side buildings, props, landmarks); WorldPieces.cpp makes the obstacles
// and pick-ups, which look the same in every set so they read at speed.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "content/MeshKit.h"
#include "content/WorldData.h"
#include "engine/core/Random.h"

namespace td::worldbuild {

inline constexpr float kLaneWidth = 5.0f;
inline constexpr float kTrackHalfWidth = 7.6f;  // the side walls stand just beyond
inline constexpr float kWallX = 7.9f;           // centre of the side wall colliders
inline constexpr float kObstacleWidth = 3.4f;   // obstacles fill their lane

inline float LaneX(int lane) { return kLaneWidth * static_cast<float>(lane); }

// A stable seed per segment code, so a segment looks the same every time.
uint64_t SeedOf(const std::string& text);

struct SetStyle {
    const ScenerySetData& set;
    MaterialPtr solid;  // lit, flat, vertex-coloured
    MaterialPtr glow;   // lamps, signals, stars
    Color C(const char* key, uint32_t fallback) const { return set.Get(key, Color::Hex(fallback)); }
};

// The stretches of a lane's road that stand firm, as (near z, far z) in the
// segment's own 0..length, in order: the whole lane unless trap pieces lie
// in it. Lane -1..1; the outer lanes reach out to the side walls.
std::vector<std::pair<float, float>> FirmSpans(const SegmentData& seg, int lane);
// A trap piece's look, around its origin (its lane, the centre of its
// length, the road's top at y = 0).
void BuildTrapPiece(const SetStyle& s, PropBuilder& b, float length);

// The surface under the lanes and the edges beyond them (visual only).
void BuildTrackSurface(const SetStyle& s, const SegmentData& seg, PropBuilder& b, Rng& rng);
// Buildings, sea, clouds and the like on both sides.
void BuildSides(const SetStyle& s, const SegmentData& seg, PropBuilder& b, Rng& rng);
// A structure across the track, when the segment has one.
void BuildLandmark(const SetStyle& s, const SegmentData& seg, PropBuilder& b, Rng& rng);
// The small decorations along both sides (the segment's objectTwoSide).
void BuildProps(const SetStyle& s, const SegmentData& seg, PropBuilder& b, Rng& rng);

// Obstacle looks, built under parent around the obstacle's origin (its
// lane, centre of its length, y = 0). length along z.
void BuildObstacleModel(const SetStyle& s, const std::string& kind, float length, PropBuilder& b);
// The collider boxes of an obstacle kind, in the obstacle's space: centre,
// size and Euler angles of each box.
struct ColliderBox {
    Vec3 center, size, euler;
};
// A gate across the whole track (centred on its origin), and a tunnel from
// its mouth at the origin to length along z.
void BuildGateArch(PropBuilder& b);
void BuildTunnel(const SetStyle& s, PropBuilder& b, float length);
// A driving train's red front frame, and the lamps the horn switches on.
void BuildDrivingTrainLook(PropBuilder& b, float length);
void BuildTrainLights(PropBuilder& b, float length);
int ObstacleColliders(const std::string& kind, float length, ColliderBox out[2]);

// A pick-up's model (centred on its origin), gold coin or glowing item.
void BuildCoinModel(PropBuilder& b);
void BuildItemModel(const std::string& item, PropBuilder& b);

}  // namespace td::worldbuild
