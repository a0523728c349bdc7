/*
 * Runs coroutines in step with the frame loop. Start wraps a routine in a task and resumes it at
 * once; each wait then files the task in one of three lists, and the scheduler's passes resume
 * what is due. Nested routines hand control directly to and from their parent, with the task's
 * current handle following the innermost one. Stopping only marks a task that is running or
 * queued, and it is freed once neither holds. A scheduler state must be bound before routines can
 * start.
 */
#include "engine/routine/Scheduler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/Object.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace tf {
namespace {

RoutineSchedulerState& S() { return SchedulerState(); }

// Destroys the coroutine, unlinks the task from its host and deletes the task itself, so t is
// dangling afterwards.
void Free(RoutineTask* t) {
    auto& s = S();
    if (t->root) {
        Routine::Handle root = t->root;
        t->root = {};
        root.destroy();  // also destroys the nested routines it was awaiting
    }
    if (t->host) {
        auto it = s.byHost.find(t->host);
        if (it != s.byHost.end()) {
            auto& v = it->second;
            v.erase(std::remove(v.begin(), v.end(), t), v.end());
            if (v.empty()) s.byHost.erase(it);
        }
    }
    s.tasks.erase(t->id);
}

// Frees a finished or stopped task unless something still refers to it.
void Settle(RoutineTask* t) {
    // A running coroutine must not be destroyed under its own feet, and a queued task is still
    // pointed to by a wait list. Resume or the list's next pass settles those later.
    if ((t->done || t->stopped) && !t->running && !t->queued) Free(t);
}

void Resume(RoutineTask* t) {
    t->wait = WaitKind::None;
    t->condition = nullptr;
    t->running = true;
    // Returns when the innermost routine reaches a wait or the whole chain ends.
    t->current.resume();
    t->running = false;
    Settle(t);
}

bool HostGone(const RoutineTask* t) {
    // Uses the slot and generation saved by Start, so the host pointer, which may dangle, is not
    // dereferenced.
    return t->host && !detail::ObjectTable::Alive(t->hostSlot, t->hostGeneration);
}

// The clock as the phase reads it: read once per pass, not once per routine.
struct Now {
    int frame;
    double time, unscaledTime;
};

bool Due(RoutineTask* t, const Now& now) {
    // Even Seconds(0) begun in frame 10 resumes in frame 11 at the earliest.
    if (t->waitFrame >= now.frame) return false;  // never in the frame the wait began
    switch (t->wait) {
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds: return now.time >= t->until;
        case WaitKind::RealSeconds: return now.unscaledTime >= t->until;
        // An empty function counts as met; calling it would throw.
        case WaitKind::Until: return !t->condition || t->condition();
        case WaitKind::While: return !t->condition || !t->condition();
        default: return true;
    }
}

// Takes a wait list, resumes what is due, keeps the rest in the order they started waiting.
template <class DueFn>
void ProcessList(std::vector<RoutineTask*>& list, std::vector<RoutineTask*>& work, DueFn&& due) {
    if (list.empty()) return;
    // After the swap, a resumed routine that waits again joins list, not the work being walked, so
    // it is not looked at twice in one pass.
    work.swap(list);  // both keep their capacity from frame to frame
    for (std::size_t i = 0; i < work.size(); ++i) {
        RoutineTask* t = work[i];
        t->queued = false;
        // Tested before due(), so a condition that captures a destroyed host is not called.
        if (t->stopped || HostGone(t)) {
            t->stopped = true;
            Settle(t);
            continue;
        }
        if (!due(t)) {
            t->queued = true;
            list.push_back(t);
            continue;
        }
        Resume(t);
    }
    work.clear();
}

}  // namespace

void detail::SuspendRoutine(RoutineTask* t, WaitKind kind, double amount, std::function<bool()> condition) {
    // A routine that was stopped while running ends up here at its next wait. It is not queued,
    // which lets Resume free it.
    if (!t || t->stopped) return;
    auto& s = S();
    t->wait = kind;
    t->condition = std::move(condition);
    t->waitFrame = Time::frameCount();
    switch (kind) {
        // Stored as a deadline: 1.5 seconds begun at time 12 end in the first pass where the time
        // is at least 13.5.
        case WaitKind::Seconds: t->until = Time::timeAsDouble() + amount; break;
        case WaitKind::RealSeconds: t->until = Time::unscaledTimeAsDouble() + amount; break;
        default: t->until = 0; break;
    }
    t->queued = true;
    if (kind == WaitKind::FixedStep) {
        t->waitStep = s.fixedSteps;
        s.fixedWaiters.push_back(t);
    } else if (kind == WaitKind::EndOfFrame) {
        s.endWaiters.push_back(t);
    } else {
        s.frameWaiters.push_back(t);
    }
}

