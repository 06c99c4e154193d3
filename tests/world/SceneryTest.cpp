// Speed steps, changes of scenery, and the reversed bonus road with its
// turn-around.
#include <set>

#include "TerrainFixture.h"
#include "core/Links.h"

namespace td::test {
namespace {

using Strings = std::vector<std::string>;

// Drives the track through changes of speed and scenery and checks what carries over from one to
// the next. ResetTerrain lays the normal road and starts the repeating speed step, SetNewScene
// swaps one normal set for another, and SetBonusScene saves the current set and speed before
// laying the reversed road. The way home depends on those two saved values, so the later tests
// leave, repeat or reset the bonus at different moments and check them. Timers advance only as
// frames run, and the game status decides whether a speed step counts.
struct SceneryTest : TerrainFixture {
    // Sets 0..2 normal (codes N0..N7 of their own letters), set 3 the bonus road.
    void BuildWorld(std::vector<int> normal = {0, 1, 2}) {
        BuildPool({{"A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7"},
                   {"B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7"},
                   {"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7"},
                   {"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7"}});
        // Tests may pass another list of normal sets; set 3 stays the only bonus road.
        MakeTrack(std::move(normal), {3});
        Modules::panelFakeCity = world().CreateObject("FakeCity");
    }
    // Game time advances by whole frames of 0.05 s.
    void Seconds(double s) { Frames(static_cast<int>(s / 0.05 + 0.5), 0.05); }
};

TEST_F(SceneryTest, SpeedStepsEveryThreeSecondsOfPlay) {
    BuildWorld();
    track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 0.78f;
    // The checks stand at 2.9, 3.1 and 6.1 s, clear of the steps due at 3 and 6 s, so rounding in
    // the summed frame times cannot decide the result.
    Seconds(2.9);
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.78f);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.781f);
    Seconds(3);
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.782f);

    // Other statuses leave it alone but keep the timer.
    for (StatusGame s : {StatusGame::menu, StatusGame::start, StatusGame::flyScene, StatusGame::over,
                         StatusGame::bonusEffect, StatusGame::stop}) {
        Modules::statusGame = s;
        // Long enough for one step to fall due in each status, so an unchanged speed means the
        // step was skipped, not that it was still pending.
        Seconds(3);
        EXPECT_FLOAT_EQ(Modules::speedGame, 0.782f) << ToString(s);
        EXPECT_TRUE(track->IsInvoking("UpdateSpeedMap")) << ToString(s);
    }
}

TEST_F(SceneryTest, PausedClockHoldsTheSpeedStep) {
    BuildWorld();
    track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 1;
    Seconds(2);
    Time::SetTimeScale(0);
    // Frames still run, but at a time scale of 0 they add nothing to the timer. The 2 s before the
    // pause and the 1.1 s after it make 3.1 s, hence exactly one step.
    Seconds(30);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.0f);
    EXPECT_TRUE(track->IsInvoking("UpdateSpeedMap"));
    Time::SetTimeScale(1);
    Seconds(1.1);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.001f);
}

TEST_F(SceneryTest, SpeedClampsAtTheCeilingAndStopsStepping) {
    BuildWorld();
    track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::maxSpeedGame = 1.5f;
    Modules::speedGame = 1.4995f;
    Seconds(3.2);
    // The first step finds 1.4995 below the ceiling of 1.5 and adds its 0.001. The second, at 6 s,
    // finds 1.5005, sets the speed to 1.5 and ends the timer.
    EXPECT_NEAR(Modules::speedGame, 1.5005f, 1e-6f) << "the last step may pass the ceiling";
    Seconds(3.2);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.5f);
    EXPECT_FALSE(track->IsInvoking("UpdateSpeedMap"));
    Seconds(30);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.5f);
    // The next menu reset starts the steps again.
    track->ResetTerrain();
    EXPECT_TRUE(track->IsInvoking("UpdateSpeedMap"));
}

TEST_F(SceneryTest, ResetCancelsPendingStepsSoOnlyOneTimerRuns) {
    BuildWorld();
    track->ResetTerrain();
    Seconds(1.5);
    track->ResetTerrain();  // the first timer would fire at 3 s
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 1;
    // Had the first timer survived, it would have fired in this stretch and the speed would read
    // 1.001.
    Seconds(2);  // 3.5 s since the first reset, 2 s since the second
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.0f);
    Seconds(1.1);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.001f);
}

