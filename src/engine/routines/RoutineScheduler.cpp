/*
 * Runs coroutines as tasks kept in reusable slots. Start moves a routine into a slot and runs it
 * at once; when it waits, SuspendTask leads to Suspend, which notes the innermost coroutine and
 * the clock values, and the two pass methods later resume tasks in start order once the clock has
 * moved far enough. A task stopped or finished while on the stack is just marked, and Resume
 * retires it on the way out. Handles and order entries carry a generation, so they stop matching
 * once their slot is reused.
 */
#include "engine/routines/RoutineScheduler.h"

#include <utility>

#include "engine/scene/SceneAccess.h"

namespace rollway::detail {

RoutineScheduler*& CurrentScheduler() {
    static RoutineScheduler* current = nullptr;
    return current;
}

void SuspendTask(RoutineTask* task, coro::coroutine_handle<> leaf, WaitKind kind, float seconds) noexcept {
    if (task && CurrentScheduler()) CurrentScheduler()->Suspend(task, leaf, kind, seconds);
}

void ResumeNext(RoutineTask* task, coro::coroutine_handle<> next) noexcept {
    // Picked up by the loop in Resume after the current coroutine has suspended.
    if (task) task->next = next;
}

void FinishTask(RoutineTask* task) noexcept {
    // Marks only: the frame is still executing here, so Resume destroys it after control has
    // returned.
    if (task) task->done = true;
}

bool TaskAlive(const RoutineTask* task) noexcept { return task && !task->dead && !task->done; }

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() { StopAll(); }

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < order_.size(); ++i) {
        if (!IsCurrent(order_[i])) continue;
        RoutineTask& t = tasks_[order_[i].index];
        if (!t.dead) {
            t.dead = true;
            if (t.running == 0) Retire(t);
        }
    }
    Compact();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, RoutineHandle* publishTo) {
    if (!routine.Valid()) return {};
    uint32_t idx;
    if (!free_.empty()) {
        idx = free_.back();
        free_.pop_back();
    } else {
        idx = static_cast<uint32_t>(tasks_.size());
        tasks_.emplace_back();
    }
    // Compacting moves entries, which a pass in progress addresses by position, so it waits for
    // passDepth_ 0. With 17 stale entries, a list of 30 is compacted and one of 40 is not.
    if (passDepth_ == 0 && stale_ > 16 && stale_ * 2 > order_.size()) Compact();
    RoutineTask& t = tasks_[idx];
    uint32_t gen = nextGeneration_++;
    // Generation 0 is skipped when the counter wraps, so it stays the mark of a slot that has not
    // been started.
    if (nextGeneration_ == 0) nextGeneration_ = 1;
    t = RoutineTask{};
    t.root = routine.Release();
    t.root.promise().task = &t;
    t.leaf = t.root;
    t.owner = owner;
    t.generation = gen;
    t.index = idx;
    t.inUse = true;
    order_.push_back(OrderEntry{idx, gen});
    if (owner) SceneAccess::RoutineStarted(*owner);
    RoutineHandle h{idx, gen};
    // Published before the first resume, so the routine's own code can already find its handle
    // there while it runs to its first wait.
    if (publishTo) *publishTo = h;
    // The routine may finish in this call; its slot is then retired and the returned handle no
    // longer resolves.
    Resume(t);
    return h;
}

RoutineTask* RoutineScheduler::Resolve(RoutineHandle h) const {
    if (!h.IsSet() || h.index >= tasks_.size()) return nullptr;
    const RoutineTask& t = tasks_[h.index];
    // A handle {3, 7} gives null once slot 3 is retired, and still does after the slot is taken
    // again with a later generation.
    if (!t.inUse || t.generation != h.generation) return nullptr;
    return const_cast<RoutineTask*>(&t);
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    RoutineTask* t = Resolve(h);
    return t && !t->dead && !t->done;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    RoutineTask* t = Resolve(h);
    if (!t || t->dead) return;
    // A routine that stops itself is on the stack, so it runs on until control returns to Resume,
    // which then retires it.
    t->dead = true;
    if (t->running == 0) Retire(*t);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (size_t i = 0; i < order_.size(); ++i) {
        if (!IsCurrent(order_[i])) continue;
        RoutineTask& t = tasks_[order_[i].index];
        // A null owner matches the tasks started without one.
        if (!t.dead && t.owner == owner) {
            t.dead = true;
            if (t.running == 0) Retire(t);
        }
    }
}

