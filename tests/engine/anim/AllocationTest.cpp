// Stepping players and animators allocates nothing once they are warmed up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/anim/AnimTestSupport.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "support/AllocationCount.h"

namespace td {
namespace {

using testing::CurveDef;
using testing::Ev;
using testing::MakeClip;
using testing::RampClip;

TEST(AnimationAllocations, NoneWhileSteppingAfterWarmUp) {
    Engine engine;
    World& world = engine.world();
    GameObject* hero = world.CreateObject("hero");
    world.CreateObject("armL", &hero->transform());
    auto* anim = hero->AddComponent<Animation>();
    // The tracks drive a child and the root, so two objects are written.
    auto run = MakeClip("run", 1, WrapMode::Loop,
                        {CurveDef{"armL", AnimatedProperty::EulerX, {{0, 0}, {0.5f, 30}, {1, 0}}},
                         CurveDef{"", AnimatedProperty::PositionY, {{0, 0}, {1, 1}}}});
    run->events = {Ev(0.5f, "Step")};
    anim->AddClip(run);
    anim->AddClip(RampClip("jump", 1, WrapMode::Loop));
    anim->Play("run");

    GameObject* panel = world.CreateObject("panel");
    auto* animator = panel->AddComponent<Animator>();
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("go", AnimatorParameterType::Bool);
    c->AddState("A", RampClip("a", 1, WrapMode::Loop)).AddState("B", RampClip("b", 1, WrapMode::Loop));
    auto& ab = c->AddTransition("A", "B");
    ab.conditions = {{"go", ConditionMode::If}};
    ab.duration = 0.5f;
    auto& ba = c->AddTransition("B", "A");
    ba.conditions = {{"go", ConditionMode::IfNot}};
    ba.duration = 0.5f;
    c->Finish();
    animator->runtimeAnimatorController = c;

    // A step is 0.125 s, so a 0.5 s fade takes four. Fades start on every eighth step, to jump at
    // i = 0 and to run at i = 8; go flips on every sixth, true at 0 and false at 6. Each blend
    // thus has time to finish before the next one starts.
    auto cycle = [&](int i) {
        // Fades and transitions back and forth, events every cycle.
        if (i % 8 == 0) anim->CrossFade(i % 16 == 0 ? "jump" : "run", 0.5f);
        if (i % 6 == 0) animator->SetBool("go", (i / 6) % 2 == 0);
        AnimationSystem::Step(world, 0.125f, 0.125f);
    };
    // The pattern repeats after 48 steps, the common multiple of 16 and 12, so 64 steps cover all
    // of it before counting starts.
    for (int i = 0; i < 64; ++i) cycle(i);  // every binding made, every buffer grown
    long allocations = 0;
    {
        // The counter has its own block and its result is copied out, so whatever EXPECT_EQ
        // allocates stays out of the count.
        test::AllocationCount count;
        for (int i = 0; i < 256; ++i) cycle(i);
        allocations = count.count();
    }
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace td
