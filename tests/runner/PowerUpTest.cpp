// Power-ups on the headless runner: durations by upgrade level and the end
// by the panel's timer, stacking, the hoverboard's double tap, the flights'
// lane, pick-ups by touch with the coin pitch, the magnet's pull, the
// reveal and expiry of pick-ups, and the item buttons.
#include <cmath>

#include "core/Profile.h"
#include "runner/PowerUpFixture.h"
#include "runner/WornItems.h"
#include "world/EffectUpScore.h"

namespace td::test {
namespace {

// ---------------------------------------------------------------- durations

struct DurationCase {
    const char* name;
    TypeItems kind;
    // Points at the upgrade level that governs this kind, so that one test body can set any of
    // them.
    int* level;
    int levelValue;
    // Shortest and longest time; the actual one is drawn between them when the panel starts.
    Vec2 expected;      // seconds
    // The flag is read again at several moments of the test, which is why the case keeps its
    // address and not its value.
    bool* flag;         // the power-up's flag
    const char* model;  // a worn model it attaches ("" for none)
};

class Duration : public PowerUpTest, public ::testing::WithParamInterface<DurationCase> {};

// Each power-up is followed through its whole life: the level gives a range, the panel draws a
// time within it, the flag holds until that time is nearly up, and then flag, panel and worn model
// all go.
TEST_P(Duration, ComesFromTheUpgradeLevelAndThePanelEndsIt) {
    const DurationCase& c = GetParam();
    *c.level = c.levelValue;
    hero->speedJumpRocket = hero->speedJumpCable = 20;  // at the top well within the shortest panel
    const Vec2 range = GetTimeItemUse(c.kind);
    EXPECT_FLOAT_EQ(range.x, c.expected.x);
    EXPECT_FLOAT_EQ(range.y, c.expected.y);

    // The hoverboard is started by the double tap's function and not by a pick-up; everything
    // after this point is the same for both.
    if (c.kind == TypeItems::hoverboard) {
        hero->UseSkis();
    } else {
        Pick(c.kind);
    }
    ASSERT_TRUE(*c.flag);
    if (*c.model) {
        EXPECT_EQ(ModelCount(c.model), 1);
    }
    PanelShowUseItem* panel = PanelOf(c.kind);
    ASSERT_NE(panel, nullptr);
    Steps(1);  // the panel starts and draws its time
    // totalTime counts physics steps, not seconds, so the range is converted before comparing. At
    // 50 steps a second, 5 to 10 s would be 250 to 500 steps.
    const int steps = panel->totalTime;
    EXPECT_GE(steps, Modules::SecondsToTimePerFrame(static_cast<int>(c.expected.x)));
    EXPECT_LE(steps, Modules::SecondsToTimePerFrame(static_cast<int>(c.expected.y)));

    // One step has already passed, so this stops two short of the drawn time: late enough to show
    // that the full time is given, early enough for the flag to be still on.
    Steps(steps - 3);
    EXPECT_TRUE(*c.flag) << "still on just before its time";
    // For the two flights the panel does not clear the flag itself. Its end starts the fall, and
    // the flag goes when the fall is over, so the wait is for the flag and not for a number of
    // steps.
    if (c.kind == TypeItems::jetpack || c.kind == TypeItems::hoverbike) {
        EXPECT_GT(pos().y, 15.0f) << "the flight holds at the top while the panel lasts";
        // The panel goes, then the fall ends the flight.
        EXPECT_GT(RunUntil([&] { return !*c.flag; }, 3, 50), 0);
        // 16 steps are 0.32 s, just over the 0.3 s the panel takes to close.
        Steps(16);
        EXPECT_EQ(PanelOf(c.kind), nullptr);
    } else {
        Steps(3 + 16);  // the last steps, then the 0.3 s close
        EXPECT_FALSE(*c.flag);
        EXPECT_EQ(PanelOf(c.kind), nullptr);
    }
    if (*c.model) {
        // The model must go with the flag; one left behind would still be worn when the next
        // power-up of its kind begins.
        EXPECT_EQ(ModelCount(c.model), 0);
    }
}

// Each kind is tried at levels 0 and 10, which differ by 30 s. The sneaker cases look at the left
// shoe once and at the right shoe once, so both are covered.
INSTANTIATE_TEST_SUITE_P(
    Levels, Duration,
    ::testing::Values(
        DurationCase{
            "sneaker_0", TypeItems::sneaker, &Modules::levelUpgradePower, 0, {5, 10}, &Modules::usePower, "ShoeLeft"},
        DurationCase{"sneaker_10",
                     TypeItems::sneaker,
                     &Modules::levelUpgradePower,
                     10,
                     {35, 40},
                     &Modules::usePower,
                     "ShoeRight"},
        DurationCase{
            "magnet_0", TypeItems::magnet, &Modules::levelUpgradeMagnet, 0, {5, 10}, &Modules::useMagnet, "Magnet"},
        DurationCase{
            "magnet_10", TypeItems::magnet, &Modules::levelUpgradeMagnet, 10, {35, 40}, &Modules::useMagnet, "Magnet"},
        DurationCase{"xpoint_0", TypeItems::xpoint, &Modules::levelUpgradeXPoint, 0, {5, 10}, &Modules::useXPoint, ""},
        DurationCase{
            "xpoint_10", TypeItems::xpoint, &Modules::levelUpgradeXPoint, 10, {35, 40}, &Modules::useXPoint, ""},
        DurationCase{
            "hoverboard_0", TypeItems::hoverboard, &Modules::levelUpgradeSkis, 0, {10, 12}, &Modules::useSkis, "Skis"},
        DurationCase{"hoverboard_10",
                     TypeItems::hoverboard,
                     &Modules::levelUpgradeSkis,
                     10,
                     {40, 42},
                     &Modules::useSkis,
                     "Skis"},
        DurationCase{
            "jetpack_0", TypeItems::jetpack, &Modules::levelUpgradeRocket, 0, {5, 10}, &Modules::useRocket, "Rocket"},
        DurationCase{"jetpack_10",
                     TypeItems::jetpack,
                     &Modules::levelUpgradeRocket,
                     10,
                     {35, 40},
                     &Modules::useRocket,
                     "Rocket"},
        DurationCase{
            "cable_0", TypeItems::hoverbike, &Modules::levelUpgradeCable, 0, {5, 10}, &Modules::useCable, "Cable"},
        DurationCase{
            "cable_10", TypeItems::hoverbike, &Modules::levelUpgradeCable, 10, {35, 40}, &Modules::useCable, "Cable"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PowerUpTest, WornModelHangsFromItsBoneWithItsPlacement) {
    Pick(TypeItems::magnet);
    GameObject* magnet = FindChildByName(heroObject, "Magnet").Get();
    ASSERT_NE(magnet, nullptr);
    EXPECT_EQ(magnet->transform().parent(), &spine->transform());
    // The three values checked are the ones given to Worn in the fixture. They are relative to the
    // spine, which itself stands at 1.2, so reading world positions here would give other numbers.
    EXPECT_FLOAT_EQ(magnet->transform().localPosition().z, -0.3f);
    EXPECT_FLOAT_EQ(magnet->transform().localEulerAngles().y, 90.0f);
    EXPECT_FLOAT_EQ(magnet->transform().localScale().x, 2.0f);
    // A body the template has no entry for gets nothing.
    EXPECT_TRUE(SetModelUseItem(heroObject, "N99", Modules::itemMagnet, "Other", true).IsNull());
}

// ---------------------------------------------------------------- stacking

TEST_F(PowerUpTest, SecondMagnetOnlyRestartsItsTimer) {
    Pick(TypeItems::magnet);
    Steps(100);
    PanelShowUseItem* panel = PanelOf(TypeItems::magnet);
    ASSERT_NE(panel, nullptr);
    // The panel has counted nearly all of the 100 steps. Without a counter well above zero, the
    // reset checked next would prove nothing.
    ASSERT_GT(panel->runTimeCool, 90);
    Pick(TypeItems::magnet);
    // The same panel object is used again: its count goes back to 0 and neither a second panel nor
    // a second model appears.
    EXPECT_EQ(panel->runTimeCool, 0);
    EXPECT_EQ(Panels().size(), 1u);
    EXPECT_EQ(ModelCount("Magnet"), 1);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runMagnet);
}

// The multiplier goes 2, 4, 4 and back to 2. Were it doubled again by the second pick-up, halving
// it once at the end would leave 4 for the rest of the run.
TEST_F(PowerUpTest, MultiplierDoublesOnceAndGivesItBack) {
    Modules::xPointPlayer = 2;
    Pick(TypeItems::xpoint);
    EXPECT_EQ(Modules::xPointPlayer, 4);
    Pick(TypeItems::xpoint);
    EXPECT_EQ(Modules::xPointPlayer, 4) << "a second one while on does not double again";
    // Ends the power-up early through its panel. The 20 steps that follow are 0.4 s and cover the
    // 0.3 s close.
    PanelOf(TypeItems::xpoint)->RemovePanel(true);
    Steps(20);
    EXPECT_EQ(Modules::xPointPlayer, 2);
    EXPECT_FALSE(Modules::useXPoint);
}

// Only one flight can be on at a time. Flag, model and run animation change over at once with the
// pick-up, while the cable's panel is given 20 steps to close.
TEST_F(PowerUpTest, JetPackSwitchesTheCableRideOff) {
    Pick(TypeItems::hoverbike);
    ASSERT_TRUE(Modules::useCable);
    Steps(5);
    Pick(TypeItems::jetpack);
    EXPECT_TRUE(Modules::useRocket);
    EXPECT_FALSE(Modules::useCable);
    EXPECT_EQ(ModelCount("Cable"), 0);
    EXPECT_EQ(ModelCount("Rocket"), 1);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runRocket);
    Steps(20);
    EXPECT_EQ(PanelOf(TypeItems::hoverbike), nullptr);
    EXPECT_NE(PanelOf(TypeItems::jetpack), nullptr);
}

TEST_F(PowerUpTest, TrampolineEndsTheJetPackButKeepsItsOwnSpeedUp) {
    // Fast climbs for both flights keep the test short; the speeds themselves are not what is
    // checked.
    hero->speedJumpRocket = hero->speedJumpJumper = 20;
    Pick(TypeItems::jetpack);
    Steps(10);
    Pick(TypeItems::trampoline);
    EXPECT_TRUE(Modules::useJumper);
    EXPECT_FALSE(Modules::useRocket);
    EXPECT_EQ(ModelCount("Rocket"), 0);
    // Ending the jet pack must not wipe the speed-up of 1.5 or the collider twice as wide that the
    // trampoline sets. Both have to survive the change of flight and go back to 1 only when the
    // trampoline ends.
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.5f);
    EXPECT_FLOAT_EQ(collider->transform().localScale().x, 2.0f);
    // It holds 2 s at the top, then the fall ends it and the effect.
    EXPECT_GT(RunUntil([] { return !Modules::useJumper; }, 6, 50), 0);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
    EXPECT_FLOAT_EQ(collider->transform().localScale().x, 1.0f);
}

TEST_F(PowerUpTest, OtherTimersWaitWhileAFlightLasts) {
    Pick(TypeItems::magnet);
    Steps(10);
    PanelShowUseItem* magnet = PanelOf(TypeItems::magnet);
    // The magnet's count is taken just before the flight. After 50 steps in the air it must be the
    // same, while the jet pack's own panel has counted at least 49, one step being allowed for its
    // start.
    const int before = magnet->runTimeCool;
    Pick(TypeItems::jetpack);
    Steps(50);
    EXPECT_EQ(magnet->runTimeCool, before);
    EXPECT_GE(PanelOf(TypeItems::jetpack)->runTimeCool, 49);
}

// The lane comes from the x of the pick-up, not from the lane change in progress. An x of -4.6 is
// 0.4 from lane -1, so the runner is set at -5 straight away with both lane numbers at -1.
TEST_F(PowerUpTest, JetPackStartsInThePickUpsLaneEvenMidCrossing) {
    hero->MoveLeft(true);
    // After 3 frames the runner is about 1.25 units to the left, still far from the lane that the
    // jet pack will put it in.
    Frames(3);
    ASSERT_TRUE(hero->mesStartMove);
    hero->RunFunctionItem(TypeItems::jetpack, -4.6f, false);
    EXPECT_EQ(hero->numberLaneOld, -1);
    EXPECT_EQ(hero->numberLaneNew, -1);
    EXPECT_FLOAT_EQ(pos().x, -5.0f);
}

// ---------------------------------------------------------------- hoverboard

struct BoardCase {
    const char* name;
    int boards;
    // Brings the runner into the state the tap meets; a null one means the plain start of a run.
    std::function<void()> before;
    // Whether this tap spends a board, not whether the runner is riding: in already_riding it is
    // false although the board stays on.
    bool rides;
};

class Hoverboard : public PowerUpTest, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(Hoverboard, DoubleTapSpendsABoard) {
    const BoardCase& c = GetParam();
    Modules::totalSkis = c.boards;
    // Some cases carry no function, and calling an empty std::function throws.
    if (c.before) c.before();
    // Read after the preparation, since that may have put the runner on a board already. Such a
    // runner keeps its board and its single model, and its stock is not touched.
    const bool already = Modules::useSkis;
    hero->UseSkis();
    EXPECT_EQ(Modules::useSkis, c.rides || already);
    EXPECT_EQ(Modules::totalSkis, c.rides ? c.boards - 1 : c.boards);
    EXPECT_EQ(ModelCount("Skis"), c.rides || already ? 1 : 0);
    if (!c.rides) return;
    // The new stock is saved at once, as text, so a board spent in a run that is broken off stays
    // spent.
    EXPECT_EQ(SaveLoadData::LoadData(std::string(ProfileKeys::SaveSkis), true), std::to_string(c.boards - 1));
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runSkis);
    PanelShowUseItem* panel = PanelOf(TypeItems::hoverboard);
    ASSERT_NE(panel, nullptr);
    Label* number = panel->transform().Find("Number")->gameObject()->GetComponent<Label>();
    // The panel shows what is left after this board: 4 when five were owned.
    EXPECT_EQ(number->text, std::to_string(c.boards - 1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Hoverboard,
    ::testing::Values(BoardCase{"five_owned", 5, nullptr, true}, BoardCase{"last_one", 1, nullptr, true},
                      BoardCase{"none_owned", 0, nullptr, false},
                      BoardCase{"in_flight", 3, [] { Modules::useRocket = true; }, false},
                      BoardCase{"on_the_bonus_road", 3, [] { Modules::useBonus = true; }, false},
                      BoardCase{"paused", 3, [] { Modules::statusGame = StatusGame::pause; }, false},
                      BoardCase{"already_riding", 3,
                                [] {
                                    // The case table is built outside any fixture, so the runner
                                    // cannot be captured; it is looked up through Modules when the
                                    // function runs.
                                    HeroController* h = Modules::mainCharacter->GetComponent<HeroController>();
                                    h->UseSkis();
                                    // The first ride spent one board. Putting the stock back to 3
                                    // lets the shared check compare it with the number in the
                                    // case.
                                    Modules::totalSkis = 3;
                                },
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- touching pick-ups

TEST_F(PowerUpTest, CoinsInAStreakRaiseThePitch) {
    // Each coin in a streak adds 0.04 to the pitch, starting from 0.75; a broken streak goes back
    // to 0.75 on the next coin.
    const float expected[] = {0.75f, 0.79f, 0.83f, 0.75f};
    // With the step that collects the coin, a gap of 15 makes 16 steps or 0.32 s between coins,
    // and the gap of 40 makes 0.82 s.
    const int gaps[] = {15, 15, 15, 40};  // steps before each coin; 40 steps breaks the streak
    for (int i = 0; i < 4; ++i) {
        Steps(gaps[i]);
        // The coin is made at the runner's x and half a unit ahead, where its trigger already
        // overlaps the runner, so the single step that follows both reveals and collects it.
        ItemInformation* coin = MakeItem(TypeItems::coin, {pos().x, 1, 0.5f});
        Steps(1);
        EXPECT_FALSE(coin->gameObject()->activeSelf()) << "coin " << i << " collected and hidden";
        EXPECT_EQ(Modules::coinPlayer, i + 1);
        EXPECT_NEAR(Modules::pitchCoin, expected[i], 1e-5f) << "coin " << i;
        // Either of the two sources may have played it. Clip and pitch must match on the same
        // source, as one of them can still hold the coin before.
        const bool heard = (sources[0]->clip == coinClip && sources[0]->pitch == Modules::pitchCoin) ||
                           (sources[1]->clip == coinClip && sources[1]->pitch == Modules::pitchCoin);
        EXPECT_TRUE(heard) << "coin " << i;
    }
}

TEST_F(PowerUpTest, CoinOutOfSightOrPulledIsNotTakenByTouch) {
    // Its trigger spans z from -1.0 to 0.2, so it does touch the runner. What keeps it from being
    // taken is that its model was never shown.
    ItemInformation* hidden = MakeItem(TypeItems::coin, {pos().x, 1, -0.4f});  // behind: never revealed
    Steps(2);
    EXPECT_TRUE(hidden->gameObject()->activeSelf());
    EXPECT_EQ(Modules::coinPlayer, 0);
    world.Destroy(hidden->gameObject());

    ItemInformation* pulled = MakeItem(TypeItems::coin, {pos().x, 1, 0.5f});
    // Having the pulling component is enough to make touch ignore the coin, because a pulled coin
    // is counted by the pull and would otherwise count twice.
    pulled->gameObject()->AddComponent<MoveToMagnet>()->myMagnet = ObjectHandle{};
    Steps(1);
    EXPECT_EQ(Modules::coinPlayer, 0);
}

TEST_F(PowerUpTest, StockPickUpsStopAtTheirCaps) {
    // One below the cap: of the two head starts that follow, the first is added and the second is
    // not. The score booster starts at its cap, so its only pick-up adds nothing.
    Modules::totalHeadStart = Modules::maxHeadstart - 1;
    Modules::totalScoreBooster = Modules::maxScorebooster;
    const int keys = Modules::totalKey;
    for (TypeItems k :
         {TypeItems::headStart, TypeItems::headStart, TypeItems::scoreBooster, TypeItems::key, TypeItems::mysteryBox}) {
        MakeItem(k, {pos().x, 1, 0.5f});
        // Each item gets a step of its own, so it is touched before the next one is made in the
        // same place.
        Steps(1);
    }
    EXPECT_EQ(Modules::totalHeadStart, Modules::maxHeadstart);
    EXPECT_EQ(Modules::totalScoreBooster, Modules::maxScorebooster);
    EXPECT_EQ(Modules::totalKey, keys + 1);
    EXPECT_EQ(Modules::totalMysteryBox, 1);
}

TEST_F(PowerUpTest, TrampolineStaysAndTakesTheRunnerOntoIt) {
    // x = 5 is lane 1, where the runner is placed next. Unlike the coins and keys, the trampoline
    // is not hidden when touched, so its object must still be active.
    ItemInformation* t = MakeItem(TypeItems::trampoline, {5, 0.5f, 0.5f});
    PlaceInLane(1);
    Steps(1);
    EXPECT_TRUE(Modules::useJumper);
    EXPECT_TRUE(t->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(pos().z, 0.0f);
    EXPECT_EQ(hero->numberLaneOld, 1);
}

TEST_F(PowerUpTest, ChallengeLettersCountOnlyInOrder) {
    Modules::dataChallengeUse = "in progress";
    Modules::listTextRequire = {"R", "U", "N"};
    Modules::totalBonusChallenge = 20;
    Modules::indexBonusChallenge = 1;
    // A letter reaches the runner in two fields, its text and its place in the word; the pick-up
    // itself carries only the kind.
    auto letter = [&](const char* v, int index) {
        hero->valueChallenge = v;
        hero->indexChallenge = index;
        Pick(TypeItems::challenge);
    };
    // U has index 1 while nothing is collected yet, so it is refused. After R it is accepted, and
    // the list grows strictly in the order of the word.
    letter("U", 1);
    EXPECT_TRUE(Modules::listTextColect.empty());
    letter("R", 0);
    letter("U", 1);
    EXPECT_EQ(Modules::listTextColect, (TextList{"R", "U"}));
    EXPECT_TRUE(rewards.empty());
    // The last letter completes R, U, N. The reward goes out once with the index 1 and the amount
    // 20 set above, and the finished challenge moves from dataChallengeUse to dataChallengeOld,
    // leaving the first empty.
    letter("N", 2);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].kind, 1);
    EXPECT_EQ(rewards[0].amount, 20);
    EXPECT_EQ(Modules::dataChallengeOld, "in progress");
    EXPECT_TRUE(Modules::dataChallengeUse.empty());
}

TEST_F(PowerUpTest, MissionItemsCountToTheReward) {
    Modules::dataMissionsUse = "m";
    // Two items are needed, so the first pick-up must give nothing and the second the reward, with
    // index 4 and amount 3.
    Modules::totalItemMissions = 2;
    Modules::indexBonusMissions = 4;
    Modules::totalBonusMissions = 3;
    Pick(TypeItems::missions);
    EXPECT_TRUE(rewards.empty());
    Pick(TypeItems::missions);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].kind, 4);
    EXPECT_EQ(rewards[0].amount, 3);
    EXPECT_FALSE(Modules::newMissions);
}

TEST_F(PowerUpTest, BonusBoxOffTheBonusRoadDoesNothing) {
    Pick(TypeItems::boxBonus);
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(PowerUpTest, TunnelMarkersLockAndUnlockTheHeadStart) {
    // Starts unlocked so that the first marker has something to lock. The second marker, touched a
    // few steps later, must unlock it again.
    Modules::allowUseHoverbike = true;
    MakeItem(TypeItems::startTunner, {pos().x, 1, 0.5f});
    Steps(1);
    EXPECT_FALSE(Modules::allowUseHoverbike);
    Steps(5);
    MakeItem(TypeItems::endTunner, {pos().x, 1, 0.5f});
    Steps(1);
    EXPECT_TRUE(Modules::allowUseHoverbike);
}

// ---------------------------------------------------------------- magnet

TEST_F(PowerUpTest, MagnetPullsCoinsWithinItsRadiusIntoTheRunner) {
    Pick(TypeItems::magnet);
    auto* pull = FindChildByName(heroObject, "Magnet")->GetComponent<MagnetController>();
    ASSERT_NE(pull, nullptr);
    // The pull speed is set by hand so that the coin arrives well within the 3 s allowed below.
    pull->speedMove = 0.5f;
    // On the ground plane this coin is about 7.2 away, the root of 16 + 36, and the other one 14.
    // The magnet's radius lies between them, and both coins are in sight, so distance alone
    // decides.
    ItemInformation* near = MakeItem(TypeItems::coin, {4, 2, 6});
    ItemInformation* far = MakeItem(TypeItems::coin, {0, 2, 14});
    Steps(2);  // both come within sight
    ASSERT_TRUE(near->ModelShown());
    ASSERT_TRUE(far->ModelShown());
    EXPECT_GT(RunUntil([] { return Modules::coinPlayer == 1; }, 3, 50), 0);
    EXPECT_FALSE(near->gameObject()->activeSelf());
    // The pull must not stay on the hidden coin: an item carrying it is ignored by touch.
    EXPECT_FALSE(MoveToMagnet::Pulled(*near->gameObject())) << "the pull ends with the coin";
    EXPECT_TRUE(far->gameObject()->activeSelf());
    // Exactly 14 means the far coin was never pulled at all, not merely that it had not arrived
    // yet.
    EXPECT_FLOAT_EQ(far->transform().position().z, 14.0f);
}

// A magnet taken off and picked again: the same model and panel come back
// (nothing is cloned), placed as the first time, and pull again; whoever
// held the first ones finds them gone.
TEST_F(PowerUpTest, ASecondMagnetWearsItsModelAndPanelAgainWithoutCloning) {
    Pick(TypeItems::magnet);
    Steps(1);
    GameObject* first = FindChildByName(heroObject, "Magnet").Get();
    ASSERT_NE(first, nullptr);
    // Handles are kept besides the raw pointer because they can tell that their object is gone;
    // the pointer gives no such answer.
    const ObjectHandle firstModel = first, firstPanel = PanelOf(TypeItems::magnet)->gameObject();
    const Transform* bone = first->transform().parent();
    const Vec3 placed = first->transform().localPosition();
    PanelOf(TypeItems::magnet)->RemovePanel(true);
    Steps(20);
    // The checks from here on need the first magnet to be fully over, with its flag off and its
    // panel closed, or the second pick-up would only restart the timer.
    ASSERT_FALSE(Modules::useMagnet);
    EXPECT_EQ(ModelCount("Magnet"), 0);
    EXPECT_FALSE(firstModel) << "the model taken off is gone for its old holders";
    EXPECT_FALSE(firstPanel);

    // Counted after the removal and before the second pick-up; an equal count afterwards means
    // that no object was created for the model or the panel.
    const size_t objects = world.ObjectCount();
    Pick(TypeItems::magnet);
    EXPECT_EQ(world.ObjectCount(), objects) << "worn and shown again, not cloned";
    // The model worn again must not bring the old handle back to life. Code that held the first
    // magnet would otherwise act on the second one.
    EXPECT_FALSE(firstModel);
    ASSERT_EQ(ModelCount("Magnet"), 1);
    GameObject* again = FindChildByName(heroObject, "Magnet").Get();
    EXPECT_EQ(again->transform().parent(), bone);
    // The placement relative to the bone has to be applied anew each time and must not add up from
    // one wearing to the next.
    EXPECT_NEAR((again->transform().localPosition() - placed).Length(), 0, 1e-5f);
    ASSERT_NE(PanelOf(TypeItems::magnet), nullptr);
    Steps(1);
    EXPECT_GT(PanelOf(TypeItems::magnet)->totalTime, 0) << "its timer starts again";

    auto* pull = again->GetComponent<MagnetController>();
    ASSERT_NE(pull, nullptr);
    pull->speedMove = 0.5f;
    ItemInformation* coin = MakeItem(TypeItems::coin, {4, 2, 6});
    Steps(2);
    ASSERT_TRUE(coin->ModelShown());
    EXPECT_GT(RunUntil([] { return Modules::coinPlayer == 1; }, 3, 50), 0) << "the magnet worn again pulls";
}

TEST_F(PowerUpTest, PulledCoinWhoseTargetGoesIsHiddenUncounted) {
    GameObject* target = world.CreateObject("Target");
    target->transform().SetPosition({0, 2, 30});
    ItemInformation* coin = MakeItem(TypeItems::coin, {0, 2, 10});
    // Any magnet component will do here, since the test gives it the coin and the target directly
    // and no radius is involved.
    auto* m = poolObject->AddComponent<MagnetController>();
    m->SetupCoins(*coin->gameObject(), target);
    Steps(3);
    // After 3 steps the coin is still on its way to a target 20 units off. Losing the target hides
    // it, so it does not hang in the air, and it is not added to the coins.
    world.Destroy(target);
    Steps(2);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_EQ(Modules::coinPlayer, 0);
}

// ---------------------------------------------------------------- reveal and expiry

struct RevealCase {
    const char* name;
    bool high;
    // Runs after the coin exists, so a flight that begins later is what the coin meets; a null one
    // leaves the runner on the ground.
    std::function<void()> setup;
    int reducedEffect;
    bool shown;
    // Separate from the coin's own showing, because with reduced effects the coin appears without
    // it.
    bool sparkle;
};

class Reveal : public PowerUpTest, public ::testing::WithParamInterface<RevealCase> {};

// The coin is brought nearer in three stages: 120 and 50.5 units are too far, and 50 is just near
// enough. At that point the runner's state decides: a low coin stays hidden during a jet pack
// flight, and a high one is shown only when the runner can be up there.
TEST_P(Reveal, CoinsAppearWithinFiftyUnits) {
    const RevealCase& c = GetParam();
    Modules::reducedEffect = c.reducedEffect;
    ItemInformation* coin = MakeItem(TypeItems::coin, {0, c.high ? 27.0f : 1.0f, 120}, c.high);
    Steps(2);
    if (c.setup) c.setup();  // placed before the power-up began
    ASSERT_TRUE(coin->checkShowItems);
    EXPECT_FALSE(coin->ModelShown()) << "invisible at 120 units";
    coin->transform().SetPosition({0, c.high ? 27.0f : 1.0f, 50.5f});
    Steps(1);
    EXPECT_FALSE(coin->ModelShown());
    coin->transform().SetPosition({0, c.high ? 27.0f : 1.0f, 50});
    Steps(1);
    EXPECT_EQ(coin->ModelShown(), c.shown);
    GameObject* sparkle = pool->listParCoins[0].Get();
    // The pooled sparkle is moved onto the coin and started. Both checks are needed: one playing
    // elsewhere or hanging there idle would be wrong.
    EXPECT_EQ(sparkle->transform().parent() == &coin->transform(), c.sparkle);
    EXPECT_EQ(sparkle->GetComponent<ParticleSystem>()->isPlaying(), c.sparkle);
}

INSTANTIATE_TEST_SUITE_P(Cases, Reveal,
                         ::testing::Values(RevealCase{"ground_coin", false, nullptr, 0, true, true},
                                           RevealCase{"reduced_effects_no_sparkle", false, nullptr, 2, true, false},
                                           RevealCase{"ground_coin_waits_out_a_jet_pack", false,
                                                      [] { Modules::useRocket = true; }, 0, false, false},
                                           RevealCase{"high_coin_on_the_ground", true, nullptr, 0, false, false},
                                           RevealCase{"high_coin_in_a_trampoline_jump", true,
                                                      [] { Modules::useJumper = true; }, 0, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PowerUpTest, PickUpsExpireTenUnitsBehindAndSpinWhileLive) {
    // Just inside the limit: at 9.9 behind, the pick-up lives on, and at exactly 10 it is hidden.
    ItemInformation* key = MakeItem(TypeItems::key, {0, 1, -9.9f});
    const Quat before = key->meshShow->transform().localRotation();
    Steps(1);
    EXPECT_TRUE(key->gameObject()->activeSelf());
    const Vec3 turned = key->meshShow->transform().localRotation() * Vec3::Forward();
    // The angle of the turned forward vector gives the spin about the vertical: 50 degrees a
    // second for one step of 0.02 s is 1 degree.
    EXPECT_NEAR(std::atan2(turned.x, turned.z) * kRad2Deg, 50 * 0.02f, 1e-3f);
    key->transform().SetPosition({0, 1, -10});
    Steps(1);
    EXPECT_FALSE(key->gameObject()->activeSelf());
    // An item can be used again, so a reset has to undo the spin as well.
    key->ResetItem();
    EXPECT_FLOAT_EQ(key->meshShow->transform().localRotation().w, before.w);
}

TEST_F(PowerUpTest, ChallengeLetterIsTheNextOneTheWordNeeds) {
    Modules::dataChallengeUse = "c";
    Modules::listTextRequire = {"G", "O", "!"};
    // With G and O collected the next letter is at index 2, the "!". Its model is found in
    // listChallenge by the letter and becomes a child of the item.
    Modules::listTextColect = {"G", "O"};
    GameObject* model = world.CreateObject("Letter!", &templates->transform());
    Modules::listChallenge = {{"G", {}}, {"!", model}};
    ItemInformation* letter = MakeItem(TypeItems::challenge, {0, 1, 30});
    EXPECT_EQ(letter->valueText, "!");
    EXPECT_EQ(letter->indexText, 2);
    ASSERT_NE(letter->meshShow.Get(), nullptr);
    EXPECT_EQ(letter->meshShow->name(), "Letter!");
    EXPECT_EQ(letter->meshShow->transform().parent(), &letter->transform());

    // The word now needs "O", which listChallenge does not contain. The item hides itself instead
    // of offering a letter that cannot be seen.
    Modules::listTextColect = {"G"};  // the word's "O" has no model
    ItemInformation* missing = MakeItem(TypeItems::challenge, {0, 1, 30});
    EXPECT_FALSE(missing->gameObject()->activeSelf());
}

// ---------------------------------------------------------------- item buttons and panels

ObjectHandle ButtonTemplate(World& world, GameObject* templates) {
    GameObject* t = world.CreateObject("ButtonItem", &templates->transform());
    world.CreateObject("Icon", &t->transform())->AddComponent<Image>();
    world.CreateObject("Number", &t->transform())->AddComponent<Label>();
    GameObject* lock = world.CreateObject("IconLock", &t->transform());
    lock->AddComponent<Image>();
    // The chain is the first child of the lock and the tests reach it by that index, so nothing
    // may be added before it.
    world.CreateObject("Chain", &lock->transform());
    return t;
}

ButtonItemBuy* ButtonOf(const std::string& code) {
    Transform& t = Modules::containButtonBuy->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject* o = t.GetChild(i)->gameObject();
        // A destroyed button can still be in the holder for the rest of the frame and is passed
        // over, so null means no live button with that code.
        auto* b = o->IsDestroyed() ? nullptr : o->GetComponent<ButtonItemBuy>();
        if (b && b->codeItem == code) return b;
    }
    return nullptr;
}

std::string NumberOf(ButtonItemBuy* b) {
    return b->transform().Find("Number")->gameObject()->GetComponent<Label>()->text;
}

TEST_F(PowerUpTest, ItemButtonsStackWithTheHeadStartAtTheBottom) {
    // The template is a static member and would outlive the world that owns it, so each test that
    // sets it clears it again as its last step.
    ButtonItemBuy::panelShowBuyItems = ButtonTemplate(world, templates);
    Modules::totalHeadStart = 2;
    Modules::totalScoreBooster = 3;
    CreateButtonItemBuys();
    ASSERT_NE(ButtonOf("headStart"), nullptr);
    ASSERT_NE(ButtonOf("scoreBooster"), nullptr);
    EXPECT_FLOAT_EQ(ButtonOf("headStart")->transform().localPosition().y, 0.0f);
    // Buttons stand 120 apart, counted from the bottom. When the head start has no stock its
    // button goes, and the score booster moves down to 0.
    EXPECT_FLOAT_EQ(ButtonOf("scoreBooster")->transform().localPosition().y, 120.0f);
    EXPECT_EQ(NumberOf(ButtonOf("scoreBooster")), "3");
    // Creating the buttons locks the head start until the roof check allows it, and the lock's
    // image and chain show that on the button.
    EXPECT_FALSE(Modules::allowUseHoverbike);
    // The lock shows on the head-start button.
    Transform* lock = ButtonOf("headStart")->transform().Find("IconLock");
    EXPECT_TRUE(lock->gameObject()->GetComponent<Image>()->enabled());
    EXPECT_TRUE(lock->GetChild(0)->gameObject()->activeSelf());

    Modules::totalHeadStart = 0;
    ReCreateButtonItemBuys();
    Steps(1);
    EXPECT_EQ(ButtonOf("headStart"), nullptr);
    EXPECT_FLOAT_EQ(ButtonOf("scoreBooster")->transform().localPosition().y, 0.0f);
    ButtonItemBuy::panelShowBuyItems = ObjectHandle{};
}

TEST_F(PowerUpTest, HeadStartSpendsStockOnlyWhenUnlocked) {
    ButtonItemBuy::panelShowBuyItems = ButtonTemplate(world, templates);
    Modules::totalHeadStart = 1;
    CreateButtonItemBuys();
    ButtonItemBuy* button = ButtonOf("headStart");
    // A click while locked must cost nothing: the stock stays at 1 and no ride begins.
    button->ClickButton();
    EXPECT_EQ(Modules::totalHeadStart, 1) << "locked under the roof";
    EXPECT_FALSE(Modules::useCable);

    hero->CheckCeintBlock();  // nothing overhead in the fixture
    ASSERT_TRUE(Modules::allowUseHoverbike);
    EXPECT_FALSE(button->transform().Find("IconLock")->GetChild(0)->gameObject()->activeSelf());
    button->ClickButton();
    // Once unlocked, one click does four things together: it takes one from the stock, starts the
    // cable ride, updates the number on the button and saves the new stock.
    EXPECT_EQ(Modules::totalHeadStart, 0);
    EXPECT_TRUE(Modules::useCable);
    EXPECT_EQ(NumberOf(button), "0");
    EXPECT_EQ(SaveLoadData::LoadData(std::string(ProfileKeys::SaveHeadStart), true), "0");
    ButtonItemBuy::panelShowBuyItems = ObjectHandle{};
}

// Each booster adds 1 to the multiplier, so two clicks take it from 1 to 3, unlike the doubling of
// the xpoint pick-up. The third click finds no stock and changes nothing.
TEST_F(PowerUpTest, ScoreBoosterAddsOneToTheMultiplier) {
    ButtonItemBuy::panelShowBuyItems = ButtonTemplate(world, templates);
    Modules::totalScoreBooster = 2;
    CreateButtonItemBuys();
    ButtonItemBuy* button = ButtonOf("scoreBooster");
    button->ClickButton();
    button->ClickButton();
    EXPECT_EQ(Modules::xPointPlayer, 3);
    EXPECT_EQ(Modules::totalScoreBooster, 0);
    EXPECT_EQ(NumberOf(button), "0");
    button->ClickButton();
    EXPECT_EQ(Modules::xPointPlayer, 3) << "none left";
    ButtonItemBuy::panelShowBuyItems = ObjectHandle{};
}

TEST_F(PowerUpTest, PanelsTakeTheRightColumnWhileItemButtonsAreOwned) {
    // A stock of one is enough to keep the left column free for the buttons, so the panels have to
    // go to the right.
    Modules::totalScoreBooster = 1;
    Pick(TypeItems::magnet);
    Pick(TypeItems::sneaker);
    Pick(TypeItems::xpoint);
    Steps(1);
    // Odd slots are the right column and even ones the left. Three panels on the right therefore
    // take 1, 3 and 5.
    EXPECT_EQ(PanelOf(TypeItems::magnet)->numberSlot, 1);
    EXPECT_EQ(PanelOf(TypeItems::sneaker)->numberSlot, 3);
    EXPECT_EQ(PanelOf(TypeItems::xpoint)->numberSlot, 5);
    EXPECT_FLOAT_EQ(PanelOf(TypeItems::xpoint)->transform().localPosition().x, PanelShowUseItem::kRightX);

    PanelOf(TypeItems::magnet)->RemovePanel(true);
    Steps(20);
    EXPECT_EQ(PanelOf(TypeItems::magnet), nullptr);
    // When the lowest panel goes, the others each move down by two slots, which keeps them in the
    // same column: 3 becomes 1 and 5 becomes 3.
    EXPECT_EQ(PanelOf(TypeItems::sneaker)->numberSlot, 1);
    EXPECT_EQ(PanelOf(TypeItems::xpoint)->numberSlot, 3);
    Steps(30);  // they drop into their new rows
    EXPECT_FLOAT_EQ(PanelOf(TypeItems::sneaker)->transform().localPosition().y, 0.0f);
    // Slot 3 is the second row, 60 above the first.
    EXPECT_FLOAT_EQ(PanelOf(TypeItems::xpoint)->transform().localPosition().y, 60.0f);

    const nlohmann::json dump = StateDump::Collect()["itemPanels"];
    // Only the live panels are written, in order, and the removed magnet is not among them.
    ASSERT_EQ(dump.size(), 2u);
    EXPECT_EQ(dump[0]["codeItem"], ToInt(TypeItems::sneaker));
    EXPECT_GT(dump[0]["timeLeft"].get<float>(), 0.0f);
}

TEST_F(PowerUpTest, WithoutItemButtonsPanelsAlternateColumns) {
    // With no button stock the slots are filled in turn, 0, 1 and 2, so the third panel is back in
    // the left column, one row up.
    for (TypeItems k : {TypeItems::magnet, TypeItems::sneaker, TypeItems::xpoint}) Pick(k);
    EXPECT_EQ(PanelOf(TypeItems::magnet)->numberSlot, 0);
    EXPECT_EQ(PanelOf(TypeItems::sneaker)->numberSlot, 1);
    EXPECT_EQ(PanelOf(TypeItems::xpoint)->numberSlot, 2);
    EXPECT_FLOAT_EQ(PanelOf(TypeItems::xpoint)->transform().localPosition().x, PanelShowUseItem::kLeftX);
}

TEST_F(PowerUpTest, RunEndDestroysThePanelsWithoutEndingThePowerUps) {
    Pick(TypeItems::magnet);
    Steps(2);
    // The status is set directly, without the rest of the run's end, which keeps the panels' own
    // reaction apart from what the end of the run does.
    Modules::statusGame = StatusGame::over;
    Steps(2);
    EXPECT_TRUE(Panels().empty());
    EXPECT_TRUE(Modules::useMagnet) << "the run's end clears the flags itself";
}

TEST_F(PowerUpTest, SecondChanceTakesTheModelsAndTheMultiplierBonusOff) {
    Pick(TypeItems::magnet);
    Pick(TypeItems::sneaker);
    Pick(TypeItems::xpoint);
    hero->UseSkis();
    // The xpoint doubled the starting 1. Without this check the 1 expected after the reset could
    // also mean that it was never raised.
    ASSERT_EQ(Modules::xPointPlayer, 2);
    hero->ResetItemUse();
    // The models are counted after one more step, so that their removal has taken effect.
    Steps(1);
    for (const char* m : {"Magnet", "ShoeLeft", "ShoeRight", "Skis"}) EXPECT_EQ(ModelCount(m), 0) << m;
    EXPECT_EQ(Modules::xPointPlayer, 1);
}

}  // namespace
}  // namespace td::test

namespace td::test {
namespace {

TEST_F(PowerUpTest, CountUpLabelPassesItsTargetThenShowsItExactly) {
    GameObject* o = world.CreateObject("CoinLabel");
    auto* label = o->AddComponent<Label>();
    label->fontSize = 30;
    auto* effect = o->AddComponent<EffectUpScore>();
    // The font size of 30 is set before this step, so the effect starts with it as the size to
    // pulse from and return to.
    Steps(1);
    effect->StartEffect(300);
    std::vector<std::string> shown;
    // The label climbs by 30, a tenth of the target, in each step. The tenth step shows 300, the
    // eleventh passes it with 330, and the twelfth ends the effect and writes the exact 300.
    for (int i = 0; i < 12; ++i) {
        Steps(1);
        shown.push_back(label->text);
        // The fifth step is the middle of the climb, where the text is 5 larger than its normal
        // size; by the end it is back at 30.
        if (i == 4) {
            EXPECT_FLOAT_EQ(label->fontSize, 35.0f) << "top of the pulse";
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"30", "60", "90", "120", "150", "180", "210", "240", "270", "300", "330",
                                               "300"}));
    EXPECT_FALSE(effect->mesEffect);
    EXPECT_FLOAT_EQ(label->fontSize, 30.0f);
    EXPECT_FLOAT_EQ(label->color.b, 1.0f);
}

}  // namespace
}  // namespace td::test
