// The state-machine animator, driven through the engine's frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/loop/Engine.h"

namespace td {
namespace {

using testing::CurveDef;
using testing::Ev;
using testing::LogCatcher;
using testing::MakeClip;
using testing::RampClip;
using testing::RunFrames;

constexpr double kDt = 0.25;

// A 1 s clip with one key: x stays at one value and tells which state is posing the object. At
// speed 1 a frame is a quarter of its length.
AnimationClipRef Hold(const std::string& name, float x, WrapMode wrap = WrapMode::Loop) {
    return MakeClip(name, 1, wrap, {CurveDef{"", AnimatedProperty::PositionX, {{0, x}}}});
}

// Idle -TriOpen-> Open -TriClose-> Closed -(exit 1)-> Idle, and any -TriDie-> Die.
std::shared_ptr<AnimatorController> Dialog() {
    // Other tests reach into this machine by position: states[2] is Closed, and transitions.back()
    // is the one from any state to Die. Keep that order when adding to it.
    auto c = std::make_shared<AnimatorController>();
    c->name = "dialog";
    c->AddParameter("TriOpen", AnimatorParameterType::Trigger)
        .AddParameter("TriClose", AnimatorParameterType::Trigger)
        .AddParameter("TriDie", AnimatorParameterType::Trigger);
    c->AddState("Idle", Hold("idle", 0))
        .AddState("Open", RampClip("open", 1, WrapMode::Once))
        .AddState("Closed", Hold("closed", -5, WrapMode::Once))
        .AddState("Die", Hold("die", 99, WrapMode::Once));
    c->defaultState = "Idle";
    c->AddTransition("Idle", "Open").conditions = {{"TriOpen", ConditionMode::If}};
    c->AddTransition("Open", "Closed").conditions = {{"TriClose", ConditionMode::If}};
    auto& back = c->AddTransition("Closed", "Idle");
    back.hasExitTime = true;
    // With no condition beside it, the exit time alone sends Closed back to Idle, after four
    // frames.
    back.exitTime = 1;
    c->AddTransition("*", "Die").conditions = {{"TriDie", ConditionMode::If}};
    c->Finish();
    return c;
}

struct AnimatorTest : ::testing::Test {
    Engine engine;
    World& world = engine.world();
    GameObject* panel = world.CreateObject("panel");
    Animator* animator = panel->AddComponent<Animator>();

