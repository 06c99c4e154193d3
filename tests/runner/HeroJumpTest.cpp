// Jump, roll and fall: rise, peak and hang at several frame rates, the
// sneaker jump under a roof, landing, the roll's collision volume, the
// slam-down from the air, falls with and without ground below.
#include "RunnerFixture.h"
#include "world/BarrierInformation.h"
#include "world/BonusRoadDown.h"

namespace td::test {
namespace {

// The rising rule worked out in closed form: speed v divided by a number that
// starts at 1, grows by 0.01 every frame and stops at 1.5. Over time that is
// 1 + a t with a = 0.01 x fps, so the height climbed is (v / a) ln(1 + a t).
double RiseTime(double height, double v, double fps) {
    const double a = 0.01 * fps;
    const double capDistance = v / a * std::log(1.5);
    if (height <= capDistance) return (std::exp(height * a / v) - 1) / a;
    return 0.5 / a + (height - capDistance) * 1.5 / v;
}

// Free fall from rest after a downward push of v0, to drop `height`.
double FallTime(double height, double v0, double g = 9.81) { return (-v0 + std::sqrt(v0 * v0 + 2 * g * height)) / g; }

constexpr float kSpeed = 8;  // speedJumpNormal and speedJumpPower; x numSpeedAct 2
constexpr float kNormalHeight = 8;
constexpr float kPowerHeight = 10;
// AddForceHero(7) at speedGame 0.78 and numSpeedAct 2.
constexpr double kFallPush = 7 * 0.78 * 2;

struct JumpCase {
    const char* name;
    double fps;
    bool sneakers;
    float roofBottom;  // 0: no roof
    float peak;
    double hang;
};

class JumpTiming : public RunnerTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpTiming, RisesToThePeakHangsThenFallsAndLands) {
    const JumpCase& c = GetParam();
    const double fps = c.fps;
    hero->jumpNormalHeight = kNormalHeight;
    hero->jumpPowerHeight = kPowerHeight;
    hero->speedJumpNormal = hero->speedJumpPower = kSpeed;
    Modules::usePower = c.sneakers;
    if (c.roofBottom > 0) MakeGround("Roof", {0, c.roofBottom + 0.5f, 0}, {30, 1, 30});
    Frames(3, fps);
    const float startY = pos().y;
    ASSERT_NEAR(startY, 0.0f, 0.02f);

    hero->MoveUp(true);
    ASSERT_TRUE(hero->mesStartJump);
    EXPECT_EQ(hero->statusHero, StatusHero::jump);
    EXPECT_FLOAT_EQ(hero->maxHeightJump, startY + c.peak);

    float top = startY;
    const double rise = RunUntil(
        [&] {
            top = std::max(top, pos().y);
            return pos().y >= hero->maxHeightJump;
        },
        3.0, fps);
    ASSERT_GT(rise, 0.0);
    EXPECT_NEAR(rise, RiseTime(c.peak, 2 * kSpeed, fps), 2.0 / fps);
    EXPECT_FLOAT_EQ(pos().y, startY + c.peak);

    // The hang counts frame times at the peak, then the fall starts.
    const double hang = RunUntil([&] { return hero->checkFalling; }, 3.0, fps);
    EXPECT_GE(hang, c.hang - 1e-6);
    EXPECT_LE(hang, c.hang + 2.0 / fps);
    EXPECT_FLOAT_EQ(pos().y, startY + c.peak);
    EXPECT_FALSE(hero->mesStartJump);

