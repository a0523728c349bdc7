// EngineState: everything one engine run owns, in the order it is made (and, reversed, torn down):
// time, behaviours, routines, the destroy queue, scenes, then the modules in ModuleOrder (input,
// render, physics, tween, UI, audio, animation, camera). The loop makes one per run and binds the
// static facades (Time, BehaviourRunner, RoutineScheduler, DestroyQueue, SceneManager) to it; they
// are thin readers and writers of this state, and read as empty when no engine runs.
// The object table behind Ref<T> is process-wide instead: assets are objects and outlive a run.
#pragma once

#include "engine/app/EngineLoop.h"
#include "engine/core/Time.h"
#include "engine/object/BehaviourRunner.h"
#include "engine/object/DestroyQueue.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace tf {

struct EngineState {
    TimeState time;
    BehaviourRunnerState behaviours;
    RoutineSchedulerState routines;
    DestroyQueueState destroyQueue;
    SceneManagerState scenes;

    struct Module {
        std::type_index type;
        std::unique_ptr<EngineService> module;
    };
    std::vector<Module> modules;  // creation order
};

}  // namespace tf