    float X() const { return panel->transform().localPosition().x; }
    void Run(int frames) { RunFrames(engine, frames, kDt); }
    void Use(std::shared_ptr<AnimatorController> c) { animator->runtimeAnimatorController = std::move(c); }
};

// The default state is current as soon as the controller is assigned, before a frame runs. Dialog
// has already called Finish, so the change to defaultState is followed by a second call.
TEST_F(AnimatorTest, StartsInTheDefaultState) {
    EXPECT_EQ(animator->GetCurrentStateName(), "");  // no controller yet
    auto c = Dialog();
    c->defaultState = "Open";
    c->Finish();
    Use(c);
    EXPECT_EQ(animator->GetCurrentStateName(), "Open");
    Run(2);
    EXPECT_FLOAT_EQ(X(), 5);
}

// SetTrigger changes no state by itself; the next frame takes the transition and clears the
// trigger. Left set, it would send Open back to Idle a frame later.
TEST_F(AnimatorTest, ATriggerTakesItsTransitionOnceAndIsConsumed) {
    auto c = Dialog();
    // Open goes back to Idle on the same trigger: a trigger left set would bounce.
    c->AddTransition("Open", "Idle").conditions = {{"TriOpen", ConditionMode::If}};
    c->Finish();
    Use(c);
    Run(1);
    animator->SetTrigger("TriOpen");
    EXPECT_TRUE(animator->GetBool("TriOpen"));
    Run(1);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_FALSE(animator->GetBool("TriOpen"));
    Run(2);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_FLOAT_EQ(X(), 5);  // entered at 0, two frames in
    animator->SetTrigger("TriOpen");
    Run(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

// TriClose stays set in Idle, where no transition asks for it, and is used one frame after Open is
// entered, so these frames take one transition each. In the second half ResetTrigger removes it in
// time and Open is kept.
TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionUsesItAndResetClearsIt) {
    Use(Dialog());
    animator->SetTrigger("TriClose");  // nothing leaves Idle on it
    Run(3);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_TRUE(animator->GetBool("TriClose"));
    animator->SetTrigger("TriOpen");
    Run(1);
    EXPECT_TRUE(animator->IsInState("Open"));
    Run(1);
    EXPECT_TRUE(animator->IsInState("Closed"));  // the waiting trigger

    animator->Play("Idle");
    animator->SetTrigger("TriClose");
    animator->ResetTrigger("TriClose");
    animator->SetTrigger("TriOpen");
    Run(3);
    EXPECT_TRUE(animator->IsInState("Open"));
}

// Three frames of the 1 s clip give 0.75 and the fourth reaches the exit time of 1. Idle is
// entered in that same frame, at time 0.
TEST_F(AnimatorTest, ExitTimeLeavesWhenTheSourceHasPlayedThatFar) {
    Use(Dialog());
    animator->Play("Closed");
    Run(3);  // normalized time 0.75
    EXPECT_TRUE(animator->IsInState("Closed"));
    EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(), 0.75f);
    Run(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(), 0);
}

// Exit time and condition must come together. The second frame reaches 0.5 while ready is false,
// so that chance passes. ready is set at 1.25, and the next frame reaches 1.5, the same point one
// cycle on.
TEST_F(AnimatorTest, ExitTimeOnALoopWaitsForThatPointOfTheCycleAndItsCondition) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("ready", AnimatorParameterType::Bool);
    c->AddState("Run", Hold("run", 0)).AddState("Stop", Hold("stop", 1));
    auto& t = c->AddTransition("Run", "Stop");
    t.hasExitTime = true;
    t.exitTime = 0.5f;
    t.conditions = {{"ready", ConditionMode::If}};
    c->Finish();
    Use(c);
    Run(5);  // 1.25 cycles: past 0.5 once, but not ready
    EXPECT_TRUE(animator->IsInState("Run"));
    animator->SetBool("ready", true);
    Run(1);  // 0.5 of the second cycle
    EXPECT_TRUE(animator->IsInState("Stop"));
}

// ready starts at 1, so the exit time is all there is to wait for: 0.5 after two frames is too
// early, 0.75 after three is enough.
TEST_F(AnimatorTest, ExitTimeBelowOneOnALoopIsNotReachedEarlyInTheCycle) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("ready", AnimatorParameterType::Bool, 1);
    c->AddState("Run", Hold("run", 0)).AddState("Stop", Hold("stop", 1));
    auto& t = c->AddTransition("Run", "Stop");
    t.hasExitTime = true;
    t.exitTime = 0.75f;
    t.conditions = {{"ready", ConditionMode::If}};
    c->Finish();
    Use(c);
    Run(2);
    EXPECT_TRUE(animator->IsInState("Run"));
    Run(1);
    EXPECT_TRUE(animator->IsInState("Stop"));

    // A long step that goes over the exit point into the next cycle still counts.
    animator->speed = 2;  // half a cycle a frame
    // At speed 2 the frames land on 0.5 and 1.0, either side of 0.75. At 1.0 the loop is back at
    // its start, so the position alone would miss the exit point; the stretch covered has to be
    // checked.
    animator->Play("Run");
    Run(1);  // normalized 0.5
    EXPECT_TRUE(animator->IsInState("Run"));
    Run(1);  // 1.0: 0.75 was passed on the way
    EXPECT_TRUE(animator->IsInState("Stop"));
}

// value is one float for all parameter types: ints are cast from it, and for bools nonzero means
// true. The If and IfNot rows leave threshold at 0.
struct ConditionCase {
    const char* what;
    AnimatorParameterType type;
    ConditionMode mode;
    float threshold;
    float value;  // bools: 0 or 1
    bool moves;
};

