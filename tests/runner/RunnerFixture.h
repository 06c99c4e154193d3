// A small track for the runner tests: a headless engine, a flat ground box on
// the terrain layer, and a runner built the way a character template is (a
// rigid body, a collision child, a ray point, a clip player whose clips are
// named after the clip fields), playing.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/StateDump.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "runner/HeroController.h"

namespace td::test {

// Clip lengths of the test character, seconds at speed 1.
constexpr float kRunClip = 0.6f;
constexpr float kActionClip = 0.6f;  // side, roll, fall and the rest

// What the runner asked of the systems around it.
struct LinkLog {
    int gameOver = 0;
    int useSkis = 0;
    int farEnemy = 0;
    int ceilingChecks = 0;
    int resetFollow = 0;
    std::vector<int> downBonusRoad;
    std::vector<float> followTimes;
};

struct RunnerTest : ::testing::Test {
    Engine engine;
    World& world = engine.world();
    GameObject* ground = nullptr;
    GameObject* heroObject = nullptr;
    HeroController* hero = nullptr;
    Rigidbody* body = nullptr;
    Animation* player = nullptr;
    GameObject* collider = nullptr;
    LinkLog log;
    int terrainLayer = 0;

    void SetUp() override {
        Modules::ResetToDefaults();
        StateDump::ClearSections();
        Links::Clear();
        Links::handleGameOver = [this] { ++log.gameOver; };
        Links::useSkis = [this](HeroController&) { ++log.useSkis; };
        Links::updateFarEnemy = [this] { ++log.farEnemy; };
        Links::checkCeintBlock = [this](HeroController&) { ++log.ceilingChecks; };
        Links::resetTimeFollow = [this] { ++log.resetFollow; };
        Links::setTimeFollow = [this](float t) { log.followTimes.push_back(t); };
        Links::setDownBonusRoad = [this](HeroController&, int t) { log.downBonusRoad.push_back(t); };
        Modules::gameGuide = "NO";
        terrainLayer = world.NameToLayer("ZPL-Terrain");
        ground = MakeGround("Ground", {0, -0.5f, 0}, {30, 1, 400});
        BuildRunner();
        Modules::statusGame = StatusGame::play;
        Frames(1, 60);  // starts everything, so the collision child's origin is taken
        hero->ReStart();
        Frames(10, 60);  // settles on the ground
    }

    void TearDown() override {
        Links::Clear();
        StateDump::ClearSections();
        Modules::ResetToDefaults();
    }

    GameObject* MakeGround(const std::string& name, Vec3 pos, Vec3 size) {
        GameObject* o = world.CreateObject(name);
        o->SetLayer(terrainLayer);
        o->transform().SetPosition(pos);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }

    static AnimationClipRef Clip(const std::string& name, float length) {
        auto c = std::make_shared<AnimationClip>();
        c->name = name;
        c->length = length;
        c->Finish();
        return c;
    }

    void BuildRunner() {
        heroObject = world.CreateObject("Hero");
        body = heroObject->AddComponent<Rigidbody>();
        body->constraints = RigidbodyConstraints::FreezeRotation;
        hero = heroObject->AddComponent<HeroController>();

        // The collision volume: a unit box scaled to 1 x 2 x 1 standing on the root.
        collider = world.CreateObject("Collider", &heroObject->transform());
        collider->transform().SetLocalPosition({0, 1, 0});
        collider->transform().SetLocalScale({1, 2, 1});
        collider->AddComponent<BoxCollider>();
        GameObject* ray = world.CreateObject("PointRay", &heroObject->transform());
        ray->transform().SetLocalPosition({0, 0.5f, 0});

        GameObject* model = world.CreateObject("Model", &heroObject->transform());
        player = model->AddComponent<Animation>();
        player->playAutomatically = false;

        // Every clip field names a clip of its own; list fields name two.
#define TD_TEST_CLIP(name, ...)                               \
    if (hero->name.list) {                                    \
        hero->name = ClipField::List({#name "A", #name "B"}); \
    } else {                                                  \
        hero->name = ClipField::One(#name);                   \
    }                                                         \
    for (const std::string& n : hero->name.names)             \
        player->AddClip(Clip(n, n.rfind("aniRun", 0) == 0 ? kRunClip : kActionClip), n);
        TD_HERO_CLIPS(TD_TEST_CLIP)
#undef TD_TEST_CLIP

        hero->aniHero = player;
        hero->myCollider = collider;
        hero->pointCheckRay = ray;
        // Play tuning: a lane change of 5 units in 0.2 s.
        hero->speedMoveLeftRight = 12.5f;
        Modules::mainCharacter = heroObject;
    }

    // n frames at fps frames per second.
    void Frames(int n, double fps = 60) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / fps);
    }
    // Frames until cond holds or seconds pass; the time it took (-1: never).
    template <class F>
    double RunUntil(F cond, double seconds, double fps = 60) {
        const int limit = static_cast<int>(std::ceil(seconds * fps));
        for (int i = 1; i <= limit; ++i) {
            engine.Frame(1.0 / fps);
            if (cond()) return i / fps;
        }
        return -1;
    }

    Vec3 pos() const { return heroObject->transform().position(); }
    // Puts the runner in a lane as if it had got there.
    void PlaceInLane(int lane) {
        hero->numberLaneOld = hero->numberLaneNew = lane;
        heroObject->transform().SetPosition({hero->moveLeftRight * lane, pos().y, 0});
        hero->oldPointBefore = pos();
    }
    bool Playing(const std::string& clip) const { return player->IsPlaying(clip); }
    // The clip playing now (the first if several fade), "" when none.
    std::string PlayingClip() const {
        for (const auto& s : player->states())
            if (s->enabled) return s->name;
        return {};
    }
    bool LaneChangeIdle() const { return hero->doneMoveLeftRight && !hero->mesStartMove; }
};

}  // namespace td::test
