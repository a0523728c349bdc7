/*
 * Lets code without a behaviour run coroutines by forwarding to the singleton service. The delay
 * helpers wrap an action in a small routine and pass it to Start, which may create the service
 * through Instance().
 */
#include "MorvalenTools/core/CoroutineService.h"

#include "engine/core/Log.h"

namespace {

// Parameters are taken by value because the coroutine outlives the call: its frame must own the
// action. An empty action is skipped after the wait.
tf::Routine DelayRoutine(float delay, std::function<void()> action) {
    co_await tf::Wait::Seconds(delay);
    if (action) action();
}

tf::Routine DelayOneFrameRoutine(std::function<void()> action) {
    co_await tf::Wait::NextFrame();
    if (action) action();
}

tf::Routine DelayUntilConditionRoutine(std::function<bool()> condition, std::function<void()> action) {
    co_await tf::Wait::Until(std::move(condition));
    if (action) action();
}

}  // namespace

tf::RoutineHandle CoroutineService::Start(tf::Routine routine) {
    CoroutineService* service = Instance();
    if (!service) {
        tf::Log::Error("Instance do not exists");
        return {};
    }
    return service->StartCoroutine(std::move(routine));
}

void CoroutineService::Stop(tf::RoutineHandle handle) {
    CoroutineService* service = Instance();
    if (!service) {
        tf::Log::Error("Instance do not exists");
        return;
    }
    service->StopCoroutine(handle);
}

tf::RoutineHandle CoroutineService::Delay(float delay, std::function<void()> action) {
    return Start(DelayRoutine(delay, std::move(action)));
}

tf::RoutineHandle CoroutineService::DelayOneFrame(std::function<void()> action) {
    return Start(DelayOneFrameRoutine(std::move(action)));
}

tf::RoutineHandle CoroutineService::DelayUntilCondition(std::function<bool()> condition, std::function<void()> action) {
    return Start(DelayUntilConditionRoutine(std::move(condition), std::move(action)));
}

void CoroutineService::StopAll() {
    // Registered() only reads the slot, whereas Instance() could create a service just to stop
    // nothing.
    if (CoroutineService* service = Registered()) service->StopAllCoroutines();
}

void CoroutineService::OnDestroy() {
    // Runs first, while this service is still the registered one; the base call then clears the
    // registration.
    StopAllCoroutines();
    Singleton::OnDestroy();
}
