// What contacts lead to: bounces back with stumbles, the chaser's catch, the
// hoverboard's save and wall ride, walking off an edge, and the end of the
// run with its second-chance offer, cracked screen and the other endings.
#include "CollisionFixture.h"

namespace td::test {
namespace {

using worldbuild::ObstacleDescription;

// A long obstacle filling lane 1 beside the runner, as a parked train.
GameObject* TrainBeside(CollisionTest& t, const ObstacleDescription& d = {}) {
    // Lane 1 puts its centre at x = 5, so at 3 wide it fills x 3.5 to 6.5. It runs from z = -50 to
    // 150, and since the segment's speed is 0 after SetUp it stays beside the runner until a test
    // sets the slide going.
    return t.Obstacle("Train", 1, -50, {3, 4, 200}, d);
}

// ---------------------------------------------------------------- bounce and stumble

TEST_F(CollisionTest, SideHitBouncesBackStumblesAndSlowsTheTrackUntilBack) {
    // In these tests distanceEnemy reads 2 with the chaser far back, 1 with it near and 0 once it
    // has caught the runner. Starting from 2 leaves room for one stumble without ending the run.
    Modules::distanceEnemy = 2;
    hero->CancelInvoke("UpdateFarEnemy");  // only the stumble's own drop back
    TrainBeside(*this);
    hero->MoveRight(false);
    // UntilContact first overwrites typeCollider, so the value read below comes from this contact
    // and not from an earlier one.
    ASSERT_TRUE(UntilContact());
    ASSERT_EQ(hero->typeCollider, TypeCollider::right);
    EXPECT_FALSE(hero->doneBackHero);
    EXPECT_TRUE(hero->mesStartBack);
    EXPECT_EQ(hero->sightCheckBack, -1);
    // The target lane is the middle one again as soon as the bounce starts, not when it ends.
    EXPECT_EQ(hero->numberLaneNew, 0);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, Modules::speedSlowCollider);

    // RunUntil gives -1 when time runs out, so asking for more than 0 fails the test if the bounce
    // never finishes.
    ASSERT_GT(RunUntil([&] { return hero->doneBackHero; }, 1), 0);
    EXPECT_FLOAT_EQ(pos().x, 0);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1);
    EXPECT_TRUE(Playing(hero->aniSideLeft) || Playing(hero->aniSideRight));
    EXPECT_EQ(Modules::statusGame, StatusGame::play);

    // The chaser drops back once timeFarEnemy seconds have passed.
    const double back = RunUntil([] { return Modules::distanceEnemy == 2; }, Modules::timeFarEnemy + 0.1);
    // The count starts at the end of the bounce while the stumble came earlier, so the wait
    // measured here is shorter than timeFarEnemy; the half second allows for that. A drop back
    // that never came would give -1 and fail too.
    EXPECT_GT(back, Modules::timeFarEnemy - 0.5);
}

// Two stumbles take distanceEnemy from 2 to 1 and then to 0. The half second between them has to
// stay well short of timeFarEnemy, or the chaser would be far again and the second hit would be
// just another first stumble.
TEST_F(CollisionTest, SecondStumbleBeforeTheDropBackIsCaught) {
    Modules::distanceEnemy = 2;
    TrainBeside(*this);
    hero->MoveRight(false);
    ASSERT_TRUE(UntilContact());
    ASSERT_GT(RunUntil([&] { return hero->doneBackHero; }, 1), 0);
    ASSERT_EQ(Modules::distanceEnemy, 1);
    Frames(30);
    hero->MoveRight(false);
    ASSERT_TRUE(UntilContact());
    Frames(2);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero->statusHero, StatusHero::fallC);
    // The pending drop back went with the run.
    Frames(6 * 60);
    // A drop back still pending from the first stumble would have raised this again within the six
    // seconds.
    EXPECT_EQ(Modules::distanceEnemy, 0);
}

// Shared by the two suites below, which differ in how the second obstacle is met. The name becomes
// part of the test's name, so it may hold only letters, digits and underscores.
struct SecondHitCase {
    const char* name;
    bool hoverboard;
};

class SecondSideHit : public CollisionTest, public ::testing::WithParamInterface<SecondHitCase> {};