void RoutineScheduler::Suspend(RoutineTask* task, coro::coroutine_handle<> leaf, WaitKind kind, float seconds) {
    task->leaf = leaf;
    task->wait = kind;
    // Both counters are stored for each kind of wait; the passes compare them so that a wait does
    // not end in the frame or step it began in.
    task->sinceFrame = clock_.frame;
    task->sinceStep = clock_.physicsSteps;
    if (kind == WaitKind::ScaledSeconds) task->until = clock_.scaledTime + static_cast<double>(seconds);
    else if (kind == WaitKind::RealSeconds) task->until = clock_.realTime + static_cast<double>(seconds);
}

void RoutineScheduler::Resume(RoutineTask& t) {
    // Cleared before resuming, because the routine may call Suspend with its next wait during the
    // loop below.
    t.wait = WaitKind::None;
    ++t.running;
    // A routine handing over to a nested one, or back to the one awaiting it, suspends
    // first and names the next one here, so the stack does not grow with the nesting.
    for (coro::coroutine_handle<> h = t.leaf; h; h = std::exchange(t.next, nullptr)) h.resume();
    --t.running;
    if (t.running == 0 && (t.dead || t.done)) Retire(t);
}

void RoutineScheduler::Retire(RoutineTask& t) {
    if (!t.inUse) return;
    // Copied out because the slot is released before the frame is destroyed: destructors of the
    // routine's locals may call back into the scheduler, which must then find this task gone and
    // may reuse the slot.
    Component* owner = t.owner;
    Routine::Handle root = t.root;
    t.inUse = false;
    t.dead = true;
    t.root = nullptr;
    t.leaf = nullptr;
    ++stale_;
    free_.push_back(t.index);
    // Destroying the outermost frame destroys the nested ones it holds.
    if (root) root.destroy();
    if (owner) SceneAccess::RoutineEnded(*owner);
}

void RoutineScheduler::Compact() {
    if (stale_ == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < order_.size(); ++r)
        if (IsCurrent(order_[r])) order_[w++] = order_[r];
    order_.resize(w);
    stale_ = 0;
}

void RoutineScheduler::ResumeAfterPhysicsStep() {
    ++passDepth_;
    // The count is taken once, so tasks started during the pass are appended beyond it and are
    // left for a later pass.
    size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!IsCurrent(order_[i])) continue;
        RoutineTask& t = tasks_[order_[i].index];
        if (t.dead || t.wait != WaitKind::PhysicsStep) continue;
        if (clock_.physicsSteps > t.sinceStep) Resume(t);
    }
    if (--passDepth_ == 0) Compact();
}

void RoutineScheduler::ResumeFrameAndTimeWaits() {
    ++passDepth_;
    size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!IsCurrent(order_[i])) continue;
        RoutineTask& t = tasks_[order_[i].index];
        // A wait begun in frame 12 is first considered in frame 13, so even a wait of 0 seconds
        // lasts until the next frame.
        if (t.dead || t.sinceFrame >= clock_.frame) continue;
        bool ready = false;
        switch (t.wait) {
            case WaitKind::Frame: ready = true; break;
            case WaitKind::ScaledSeconds: ready = clock_.scaledTime >= t.until; break;
            case WaitKind::RealSeconds: ready = clock_.realTime >= t.until; break;
            default: break;
        }
        if (ready) Resume(t);
    }
    if (--passDepth_ == 0) Compact();
}

size_t RoutineScheduler::ActiveCount() const {
    size_t n = 0;
    // A task stopped while still on the stack is not counted, although its slot is in use until
    // Resume ends.
    for (const OrderEntry& e : order_)
        if (IsCurrent(e) && !tasks_[e.index].dead) ++n;
    return n;
}

}  // namespace rollway::detail