    const double fall = RunUntil([&] { return !hero->checkFalling; }, 3.0, fps);
    EXPECT_NEAR(fall, FallTime(c.peak, kFallPush), 0.04 + 2.0 / fps);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_TRUE(hero->doneJumpHero);
    Frames(3, fps);
    EXPECT_NEAR(pos().y, startY, 0.05f);
    EXPECT_TRUE(Playing("aniRunNormal"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JumpTiming,
    ::testing::Values(JumpCase{"normal_30fps", 30, false, 0, kNormalHeight, 0.2},
                      JumpCase{"normal_60fps", 60, false, 0, kNormalHeight, 0.2},
                      JumpCase{"normal_144fps", 144, false, 0, kNormalHeight, 0.2},
                      JumpCase{"sneakers_30fps", 30, true, 0, kPowerHeight, 0.5},
                      JumpCase{"sneakers_60fps", 60, true, 0, kPowerHeight, 0.5},
                      JumpCase{"sneakers_144fps", 144, true, 0, kPowerHeight, 0.5},
                      // The sneaker jump needs 3.6 above its own peak: 10 + 3.6.
                      JumpCase{"sneakers_roof_just_high_enough", 60, true, 13.7f, kPowerHeight, 0.5},
                      JumpCase{"sneakers_low_roof_jump_normal_but_hang_longer", 60, true, 13.5f, kNormalHeight, 0.5},
                      JumpCase{"normal_under_a_roof", 60, false, 13.5f, kNormalHeight, 0.2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, UpGestureWhileAJumpClipIsTheStateIsQueuedAndReplayedAfterTheLanding) {
    hero->speedJumpNormal = kSpeed;
    hero->jumpNormalHeight = 2;
    hero->MoveUp(true);
    Frames(5);
    hero->MoveUp(true);
    EXPECT_EQ(hero->addMoreMove, 3);
    Frames(5);
    EXPECT_EQ(hero->addMoreMove, 3);  // held while in the air
    const double replayed = RunUntil([&] { return hero->addMoreMove == 0; }, 3.0);
    ASSERT_GT(replayed, 0.0);
    // The landing returned to running and replayed the jump at once.
    EXPECT_FALSE(hero->checkFalling);
    EXPECT_TRUE(hero->mesStartJump);
    EXPECT_EQ(hero->statusHero, StatusHero::jump);
    EXPECT_NEAR(pos().y, 0.0f, 0.3f);
}

TEST_F(RunnerTest, JumpClipEndingInTheAirHoldsUntilTheLanding) {
    hero->speedJumpNormal = kSpeed;
    hero->jumpNormalHeight = 4;
    hero->MoveUp(true);
    Frames(30);  // the jump clip (0.6 s at 1.75 x 3) is over; still in the air
    ASSERT_GT(pos().y, 1.0f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(hero->mesAniRunNow == TypeAniRun::jumpNormal);
    RunUntil([&] { return hero->statusHero == StatusHero::run; }, 3.0);
    EXPECT_TRUE(Playing("aniRunNormal"));
}

// ---------------------------------------------------------------- roll

TEST_F(RunnerTest, RollHalvesTheCollisionVolumeUntilItsClipEnds) {
    Transform& t = collider->transform();
    hero->MoveDown(true);
    EXPECT_TRUE(hero->isDown);
    EXPECT_FLOAT_EQ(t.localScale().y, 1.0f);
    EXPECT_FLOAT_EQ(t.localPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::downNormal);
    EXPECT_EQ(hero->statusHero, StatusHero::run);  // a roll does not change it

    // The roll clip lasts 0.6 s at speed 3.
    const double t1 = RunUntil([&] { return !hero->isDown; }, 1.0);
    EXPECT_NEAR(t1, 0.2, 2.0 / 60);
    EXPECT_FLOAT_EQ(t.localScale().y, 2.0f);
    EXPECT_FLOAT_EQ(t.localPosition().y, 1.0f);
    EXPECT_TRUE(Playing("aniRunNormal"));
    EXPECT_FALSE(hero->checkFalling);
}

TEST_F(RunnerTest, ASecondDownWhileRollingIsQueuedNotRepeated) {
    hero->MoveDown(true);
    Frames(2);
    hero->MoveDown(true);
    EXPECT_EQ(hero->addMoreMove, 4);
    // The first roll ends and the queued one starts right away.
    RunUntil([&] { return hero->addMoreMove == 0; }, 1.0);
    EXPECT_TRUE(hero->isDown);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::downNormal);
}

TEST_F(RunnerTest, ALaneChangeStandsTheRunnerUpAtOnce) {
    hero->MoveDown(true);
    Frames(2);
    hero->MoveRight(true);
    EXPECT_FALSE(hero->isDown);
    EXPECT_FLOAT_EQ(collider->transform().localScale().y, 2.0f);
}

TEST_F(RunnerTest, DownInTheAirSlamsTheRunnerDownAndRollsOnLanding) {
    hero->speedJumpNormal = kSpeed;
    hero->jumpNormalHeight = 8;
    hero->MoveUp(true);
    RunUntil([&] { return pos().y > 4; }, 2.0);
    const float height = pos().y;
    hero->MoveDown(true);
    EXPECT_FALSE(hero->mesStartJump);
    EXPECT_TRUE(hero->doneJumpHero);
    EXPECT_TRUE(hero->isDown);
    const long long before = engine.clock().fixedSteps;
    engine.Frame(0.02);  // the push, then gravity for each step taken
    const float steps = static_cast<float>(engine.clock().fixedSteps - before);
    ASSERT_GE(steps, 1.0f);
    EXPECT_NEAR(body->velocity().y, -(20 * 0.78f * 2) - 9.81f * 0.02f * steps, 0.01f);
    const double down = RunUntil([&] { return pos().y < 0.05f; }, 2.0);
    EXPECT_NEAR(down, FallTime(height, 20 * 0.78 * 2), 0.06);
    EXPECT_TRUE(hero->isDown);  // still rolling on the ground
}

// The roll's push down grows with the game speed; at the top speed one
// physics step of it is longer than the 1-unit ground and roof boxes are
// thick. Whatever the speed and frame rate, the runner ends up standing on
// what it was pushed onto, never under it.
struct SlamCase {
    const char* name;
    float speedGame;  // 0: the top speed
    double fps;
    float roofTop;  // NAN: roll on the ground; else a 1-unit roof with this top
    bool fromJump;  // slam down from the peak of a jump rather than roll in place
};

class SlamOntoThinGround : public RunnerTest, public ::testing::WithParamInterface<SlamCase> {};

TEST_P(SlamOntoThinGround, StaysOnTopOfTheBoxItIsPushedOnto) {
    const SlamCase& c = GetParam();
    float floorY = 0;
    if (!std::isnan(c.roofTop)) {
        MakeGround("Roof", {0, c.roofTop - 0.5f, 0}, {30, 1, 30});
        heroObject->transform().SetPosition({0, c.roofTop + 0.05f, 0});
        Frames(20, c.fps);
        floorY = c.roofTop;
        ASSERT_NEAR(pos().y, floorY, 0.05f);
    }
    Modules::speedGame = c.speedGame > 0 ? c.speedGame : Modules::maxSpeedGame;
    if (c.fromJump) {
        hero->speedJumpNormal = kSpeed;
        hero->jumpNormalHeight = kNormalHeight;
        hero->MoveUp(true);
        RunUntil([&] { return pos().y >= floorY + kNormalHeight - 0.01f; }, 3.0, c.fps);
        ASSERT_GT(pos().y, floorY + 5);
    }
    hero->MoveDown(true);
    ASSERT_TRUE(hero->isDown);

    float lowest = pos().y;
    for (int i = 0; i < static_cast<int>(1.5 * c.fps); ++i) {
        engine.Frame(1.0 / c.fps);
        lowest = std::min(lowest, pos().y);
    }
    EXPECT_GT(lowest, floorY - 0.2f) << "went into the box it was pushed onto";
    EXPECT_NEAR(pos().y, floorY, 0.05f);
    EXPECT_FALSE(hero->checkFalling);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_EQ(log.gameOver, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlamOntoThinGround,
                         ::testing::Values(SlamCase{"roll_start_speed", 0.78f, 60, NAN, false},
                                           SlamCase{"roll_top_speed_30fps", 0, 30, NAN, false},
                                           SlamCase{"roll_top_speed_60fps", 0, 60, NAN, false},
                                           SlamCase{"roll_top_speed_144fps", 0, 144, NAN, false},
                                           SlamCase{"roll_on_a_roof_top_speed", 0, 60, 4, false},
                                           SlamCase{"slam_from_a_jump_onto_a_roof_top_speed", 0, 60, 4, true},
                                           SlamCase{"slam_from_a_jump_onto_the_ground_top_speed", 0, 60, NAN, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- falls

struct FallCase {
    const char* name;
    float groundBelow;  // top of the ground under lane 1; NAN: none at all
    bool fallClip;
};

class FallAfterLaneChange : public RunnerTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallAfterLaneChange, FallsOnlyWithNoGroundWithinReach) {
    const FallCase& c = GetParam();
    // Ground under the left and middle lanes only.
    ground->transform().SetPosition({-5, -0.5f, 0});
    ground->GetComponent<BoxCollider>()->size = {15, 1, 400};  // x from -12.5 to 2.5
    if (!std::isnan(c.groundBelow)) MakeGround("Below", {5, c.groundBelow - 0.5f, 0}, {5, 1, 400});
    Frames(5);
    hero->MoveRight(true);
    RunUntil([&] { return LaneChangeIdle(); }, 1.0);
    EXPECT_EQ(hero->checkFalling, c.fallClip);
    EXPECT_EQ(hero->statusHero, c.fallClip ? StatusHero::fall : StatusHero::run);
    EXPECT_EQ(Playing("aniFallNormal"), c.fallClip);
    if (!std::isnan(c.groundBelow)) {
        // Down it goes either way; only a fall that started lands as one.
        RunUntil([&] { return pos().y < c.groundBelow + 0.05f; }, 3.0);
        Frames(5);
        EXPECT_FALSE(hero->checkFalling);
        EXPECT_EQ(hero->statusHero, StatusHero::run);
        EXPECT_TRUE(Playing("aniRunNormal"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FallAfterLaneChange,
                         ::testing::Values(FallCase{"deep_drop", -8, true}, FallCase{"small_step", -3, false},
                                           FallCase{"just_out_of_reach", -5.1f, true},
                                           FallCase{"nothing_below_counts_as_ground", NAN, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, WalkingOffTheEdgeStartsAFallAndTheLandingEndsIt) {
    MakeGround("Below", {0, -8.5f, 0}, {30, 1, 400});
    Frames(2);
    ground->SetActive(false);  // the segment under the runner is gone
    Frames(2);
    EXPECT_TRUE(hero->checkFalling);
    EXPECT_EQ(hero->statusHero, StatusHero::fall);
    EXPECT_TRUE(Playing("aniFallNormal"));
    const double t = RunUntil([&] { return !hero->checkFalling; }, 3.0);
    EXPECT_NEAR(t, FallTime(8, kFallPush), 0.06);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_TRUE(Playing("aniRunNormal"));
}

TEST_F(RunnerTest, WalkingOffTheEdgeDuringALaneChangeWaitsForItsEnd) {
    ground->transform().SetPosition({-5, -0.5f, 0});
    ground->GetComponent<BoxCollider>()->size = {15, 1, 400};
    MakeGround("Below", {5, -8.5f, 0}, {5, 1, 400});
    Frames(2);
    hero->MoveRight(true);
    RunUntil([&] { return pos().x > 3.1f; }, 1.0);  // off the edge, still moving
    Frames(1);
    EXPECT_FALSE(hero->checkFalling);
    RunUntil([&] { return LaneChangeIdle(); }, 1.0);
    EXPECT_TRUE(hero->checkFalling);
}

// ---------------------------------------------------------------- ground rays

struct GroundCase {
    const char* name;
    std::function<void(RunnerTest&)> build;
    float expected;
};

class GroundNear : public RunnerTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundNear, HeightUnderTheMiddleLane) {
    PlaceInLane(1);  // the middle lane is measured whatever the runner's lane
    GetParam().build(*this);
    EXPECT_FLOAT_EQ(hero->GetGroundNear(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroundNear,
                         ::testing::Values(GroundCase{"flat", [](RunnerTest&) {}, 0},
                                           GroundCase{"nothing", [](RunnerTest& t) { t.ground->SetActive(false); }, 0},
                                           GroundCase{"raised_terrain",
                                                      [](RunnerTest& t) {
                                                          t.ground->transform().SetPosition({0, -0.1f, 0});
                                                      },
                                                      0.4f},
                                           GroundCase{"prop_on_another_layer_is_seen_through",
                                                      [](RunnerTest& t) {
                                                          GameObject* prop = t.world.CreateObject("Prop");
                                                          prop->transform().SetPosition({0, 0.2f, 0});
                                                          prop->AddComponent<BoxCollider>()->size = {1, 0.2f, 1};
                                                      },
                                                      0},
                                           GroundCase{"obstacle_on_terrain_is_seen_through",
                                                      [](RunnerTest& t) {
                                                          t.MakeGround("Obstacle", {0, 0.25f, 0}, {1, 0.2f, 1})
                                                              ->AddComponent<BarrierInformation>()
                                                              ->neverDestroy = false;
                                                      },
                                                      0},
                                           GroundCase{"fixed_obstacle_counts_as_ground",
                                                      [](RunnerTest& t) {
                                                          t.MakeGround("Obstacle", {0, 0.25f, 0}, {1, 0.2f, 1})
                                                              ->AddComponent<BarrierInformation>()
                                                              ->neverDestroy = true;
                                                      },
                                                      0.35f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, BonusRoadTrapIsGroundUntilItsFinalFall) {
    auto* trap = ground->AddComponent<BonusRoadDown>();
    heroObject->transform().SetPosition({0, 20, 0});  // far above it
    EXPECT_TRUE(hero->CheckNearGround(5.5f));
    trap->StartTrap();
    EXPECT_FALSE(hero->CheckNearGround(5.5f));
}

}  // namespace
}  // namespace td::test
