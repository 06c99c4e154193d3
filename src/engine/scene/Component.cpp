#include "engine/scene/Component.h"

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace td {

std::function<void(Component*)>& ComponentFreedHook() {
    static std::function<void(Component*)> hook;
    return hook;
}

// Needs an attached component, as owner_ is not checked.
Transform& Component::transform() const { return owner_->transform(); }

bool Component::IsActiveAndEnabled() const { return liveEnabled_; }

// Before attachment only the flag is stored; GameObject::Attach refreshes activity and so applies
// it.
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) owner_->RefreshActivity();
}

void Component::StartAgain() {
    if (!started_) return;
    started_ = false;
    if (!owner_) return;
    owner_->world_->SyncLive(this);
    if (liveEnabled_) owner_->world_->startQueue_.push_back(this);
}

static Scheduler* ActiveScheduler() {
    Engine* e = Engine::Current();
    return e ? &e->scheduler() : nullptr;
}

// The scheduler takes an absolute due time: a delay of 1.5 at game time 12 is due at 13.5. A
// repeat of 0 marks a single call.
void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    if (auto* s = ActiveScheduler()) s->Invoke(this, name, Time::timeAsDouble() + delay, 0, std::move(fn));
}

void Component::InvokeRepeating(const std::string& name, float delay, float repeat, std::function<void()> fn) {
    if (auto* s = ActiveScheduler()) s->Invoke(this, name, Time::timeAsDouble() + delay, repeat, std::move(fn));
}

void Component::CancelInvoke(const std::string& name) {
    if (auto* s = ActiveScheduler()) s->Cancel(this, name);
}

void Component::CancelInvoke() {
    if (auto* s = ActiveScheduler()) s->Cancel(this);
}

bool Component::IsInvoking(const std::string& name) const {
    auto* s = ActiveScheduler();
    return s && s->IsPending(this, name);
}

void Component::StartRoutine(Routine routine) {
    // Routines only run on live objects, as the loop can only resume those.
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (auto* s = ActiveScheduler()) s->StartRoutine(this, std::move(routine), 0, 0, 0);
}

void Component::StopAllRoutines() {
    if (auto* s = ActiveScheduler()) s->StopRoutines(this);
}

namespace detail {

CastMemo& CastSlot(const void* from, const void* to) {
    // Direct-mapped: a pair that collides with another just asks again.
    // One table a thread, so tests that run scenes on threads stay apart.
    constexpr size_t kSlots = 1024;
    thread_local CastMemo table[kSlots];
    const auto a = reinterpret_cast<uintptr_t>(from), b = reinterpret_cast<uintptr_t>(to);
    // The tags are single bytes side by side: every bit of both counts.
    uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ (b + 0x632BE59BD9B4E019ull);
    h ^= h >> 31;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return table[h % kSlots];
}

}  // namespace detail

}  // namespace td
