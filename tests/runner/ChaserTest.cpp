// The chaser: its place at a restart, the replay of the runner's path a few
// physics steps late, the near and far depths and the glides between them
// with their sounds, the drop back after a stumble, the catch, the clips it
// mirrors and its end-of-run clip, and its links and state dump.
#include "ChaserFixture.h"
#include "core/Links.h"

namespace td::test {
namespace {

// Steps the runner and the chaser together and checks what the chaser makes of the runner's
// recorded path and state. At each physics step the chaser stores the runner's place and status,
// and once timeDelayFollow entries are there it takes the oldest as its new target and clip. Its
// depth is separate: a change of Modules::distanceEnemy starts a glide between the near and far z,
// and the end of a run bypasses the record. Most tests run at this rate so that frames can be
// counted as steps, and they rely on the fixture having restarted the runner before the chaser.
constexpr double kStepFps = 50;  // one physics step per frame

// ---------------------------------------------------------------- restart

struct RestartCase {
    // One restart: the distance mode and speed bonus that go in, and the depth, visibility and
    // clip speed that must come out.
    const char* name;
    int distance;
    float moreSpeedAni;
    float z;
    bool shown;
    float runSpeed;  // numEditSpeed 0.75 x (1 + moreSpeedAni), at most maxSpeedAni 1.75
};

class ChaserRestart : public ChaseTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(ChaserRestart, PlacesAtTheDepthOfTheModeBehindTheRunnerAndRuns) {
    const RestartCase& c = GetParam();
    // Fills the record, and the lines below spoil the rest of the state, so that the restart has
    // something to clear.
    Frames(30, kStepFps);
    ASSERT_FALSE(chaser->stepHero.empty());
    chaser->overGame = true;
    chaserObject->transform().SetPosition({4, 2, -7});
    Modules::distanceEnemy = c.distance;
    Modules::moreSpeedAni = c.moreSpeedAni;

    chaser->ReStart(false);

