// The clip player, driven through the engine's frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimTestSupport.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/loop/Engine.h"

namespace td {
namespace {

using testing::CurveDef;
using testing::Ev;
using testing::LogCatcher;
using testing::MakeClip;
using testing::RampClip;
using testing::RunFrames;

constexpr double kDt = 0.25;  // exact in binary, so times add up exactly

// Curve paths start below the player's object: the arm is "body/armL" and an empty path is hero
// itself. Members are built in this order, so engine must stay first and each parent before its
// child.
struct PlayerTest : ::testing::Test {
    Engine engine;
    World& world = engine.world();
    GameObject* root = world.CreateObject("hero");
    GameObject* body = world.CreateObject("body", &root->transform());
    GameObject* arm = world.CreateObject("armL", &body->transform());
    Animation* anim = root->AddComponent<Animation>();

    float X() const { return root->transform().localPosition().x; }
    void Run(int frames) { RunFrames(engine, frames, kDt); }
};

// The fixture has already added one player, so a step made once per player would advance the ramp
// twice in a frame, to 0.5 s.
TEST_F(PlayerTest, TheSystemInstallsItselfOnce) {
    EXPECT_TRUE(AnimationSystem::IsInstalled(engine));
    root->AddComponent<Animation>();
    anim->AddClip(RampClip("ramp", 2, WrapMode::Loop));
    anim->Play("ramp");
    Run(1);
    // Stepped once a frame, not once per player or per install attempt.
    EXPECT_FLOAT_EQ(anim->GetState("ramp")->time, 0.25f);
}

struct WrapCase {
    const char* what;
    WrapMode stateMode;
    WrapMode clipMode;
    float speed;
    int frames;
    float x;
    bool playing;
};

class WrapModes : public PlayerTest, public ::testing::WithParamInterface<WrapCase> {};

// x shows the pose at the wrapped time, and the playing checks show whether the mode lets the clip
// end. The last pose must hold even where playing is false.
TEST_P(WrapModes, PoseAndPlayingAfterFrames) {
    const WrapCase& c = GetParam();
    anim->AddClip(RampClip("ramp", 2, c.clipMode));  // x = 10 x clip time, 2 s long
    (*anim)["ramp"]->wrapMode = c.stateMode;
    (*anim)["ramp"]->speed = c.speed;
    ASSERT_TRUE(anim->Play("ramp"));
    Run(c.frames);
    EXPECT_FLOAT_EQ(X(), c.x) << c.what;
    EXPECT_EQ(anim->IsPlaying("ramp"), c.playing) << c.what;
    EXPECT_EQ(anim->isPlaying(), c.playing) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WrapModes,
    ::testing::Values(
        WrapCase{"once, halfway", WrapMode::Once, WrapMode::Default, 1, 4, 10, true},
        WrapCase{"once, one frame before the end", WrapMode::Once, WrapMode::Default, 1, 7, 17.5f, true},
        WrapCase{"once, at the end: last pose, stopped", WrapMode::Once, WrapMode::Default, 1, 8, 20, false},
        WrapCase{"once, long after: pose held", WrapMode::Once, WrapMode::Default, 1, 12, 20, false},
        WrapCase{"loop goes round", WrapMode::Loop, WrapMode::Default, 1, 10, 5, true},
        WrapCase{"loop exactly at a cycle", WrapMode::Loop, WrapMode::Default, 1, 8, 0, true},
        WrapCase{"ping-pong on the way back", WrapMode::PingPong, WrapMode::Default, 1, 10, 15, true},
        WrapCase{"ping-pong back at the start", WrapMode::PingPong, WrapMode::Default, 1, 16, 0, true},
        WrapCase{"clamp forever holds and plays", WrapMode::ClampForever, WrapMode::Default, 1, 12, 20, true},
        WrapCase{"once at double speed, before the end", WrapMode::Once, WrapMode::Default, 2, 3, 15, true},
        WrapCase{"once at double speed ends in half the time", WrapMode::Once, WrapMode::Default, 2, 4, 20, false},
        WrapCase{"once at half speed, just before", WrapMode::Once, WrapMode::Default, 0.5f, 15, 18.75f, true},
        WrapCase{"once at half speed ends at twice the length", WrapMode::Once, WrapMode::Default, 0.5f, 16, 20, false},
        WrapCase{"state default takes the clip's loop", WrapMode::Default, WrapMode::Loop, 1, 10, 5, true},
        WrapCase{"state mode beats the clip's", WrapMode::Once, WrapMode::Loop, 1, 10, 20, false}));

// At speed -1 a Once clip ends at time 0. From 2 s, four frames reach 1 s (x 10) and eight reach
// 0, where it stops.
TEST_F(PlayerTest, BackwardsOnceEndsAtTheStart) {
    anim->AddClip(RampClip("ramp", 2, WrapMode::Once));
    AnimationState* s = anim->GetState("ramp");
    s->speed = -1;
    // Set by hand because a backwards clip at time 0 is already at its end. Play keeps this value.
    s->time = 2;
    anim->Play("ramp");
    Run(4);
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_TRUE(anim->isPlaying());
    Run(4);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FALSE(anim->isPlaying());
}

// Finishing separates pose from time: the object stays at x 10 while the state's time goes back to
// 0. The next Play therefore starts over, and one frame gives x 2.5.
TEST_F(PlayerTest, AFinishedOnceClipRewindsAndPlaysAgainFromTheStart) {
    anim->AddClip(RampClip("side", 1, WrapMode::Once));
    anim->Play("side");
    std::vector<bool> playing;
    for (int i = 0; i < 5; ++i) {
        Run(1);
        playing.push_back(anim->IsPlaying("side"));
    }
    // Its length at speed 1 is four frames: it stops on the fourth.
    EXPECT_EQ(playing, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_FLOAT_EQ(X(), 10);  // the last pose holds
    EXPECT_FLOAT_EQ(anim->GetState("side")->time, 0);
    anim->Play("side");
    Run(1);
    EXPECT_FLOAT_EQ(X(), 2.5f);
}

// Three frames make 0.75 s, and a second Play leaves that alone, so the fourth frame reads 1.0 and
// not 0.25.
TEST_F(PlayerTest, PlayKeepsTheTimeOfAPlayingClipAndTimeZeroRestartsIt) {
    anim->AddClip(RampClip("run", 2, WrapMode::Loop));
    anim->Play("run");
    Run(3);
    anim->Play("run");
    Run(1);
    EXPECT_FLOAT_EQ(anim->GetState("run")->time, 1.0f);
    // As the runner restarts a clip: position 0, then play.
    anim->GetState("run")->time = 0;
    anim->Play("run");
    Run(1);
    EXPECT_FLOAT_EQ(X(), 2.5f);
}

// The switch happens inside Play: a is stopped and back at time 0 before another frame runs. The
// next frame moves b alone.
TEST_F(PlayerTest, PlayStopsTheOtherClipsAndStopRewinds) {
    anim->AddClip(RampClip("a", 2, WrapMode::Loop));
    anim->AddClip(RampClip("b", 2, WrapMode::Loop));
    anim->Play("a");
    Run(2);
    anim->Play("b");
    EXPECT_FALSE(anim->IsPlaying("a"));
    EXPECT_FLOAT_EQ(anim->GetState("a")->time, 0);
    EXPECT_TRUE(anim->IsPlaying("b"));
    Run(1);
    EXPECT_FLOAT_EQ(X(), 2.5f);
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    Run(2);
    EXPECT_FLOAT_EQ(X(), 2.5f);  // stopped: the pose stays
}

// A state is looked up by the name given to AddClip, not by the clip's own name, so "run" finds
// nothing.
TEST_F(PlayerTest, NormalizedTimeAndLengthFollowTheClip) {
    anim->AddClip(RampClip("run", 2, WrapMode::Loop), "runFast");
    AnimationState* s = anim->GetState("runFast");
    ASSERT_TRUE(s);
    EXPECT_FALSE(anim->GetState("run"));
    EXPECT_FLOAT_EQ(s->length(), 2);
    s->SetNormalizedTime(0.25f);
    EXPECT_FLOAT_EQ(s->time, 0.5f);
    anim->Play("runFast");
    // Normalized time counts cycles and is not wrapped: 2 s over a length of 2 s reads 1, not 0.
    Run(6);  // 0.5 + 1.5 s: one whole cycle
    EXPECT_FLOAT_EQ(s->normalizedTime(), 1.0f);
    EXPECT_EQ(anim->GetClipCount(), 1);
}

// Two frames reach the middle of the 1 s clip, so the linear curves give angle 20, scale 2, y -2
// and alpha 0.5. The other axes must keep the values they had.
TEST_F(PlayerTest, CurvesReachTheirChildPathsAndPropertiesOnly) {
    struct Glow : Component, AnimatedFloatTarget {
        TD_COMPONENT(Glow)
    public:
        std::vector<std::pair<std::string, float>> got;
        bool SetAnimatedFloat(std::string_view name, float v) override {
            got.emplace_back(std::string(name), v);
            return true;
        }
    };
    Glow* glow = arm->AddComponent<Glow>();
    // Uneven starting values, so that an axis written by mistake shows up as a changed number.
    arm->transform().SetLocalEulerAngles({5, 6, 7});
    body->transform().SetLocalScale({2, 5, 2});
    anim->AddClip(MakeClip("wave", 1, WrapMode::Once,
                           {CurveDef{"body/armL", AnimatedProperty::EulerZ, {{0, 0}, {1, 40}}},
                            CurveDef{"body", AnimatedProperty::ScaleY, {{0, 1}, {1, 3}}},
                            CurveDef{"", AnimatedProperty::PositionY, {{0, 0}, {1, -4}}},
                            CurveDef{"body/armL", AnimatedProperty::Float, {{0, 0}, {1, 1}}, "alpha"}}));
    anim->Play("wave");
    Run(2);
    EXPECT_EQ(arm->transform().localEulerAngles(), Vec3(5, 6, 20));
    EXPECT_EQ(body->transform().localScale(), Vec3(2, 2, 2));  // y went from 5 to the curve's 2
    EXPECT_FLOAT_EQ(root->transform().localPosition().y, -2);
    EXPECT_FLOAT_EQ(X(), 0);
    ASSERT_FALSE(glow->got.empty());
    EXPECT_EQ(glow->got.back(), (std::pair<std::string, float>{"alpha", 0.5f}));
    // Starts outside the curve's range of 0 to 1, so an untouched output cannot pass for a value
    // read.
    float alpha = -1;
    EXPECT_TRUE(anim->TryGetAnimatedFloat("body/armL", "alpha", alpha));
    EXPECT_FLOAT_EQ(alpha, 0.5f);
}

// Six frames play the missing path, yet one warning in all is expected. The root's curve goes on:
// 1.5 s loops to 0.5 s, and half of 4 is 2.
TEST_F(PlayerTest, AMissingChildIsSkippedWithOneWarning) {
    LogCatcher log;
    anim->AddClip(MakeClip("wave", 1, WrapMode::Loop,
                           {CurveDef{"body/tail", AnimatedProperty::EulerZ, {{0, 0}, {1, 40}}},
                            CurveDef{"", AnimatedProperty::PositionX, {{0, 0}, {1, 4}}}}));
    anim->Play("wave");
    Run(6);
    EXPECT_FLOAT_EQ(X(), 2);
    EXPECT_EQ(log.Warnings("anim"), 1);
    EXPECT_TRUE(log.Mentions("body/tail"));
}

// The frame before Destroy lets the curve drive the arm, so the player loses a target it has
// already used. The root's curve must carry on, reaching x 2 at 0.5 s.
TEST_F(PlayerTest, ADestroyedTargetIsLeftAlone) {
    anim->AddClip(MakeClip("wave", 1, WrapMode::Loop,
                           {CurveDef{"body/armL", AnimatedProperty::EulerZ, {{0, 0}, {1, 40}}},
                            CurveDef{"", AnimatedProperty::PositionX, {{0, 0}, {1, 4}}}}));
    anim->Play("wave");
    Run(1);
    world.Destroy(arm);
    Run(1);
    EXPECT_FLOAT_EQ(X(), 2);
}

// frames counts from the CrossFade call, not from the row before.
struct FadeRow {
    int frames;
    float x, y, weightA, weightB;
    bool aPlaying;
};

// Single-key curves hold one value, so changes in the blend come from the weights alone. One frame
// into the 1 s fade B weighs 0.25: x is 0.75 x 0 + 0.25 x 10 = 2.5 and y is 0.75 x 3 + 0.25 x 7 =
// 4. On the fourth frame B has full weight and A stops.
TEST_F(PlayerTest, CrossFadeMovesTheWeightsLinearlyAndStopsTheOldClip) {
    root->transform().SetLocalPosition({0, 3, 0});
    // A holds x at 0 and leaves y alone; B holds x at 10 and y at 7.
    anim->AddClip(MakeClip("A", 1, WrapMode::Loop, {CurveDef{"", AnimatedProperty::PositionX, {{0, 0}}}}));
    anim->AddClip(MakeClip(
        "B", 1, WrapMode::Loop,
        {CurveDef{"", AnimatedProperty::PositionX, {{0, 10}}}, CurveDef{"", AnimatedProperty::PositionY, {{0, 7}}}}));
    anim->Play("A");
    Run(1);
    anim->CrossFade("B", 1.0f);
    EXPECT_TRUE(anim->IsPlaying("A"));
    EXPECT_TRUE(anim->IsPlaying("B"));
    // y is only in B: the rest of its weight comes from the pose before animation (3).
    const FadeRow rows[] = {{1, 2.5f, 4, 0.75f, 0.25f, true},
                            {2, 5, 5, 0.5f, 0.5f, true},
                            {3, 7.5f, 6, 0.25f, 0.75f, true},
                            {4, 10, 7, 0, 1, false},
                            {6, 10, 7, 0, 1, false}};
    int done = 0;
    for (const FadeRow& r : rows) {
        // Rows hold running totals, so each runs just the difference. The last adds two frames to
        // check that the result stays put.
        Run(r.frames - done);
        done = r.frames;
        EXPECT_FLOAT_EQ(X(), r.x) << "after " << r.frames;
        EXPECT_FLOAT_EQ(root->transform().localPosition().y, r.y) << "after " << r.frames;
        EXPECT_FLOAT_EQ(anim->GetState("A")->weight, r.weightA) << "after " << r.frames;
        EXPECT_FLOAT_EQ(anim->GetState("B")->weight, r.weightB) << "after " << r.frames;
        EXPECT_EQ(anim->IsPlaying("A"), r.aPlaying) << "after " << r.frames;
    }
    EXPECT_FLOAT_EQ(anim->GetState("A")->time, 0);  // rewound when it stopped
}

// No frame runs here: with a 0 s fade the old clip is stopped and the new weight is 1 as soon as
// CrossFade returns.
TEST_F(PlayerTest, CrossFadeWithNoLengthIsPlay) {
    anim->AddClip(RampClip("a", 2, WrapMode::Loop));
    anim->AddClip(RampClip("b", 2, WrapMode::Loop));
    anim->Play("a");
    anim->CrossFade("b", 0);
    EXPECT_FALSE(anim->IsPlaying("a"));
    EXPECT_FLOAT_EQ(anim->GetState("b")->weight, 1);
}

// Time is frozen in mid-fade, with b at weight 0.25, so a fade running on unscaled time would be
// caught. At scale 0.5 a frame then adds 0.125 s.
TEST_F(PlayerTest, TimeScaleZeroFreezesPlaybackAndFades) {
    anim->AddClip(RampClip("a", 2, WrapMode::Loop));
    anim->AddClip(RampClip("b", 2, WrapMode::Loop));
    anim->Play("a");
    Run(2);
    anim->CrossFade("b", 1);
    Run(1);
    const float x = X(), ta = anim->GetState("a")->time, wb = anim->GetState("b")->weight;
    Time::SetTimeScale(0);
    Run(10);
    EXPECT_FLOAT_EQ(X(), x);
    EXPECT_FLOAT_EQ(anim->GetState("a")->time, ta);
    EXPECT_FLOAT_EQ(anim->GetState("b")->weight, wb);
    Time::SetTimeScale(0.5f);
    Run(1);
    EXPECT_FLOAT_EQ(anim->GetState("a")->time, ta + 0.125f);
}

TEST_F(PlayerTest, UnscaledTimeRunsWhileTheGameIsPaused) {
    anim->useUnscaledTime = true;
    anim->AddClip(RampClip("count", 4, WrapMode::Once));
    anim->Play("count");
    Time::SetTimeScale(0);
    Run(4);
    EXPECT_FLOAT_EQ(X(), 10);
}

// Both breaks leave the clip time as it was: 0.25 s before, 0.5 s after the first, 0.75 s after
// the second. The clip resumes without another Play.
TEST_F(PlayerTest, ADisabledPlayerOrHiddenObjectDoesNotAdvance) {
    anim->AddClip(RampClip("run", 2, WrapMode::Loop));
    anim->Play("run");
    Run(1);
    anim->SetEnabled(false);
    Run(3);
    EXPECT_FLOAT_EQ(X(), 2.5f);
    anim->SetEnabled(true);
    Run(1);
    EXPECT_FLOAT_EQ(X(), 5);
    root->SetActive(false);
    Run(3);
    EXPECT_FLOAT_EQ(anim->GetState("run")->time, 0.5f);
    root->SetActive(true);
    Run(1);
    EXPECT_FLOAT_EQ(X(), 7.5f);
}

// One warning comes from Play and one from CrossFade. The Play without a name runs after the count
// is read, so its logging is not checked.
TEST_F(PlayerTest, UnknownClipsAreReportedAndChangeNothing) {
    LogCatcher log;
    anim->AddClip(RampClip("run", 2, WrapMode::Loop));
    anim->Play("run");
    EXPECT_FALSE(anim->Play("fly"));
    anim->CrossFade("fly", 0.2f);
    EXPECT_TRUE(anim->IsPlaying("run"));
    EXPECT_FALSE(anim->IsPlaying("fly"));
    EXPECT_EQ(log.Warnings("anim"), 2);
    EXPECT_FALSE(anim->Play());  // no default clip
}

// Nothing calls Play; the copy starts from its default clip. The template has one too and is in
// the same world, so the prefab mark is what keeps it still.
TEST_F(PlayerTest, TheDefaultClipPlaysByItselfOnTemplateCopies) {
    GameObject* prefab = world.CreateObject("coinTemplate");
    prefab->MarkPrefab(true);
    auto* a = prefab->AddComponent<Animation>();
    a->clip = RampClip("spin", 1, WrapMode::Loop);
    GameObject* copy = world.Instantiate(prefab);
    Run(1);
    auto* ca = copy->GetComponent<Animation>();
    ASSERT_TRUE(ca);
    EXPECT_TRUE(ca->IsPlaying("spin"));
    EXPECT_FLOAT_EQ(copy->transform().localPosition().x, 2.5f);
    EXPECT_FALSE(a->isPlaying());  // the template itself never plays
    EXPECT_FLOAT_EQ(prefab->transform().localPosition().x, 0);
}

// The fixture adds the player before a clip is set, so the automatic start cannot be settled in
// AddComponent. quiet turns playAutomatically off before its own first frame, in time to prevent
// the start.
TEST_F(PlayerTest, ADefaultClipSetAfterAddingPlaysFromTheFirstFrame) {
    anim->clip = RampClip("idle", 2, WrapMode::Loop);
    Run(1);
    EXPECT_TRUE(anim->IsPlaying("idle"));
    anim->playAutomatically = false;
    GameObject* other = world.CreateObject("other");
    auto* quiet = other->AddComponent<Animation>();
    quiet->playAutomatically = false;
    quiet->clip = RampClip("idle", 2, WrapMode::Loop);
    Run(1);
    EXPECT_FALSE(quiet->isPlaying());
}

// ------------------------------------------------------------------ events

struct EventLog : Component, AnimationEventReceiver {
    TD_COMPONENT(EventLog)
public:
    std::vector<std::pair<std::string, long long>> got;  // name, frame
    void OnAnimationEvent(const AnimationEvent& e) override { got.emplace_back(e.functionName, Time::frameCount()); }
};

// Events at 0, 0.5 and 1 s fall in frames 1, 2 and 4. The one at the very end still fires in the
// frame that stops the clip. The frames after that would show a repeat.
TEST_F(PlayerTest, EventsOfAOnceClipFireOnceEachAtTheirFrame) {
    auto* log = root->AddComponent<EventLog>();
    auto c = RampClip("close", 1, WrapMode::Once);
    c->events = {Ev(0, "Begin"), Ev(0.5f, "Middle"), Ev(1, "Hide")};
    anim->AddClip(c);
    anim->Play("close");
    Run(8);
    using Got = std::vector<std::pair<std::string, long long>>;
    EXPECT_EQ(log->got, (Got{{"Begin", 1}, {"Middle", 2}, {"Hide", 4}}));
}

// Half a second into each 1 s cycle means frames 2, 6 and 10. The receiver component and the
// onEvent callback both get each event; neither replaces the other.
TEST_F(PlayerTest, EventsOfALoopFireEveryCycle) {
    auto* log = root->AddComponent<EventLog>();
    std::vector<std::string> viaCallback;
    // Holds viaCallback by reference, so no frame may run once this test body has returned.
    anim->onEvent = [&](const AnimationEvent& e) { viaCallback.push_back(e.functionName); };
    auto c = RampClip("run", 1, WrapMode::Loop);
    c->events = {Ev(0.5f, "Step")};
    anim->AddClip(c);
    anim->Play("run");
    Run(10);  // 2.5 s: 0.5, 1.5, 2.5
    ASSERT_EQ(log->got.size(), 3u);
    EXPECT_EQ(log->got[0].second, 2);
    EXPECT_EQ(log->got[2].second, 10);
    EXPECT_EQ(viaCallback.size(), 3u);
}

// Both events are due in the first frame. The handler of the first hides the object, so the second
// must be dropped, and the later frames must not deliver it.
TEST_F(PlayerTest, AnEventThatHidesItsObjectStopsTheRest) {
    struct Hider : Component, AnimationEventReceiver {
        TD_COMPONENT(Hider)
    public:
        int calls = 0;
        void OnAnimationEvent(const AnimationEvent&) override {
            ++calls;
            gameObject()->SetActive(false);
        }
    };
    auto* hider = root->AddComponent<Hider>();
    auto c = RampClip("close", 0.25f, WrapMode::Once);
    c->events = {Ev(0.25f, "DeactiveBox"), Ev(0.25f, "PlayAudioShow")};
    anim->AddClip(c);
    anim->Play("close");
    Run(3);
    EXPECT_EQ(hider->calls, 1);
    EXPECT_FALSE(root->activeSelf());
}

}  // namespace
}  // namespace td
