#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Gestures.h"
#include "support/AllocationCount.h"

namespace td {
namespace {

// What one frame of input looked like after the synth and Input::BeginFrame.
struct FrameSeen {
    std::vector<PointerEvent> events;
    std::optional<Touch> finger;  // finger 0 as the game reads it
};

std::vector<FrameSeen> Play(GestureSynth& synth, Input& input, int frames, double dt) {
    std::vector<FrameSeen> seen;
    for (int i = 0; i < frames; ++i) {
        synth.Step(input, dt);
        input.BeginFrame();
        FrameSeen f;
        f.events = input.events();
        for (const Touch& t : input.touches())
            if (t.fingerId == GestureSynth::kFinger) f.finger = t;
        seen.push_back(f);
    }
    return seen;
}

// The game's swipe rule, with its thresholds in reference pixels scaled to
// the screen: returns the direction word once a held touch has travelled
// far enough from where it went down.
std::string SwipeWord(Vec2 start, Vec2 now, float thresholdRef, int w, int h) {
    const float dx = std::fabs(now.x - start.x), dy = std::fabs(now.y - start.y);
    if (dx > dy) {
        if (dx <= thresholdRef * w / 480.0f) return "";
        return now.x > start.x ? "right" : "left";
    }
    if (dy <= thresholdRef * h / 800.0f) return "";
    return now.y > start.y ? "up" : "down";
}

struct SwipeCase {
    SwipeDirection dir;
    const char* word;
    int width, height;
};

class SwipeTest : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeTest, GoesDownAtTheCentreAndPassesTheThresholdWhileHeld) {
    const SwipeCase c = GetParam();
    Input input;
    input.SetScreenSize(c.width, c.height);
    GestureSynth synth;
    synth.Swipe(c.dir);
    const auto seen = Play(synth, input, 8, 1.0 / 60.0);

