/*
 * Keeps delayed calls and coroutines for components and runs those that are due when the engine
 * asks. Both passes run outside code that may call back into the scheduler, so cancelling and
 * stopping only mark an entry, and the pass removes marked entries after its loop. Work added
 * during a pass is held back: calls by their sequence number, routines in a second list. The
 * scheduler owns the coroutine handles it lists and must destroy them itself.
 */
#include "engine/loop/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/scene/GameObject.h"

namespace td {

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
    calls_.clear();
    for (auto& r : routines_) r.handle.destroy();
    for (auto& r : started_) r.handle.destroy();
    routines_.clear();
    started_.clear();
}

void Scheduler::Invoke(Component* owner, const std::string& name, double dueTime, float repeat,
                       std::function<void()> fn) {
    if (!owner || !fn) return;
    // A repeat of zero or less means a single run. Positive ones are raised to at least 0.001 s so
    // that the catch-up loop in RunDueCalls moves forward by a useful step.
    calls_.push_back({owner, name, dueTime, repeat > 0 ? std::max(repeat, 0.001f) : 0.0f, seq_++, std::move(fn)});
}

void Scheduler::Cancel(Component* owner, const std::string& name) {
    for (auto& c : calls_)
        if (c.owner == owner && c.name == name) c.cancelled = true;
}

void Scheduler::Cancel(Component* owner) {
    for (auto& c : calls_)
        if (c.owner == owner) c.cancelled = true;
}

void Scheduler::CancelObject(GameObject* object) {
    // This reads through the owner pointer, so a component's calls have to be removed with Forget
    // before the component is freed.
    for (auto& c : calls_)
        if (c.owner->gameObject() == object) c.cancelled = true;
}

bool Scheduler::IsPending(const Component* owner, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == owner && c.name == name; });
}

size_t Scheduler::PendingCount() const {
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

// Runs due calls by due time, then by order of request, searching afresh after each one because a
// call may change the list. A repeating call catches up within one pass: due at 1.0 with repeat
// 0.5 and now at 2.1, it runs for 1.0, 1.5 and 2.0, and is left due at 2.5.
void Scheduler::RunDueCalls(double now) {
    // Calls asked for during this pass wait for the next frame, even with no delay.
    const unsigned long long limit = seq_;
    for (;;) {
        size_t best = std::numeric_limits<size_t>::max();
        for (size_t i = 0; i < calls_.size(); ++i) {
            const Call& c = calls_[i];
            if (c.cancelled || c.seq >= limit || c.due > now) continue;
            if (best == std::numeric_limits<size_t>::max() || c.due < calls_[best].due ||
                (c.due == calls_[best].due && c.seq < calls_[best].seq))
                best = i;
        }
        if (best == std::numeric_limits<size_t>::max()) break;
        // Copy out: the call may schedule or cancel others and move the vector.
        std::function<void()> fn = calls_[best].fn;
        // Updated before fn runs, so a repeating call can cancel itself and a single call no
        // longer counts as pending inside its own callback.
        if (calls_[best].repeat > 0)
            calls_[best].due += calls_[best].repeat;
        else
            calls_[best].cancelled = true;
        fn();
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }), calls_.end());
}

void Scheduler::StartRoutine(Component* owner, Routine routine, double, double, long long) {
    if (!owner || !routine.handle) return;
    // Release hands the coroutine over; otherwise the Routine parameter would destroy it on
    // return.
    Running r{owner, routine.Release()};
    // Runs synchronously up to its first wait.
    Step(r);
    if (!r.handle) return;
    (inRoutines_ ? started_ : routines_).push_back(r);
}

void Scheduler::Step(Running& r) {
    r.handle.promise().armed = false;
    r.handle.resume();
    // The coroutine stays suspended at its end, so its frame has to be destroyed by hand. The null
    // handle tells callers that it has finished.
    if (r.handle.done()) {
        r.handle.destroy();
        r.handle = {};
    }
}

void Scheduler::StopRoutines(Component* owner) {
    for (auto* list : {&routines_, &started_})
        for (auto& r : *list)
            if (r.owner == owner && r.handle) {
                // Destroying a routine that is running right now would pull the
                // frame out from under it; mark it and let the loop drop it.
                r.owner = nullptr;
            }
}

bool Scheduler::Ready(const RoutineWait& w, double nowGame, double nowReal, long long frame) const {
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame:
            // A wait begun in frame 12 is ready from frame 13 on.
            return frame > w.frame;
        case RoutineWait::Kind::GameSeconds:
            return nowGame >= w.until;
        case RoutineWait::Kind::RealSeconds:
            return nowReal >= w.until;
        case RoutineWait::Kind::Until:
            return !w.condition || w.condition();
        case RoutineWait::Kind::FixedStep:
            return true;
    }
    return true;
}

void Scheduler::ResumeRoutines(double nowGame, double nowReal, long long frame) {
    inRoutines_ = true;
    for (size_t i = 0; i < routines_.size(); ++i) {
        Running& r = routines_[i];
        if (!r.owner || !r.handle) continue;
        if (!Ready(r.handle.promise().wait, nowGame, nowReal, frame)) continue;
        Running copy = r;
        Step(copy);
        // Only the handle is written back. If the routine stopped itself while running, its owner
        // is now null, and copying the whole entry would undo that mark.
        routines_[i].handle = copy.handle;
    }
    inRoutines_ = false;
    for (auto& r : routines_)
        if (!r.owner && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Running& r) { return !r.handle; }),
                    routines_.end());
    // Routines started during the pass join here, after their first run, and are checked from the
    // next pass on.
    routines_.insert(routines_.end(), started_.begin(), started_.end());
    started_.clear();
}

// Removes the component's entries at once instead of marking them, so no call or routine keeps a
// pointer to it.
void Scheduler::Forget(Component* c) {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [&](const Call& k) { return k.owner == c; }),
                 calls_.end());
    for (auto* list : {&routines_, &started_}) {
        for (auto& r : *list)
            if (r.owner == c && r.handle) {
                r.handle.destroy();
                r.handle = {};
            }
        list->erase(std::remove_if(list->begin(), list->end(), [](const Running& r) { return !r.handle; }),
                    list->end());
    }
}

}  // namespace td
