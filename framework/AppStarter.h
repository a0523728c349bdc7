// AppStarter: the start scene's entry component. Before the first scene a boot hook logs
// "[FRAMEWORK] Initialise Framework..." and records how the run started; on its first frame the start
// scene's AppStarter sets the frame rate and sleep mode, starts the services, loads the saves,
// instantiates the start-up modules, makes sure a UI event system exists, builds the main sequence
// and starts it after the splash (at once without one).
//   {"$type": "AppStarter"}            // in Scenes/Start
// The framework knows nothing of the game: the game says what starting its services and loading its
// saves mean, before the first frame (from static initialisation):
//   AppStarter::SetStartUpWork({.startServices = &AnalyticsService::StartAnalytics, .loadSaves = &SaveMaster::LoadAll});
// Its state is static: one start-up per engine run.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"
#include "framework/AppStartConfig.h"
#include "framework/ModuleLoader.h"

#include <memory>

namespace MorvalenFramework {

class AppStarter final : public tf::Behaviour {
public:
    struct PlayerContextInfo {
        bool IsEditor = false;
        bool FromStartScene = true;
        int StartingScene = 0;  // handle of the scene active when the context was made
    };

    // The game's share of start-up, in the order it runs.
    struct StartUpWork {
        void (*startServices)() = nullptr;  // once per process (analytics)
        void (*loadSaves)() = nullptr;      // on every start-up, before the modules
    };
    // Kept across engine runs: it is the program's, not a run's.
    static void SetStartUpWork(const StartUpWork& work) { _startUpWork = work; }
    static const StartUpWork& GetStartUpWork() { return _startUpWork; }

    static inline bool AreServicesLoaded = false;
    // Set before the first frame when the title was already shown (the browser page's own loading
    // screen): the main sequence starts at once, with no splash. Kept across engine runs.
    static inline bool SkipSplash = false;
    static const PlayerContextInfo& PlayerContext() { return _playerContext; }

    static void LoadModules(const AppStartConfig& config);
    // False when no modules were loaded; true after destroying them.
    static bool UnloadModules();
    static ModuleLoader* Modules() { return _moduleLoader.get(); }

    // Milliseconds since the process started (the start-up measure).
    static double MillisecondsSinceLaunch();
    // How long the splash of this start-up was authored to stay, in milliseconds (0 without one).
    static double SplashMilliseconds() { return _splashMilliseconds; }
    // Logs, once per run, how long the first start menu took to show: the start-up measure.
    static void ReportStartMenuShown();

    // The boot hook: logs the framework's start and records the context.
    static void OnBoot();

    template <class V> void Fields(V&) {}
    TF_VISIT_FIELDS

    void Start() override;

private:
    static void Initialise(bool skipSplashScreen);
    static void LoadServices();
    static void ResetStatics();

    static PlayerContextInfo _playerContext;
    static inline double _splashMilliseconds = 0;
    static inline bool _startMenuReported = false;
    static inline std::unique_ptr<ModuleLoader> _moduleLoader;
    static StartUpWork _startUpWork;
};

}  // namespace MorvalenFramework