    // Frame 0: down at the centre; 1..4: moves; 5: up; then nothing.
    ASSERT_EQ(seen[0].events.size(), 1u);
    EXPECT_EQ(seen[0].events[0].phase, TouchPhase::Began);
    const Vec2 start = seen[0].events[0].position;
    EXPECT_EQ(start, Vec2(c.width / 2.0f, c.height / 2.0f));
    for (int i = 1; i <= GestureSynth::kSwipeMoves; ++i) {
        ASSERT_EQ(seen[i].events.size(), 1u) << "frame " << i;
        EXPECT_EQ(seen[i].events[0].phase, TouchPhase::Moved) << "frame " << i;
        ASSERT_TRUE(seen[i].finger.has_value());
    }
    ASSERT_EQ(seen[5].events.size(), 1u);
    EXPECT_EQ(seen[5].events[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(seen[6].events.empty());
    EXPECT_TRUE(seen[7].events.empty());
    EXPECT_TRUE(synth.Idle());

    // The game's thresholds run from 40 (highest sensitivity) to 60 (lowest)
    // reference pixels. The first move stays under the default one, so the
    // travel is spread over frames; the last is far past even the largest.
    EXPECT_EQ(SwipeWord(start, seen[1].finger->position, 48, c.width, c.height), "");
    EXPECT_EQ(SwipeWord(start, seen[2].finger->position, 60, c.width, c.height), c.word);
    EXPECT_EQ(SwipeWord(start, seen[4].finger->position, 2 * 60, c.width, c.height), c.word);
    // It reads as the same direction all the way.
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(SwipeWord(start, seen[i].finger->position, 0, c.width, c.height), c.word);
}

INSTANTIATE_TEST_SUITE_P(DirectionsAndScreens, SwipeTest,
                         ::testing::Values(SwipeCase{SwipeDirection::Left, "left", 480, 800},
                                           SwipeCase{SwipeDirection::Right, "right", 480, 800},
                                           SwipeCase{SwipeDirection::Up, "up", 480, 800},
                                           SwipeCase{SwipeDirection::Down, "down", 480, 800},
                                           SwipeCase{SwipeDirection::Right, "right", 1080, 1920},
                                           SwipeCase{SwipeDirection::Down, "down", 1080, 1920},
                                           // Landscape: vertical travel must still pass in fewer pixels.
                                           SwipeCase{SwipeDirection::Up, "up", 800, 480},
                                           SwipeCase{SwipeDirection::Left, "left", 800, 480}));

class DoubleTapTest : public ::testing::TestWithParam<double> {};

TEST_P(DoubleTapTest, TwoTapsAtTheCentreATenthOfASecondApart) {
    const double fps = GetParam(), dt = 1.0 / fps;
    Input input;
    input.SetScreenSize(1080, 1920);
    GestureSynth synth;
    synth.DoubleTap();
    const auto seen = Play(synth, input, static_cast<int>(fps), dt);

    std::vector<int> tapFrames;
    for (int i = 0; i < static_cast<int>(seen.size()); ++i) {
        if (seen[i].events.empty()) continue;
        // A tap is down and up in one frame, at the centre.
        ASSERT_EQ(seen[i].events.size(), 2u) << "frame " << i;
        EXPECT_EQ(seen[i].events[0].phase, TouchPhase::Began);
        EXPECT_EQ(seen[i].events[1].phase, TouchPhase::Ended);
        EXPECT_EQ(seen[i].events[0].position, Vec2(540, 960));
        EXPECT_EQ(seen[i].events[1].position, Vec2(540, 960));
        tapFrames.push_back(i);
    }
    ASSERT_EQ(tapFrames.size(), 2u);
    EXPECT_EQ(tapFrames[0], 0);
    const double gap = (tapFrames[1] - tapFrames[0]) * dt;
    // The first frame at or after 0.1 s: never early, never a frame late.
    EXPECT_GE(gap, GestureSynth::kDoubleTapGap - 1e-9);
    EXPECT_LT(gap, GestureSynth::kDoubleTapGap + dt - 1e-9);
    EXPECT_LT(gap, 0.25);  // the game's double-tap window
}

INSTANTIATE_TEST_SUITE_P(FrameRates, DoubleTapTest, ::testing::Values(60.0, 30.0, 144.0, 25.0));

TEST(GestureSynthTest, GesturesPlayInOrderOneStepAFrame) {
    Input input;
    GestureSynth synth;
    synth.Tap({10, 20});
    synth.Down({100, 100});
    synth.Move({100, 300});
    synth.Up({100, 300});
    synth.Swipe(SwipeDirection::Left);
    const auto seen = Play(synth, input, 10, 1.0 / 60.0);

    std::vector<std::vector<TouchPhase>> phases;
    for (const auto& f : seen) {
        std::vector<TouchPhase> p;
        for (const auto& e : f.events) p.push_back(e.phase);
        phases.push_back(p);
    }
    using P = TouchPhase;
    const std::vector<std::vector<TouchPhase>> want = {{P::Began, P::Ended}, {P::Began}, {P::Moved}, {P::Ended},
                                                       {P::Began},           {P::Moved}, {P::Moved}, {P::Moved},
                                                       {P::Moved},           {P::Ended}};
    EXPECT_EQ(phases, want);
    EXPECT_EQ(seen[0].events[0].position, Vec2(10, 20));
    EXPECT_EQ(seen[2].finger->position, Vec2(100, 300));
    EXPECT_EQ(seen[2].finger->deltaPosition, Vec2(0, 200));
}

// The desktop keyboard plays the same gestures as the finger would.
TEST(GestureSynthTest, KeysStandInForGestures) {
    struct Case {
        Key key;
        std::function<void(GestureSynth&)> same;  // nullptr: the key is no gesture
    };
    const std::vector<Case> cases = {
        {Key::Left, [](GestureSynth& g) { g.Swipe(SwipeDirection::Left); }},
        {Key::Right, [](GestureSynth& g) { g.Swipe(SwipeDirection::Right); }},
        {Key::Up, [](GestureSynth& g) { g.Swipe(SwipeDirection::Up); }},
        {Key::Down, [](GestureSynth& g) { g.Swipe(SwipeDirection::Down); }},
        {Key::Space, [](GestureSynth& g) { g.DoubleTap(); }},
        {Key::Back, nullptr},
    };
    const auto positions = [](const std::vector<FrameSeen>& frames) {
        std::vector<std::pair<TouchPhase, Vec2>> out;
        for (const auto& f : frames)
            for (const auto& e : f.events) out.push_back({e.phase, e.position});
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        Input byKeyInput, directInput;
        GestureSynth byKey, direct;
        EXPECT_EQ(byKey.KeyGesture(c.key), c.same != nullptr);
        if (c.same) c.same(direct);
        const auto a = positions(Play(byKey, byKeyInput, 12, 1.0 / 60.0));
        const auto b = positions(Play(direct, directInput, 12, 1.0 / 60.0));
        EXPECT_EQ(a, b);
        EXPECT_EQ(a.empty(), c.same == nullptr);
    }
}

TEST(GestureSynthTest, ClearLiftsAFingerLeftDown) {
    Input input;
    GestureSynth synth;
    synth.Swipe(SwipeDirection::Up);
    Play(synth, input, 3, 1.0 / 60.0);  // down and two moves
    ASSERT_EQ(input.touchCount(), 1);
    const Vec2 held = input.touches()[0].position;
    synth.Clear();
    EXPECT_FALSE(synth.Idle());  // the lift is still to come
    const auto seen = Play(synth, input, 3, 1.0 / 60.0);
    ASSERT_EQ(seen[0].events.size(), 1u);
    EXPECT_EQ(seen[0].events[0].phase, TouchPhase::Ended);
    EXPECT_EQ(seen[0].events[0].position, held);
    EXPECT_TRUE(seen[1].events.empty());
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(synth.Idle());
}

TEST(GestureSynthTest, ClearWithNoFingerDownQueuesNothing) {
    Input input;
    GestureSynth synth;
    synth.DoubleTap();
    Play(synth, input, 1, 1.0 / 60.0);  // the first tap only
    synth.Clear();
    const auto seen = Play(synth, input, 20, 1.0 / 60.0);
    for (const auto& f : seen) EXPECT_TRUE(f.events.empty());
}

// The autoplay queues gestures for the whole of a run: once the queue has
// been as long as it gets, queuing and playing allocate nothing, and steps
// still come out in order while older ones are dropped from the front.
TEST(GestureSynthTest, ALongSessionStopsAllocatingAndKeepsTheOrder) {
    Input input;
    GestureSynth synth;
    std::vector<int> began;  // frame of every finger-down, in play order
    began.reserve(4096);
    int frame = 0;
    auto queueRound = [&](int r) {  // nine steps, fourteen frames of play
        synth.Swipe(static_cast<SwipeDirection>(r % 4));
        synth.Tap({5, 5});
        synth.DoubleTap();
    };
    for (int r = 0; r < 4; ++r) queueRound(r);  // a backlog that never drains
    auto session = [&](int rounds) {
        for (int r = 0; r < rounds; ++r) {
            queueRound(r);
            for (int k = 0; k < 14; ++k, ++frame) {
                synth.Step(input, 1.0 / 60.0);
                input.BeginFrame();
                for (const PointerEvent& e : input.events())
                    if (e.phase == TouchPhase::Began) began.push_back(frame);
            }
        }
    };
    session(40);
    long allocations = 0;
    {
        test::AllocationCount count;
        session(200);
        allocations = count.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_FALSE(synth.Idle());
    // Each round's steps: swipe down, four moves, up; the tap; the first tap
    // of the double tap; its second one six frames later. So downs come in
    // the pattern +6 (tap), +1 (first tap), +6 (second tap), +1 (next swipe).
    ASSERT_GT(began.size(), 400u);
    const int gaps[] = {6, 1, 6, 1};
    for (size_t i = 1; i < began.size(); ++i) ASSERT_EQ(began[i] - began[i - 1], gaps[(i - 1) % 4]) << "down " << i;
}

}  // namespace
}  // namespace td
