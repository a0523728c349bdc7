#include "framework/AppStarter.h"

#include "engine/app/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "framework/EventSystemChecker.h"
#include "framework/FrameworkSettings.h"
#include "framework/HandlerSequenceProvider.h"
#include "framework/SplashScreen.h"

#include <chrono>

namespace MorvalenFramework {

TF_REGISTER_TYPE(AppStarter, "AppStarter", "MorvalenFramework.AppStarter");

AppStarter::PlayerContextInfo AppStarter::_playerContext;
// Set before main by the game's static initialisers, so it must be ready before any of them runs.
constinit AppStarter::StartUpWork AppStarter::_startUpWork{};

namespace {
// As near the process start as our code gets: static initialisation, before main.
const auto kLaunch = std::chrono::steady_clock::now();

// After the settings assets (-100) and the auto-created services (0).
[[maybe_unused]] const bool kBootHooked = [] {
    tf::EngineLoop::AtBoot(&AppStarter::OnBoot, 10);
    return true;
}();
}  // namespace

double AppStarter::MillisecondsSinceLaunch() {
    // A steady clock is monotonic, so a change of the system time can't distort the measure.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kLaunch).count();
}

void AppStarter::OnBoot() {
    tf::EngineLoop::AtShutdown(&AppStarter::ResetStatics);
    tf::Log::Info("[FRAMEWORK] Initialise Framework...");
    // Without a bound scene manager or an active scene the recorded handle is 0.
    tf::Scene* active = tf::SceneManager::bound() ? tf::SceneManager::GetActiveScene() : nullptr;
    _playerContext = PlayerContextInfo{false, true, active ? active->handle() : 0};
}

void AppStarter::ResetStatics() {
    AreServicesLoaded = false;
    _splashMilliseconds = 0;
    _startMenuReported = false;
    _moduleLoader.reset();
    _playerContext = {};
}

void AppStarter::Start() {
    // The engine's own share of the start-up: everything before the splash's first frame.
    tf::Log::Infof("[FRAMEWORK] Start scene's first frame {:.0f} ms after launch", MillisecondsSinceLaunch());
    Initialise(SkipSplash);
}

void AppStarter::Initialise(bool skipSplashScreen) {
    tf::Application::SetTargetFrameRate(FrameworkSettings::TargetFrameRate());
    tf::Screen::SetSleepTimeout(FrameworkSettings::ScreenSleepMode());
    LoadServices();
    if (_startUpWork.loadSaves) _startUpWork.loadSaves();
    if (const AppStartConfig* config = FrameworkSettings::StarterModuleConfig()) LoadModules(*config);
    EventSystemChecker::Check();
    std::shared_ptr<FrameworkSequence> sequence = HandlerSequenceProvider::MainSequence();
    SplashScreen* splash = SplashScreen::Instance();
    if (skipSplashScreen || !splash) {
        sequence->Start();
        return;
    }
    _splashMilliseconds = splash->_useForAndroid ? splash->splashDuration * 1000.0 : 0.0;
    // The level loads while the title card shows, so the card's second is not spent waiting.
    if (splash->_useForAndroid) HandlerSequenceProvider::PreloadFirstLevel();
    splash->Show([sequence] { sequence->Start(); });
}

void AppStarter::ReportStartMenuShown() {
    if (_startMenuReported) return;
    _startMenuReported = true;
    tf::Log::Infof("[FRAMEWORK] Start menu shown {:.0f} ms after launch (splash {:.0f} ms)", MillisecondsSinceLaunch(),
                   _splashMilliseconds);
}

void AppStarter::LoadServices() {
    if (AreServicesLoaded) {
        tf::Log::Info("Services are already loaded");
        return;
    }
    if (_startUpWork.startServices) _startUpWork.startServices();
    AreServicesLoaded = true;
}

void AppStarter::LoadModules(const AppStartConfig& config) {
    // Replacing the pointer destroys the old loader, so its modules are unloaded while it still
    // exists.
    if (_moduleLoader) UnloadModules();
    _moduleLoader = std::make_unique<ModuleLoader>(config.Modules());
    _moduleLoader->LoadAll();
}

bool AppStarter::UnloadModules() {
    if (!_moduleLoader) return false;
    // The loader itself is kept, so Modules() stays non-null after unloading.
    _moduleLoader->UnloadAll();
    return true;
}

}  // namespace MorvalenFramework