class Conditions : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(Conditions, DecideTheTransition) {
    const ConditionCase& k = GetParam();
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("p", k.type);
    c->AddState("Idle", Hold("idle", 0)).AddState("Moved", Hold("moved", 1));
    c->AddTransition("Idle", "Moved").conditions = {{"p", k.mode, k.threshold}};
    c->Finish();
    Use(c);
    // The setter has to match the declared type. A mismatched one is ignored, as
    // BadParameterUseIsReportedAndIgnored shows, and the row would then test the starting value.
    switch (k.type) {
        case AnimatorParameterType::Float:
            animator->SetFloat("p", k.value);
            break;
        case AnimatorParameterType::Int:
            animator->SetInteger("p", static_cast<int>(k.value));
            break;
        default:
            animator->SetBool("p", k.value != 0);
            break;
    }
    Run(2);
    EXPECT_EQ(animator->IsInState("Moved"), k.moves) << k.what;
}

using P = AnimatorParameterType;
using M = ConditionMode;
// Greater and Less are strict, so 0.5 against 0.5 moves for neither. The fractions are exact in
// binary, which keeps the equal rows truly equal.
INSTANTIATE_TEST_SUITE_P(
    Table, Conditions,
    ::testing::Values(ConditionCase{"float greater, equal to threshold", P::Float, M::Greater, 0.5f, 0.5f, false},
                      ConditionCase{"float greater, above", P::Float, M::Greater, 0.5f, 0.75f, true},
                      ConditionCase{"float less, below", P::Float, M::Less, 0.5f, 0.25f, true},
                      ConditionCase{"float less, equal to threshold", P::Float, M::Less, 0.5f, 0.5f, false},
                      ConditionCase{"int equals", P::Int, M::Equals, 3, 3, true},
                      ConditionCase{"int equals, other value", P::Int, M::Equals, 3, 2, false},
                      ConditionCase{"int not equal, same value", P::Int, M::NotEqual, 3, 3, false},
                      ConditionCase{"int not equal, other value", P::Int, M::NotEqual, 3, 4, true},
                      ConditionCase{"int greater", P::Int, M::Greater, 2, 3, true},
                      ConditionCase{"int less, negative", P::Int, M::Less, 0, -1, true},
                      ConditionCase{"bool if, true", P::Bool, M::If, 0, 1, true},
                      ConditionCase{"bool if, false", P::Bool, M::If, 0, 0, false},
                      ConditionCase{"bool if not, false", P::Bool, M::IfNot, 0, 0, true},
                      ConditionCase{"bool if not, true", P::Bool, M::IfNot, 0, 1, false}));

// Each condition is first tried alone: grounded with speed still 0, then speed 2 without grounded.
// With both, one frame is enough.
TEST_F(AnimatorTest, AllConditionsOfATransitionMustHold) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("grounded", P::Bool).AddParameter("speed", P::Float);
    c->AddState("Idle", Hold("idle", 0)).AddState("Run", Hold("run", 1));
    c->AddTransition("Idle", "Run").conditions = {{"grounded", M::If}, {"speed", M::Greater, 1}};
    c->Finish();
    Use(c);
    animator->SetBool("grounded", true);
    Run(2);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetBool("grounded", false);
    animator->SetFloat("speed", 2);
    Run(2);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetBool("grounded", true);
    Run(1);
    EXPECT_TRUE(animator->IsInState("Run"));
}

// The second TriDie comes while Die is current at 0.5. Reading 0.75 a frame later means its time
// ran on, where a re-entry would read 0. A transition that is not taken leaves its trigger set.
TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryStateButDoNotReenterTheirTarget) {
    Use(Dialog());
    animator->Play("Open");
    Run(1);
    animator->SetTrigger("TriDie");
    Run(1);
    EXPECT_TRUE(animator->IsInState("Die"));
    EXPECT_FLOAT_EQ(X(), 99);
    Run(2);
    animator->SetTrigger("TriDie");
    Run(1);
    EXPECT_TRUE(animator->IsInState("Die"));
    EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(), 0.75f);  // not restarted
    EXPECT_TRUE(animator->GetBool("TriDie"));                           // nor consumed
}

// back() is the any-state transition that Dialog adds last. With canTransitionToSelf on, the
// trigger takes Die from 0.5 back to 0 instead of on to 0.75.
TEST_F(AnimatorTest, AnAnyStateTransitionToSelfRestartsWhenAllowed) {
    auto c = Dialog();
    c->transitions.back().canTransitionToSelf = true;
    c->Finish();
    Use(c);
    animator->Play("Die");
    Run(2);
    animator->SetTrigger("TriDie");
    Run(1);
    EXPECT_TRUE(animator->IsInState("Die"));
    EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(), 0);
}

