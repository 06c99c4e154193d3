/*
 * Advances a set of named playback states, blends their clips into one pose and reports the clip
 * events that were passed. Step first runs WritePose, which moves times and fades, feeds the mixer
 * and queues events in pending_, and then SendEvents, which calls the handlers. Keeping the two
 * apart means handlers see the finished pose and may add or remove clips without disturbing the
 * loop over states_. The player is registered for stepping from OnEnable until OnDisable or
 * destruction.
 */
#include "engine/anim/Animation.h"

#include <cmath>

#include "engine/anim/AnimationRegistry.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"

namespace td {

// ------------------------------------------------------------------ state

float AnimationState::normalizedTime() const {
    // Not limited to 1: a looping state at 5 s in a 2 s clip reads 2.5. Without a clip, or with
    // one of no length, it is 0.
    float len = length();
    return len > 0 ? time / len : 0.0f;
}

void AnimationState::SetNormalizedTime(float t) { time = t * length(); }

WrapMode AnimationState::effectiveWrapMode() const {
    // The state's own mode wins, then the clip's; Once is used when both say Default.
    if (wrapMode != WrapMode::Default) return wrapMode;
    if (clip && clip->wrapMode != WrapMode::Default) return clip->wrapMode;
    return WrapMode::Once;
}

namespace {

// Fade settings are left alone here; Play and CrossFade set them anew when the state starts again.
void Halt(AnimationState& s) {
    s.enabled = false;
    s.time = 0;
    s.weight = 0;
}

// Where in the clip a state's play time lands under its wrap mode.
float ClipTime(float time, float len, WrapMode mode) {
    // Also keeps a zero length out of fmod, which would return NaN.
    if (!(len > 0)) return 0;
    switch (mode) {
        case WrapMode::Loop: {
            float t = std::fmod(time, len);
            // fmod keeps the sign of the time, so backward play needs the shift: -0.5 s in a 2 s
            // clip lands at 1.5.
            return t < 0 ? t + len : t;
        }
        case WrapMode::PingPong: {
            float t = std::fmod(std::fabs(time), 2 * len);
            // The second half of each round trip runs back: 3 s in a 2 s clip lands at 4 - 3 = 1.
            return t > len ? 2 * len - t : t;
        }
        default:
            return Clamp(time, 0, len);
    }
}

}  // namespace

// ------------------------------------------------------------------ player

Animation::Animation(const Animation& o)
    : Component(o), clip(o.clip), playAutomatically(o.playAutomatically), useUnscaledTime(o.useUnscaledTime) {
    // States are copied deeply, with time and enabled flag, so a clone carries on from the same
    // point. The mixer starts empty and binds to the clone's own objects, and queued events stay
    // behind.
    states_.reserve(o.states_.size());
    pending_.reserve(o.pending_.capacity());
    for (auto& s : o.states_) {
        auto copy = std::make_unique<AnimationState>(*s);
        states_.push_back(std::move(copy));
    }
}

// Covers a player destroyed while still registered, so the registry keeps no pointer to it.
Animation::~Animation() { detail::AnimationRegistry::Players().Remove(this); }

void Animation::OnEnable() {
    detail::AnimationRegistry::Players().Add(this);
    detail::AnimationRegistry::EnsureSystem();
    if (playAutomatically && clip && !isPlaying()) Play();
}

void Animation::Start() {
    // Catches a default clip set since OnEnable; the isPlaying test keeps a running clip from
    // being started twice.
    if (playAutomatically && clip && !isPlaying()) Play();
}

void Animation::OnDisable() { detail::AnimationRegistry::Players().Remove(this); }

void Animation::AddClip(AnimationClipRef c, std::string name) {
    if (!c) {
        TD_LOG_WARN("anim", "AddClip without a clip on '%s'", gameObject() ? gameObject()->name().c_str() : "?");
        return;
    }
    if (name.empty()) name = c->name;
    // Room for the events of a frame now rather than at the first one in play.
    if (!c->events.empty() && pending_.capacity() < 4) pending_.reserve(4);
    for (auto& s : states_)
        if (s->name == name) {
            *s = AnimationState{};
            s->name = std::move(name);
            s->clip = std::move(c);
            return;
        }
    auto s = std::make_unique<AnimationState>();
    s->name = std::move(name);
    s->clip = std::move(c);
    states_.push_back(std::move(s));
}

void Animation::RemoveClip(std::string_view name) {
    for (auto it = states_.begin(); it != states_.end(); ++it)
        if ((*it)->name == name) {
            // Destroys the state, so pointers to it from GetState must not be used afterwards.
            // Queued events hold their own clip reference and are still sent.
            states_.erase(it);
            return;
        }
}

AnimationClipRef Animation::GetClip(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s ? s->clip : nullptr;
}

AnimationState* Animation::GetState(std::string_view name) {
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

const AnimationState* Animation::GetState(std::string_view name) const {
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

bool Animation::Play() {
    if (!clip) return false;
    // A state already using the default clip's name is played as it is, even if it holds another
    // clip.
    if (!GetState(clip->name)) AddClip(clip);
    return Play(clip->name);
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = GetState(name);
    if (!target) {
        TD_LOG_WARN("anim", "no clip '%.*s' on '%s'", static_cast<int>(name.size()), name.data(),
                    gameObject() ? gameObject()->name().c_str() : "?");
        return false;
    }
    for (auto& s : states_)
        if (s.get() != target && s->enabled) Halt(*s);
    // Marks an event at the start time as still due. A state in mid-play is left alone, so its
    // events are not sent again.
    if (!target->enabled || target->time == 0) target->fresh_ = true;
    target->enabled = true;
    target->weight = 1;
    // Cancels a fade in progress, including one that would have stopped this state.
    target->targetWeight_ = 1;
    target->fadeRate_ = 0;
    target->stopWhenFaded_ = false;
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    // Zero, negative and NaN lengths switch at once, which also keeps the division below valid.
    if (!(fadeLength > 0)) {
        Play(name);
        return;
    }
    AnimationState* target = GetState(name);
    if (!target) {
        TD_LOG_WARN("anim", "no clip '%.*s' to fade to on '%s'", static_cast<int>(name.size()), name.data(),
                    gameObject() ? gameObject()->name().c_str() : "?");
        return;
    }
    const float rate = 1.0f / fadeLength;
    // A state already playing keeps its time and fades from its present weight: from 0.4 over 0.5
    // s the rate is 2 per second, so it is full after 0.3 s.
    if (!target->enabled) {
        target->enabled = true;
        target->weight = 0;
        target->fresh_ = true;
    }
    target->targetWeight_ = 1;
    target->fadeRate_ = rate;
    target->stopWhenFaded_ = false;
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled) continue;
        s->targetWeight_ = 0;
        s->fadeRate_ = rate;
        s->stopWhenFaded_ = true;
    }
}

void Animation::Stop() {
    for (auto& s : states_) Halt(*s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) Halt(*s);
}

void Animation::Rewind(std::string_view name) {
    // A following Play finds time 0 and so lets events at the start count again, even if the clip
    // never stopped.
    if (AnimationState* s = GetState(name)) s->time = 0;
}

bool Animation::isPlaying() const {
    for (auto& s : states_)
        if (s->enabled) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s && s->enabled;
}

void Animation::Sample() { WritePose(false, 0); }

void Animation::Step(float dt) {
    WritePose(true, dt);
    SendEvents();
}

void Animation::WritePose(bool advance, float dt) {
    GameObject* root = gameObject();
    if (!root) return;
    mixer_.Begin();
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        if (!s.enabled || !s.clip) continue;
        const float len = s.length();
        const WrapMode mode = s.effectiveWrapMode();
        const float from = s.time;
        const float step = dt * s.speed;
        bool ends = false;
        if (advance) {
            s.time += step;
            if (s.fadeRate_ > 0) {
                // Fades use dt without the state's speed, so a clip at double speed does not fade
                // faster.
                s.weight = MoveTowards(s.weight, s.targetWeight_, s.fadeRate_ * dt);
                if (s.weight == s.targetWeight_) s.fadeRate_ = 0;
            }
            // A step of 0, from a frozen clock or zero speed, never ends a clip. Backward play
            // ends at 0 instead of at the length.
            if ((mode == WrapMode::Once) && step != 0) ends = step > 0 ? s.time >= len : s.time <= 0;
        }
        // Has to come before Halt below, which clears time and weight; otherwise the last pose of
        // an ending clip would be lost.
        mixer_.Add(mixer_.Bind(*root, s.clip), ClipTime(s.time, len, mode), s.weight);
        // Events are queued only for forward play outside PingPong. Weight plays no part, so a
        // clip that is fading out still sends its events.
        if (advance && step > 0 && mode != WrapMode::PingPong) {
            const AnimationClipRef& c = s.clip;
            ForEachCrossedEvent(*c, from, s.time, s.fresh_, mode == WrapMode::Loop, [&](int index) {
                pending_.push_back({c, index});
            });
        }
        // Cleared only once time has moved, so a start event stays due through frames with no
        // step.
        if (advance && step != 0) s.fresh_ = false;
        if (ends || (s.stopWhenFaded_ && s.weight <= 0)) {
            Halt(s);
            s.fadeRate_ = 0;
            s.stopWhenFaded_ = false;
        }
    }
    mixer_.Apply();
}

void Animation::SendEvents() {
    if (pending_.empty()) return;
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (!IsActiveAndEnabled()) break;  // a handler switched us off
        // Holds the clip while its event is in use, since a handler may remove the clip or change
        // pending_. The loop goes by index for the same reason.
        AnimationClipRef keep = pending_[i].clip;
        const AnimationEvent& e = keep->events[static_cast<size_t>(pending_[i].index)];
        SendAnimationEvent(gameObject(), onEvent, e);
    }
    pending_.clear();
}

}  // namespace td
