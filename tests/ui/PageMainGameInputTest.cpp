// The play screen's touches, driven as real fingers through the engine's
// input: swipe thresholds and the sensitivity setting, diagonals, one swipe
// per touch, the double tap and its window, pauses and game status.
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "runner/RunnerFixture.h"
#include "ui/PageMainGame.h"

namespace td::test {
namespace {

// Feeds queued finger events through the engine frame by frame and checks what the play screen's
// page reads from them and what the runner then does. The fixture puts the page on the main camera
// and lets its first frame reset the menu. Then it builds the runner, sets the play status and
// restarts the hero, so the reset cannot undo these steps. Down, Move and Up run one frame per
// event. Results are read from the page's swipe and tap fields, the hero's lane and jump fields,
// and the log of hoverboard calls.
struct PageTest : RunnerTest {
    PageMainGame* page = nullptr;

    void SetUp() override {
        RunnerTest::SetUp();
        GameObject* cam = world.CreateObject("MainCamera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        page = cam->AddComponent<PageMainGame>();
        Frames(1);  // the page starts with the menu reset, which takes the runner away
        BuildRunner();
        Modules::statusGame = StatusGame::play;
        Frames(1);
        hero->ReStart();
        Frames(10);
    }
    void Screen(int w, int h) { engine.input().SetScreenSize(w, h); }
    void Down(Vec2 p) {
        engine.input().QueuePointer(0, TouchPhase::Began, p);
        Frames(1);
    }
    void Move(Vec2 p) {
        engine.input().QueuePointer(0, TouchPhase::Moved, p);
        Frames(1);
    }
    void Up(Vec2 p) {
        engine.input().QueuePointer(0, TouchPhase::Ended, p);
        Frames(1);
    }
    // Both events arrive in the same frame, so a tap costs one frame where Down and Up would cost
    // two. The clock in DoubleTap counts on this.
    void Tap(Vec2 p) {
        engine.input().QueuePointer(0, TouchPhase::Began, p);
        engine.input().QueuePointer(0, TouchPhase::Ended, p);
        Frames(1);
    }
};

// ---------------------------------------------------------------- thresholds

struct ThresholdCase {
    const char* name;
    int width, height, sensitivity;
    Vec2 travel;           // from the touch-down point
    const char* expected;  // "" for no swipe
};

class SwipeThreshold : public PageTest, public ::testing::WithParamInterface<ThresholdCase> {};

// The threshold in reference pixels is scaled by width / 480 for travel across and by height / 800
// for travel up or down. The travel must be greater than the result; reaching it is not enough.
TEST_P(SwipeThreshold, NeedsMoreThanTheScaledThresholdHoweverLongTheTouchIsHeld) {
    const ThresholdCase& c = GetParam();
    Screen(c.width, c.height);
    Modules::valueSensitivity = c.sensitivity;
    UpdateValueSensitivity();
    const Vec2 start{c.width * 0.5f, c.height * 0.5f};
    Down(start);
    // The travel comes in two halves, 54.5 px each in the 109 px case. Neither half passes 108 px
    // alone, so a swipe shows that distance is measured from the touch-down point, not from the
    // previous frame.
    Move(start + c.travel * 0.5f);
    Move(start + c.travel);
    for (int i = 0; i < 30; ++i) Move(start + c.travel);  // held there
    EXPECT_EQ(page->oldSwipe, c.expected);
    // firstSwipe is true while the touch may still swipe and false once it has, so here it must be
    // the opposite of having a direction.
    EXPECT_EQ(page->firstSwipe, std::string(c.expected).empty());
}

// The cases sit in pairs on either side of a limit. At 480 x 800 the scale is 1, so sensitivity 50
// leaves the limit at 50 px: 50 is no swipe, 51 is one.
INSTANTIATE_TEST_SUITE_P(Cases, SwipeThreshold,
                         ::testing::Values(
                             // Sensitivity 60: 50 - 2 = 48 reference pixels; x 1080 / 480 = 108 px across.
                             ThresholdCase{"phone_across_at_the_threshold", 1080, 1920, 60, {108, 0}, ""},
                             ThresholdCase{"phone_across_past_it", 1080, 1920, 60, {109, 0}, "right"},
                             // Up the screen: 48 x 1920 / 800 = 115.2 px.
                             ThresholdCase{"phone_up_short", 1080, 1920, 60, {0, 115}, ""},
                             ThresholdCase{"phone_up_past_it", 1080, 1920, 60, {0, 116}, "up"},
                             ThresholdCase{"reference_screen_neutral_setting", 480, 800, 50, {-50, 0}, ""},
                             ThresholdCase{"reference_screen_neutral_setting_past", 480, 800, 50, {-51, 0}, "left"},
                             ThresholdCase{"most_sensitive", 480, 800, 100, {41, 0}, "right"},
                             ThresholdCase{"most_sensitive_short", 480, 800, 100, {40, 0}, ""},
                             ThresholdCase{"least_sensitive_down", 480, 800, 0, {0, -61}, "down"},
                             ThresholdCase{"least_sensitive_down_short", 480, 800, 0, {0, -60}, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SensitivityCase {
    int sensitivity;
    float threshold;  // from a template threshold of 50
};

class Sensitivity : public PageTest, public ::testing::WithParamInterface<SensitivityCase> {};

// The expected value is template + (50 - sensitivity) / 5 in whole pixels. Sensitivity 73 gives 50
// - 4.6 = 45.4, so 45; 27 gives 54.6, so 55. A higher setting means a shorter swipe.
TEST_P(Sensitivity, MovesBothThresholdsFromTheTemplates) {
    Modules::valueSensitivity = GetParam().sensitivity;
    UpdateValueSensitivity();
    EXPECT_FLOAT_EQ(page->minSwipeDistX, GetParam().threshold);
    EXPECT_FLOAT_EQ(page->minSwipeDistY, GetParam().threshold);
    // The template value must survive the update, because the next one starts from it. At
    // sensitivity 100, a second update based on the current 40 would give 30.
    EXPECT_FLOAT_EQ(page->originSwipeDistX, 50);
    UpdateValueSensitivity();  // again: from the template, not from the last value
    EXPECT_FLOAT_EQ(page->minSwipeDistX, GetParam().threshold);
}

INSTANTIATE_TEST_SUITE_P(Values, Sensitivity,
                         ::testing::Values(SensitivityCase{0, 60}, SensitivityCase{50, 50}, SensitivityCase{60, 48},
                                           SensitivityCase{100, 40}, SensitivityCase{73, 45}, SensitivityCase{27, 55}));

TEST_F(PageTest, TemplateThresholdsAreTakenWhenThePageIsMade) {
    GameObject* cam = world.CreateObject("OtherPage");
    cam->SetActive(false);  // set up like a template before it wakes
    auto* other = cam->AddComponent<PageMainGame>();
    // Two different values, neither of them 50, show that both distances are taken and that x and
    // y are not swapped.
    other->minSwipeDistX = 70;
    other->minSwipeDistY = 30;
    cam->SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(other->originSwipeDistX, 70);
    EXPECT_FLOAT_EQ(other->originSwipeDistY, 30);
    // Not on the main camera: the setting leaves it alone.
    EXPECT_FLOAT_EQ(other->minSwipeDistX, 70);
}

// ---------------------------------------------------------------- direction

struct DirectionCase {
    const char* name;
    Vec2 travel;
    const char* expected;
};

class SwipeDirectionTest : public PageTest, public ::testing::WithParamInterface<DirectionCase> {};

// Across wins when it is strictly longer: 200 by 200 reads as up, 201 by 200 as right.
TEST_P(SwipeDirectionTest, ADiagonalReadsVertical) {
    const Vec2 start{240, 400};
    Down(start);
    Move(start + GetParam().travel);
    EXPECT_EQ(page->oldSwipe, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SwipeDirectionTest,
                         ::testing::Values(DirectionCase{"up_right", {200, 200}, "up"},
                                           DirectionCase{"down_right", {200, -200}, "down"},
                                           DirectionCase{"down_left", {-200, -200}, "down"},
                                           DirectionCase{"a_little_more_across", {201, 200}, "right"},
                                           DirectionCase{"a_little_more_up", {-200, 201}, "up"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- one swipe per touch

TEST_F(PageTest, OneTouchSwipesOnceAsSoonAsItPassesTheThreshold) {
    const Vec2 start{240, 400};
    Down(start);
    Move(start + Vec2{100, 0});
    // The move started with the finger still down.
    EXPECT_TRUE(hero->mesStartMove);
    EXPECT_EQ(hero->numberLaneNew, 1);
    // The first lane change runs to its end, so a second swipe wrongly read from this touch would
    // meet an idle runner and show in the lane, jump or queue checks below.
    Frames(30);
    ASSERT_TRUE(LaneChangeIdle());
    // Dragging on, even back the other way, is the same touch.
    Move(start + Vec2{-300, 0});
    Move(start + Vec2{-300, 300});
    Frames(30);
    EXPECT_EQ(hero->numberLaneOld, 1);
    EXPECT_FALSE(hero->mesStartJump);
    EXPECT_EQ(hero->addMoreMove, 0);
    Up(start + Vec2{-300, 300});
    EXPECT_EQ(page->oldSwipe, "");
    EXPECT_FALSE(page->firstSwipe);
}

// The swipe left is read three frames after the swipe right, while the lane change is still going.
// It waits in addMoreMove, and the runner goes from lane 0 to 1 and back to 0 within the 40
// frames.
TEST_F(PageTest, ANewTouchDuringALaneChangeIsQueuedAndRunsWhenTheChangeEnds) {
    const Vec2 start{240, 400};
    Down(start);
    Move(start + Vec2{100, 0});
    Up(start + Vec2{100, 0});
    Down(start);
    Move(start + Vec2{-100, 0});
    EXPECT_EQ(hero->addMoreMove, 1);
    Up(start + Vec2{-100, 0});
    Frames(40);
    EXPECT_EQ(hero->numberLaneOld, 0);
}

TEST_F(PageTest, WhilePausedNoSwipeIsRead) {
    Time::SetTimeScale(0);
    const Vec2 start{240, 400};
    Down(start);
    Move(start + Vec2{100, 0});
    // The finger went down during the pause, so its touch stays unread once time runs again,
    // although the finger is by then 200 px from where it landed.
    Time::SetTimeScale(1);
    Move(start + Vec2{200, 0});
    EXPECT_EQ(page->oldSwipe, "");
    EXPECT_FALSE(hero->mesStartMove);
}

// The status holds back the runner, not the page: the direction still reads "right", but the hero
// starts no move and stays at x 0.
TEST_F(PageTest, SwipesOutsidePlayReachTheRunnerButMoveNothing) {
    Modules::statusGame = StatusGame::start;
    const Vec2 start{240, 400};
    Down(start);
    Move(start + Vec2{100, 0});
    EXPECT_EQ(page->oldSwipe, "right");
    Frames(30);
    EXPECT_FALSE(hero->mesStartMove);
    EXPECT_FLOAT_EQ(pos().x, 0.0f);
}

TEST_F(PageTest, ASecondFingerIsNotRead) {
    const Vec2 start{240, 400};
    Down(start);
    engine.input().QueuePointer(1, TouchPhase::Began, {100, 100});
    Frames(1);
    engine.input().QueuePointer(1, TouchPhase::Moved, {300, 100});
    Frames(1);
    EXPECT_EQ(page->oldSwipe, "");
    EXPECT_FLOAT_EQ(page->startPos.x, 240);
}

// ---------------------------------------------------------------- double tap

struct TapCase {
    const char* name;
    int width;
    std::vector<std::pair<double, Vec2>> taps;  // seconds after the first, where
    int boards;                                 // hoverboard calls
};

class DoubleTap : public PageTest, public ::testing::WithParamInterface<TapCase> {};

// The second tap must fall inside the time window and within ten reference pixels of the first.
// Exactly ten still counts, unlike a swipe threshold, which has to be passed.
TEST_P(DoubleTap, TwoTapsCloseInTimeAndPlace) {
    const TapCase& c = GetParam();
    Screen(c.width, c.width * 16 / 9);
    double now = 0;
    for (const auto& [at, where] : c.taps) {
        // Waits in whole frames at 60 a second, less the frame the previous tap used. For a tap at
        // 0.1 s, now is 1/60, so (0.1 - 1/60) x 60 = 5 frames pass and the taps land six frames
        // apart. Rounding keeps a result just under 5 from being cut to 4.
        const int frames = static_cast<int>(std::lround((at - now) * 60));
        Frames(frames);
        now += frames / 60.0;
        Tap(where);
        now += 1 / 60.0;
    }
    EXPECT_EQ(log.useSkis, c.boards);
}

// With four taps, the last comes 0.3 s after the first, too late to pair with it, but 0.1 s after
// the third. That makes two pairs and two calls.
INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleTap,
    ::testing::Values(TapCase{"quick_pair", 480, {{0, {200, 300}}, {0.1, {200, 300}}}, 1},
                      TapCase{"too_slow", 480, {{0, {200, 300}}, {0.3, {200, 300}}}, 0},
                      TapCase{"ten_reference_pixels_apart", 480, {{0, {200, 300}}, {0.1, {210, 300}}}, 1},
                      TapCase{"eleven_apart", 480, {{0, {200, 300}}, {0.1, {200, 311}}}, 0},
                      // On a 1080-wide screen ten reference pixels are 22.5 px.
                      TapCase{"wide_screen_22px", 1080, {{0, {500, 900}}, {0.1, {522, 900}}}, 1},
                      TapCase{"wide_screen_23px", 1080, {{0, {500, 900}}, {0.1, {523, 900}}}, 0},
                      // The second tap closes the pair, so a third opens a new window...
                      TapCase{"third_tap_starts_over", 480, {{0, {200, 300}}, {0.1, {200, 300}}, {0.2, {200, 300}}}, 1},
                      // ...which lasts its full time, whatever the first one left behind.
                      TapCase{"fourth_tap_closes_the_new_pair",
                              480,
                              {{0, {200, 300}}, {0.1, {200, 300}}, {0.2, {200, 300}}, {0.3, {200, 300}}},
                              2}),
    [](const auto& info) { return std::string(info.param.name); });

// A touch that begins and ends in one frame still sets its start point, and oldTap remembers the
// same spot for the double tap. Twenty frames, a third of a second, are enough for oldTap to
// return to its -1000 resting value.
TEST_F(PageTest, ATapAlsoStartsATouchThatCanSwipe) {
    Tap({200, 300});
    EXPECT_FALSE(page->firstSwipe);  // released in the same frame
    EXPECT_FLOAT_EQ(page->startPos.x, 200);
    EXPECT_FLOAT_EQ(page->oldTap.x, 200);
    Frames(20);
    EXPECT_FLOAT_EQ(page->oldTap.x, -1000);  // the window has closed
}

// ---------------------------------------------------------------- touch surface

TEST_F(PageTest, WithATouchSurfaceOnlyTheSurfaceIsRead) {
    GameObject* o = world.CreateObject("PlaySurface");
    TouchSurface* surface = o->AddComponent<TouchSurface>();
    GameObject* cam = world.CreateObject("SurfacePage");
    auto* surfaced = cam->AddComponent<PageMainGame>();
    surfaced->touchSurface = surface;
    Frames(1);
    const Vec2 start{240, 400};
    Down(start);
    Move(start + Vec2{100, 0});
    EXPECT_EQ(surfaced->oldSwipe, "");  // raw touches are the main page's here
    // The surface's events are invoked directly with no frame run in between, so the page has to
    // read the swipe inside the handlers themselves.
    surface->onDown.Invoke(start);
    surface->onHeld.Invoke(start + Vec2{0, -100});
    EXPECT_EQ(surfaced->oldSwipe, "down");
    surface->onUp.Invoke(start);
    EXPECT_EQ(surfaced->oldSwipe, "");
}

}  // namespace
}  // namespace td::test
