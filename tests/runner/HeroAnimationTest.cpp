// Clip choice: the clip and state of each gesture in each running style,
// playback speed and wrap, missing clips, the return to running.
#include <set>

#include "RunnerFixture.h"

namespace td::test {
namespace {

// Selects the call to make on the runner. Fall is not a gesture: it stands for SetAniFalling,
// which the game calls when the ground is gone.
enum class Act { Left, Right, Up, Down, Fall };

// One row is a running style, an action and the clip expected from the pair. In rows whose state
// is none, the field, speed and wrap are placeholders that the test does not read.
struct ClipCase {
    const char* name;
    TypeAniRun style;
    bool sneakers;
    Act act;
    TypeAniRun state;   // none: no clip for this style, the state stays
    const char* field;  // the clip field expected to play
    float speed;        // numSpeedAni 3 x the action's factor
    WrapMode wrap;
};

class ClipChoice : public RunnerTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipChoice, EachStyleHasItsOwnClipAndState) {
    const ClipCase& c = GetParam();
    hero->typeAniRun = c.style;
    Modules::usePower = c.sneakers;
    // State and clip are saved before the action, since rows without a clip are checked by nothing
    // having changed.
    const TypeAniRun before = hero->mesAniRunNow;
    const std::string clipBefore = PlayingClip();
    switch (c.act) {
        case Act::Left:
            hero->MoveLeft(true);
            break;
        case Act::Right:
            hero->MoveRight(true);
            break;
        case Act::Up:
            hero->MoveUp(true);
            break;
        case Act::Down:
            hero->MoveDown(true);
            break;
        case Act::Fall:
            hero->SetAniFalling();
            break;
    }
    // This branch must return. An empty field name is a prefix of every clip name, so the checks
    // below would not test anything for such a row.
    if (c.state == TypeAniRun::none) {
        EXPECT_EQ(hero->mesAniRunNow, before);
        EXPECT_EQ(PlayingClip(), clipBefore);
        return;
    }
    EXPECT_EQ(hero->mesAniRunNow, c.state);
    const std::string playing = PlayingClip();
    // A list field plays one of its clips: "<field>A" or "<field>B".
    EXPECT_EQ(playing.rfind(c.field, 0), 0u) << playing;
    // The prefix alone is too weak: aniJumpMagnetPower also begins with aniJumpMagnet. Allowing
    // one extra character accepts the A or B of a list and rejects the longer name, 18 characters
    // against a limit of 14.
    EXPECT_LE(playing.size(), std::string(c.field).size() + 1);
    const AnimationState* s = player->GetState(playing);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->speed, c.speed);
    EXPECT_EQ(s->wrapMode, c.wrap);
    // No frame has run since the action, so a clip started from its beginning is still at exactly
    // 0.
    EXPECT_FLOAT_EQ(s->time, 0.0f);
}

using T = TypeAniRun;
constexpr WrapMode kOnce = WrapMode::Once;
constexpr WrapMode kLoop = WrapMode::Loop;