TEST_F(SceneryTest, NewSceneryIsNeverTheOneInUse) {
    BuildWorld();
    track->ResetTerrain();
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        const int before = track->indexScenesNow;
        // -1 leaves the choice to the track; a number of 0 or more, as in the next test, names the
        // set.
        track->SetNewScene(-1);
        EXPECT_NE(track->indexScenesNow, before);
        EXPECT_TRUE(track->IsNormalScene(track->indexScenesNow));
        seen.insert(track->indexScenesNow);
        EXPECT_EQ(ShownCount(before), 0) << "the old set's segments are off the track";
    }
    // Sixty changes are plenty for each of the three normal sets to turn up.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(SceneryTest, NewSceneryStartsAtTheRunnerAndKeepsTheCodePosition) {
    BuildWorld();
    Modules::indexRunTerrain = 2;
    track->ResetTerrain();  // A2..A5, position 6 next
    track->SetNewScene(1);
    EXPECT_EQ(track->indexScenesNow, 1);
    // The position carries over and wraps at the set's size: 6, 7, 0, 1.
    EXPECT_EQ(Codes(), (Strings{"B6", "B7", "B0", "B1"}));
    EXPECT_FLOAT_EQ(Zs()[0], 0.0f);
    ExpectContiguous();
    EXPECT_TRUE(Modules::panelFakeCity.Get()->activeSelf());
}

TEST_F(SceneryTest, WithOneNormalSetTheSceneryStaysAndNothingHangs) {
    // None of these lists offers a set other than 0. The last has two entries, so counting entries
    // is not enough to tell that there is a choice.
    for (const std::vector<int>& normal : {std::vector<int>{0}, std::vector<int>{}, std::vector<int>{0, 0}}) {
        NewEngine();
        BuildWorld(normal);
        track->ResetTerrain();
        warnings.clear();
        track->SetNewScene(-1);
        EXPECT_EQ(track->indexScenesNow, 0);
        // Even without a change the track must end up with its full row of four.
        EXPECT_EQ(Codes().size(), 4u);
        EXPECT_FALSE(warnings.empty());
    }
}

TEST_F(SceneryTest, BonusRoadRunsBackTurnsRoundAndLeadsHome) {
    BuildWorld();
    Modules::indexTypeTerrain = 2;
    track->ResetTerrain();
    int banners = 0, bannerKind = -1;
    Links::showMessageBonusRoad = [&](int kind) {
        ++banners;
        bannerKind = kind;
    };
    // The runner is on its way into the bonus scenery: the background plays.
    Modules::statusGame = StatusGame::bonusEffect;
    Modules::speedGame = 1.2f;
    Modules::useBonus = true;
    Modules::scorePlayer = 40;

    track->SetBonusScene();
    EXPECT_EQ(track->indexScenesNow, 3);
    // The set and the speed of before are kept for the way home, since the running speed drops to
    // 0 at once.
    EXPECT_EQ(track->oldIndexScenesNow, 2);
    EXPECT_FLOAT_EQ(track->oldSpeedGame, 1.2f);
    EXPECT_EQ(Modules::speedGame, 0.0f);
    EXPECT_EQ(track->runFront, -1);
    EXPECT_EQ(track->maxShowTerrainFront, 5);
    EXPECT_EQ(track->maxShowTerrainBack, 5);
    EXPECT_FALSE(Modules::panelFakeCity.Get()->activeSelf());
    // The road is laid from its last code, each segment 10 behind the one before, so Codes() lists
    // them in the order of placing and not by rising z.
    EXPECT_EQ(Codes(), (Strings{"R7", "R6", "R5", "R4", "R3"}));
    EXPECT_EQ(Zs(), (std::vector<float>{0, -10, -20, -30, -40}));

    // The ramp: held for timeShowChest, then +0.75 every 0.25 s up to 10.5.
    Seconds(1.45);
    EXPECT_EQ(Modules::speedGame, 0.0f);
    std::vector<float> ramp;
    // Only changes are recorded, one entry per step. Fourteen steps of 0.25 s take 3.5 s, and 80
    // frames allow 4 s.
    for (int i = 0; i < 80 && Modules::speedGame < 10.5f; ++i) {
        const float before = Modules::speedGame;
        Seconds(0.05);
        if (Modules::speedGame != before) ramp.push_back(Modules::speedGame);
    }
    ASSERT_EQ(ramp.size(), 14u);
    for (size_t k = 0; k < ramp.size(); ++k) EXPECT_FLOAT_EQ(ramp[k], 0.75f * (k + 1));
    EXPECT_FALSE(track->IsInvoking("UpdateSpeedBack"));

    // Running back: the row slides toward +z, codes walk down, no score.
    Strings placed;
    int guard = 0;
    while (track->runFront < 0 && guard++ < 3000) {
        engine->Frame(0.02);
        // The direction is checked again because the frame may just have turned the road, and the
        // last code would then belong to the new order. R3 stands for the last segment of the
        // first row.
        if (track->runFront < 0 && Codes().back() != (placed.empty() ? "R3" : placed.back()))
            placed.push_back(Codes().back());
        ExpectContiguous();
    }
    ASSERT_EQ(track->runFront, 1);
    // R7 to R3 were laid at the start, so only three codes remain before the turn.
    EXPECT_EQ(placed, (Strings{"R2", "R1", "R0"}));
    EXPECT_FLOAT_EQ(Modules::scorePlayer, 40.0f);

    // Turned round: speed back, road flag, banner 2, rearmost first.
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.2f);
    EXPECT_TRUE(Modules::startBonusRoad);
    EXPECT_EQ(banners, 1);
    EXPECT_EQ(bannerKind, 2);
    EXPECT_EQ(Codes(), (Strings{"R0", "R1", "R2", "R3", "R4"}));
    const std::vector<float> z = Zs();
    // Rising z shows that the list itself was reversed at the turn, not just the direction of
    // travel.
    for (size_t k = 1; k < z.size(); ++k) EXPECT_LT(z[k - 1], z[k]);
    ExpectContiguous();

    // Forward to the end of the road, scoring again; then the track stops growing.
    Modules::statusGame = StatusGame::play;
    // The emptiness check in the loop comes first because back() on an empty list is undefined.
    guard = 0;
    while (!track->listShowTerrain.empty() && Codes().back() != "R7" && guard++ < 3000) engine->Frame(0.02);
    EXPECT_EQ(Codes().back(), "R7");
    EXPECT_GT(Modules::scorePlayer, 40.0f);
    // Waits for the first change in length. One segment leaves behind the runner and R7 has no
    // successor, so the row shrinks by one.
    const size_t before = track->listShowTerrain.size();
    guard = 0;
    while (track->listShowTerrain.size() == before && guard++ < 3000) engine->Frame(0.02);
    EXPECT_EQ(track->listShowTerrain.size(), before - 1) << "nothing placed past the end";

    // The runner ends the road: home to the set of before, whatever is asked.
    Modules::useBonus = false;
    track->SetNewScene(-1);
    EXPECT_EQ(track->indexScenesNow, 2);
    EXPECT_EQ(track->oldIndexScenesNow, -1);
    EXPECT_EQ(track->runFront, 1);
    EXPECT_EQ(track->maxShowTerrainFront, 4);
    EXPECT_TRUE(Modules::panelFakeCity.Get()->activeSelf());
    EXPECT_EQ(Codes().size(), 4u);
    EXPECT_EQ(ShownCount(3), 0);
    // The callback refers to locals of this test and must not outlive them.
    Links::showMessageBonusRoad = nullptr;
}

