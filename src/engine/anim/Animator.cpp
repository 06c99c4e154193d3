/*
 * Runs a state machine over animation clips. Step advances the current state, and the next one
 * during a cross-fade, queues the clip events passed, tries transitions when no fade is running,
 * writes the blended pose and then delivers the events. The controller is installed lazily:
 * queries, setters and Step go through InstallController or Ready, which rebuild the parameter
 * values and state slots when another controller has been assigned. Helpers that take a state
 * index rely on that having happened. Play, CrossFade and the transitions all start a state
 * through Enter.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationRegistry.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"

namespace td {

namespace {
// Name getters return references, so their empty answer needs a string that outlives the call.
const std::string kNoName;

const char* OwnerName(const Component* c) { return c->gameObject() ? c->gameObject()->name().c_str() : "?"; }

const char* ParamTypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}
}  // namespace

// Copies the settings only. The clone has no installed controller yet, so its first use installs
// one and gives it default parameter values and the default state, whatever the original was
// doing.
Animator::Animator(const Animator& o)
    : Component(o),
      runtimeAnimatorController(o.runtimeAnimatorController),
      speed(o.speed),
      updateMode(o.updateMode),
      keepStateOnDisable(o.keepStateOnDisable) {}

// Removes itself here as well as in OnDisable, so the live list cannot keep a pointer to a
// destroyed animator.
Animator::~Animator() { detail::AnimationRegistry::Animators().Remove(this); }

void Animator::OnEnable() {
    detail::AnimationRegistry::Animators().Add(this);
    detail::AnimationRegistry::EnsureSystem();
    // Clearing the slots sets their state to -1, which makes the next Ready enter the default
    // state. Parameter values are left alone.
    if (resetOnEnable_) {
        resetOnEnable_ = false;
        current_ = {};
        next_ = {};
        inTransition_ = false;
    }
}

void Animator::OnDisable() {
    // The reset is only noted here and carried out by the next OnEnable, so until then state
    // queries still answer with the old state.
    detail::AnimationRegistry::Animators().Remove(this);
    // Still enabled: the object went inactive (or away), not the component.
    if (enabled() && !keepStateOnDisable) resetOnEnable_ = true;
}

// ------------------------------------------------------------------ set-up

bool Animator::InstallController() const {
    // Compared by pointer, so assigning a different controller takes effect at the next use and
    // discards the parameter values, both slots and the mixer's bindings.
    if (runtimeAnimatorController != source_) {
        source_ = runtimeAnimatorController;
        active_ = source_;
        // Finish runs on a private copy, leaving the assigned controller as it was. source_ keeps
        // the assigned pointer, otherwise the comparison above would differ on every call and
        // reinstall each time.
        if (active_ && !active_->finished()) {
            auto copy = std::make_shared<AnimatorController>(*active_);
            copy->Finish();
            active_ = std::move(copy);
        }
        values_.clear();
        // values_ runs parallel to active_->parameters: one index serves both, and the two must be
        // rebuilt together.
        if (active_)
            for (const AnimatorParameter& p : active_->parameters)
                values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
        current_ = {};
        next_ = {};
        inTransition_ = false;
        mixer_.Reset();
    }
    return active_ != nullptr;
}

bool Animator::Ready() const {
    if (!InstallController() || active_->states.empty()) return false;
    if (current_.state < 0) current_ = {active_->defaultStateIndex(), 0, true};
    return true;
}

// Finds a parameter of exactly the given type. On failure it returns null and leaves index at -1,
// so callers test the pointer before indexing values_.
const AnimatorParameter* Animator::Param(std::string_view name, AnimatorParameterType type, int& index) const {
    index = -1;
    if (!InstallController()) {
        TD_LOG_WARN("anim", "animator on '%s' has no controller (parameter '%.*s')", OwnerName(this),
                    static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    int i = active_->ParameterIndex(name);
    if (i < 0) {
        TD_LOG_WARN("anim", "animator on '%s': no parameter '%.*s'", OwnerName(this), static_cast<int>(name.size()),
                    name.data());
        return nullptr;
    }
    const AnimatorParameter& p = active_->parameters[static_cast<size_t>(i)];
    if (p.type != type) {
        TD_LOG_WARN("anim", "animator on '%s': parameter '%.*s' is a %s, not a %s", OwnerName(this),
                    static_cast<int>(name.size()), name.data(), ParamTypeName(p.type), ParamTypeName(type));
        return nullptr;
    }
    index = i;
    return &p;
}

// ------------------------------------------------------------------ parameters

void Animator::SetTrigger(std::string_view name) {
    int i;
    if (Param(name, AnimatorParameterType::Trigger, i)) values_[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    int i;
    if (Param(name, AnimatorParameterType::Trigger, i)) values_[static_cast<size_t>(i)].b = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i;
    if (Param(name, AnimatorParameterType::Bool, i)) values_[static_cast<size_t>(i)].b = value;
}

bool Animator::GetBool(std::string_view name) const {
    if (!InstallController()) return false;
    int i = active_->ParameterIndex(name);
    if (i < 0) return false;
    // Looked up without Param, which accepts a single type, because both bools and triggers are
    // readable here.
    auto t = active_->parameters[static_cast<size_t>(i)].type;
    return (t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger) &&
           values_[static_cast<size_t>(i)].b;
}

void Animator::SetFloat(std::string_view name, float value) {
    int i;
    if (Param(name, AnimatorParameterType::Float, i)) values_[static_cast<size_t>(i)].f = value;
}

float Animator::GetFloat(std::string_view name) const {
    int i;
    return Param(name, AnimatorParameterType::Float, i) ? values_[static_cast<size_t>(i)].f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    int i;
    if (Param(name, AnimatorParameterType::Int, i)) values_[static_cast<size_t>(i)].i = value;
}

int Animator::GetInteger(std::string_view name) const {
    int i;
    return Param(name, AnimatorParameterType::Int, i) ? values_[static_cast<size_t>(i)].i : 0;
}

bool Animator::HasParameter(std::string_view name) const {
    return InstallController() && active_->ParameterIndex(name) >= 0;
}

// ------------------------------------------------------------------ state queries

const std::string& Animator::GetCurrentStateName() const {
    // Ready may itself enter the default state, so a query made before the first step already
    // names it.
    if (!Ready()) return kNoName;
    return active_->states[static_cast<size_t>(current_.state)].name;
}

bool Animator::IsInState(std::string_view name) const { return Ready() && GetCurrentStateName() == name; }

bool Animator::IsInTransition() const { return Ready() && inTransition_; }

const std::string& Animator::GetNextStateName() const {
    if (!Ready() || !inTransition_) return kNoName;
    return active_->states[static_cast<size_t>(next_.state)].name;
}

// Never returns 0, so normalized times can be divided by it. A state without a clip counts as one
// second long: at speed 1, an exit time of 0.5 is reached after half a second.
float Animator::StateLength(int state) const {
    const AnimationClipRef& c = active_->states[static_cast<size_t>(state)].clip;
    return c && c->length > 0 ? c->length : 1.0f;
}

bool Animator::StateLoops(int state) const {
    const AnimationClipRef& c = active_->states[static_cast<size_t>(state)].clip;
    return c && c->isLooping();
}

float Animator::StateSpeed(int state) const {
    const AnimatorStateDef& s = active_->states[static_cast<size_t>(state)];
    float v = s.speed;
    // The parameter multiplies the state's own speed: 2 with a parameter of 0.5 plays at 1. A
    // negative product runs the state backwards.
    if (s.speedParameterIndex >= 0) v *= values_[static_cast<size_t>(s.speedParameterIndex)].f;
    return v;
}

float Animator::GetCurrentStateNormalizedTime() const {
    // Not wrapped for loops: 5 seconds into a 2 second looping clip reads 2.5.
    return Ready() ? current_.time / StateLength(current_.state) : 0.0f;
}

float Animator::GetCurrentStateLength() const { return Ready() ? StateLength(current_.state) : 0.0f; }

// ------------------------------------------------------------------ control

void Animator::Enter(int state, float normalizedTime, float duration) {
    // Slots store seconds, so the normalized start is converted here: 0.5 in a 0.8 second clip
    // starts at 0.4.
    Slot s{state, normalizedTime * StateLength(state), true};
    // With a duration, current_ stays as the fade's source and only next_ is set; without one the
    // switch is immediate and drops a running fade. A fade overwrites next_, which is why
    // CrossFade first moves a running fade's destination into current_.
    if (duration > 0) {
        next_ = s;
        inTransition_ = true;
        transitionTime_ = 0;
        transitionDuration_ = duration;
    } else {
        current_ = s;
        next_ = {};
        inTransition_ = false;
    }
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!Ready()) {
        TD_LOG_WARN("anim", "animator on '%s' cannot play '%.*s': no controller or states", OwnerName(this),
                    static_cast<int>(stateName.size()), stateName.data());
        return;
    }
    int s = active_->StateIndex(stateName);
    if (s < 0) {
        TD_LOG_WARN("anim", "animator on '%s': no state '%.*s'", OwnerName(this), static_cast<int>(stateName.size()),
                    stateName.data());
        return;
    }
    Enter(s, normalizedTime, 0);
}

void Animator::CrossFade(std::string_view stateName, float seconds, float normalizedTime) {
    if (!Ready()) return;
    int s = active_->StateIndex(stateName);
    if (s < 0) {
        TD_LOG_WARN("anim", "animator on '%s': no state '%.*s'", OwnerName(this), static_cast<int>(stateName.size()),
                    stateName.data());
        return;
    }
    if (inTransition_) current_ = next_;  // a fade in progress is cut short at its destination
    Enter(s, normalizedTime, seconds);
}

void Animator::Rebind() {
    // Resetting the mixer makes the next Step bind the clips to the objects afresh. The controller
    // stays installed, so parameters keep their values.
    mixer_.Reset();
    current_ = {};
    next_ = {};
    inTransition_ = false;
}

// ------------------------------------------------------------------ stepping

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold, and an empty list passes. Integers are compared as floats against
    // the threshold.
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[static_cast<size_t>(c.parameterIndex)];
        const bool isInt =
            active_->parameters[static_cast<size_t>(c.parameterIndex)].type == AnimatorParameterType::Int;
        const float x = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v.b;
                break;
            case ConditionMode::IfNot:
                ok = !v.b;
                break;
            case ConditionMode::Greater:
                ok = x > c.threshold;
                break;
            case ConditionMode::Less:
                ok = x < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = x == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = x != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

namespace {
// Has the source reached the exit point (see AnimatorController.h)?
bool ExitReached(float exitTime, float prevNt, float nt, bool looping) {
    // A non-looping state, or an exit time of 1 or more, is measured against total time played, so
    // 2.5 on a loop means two and a half rounds.
    if (!looping || exitTime >= 1) return nt >= exitTime;
    if (nt - std::floor(nt) >= exitTime) return true;
    // Catches a step that jumps over the exit point into the next round. With exitTime 0.9, going
    // from 0.85 to 1.05 leaves a fraction of only 0.05, but floor(0.15) = 0 exceeds floor(-0.05) =
    // -1, so the exit counts as reached.
    return std::floor(nt - exitTime) > std::floor(prevNt - exitTime);  // crossed it going round
}
}  // namespace

bool Animator::TryTransitions(float prevNormalized) {
    const float nt = current_.time / StateLength(current_.state);
    const bool loops = StateLoops(current_.state);
    // Any-state transitions first, then those of the current state; in order within each.
    for (int pass = 0; pass < 2; ++pass)
        for (const AnimatorTransition& t : active_->transitions) {
            // A fromIndex of -1 marks an any-state transition.
            if (pass == 0 ? t.fromIndex != -1 : t.fromIndex != current_.state) continue;
            if (pass == 0 && t.toIndex == current_.state && !t.canTransitionToSelf) continue;
            if (t.hasExitTime && !ExitReached(t.exitTime, prevNormalized, nt, loops)) continue;
            if (!ConditionsHold(t)) continue;
            // Triggers are cleared only once the whole transition has passed, so one that fails on
            // another condition leaves them set. Returning right after Enter limits a step to one
            // transition.
            for (const AnimatorCondition& c : t.conditions)
                if (active_->parameters[static_cast<size_t>(c.parameterIndex)].type == AnimatorParameterType::Trigger)
                    values_[static_cast<size_t>(c.parameterIndex)].b = false;
            Enter(t.toIndex, t.offset, t.duration);
            return true;
        }
    return false;
}

void Animator::Advance(Slot& s, float dt) {
    const float step = dt * StateSpeed(s.state);
    const float from = s.time;
    s.time += step;
    // Only forward movement queues events. A state that stands still or runs backwards stays fresh
    // until its first forward step.
    if (step > 0) {
        const AnimationClipRef& c = active_->states[static_cast<size_t>(s.state)].clip;
        // Events are queued rather than sent, because a handler may change the state or controller
        // while Step is still using them.
        if (c)
            ForEachCrossedEvent(*c, from, s.time, s.fresh, c->wrapMode == WrapMode::Loop, [&](int index) {
                pending_.push_back({c, index});
            });
        s.fresh = false;
    }
}

void Animator::Step(float dt) {
    GameObject* root = gameObject();
    if (!root || !Ready()) return;
    // The test below also stops a negative product, so a negative animator speed freezes the
    // machine; only a state's speed can play backwards.
    dt *= speed;
    // A stopped clock (or speed 0) freezes the machine: no time, no transitions.
    if (!(dt > 0)) return;

    // Taken before the advance, so that the exit test can see what this step passed over.
    const float prevNt = current_.time / StateLength(current_.state);
    Advance(current_, dt);
    if (inTransition_) {
        Advance(next_, dt);
        transitionTime_ += dt;
        // The destination carries on with the time it gathered during the fade. Transitions are
        // not tried in this step, only from the next one on.
        if (transitionTime_ >= transitionDuration_) {
            current_ = next_;
            next_ = {};
            inTransition_ = false;
        }
    } else {
        // A state entered here is not advanced until the next step. With a fade its weight is
        // still 0, so this frame shows the source alone; without one, its starting pose shows at
        // once.
        TryTransitions(prevNt);
    }

    auto sampleTime = [&](const Slot& s) {
        const AnimationClipRef& c = active_->states[static_cast<size_t>(s.state)].clip;
        if (!c || !(c->length > 0)) return 0.0f;
        if (c->wrapMode == WrapMode::Loop) {
            // fmod keeps the sign, so a state playing backwards is shifted into range: -0.25 in a
            // 1 second clip samples 0.75.
            float t = std::fmod(s.time, c->length);
            return t < 0 ? t + c->length : t;
        }
        if (c->wrapMode == WrapMode::PingPong) {
            // One period is there and back. In a 1 second clip, time 1.3 is past the turn and
            // samples 2 - 1.3 = 0.7.
            float t = std::fmod(std::fabs(s.time), 2 * c->length);
            return t > c->length ? 2 * c->length - t : t;
        }
        return Clamp(s.time, 0, c->length);
    };
    auto add = [&](const Slot& s, float w) {
        const AnimationClipRef& c = active_->states[static_cast<size_t>(s.state)].clip;
        // A state without a clip adds nothing, so fading to or from one leaves the weights summing
        // to less than 1.
        if (c) mixer_.Add(mixer_.Bind(*root, c), sampleTime(s), w);
    };
    mixer_.Begin();
    if (inTransition_) {
        // 0.1 seconds into a 0.25 second fade gives the destination 0.4 and the source 0.6.
        float w = transitionDuration_ > 0 ? Clamp01(transitionTime_ / transitionDuration_) : 1.0f;
        add(current_, 1 - w);
        add(next_, w);
    } else {
        add(current_, 1);
    }
    mixer_.Apply();

    // Sent after the pose is written, so handlers see this frame's pose. A handler that disables
    // the animator or its object stops the loop, and the remaining events are dropped.
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (!IsActiveAndEnabled()) break;
        // Holds the clip for the length of the call, since the event passed on is a reference into
        // it.
        AnimationClipRef keep = pending_[i].clip;
        SendAnimationEvent(root, onEvent, keep->events[static_cast<size_t>(pending_[i].index)]);
    }
    pending_.clear();
}

}  // namespace td
