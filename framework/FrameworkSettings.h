// FrameworkSettings: the framework's settings asset ("MorvalenFrameworkSettings", loaded before the
// first scene): frame rate, screen sleep, start-up modules, the level sequence, analytics switches.
//   Application::SetTargetFrameRate(FrameworkSettings::TargetFrameRate());
//   ContentData* level = FrameworkSettings::SceneSettings()->LevelSequence()->GetLevel(save->level);
// The static accessors read the loaded instance and give the defaults (or null) without one.
#pragma once

#include "MorvalenTools/core/SingletonScriptableObject.h"
#include "engine/assets/AssetRef.h"
#include "framework/AnalyticsSettings.h"
#include "framework/AppStartConfig.h"
#include "framework/SceneSettings.h"

namespace MorvalenFramework {

enum class TargetFramerate { Fps30 = 0, Fps60 = 1 };
enum class ScreenSleepTimeout { NeverSleep = 0, SystemSettings = 1 };

class FrameworkSettings final : public MorvalenTools::Core::DesignPatterns::SingletonScriptableObject<FrameworkSettings> {
public:
    static constexpr MorvalenTools::Core::DesignPatterns::SingletonScriptableObjectAttribute Resource{
        "MorvalenFrameworkSettings"};

    TargetFramerate targetFramerate = TargetFramerate::Fps60;
    ScreenSleepTimeout screenSleepMode = ScreenSleepTimeout::NeverSleep;
    tf::AssetRef<AppStartConfig> _starterModuleConfig;
    tf::AssetRef<MorvalenFramework::SceneSettings> _sceneSettings;
    tf::AssetRef<::AnalyticsSettings> _analyticsSettings;

    template <class V> void Fields(V& v) {
        v("targetFramerate", targetFramerate); v("screenSleepMode", screenSleepMode);
        v("_starterModuleConfig", _starterModuleConfig); v("_sceneSettings", _sceneSettings);
        v("_analyticsSettings", _analyticsSettings);
    }
    TF_VISIT_FIELDS

    // 60 for Fps60, otherwise 30.
    static int TargetFrameRate();
    // The engine's sleep-timeout code: -1 never sleep, -2 the device's own setting.
    static int ScreenSleepMode();
    static AppStartConfig* StarterModuleConfig();
    static MorvalenFramework::SceneSettings* SceneSettings();
    static ::AnalyticsSettings* AnalyticsSettings();
};

}  // namespace MorvalenFramework
