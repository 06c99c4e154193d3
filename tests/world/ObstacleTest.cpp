// Obstacles on their own: moving ones driving toward the runner with the
// world speed, the horn and lights for a runner in their lane, hiding once
// far behind, being cleared away; and the bonus road's trap piece.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "world/BarrierController.h"
#include "world/BarrierInformation.h"
#include "world/BonusRoadDown.h"

namespace td::test {
namespace {

constexpr double kStep = 0.02;  // one physics step per frame

// Runs obstacles in a bare engine without the game's scene. Modules and Links are global, so they
// are reset before and after each test; otherwise a runner or sound source of a destroyed world
// would stay registered.
struct ObstacleTest : ::testing::Test {
    Engine engine;
    World& world = engine.world();
    GameObject* runner = nullptr;
    std::vector<AudioSource*> sources;
    AudioClipRef horn;

    void SetUp() override {
        Modules::ResetToDefaults();
        Links::Clear();
        Modules::gameGuide = "NO";
        Modules::statusGame = StatusGame::play;
        runner = world.CreateObject("Runner");
        Modules::mainCharacter = runner;
        GameObject* sounds = world.CreateObject("Sounds");
        // The same sources go into Modules for the obstacles to use and into a list for Honked,
        // which searches them all because the test does not fix which one plays the horn.
        for (int i = 0; i < 4; ++i) {
            sources.push_back(sounds->AddComponent<AudioSource>());
            Modules::audioSource.push_back(sources.back());
        }
        auto clip = std::make_shared<AudioClip>();
        clip->name = "horn";
        // The samples are silence; the tests look only at which clip is playing.
        clip->samples.assign(44100, 0.0f);
        horn = clip;
    }
    void TearDown() override {
        Links::Clear();
        Modules::ResetToDefaults();
    }

    // An obstacle of `length` with its centre at (x, 0, z), started by its roll.
    BarrierController* Make(float x, float z, float length, float speedMove = 0) {
        // Position, length, speed, lights and horn are in place before CallStart, which makes the
        // obstacle ready and puts its lights out. The range rules use the near end, which is z
        // minus half the length.
        GameObject* o = world.CreateObject("Train");
        o->transform().SetPosition({x, 0, z});
        auto* b = o->AddComponent<BarrierController>();
        b->lengthBarrier = length;
        b->speedMove = speedMove;
        GameObject* lights = world.CreateObject("Lights", &o->transform());
        b->listLights = lights;
        b->audioHorn = horn;
        b->CallStart();
        return b;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kStep);
    }
    static float Z(const BarrierController* b) { return b->transform().position().z; }
    bool Honked() const {
        for (const AudioSource* s : sources)
            if (s->isPlaying() && s->clip == horn) return true;
        return false;
    }
};

// ---------------------------------------------------------------- movement

struct MoveCase {
    const char* name;
    float speedMove, speedGame;
    float nearEnd;  // where the near end starts
    float moved;    // after 10 steps
};

class ObstacleMoves : public ObstacleTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ObstacleMoves, PerStepByWorldSpeedOnceWithinRange) {
    const MoveCase& c = GetParam();
    Modules::speedGame = c.speedGame;
    const float length = 20;
    // Converts the near end to the centre that Make expects: a near end at 60 with length 20 puts
    // the centre at 70.
    BarrierController* b = Make(0, c.nearEnd + length / 2, length, c.speedMove);
    const float z0 = Z(b);
    Steps(10);
    EXPECT_NEAR(Z(b) - z0, c.moved, 1e-3f);
}

