// The scheduler behind Routines: started routines, what each waits for, and the frame loop's entry
// points for resuming them.
#pragma once

#include "engine/object/Object.h"
#include "engine/routine/Routine.h"

#include <cstdint>
#include <functional>

namespace tf {

struct RoutineTask {
    std::uint64_t id = 0;
    Behaviour* host = nullptr;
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

class RoutineScheduler {
public:
    static void ResumeFrameWaiters();  // phase 4: next frame, seconds, conditions
    static void ResumeFixedStep();     // after each fixed step
    static void ResumeEndOfFrame();    // phase 8
    static std::uint64_t fixedStepCount();
    static void Reset();               // stops everything (engine shutdown)
};

}  // namespace tf