// When a nested routine ends, control passes straight to its parent within the same resume,
// without waiting a frame. If the task was stopped, the parent stays suspended and control returns
// to Resume.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    RoutineTask* t = p.task;
    if (p.parent && t && !t->stopped) {
        t->current = p.parent;
        return p.parent;
    }
    if (t && !p.parent) t->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an exception");
    }
    // An exception in a nested routine does not reach its parent: the whole task ends.
    if (task) task->stopped = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    RoutineTask* t = awaiting.promise().task;
    // Sharing the task lets waits inside the nested routine suspend the whole chain. Returning its
    // handle below starts it immediately.
    handle_.promise().task = t;
    handle_.promise().parent = awaiting;
    if (t) t->current = handle_;
    return handle_;
}

RoutineHandle Routines::Start(const Object* host, Routine routine) {
    if (!routine.valid()) return {};
    if (!RoutineScheduler::bound()) {
        Log::Error("Coroutine couldn't be started: no engine is running");
        return {};
    }
    auto& s = S();
    auto owned = std::make_unique<RoutineTask>();
    RoutineTask* t = owned.get();
    // Ids begin at 1, because 0 marks an empty handle.
    t->id = ++s.nextId;
    t->host = host;
    if (host) {
        t->hostSlot = host->slot();
        t->hostGeneration = host->generation();
        s.byHost[host].push_back(t);
    }
    // Takes ownership of the coroutine; otherwise the parameter's destructor would destroy it on
    // return.
    t->root = routine.Release();
    t->root.promise().task = t;
    t->current = t->root;
    s.tasks.emplace(t->id, std::move(owned));
    // Made before Resume, since a routine that never waits is finished and its task freed by the
    // time Resume returns.
    RoutineHandle handle{t->id};
    Resume(t);  // runs at once up to the first co_await
    return handle;
}

void Routines::Stop(RoutineHandle handle) {
    if (!RoutineScheduler::bound()) return;
    auto& s = S();
    auto it = s.tasks.find(handle.id);
    if (it == s.tasks.end()) return;
    RoutineTask* t = it->second.get();
    t->stopped = true;
    Settle(t);
}

void Routines::StopAllOf(const Object* host) {
    if (!RoutineScheduler::bound()) return;
    auto& s = S();
    auto it = s.byHost.find(host);
    if (it == s.byHost.end()) return;
    // A copy, because Settle may remove tasks from the host's vector, and the vector itself with
    // the last one.
    std::vector<RoutineTask*> tasks = it->second;
    for (RoutineTask* t : tasks) {
        t->stopped = true;
        Settle(t);
    }
}

bool Routines::IsRunning(RoutineHandle handle) {
    if (!RoutineScheduler::bound()) return false;
    auto& s = S();
    auto it = s.tasks.find(handle.id);
    return it != s.tasks.end() && !it->second->stopped && !it->second->done;
}

int Routines::RunningCount() {
    if (!RoutineScheduler::bound()) return 0;
    int n = 0;
    // Stopped tasks can linger in a wait list, so the size of the map would count too many.
    for (auto& [id, t] : S().tasks) n += !t->stopped && !t->done;
    return n;
}

void RoutineScheduler::ResumeFrameWaiters() {
    const Now now{Time::frameCount(), Time::timeAsDouble(), Time::unscaledTimeAsDouble()};
    ProcessList(S().frameWaiters, S().frameWork, [&now](RoutineTask* t) { return Due(t, now); });
}

void RoutineScheduler::ResumeFixedStep() {
    auto& s = S();
    // A wait begun at count 7 stores 7; the next pass raises the count to 8 and resumes it, as 7 <
    // 8.
    std::uint64_t step = ++s.fixedSteps;
    ProcessList(s.fixedWaiters, s.fixedWork, [step](RoutineTask* t) { return t->waitStep < step; });
}

void RoutineScheduler::ResumeEndOfFrame() {
    auto& s = S();
    // Waits begun while this list is processed belong to the next frame's end.
    std::vector<RoutineTask*>& work = s.endWork;
    // No due test is needed: whatever was waiting before the swap resumes now.
    work.swap(s.endWaiters);
    for (RoutineTask* t : work) {
        t->queued = false;
        if (t->stopped || HostGone(t)) {
            t->stopped = true;
            Settle(t);
            continue;
        }
        Resume(t);
    }
    work.clear();
}

std::uint64_t RoutineScheduler::fixedStepCount() { return S().fixedSteps; }

void RoutineScheduler::Reset() {
    if (!state_) return;
    auto& s = S();
    for (auto& [id, t] : s.tasks) {
        t->stopped = true;
        t->queued = false;
    }
    std::vector<RoutineTask*> all;
    // Collected first because Free erases from s.tasks, which would upset a loop over it. A
    // running task is left for Resume to free.
    for (auto& [id, t] : s.tasks) all.push_back(t.get());
    for (RoutineTask* t : all)
        if (!t->running) Free(t);
    s.frameWaiters.clear();
    s.fixedWaiters.clear();
    s.endWaiters.clear();
}

}  // namespace tf
