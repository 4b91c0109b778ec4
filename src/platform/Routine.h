#pragma once
// Routines: C++20 coroutines run by the engine on behalf of a component (their owner).
// A routine runs up to its first wait when started, then resumes when the wait is over:
//   co_await NextFrame();            // the next frame, even while the game is paused
//   co_await WaitSeconds(0.5f);      // scaled game time: stands still at time scale 0
//   co_await WaitRealSeconds(0.5f);  // real time: goes on during a pause
//   co_await NextPhysicsStep();      // after the next fixed physics step
//   co_await OtherRoutine(args);     // a nested routine; this one waits for its end
// Stopping a routine destroys its coroutine frame (and those of its nested routines).
// Frames come from a recycling pool, so restarting a routine in steady state allocates
// nothing.
//
// Handing over between a routine and its nested ones never resumes one coroutine from
// inside another: the awaiter names the routine to run next and suspends, and the
// scheduler's resume loop runs it. The stack stays one routine deep however deep the
// nesting or however long a loop of nested awaits, and no toolchain has to turn the hand
// over into a guaranteed tail call (WebAssembly without its tail-call feature cannot).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/Coroutine.h"

namespace rollway {

namespace detail {
struct RoutineTask;
enum class WaitKind : uint8_t { None, Frame, ScaledSeconds, RealSeconds, PhysicsStep };

void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* p, std::size_t size) noexcept;
// Registers where a routine waits; implemented by the engine's scheduler.
void SuspendTask(RoutineTask* task, coro::coroutine_handle<> leaf, WaitKind kind, float seconds) noexcept;
// Names the routine of the task to resume once the running one has suspended.
void ResumeNext(RoutineTask* task, coro::coroutine_handle<> next) noexcept;
// Called when the outermost routine of a task has run to its end.
void FinishTask(RoutineTask* task) noexcept;
// False once the task was stopped (its frames are destroyed at the next safe point).
bool TaskAlive(const RoutineTask* task) noexcept;
}  // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type {
        detail::RoutineTask* task = nullptr;
        coro::coroutine_handle<> parent;  // the routine awaiting this one, if nested

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            // Hands back to the awaiting routine, unless the task was stopped meanwhile.
            void await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (!p.parent) detail::FinishTask(p.task);
                else if (detail::TaskAlive(p.task)) detail::ResumeNext(p.task, p.parent);
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* p, std::size_t size) noexcept { detail::FreeRoutineFrame(p, size); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); handle_ = std::exchange(o.handle_, nullptr); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    // Hands the frame to the scheduler.
    Handle Release() { return std::exchange(handle_, nullptr); }

    // Awaiting a routine runs it nested: it starts as soon as the awaiting routine has
    // suspended, and the awaiting routine continues when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    void await_suspend(coro::coroutine_handle<P> outer) noexcept {
        promise_type& inner = handle_.promise();
        inner.task = outer.promise().task;
        inner.parent = outer;
        detail::ResumeNext(inner.task, handle_);
    }
    void await_resume() noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_;
};

struct WaitAwaiter {
    detail::WaitKind kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(coro::coroutine_handle<P> h) noexcept {
        detail::SuspendTask(h.promise().task, h, kind, seconds);
    }
    void await_resume() noexcept {}
};

inline WaitAwaiter NextFrame() { return {detail::WaitKind::Frame, 0.0f}; }
inline WaitAwaiter WaitSeconds(float seconds) { return {detail::WaitKind::ScaledSeconds, seconds}; }
inline WaitAwaiter WaitRealSeconds(float seconds) { return {detail::WaitKind::RealSeconds, seconds}; }
inline WaitAwaiter NextPhysicsStep() { return {detail::WaitKind::PhysicsStep, 0.0f}; }

// Identifies one started routine; stays valid (and reads as not running) after it ends.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = none
    bool IsSet() const { return generation != 0; }
    bool operator==(const RoutineHandle& o) const { return index == o.index && generation == o.generation; }
};

}  // namespace rollway
