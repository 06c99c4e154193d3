// The characters: the runners the player can pick, the chaser and the menu
// camera's moves. Bodies are built from parts (hips, torso, head, arms,
// legs) in a fixed hierarchy that the keyframe clips of assets/anim drive;
// proportions, colours and accessories come from assets/characters.
//
// Rig paths below a character's root, as the clips name them: "Model",
// "Model/Hips", "Model/Hips/Torso", "Model/Hips/Torso/Head",
// "Model/Hips/Torso/ArmL", ".../ArmR", "Model/Hips/LegL", "Model/Hips/LegR".
//
// Use (loading scene):
//   CharacterContent characters;
//   auto heroes = characters.BuildRunnerTemplates(world);  // Modules::listHeroUse
//   ObjectHandle chaser = characters.BuildChaserTemplate(world);  // enemyLeft
//   characters.SetupMenuCamera(mainCamera);  // its Animator, ending in "CameraMenuRun"
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
#include "engine/scene/World.h"

namespace td {

class CameraController;

// Proportions of a body, in scene units.
struct BodyShape {
    float legLength = 0.9f, legWidth = 0.32f;
    Vec3 torso{0.95f, 0.95f, 0.55f};
    float head = 0.72f;
    float armLength = 0.8f, armWidth = 0.26f;
};

struct BodyLook {
    BodyShape shape;
    std::map<std::string, Color> colors;  // skin, hair, shirt, pants, shoes, accent
    std::vector<std::string> accessories;
    std::vector<std::string> menuProps;  // shown in the menu, hidden when a run starts
    Color Get(const std::string& key, uint32_t fallback) const;
};

struct CharacterData {
    std::string id, name, codeBody;
    float cost = 0;
    int note = 0;
    BodyLook look;
    // Clip field name to clip names: the shared table with this
    // character's own entries on top.
    std::map<std::string, std::vector<std::string>> clipFields;
};

struct ChaserData {
    std::string name;
    BodyLook look;
    std::map<std::string, std::string> clipNames;  // aniRun, aniJump, ... to clip names
};

struct CharacterLibrary {
    std::vector<CharacterData> characters;
    ChaserData chaser;
    AnimationLibrary runnerClips, chaserClips;
    AnimatorControllerRef menuCamera;

    // Reads dir/characters/{runners,chaser}.json and the clips they name
    // from dir/anim. Problems are logged; what could be read is kept.
    bool Load(const std::string& assetsDir);
    const CharacterData* Find(const std::string& id) const;
};

class CharacterContent {
public:
    CharacterContent();  // loads from the game's assets
    explicit CharacterContent(const std::string& assetsDir);

    const CharacterLibrary& data() const { return lib_; }

    // One hidden template per character under a root marked as a template,
    // in catalogue order, each with its HeroController set up.
    std::vector<ObjectHandle> BuildRunnerTemplates(World& world);
    // A live runner (rigid body, collider, controller) under parent.
    GameObject* BuildRunner(World& world, const std::string& id, Transform* parent = nullptr);
    // The model and its clip player only (tools, previews).
    GameObject* BuildDisplay(World& world, const std::string& id, Transform* parent = nullptr);

    // The chaser template (hidden) and a live chaser.
    ObjectHandle BuildChaserTemplate(World& world);
    GameObject* BuildChaser(World& world, Transform* parent = nullptr);

    // Adds the menu camera's Animator (states CameraMenuIdle, then on
    // "TriPlay" CameraMenuStart, ending in CameraMenuRun; "TriReset" goes
    // back) and, when the camera has a CameraController, its follow tuning.
    void SetupMenuCamera(GameObject* camera) const;

private:
    GameObject* Build(World& world, const CharacterData& c, Transform* parent, bool withController);
    GameObject* BuildChaserObject(World& world, Transform* parent);

    CharacterLibrary lib_;
    ObjectHandle templatesRoot_;
    std::vector<ObjectHandle> templates_;
    ObjectHandle chaserTemplate_;
    ObjectHandle shadowTemplate_;  // the blob a runner's ground shadow is made from
};

// The follow camera's tuning (offset, angle, smoothing).
void ApplyCameraTuning(CameraController& camera);

}  // namespace td
