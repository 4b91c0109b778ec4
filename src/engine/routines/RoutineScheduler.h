#pragma once
// Runs the routines of a world: keeps each started routine (a task), knows what it
// waits for, and resumes it at the right point of the frame.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/Routine.h"

namespace rollway {
class Component;
}

namespace rollway::detail {

struct RoutineTask {
    Routine::Handle root;
    coro::coroutine_handle<> leaf;   // the innermost routine, where the wait is
    coro::coroutine_handle<> next;   // handed over to while resuming: runs once the current one suspends
    Component* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double until = 0.0;              // for timed waits: scaled or real clock value
    int64_t sinceFrame = 0;          // frame of the suspension
    int64_t sinceStep = 0;           // physics step count at the suspension
    uint32_t generation = 0;
    uint32_t index = 0;              // slot in the scheduler
    uint32_t running = 0;            // resumes currently on the stack
    bool dead = false;               // stopped: destroy at the next safe point
    bool done = false;               // ran to its end
    bool inUse = false;
};

struct SchedulerClock {
    int64_t frame = 0;
    int64_t physicsSteps = 0;
    double scaledTime = 0.0;
    double realTime = 0.0;
};

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine and runs it up to its first wait.
    RoutineHandle Start(Component* owner, Routine routine, RoutineHandle* publishTo);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;

    // Resume points of the frame loop.
    void ResumeAfterPhysicsStep();
    void ResumeFrameAndTimeWaits();

    SchedulerClock& Clock() { return clock_; }
    size_t ActiveCount() const;
    void StopAll();

    void Suspend(RoutineTask* task, coro::coroutine_handle<> leaf, WaitKind kind, float seconds);

private:
    RoutineTask* Resolve(RoutineHandle h) const;
    void Resume(RoutineTask& task);
    void Retire(RoutineTask& task);
    void Compact();

    struct OrderEntry {
        uint32_t index;
        uint32_t generation;  // an entry whose task slot was reused since is stale
    };
    bool IsCurrent(const OrderEntry& e) const {
        const RoutineTask& t = tasks_[e.index];
        return t.inUse && t.generation == e.generation;
    }

    std::deque<RoutineTask> tasks_;  // stable addresses: promises point at their task
    std::vector<uint32_t> free_;     // slots ready for reuse
    std::vector<OrderEntry> order_;  // started tasks in start order, stale entries included
    size_t stale_ = 0;
    int passDepth_ = 0;
    SchedulerClock clock_;
    uint32_t nextGeneration_ = 1;
};

// The scheduler of the running world (set by the world).
RoutineScheduler*& CurrentScheduler();

}  // namespace rollway::detail