// The first hit on the train starts a slow bounce, and a block then arrives in the middle lane
// before that bounce is over. Without the board this is fatal whatever the chaser's distance; with
// it, the board is spent and both obstacles are cleared.
TEST_P(SecondSideHit, DuringTheBounceEndsTheRunUnlessTheBoardTakesIt) {
    const bool board = GetParam().hoverboard;
    Modules::distanceEnemy = 2;
    Modules::useSkis = board;
    hero->speedMoveLeftRight = 1;  // slow moves, so the second hit comes mid-bounce
    hero->speedMoveBack = 0.5f;
    GameObject* train = TrainBeside(*this);
    hero->MoveRight(false);
    // The sideways move was slowed above, so this contact gets four seconds in place of the usual
    // two.
    ASSERT_TRUE(UntilContact(4));
    ASSERT_EQ(hero->typeCollider, TypeCollider::right);
    ASSERT_FALSE(hero->doneBackHero);

    ObstacleDescription wall;
    wall.isWallLeft = true;
    // The block's near end starts 20 units ahead and closes at 25 units per second, so it arrives
    // after about 0.8 seconds. The bounce has to last longer than that, which is why speedMoveBack
    // is lowered too.
    GameObject* block = Obstacle("Block", 0, 20, {3, 4, 2}, wall);
    slide->speed = 25;
    ASSERT_TRUE(UntilContact());
    EXPECT_EQ(hero->typeCollider, TypeCollider::left);
    Frames(2);
    if (board) {
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        EXPECT_EQ(log.removedProgress, std::vector<TypeItems>{TypeItems::hoverboard});
        // The first stumble brought this down to 1; losing the board sends the chaser back to 2.
        EXPECT_EQ(Modules::distanceEnemy, 2);
        EXPECT_FALSE(train->activeSelf());
        EXPECT_FALSE(block->activeSelf());
    } else {
        EXPECT_EQ(Modules::statusGame, StatusGame::over);
        EXPECT_EQ(hero->statusHero, StatusHero::fallB);
        EXPECT_TRUE(Playing(hero->aniDieBackScene));
        EXPECT_TRUE(log.removedProgress.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondSideHit,
                         ::testing::Values(SecondHitCase{"ends_the_run", false},
                                           SecondHitCase{"hoverboard_takes_it", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class OnTheWayBack : public CollisionTest, public ::testing::WithParamInterface<SecondHitCase> {};

TEST_P(OnTheWayBack, RunningIntoAnObstacleEndsTheRunUnlessTheBoardTakesIt) {
    const bool board = GetParam().hoverboard;
    Modules::distanceEnemy = 2;
    Modules::useSkis = board;
    hero->speedMoveBack = 0.5f;
    TrainBeside(*this);
    hero->MoveRight(false);
    ASSERT_TRUE(UntilContact());
    // Something lies where the runner bounces through, too flat for a
    // contact of its own: only the watch over the bounce can find it.
    engine.physics().IgnoreLayerCollision(barrierLayer, world.LayerIndex(kLayerHero));
    GameObject* slab = Obstacle("Slab", 0, -1, {4, 2, 2}, {}, -0.5f);
    // Half a unit toward the middle lane, the way the bounce goes. The slab is 4 wide, so it
    // reaches from 2.5 left of the runner to 1.5 right and already overlaps the runner's place.
    slab->transform().SetPosition({pos().x - 0.5f, 0, 0});
    hero->GetCollWhenBack();
    Frames(10);
    if (board) {
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        EXPECT_FALSE(slab->activeSelf());
        // Once: a cleared obstacle is not run into again.
        EXPECT_EQ(log.removedProgress, std::vector<TypeItems>{TypeItems::hoverboard});
        // Losing the board does not cut the bounce short; the runner still has to get back to the
        // lane.
        EXPECT_TRUE(hero->mesStartBack);
    } else {
        EXPECT_EQ(Modules::statusGame, StatusGame::over);
        EXPECT_EQ(hero->statusHero, StatusHero::fallB);
        EXPECT_FALSE(hero->mesStartBack);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OnTheWayBack,
                         ::testing::Values(SecondHitCase{"ends_the_run", false},
                                           SecondHitCase{"hoverboard_takes_it", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first two flags set up the run; status and distanceEnemy are what must hold two frames after
// the stumble.
struct CatchCase {
    const char* name;
    bool hoverboard;
    bool tutorial;
    StatusGame status;
    int distanceEnemy;
};

class StumbleAtTheChaser : public CollisionTest, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(StumbleAtTheChaser, EndsInTheCatchUnlessTheBoardOrTheTutorial) {
    const CatchCase& c = GetParam();
    // The whole test rests on this: from 1, one more stumble is the catch, so nothing here may
    // raise the distance first.
    ASSERT_EQ(Modules::distanceEnemy, 1);  // near for the first seconds of a run
    TrainBeside(*this);
    Modules::useSkis = c.hoverboard;
    if (c.tutorial) Modules::gameGuide = "YES";
    hero->MoveRight(false);
    ASSERT_TRUE(UntilContact());
    Frames(2);
    EXPECT_EQ(Modules::statusGame, c.status);
    EXPECT_EQ(Modules::distanceEnemy, c.distanceEnemy);
    if (c.status == StatusGame::over) {
        EXPECT_EQ(hero->statusHero, StatusHero::fallC);
        EXPECT_TRUE(Playing(hero->aniDieCatch));
        // The chaser is right behind at the runner's height, across where it was.
        EXPECT_FLOAT_EQ(chaserObject->transform().position().z, chaser->pointZNear);
        EXPECT_NEAR(chaserObject->transform().position().y, pos().y, 1e-4f);
        // The offer waits three seconds.
        EXPECT_FALSE(OfferOpen());
        // With the 2 frames above this makes 172, or 2.87 seconds, just under the three. The 12
        // that follow make 184, or 3.07 seconds, just over.
        Frames(170);
        EXPECT_FALSE(OfferOpen());
        Frames(12);
        EXPECT_TRUE(OfferOpen());
    } else {
        EXPECT_EQ(log.removedProgress.size(), c.hoverboard ? 1u : 0u);
        EXPECT_EQ(hero->statusHero, StatusHero::run);
        // The board and the tutorial take away only the penalty: the side hit still throws the
        // runner back to the middle lane.
        ASSERT_GT(RunUntil([&] { return hero->doneBackHero; }, 1), 0);
        EXPECT_FLOAT_EQ(pos().x, 0);
        EXPECT_FALSE(OfferOpen());
    }
}

// All three start from a distance of 1: the catch takes it to 0, the lost board sets it to 2, and
// a tutorial stumble leaves it alone.
INSTANTIATE_TEST_SUITE_P(Cases, StumbleAtTheChaser,
                         ::testing::Values(CatchCase{"caught", false, false, StatusGame::over, 0},
                                           CatchCase{"hoverboard_is_lost_instead", true, false, StatusGame::play, 2},
                                           CatchCase{"tutorial_stumbles_do_nothing", false, true, StatusGame::play, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollisionTest, SlowingObstacleSlowsUntilTheNextLaneChangeEnds) {
    Modules::distanceEnemy = 2;
    ObstacleDescription d;
    d.typeBarrier = TypeBarrier::slowSpeed;
    Obstacle("Puddle", 0, 3, {3, 1, 2}, d);
    slide->speed = 25;
    ASSERT_TRUE(UntilContact());
    EXPECT_EQ(hero->typeCollider, TypeCollider::slower);
    EXPECT_TRUE(hero->doneBackHero);  // no bounce
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, Modules::speedSlowCollider);
    // In half a second the track moves 12.5 units, so the 2 unit long puddle is well behind. The
    // slowdown therefore outlives the contact, and only the finished lane change below lifts it.
    Frames(30);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, Modules::speedSlowCollider);
    hero->MoveLeft(false);
    ASSERT_GT(RunUntil([&] { return hero->doneMoveLeftRight; }, 1), 0);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1);
}

// ---------------------------------------------------------------- hoverboard

struct ClearCase {
    const char* name;
    float speedGame;
    float distance;  // ahead of the runner, to the thing's centre
    // FixedObstacle is the same box as Obstacle but marked neverDestroy; Coin and Gate are
    // pick-ups with a trigger instead of a barrier collider.
    enum Kind { Obstacle, FixedObstacle, Coin, Gate } kind;
    bool cleared;
};

class HoverboardSave : public CollisionTest, public ::testing::WithParamInterface<ClearCase> {};

// The runner hits the crash obstacle close ahead, and a second thing at the case's distance shows
// how far the save reaches. The cases keep at least 8 units from the radius (70 and 86 against
// 78), so the short slide up to the crash cannot move a thing across it.
TEST_P(HoverboardSave, ClearsTheWayWithinItsRadius) {
    const ClearCase& c = GetParam();
    Modules::speedGame = c.speedGame;
    // Starts near so that the save's push back to 2 shows; from 2 the check below would prove
    // nothing.
    Modules::distanceEnemy = 1;
    Modules::useSkis = true;
    GameObject* crash = Obstacle("Crash", 0, 0.6f, {3, 4, 1});
    GameObject* thing = nullptr;
    switch (c.kind) {
        case ClearCase::Obstacle:
        case ClearCase::FixedObstacle: {
            ObstacleDescription d;
            d.neverDestroy = c.kind == ClearCase::FixedObstacle;
            // Obstacle takes the near end, so half the unit length comes off: for 70 the box
            // starts at 69.5 and its centre lies at 70.
            thing = Obstacle("Thing", 0, c.distance - 0.5f, {1, 1, 1}, d);
            break;
        }
        case ClearCase::Coin:
            thing = Item("Thing", TypeItems::coin, {0, 1, c.distance});
            break;
        case ClearCase::Gate:
            thing = Item("Thing", TypeItems::nextGate, {0, 1, c.distance});
            break;
    }
    Frames(1);
    slide->speed = 25;
    ASSERT_TRUE(UntilContact());
    // The board is gone now, so the track has to stop. A fixed obstacle left 20 units ahead would
    // otherwise arrive in under a second, end the run and open the offer during the wait below.
    slide->speed = 0;
    EXPECT_EQ(hero->typeCollider, TypeCollider::front);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(crash->activeSelf());
    EXPECT_EQ(!thing->activeSelf(), c.cleared);
    // A cleared coin is handed back through RunLinks::resetItem, which the fixture logs by name; a
    // cleared obstacle does not take that path.
    EXPECT_EQ(log.itemsReset.size(), c.cleared && c.kind == ClearCase::Coin ? 1u : 0u);
    EXPECT_EQ(log.removedProgress, std::vector<TypeItems>{TypeItems::hoverboard});
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_TRUE(hero->doneBackHero);  // no bounce
    // Longer than the slowest offer delay, three seconds, so an offer wrongly scheduled by the
    // crash would have opened by now.
    Frames(4 * 60);
    EXPECT_FALSE(OfferOpen());
}

// The radius is rangeReborn x speedGame: 78 at the start speed, 100 at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, HoverboardSave,
    ::testing::Values(ClearCase{"obstacle_inside", 0.78f, 70, ClearCase::Obstacle, true},
                      ClearCase{"obstacle_outside", 0.78f, 86, ClearCase::Obstacle, false},
                      ClearCase{"radius_grows_with_speed", 1.0f, 86, ClearCase::Obstacle, true},
                      ClearCase{"still_outside_when_faster", 1.0f, 108, ClearCase::Obstacle, false},
                      ClearCase{"fixed_obstacle_stays", 0.78f, 20, ClearCase::FixedObstacle, false},
                      ClearCase{"coin_inside", 0.78f, 70, ClearCase::Coin, true},
                      ClearCase{"coin_outside", 0.78f, 86, ClearCase::Coin, false},
                      ClearCase{"gate_stays", 0.78f, 20, ClearCase::Gate, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollisionTest, WallRideOnTheBoardThenBackAtHalfSpeed) {
    Modules::distanceEnemy = 2;
    Modules::useSkis = true;
    ObstacleDescription d;
    // The one difference from WithoutSupportTheBoardStillStumbles below: the obstacle's
    // description, not the board alone, decides between a ride and a stumble.
    d.supportSkis = true;
    TrainBeside(*this, d);
    hero->MoveRight(false);
    ASSERT_TRUE(UntilContact());
    EXPECT_EQ(hero->typeCollider, TypeCollider::right);
    // Reads 2 while riding this wall on the right and goes back to 0 when the ride ends.
    EXPECT_EQ(hero->handleJumpSkisWall, 2);
    EXPECT_TRUE(hero->mesStartJump);
    EXPECT_TRUE(hero->stopMoveLeftRight);
    EXPECT_TRUE(Playing(hero->aniRightSkisWall));
    EXPECT_EQ(Modules::distanceEnemy, 2);  // no stumble
    const float x = pos().x;
    Frames(3);
    EXPECT_FLOAT_EQ(pos().x, x);  // the lane change froze

    // The ride ends at the peak: a bounce back at half speed, no stumble.
    ASSERT_GT(RunUntil([&] { return hero->mesStartBack; }, 2), 0);
    EXPECT_EQ(hero->handleJumpSkisWall, 0);
    // The factor of a half belongs to the return from a ride; it is checked as soon as the bounce
    // starts, while speedBack still holds this bounce's value.
    EXPECT_FLOAT_EQ(hero->speedBack, hero->numSpeedAct * hero->speedMoveBack * 0.5f);
    ASSERT_GT(RunUntil([&] { return hero->doneBackHero; }, 2), 0);
    EXPECT_FLOAT_EQ(pos().x, 0);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::distanceEnemy, 2);
}

TEST_F(CollisionTest, WithoutSupportTheBoardStillStumbles) {
    Modules::distanceEnemy = 2;
    Modules::useSkis = true;
    TrainBeside(*this);
    hero->MoveRight(false);
    ASSERT_TRUE(UntilContact());
    EXPECT_EQ(hero->handleJumpSkisWall, 0);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_FALSE(hero->doneBackHero);
}

// ---------------------------------------------------------------- edges

TEST_F(CollisionTest, WalkingOffTheEndOfARoofStartsAFall) {
    // The roof's top is at 7, so the runner starts 2 above it and has to land before there is an
    // edge to walk off.
    heroObject->transform().SetPosition({0, 9, 0});
    GameObject* roof = Obstacle("Roof", 0, -5, {3, 7, 12});
    hero->checkFalling = true;
    hero->SetRigibodyNormal();
    ASSERT_TRUE(UntilContact());
    // The runner remembers the id of the collider it landed on, the box child and not the obstacle
    // object that holds it.
    ASSERT_EQ(hero->checkEnterExitCol, static_cast<int64_t>(ColliderOf(roof)->id()));
    ASSERT_FALSE(hero->checkFalling);
    // The roof spans z = -5 to 7, so its far end reaches the runner after about 7 / 25 = 0.28
    // seconds, well inside the second allowed.
    slide->speed = 25;
    ASSERT_GT(RunUntil([&] { return hero->checkFalling; }, 1), 0);
    EXPECT_EQ(hero->statusHero, StatusHero::fall);
    EXPECT_TRUE(Playing(hero->aniFallNormal));
    // 6 is half the roof's length, so this is the z of its far end. It catches a fall that starts
    // while there is still roof underfoot.
    EXPECT_LT(ColliderOf(roof)->transform().position().z + 6, 0.6f);  // it had passed
}

// ---------------------------------------------------------------- end of the run

struct DelayCase {
    const char* name;
    TypeFalling typeDie;
    StatusHero statusHero;
    double delay;
};

class OfferDelay : public CollisionTest, public ::testing::WithParamInterface<DelayCase> {};

// Calls the crash directly, so the delay is counted from a known frame. The crash also has to hide
// the challenge panel at once, before the offer appears.
TEST_P(OfferDelay, SecondChanceOfferedAfterTheFallsDelay) {
    const DelayCase& c = GetParam();
    GameObject* challenge = world.CreateObject("Challenge");
    Modules::panelChallenge = challenge;
    hero->ColliderWithBarrier(c.typeDie);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero->statusHero, c.statusHero);
    EXPECT_FALSE(challenge->activeSelf());
    const double opened = RunUntil([&] { return OfferOpen(); }, 5);
    // Allows one and a half frames, 0.025 seconds, either way. An offer that never opens gives -1
    // and fails as well.
    EXPECT_NEAR(opened, c.delay, 1.5 / 60);
    EXPECT_EQ(log.openedOffers, 1);
    // While the runner may still be saved, the end of the run is not yet reported through
    // handleGameOver.
    EXPECT_EQ(log.gameOver, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, OfferDelay,
                         ::testing::Values(DelayCase{"back", TypeFalling::back, StatusHero::fallA, 1},
                                           DelayCase{"front", TypeFalling::front, StatusHero::fallA, 1},
                                           DelayCase{"back_scene", TypeFalling::backScene, StatusHero::fallB, 2},
                                           DelayCase{"caught", TypeFalling::policeCatch, StatusHero::fallC, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NoOfferCase {
    const char* name;
    // Runs between the crash and the moment the offer is due. As a plain function pointer it takes
    // only lambdas without captures, so the test object is passed in.
    void (*meanwhile)(CollisionTest&);
};

class NoOffer : public CollisionTest, public ::testing::WithParamInterface<NoOfferCase> {};

// A fall of type back has its offer due after one second. The change comes at 0.5 seconds and the
// check at 2, so the delayed call has met the changed state by then.
TEST_P(NoOffer, OfferOnlyWhileStillOverAndNoDuel) {
    hero->ColliderWithBarrier(TypeFalling::back);
    Frames(30);
    GetParam().meanwhile(*this);
    Frames(90);
    EXPECT_FALSE(OfferOpen());
    // Also rules out an offer that opened and was closed again before the check.
    EXPECT_EQ(log.openedOffers, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoOffer,
    ::testing::Values(NoOfferCase{"duel_shown", [](CollisionTest&) { Modules::startViewOnline = true; }},
                      NoOfferCase{"duel_stopped_the_game", [](CollisionTest& t) { t.hero->SetStopGame(); }},
                      NoOfferCase{"run_already_going_again",
                                  [](CollisionTest&) { Modules::statusGame = StatusGame::play; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollisionTest, DuelStopHoldsTheRunnerAndIgnoresLaterCrashes) {
    hero->SetStopGame();
    EXPECT_EQ(Modules::statusGame, StatusGame::stop);
    EXPECT_EQ(hero->statusHero, StatusHero::fallB);
    EXPECT_TRUE(Playing(hero->aniIdleMenu));
    // In a normal run this crash would give over and fallA, so unchanged values show that it was
    // ignored.
    hero->ColliderWithBarrier(TypeFalling::front);
    EXPECT_EQ(Modules::statusGame, StatusGame::stop);
    EXPECT_EQ(hero->statusHero, StatusHero::fallB);
}

// On the bonus road the crash goes to setDownBonusRoad, once and with 1, and the run's own status
// is left untouched.
TEST_F(CollisionTest, CrashOnTheBonusRoadOnlyEndsTheRoad) {
    Modules::useBonus = true;
    hero->ColliderWithBarrier(TypeFalling::front);
    EXPECT_EQ(log.downBonusRoad, std::vector<int>{1});
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
}

TEST_F(CollisionTest, FallOutOfTheSceneCracksTheScreenOnceItsClipEnds) {
    AudioClipRef glass = Sound("glass");
    Modules::audioBrokenGlass = glass;
    GameObject* crack = world.CreateObject("CrackGlass");
    crack->SetActive(false);
    Modules::panelCrackGlass = crack;
    hero->ColliderWithBarrier(TypeFalling::backScene);
    Frames(2);
    EXPECT_FALSE(crack->activeSelf());  // the clip is still playing
    // Waits on the clip itself rather than a set time, so the test holds if the animation's length
    // changes. The extra frame after it lets the runner notice that the clip has ended.
    ASSERT_GT(RunUntil([&] { return !Playing(hero->aniDieBackScene); }, 5), 0);
    Frames(1);
    EXPECT_TRUE(crack->activeSelf());
    EXPECT_EQ(CountSounding("glass"), 1);
    // Half a second, less than the one second sound, so the first playback still counts and a
    // repeat on another source would bring the count to 2.
    Frames(30);
    EXPECT_EQ(CountSounding("glass"), 1);  // once, not every frame
}

TEST_F(CollisionTest, OtherFallsLeaveTheScreenWhole) {
    GameObject* crack = world.CreateObject("CrackGlass");
    crack->SetActive(false);
    Modules::panelCrackGlass = crack;
    hero->ColliderWithBarrier(TypeFalling::back);
    Frames(3 * 60);
    EXPECT_FALSE(crack->activeSelf());
}

TEST_F(CollisionTest, ShotByTheBossEndsTheRunAtOnce) {
    GameObject* boss = world.CreateObject("Boss");
    Modules::bossFlyGame = boss;
    // Given a value other than 0, as startViewOnline is set to true, so that the resets checked
    // below can be seen.
    hero->timerSetPosBoss = 50;
    Modules::startViewOnline = true;
    hero->CallGameOverFromGun();
    // Reported within the call itself, with no frame run: this ending skips the delay and the
    // second chance.
    EXPECT_EQ(log.gameOver, 1);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_FALSE(Modules::startViewOnline);
    EXPECT_FALSE(Modules::bossFlyGame.Get());
    EXPECT_EQ(hero->timerSetPosBoss, 0);
    // Outlasts the longest offer delay of three seconds, so an offer still pending would show.
    Frames(4 * 60);
    EXPECT_FALSE(OfferOpen());
}

}  // namespace
}  // namespace td::test
