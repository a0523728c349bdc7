// SplashScreen: the title card shown for `splashDuration` seconds of real time at start-up (a slow first
// frame counts toward it, where game time would skip it: frames are capped at a third of a second), after which
// the main sequence starts. It survives scene loads, is never created on demand (it sits in the start
// scene) and is destroyed by the first level load (Dispose).
//   if (auto* splash = SplashScreen::Instance()) splash->Show([seq] { seq->Start(); });
#pragma once

#include "MorvalenTools/core/Singleton.h"
#include "engine/object/GameObject.h"

#include <functional>

namespace MorvalenFramework {

class SplashScreen final : public MorvalenTools::Core::DesignPatterns::Singleton<SplashScreen> {
public:
    static constexpr MorvalenTools::Core::DesignPatterns::SingletonAttribute Policies{
        MorvalenTools::Core::DesignPatterns::DontDestroyOnLoadMode::Enable,
        MorvalenTools::Core::DesignPatterns::MultipleInstanceMode::Ignore,
        MorvalenTools::Core::DesignPatterns::AutoCreateMode::Disable,
        MorvalenTools::Core::DesignPatterns::DestroyMode::GameObject};
    static constexpr float SPLASH_SCREEN_DURATION_EDITOR = 0.6f;

    // Our devices are all treated as the one platform: this switch decides whether the splash shows.
    bool _useForAndroid = true;
    bool _useForIos = true;
    tf::Ref<tf::GameObject> _splash;
    float splashDuration = 1.f;

    template <class V> void Fields(V& v) {
        v("_useForAndroid", _useForAndroid); v("_useForIos", _useForIos); v("_splash", _splash);
        v("splashDuration", splashDuration);
    }
    TF_VISIT_FIELDS

    // Shows the picture for splashDuration, hides it, then calls atEnd; at once when not used.
    void Show(std::function<void()> atEnd);
    // Destroys the splash screen's object, if there is one.
    static void Dispose();

    void OnDestroy() override;

private:
    tf::Routine ShowRoutine(std::function<void()> atEnd);
};

}  // namespace MorvalenFramework
