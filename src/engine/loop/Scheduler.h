// Delayed calls by operation name, and the routines of components.
//
// Delayed calls count game time (scaled), so a paused game (time scale 0)
// holds them. They are keyed by the component that asked and the operation
// name, so a component can cancel one by name or all of its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/scene/Handle.h"

namespace td {

class Component;
class GameObject;

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // repeat <= 0: once.
    void Invoke(Component* owner, const std::string& name, double dueTime, float repeat, std::function<void()> fn);
    void Cancel(Component* owner, const std::string& name);
    void Cancel(Component* owner);
    void CancelObject(GameObject* object);  // every call of every component of it
    bool IsPending(const Component* owner, const std::string& name) const;
    size_t PendingCount() const;

    void StartRoutine(Component* owner, Routine routine, double nowGame, double nowReal, long long frame);
    void StopRoutines(Component* owner);
    size_t RoutineCount() const { return routines_.size(); }

    // Runs the delayed calls due at game time now, in due order (ties in the
    // order they were asked for).
    void RunDueCalls(double nowGame);
    void ResumeRoutines(double nowGame, double nowReal, long long frame);
    // A component is being freed: drop everything it owns.
    void Forget(Component* c);
    void Clear();

private:
    struct Call {
        Component* owner;
        std::string name;
        double due;
        float repeat;
        unsigned long long seq;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct Running {
        Component* owner;
        Routine::Handle handle;
    };
    bool Ready(const RoutineWait& w, double nowGame, double nowReal, long long frame) const;
    void Step(Running& r);

    std::vector<Call> calls_;
    std::vector<Running> routines_;
    unsigned long long seq_ = 0;
    bool inRoutines_ = false;
    std::vector<Running> started_;  // started while routines were being resumed
};

}  // namespace td