// The transition is taken during a frame and starts at weight 0, so x is still 0 after the first
// one. The second frame is 0.25 s of 0.5 s, giving x 5, and the third ends the fade at 10.
TEST_F(AnimatorTest, ATransitionWithADurationCrossFades) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("go", P::Trigger);
    c->AddState("A", Hold("a", 0)).AddState("B", Hold("b", 10));
    auto& t = c->AddTransition("A", "B");
    t.duration = 0.5f;
    t.conditions = {{"go", M::If}};
    c->Finish();
    Use(c);
    Run(1);
    animator->SetTrigger("go");
    Run(1);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->GetCurrentStateName(), "A");  // the source until the fade ends
    EXPECT_EQ(animator->GetNextStateName(), "B");
    EXPECT_FLOAT_EQ(X(), 0);
    Run(1);
    EXPECT_FLOAT_EQ(X(), 5);
    EXPECT_TRUE(animator->IsInState("A"));
    Run(1);
    EXPECT_TRUE(animator->IsInState("B"));
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->GetNextStateName(), "");
    EXPECT_FLOAT_EQ(X(), 10);
}

// Disabling freezes the state at 0.25 but SetTrigger is still accepted. The position set by hand
// shows that no pose is written, since Open would put x back at 2.5.
TEST_F(AnimatorTest, ADisabledAnimatorDoesNothingUntilEnabledAgain) {
    Use(Dialog());
    animator->Play("Open");
    Run(1);
    animator->SetEnabled(false);
    panel->transform().SetLocalPosition({42, 0, 0});
    animator->SetTrigger("TriClose");
    Run(4);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(), 0.25f);
    EXPECT_FLOAT_EQ(X(), 42);  // nothing written
    animator->SetEnabled(true);
    Run(1);
    EXPECT_TRUE(animator->IsInState("Closed"));  // the trigger set while disabled
}

// The name is read right after SetActive(true), before a frame can move the machine, so the reset
// must have happened by then. The trigger set afterwards opens the box from Idle, while in Open it
// has no transition to take.
TEST_F(AnimatorTest, HidingTheObjectReturnsToTheDefaultStateUnlessKept) {
    for (bool keep : {false, true}) {
        GameObject* box = world.CreateObject(keep ? "kept" : "reset");
        auto* a = box->AddComponent<Animator>();
        a->keepStateOnDisable = keep;
        a->runtimeAnimatorController = Dialog();
        a->SetTrigger("TriOpen");
        Run(2);
        ASSERT_TRUE(a->IsInState("Open"));
        box->SetActive(false);
        Run(1);
        box->SetActive(true);
        EXPECT_EQ(a->GetCurrentStateName(), keep ? "Open" : "Idle") << (keep ? "kept" : "reset");
        a->SetTrigger("TriOpen");
        Run(1);
        EXPECT_TRUE(a->IsInState("Open")) << (keep ? "kept" : "reset");
    }
}

// From 0.5, one frame brings the 1 s ramp to 0.75, so x is 7.5. An unknown state name warns and
// leaves the current state as it was.
TEST_F(AnimatorTest, PlayJumpsToAStateAtANormalizedTime) {
    LogCatcher log;
    Use(Dialog());
    animator->Play("Open", 0.5f);
    EXPECT_TRUE(animator->IsInState("Open"));
    Run(1);
    EXPECT_FLOAT_EQ(X(), 7.5f);
    animator->Play("Nowhere");
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_EQ(log.Warnings("anim"), 1);
}

// Two of four fade frames mix half of 0 with half of -5. This fade starts before the step, so its
// first frame already counts, unlike that of a transition taken within a frame. Closed has an exit
// time of its own, so a further frame here could lead on to Idle.
TEST_F(AnimatorTest, CrossFadeToAStateBlendsOverItsSeconds) {
    Use(Dialog());
    Run(1);
    animator->CrossFade("Closed", 1);
    Run(2);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(X(), -2.5f);
    Run(2);
    EXPECT_TRUE(animator->IsInState("Closed"));
}

