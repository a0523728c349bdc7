#include "framework/SplashScreen.h"

#include "engine/app/FrameGovernor.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenFramework {

TF_REGISTER_TYPE(SplashScreen, "SplashScreen", "MorvalenFramework.SplashScreen");

void SplashScreen::Show(std::function<void()> atEnd) {
    if (_useForAndroid) {
        // The callback moves into the coroutine, which must still have it after the wait.
        StartCoroutine(ShowRoutine(std::move(atEnd)));
        return;
    }
    if (atEnd) atEnd();
}

tf::Routine SplashScreen::ShowRoutine(std::function<void()> atEnd) {
    if (tf::GameObject* splash = _splash.get()) splash->SetActive(true);
    // A still picture: the window rests, and the time it leaves is spent on what the level will need.
    tf::FrameGovernor::Rest(this);
    const double end = tf::Time::realtimeSinceStartup() + static_cast<double>(splashDuration);
    co_await tf::Wait::Until([end] { return tf::Time::realtimeSinceStartup() >= end; });
    tf::FrameGovernor::Wake(this);
    if (tf::GameObject* splash = _splash.get()) splash->SetActive(false);
    if (atEnd) atEnd();
}

void SplashScreen::OnDestroy() {
    tf::FrameGovernor::Wake(this);  // gone mid-show: the rest goes with it
    Singleton<SplashScreen>::OnDestroy();
}

void SplashScreen::Dispose() {
    if (SplashScreen* splash = Registered()) tf::Destroy(splash->gameObject());
}

}  // namespace MorvalenFramework