// The range ends at 100 and includes it: a near end at exactly 100 moves, one at 100.1 waits. Its
// centre is then at 110, so measuring from the centre would fail the case.
INSTANTIATE_TEST_SUITE_P(Cases, ObstacleMoves,
                         ::testing::Values(MoveCase{"standing_never_moves", 0, 0.78f, 50, 0},
                                           MoveCase{"oncoming_within_range", -0.5f, 0.78f, 60, -3.9f},
                                           MoveCase{"faster_with_the_world", -0.5f, 1.5f, 60, -7.5f},
                                           MoveCase{"just_within_range", -0.5f, 1, 100, -5},
                                           MoveCase{"beyond_range_waits", -0.5f, 1, 100.1f, 0},
                                           MoveCase{"driving_away", 0.25f, 1, 30, 2.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObstacleTest, StartsMovingWhenItsNearEndComesIntoRange) {
    BarrierController* b = Make(0, 101.5f, 2, -1);  // near end 100.5
    Steps(5);
    EXPECT_FLOAT_EQ(Z(b), 101.5f);
    // The length is 2, so the near end is 1 before the centre. Moving the object by hand does what
    // the moving track does in the game.
    b->transform().SetPosition({0, 0, 100.9f});  // the track brought it to 99.9
    Steps(1);
    // The world speed is left at its default of 0.78 and speedMove is -1, so one step takes 0.78
    // off z.
    EXPECT_NEAR(Z(b), 100.9f - 0.78f, 1e-4f);
}

TEST_F(ObstacleTest, OnlyPlaysWhileTheRunIsOn) {
    BarrierController* b = Make(0, 50, 10, -1);
    // The near end at 45 is well within range, so only the status can hold the obstacle still. It
    // is the same obstacle throughout, and a move in one status would also show in the following
    // ones.
    for (StatusGame s : {StatusGame::pause, StatusGame::over, StatusGame::flyScene, StatusGame::bonusEffect}) {
        Modules::statusGame = s;
        Steps(3);
        EXPECT_FLOAT_EQ(Z(b), 50) << ToString(s);
    }
}

TEST_F(ObstacleTest, ClearedObstacleStops) {
    BarrierController* b = Make(0, 50, 10, -1);
    // In play and within range it would drive, so the reset alone has to stop it.
    b->ResetBarrier();
    Steps(3);
    EXPECT_FLOAT_EQ(Z(b), 50);
}

// ---------------------------------------------------------------- hiding

struct HideCase {
    const char* name;
    float length, farMoreHide, nearEnd;
    bool hidden;
};

class ObstacleHides : public ObstacleTest, public ::testing::WithParamInterface<HideCase> {};

// Hidden once the whole obstacle lies rangeHireBack (10) + farMoreHide behind.
TEST_P(ObstacleHides, WhenFarEnoughBehind) {
    const HideCase& c = GetParam();
    BarrierController* b = Make(0, c.nearEnd + c.length / 2, c.length);
    // Set after CallStart, which is early enough because the distance is checked in the step that
    // follows.
    b->farMoreHide = c.farMoreHide;
    Steps(1);
    EXPECT_EQ(!b->gameObject()->activeSelf(), c.hidden);
}

INSTANTIATE_TEST_SUITE_P(Cases, ObstacleHides,
                         ::testing::Values(HideCase{"just_short", 10, 0, -19.9f, false},
                                           HideCase{"at_the_line", 10, 0, -20, true},
                                           HideCase{"long_one_later", 40, 0, -49.9f, false},
                                           HideCase{"long_one_hidden", 40, 0, -50, true},
                                           HideCase{"extra_distance_waits", 10, 5, -24.9f, false},
                                           HideCase{"extra_distance_passed", 10, 5, -25, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- horn

struct HornCase {
    const char* name;
    Vec3 runner;
    int percentPlay;
    bool honks;
};

class ObstacleHorn : public ObstacleTest, public ::testing::WithParamInterface<HornCase> {};

TEST_P(ObstacleHorn, OnceAsItPassesSeventyForARunnerInItsLane) {
    const HornCase& c = GetParam();
    runner->transform().SetPosition(c.runner);
    BarrierController* b = Make(0, 75, 10, -1);  // 0.78 a step toward the runner
    b->percentPlay = c.percentPlay;
    GameObject* lights = b->listLights.Get();
    EXPECT_FALSE(lights->activeSelf());  // the roll put them out
    // Six steps of 0.78 bring it from 75 to 70.32, still short of the check. The seventh reaches
    // 69.54, so the two steps below take it past 70.
    Steps(6);
    EXPECT_GT(Z(b), 70);
    EXPECT_FALSE(b->statusPlay);
    EXPECT_FALSE(Honked());
    Steps(2);
    ASSERT_LE(Z(b), 70);
    // statusPlay records that the check has been made, not that the horn sounded; it is set in the
    // quiet cases too.
    EXPECT_TRUE(b->statusPlay);
    EXPECT_EQ(Honked(), c.honks);
    EXPECT_EQ(lights->activeSelf(), c.honks);
}

INSTANTIATE_TEST_SUITE_P(Cases, ObstacleHorn,
                         ::testing::Values(HornCase{"in_its_lane", {0, 0, 0}, 100, true},
                                           HornCase{"lane_beside", {5, 0, 0}, 100, false},
                                           HornCase{"almost_a_lane_off", {4.9f, 0, 0}, 100, true},
                                           HornCase{"high_above_on_a_flight", {0, 7, 0}, 100, false},
                                           HornCase{"on_a_roof", {0, 6.9f, 0}, 100, true},
                                           HornCase{"never_plays", {0, 0, 0}, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObstacleTest, ChangingIntoItsLaneAfterTheCheckStaysQuiet) {
    runner->transform().SetPosition({5, 0, 0});
    BarrierController* b = Make(0, 75, 10, -1);
    // Eight steps take it to 68.76, so the check has been made while the runner was still a lane
    // away.
    Steps(8);
    ASSERT_TRUE(b->statusPlay);
    runner->transform().SetPosition({0, 0, 0});
    // The runner now stands in the lane for 20 more steps. A check repeated on each step would
    // sound the horn here.
    Steps(20);
    EXPECT_FALSE(Honked());
    EXPECT_FALSE(b->listLights.Get()->activeSelf());
}

TEST_F(ObstacleTest, NextPlacementChecksAgain) {
    BarrierController* b = Make(0, 75, 10, -1);
    Steps(8);
    ASSERT_TRUE(b->statusPlay);
    ASSERT_TRUE(b->listLights.Get()->activeSelf());
    // Placing it again takes both the new position and CallStart. The call clears the mark of the
    // last check and puts the lights out, so the next pass can sound the horn again.
    b->transform().SetPosition({0, 0, 150});
    b->CallStart();
    EXPECT_FALSE(b->statusPlay);
    EXPECT_TRUE(b->startNow);
    EXPECT_FALSE(b->listLights.Get()->activeSelf());
}

// ---------------------------------------------------------------- clearing

TEST_F(ObstacleTest, ClearingHidesTheParentUnlessFixed) {
    BarrierController* b = Make(0, 30, 10, -1);
    GameObject* col = world.CreateObject("Collider", &b->transform());
    auto* box = col->AddComponent<BoxCollider>();
    auto* info = col->AddComponent<BarrierInformation>();
    // The collider is a child and only points to the obstacle, so hiding the parent is what
    // removes the whole thing.
    info->parentBarrier = b->gameObject();
    info->neverDestroy = true;
    // The result says that the collider belongs to an obstacle, not that something was hidden:
    // with neverDestroy set it is still true, while the obstacle stays shown and running.
    EXPECT_TRUE(ClearBarrier(*box));
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_TRUE(b->startNow);
    info->neverDestroy = false;
    EXPECT_TRUE(ClearBarrier(*box));
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_FALSE(b->startNow);

    GameObject* prop = world.CreateObject("Prop");
    // Without a BarrierInformation the object is no obstacle, so the call returns false and leaves
    // it alone.
    EXPECT_FALSE(ClearBarrier(*prop->AddComponent<BoxCollider>()));
    EXPECT_TRUE(prop->activeSelf());
}

TEST_F(ObstacleTest, DescriptionWithoutAParentClearsItself) {
    GameObject* col = world.CreateObject("Barrier");
    auto* box = col->AddComponent<BoxCollider>();
    // No parentBarrier is set and there is no BarrierController, so the collider's own object is
    // the one to be hidden.
    col->AddComponent<BarrierInformation>();
    Steps(1);  // started
    EXPECT_TRUE(ClearBarrier(*box));
    EXPECT_FALSE(col->activeSelf());
}

// ---------------------------------------------------------------- bonus road trap

struct TrapTest : ObstacleTest {
    GameObject* piece = nullptr;
    BonusRoadDown* trap = nullptr;
    int heroLayer = 0;

    void SetUp() override {
        ObstacleTest::SetUp();
        heroLayer = world.NameToLayer("ZPL-Hero");
        piece = world.CreateObject("Piece");
        GameObject* top = world.CreateObject("Top", &piece->transform());
        // The box is 1 high and its centre lies at -0.5, so its upper face is at y = 0, level with
        // the piece's own position.
        top->transform().SetLocalPosition({0, -0.5f, 0});
        top->AddComponent<BoxCollider>()->size = {4, 1, 10};
        trap = top->AddComponent<BonusRoadDown>();
        trap->parentTran = piece;
    }

    // Something with a body dropped onto the piece from a little above.
    GameObject* Drop(const std::string& name, int layer) {
        GameObject* o = world.CreateObject(name);
        o->SetLayer(layer);
        o->transform().SetPosition({0, 1.5f, 0});
        o->AddComponent<BoxCollider>();
        // Frozen rotation lets the body come down flat and stay so, instead of tipping on the
        // moving piece.
        o->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
        return o;
    }
    float Y() const { return piece->transform().position().y; }
    // Frames of a sixtieth of a second, unlike Steps, which uses the physics step of 0.02 s. The
    // frame counts in the trap tests depend on which one is used.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
    }
};

TEST_F(TrapTest, DipsRecoversWaitsThenDropsAway) {
    Drop("Runner", heroLayer);
    // Waits for the landing to set the trap off and gives the number of the frame in which it did,
    // or -1 after 100 frames without it.
    ASSERT_GT(
        [&] {
            for (int i = 1; i <= 100; ++i) {
                engine.Frame(1.0 / 60);
                if (trap->statusRun) return i;
            }
            return -1;
        }(),
        0);
    // The trap starts with the dip. GetStatusTrap tells only of the final drop, so it is still
    // false here.
    EXPECT_TRUE(trap->startRunStart);
    EXPECT_FALSE(trap->GetStatusTrap());

    // The dip: 16 a second for 0.2 s, then 8 a second up for 0.4 s.
    float lowest = Y();
    // 24 frames are 0.4 s, twice the length of the dip. The loop ends early when startRunEnd shows
    // that the way back up has begun.
    for (int i = 0; i < 24; ++i) {
        engine.Frame(1.0 / 60);
        lowest = std::min(lowest, Y());
        if (trap->startRunEnd) break;
    }
    // 16 x 0.2 = 3.2 down. One frame moves the piece by about 0.27, so the tolerance leaves room
    // for a dip that ends a frame early or late.
    EXPECT_NEAR(lowest, -3.2f, 0.4f);
    // The way up takes 0.4 s, 24 frames, and 8 x 0.4 = 3.2 brings the piece back level. The limit
    // of 40 keeps a trap that never finishes from hanging the test.
    for (int i = 0; i < 40 && trap->startRunEnd; ++i) engine.Frame(1.0 / 60);
    EXPECT_FALSE(trap->startRunEnd);
    EXPECT_NEAR(Y(), 0, 0.4f);

    // The wait, 0.1 to 0.5 s, then the drop: 70 a second for 2 s.
    const float rest = Y();
    int waited = 0;
    while (!trap->GetStatusTrap() && waited < 60) {
        engine.Frame(1.0 / 60);
        ++waited;
        if (!trap->GetStatusTrap()) {
            EXPECT_FLOAT_EQ(Y(), rest);
        }
    }
    // The wait of 0.1 to 0.5 s is 6 to 30 frames, with one more allowed for the frame in which the
    // drop is noticed.
    EXPECT_GE(waited, 6);
    EXPECT_LE(waited, 31);
    for (int i = 0; i < 200 && trap->GetStatusTrap(); ++i) engine.Frame(1.0 / 60);
    EXPECT_FALSE(trap->GetStatusTrap());
    // 70 x 2 = 140 down. A frame of the drop covers about 1.17, so the tolerance is roughly two
    // frames.
    EXPECT_NEAR(Y() - rest, -140, 2.5f);
}

TEST_F(TrapTest, AnythingButTheRunnerUsesADrawAndLeavesItAtRest) {
    // The generator's state is compared because the draw happens for a crate as well. Testing the
    // layer before drawing would change the random numbers that everything after it gets.
    const uint64_t before = Random::Generator().State();
    Drop("Crate", 0);
    Steps(40);
    EXPECT_FALSE(trap->statusRun);
    EXPECT_FLOAT_EQ(Y(), 0);
    EXPECT_NE(Random::Generator().State(), before);
}

TEST_F(TrapTest, NeverSetOffWithPercentZero) {
    // Set before the drop, since the chance is decided at the touch.
    trap->percentPlay = 0;
    Drop("Runner", heroLayer);
    Steps(40);
    EXPECT_FALSE(trap->statusRun);
    EXPECT_FLOAT_EQ(Y(), 0);
}

TEST_F(TrapTest, ASecondTouchWhileItRunsChangesNothing) {
    Drop("Runner", heroLayer);
    for (int i = 0; i < 60 && !trap->statusRun; ++i) engine.Frame(1.0 / 60);
    ASSERT_TRUE(trap->statusRun);
    // Four frames are about 0.067 s, so the dip's timer is clearly above 0 and a restart by the
    // second touch would be visible.
    Frames(4);
    const float runStart = trap->runStart;
    ASSERT_GT(runStart, 0.05f);
    GameObject* again = world.CreateObject("RunnerAgain");
    again->SetLayer(heroLayer);
    // The touch is made by hand and passed straight to the handler, so no physics step runs and
    // the timer cannot move for another reason.
    Collision touch;
    touch.gameObject = again;
    trap->OnCollisionEnter(touch);
    EXPECT_FLOAT_EQ(trap->runStart, runStart);
    EXPECT_TRUE(trap->startRunStart);
}

TEST_F(TrapTest, ShowingItAgainPutsItBackToRest) {
    // Goes straight to the final drop without the dip and the wait.
    trap->StartTrap();
    trap->statusRun = true;
    // Hiding and showing the parent is what resets the trap, although the trap sits on the child:
    // the child becomes inactive and active along with it.
    piece->SetActive(false);
    piece->SetActive(true);
    EXPECT_FALSE(trap->statusRun);
    EXPECT_FALSE(trap->GetStatusTrap());
    EXPECT_EQ(trap->runTrap, 0);
}

TEST_F(TrapTest, APieceThatFellIsBackInTheRoadWhenShownAgain) {
    trap->StartTrap();
    trap->statusRun = true;
    // 30 frames are 0.5 s, and at 70 a second the piece is about 35 down, so the limit of -20 is
    // clearly passed.
    Frames(30);
    ASSERT_LT(Y(), -20);
    piece->SetActive(false);
    piece->SetActive(true);
    // Clearing the state is not enough: the drop moved the piece itself, so its position has to be
    // put back as well.
    EXPECT_FLOAT_EQ(Y(), 0) << "the next time its segment comes round, the piece is there to run on";
}

}  // namespace
}  // namespace td::test