// Speeds are the base 3 times the factor: 3 x 0.75 = 2.25 for side clips, 3 x 1.75 = 5.25 for a
// single jump and 3 x 2 = 6 for the looping one. Sneakers change the clip in all four styles that
// can jump here, but on skis the speed and wrap stay those of the ordinary jump.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipChoice,
    ::testing::Values(
        // Side clips at 0.75.
        ClipCase{"left_normal", T::runNormal, false, Act::Left, T::moveNormalLeft, "aniLeftNormal", 2.25f, kOnce},
        ClipCase{"right_magnet", T::runMagnet, false, Act::Right, T::moveMagnetRight, "aniRightMagnet", 2.25f, kOnce},
        ClipCase{"left_skis", T::runSkis, false, Act::Left, T::moveSkisLeft, "aniLeftSkis", 2.25f, kOnce},
        ClipCase{"right_skis_magnet", T::runSkisMagnet, false, Act::Right, T::moveSkisMagnetRight, "aniRightSkisMagnet",
                 2.25f, kOnce},
        ClipCase{"left_rocket", T::runRocket, false, Act::Left, T::moveRocketLeft, "aniLeftRocket", 2.25f, kOnce},
        ClipCase{"right_rocket_magnet", T::runRocketMagnet, false, Act::Right, T::moveRocketMagnetRight,
                 "aniRightRocketMagnet", 2.25f, kOnce},
        ClipCase{"left_cable_list", T::runCable, false, Act::Left, T::moveCableLeft, "aniLeftCable", 2.25f, kOnce},
        ClipCase{"right_cable_magnet_list", T::runCableMagnet, false, Act::Right, T::moveCableMagnetRight,
                 "aniRightCableMagnet", 2.25f, kOnce},
        ClipCase{"left_trampoline_none", T::runJumper, false, Act::Left, T::none, "", 0, kOnce},
        ClipCase{"right_bonus_none", T::runBonus, false, Act::Right, T::none, "", 0, kOnce},
        // Jumps: 1.75 once, or 2 looping with sneakers on foot.
        ClipCase{"jump_normal", T::runNormal, false, Act::Up, T::jumpNormal, "aniJumpNormal", 5.25f, kOnce},
        ClipCase{"jump_power", T::runNormal, true, Act::Up, T::jumpPower, "aniJumpPower", 6, kLoop},
        ClipCase{"jump_magnet", T::runMagnet, false, Act::Up, T::jumpMagnet, "aniJumpMagnet", 5.25f, kOnce},
        ClipCase{"jump_magnet_power", T::runMagnet, true, Act::Up, T::jumpMagnetPower, "aniJumpMagnetPower", 6, kLoop},
        ClipCase{"jump_skis", T::runSkis, false, Act::Up, T::jumpSkis, "aniJumpSkis", 5.25f, kOnce},
        ClipCase{"jump_skis_power", T::runSkis, true, Act::Up, T::jumpSkisPower, "aniJumpSkisPower", 5.25f, kOnce},
        ClipCase{"jump_skis_magnet", T::runSkisMagnet, false, Act::Up, T::jumpSkisMagnet, "aniJumpSkisMagnet", 5.25f,
                 kOnce},
        ClipCase{"jump_skis_magnet_power", T::runSkisMagnet, true, Act::Up, T::jumpSkisMagnetPower,
                 "aniJumpSkisMagnetPower", 5.25f, kOnce},
        ClipCase{"jump_rocket_style_none", T::runRocket, false, Act::Up, T::none, "", 0, kOnce},
        // Rolls and falls at 1.
        ClipCase{"down_normal", T::runNormal, false, Act::Down, T::downNormal, "aniDownNormal", 3, kOnce},
        ClipCase{"down_magnet", T::runMagnet, false, Act::Down, T::downMagnet, "aniDownMagnet", 3, kOnce},
        ClipCase{"down_skis", T::runSkis, false, Act::Down, T::downSkis, "aniDownSkis", 3, kOnce},
        ClipCase{"down_skis_magnet", T::runSkisMagnet, false, Act::Down, T::downSkisMagnet, "aniDownSkisMagnet", 3,
                 kOnce},
        ClipCase{"down_cable_style_none", T::runCable, false, Act::Down, T::none, "", 0, kOnce},
        ClipCase{"fall_normal", T::runNormal, false, Act::Fall, T::fallNormal, "aniFallNormal", 3, kOnce},
        ClipCase{"fall_magnet", T::runMagnet, false, Act::Fall, T::fallMagnet, "aniFallMagnet", 3, kOnce},
        ClipCase{"fall_skis", T::runSkis, false, Act::Fall, T::fallSkis, "aniFallSkis", 3, kOnce},
        ClipCase{"fall_skis_magnet", T::runSkisMagnet, false, Act::Fall, T::fallSkisMagnet, "aniFallSkisMagnet", 3,
                 kOnce},
        ClipCase{"fall_rocket_style_none", T::runRocket, false, Act::Fall, T::none, "", 0, kOnce}),
    [](const auto& info) { return std::string(info.param.name); });

// Calling CallAniNew directly repeats the choice without waiting for a roll to end. If the picks
// are even and independent, 40 tries miss one of two clips about twice in 2^40 runs. Comparing
// whole sets also catches a clip that is not in the list.
TEST_F(RunnerTest, ListFieldsPickEveryClipOfTheirList) {
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        hero->CallAniNew(hero->aniDownNormal, TypeAniRun::downNormal, false, 1, 0, -1);
        seen.insert(PlayingClip());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"aniDownNormalA", "aniDownNormalB"}));
}

// The falling status must not depend on finding a clip, because a style without one still falls.
TEST_F(RunnerTest, FallEveryStyleMarksTheRunnerFalling) {
    hero->typeAniRun = TypeAniRun::runRocket;  // no fall clip for it here
    hero->SetAniFalling();
    EXPECT_EQ(hero->statusHero, StatusHero::fall);
}

// The expected speed is 3 x speedMore + speedAdd, cut to maxSpeed unless that is -1. The extra is
// not multiplied: 1 and 0.5 give 3.5, not 4.5. With a cap of 1.75, a factor of 1 is cut from 3 to
// 1.75, while 0.5 gives 1.5 and passes unchanged.
struct SpeedCase {
    float speedMore, speedAdd, maxSpeed, expected;
};

