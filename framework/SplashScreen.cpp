#include "framework/SplashScreen.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenFramework {

TF_REGISTER_TYPE(SplashScreen, "SplashScreen", "MorvalenFramework.SplashScreen");

void SplashScreen::Show(std::function<void()> atEnd) {
    if (_useForAndroid) {
        StartCoroutine(ShowRoutine(std::move(atEnd)));
        return;
    }
    if (atEnd) atEnd();
}

tf::Routine SplashScreen::ShowRoutine(std::function<void()> atEnd) {
    if (tf::GameObject* splash = _splash.get()) splash->SetActive(true);
    const double end = tf::Time::realtimeSinceStartup() + static_cast<double>(splashDuration);
    co_await tf::Wait::Until([end] { return tf::Time::realtimeSinceStartup() >= end; });
    if (tf::GameObject* splash = _splash.get()) splash->SetActive(false);
    if (atEnd) atEnd();
}

void SplashScreen::Dispose() {
    if (SplashScreen* splash = Registered()) tf::Destroy(splash->gameObject());
}

}  // namespace MorvalenFramework
