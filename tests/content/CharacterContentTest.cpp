// The characters: every clip field of every runner names a clip its player
// holds, every clip drives parts that exist in the rig, the chaser's clips
// resolve, and the menu camera's machine ends in "CameraMenuRun" at the
// follow place.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "ContentFixture.h"
#include "content/CharacterContent.h"
#include "content/Tuning.h"
#include "core/Modules.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "runner/EnemyController.h"
#include "runner/HeroController.h"

namespace td::test {
namespace {

// Builds runners, the chaser and the menu camera from the authored content in a headless world,
// then checks that the names written in the data resolve to something real. Each test has its own
// engine and its own content member, so objects built in one do not reach the next. The usual path
// is to build an object, fetch its controller component and ask the player which that controller
// holds for each clip. No engine frames run here; the camera test steps its animator by hand.
class CharacterContentTest : public ContentTest<CharacterContent> {};

// Every clip field of the runner, for walking them all.
std::vector<std::pair<const char*, const ClipField*>> ClipFieldsOf(const HeroController& h) {
    std::vector<std::pair<const char*, const ClipField*>> out;
// TD_HERO_CLIPS expands this once per entry, so a clip field added to that list joins the walk by
// itself. The stored pointers lead into h, so the result must not outlive the controller.
#define TD_TEST_CLIP(name, ...) out.push_back({#name, &h.name});
    TD_HERO_CLIPS(TD_TEST_CLIP)
#undef TD_TEST_CLIP
    return out;
}

TEST_F(CharacterContentTest, ClipFilesLoadWithoutAWarning) {
    std::vector<std::string> warnings;
    SetLogSink([&](LogLevel level, const char* cat, const std::string& text) {
        if (level >= LogLevel::Warn) warnings.push_back(std::string(cat) + ": " + text);
    });
    // The fixture's own content was constructed before the sink was in place, so whatever it
    // logged is out of reach; a second one is constructed under the sink.
    CharacterContent fresh;
    // The sink writes to the local vector by reference, so it has to come off before that vector
    // goes out of scope.
    ResetLogSink();
    for (const std::string& w : warnings) ADD_FAILURE() << w;
    EXPECT_GE(fresh.data().characters.size(), 3u);
    EXPECT_GT(fresh.data().runnerClips.size(), 20u);
    EXPECT_GE(fresh.data().chaserClips.size(), 6u);
    ASSERT_TRUE(fresh.data().menuCamera);
}

TEST_F(CharacterContentTest, EveryClipFieldOfEveryRunnerResolvesToAClipItCanPlay) {
    ASSERT_GE(content.data().characters.size(), 3u);
    std::set<std::string> looks;
    for (const CharacterData& c : content.data().characters) {
        SCOPED_TRACE(c.id);
        GameObject* o = content.BuildRunner(world(), c.id);
        ASSERT_NE(o, nullptr);
        auto* hero = o->GetComponent<HeroController>();
        ASSERT_NE(hero, nullptr);
        Animation* player = hero->player();
        ASSERT_NE(player, nullptr);
        for (auto [name, field] : ClipFieldsOf(*hero)) {
            // Checked apart from the loop below, which would pass without a word on an empty list.
            EXPECT_FALSE(field->empty()) << name << " has no clip";
            for (const std::string& clip : field->names) EXPECT_TRUE(player->GetClip(clip)) << name << " -> " << clip;
        }
        // What the runner needs besides clips.
        EXPECT_TRUE(hero->myCollider) << "collision child";
        EXPECT_TRUE(hero->pointCheckRay);
        EXPECT_TRUE(hero->pointShowHero);
        EXPECT_FALSE(hero->listObjectHide.empty()) << "a menu prop to hide at the start";
        // Headgear and shirt share one set, and only the red channel stands for the shirt. Three
        // characters make six inserts, so reaching the six asked for below takes three different
        // accessories and three different reds; a missing one counts as the single value "".
        looks.insert(c.look.accessories.empty() ? "" : c.look.accessories.front());
        looks.insert(c.look.colors.count("shirt") ? std::to_string(c.look.colors.at("shirt").r) : "");
    }
    EXPECT_GE(looks.size(), 6u) << "characters differ in headgear and colour";
}

// A clip that names a part the rig does not have animates nothing: catch
// typos in paths for every clip, on the runner's rig and the chaser's.
TEST_F(CharacterContentTest, EveryClipDrivesPartsThatExist) {
    GameObject* runner = content.BuildRunner(world(), content.data().characters.front().id);
    GameObject* chaser = content.BuildChaser(world());
    struct Rig {
        GameObject* root;
        const AnimationLibrary* clips;
        const char* file;
    };
    const Rig rigs[] = {{runner, &content.data().runnerClips, "runner.json"},
                        {chaser, &content.data().chaserClips, "chaser.json"}};
    for (const Rig& r : rigs) {
        std::ifstream in(std::string(TD_ASSETS_DIR) + "/anim/" + r.file);
        const nlohmann::json j = nlohmann::json::parse(in);
        // The names come from the file and not from the library, so a clip that failed to load
        // shows up as a failed Find instead of being passed over.
        for (const auto& c : j.at("clips")) {
            AnimationClipRef clip = r.clips->Find(c.at("name").get<std::string>());
            ASSERT_TRUE(clip) << c.at("name");
            EXPECT_GT(clip->length, 0.0f) << clip->name;
            for (const AnimationTrack& t : clip->tracks) {
                // An empty path means the root itself. It is resolved here so that only the last
                // check reports it, with its own reason.
                const Transform* target = t.path.empty() ? &r.root->transform() : r.root->transform().Find(t.path);
                EXPECT_NE(target, nullptr) << clip->name << " drives missing part " << t.path;
                EXPECT_FALSE(t.path.empty()) << clip->name << " must not move the root, physics owns it";
            }
        }
    }
}

TEST_F(CharacterContentTest, ChaserClipsResolve) {
    GameObject* o = content.BuildChaser(world());
    auto* e = o->GetComponent<EnemyController>();
    ASSERT_NE(e, nullptr);
    Animation* player = e->aniEnemy.Get();
    ASSERT_NE(player, nullptr);
    for (const std::string* clip :
         {&e->aniRun, &e->aniJump, &e->aniFall, &e->aniStan, &e->aniAttack, &e->aniIdleStart}) {
        EXPECT_FALSE(clip->empty());
        EXPECT_TRUE(player->GetClip(*clip)) << *clip;
    }
    // Together the two checks ask for pointZFar < pointZNear < 0, so both places lie behind the
    // runner.
    EXPECT_LT(e->pointZFar, e->pointZNear) << "far is further behind";
    EXPECT_LT(e->pointZNear, 0.0f);
}

// The menu camera waits, swings round on "TriPlay" and settles at the
// follow offset in "CameraMenuRun"; "TriReset" brings it back.
TEST_F(CharacterContentTest, MenuCameraEndsInCameraMenuRunAtTheFollowPlace) {
    GameObject* cam = world().CreateObject("MainCamera");
    content.SetupMenuCamera(cam);
    auto* animator = cam->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // 30 steps of 0.05 are 1.5 seconds without a trigger: time alone must not start the move.
    for (int i = 0; i < 30; ++i) animator->Step(0.05f);
    EXPECT_FALSE(animator->IsInState("CameraMenuRun")) << "waits in the menu";
    animator->SetTrigger("TriPlay");
    // 60 steps of 0.05 give the swing 3 seconds to finish before the pose is measured.
    for (int i = 0; i < 60; ++i) animator->Step(0.05f);
    EXPECT_TRUE(animator->IsInState("CameraMenuRun"));
    const Vec3 p = cam->transform().localPosition();
    EXPECT_NEAR(p.y, tuning::kCameraOffsetY, 0.01f);
    EXPECT_NEAR(p.z, tuning::kCameraOffsetZ, 0.01f);
    EXPECT_NEAR(cam->transform().localEulerAngles().x, tuning::kCameraPitch, 0.01f);
    animator->SetTrigger("TriReset");
    animator->Step(0.05f);
    EXPECT_TRUE(animator->IsInState("CameraMenuIdle"));
}

}  // namespace
}  // namespace td::test
