// Routine: a timed routine as a C++20 coroutine, owned by the Behaviour that started it.
//   Routine Player::Attack() {
//       co_await LookAtEnemy();                    // a nested routine, run to completion
//       co_await Wait::Until([this] { return Ready(); });
//       co_await Wait::Seconds(1.f);               // game time; Wait::RealSeconds for real time
//       co_await Wait::NextFrame();                // also Wait::EndOfFrame(), Wait::FixedStep()
//   }
//   RoutineHandle h = StartCoroutine(Attack());  StopCoroutine(h);  StopAllCoroutines();
// StartCoroutine runs the routine at once up to its first co_await. A stopped routine is destroyed and
// never resumes. Routines stop when their host is destroyed or its object becomes inactive.
#pragma once

#include "engine/core/CompatCoroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace tf {

class Object;
struct RoutineTask;

// Identifies one started routine; empty (false) when nothing was started.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;               // the started routine this frame belongs to
        std::coroutine_handle<promise_type> parent;  // the routine awaiting this one, if nested

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it to completion inside the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What a suspended routine waits for.
enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds, Until, While };

namespace detail {
// Records the wait on the routine that is suspending; the scheduler resumes it when due.
void SuspendRoutine(RoutineTask* task, WaitKind kind, double until, std::function<bool()> condition);
}  // namespace detail

namespace Wait {

struct Awaiter {
    WaitKind kind;
    double amount = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SuspendRoutine(h.promise().task, kind, amount, std::move(condition)); }
    void await_resume() const noexcept {}
};

inline Awaiter NextFrame() { return {WaitKind::NextFrame}; }
inline Awaiter EndOfFrame() { return {WaitKind::EndOfFrame}; }
inline Awaiter FixedStep() { return {WaitKind::FixedStep}; }
// Game time: scaled by Time::timeScale, so it never ends while the scale is 0.
inline Awaiter Seconds(float seconds) { return {WaitKind::Seconds, seconds}; }
inline Awaiter RealSeconds(float seconds) { return {WaitKind::RealSeconds, seconds}; }
// The condition is first evaluated on the frame after the call, then once per frame.
inline Awaiter Until(std::function<bool()> condition) { return {WaitKind::Until, 0, std::move(condition)}; }
inline Awaiter While(std::function<bool()> condition) { return {WaitKind::While, 0, std::move(condition)}; }

}  // namespace Wait

// The engine's scheduler of routines.
namespace Routines {
// Starts a routine hosted by `host` (which may be null for engine-owned routines); it stops when the
// host is destroyed. The caller checks that the host may run routines (Behaviour::StartCoroutine).
RoutineHandle Start(const Object* host, Routine routine);
void Stop(RoutineHandle handle);
void StopAllOf(const Object* host);
bool IsRunning(RoutineHandle handle);
int RunningCount();
}  // namespace Routines

}  // namespace tf