// The animator's speed, the state's speed and the speed parameter are all factors, giving 1.5 s of
// clip time in two frames. The 4 s clip does not wrap by then, so x is 15.
TEST_F(AnimatorTest, SpeedsMultiply) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("runSpeed", P::Float, 1);
    c->AddState("Run", RampClip("run", 4, WrapMode::Loop), 0.5f);
    c->states[0].speedParameter = "runSpeed";
    c->Finish();
    Use(c);
    animator->speed = 2;
    animator->SetFloat("runSpeed", 3);
    Run(2);  // 0.5 s x 2 x 0.5 x 3
    EXPECT_FLOAT_EQ(X(), 15);
}

// The scaled animator stays at the 0.25 s of its first frame and its trigger waits. The unscaled
// one gets all five frames, 1.25 s, so its 1 s Once clip is past the end and holds x 10.
TEST_F(AnimatorTest, TimeScaleZeroFreezesUnlessOnUnscaledTime) {
    Use(Dialog());
    animator->Play("Open");
    GameObject* count = world.CreateObject("countdown");
    auto* unscaled = count->AddComponent<Animator>();
    unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
    unscaled->runtimeAnimatorController = Dialog();
    unscaled->Play("Open");
    Run(1);
    Time::SetTimeScale(0);
    animator->SetTrigger("TriClose");
    Run(4);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_FLOAT_EQ(X(), 2.5f);
    EXPECT_FLOAT_EQ(count->transform().localPosition().x, 10);
}

// Four calls warn: SetTrigger without a controller, SetTrigger with the misspelt name, and
// SetFloat and GetInteger on a trigger. GetBool may read a trigger and adds no warning; its false
// shows that the rejected SetFloat did not set it.
TEST_F(AnimatorTest, BadParameterUseIsReportedAndIgnored) {
    LogCatcher log;
    animator->SetTrigger("TriOpen");  // no controller yet
    Use(Dialog());
    animator->SetTrigger("TriOpne");
    animator->SetFloat("TriOpen", 1);
    EXPECT_EQ(animator->GetInteger("TriOpen"), 0);
    EXPECT_FALSE(animator->GetBool("TriOpen"));
    EXPECT_EQ(log.Warnings("anim"), 4);
    Run(2);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(animator->HasParameter("TriOpne"));
    EXPECT_TRUE(animator->HasParameter("TriOpen"));
}

TEST_F(AnimatorTest, EventsOfTheStateClipReachReceivers) {
    struct Receiver : Component, AnimationEventReceiver {
        TD_COMPONENT(Receiver)
    public:
        std::vector<std::string> got;
        void OnAnimationEvent(const AnimationEvent& e) override { got.push_back(e.functionName); }
    };
    auto* r = panel->AddComponent<Receiver>();
    // Hold returns the clip as const. The cast is allowed because MakeClip created the object
    // non-const, and each Hold call makes a new clip, so no other machine sees the change.
    auto clip = std::const_pointer_cast<AnimationClip>(Hold("closed", -5, WrapMode::Once));
    clip->events = {Ev(1, "DeactiveBox")};
    auto c = Dialog();
    c->states[2].clip = clip;
    c->Finish();
    Use(c);
    animator->Play("Closed");
    // The event at 1 s is due in the fourth frame, the same one in which the exit time sends
    // Closed to Idle. It must still arrive, and the fifth frame must not add another.
    Run(3);
    EXPECT_TRUE(r->got.empty());
    Run(2);
    EXPECT_EQ(r->got, (std::vector<std::string>{"DeactiveBox"}));
}

// ------------------------------------------------------------------ data

