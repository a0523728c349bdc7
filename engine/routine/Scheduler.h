// The scheduler behind Routines: started routines, what each waits for, and the frame loop's entry
// points for resuming them.
#pragma once

#include "engine/object/Object.h"
#include "engine/routine/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tf {

struct RoutineTask {
    std::uint64_t id = 0;
    const Object* host = nullptr;
    std::uint32_t hostSlot = 0, hostGeneration = 0;
    Routine::Handle root;
    Routine::Handle current;  // the innermost routine: the one to resume
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::function<bool()> condition;
    int waitFrame = 0;          // frame in which the wait began
    std::uint64_t waitStep = 0; // fixed step in which a FixedStep wait began
    bool running = false;
    bool stopped = false;
    bool done = false;
    bool queued = false;  // sits in one of the wait lists
};

// The started routines and their wait lists, owned by the engine state.
struct RoutineSchedulerState {
    std::unordered_map<std::uint64_t, std::unique_ptr<RoutineTask>> tasks;
    std::unordered_map<const Object*, std::vector<RoutineTask*>> byHost;
    std::vector<RoutineTask*> frameWaiters, fixedWaiters, endWaiters;
    // Where a wait list is taken while it is processed; kept so that a steady frame allocates nothing.
    std::vector<RoutineTask*> frameWork, fixedWork, endWork;
    std::uint64_t nextId = 0;
    std::uint64_t fixedSteps = 0;
};

class RoutineScheduler {
public:
    static void Bind(RoutineSchedulerState* state) { state_ = state; }
    static bool bound() { return state_ != nullptr; }
    static void ResumeFrameWaiters();  // phase 4: next frame, seconds, conditions
    static void ResumeFixedStep();     // after each fixed step
    static void ResumeEndOfFrame();    // phase 8
    static std::uint64_t fixedStepCount();
    static void Reset();               // stops everything (engine shutdown)

private:
    static inline RoutineSchedulerState* state_ = nullptr;
    friend RoutineSchedulerState& SchedulerState();
};

inline RoutineSchedulerState& SchedulerState() { return *RoutineScheduler::state_; }

}  // namespace tf
