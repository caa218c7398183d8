#pragma once

#include <exception>
#include <utility>

#include "platform/engine/Coroutine.h"

namespace platform {

// A routine that runs across frames: a C++20 coroutine that waits seconds of scaled game time
// (`co_await WaitSeconds{s}`) or one frame (`co_await NextFrame{}`) between its steps.
// Started with Component::StartRoutine, which makes the component's object its owner: the
// routine ends with that object. A wait always lets at least one frame pass, and a seconds wait
// stands still while the time scale is 0.
class TimedRoutine {
public:
    struct promise_type {
        // Seconds of scaled time still to wait; negative when waiting for one frame only.
        double waitSeconds = -1.0;
        // Length of the seconds wait being counted (the end test's slack is a share of it).
        double waitLength = 0.0;
        std::exception_ptr error;

        TimedRoutine get_return_object() {
            return TimedRoutine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    TimedRoutine() = default;
    explicit TimedRoutine(Handle handle) : handle_(handle) {}
    TimedRoutine(TimedRoutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    TimedRoutine& operator=(TimedRoutine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    TimedRoutine(const TimedRoutine&) = delete;
    TimedRoutine& operator=(const TimedRoutine&) = delete;
    ~TimedRoutine() {
        if (handle_) handle_.destroy();
    }

    // The scheduler takes the coroutine over.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h) const noexcept {
        h.promise().waitSeconds = seconds > 0.0f ? seconds : 0.0;
        h.promise().waitLength = h.promise().waitSeconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h) const noexcept { h.promise().waitSeconds = -1.0; }
    void await_resume() const noexcept {}
};

}  // namespace platform