TEST_F(SceneryTest, LeavingTheBonusRoadBeforeTheTurnRestoresTheSpeed) {
    BuildWorld();
    track->ResetTerrain();
    Modules::statusGame = StatusGame::bonusEffect;
    Modules::speedGame = 1.1f;
    track->SetBonusScene();
    Seconds(2.5);
    // Makes sure the ramp has already passed the old speed; otherwise the restored 1.1 below would
    // prove little.
    ASSERT_GT(Modules::speedGame, 1.1f);
    track->SetNewScene(-1);
    EXPECT_EQ(track->indexScenesNow, 0);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.1f);
    // The status is still bonusEffect, so the ordinary speed step adds nothing and any change
    // would come from the ramp.
    Seconds(2);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.1f) << "the ramp must not go on in the normal scenery";
}

TEST_F(SceneryTest, SecondBonusCallKeepsTheWayHome) {
    BuildWorld();
    Modules::indexTypeTerrain = 1;
    track->ResetTerrain();
    Modules::speedGame = 0.9f;
    track->SetBonusScene();
    Seconds(2);
    // By now the current set is 3 and the speed is no longer 0.9. Saving them again would make the
    // bonus road its own way home.
    track->SetBonusScene();
    EXPECT_EQ(track->oldIndexScenesNow, 1);
    EXPECT_FLOAT_EQ(track->oldSpeedGame, 0.9f);
    track->SetNewScene(-1);
    EXPECT_EQ(track->indexScenesNow, 1);
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.9f);
}

TEST_F(SceneryTest, MenuResetAfterTheBonusForgetsTheWayBack) {
    BuildWorld();
    track->ResetTerrain();
    track->SetBonusScene();
    // A reset straight from the bonus road has to undo all of it: saved set, ramp timer, direction
    // and segment count.
    track->ResetTerrain();
    EXPECT_EQ(track->oldIndexScenesNow, -1);
    EXPECT_FALSE(track->IsInvoking("UpdateSpeedBack"));
    EXPECT_EQ(track->runFront, 1);
    EXPECT_EQ(track->maxShowTerrainFront, 4);
    EXPECT_EQ(track->indexScenesNow, 0);
}

}  // namespace
}  // namespace td::test
