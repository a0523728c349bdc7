/*
 * Turns the loaded settings asset into plain values and pointers for the rest of the program. Each
 * accessor looks up the instance again and copes with there being none.
 */
#include "framework/FrameworkSettings.h"

#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenFramework {

TF_REGISTER_TYPE(FrameworkSettings, "FrameworkSettings", "MorvalenFramework.FrameworkSettings");

int FrameworkSettings::TargetFrameRate() {
    const FrameworkSettings* s = Instance();
    // Without an instance the choice falls back to Fps60, giving 60; a loaded Fps30 gives 30.
    return (s ? s->targetFramerate : TargetFramerate::Fps60) == TargetFramerate::Fps60 ? 60 : 30;
}

int FrameworkSettings::ScreenSleepMode() {
    const FrameworkSettings* s = Instance();
    return (s ? s->screenSleepMode : ScreenSleepTimeout::NeverSleep) == ScreenSleepTimeout::NeverSleep
               ? tf::SleepTimeout::NeverSleep
               : tf::SleepTimeout::SystemSetting;
}

AppStartConfig* FrameworkSettings::StarterModuleConfig() {
    // Null has two causes for callers to handle: no settings instance, or a reference that leads
    // to no asset.
    return Instance() ? Instance()->_starterModuleConfig.get() : nullptr;
}

SceneSettings* FrameworkSettings::SceneSettings() { return Instance() ? Instance()->_sceneSettings.get() : nullptr; }

AnalyticsSettings* FrameworkSettings::AnalyticsSettings() {
    return Instance() ? Instance()->_analyticsSettings.get() : nullptr;
}

}  // namespace MorvalenFramework
