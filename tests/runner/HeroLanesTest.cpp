// Lanes: lane-change movement and its timing, the queued gesture, the edge
// rule, tutorial steps, restart, menu copies and leaving the world.
#include "RunnerFixture.h"
#include "core/Links.h"
#include "engine/ui/Label.h"

namespace td::test {
namespace {

// ---------------------------------------------------------------- timing

class LaneTiming : public RunnerTest, public ::testing::WithParamInterface<double> {};

// Lane 0 to lane 1 is 5 units, so at 25 units/s the change lasts 0.2 s: 6 frames at 30 fps, 12 at
// 60, 28.8 at 144. The time can only be measured in whole frames, hence the tolerance of one
// frame.
TEST_P(LaneTiming, OneLaneInAFifthOfASecondThenSnapsToTheLane) {
    const double fps = GetParam();
    hero->MoveRight(true);
    EXPECT_TRUE(hero->mesStartMove);
    EXPECT_EQ(hero->numberLaneNew, 1);
    float lastX = pos().x;
    bool monotonic = true;
    // The predicate does two jobs: it reports when the change is over, and on every call it
    // compares x with the value seen before, so one step back towards the old lane clears the flag
    // for good.
    const double t = RunUntil(
        [&] {
            monotonic = monotonic && pos().x >= lastX;
            lastX = pos().x;
            return LaneChangeIdle();
        },
        1.0, fps);
    // speedMove = numSpeedAct 2 x 12.5 = 25 units/s over 5 units.
    EXPECT_NEAR(t, 0.2, 1.0 / fps + 1e-6);
    EXPECT_TRUE(monotonic);
    // Exact equality is meant: at 144 fps the steps do not add up to 5 units, so the last one has
    // to land on the lane itself instead of stopping short or overshooting.
    EXPECT_FLOAT_EQ(pos().x, 5.0f);
    EXPECT_FLOAT_EQ(pos().z, 0.0f);
    // Finishing a change also commits it: the old lane becomes the new one and oldPointBefore
    // takes the lane's x. The next change starts from these values.
    EXPECT_EQ(hero->numberLaneOld, 1);
    EXPECT_FLOAT_EQ(hero->oldPointBefore.x, 5.0f);
}

// At 144 fps 0.2 s is not a whole number of frames, which the other two rates would not exercise.
INSTANTIATE_TEST_SUITE_P(Fps, LaneTiming, ::testing::Values(30.0, 60.0, 144.0));

TEST_F(RunnerTest, LaneChangeIsHalfWayAfterHalfItsTime) {
    hero->MoveLeft(true);
    // 0.1 s at 25 units/s is 2.5 units, half of the 5 between two lanes, and negative because left
    // is towards lower x.
    Frames(6, 60);  // 0.1 s
    EXPECT_NEAR(pos().x, -2.5f, 0.01f);
    EXPECT_FALSE(hero->doneMoveLeftRight);
}

// ---------------------------------------------------------------- queued gesture

struct QueueCase {
    const char* name;
    // Lanes are -1, 0 and 1 from left to right, and a lane's x is 5 times its number.
    int startLane;
    bool firstRight;   // the gesture that starts the change
    bool queuedRight;  // the one made while it runs
    int endLane;       // where the runner ends up once all is done
};

class LaneQueue : public RunnerTest, public ::testing::WithParamInterface<QueueCase> {};

// The second gesture is stored while the first change runs and is played when that one ends. From
// lane -1, right then right goes to 0 and on to 1, x = 5. From lane 0 the same pair reaches 1, and
// the stored right is dropped there because it would lead past the edge.
TEST_P(LaneQueue, GestureDuringAChangeRunsWhenItEndsButNeverPastTheEdge) {
    const QueueCase& c = GetParam();
    PlaceInLane(c.startLane);
    c.firstRight ? hero->MoveRight(true) : hero->MoveLeft(true);
    // Two frames leave the first change well short of its 0.2 s, so the next gesture is certain to
    // meet a running one.
    Frames(2);
    c.queuedRight ? hero->MoveRight(true) : hero->MoveLeft(true);
    // addMoreMove holds the waiting gesture as a number: 0 for none, 1 for left, 2 for right and,
    // in the jump test below, 3 for up.
    EXPECT_EQ(hero->addMoreMove, c.queuedRight ? 2 : 1);
    EXPECT_EQ(hero->numberLaneNew, c.startLane + (c.firstRight ? 1 : -1));  // not started on top
    // 60 frames are one second, enough for two changes of 0.2 s one after the other.
    Frames(60);
    EXPECT_TRUE(LaneChangeIdle());
    EXPECT_EQ(hero->numberLaneOld, c.endLane);
    EXPECT_FLOAT_EQ(pos().x, 5.0f * c.endLane);
}

// The name of each case becomes the suffix of its test. GoogleTest accepts just letters, digits
// and underscores there, so a new case must keep to them.
INSTANTIATE_TEST_SUITE_P(Cases, LaneQueue,
                         ::testing::Values(QueueCase{"right_then_right_from_left_lane", -1, true, true, 1},
                                           QueueCase{"right_then_left_back", 0, true, false, 0},
                                           QueueCase{"right_then_right_stops_at_edge", 0, true, true, 1},
                                           QueueCase{"left_then_left_stops_at_edge", 0, false, false, -1},
                                           QueueCase{"left_then_left_from_right_lane", 1, false, false, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// There is one slot for a waiting gesture, not a list. The second right writes 2 into it and the
// left overwrites that with 1, so the runner goes from 0 to 1 and back to 0 instead of trying for
// lane 2.
TEST_F(RunnerTest, ALaterRefusedGestureReplacesTheQueuedOne) {
    hero->MoveRight(true);
    hero->MoveRight(true);
    hero->MoveLeft(true);
    EXPECT_EQ(hero->addMoreMove, 1);
    Frames(60);
    EXPECT_EQ(hero->numberLaneOld, 0);  // right, then the queued left back
}

TEST_F(RunnerTest, ARefusedGestureThatIsNotATouchsFirstIsDropped) {
    hero->MoveRight(true);
    // The argument tells whether the gesture is the first of its touch. With false, a gesture
    // refused because a change is running leaves the slot at 0, and the runner simply finishes in
    // lane 1.
    hero->MoveLeft(false);
    EXPECT_EQ(hero->addMoreMove, 0);
    Frames(60);
    EXPECT_EQ(hero->numberLaneOld, 1);
}

TEST_F(RunnerTest, AJumpSwipedInTheAirWaitsThroughTheLaneChangeAndRunsOnLanding) {
    // A jump already running refuses another and keeps it: the lane change
    // that ends in the air cannot start it either, so it waits again; the
    // landing starts it, and the runner leaves the ground a second time.
    const float ground = pos().y;
    hero->MoveUp(true);
    ASSERT_TRUE(hero->mesStartJump);
    Frames(2);
    // The order matters: the lane change has to start during the jump, and the second up has to
    // come after it, so that the refused jump is still waiting when the lane change ends in the
    // air.
    hero->MoveRight(true);
    hero->MoveUp(true);
    EXPECT_EQ(hero->addMoreMove, 3);
    // RunUntil gives the time it took, and a negative result counts here as the condition not
    // being met within the limit.
    ASSERT_GE(RunUntil([&] { return hero->numberLaneOld == 1; }, 2), 0) << "the lane change ended";
    EXPECT_GT(pos().y, ground + 0.2f) << "still in the air";
    EXPECT_EQ(hero->addMoreMove, 3) << "the jump still waits";
    // The height is compared with a margin of 0.2 above the starting height, so the test does not
    // depend on catching the exact frame of contact.
    ASSERT_GE(RunUntil([&] { return pos().y < ground + 0.2f; }, 10), 0) << "the runner came down";
    // Having just been below 0.2, the runner can pass 0.5 again only by a new jump, and no gesture
    // was made since the landing.
    EXPECT_GE(RunUntil([&] { return pos().y > ground + 0.5f; }, 2), 0) << "the waiting jump ran at the landing";
    EXPECT_EQ(hero->addMoreMove, 0);
}

TEST_F(RunnerTest, AJumpStartsDuringALaneChangeAndTheChangeGoesOnInTheAir) {
    hero->MoveRight(true);
    Frames(3);
    hero->MoveUp(true);
    EXPECT_TRUE(hero->mesStartJump);
    // 3 frames of the change have passed, so 9 of its 12 remain at 60 fps. 20 more frames finish
    // it while the runner is still above 0.5.
    Frames(20);
    EXPECT_EQ(hero->numberLaneOld, 1);
    EXPECT_FLOAT_EQ(pos().x, 5.0f);
    EXPECT_GT(pos().y, 0.5f);
}

// ---------------------------------------------------------------- edge rule

struct EdgeCase {
    const char* name;
    int lane;
    bool left;
    // Run inside the test body, after the fixture has set up its state. Setting the flag while the
    // case table is built would be too early, since the table is shared by all the tests.
    std::function<void()> condition;
    // False means the gesture is ignored: no change starts, and nothing is left waiting.
    bool moves;
};

class EdgeRule : public RunnerTest, public ::testing::WithParamInterface<EdgeCase> {};

// The outer lanes are -1 and 1. In an ordinary run the runner may step one further, to -2 or 2,
// while the tutorial, the bonus road and the flights refuse it. The two inner-lane cases show that
// the same flags do not block a move that stays within the three lanes.
TEST_P(EdgeRule, BeyondTheOuterLaneOnlyInAnOrdinaryRun) {
    const EdgeCase& c = GetParam();
    PlaceInLane(c.lane);
    c.condition();
    c.left ? hero->MoveLeft(true) : hero->MoveRight(true);
    if (!c.moves) {
        EXPECT_FALSE(hero->mesStartMove);
        EXPECT_EQ(hero->numberLaneNew, c.lane);
        EXPECT_EQ(hero->addMoreMove, 0);  // ignored, not queued
        return;
    }
    // From lane -1 going left this is -2, so x should end at -10; from lane 1 going right it is 2,
    // with x at 10.
    const int beyond = c.lane + (c.left ? -1 : 1);
    EXPECT_EQ(hero->numberLaneNew, beyond);
    Frames(30);
    EXPECT_FLOAT_EQ(pos().x, 5.0f * beyond);  // the side walls would stop it earlier
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeRule,
    ::testing::Values(EdgeCase{"ordinary_left", -1, true, [] {}, true},
                      EdgeCase{"ordinary_right", 1, false, [] {}, true},
                      EdgeCase{"tutorial_left", -1, true, [] { Modules::gameGuide = "YES"; }, false},
                      EdgeCase{"tutorial_right", 1, false, [] { Modules::gameGuide = "YES"; }, false},
                      EdgeCase{"bonus_road", -1, true, [] { Modules::useBonus = true; }, false},
                      EdgeCase{"trampoline", 1, false, [] { Modules::useJumper = true; }, false},
                      EdgeCase{"jet_pack", -1, true, [] { Modules::useRocket = true; }, false},
                      EdgeCase{"cable_ride", 1, false, [] { Modules::useCable = true; }, false},
                      EdgeCase{"tutorial_inner_lane", 0, true, [] { Modules::gameGuide = "YES"; }, true},
                      EdgeCase{"flight_inner_lane", 0, false, [] { Modules::useRocket = true; }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- interruptions

class LaneStopped : public RunnerTest, public ::testing::WithParamInterface<StatusGame> {};

// 3 frames at 25 units/s bring the runner about 1.25 units out of lane 0. The change of status
// must then stop it between the lanes, neither finishing the change nor taking it back.
TEST_P(LaneStopped, AChangeCutByTheBalloonOrTheBonusRoadStaysWhereItIs) {
    hero->MoveRight(true);
    Frames(3);
    Modules::statusGame = GetParam();
    // One frame lets the runner meet the new status before x is recorded; the 30 frames after it
    // would be more than enough to complete the change.
    Frames(1);
    const float x = pos().x;
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, 5.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(pos().x, x);
    // The change is given up, not paused: with the flag cleared it would not resume by itself.
    EXPECT_FALSE(hero->mesStartMove);
}

INSTANTIATE_TEST_SUITE_P(Status, LaneStopped, ::testing::Values(StatusGame::flyScene, StatusGame::bonusEffect));

TEST_F(RunnerTest, ABounceInProgressQueuesTheGesture) {
    // doneBackHero at false marks a bounce that has not finished. It refuses a new lane change
    // just as a running one does, and the gesture goes into the same slot, as 1 for left.
    hero->doneBackHero = false;
    hero->MoveLeft(true);
    EXPECT_EQ(hero->addMoreMove, 1);
    EXPECT_FALSE(hero->mesStartMove);
}

TEST_F(RunnerTest, WallRideRefusesAMoveIntoTheWallAndObeysOneAway) {
    hero->handleJumpSkisWall = 1;  // riding a wall on the left
    // True asks for a move to the left, where the wall is, so nothing starts. False asks for the
    // right and leads from lane 0 to lane 1.
    hero->MoveHero(true);
    EXPECT_FALSE(hero->mesStartMove);
    hero->MoveHero(false);
    EXPECT_TRUE(hero->mesStartMove);
    EXPECT_EQ(hero->numberLaneNew, 1);
}

// ---------------------------------------------------------------- tutorial

TEST_F(RunnerTest, TutorialAdvancesOnlyAtEachGesturesOwnStep) {
    Modules::gameGuide = "YES";
    Modules::stepGuide = 0;
    // Only the panel is registered in Modules; the text and the arrow are children of it, told
    // apart by their names, so those names are part of the setup.
    GameObject* panel = world.CreateObject("PanelGameGuide");
    GameObject* text = world.CreateObject("TextGuide", &panel->transform());
    Label* label = text->AddComponent<Label>();
    GameObject* arrow = world.CreateObject("ArrowGuide", &panel->transform());
    Modules::panelGameGuide = panel;
    // The lookup returns the key between angle brackets, so an expected text such as <playSwipeUp>
    // shows both that the right key was asked for and that it went through the lookup.
    Links::languageText = [](const std::string& key) { return "<" + key + ">"; };

    // One gesture with what the panel must show straight after it. The table is played in order,
    // and each row starts from the state the row before it left.
    struct Step {
        std::function<void()> gesture;
        int step;
        const char* text;
        bool arrowShown;
        float arrowZ;
    };
    // The tutorial wants left, right, up and down in that order. The first right comes too early:
    // it moves the runner but leaves step 0 and the empty text. From the left onwards each gesture
    // raises the step by one, and the last hides the arrow, whose angle stays at 90.
    const Step steps[] = {
        {[&] { hero->MoveRight(true); }, 0, "", true, 0},  // out of turn: moves, no step
        {[&] { hero->MoveLeft(true); }, 1, "<playSwipeRight>", true, 180},
        {[&] { hero->MoveRight(true); }, 2, "<playSwipeUp>", true, 270},
        {[&] { hero->MoveUp(true); }, 3, "<playSwipeDown>", true, 90},
        {[&] { hero->MoveDown(true); }, 4, "<playUseHoverboard>", false, 90},
    };
    int lane = 0;
    for (const Step& s : steps) {
        s.gesture();
        EXPECT_EQ(Modules::stepGuide, s.step);
        EXPECT_EQ(label->text, s.text);
        EXPECT_EQ(arrow->activeSelf(), s.arrowShown);
        EXPECT_FLOAT_EQ(arrow->transform().localEulerAngles().z, s.arrowZ);
        // Jump and roll start no lane change, so the last target lane is kept: 1, then 0, then 1
        // again.
        if (hero->mesStartMove) lane = hero->numberLaneNew;
        // Half a second lets a lane change end before the next gesture, which would otherwise be
        // queued instead of started.
        Frames(30);
    }
    EXPECT_EQ(hero->numberLaneOld, lane);
    EXPECT_EQ(lane, 1);  // right, left, right: each move happened
}

// ---------------------------------------------------------------- statuses

class GesturesOnlyInPlay : public RunnerTest, public ::testing::WithParamInterface<StatusGame> {};

// All four gestures are sent as the first of a touch, the kind that is stored when refused.
// addMoreMove staying at 0 therefore shows that they are ignored outright and cannot run later
// when play resumes.
TEST_P(GesturesOnlyInPlay, NoGestureMovesTheRunner) {
    Modules::statusGame = GetParam();
    hero->MoveLeft(true);
    hero->MoveRight(true);
    hero->MoveUp(true);
    hero->MoveDown(true);
    EXPECT_FALSE(hero->mesStartMove);
    EXPECT_FALSE(hero->mesStartJump);
    EXPECT_FALSE(hero->isDown);
    EXPECT_EQ(hero->addMoreMove, 0);
}

// A status in which gestures should be dead belongs in this list; StatusGame::play is left out
// because gestures work there.
INSTANTIATE_TEST_SUITE_P(Status, GesturesOnlyInPlay,
                         ::testing::Values(StatusGame::menu, StatusGame::start, StatusGame::pause, StatusGame::flyScene,
                                           StatusGame::over, StatusGame::bonusEffect, StatusGame::stop));

// ---------------------------------------------------------------- restart and menu copies

TEST_F(RunnerTest, RestartPutsTheRunnerBackInTheMiddleLaneRunning) {
    // The state is spoiled on purpose before the restart: lane 1, a roll, a waiting gesture, the
    // falling flag and the magnet run. Each has its check after ReStart.
    hero->MoveRight(true);
    Frames(30);
    hero->MoveDown(true);
    hero->addMoreMove = 2;
    hero->checkFalling = true;
    hero->typeAniRun = TypeAniRun::runMagnet;
    // Both counters go back to zero so that the checks below count what happens from ReStart on,
    // not what the fixture's own start caused.
    log.resetFollow = 0;
    log.ceilingChecks = 0;

    hero->ReStart();
    EXPECT_EQ(hero->numberLaneOld, 0);
    EXPECT_EQ(hero->numberLaneNew, 0);
    EXPECT_EQ(hero->addMoreMove, 0);
    EXPECT_FLOAT_EQ(pos().x, 0.0f);
    EXPECT_FLOAT_EQ(hero->oldPointBefore.x, 0.0f);
    EXPECT_FALSE(hero->isDown);
    // The roll lowers the collider, and 2 is its standing height. Left low after a restart, the
    // runner would pass under things that should stop it.
    EXPECT_FLOAT_EQ(collider->transform().localScale().y, 2.0f);
    EXPECT_FALSE(hero->checkFalling);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
    EXPECT_TRUE(Playing("aniRunNormal"));
    EXPECT_FLOAT_EQ(player->GetState("aniRunNormal")->speed, 1.75f);  // 3 x 1, capped
    EXPECT_GE(log.resetFollow, 1);

    // Timed calls: the chaser drops back after timeFarEnemy s, the roof check every 0.5 s.
    Frames(static_cast<int>(60 * (Modules::timeFarEnemy + 0.05)));
    // The extra 0.05 s above is 3 frames at 60 fps, so a call due exactly at timeFarEnemy has had
    // time to run. Ten roof checks, one every 0.5 s, make up 5 s.
    EXPECT_EQ(log.farEnemy, 1);
    EXPECT_EQ(log.ceilingChecks, 10);
}

TEST_F(RunnerTest, RestartCancelsTheTimedCallsOfTheRunBefore) {
    Frames(60 * 2);
    hero->ReStart();  // a second chance: the drop-back starts over
    // The first run already lasted 2 s, so a drop-back left over from it would fall due
    // timeFarEnemy - 2 s after the restart, inside this window. The count of 0 shows it was
    // cancelled.
    Frames(static_cast<int>(60 * (Modules::timeFarEnemy - 1)));
    EXPECT_EQ(log.farEnemy, 0);
    // One second is left of the new wait, and 70 frames are a little over that.
    Frames(70);
    EXPECT_EQ(log.farEnemy, 1);
}

// What SetupShowMenu does for each index: 0 keeps the body and the collider, 1 loses them, and 2
// loses them and also has its shadow removed through the link.
struct MenuCopyCase {
    int index;
    bool bodyKept;
    bool shadowRemoved;
};

class MenuCopy : public RunnerTest, public ::testing::WithParamInterface<MenuCopyCase> {};

TEST_P(MenuCopy, LosesItsPhysicsAndNeverMoves) {
    const MenuCopyCase& c = GetParam();
    int shadows = 0;
    Links::removeShadow = [&](HeroController&) { ++shadows; };
    hero->SetupShowMenu(c.index);
    Frames(1);
    EXPECT_EQ(hero->onlyShowMenu, c.index);
    EXPECT_EQ(heroObject->GetComponent<Rigidbody>() != nullptr, c.bodyKept);
    EXPECT_EQ(hero->myCollider.Get() != nullptr, c.bodyKept);
    EXPECT_EQ(shadows, c.shadowRemoved ? 1 : 0);
    if (c.index > 0) {
        const Vec3 before = pos();
        // ReStart and the hand-set flags are what would normally bring a runner into lane 1, at x
        // = 5. On a copy the following 30 frames must leave x untouched.
        hero->ReStart();  // ignored on a copy
        hero->mesStartMove = true;
        hero->numberLaneNew = 1;
        Frames(30);
        EXPECT_FLOAT_EQ(pos().x, before.x);
    }
}

INSTANTIATE_TEST_SUITE_P(Index, MenuCopy,
                         ::testing::Values(MenuCopyCase{0, true, false}, MenuCopyCase{1, false, false},
                                           MenuCopyCase{2, false, true}));

// ---------------------------------------------------------------- leaving the world

struct LeaveCase {
    const char* name;
    // The position the runner is put at; the limits are tested from both sides.
    Vec3 at;
    bool bonusRoad;
    bool over;
    // Whether the runner is to be sent down from the bonus road, which is a different outcome from
    // the end of the run.
    bool droppedFromBonusRoad;
};

class LeaveWorld : public RunnerTest, public ::testing::WithParamInterface<LeaveCase> {};

// The run ends below y = -50 or beyond x = 10 on either side, and a runner exactly on a limit is
// still in. On the bonus road falling does not end the run: the runner is dropped from the road
// instead, at -5.5 but not yet at -4.5.
TEST_P(LeaveWorld, OffTheTrackEndsTheRunAtOnce) {
    const LeaveCase& c = GetParam();
    Modules::useBonus = c.bonusRoad;
    // Starts at true so that its being switched off by the end of the run can be seen.
    Modules::startViewOnline = true;
    body->isKinematic = true;  // stays where it is put
    heroObject->transform().SetPosition(c.at);
    Frames(1);
    EXPECT_EQ(Modules::statusGame == StatusGame::over, c.over) << pos().x << " " << pos().y;
    EXPECT_EQ(log.gameOver, c.over ? 1 : 0);
    EXPECT_EQ(Modules::startViewOnline, !c.over);
    EXPECT_EQ(log.downBonusRoad.size(), c.droppedFromBonusRoad ? 1u : 0u);
    if (c.over) {
        Frames(3);
        EXPECT_EQ(log.gameOver, 1);  // once, not every frame after
    }
}

// The case at -60 on the bonus road is below both limits and shows which rule wins: the runner is
// dropped, and the run goes on.
INSTANTIATE_TEST_SUITE_P(Cases, LeaveWorld,
                         ::testing::Values(LeaveCase{"below", {0, -50.5f, 0}, false, true, false},
                                           LeaveCase{"at_the_floor_limit", {0, -50, 0}, false, false, false},
                                           LeaveCase{"right", {10.5f, 0, 0}, false, true, false},
                                           LeaveCase{"at_the_right_limit", {10, 0, 0}, false, false, false},
                                           LeaveCase{"left", {-10.5f, 0, 0}, false, true, false},
                                           LeaveCase{"bonus_road_drop", {0, -5.5f, 0}, true, false, true},
                                           LeaveCase{"bonus_road_far_below", {0, -60, 0}, true, false, true},
                                           LeaveCase{"bonus_road_above_drop", {0, -4.5f, 0}, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, RunningOffTheSideEndsTheRunDuringTheMove) {
    // Lane -2 is x = -10, exactly on the limit and still allowed. The next left heads for x = -15,
    // so the limit is crossed while the change is running and not at its end.
    PlaceInLane(-2);  // already against the edge, as after a first swipe past it
    hero->MoveLeft(true);
    const double t = RunUntil([&] { return Modules::statusGame == StatusGame::over; }, 1.0);
    EXPECT_GT(t, 0.0);
    EXPECT_LT(pos().x, -10.0f);
    EXPECT_EQ(log.gameOver, 1);
}

TEST_F(RunnerTest, FallingIntoTheVoidEndsTheRunOnce) {
    // Without the ground nothing holds the runner up, so it falls by its own physics past y = -50,
    // unlike the cases above where it is placed there.
    ground->SetActive(false);
    const double t = RunUntil([&] { return Modules::statusGame == StatusGame::over; }, 5.0);
    EXPECT_GT(t, 0.0);
    EXPECT_LT(pos().y, -50.0f);
    Frames(30);
    EXPECT_EQ(log.gameOver, 1);
}

TEST_F(RunnerTest, OutsidePlayLeavingTheWorldIsNotChecked) {
    Modules::statusGame = StatusGame::menu;
    body->isKinematic = true;
    // x = 20 is far past the limit of 10 and would end a run in play; in the menu the position has
    // no effect.
    heroObject->transform().SetPosition({20, 0, 0});
    Frames(2);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(log.gameOver, 0);
}

// ---------------------------------------------------------------- state dump

TEST_F(RunnerTest, DumpHoldsEveryFieldByNameAndThePosition) {
    hero->MoveRight(true);
    Frames(30);
    const nlohmann::json dump = StateDump::Collect();
    // This check must stop the test if the key is absent, because reading a missing key from a
    // const json object with [] is undefined.
    ASSERT_TRUE(dump.contains("hero"));
    const nlohmann::json& h = dump["hero"];
    // Counts the animation fields by the prefix "ani". aniHero is left out because it holds the
    // name of the model, not of a clip. Adding or removing a clip field changes the expected
    // number.
    int clips = 0;
    for (auto it = h.begin(); it != h.end(); ++it)
        if (it.key().rfind("ani", 0) == 0 && it.key() != "aniHero") ++clips;
    EXPECT_EQ(clips, 62);
    EXPECT_EQ(h["numberLaneOld"], 1);
    EXPECT_EQ(h["doneMoveLeftRight"], true);
    EXPECT_EQ(h["statusHero"], ToInt(StatusHero::run));
    EXPECT_EQ(h["idHero"], "001");
    EXPECT_EQ(h["aniHero"], "Model");
    // A field that holds several clips is written as an array of names, one that holds a single
    // clip as a plain string.
    EXPECT_EQ(h["aniJumpNormal"], nlohmann::json::array({"aniJumpNormalA", "aniJumpNormalB"}));
    EXPECT_EQ(h["aniRunNormal"], "aniRunNormal");
    EXPECT_EQ(h["oldPointBefore"][0], 5.0);
    EXPECT_EQ(h["mesFlyBalloon"], false);
    EXPECT_EQ(h["indexChallenge"], -1);
    ASSERT_TRUE(h["position"].is_array());
    EXPECT_EQ(h["position"][0], 5.0);
    EXPECT_EQ(h["position"][2], 0.0);
}

TEST_F(RunnerTest, DumpWithoutAPlayingRunnerIsNull) {
    // With no main character the key is still there but holds null, so a reader can tell this from
    // a dump that lacks the runner's entry.
    Modules::mainCharacter = ObjectHandle{};
    EXPECT_TRUE(StateDump::Collect()["hero"].is_null());
}

}  // namespace
}  // namespace td::test
