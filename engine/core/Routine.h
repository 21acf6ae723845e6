#pragma once
// Routines: functions that run across frames.
//
//   engine::Routine Blink() {
//       co_await engine::WaitForSeconds(0.5f);
//       co_await engine::WaitUntil([this] { return ready; });
//   }
//   StartCoroutine(Blink());
#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Condition };
    Kind kind = Kind::None;
    double seconds = 0; ///< for the timed waits: the duration asked for
    double until = 0;   ///< absolute clock value at which it is due (filled by the scheduler)
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (m_handle) m_handle.destroy();
            m_handle = other.m_handle;
            other.m_handle = {};
        }
        return *this;
    }
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }
    Handle Release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }

private:
    Handle m_handle;
};

/// Identifies a started routine; 0 is none.
using RoutineHandle = uint64_t;

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

/// Resumes in the next frame.
inline WaitAwaiter NextFrame() {
    return {{RoutineWait::Kind::NextFrame}};
}
/// Resumes after rendering, at the end of this frame.
inline WaitAwaiter WaitForEndOfFrame() {
    return {{RoutineWait::Kind::EndOfFrame}};
}
/// Resumes once `seconds` of scaled game time have passed (suspended while the time scale is 0).
inline WaitAwaiter WaitForSeconds(double seconds) {
    return {{RoutineWait::Kind::GameSeconds, seconds}};
}
/// Resumes once `seconds` of real time have passed, whatever the time scale.
inline WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {{RoutineWait::Kind::RealSeconds, seconds}};
}
/// Resumes in the first frame in which the condition holds (checked once a frame).
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {{RoutineWait::Kind::Condition, 0, 0, std::move(condition)}};
}

} // namespace engine
