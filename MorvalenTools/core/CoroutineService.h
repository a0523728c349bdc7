// CoroutineService: the persistent host of timed routines for code that is not a behaviour (settings
// assets, static services, plain objects). Created on first use on a persistent object named
// "CoroutineService"; its routines survive scene loads. Callers use the static operations only.
//   CoroutineService::Delay(2.f, [] { MenuManager::Instance()->Show<DefeatMenu>(); });
//   RoutineHandle h = CoroutineService::Start(SampleFrameRate());  CoroutineService::Stop(h);
#pragma once

#include "MorvalenTools/core/Singleton.h"
#include "engine/routine/Routine.h"

#include <functional>

class CoroutineService : public MorvalenTools::Core::DesignPatterns::Singleton<CoroutineService> {
public:
    static constexpr MorvalenTools::Core::DesignPatterns::SingletonAttribute Policies{
        MorvalenTools::Core::DesignPatterns::DontDestroyOnLoadMode::Enable,
        MorvalenTools::Core::DesignPatterns::MultipleInstanceMode::Ignore,
        MorvalenTools::Core::DesignPatterns::AutoCreateMode::Enable,
        MorvalenTools::Core::DesignPatterns::DestroyMode::GameObject};

    // Runs the routine on the service; an empty handle (and an error) once the application is quitting
    // and no service is left.
    static tf::RoutineHandle Start(tf::Routine routine);
    static void Stop(tf::RoutineHandle handle);
    // Calls action after `delay` seconds of game time (0 or less: on the next frame).
    static tf::RoutineHandle Delay(float delay, std::function<void()> action);
    static tf::RoutineHandle DelayOneFrame(std::function<void()> action);
    // Calls action in the first frame in which condition returns true, checked once per frame from the
    // frame after the call.
    static tf::RoutineHandle DelayUntilCondition(std::function<bool()> condition, std::function<void()> action);
    // Stops every routine on the service, if there is one; never creates it.
    static void StopAll();
    // Whether the service is alive (never creates it): at quit, a caller holding a handle asks this
    // before Stop, since a gone service took its routines with it.
    static bool Exists() { return Registered() != nullptr; }

    void OnDestroy() override;
};
