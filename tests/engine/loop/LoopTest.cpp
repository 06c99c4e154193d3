/*
 * Runs a real Engine one hand-sized frame at a time and checks what ran, when and how often. The
 * order test reads a shared log that component hooks and system lambdas append to; the other tests
 * compare counters, pending calls and routine progress after a known stretch of game or real time.
 * Frame lengths are passed in, so nothing depends on the wall clock. Waits are usually overshot by
 * a frame, which keeps float rounding from deciding a result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/Engine.h"

namespace td {
namespace {

std::vector<std::string>* gLog = nullptr;
void Say(const std::string& s) {
    if (gLog) gLog->push_back(s);
}

class Orders : public Component {
    TD_COMPONENT(Orders)
public:
    // The zero-delay call is only queued here, while the routine's body runs at once up to its
    // first co_await. That is why RoutineBegin directly follows Start in the expected log and
    // Delayed comes after Update.
    void Start() override {
        Say("Start");
        Invoke("Delayed", 0, [] { Say("Delayed"); });
        StartRoutine(Body());
    }
    void FixedUpdate() override { Say("Fixed"); }
    void Update() override { Say("Update"); }
    void LateUpdate() override { Say("Late"); }
    Routine Body() {
        Say("RoutineBegin");
        co_await NextFrame{};
        Say("RoutineResumed");
    }
};

struct LoopTest : ::testing::Test {
    Engine engine;
    // Bound to the engine, so it must stay declared after it.
    World& world = engine.world();
    std::vector<std::string> log;
    void SetUp() override { gLog = &log; }
    // The log is destroyed before the engine, being declared later, so the pointer is cleared
    // first and a late Say finds null instead of a dead vector.
    void TearDown() override { gLog = nullptr; }
};

TEST_F(LoopTest, OneFrameRunsInTheDocumentedOrder) {
    GameObject* o = world.CreateObject("o");
    o->AddComponent<Orders>();
    engine.AddSystem(Engine::Phase::Input, [] { Say("Input"); });
    engine.AddSystem(Engine::Phase::AfterUpdate, [] { Say("Anim"); });
    engine.Frame(0.02);
    // A call due now runs in this frame's delayed phase, after every Update.
    EXPECT_EQ(log, (std::vector<std::string>{"Input", "Start", "RoutineBegin", "Fixed", "Update", "Delayed", "Anim",
                                             "Late"}));
    log.clear();
    engine.Frame(0.02);
    // Start and the one-shot Delayed do not recur, and a routine waiting on NextFrame resumes
    // between Update and the AfterUpdate systems.
    EXPECT_EQ(log, (std::vector<std::string>{"Input", "Fixed", "Update", "RoutineResumed", "Anim", "Late"}));
}

TEST_F(LoopTest, FixedStepsCountWholeTicksOfGameTime) {
    // 60 frames a second for 3 s: exactly 150 steps, none lost to rounding.
    for (int i = 0; i < 180; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.clock().fixedSteps, 150);
    Time::SetTimeScale(0);
    for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.clock().fixedSteps, 150);
    Time::SetTimeScale(0.5f);
    for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60.0);
    // One real second at half speed is 0.5 s of game time, so 25 more steps of 0.02 s on top of
    // 150.
    EXPECT_EQ(engine.clock().fixedSteps, 175);
}

class Caller : public Component {
    TD_COMPONENT(Caller)
public:
    int fired = 0, repeated = 0;
};

TEST_F(LoopTest, DelayedCallsFreezeAtTimeScaleZeroAndCancelByName) {
    GameObject* o = world.CreateObject("o");
    auto* c = o->AddComponent<Caller>();
    c->Invoke("Hide", 0.5f, [c] { c->fired++; });
    // Adds 100 so that a failed cancel would show up as 101 rather than pass for the single
    // expected call.
    c->Invoke("Other", 0.5f, [c] { c->fired += 100; });
    EXPECT_TRUE(c->IsInvoking("Hide"));
    for (int i = 0; i < 15; ++i) engine.Frame(0.02);  // 0.3 s
    Time::SetTimeScale(0);
    for (int i = 0; i < 100; ++i) engine.Frame(0.02);  // 2 s of real time, none of game time
    EXPECT_EQ(c->fired, 0);
    Time::SetTimeScale(1);
    c->CancelInvoke("Other");
    EXPECT_FALSE(c->IsInvoking("Other"));
    EXPECT_TRUE(c->IsInvoking("Hide"));
    // 0.3 s had passed before the pause; 0.22 s more takes it past the 0.5 s delay.
    for (int i = 0; i < 11; ++i) engine.Frame(0.02);
    EXPECT_EQ(c->fired, 1);
    EXPECT_FALSE(c->IsInvoking("Hide"));
}

TEST_F(LoopTest, RepeatingCallsAndCancelAll) {
    GameObject* o = world.CreateObject("o");
    auto* c = o->AddComponent<Caller>();
    c->InvokeRepeating("Tick", 0.1f, 0.1f, [c] { c->repeated++; });
    c->Invoke("Once", 1.0f, [c] { c->fired++; });
    for (int i = 0; i < 26; ++i) engine.Frame(0.02);  // 0.52 s
    // Due at 0.1, 0.2, 0.3, 0.4 and 0.5 s.
    EXPECT_EQ(c->repeated, 5);
    // Without a name it drops both calls; the frames below run well past the 1 s at which Once was
    // due.
    c->CancelInvoke();
    for (int i = 0; i < 100; ++i) engine.Frame(0.02);
    EXPECT_EQ(c->repeated, 5);
    EXPECT_EQ(c->fired, 0);
}

TEST_F(LoopTest, DestroyedObjectsDropTheirDelayedCallsAndRoutines) {
    GameObject* o = world.CreateObject("o");
    auto* c = o->AddComponent<Caller>();
    int hits = 0;
    c->Invoke("Late", 0.1f, [&] { hits++; });
    // The counter is passed as a parameter because the coroutine frame keeps parameters, whereas
    // captures would die with the temporary lambda at the end of this statement.
    c->StartRoutine([](int& h) -> Routine {
        co_await WaitForSeconds{0.1f};
        h++;
    }(hits));
    world.Destroy(o);
    for (int i = 0; i < 20; ++i) engine.Frame(0.02);
    EXPECT_EQ(hits, 0);
    // Zero counts show that the entries were removed, not merely skipped when due.
    EXPECT_EQ(engine.scheduler().PendingCount(), 0u);
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
}

TEST_F(LoopTest, RoutinesWaitInGameOrRealTime) {
    GameObject* o = world.CreateObject("o");
    auto* c = o->AddComponent<Caller>();
    std::vector<std::string> seen;
    c->StartRoutine([](std::vector<std::string>& s) -> Routine {
        co_await WaitForSecondsRealtime{0.2f};
        s.push_back("real");
        co_await WaitForSeconds{0.2f};
        s.push_back("game");
    }(seen));
    Time::SetTimeScale(0);
    for (int i = 0; i < 11; ++i) engine.Frame(0.02);
    EXPECT_EQ(seen, std::vector<std::string>{"real"});  // real time runs while paused
    for (int i = 0; i < 50; ++i) engine.Frame(0.02);
    EXPECT_EQ(seen.size(), 1u);  // game time does not
    Time::SetTimeScale(1);
    for (int i = 0; i < 11; ++i) engine.Frame(0.02);
    EXPECT_EQ(seen, (std::vector<std::string>{"real", "game"}));
}

TEST_F(LoopTest, DeactivationStopsRoutinesButNotDelayedCalls) {
    GameObject* o = world.CreateObject("o");
    auto* c = o->AddComponent<Caller>();
    int routineHits = 0;
    c->StartRoutine([](int& h) -> Routine {
        for (;;) {
            co_await NextFrame{};
            h++;
        }
    }(routineHits));
    c->Invoke("Later", 0.1f, [c] { c->fired++; });
    engine.Frame(0.02);
    engine.Frame(0.02);
    // Must be above zero, or the unchanged count below would prove nothing.
    int before = routineHits;
    EXPECT_GT(before, 0);
    o->SetActive(false);
    for (int i = 0; i < 10; ++i) engine.Frame(0.02);
    EXPECT_EQ(routineHits, before);
    EXPECT_EQ(c->fired, 1);
}

}  // namespace
}  // namespace td
