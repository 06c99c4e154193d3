// Cooperative routines: a component's C++ coroutine that waits and resumes.
//
//   Routine Blink() {
//       for (int i = 0; i < 3; ++i) {
//           Show(i % 2 == 0);
//           co_await WaitForSeconds{0.2f};   // game time: frozen while paused
//       }
//   }
//   StartRoutine(Blink());
//
// A routine runs until its first wait inside StartRoutine, then resumes from
// the engine's loop after the frame's updates (see Engine.h). It ends when
// its body returns, or is dropped when its object is deactivated or destroyed.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace td {

struct RoutineWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, Until, FixedStep };
    Kind kind = Kind::NextFrame;
    double until = 0;     // clock value to wait for (seconds kinds)
    long long frame = 0;  // frame in which the wait began (NextFrame)
    std::function<bool()> condition;
};

struct Routine {
    struct promise_type {
        RoutineWait wait;
        bool armed = false;  // a wait was requested and not yet taken by the scheduler
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }
    Handle Release() { return std::exchange(handle, {}); }

    Handle handle{};
};

namespace detail {
template <class Fill>
struct WaitAwaiter {
    Fill fill;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        fill(h.promise().wait);
        h.promise().armed = true;
    }
    void await_resume() const noexcept {}
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class Fill>
WaitAwaiter(Fill) -> WaitAwaiter<Fill>;
// Filled in by the scheduler: the current clocks.
double NowGame();
double NowReal();
long long NowFrame();
}  // namespace detail

// Waits until this many seconds of game time have passed (frozen at time scale 0).
struct WaitForSeconds {
    float seconds;
    auto operator co_await() const {
        double until = detail::NowGame() + seconds;
        return detail::WaitAwaiter{[until](RoutineWait& w) {
            w.kind = RoutineWait::Kind::GameSeconds;
            w.until = until;
        }};
    }
};
// Waits in real (unscaled) seconds: count-downs that run while the game is paused.
struct WaitForSecondsRealtime {
    float seconds;
    auto operator co_await() const {
        double until = detail::NowReal() + seconds;
        return detail::WaitAwaiter{[until](RoutineWait& w) {
            w.kind = RoutineWait::Kind::RealSeconds;
            w.until = until;
        }};
    }
};
// Resumes in the next frame.
struct NextFrame {
    auto operator co_await() const {
        long long f = detail::NowFrame();
        return detail::WaitAwaiter{[f](RoutineWait& w) {
            w.kind = RoutineWait::Kind::NextFrame;
            w.frame = f;
        }};
    }
};
// Resumes in the first frame in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    auto operator co_await() const {
        auto c = condition;
        return detail::WaitAwaiter{[c](RoutineWait& w) {
            w.kind = RoutineWait::Kind::Until;
            w.condition = c;
        }};
    }
};

}  // namespace td