class PlaybackSpeed : public RunnerTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(PlaybackSpeed, BaseSpeedTimesFactorPlusExtraCappedUnlessMinusOne) {
    const SpeedCase& c = GetParam();
    // This field holds a single clip, so its state can be looked up by a fixed name.
    hero->CallAniNew(hero->aniSideLeft, TypeAniRun::seeSideLeft, false, c.speedMore, c.speedAdd, c.maxSpeed);
    EXPECT_FLOAT_EQ(player->GetState("aniSideLeft")->speed, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaybackSpeed,
                         ::testing::Values(SpeedCase{1, 0, -1, 3}, SpeedCase{1, 0.5f, -1, 3.5f},
                                           SpeedCase{1, 0, 1.75f, 1.75f}, SpeedCase{0.5f, 0, 1.75f, 1.5f},
                                           SpeedCase{2, 1, 10, 7}));

TEST_F(RunnerTest, RunSpeedFollowsTheSharedAnimationSpeedUpToItsCap) {
    // At the usual base of 3 the run clip would already be over its cap of 1.75 and hide the
    // shared speed. With a base of 1, an extra of 0.5 gives 1.5, and an extra of 2 gives 3, which
    // is cut to 1.75.
    hero->numSpeedAni = 1;
    Modules::moreSpeedAni = 0.5f;
    hero->ReStart();
    EXPECT_FLOAT_EQ(player->GetState("aniRunNormal")->speed, 1.5f);
    Modules::moreSpeedAni = 2;
    hero->ReStart();
    EXPECT_FLOAT_EQ(player->GetState("aniRunNormal")->speed, 1.75f);
}

TEST_F(RunnerTest, MissingClipKeepsTheStateAndTheClipPlaying) {
    // A clip can be missing in two ways: the field names one that this character lacks, as here,
    // or the field is empty, as for the right swipe below. Both must leave the run clip playing.
    hero->aniLeftNormal = ClipField::One("notOnThisCharacter");
    const TypeAniRun before = hero->mesAniRunNow;
    hero->MoveLeft(true);
    EXPECT_EQ(hero->mesAniRunNow, before);
    EXPECT_TRUE(Playing("aniRunNormal"));
    hero->aniRightNormal = ClipField{};
    // Gives the left move time to finish, so that the right swipe starts a move of its own instead
    // of being queued.
    Frames(30);
    hero->MoveRight(true);
    EXPECT_EQ(hero->mesAniRunNow, before);
    EXPECT_TRUE(hero->mesStartMove);  // the move itself happens
}

TEST_F(RunnerTest, SideClipEndingOnTheGroundReturnsToTheStylesRunAndReplaysTheQueue) {
    hero->typeAniRun = TypeAniRun::runMagnet;
    hero->aniLeftMagnet = ClipField{};  // so the replayed swipe leaves the run clip in view
    // The clip is started without a swipe, so no lane change is under way. When mesStartMove
    // becomes true later, it can only come from the queued swipe.
    hero->CallAniNew(hero->aniRightMagnet, TypeAniRun::moveMagnetRight, false, 0.75f, 0, -1);
    hero->addMoreMove = 1;  // a left swipe that had to wait
    Frames(5);
    EXPECT_TRUE(Playing("aniRightMagnet"));
    EXPECT_FALSE(hero->mesStartMove);
    // The side clip lasts 0.6 s at 2.25.
    const double t = RunUntil([&] { return hero->mesStartMove; }, 1.0);
    // The five frames already run are added to the measured time. The clip takes 0.6 / 2.25, about
    // 0.267 s, and two frames of slack cover the frame on which its end is noticed.
    EXPECT_NEAR(t + 5 / 60.0, 0.6 / 2.25, 2.0 / 60);
    EXPECT_TRUE(Playing("aniRunMagnet"));
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runMagnet);
    // The run clip is capped: base 3 times 1 would be 3, and it plays at 1.75.
    EXPECT_FLOAT_EQ(player->GetState("aniRunMagnet")->speed, 1.75f);
    EXPECT_EQ(player->GetState("aniRunMagnet")->wrapMode, WrapMode::Loop);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_EQ(hero->numberLaneNew, -1);  // the queued swipe went
}

