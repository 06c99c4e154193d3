/*
 * Holds the process-wide lists of live players and animators and drives them from a single
 * callback installed per engine. The callback passes the engine's world and both clock deltas to
 * Step, which walks the players, then the animators, and picks for each the delta it runs on.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationRegistry.h"
#include "engine/anim/Animator.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"

namespace td {

namespace {
PerEngineSystem<>& Installed() {
    static PerEngineSystem<> installed;
    return installed;
}

void StepEngine(Engine& e, int&) { AnimationSystem::Step(e.world(), e.clock().deltaTime, e.clock().unscaledDelta); }

// The lists are shared by every world, so an entry whose object lives in another world is skipped
// here. The object pointer is tested first because the later checks dereference it.
template <class T>
bool Steppable(T* c, World& world) {
    GameObject* o = c->gameObject();
    return o && &o->world() == &world && c->IsActiveAndEnabled() && !o->IsDestroyed();
}
}  // namespace

namespace detail {
LiveList<Animation>& AnimationRegistry::Players() {
    static LiveList<Animation> list;
    return list;
}
LiveList<Animator>& AnimationRegistry::Animators() {
    static LiveList<Animator> list;
    return list;
}
void AnimationRegistry::EnsureSystem() {
    // With no current engine nothing is installed; a component enabled then is listed, and a later
    // enable tries again.
    if (Engine* e = Engine::Current()) AnimationSystem::Install(*e);
}
}  // namespace detail

void AnimationSystem::Install(Engine& engine) { Installed().Install(engine, Engine::Phase::AfterUpdate, &StepEngine); }

bool AnimationSystem::IsInstalled(const Engine& engine) { return Installed().IsInstalled(engine); }

void AnimationSystem::Step(World& world, float dt, float unscaledDt) {
    detail::AnimationRegistry::Players().ForEach([&](Animation* a) {
        if (Steppable(a, world)) a->Step(a->useUnscaledTime ? unscaledDt : dt);
    });
    detail::AnimationRegistry::Animators().ForEach([&](Animator* a) {
        if (Steppable(a, world)) a->Step(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDt : dt);
    });
}

}  // namespace td