TEST(AnimatorControllerJson, BuildsAWorkingMachineAndDropsWhatCannotWork) {
    LogCatcher log;
    AnimationLibrary clips;
    // The library holds one clip, so the name "missing" cannot be found.
    clips.Add(RampClip("open", 1, WrapMode::Once));
    // Five transitions are dropped: unknown target state, unknown parameter, mode if on a float,
    // unknown mode, and one with neither condition nor exit time. Idle to Open, Open to Inline and
    // any state to Idle remain.
    auto c = AnimatorController::FromJsonText(R"({
        "name": "dialog", "defaultState": "Idle",
        "parameters": [{"name": "TriOpen", "type": "trigger"}, {"name": "level", "type": "int", "default": 2},
                       {"name": "fast", "type": "bool", "default": true}, {"name": "rate", "type": "float", "default": 1.5},
                       {"name": "odd", "type": "colour"}],
        "states": [{"name": "Idle"}, {"name": "Open", "clip": "open", "speed": 2},
                   {"name": "Gone", "clip": "missing"},
                   {"name": "Inline", "clip": {"name": "inline", "length": 1,
                                              "curves": [{"property": "localPosition.y", "keys": [[0, 3]]}]}}],
        "transitions": [
          {"from": "Idle", "to": "Open", "duration": 0, "conditions": [{"parameter": "TriOpen", "mode": "if"}]},
          {"from": "Open", "to": "Inline", "exitTime": 1},
          {"from": "Idle", "to": "Nowhere", "conditions": [{"parameter": "TriOpen"}]},
          {"from": "Idle", "to": "Open", "conditions": [{"parameter": "nothing", "mode": "if"}]},
          {"from": "Idle", "to": "Open", "conditions": [{"parameter": "rate", "mode": "if"}]},
          {"from": "Idle", "to": "Open", "conditions": [{"parameter": "rate", "mode": "sideways"}]},
          {"from": "Idle", "to": "Gone"},
          {"from": "*", "to": "Idle", "conditions": [{"parameter": "level", "mode": "equals", "threshold": 7}]}]
    })",
                                              &clips);
    ASSERT_TRUE(c);
    // The parameter of unknown type is dropped, but the state whose clip is missing stays, without
    // a clip.
    EXPECT_EQ(c->parameters.size(), 4u);
    EXPECT_EQ(c->states.size(), 4u);
    EXPECT_EQ(c->transitions.size(), 3u);
    EXPECT_FALSE(c->states[2].clip);
    // One for the parameter type, one for the missing clip and five for the dropped transitions.
    // It is a lower bound, so further messages do not fail the test.
    EXPECT_GE(log.Warnings("anim"), 7);

    Engine engine;
    GameObject* o = engine.world().CreateObject("panel");
    auto* a = o->AddComponent<Animator>();
    a->runtimeAnimatorController = c;
    EXPECT_EQ(a->GetInteger("level"), 2);
    EXPECT_TRUE(a->GetBool("fast"));
    EXPECT_FLOAT_EQ(a->GetFloat("rate"), 1.5f);
    // The built machine now runs: the trigger opens it, two frames at speed 2 play the whole 1 s
    // clip, and Inline then holds y at 3.
    a->SetTrigger("TriOpen");
    RunFrames(engine, 1, kDt);
    EXPECT_TRUE(a->IsInState("Open"));
    RunFrames(engine, 2, kDt);  // speed 2: the 1 s clip is done
    EXPECT_TRUE(a->IsInState("Inline"));
    RunFrames(engine, 1, kDt);
    EXPECT_FLOAT_EQ(o->transform().localPosition().y, 3);
    // level started at 2, so the any-state transition stayed quiet until now.
    a->SetInteger("level", 7);
    RunFrames(engine, 1, kDt);
    EXPECT_TRUE(a->IsInState("Idle"));
}

// The first text is valid JSON but not an object, and the second does not parse. Both give null,
// with two warnings in all.
TEST(AnimatorControllerJson, NotAControllerGivesNothing) {
    LogCatcher log;
    EXPECT_EQ(AnimatorController::FromJsonText("[]", nullptr), nullptr);
    EXPECT_EQ(AnimatorController::FromJsonText("{oops", nullptr), nullptr);
    EXPECT_EQ(log.Warnings("anim"), 2);
}

// A wrong default does not reject the machine: it warns once and falls back to state 0, A.
TEST(AnimatorControllerJson, AnUnknownDefaultStateFallsBackToTheFirst) {
    LogCatcher log;
    auto c = AnimatorController::FromJsonText(R"({"defaultState": "Nope", "states": [{"name": "A"}, {"name": "B"}]})",
                                              nullptr);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->defaultStateIndex(), 0);
    EXPECT_EQ(log.Warnings("anim"), 1);
}

}  // namespace
}  // namespace td