TEST_F(RunnerTest, StyleRunClipsAreTheirOwnFields) {
    struct Row {
        TypeAniRun style;
        const char* clip;
    };
    const Row rows[] = {{T::runNormal, "aniRunNormal"}, {T::runMagnet, "aniRunMagnet"},
                        {T::runSkis, "aniRunSkis"},     {T::runSkisMagnet, "aniRunSkisMagnet"},
                        {T::runRocket, "aniRunRocket"}, {T::runRocketMagnet, "aniRunRocketMagnet"},
                        {T::runCable, "aniRunCable"},   {T::runCableMagnet, "aniRunCableMagnet"},
                        {T::runJumper, "aniRunJumper"}};
    for (const Row& r : rows) {
        hero->typeAniRun = r.style;
        // Each round starts from a state that is no running state, so a call that does nothing
        // can't pass on what the previous row left behind.
        hero->mesAniRunNow = TypeAniRun::seeSideLeft;
        hero->SetReturnRunBasic(false);
        EXPECT_EQ(hero->mesAniRunNow, r.style);
        EXPECT_TRUE(Playing(r.clip)) << r.clip;
    }
    // Without a clip for the style the return changes nothing, so the placeholder state stays.
    hero->typeAniRun = T::runBonus;  // no running clip of its own
    hero->mesAniRunNow = TypeAniRun::seeSideLeft;
    hero->SetReturnRunBasic(false);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::seeSideLeft);
}

TEST_F(RunnerTest, ReturnToARunningBoardShowsTheBoardHiddenForAFlight) {
    GameObject* board = world.CreateObject("Skis", &heroObject->transform());
    board->SetActive(false);
    hero->skisHide = board;
    hero->typeAniRun = T::runSkis;
    // The state before the return is one from a flight, the situation in which the board has been
    // hidden. Returning to the skis style has to make it active again.
    hero->mesAniRunNow = T::fallRocket;
    hero->SetReturnRunBasic(false);
    EXPECT_TRUE(board->activeSelf());
}

TEST_F(RunnerTest, AfterTheHoverboardCallClipTheBoardRunPlaysWithoutReplayingTheQueue) {
    hero->typeAniRun = T::runSkisMagnet;
    // This state is what sets the case apart. After a side clip the return replays a waiting
    // swipe; after callSkis it leaves addMoreMove at 2 and starts no move.
    hero->mesAniRunNow = T::callSkis;
    hero->addMoreMove = 2;
    // Zeroed so that the 1 written by the return can be told from an earlier value.
    Modules::speedAddMoreUse = 0;
    hero->SetReturnRunBasic(true);
    EXPECT_TRUE(Playing("aniRunSkisMagnet"));
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
    EXPECT_EQ(hero->addMoreMove, 2);
    EXPECT_FALSE(hero->mesStartMove);
}

TEST_F(RunnerTest, AContactInTheAirLetsAFinishedJumpClipReturnToRunning) {
    hero->speedJumpNormal = 8;
    hero->jumpNormalHeight = 6;
    hero->MoveUp(true);
    // At 5.25 the 0.6 s clip ends after about 0.11 s, or 7 frames. After 12 frames the runner has
    // climbed about 3 of the 6 units, so the clip is over well before the peak.
    Frames(12);  // the jump clip has ended; still rising
    ASSERT_FALSE(player->isPlaying());
    ASSERT_GT(pos().y, 1.5f);
    // Brushing a block beside the runner.
    GameObject* block = world.CreateObject("Block");
    // The block spans x 0.4 to 1.4 and the runner reaches 0.6, so they overlap by 0.2 at the
    // height of the runner's middle. It has no description, so touching it can't end the game.
    // Without such a contact the finished jump clip would hold until the landing.
    block->transform().SetPosition({0.9f, pos().y + 1, 0});
    block->AddComponent<BoxCollider>()->size = {1, 1, 1};
    Frames(3);
    EXPECT_TRUE(Playing("aniRunNormal"));
    EXPECT_GT(pos().y, 1.0f);  // in the air
}

TEST_F(RunnerTest, MenuClipReturnsItsPlayingTime) {
    const TypeAniRun before = hero->mesAniRunNow;
    // The time returned is the clip length divided by the speed passed in. The base of 3 is not
    // applied to menu clips, or this would be a sixth of the length.
    EXPECT_FLOAT_EQ(hero->CallAniMenu(hero->aniOhNoMenu, 2, false), kActionClip / 2);
    EXPECT_TRUE(Playing("aniOhNoMenu"));
    EXPECT_EQ(player->GetState("aniOhNoMenu")->wrapMode, WrapMode::Once);
    EXPECT_EQ(hero->mesAniRunNow, before);  // menu poses leave the state alone
    EXPECT_FLOAT_EQ(hero->CallAniMenu(ClipField{}, 1, true), 0.0f);
    // Done last, because it takes the animation player away from the runner. With no player, as
    // with an empty field, the playing time is 0.
    hero->aniHero = nullptr;
    EXPECT_FLOAT_EQ(hero->CallAniMenu(hero->aniActionMenu, 1, true), 0.0f);
}

}  // namespace
}  // namespace td::test