    EXPECT_TRUE(chaser->stepHero.empty());
    EXPECT_TRUE(chaser->aniHero.empty());
    EXPECT_FALSE(chaser->overGame);
    EXPECT_FLOAT_EQ(chaserPos().x, chaser->pointX);
    // The height comes from the runner, not from the 2 the chaser was just moved to.
    EXPECT_FLOAT_EQ(chaserPos().y, pos().y);
    EXPECT_FLOAT_EQ(chaserPos().z, c.z);
    EXPECT_EQ(chaser->pointNewEnemy, chaserPos());
    EXPECT_EQ(ModelShown(), c.shown);
    EXPECT_EQ(chaser->myHero.Get(), hero);
    // This offset, runner minus chaser, is what the replay later subtracts from each recorded
    // place, so it has to match the place the restart chose.
    EXPECT_EQ(chaser->detalPoint, pos() - chaserPos());
    EXPECT_EQ(ChaserClip(), "EnemyRun");
    EXPECT_FLOAT_EQ(enemyPlayer->GetState("EnemyRun")->speed, c.runSpeed);
    EXPECT_EQ(enemyPlayer->GetState("EnemyRun")->wrapMode, WrapMode::Loop);
    EXPECT_EQ(chaser->mesRunAniNow, StatusHero::run);
}

// The capped case would run at 0.75 x (1 + 2) = 2.25 without the limit.
INSTANTIATE_TEST_SUITE_P(Cases, ChaserRestart,
                         ::testing::Values(RestartCase{"near_run_start", 1, 0, kNear, true, 0.75f},
                                           RestartCase{"far_second_chance", 2, 0, kFar, false, 0.75f},
                                           RestartCase{"fast_clip_capped", 1, 2, kNear, true, 1.75f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChaseTest, RestartKeepsTheSideOffsetOfPointX) {
    chaser->pointX = -1.5f;
    chaser->ReStart(false);
    // The runner stands at 0 and the chaser at -1.5, so the offset is 0 - (-1.5) = 1.5. When the
    // runner is at 5, the chaser settles at 5 - 1.5 = 3.5.
    EXPECT_FLOAT_EQ(chaser->detalPoint.x, 1.5f);
    hero->MoveRight(true);
    Frames(100, kStepFps);
    EXPECT_NEAR(chaserPos().x, 5 - 1.5f, 1e-3f);
}

// ---------------------------------------------------------------- replay

class ReplayDelay : public ChaseTest, public ::testing::WithParamInterface<int> {};

// Checks the target itself rather than the chaser's place, which would also contain the smoothing
// towards it.
TEST_P(ReplayDelay, TargetIsTheRunnersPlaceTimeDelayFollowStepsBack) {
    const int delay = GetParam();
    chaser->timeDelayFollow = delay;
    chaser->pointX = 1;  // an offset, so that x shows it is subtracted
    hero->jumpNormalHeight = 8;
    hero->speedJumpNormal = 8;
    // The restart empties the record and takes the offset from the new pointX, so it must follow
    // the settings above and come before the offset is read.
    chaser->ReStart(false);
    const Vec3 offset = chaser->detalPoint;

    // The runner's place after each frame; one physics step runs per frame,
    // before the frame's moves, so it records the place of the frame before.
    std::vector<Vec3> runner{pos()};
    hero->MoveUp(true);
    hero->MoveRight(true);
    float highest = 0;
    for (int k = 1; k <= 80; ++k) {
        const long long steps = engine.clock().fixedSteps;
        Frames(1, kStepFps);
        // The index arithmetic below holds only if exactly one step ran in the frame.
        ASSERT_EQ(engine.clock().fixedSteps, steps + 1);
        runner.push_back(pos());
        highest = std::max(highest, pos().y);
        // Until the record holds delay entries nothing is taken out, so its size simply counts the
        // steps.
        if (k < delay) {
            EXPECT_EQ(static_cast<int>(chaser->stepHero.size()), k) << "frame " << k;
            continue;
        }
        // With a delay of 10, frame 10 stores the place from before frame 10 as its tenth entry
        // and takes out the first, runner[0]. That leaves 9 entries, and from then on each frame
        // adds one and removes one.
        const Vec3 then = runner[static_cast<size_t>(k - delay)];
        EXPECT_FLOAT_EQ(chaser->pointNewEnemy.x, then.x - offset.x) << "frame " << k;
        EXPECT_FLOAT_EQ(chaser->pointNewEnemy.y, then.y - offset.y) << "frame " << k;
        EXPECT_EQ(static_cast<int>(chaser->stepHero.size()), std::max(delay - 1, 0)) << "frame " << k;
    }
    // Without a real jump the height comparisons above would only compare a flat path with itself.
    ASSERT_GT(highest, 4.0f);  // the runner did jump while being replayed
}

// A delay of 1 is the shortest case: the entry is used in the step that stored it and the record
// stays empty.
INSTANTIATE_TEST_SUITE_P(Steps, ReplayDelay, ::testing::Values(10, 4, 1));

class ReplaySmoothing : public ChaseTest, public ::testing::WithParamInterface<double> {};

TEST_P(ReplaySmoothing, LaneChangeArrivesLateAndSmoothlyWithoutPassingTheLane) {
    const double fps = GetParam();
    hero->MoveLeft(true);
    // The time the chaser needs is counted from the runner's arrival, not from the start of the
    // lane change.
    const double runnerThere = RunUntil([&] { return pos().x <= -5 + 1e-4f; }, 2, fps);
    ASSERT_GT(runnerThere, 0);
    EXPECT_GT(chaserPos().x, -4.0f);  // still well behind the runner's move
    float last = chaserPos().x;
    bool monotonic = true;
    const double chaserThere = RunUntil(
        [&] {
            // The chaser may only move towards the lane at -5 and must not swing past it; the
            // margins cover float rounding.
            monotonic = monotonic && chaserPos().x <= last + 1e-6f && chaserPos().x >= -5 - 1e-4f;
            last = chaserPos().x;
            return chaserPos().x < -5 + 0.01f;
        },
        2, fps);
    EXPECT_TRUE(monotonic);
    ASSERT_GT(chaserThere, 0);
    // 9 steps (0.18 s) late, then closing at 20 per second.
    EXPECT_GT(chaserThere, 0.1);
    EXPECT_LT(chaserThere, 0.6);
    // The replay moves the chaser sideways and up, while the depth stays with the near and far
    // rule.
    EXPECT_FLOAT_EQ(chaserPos().z, kNear);
}

INSTANTIATE_TEST_SUITE_P(Fps, ReplaySmoothing, ::testing::Values(30.0, 60.0, 144.0));

// ---------------------------------------------------------------- statuses

class ChaserIdleStatus : public ChaseTest, public ::testing::WithParamInterface<StatusGame> {};

// The distance and the lane are both changed, which during play would start a glide and a sideways
// move. Here the old distance has to stay at 1, so that the change is still waiting to be noticed.
TEST_P(ChaserIdleStatus, NeitherRecordsNorMoves) {
    Modules::statusGame = GetParam();
    const Vec3 before = chaserPos();
    Modules::distanceEnemy = 2;
    hero->MoveRight(true);
    Frames(60, kStepFps);
    EXPECT_TRUE(chaser->stepHero.empty());
    EXPECT_FALSE(chaser->mesMoveNearFar);
    EXPECT_EQ(chaser->oldDistanceEnemy, 1);
    EXPECT_EQ(chaserPos(), before);
}

INSTANTIATE_TEST_SUITE_P(Statuses, ChaserIdleStatus,
                         ::testing::Values(StatusGame::menu, StatusGame::start, StatusGame::pause));

// The status stays at play, so only the stopped clock can hold the chaser back.
TEST_F(ChaseTest, PausedClockHoldsTheChaser) {
    Frames(20, kStepFps);
    Modules::distanceEnemy = 2;
    Time::SetTimeScale(0);
    const Vec3 before = chaserPos();
    // Twenty steps came before, so the record is full and either a new or a removed entry would
    // change its size.
    const size_t recorded = chaser->stepHero.size();
    Frames(60, kStepFps);
    EXPECT_EQ(chaser->stepHero.size(), recorded);
    EXPECT_FALSE(chaser->mesMoveNearFar);
    EXPECT_EQ(chaserPos(), before);
    Time::SetTimeScale(1);
    Frames(1, kStepFps);
    EXPECT_TRUE(chaser->mesMoveNearFar);  // picked up once the clock runs
}

TEST_F(ChaseTest, ChaserNeverRestartedStaysAtItsMenuPlace) {
    GameObject* other = world.Instantiate(chaserObject);
    other->transform().SetPosition({-3, 0.3f, -5});
    auto* menuChaser = other->GetComponent<EnemyController>();
    // Instantiating copies a chaser that was already restarted. Clearing its runner makes the copy
    // stand for one that never was, while the game status remains play.
    menuChaser->myHero = {};
    Frames(60, kStepFps);
    EXPECT_EQ(other->transform().position(), Vec3(-3, 0.3f, -5));
    EXPECT_TRUE(menuChaser->stepHero.empty());
}

// ---------------------------------------------------------------- depths

TEST(UpdateFarEnemyRule, OneStepBackAtMostFar) {
    struct {
        int before, after;
    } const cases[] = {{0, 1}, {1, 2}, {2, 2}};
    for (const auto& c : cases) {
        Modules::distanceEnemy = c.before;
        UpdateFarEnemy();
        EXPECT_EQ(Modules::distanceEnemy, c.after) << "from " << c.before;
    }
    // This test has no fixture to put the shared distance back, so it does so itself for the tests
    // after it.
    Modules::ResetToDefaults();
}

TEST_F(ChaseTest, RunStartsNearAndDropsBackOutOfSightFiveSecondsLater) {
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_TRUE(ModelShown());
    const double dropped = RunUntil([] { return Modules::distanceEnemy == 2; }, 6, kStepFps);
    EXPECT_NEAR(dropped, Modules::timeFarEnemy, 1.5 / kStepFps);

    // The glide back: sound at its start, visible all the way, hidden at the far depth.
    Frames(1, kStepFps);
    EXPECT_TRUE(chaser->mesMoveNearFar);
    EXPECT_EQ(CountSounding("far"), 1);
    EXPECT_EQ(CountSounding("near"), 0);
    float last = chaserPos().z;
    bool shownWhileGliding = true, monotonic = true;
    const double glide = RunUntil(
        [&] {
            monotonic = monotonic && chaserPos().z <= last && chaserPos().z >= kFar;
            last = chaserPos().z;
            // The frame that ends the glide also hides the model, so visibility is checked only
            // while the glide is on.
            if (chaser->mesMoveNearFar) shownWhileGliding = shownWhileGliding && ModelShown();
            return !chaser->mesMoveNearFar;
        },
        3, kStepFps);
    ASSERT_GT(glide, 0);
    // 11 units at speedGame 0.78 x speedMoveNearFar 15.
    EXPECT_NEAR(glide + 1 / kStepFps, 11 / (0.78 * 15), 1.5 / kStepFps);
    EXPECT_TRUE(monotonic);
    EXPECT_TRUE(shownWhileGliding);
    EXPECT_FLOAT_EQ(chaserPos().z, kFar);
    EXPECT_FALSE(ModelShown());
    EXPECT_EQ(chaser->oldDistanceEnemy, 2);
}

TEST_F(ChaseTest, StumbleWhileFarBringsItInThenItDropsBackAfterItsDelay) {
    ASSERT_GT(RunUntil([] { return Modules::distanceEnemy == 2; }, 6, kStepFps), 0);
    // A hidden model means the glide out is over, so the stumble finds the chaser at rest at the
    // far depth.
    ASSERT_GT(RunUntil([&] { return !ModelShown(); }, 3, kStepFps), 0);
    // Silences what is left of the glide out, so that the count below sees only sounds started by
    // the stumble.
    for (AudioSource* s : sources) s->Stop();

    Stumble();
    Frames(1, kStepFps);
    EXPECT_TRUE(ModelShown());  // seen as soon as it starts closing in
    EXPECT_TRUE(chaser->mesMoveNearFar);
    EXPECT_EQ(CountSounding("near"), 1);
    const double in = RunUntil([&] { return !chaser->mesMoveNearFar; }, 3, kStepFps);
    ASSERT_GT(in, 0);
    EXPECT_FLOAT_EQ(chaserPos().z, kNear);
    EXPECT_TRUE(ModelShown());

    const double out = RunUntil([] { return Modules::distanceEnemy == 2; }, 6, kStepFps);
    // The delay runs from the stumble, not from the chaser's arrival: the glide in and the wait
    // after it together make up timeFarEnemy.
    EXPECT_NEAR(out + in + 1 / kStepFps, Modules::timeFarEnemy, 1.5 / kStepFps);
    ASSERT_GT(RunUntil([&] { return !chaser->mesMoveNearFar; }, 3, kStepFps), 0);
    EXPECT_FLOAT_EQ(chaserPos().z, kFar);
    EXPECT_FALSE(ModelShown());
}

TEST_F(ChaseTest, SecondStumbleWhileNearIsTheCatchWithoutAGlide) {
    ASSERT_GT(RunUntil([] { return Modules::distanceEnemy == 2; }, 6, kStepFps), 0);
    ASSERT_GT(RunUntil([&] { return !chaser->mesMoveNearFar; }, 3, kStepFps), 0);
    Stumble();
    ASSERT_GT(RunUntil([&] { return !chaser->mesMoveNearFar; }, 3, kStepFps), 0);
    // These 100 frames are 2 s and the glide in took about 1 s more. That is still within the five
    // seconds, so the distance is 1 when the second stumble comes.
    Frames(static_cast<int>(3 * kStepFps) - 50, kStepFps);  // 3 s after the first stumble
    ASSERT_EQ(Modules::distanceEnemy, 1);

    hero->MoveLeft(true);  // leaving for the left lane when it hits
    Frames(3, kStepFps);
    Stumble();
    ASSERT_EQ(Modules::distanceEnemy, 0);
    hero->mesStartMove = false;  // the hit stops the lane change half way
    // Taken just before the catch, which may set the depth but must not pull the chaser sideways.
    const float x = chaserPos().x;
    Catch();
    EXPECT_FLOAT_EQ(chaserPos().x, x);
    EXPECT_FLOAT_EQ(chaserPos().z, kNear);
    EXPECT_TRUE(ModelShown());

    Frames(1, kStepFps);
    EXPECT_FALSE(chaser->mesMoveNearFar);
    // The distance went from 1 to 0, yet the old value stays at 1: a catch is not handled as a
    // change of depth.
    EXPECT_EQ(chaser->oldDistanceEnemy, 1);
    EXPECT_TRUE(chaser->overGame);
    EXPECT_EQ(ChaserClip(), "EnemyAttack");
    EXPECT_EQ(enemyPlayer->GetState("EnemyAttack")->wrapMode, WrapMode::Once);
    EXPECT_FLOAT_EQ(enemyPlayer->GetState("EnemyAttack")->speed, chaser->numEditSpeed);

    // Played once; afterwards it stays behind the lane the runner came from.
    Frames(100, kStepFps);
    EXPECT_EQ(ChaserClip(), "");
    // The runner has to be clearly off its old lane, or the next check could not tell the lane
    // from the runner's own place.
    ASSERT_GT(std::fabs(pos().x - hero->oldPointBefore.x), 1.0f);  // stopped between lanes
    EXPECT_NEAR(chaserPos().x, hero->oldPointBefore.x, 1e-3f);
    EXPECT_FLOAT_EQ(chaserPos().z, kNear);
    EXPECT_EQ(Modules::distanceEnemy, 0);  // nothing drops it back after a catch
}

TEST_F(ChaseTest, SecondChanceStartsFarAndHiddenWithAGlideThatEndsAtOnce) {
    Catch();
    Frames(20, kStepFps);
    for (AudioSource* s : sources) s->Stop();
    // What the second chance does.
    Modules::statusGame = StatusGame::play;
    // The distance must be set before the restart, which chooses depth and visibility from it.
    Modules::distanceEnemy = 2;
    hero->ReStart();
    chaser->ReStart(false);
    EXPECT_FLOAT_EQ(chaserPos().z, kFar);
    EXPECT_FALSE(ModelShown());
    EXPECT_FALSE(chaser->overGame);

    Frames(1, kStepFps);
    EXPECT_FALSE(chaser->mesMoveNearFar);  // started and ended in the same frame
    // The new distance still counts as a change and sounds once, although the chaser already
    // stands at the depth it should glide to.
    EXPECT_EQ(CountSounding("far"), 1);
    EXPECT_FALSE(ModelShown());
    EXPECT_FLOAT_EQ(chaserPos().z, kFar);
}

TEST_F(ChaseTest, StaysHiddenOnTheBonusRoad) {
    Modules::distanceEnemy = 2;
    ASSERT_GT(RunUntil([&] { return !ModelShown(); }, 3, kStepFps), 0);
    Modules::useBonus = true;
    // Asking for the model directly must not override the bonus road.
    chaser->ShowMesh();
    EXPECT_FALSE(ModelShown());
    Modules::distanceEnemy = 1;
    Frames(1, kStepFps);
    // The glide itself goes on unseen, so the chaser is at the right depth when the bonus road
    // ends.
    EXPECT_TRUE(chaser->mesMoveNearFar);
    EXPECT_FALSE(ModelShown());
    Modules::useBonus = false;
    chaser->ShowMesh();
    EXPECT_TRUE(ModelShown());
}

TEST_F(ChaseTest, QuietChaserGlidesWithoutSound) {
    chaser->playAudio = false;
    Modules::distanceEnemy = 2;
    Frames(1, kStepFps);
    EXPECT_TRUE(chaser->mesMoveNearFar);
    EXPECT_TRUE(Sounding().empty());
}

// ---------------------------------------------------------------- clips

struct MirrorCase {
    const char* name;
    StatusHero state;
    const char* clip;
    WrapMode wrap;
};

class ChaserMirror : public ChaseTest, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(ChaserMirror, ShowsTheRunnersStateNineStepsLate) {
    const MirrorCase& c = GetParam();
    // Fills the record with running first; with fewer than ten entries the chaser would not yet be
    // showing recorded states.
    Frames(20, kStepFps);
    ASSERT_EQ(ChaserClip(), "EnemyRun");
    hero->statusHero = c.state;
    // Drops the runner's scheduled calls, which could otherwise change the state while it waits in
    // the record.
    hero->CancelInvoke();
    // The state is recorded at the next step and shown 9 steps after that.
    Frames(9, kStepFps);
    // After nine frames the oldest entry still dates from before the change; the tenth frame
    // brings the new one.
    EXPECT_EQ(chaser->mesRunAniNow, StatusHero::run);
    EXPECT_EQ(ChaserClip(), "EnemyRun");
    Frames(1, kStepFps);
    EXPECT_EQ(chaser->mesRunAniNow, c.state);
    EXPECT_EQ(ChaserClip(), c.clip);
    EXPECT_EQ(enemyPlayer->GetState(c.clip)->wrapMode, c.wrap);
    EXPECT_EQ(chaser->mesRunAniOld, c.state);
}

// For left and down the recorded state changes although the clip does not, so state and clip are
// checked separately.
INSTANTIATE_TEST_SUITE_P(
    States, ChaserMirror,
    ::testing::Values(MirrorCase{"jump", StatusHero::jump, "EnemyJump", WrapMode::Once},
                      MirrorCase{"fall", StatusHero::fall, "EnemyFall", WrapMode::Once},
                      MirrorCase{"left_keeps_running", StatusHero::left, "EnemyRun", WrapMode::Loop},
                      MirrorCase{"down_keeps_running", StatusHero::down, "EnemyRun", WrapMode::Loop}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChaseTest, RealJumpIsCopiedAndRunningComesBackAfterIt) {
    hero->jumpNormalHeight = 8;
    hero->speedJumpNormal = 8;
    Frames(20, kStepFps);
    hero->MoveUp(true);
    ASSERT_EQ(hero->statusHero, StatusHero::jump);
    const double copied = RunUntil([&] { return ChaserClip() == "EnemyJump"; }, 1, kStepFps);
    // The jump is set between frames, stored at the next step and played at the tenth: 10 / 50 =
    // 0.2 s.
    EXPECT_NEAR(copied, 10 / kStepFps, 1e-6);
    // Back on the ground and running, the chaser runs again.
    ASSERT_GT(RunUntil([&] { return hero->statusHero == StatusHero::run && hero->doneJumpHero; }, 5, kStepFps), 0);
    EXPECT_GT(RunUntil([&] { return ChaserClip() == "EnemyRun"; }, 2, kStepFps), 0);
}

TEST_F(ChaseTest, FallClipHoldsItsPoseInsteadOfRunning) {
    Frames(20, kStepFps);
    hero->CancelInvoke();
    hero->statusHero = StatusHero::fall;
    ASSERT_GT(RunUntil([&] { return ChaserClip() == "EnemyFall"; }, 1, kStepFps), 0);
    // The runner stays in its fall, so each new entry says fall again. This must neither restart
    // the clip nor bring back running.
    Frames(static_cast<int>(3 * kStepFps), kStepFps);  // the clip ended long ago
    EXPECT_EQ(ChaserClip(), "");
    EXPECT_EQ(chaser->mesRunAniNow, StatusHero::fall);
}

// How a run ended, and the clip the chaser should answer with.
struct EndCase {
    const char* name;
    StatusGame status;
    StatusHero runner;
    const char* clip;  // "": none, and the test goes on
};

class ChaserEndClip : public ChaseTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ChaserEndClip, PlaysOnceByHowTheRunnerWentDown) {
    const EndCase& c = GetParam();
    Frames(20, kStepFps);
    hero->CancelInvoke();
    Modules::statusGame = c.status;
    hero->statusHero = c.runner;
    // A single frame is enough, because the end of a run is read from the runner directly and not
    // through the ten-step record.
    Frames(1, kStepFps);
    if (*c.clip) {
        EXPECT_TRUE(chaser->overGame);
        EXPECT_EQ(ChaserClip(), c.clip);
        EXPECT_EQ(chaser->mesRunAniNow, c.runner);
        // Waits past the end of the clip: 1 / 0.75 x 50 gives 66 whole frames, plus 5 to spare.
        Frames(static_cast<int>(kEnemyEndClip / chaser->numEditSpeed * kStepFps) + 5, kStepFps);
        EXPECT_EQ(ChaserClip(), "");  // once, never again
    } else {
        // The end of the game alone does not close the chaser's part. It keeps waiting until the
        // runner is down, which the lines below bring about.
        EXPECT_FALSE(chaser->overGame);
        EXPECT_EQ(ChaserClip(), "EnemyRun");
        hero->statusHero = StatusHero::fallA;  // goes down later
        Frames(1, kStepFps);
        EXPECT_TRUE(chaser->overGame);
        EXPECT_EQ(ChaserClip(), "EnemyStun");
    }
}

// Only fallC, the catch, gets the attack; the two crashes get the stun, whether the game is over
// or stopped.
INSTANTIATE_TEST_SUITE_P(Cases, ChaserEndClip,
                         ::testing::Values(EndCase{"caught", StatusGame::over, StatusHero::fallC, "EnemyAttack"},
                                           EndCase{"crash_back", StatusGame::over, StatusHero::fallB, "EnemyStun"},
                                           EndCase{"crash_front", StatusGame::over, StatusHero::fallA, "EnemyStun"},
                                           EndCase{"duel_won_stop", StatusGame::stop, StatusHero::fallA, "EnemyStun"},
                                           EndCase{"still_running", StatusGame::over, StatusHero::run, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChaseTest, MenuClipTimeIsItsLengthOverTheSpeedAndLeavesTheWrapMode) {
    AnimationState* run = enemyPlayer->GetState("EnemyRun");
    run->wrapMode = WrapMode::PingPong;
    // 0.6 s at double speed gives 0.3 s, the time a caller has to wait for the clip.
    EXPECT_FLOAT_EQ(chaser->CallAniMenu("EnemyRun", 2), kEnemyRunClip / 2);
    EXPECT_FLOAT_EQ(run->speed, 2);
    EXPECT_EQ(run->wrapMode, WrapMode::PingPong);
    EXPECT_EQ(ChaserClip(), "EnemyRun");
    EXPECT_EQ(chaser->mesRunAniNow, StatusHero::run);
    // An unknown clip, like a missing player below, returns zero instead of failing, so a caller
    // that waits for the result goes on at once.
    EXPECT_FLOAT_EQ(chaser->CallAniMenu("NoSuchClip", 1), 0);
    chaser->aniEnemy = {};
    EXPECT_FLOAT_EQ(chaser->CallAniMenu("EnemyRun", 1), 0);
}

TEST_F(ChaseTest, MissingClipChangesNothing) {
    chaser->aniJump = "";
    Frames(20, kStepFps);
    hero->CancelInvoke();
    hero->statusHero = StatusHero::jump;
    // Twelve frames are two more than the state needs to come through the record.
    Frames(12, kStepFps);
    EXPECT_EQ(ChaserClip(), "EnemyRun");
    EXPECT_EQ(chaser->mesRunAniNow, StatusHero::jump);  // from the record, not from a clip
}

// ---------------------------------------------------------------- links and dump

TEST_F(ChaseTest, LifecycleLinksReachTheChaser) {
    ASSERT_TRUE(Links::chaserIdle && Links::chaserStartRun && Links::chaserReStart);
    ASSERT_TRUE(Links::updateFarEnemy);

    Links::chaserIdle(*chaserObject);
    EXPECT_EQ(ChaserClip(), "EnemyIdle");
    EXPECT_EQ(enemyPlayer->GetState("EnemyIdle")->wrapMode, WrapMode::Loop);
    EXPECT_EQ(chaser->mesRunAniNow, StatusHero::idle);

    // Raised to 1.3 so that the returned height can only be the chaser's own, not the runner's or
    // the one from the menu.
    chaserObject->transform().SetPosition({-3, 1.3f, -5});
    const std::optional<Vec3> target = Links::chaserStartRun(*chaserObject);
    ASSERT_TRUE(target);
    EXPECT_EQ(*target, Vec3(chaser->pointX, 1.3f, kNear));
    EXPECT_EQ(ChaserClip(), "EnemyRun");
    // The run out of the menu plays at plain speed, without the factor of 0.75 a restart applies.
    EXPECT_FLOAT_EQ(enemyPlayer->GetState("EnemyRun")->speed, 1);

    Modules::distanceEnemy = 2;
    Links::chaserReStart(*chaserObject);
    EXPECT_FLOAT_EQ(chaserPos().z, kFar);

    GameObject* plain = world.CreateObject("NotAChaser");
    // An object without the chaser component yields no target, which callers have to check for.
    EXPECT_FALSE(Links::chaserStartRun(*plain));
    Links::chaserReStart(*plain);  // nothing to restart, nothing breaks
}

TEST_F(ChaseTest, MenuChaserIdlesFromItsStart) {
    // Set before the copy is made, because the copy looks at the status when it starts in the next
    // frame.
    Modules::statusGame = StatusGame::menu;
    GameObject* fresh = world.Instantiate(chaserObject);
    Frames(1);
    auto* a = fresh->GetComponentInChildren<Animation>();
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->IsPlaying("EnemyIdle"));
    EXPECT_EQ(fresh->GetComponent<EnemyController>()->mesRunAniNow, StatusHero::idle);
    // With the first chaser gone, Main has to find the copy and not hold on to the destroyed one.
    world.Destroy(chaserObject);
    EXPECT_EQ(EnemyController::Main(), fresh->GetComponent<EnemyController>());
}

TEST_F(ChaseTest, DumpHoldsEveryFieldByNameAndThePosition) {
    Frames(30, kStepFps);
    const nlohmann::json all = StateDump::Collect();
    ASSERT_TRUE(all.contains("enemy"));
    const nlohmann::json& e = all["enemy"];
    const std::vector<std::string> names = {
        "aniEnemy",     "aniRun",           "aniJump",        "aniFall",          "aniStan",    "aniAttack",
        "aniIdleStart", "numEditSpeed",     "mesRunAniNow",   "mesRunAniOld",     "detalPoint", "timeDelayFollow",
        "playAudio",    "stepHero",         "aniHero",        "speedMoveNearFar", "pointZNear", "pointZFar",
        "pointX",       "oldDistanceEnemy", "mesMoveNearFar", "overGame",         "myHero",     "pointNewEnemy",
        "speedMove",    "pointFinalMove",   "sightCheckMove", "position"};
    for (const std::string& n : names) EXPECT_TRUE(e.contains(n)) << n;
    // Together with the names this catches both missing and extra fields, so a new field has to be
    // listed above.
    EXPECT_EQ(e.size(), names.size());
    EXPECT_EQ(e["aniRun"], "EnemyRun");
    EXPECT_EQ(e["myHero"], "Hero");
    // After 30 steps the record has long been full: ten entries with the oldest taken out leave 9.
    EXPECT_EQ(e["stepHero"].size(), 9u);
    EXPECT_EQ(e["aniHero"][0], static_cast<int>(StatusHero::run));
    EXPECT_FLOAT_EQ(e["pointZNear"].get<float>(), kNear);
    const Vec3 p = chaserPos();
    EXPECT_FLOAT_EQ(e["position"][2].get<float>(), p.z);
    EXPECT_FLOAT_EQ(e["position"][0].get<float>(), p.x);

    world.Destroy(chaserObject);
    // With no chaser left the entry reads as null, so the dump can still be collected.
    EXPECT_TRUE(StateDump::Collect()["enemy"].is_null());
}

}  // namespace
}  // namespace td::test
