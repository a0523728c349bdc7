/*
 * Gets the saved level loaded by one of two routes: it takes over a load that Preload began, or
 * starts one of its own and continues from that load's completion callback. Both sides share one
 * static record: the early load's callbacks write its progress and end there, and Execute either
 * reads a finished result or leaves itself there as the waiter. Whichever comes second, the load's
 * end or Execute, clears the record and continues the sequence, so one early load serves one game
 * load.
 */
#include "framework/handlers/GameLoadHandler.h"

#include "MorvalenTools/core/CoroutineService.h"
#include "MorvalenTools/loader/LoaderManager.h"
#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "engine/app/EngineLoop.h"
#include "engine/core/Log.h"
#include "framework/AppStarter.h"
#include "framework/FrameworkSettings.h"
#include "framework/SceneLoadingScreen.h"
#include "framework/SplashScreen.h"
#include "engine/core/Math.h"

namespace MorvalenFramework {

using MorvalenTools::LoaderManager::ContentData;
using MorvalenTools::LoaderManager::LoaderManager;

namespace {
// The level for `level`, or the first level when that one cannot load; null when neither can.
ContentData* LoadableLevel(int level) {
    SceneSettings* scenes = FrameworkSettings::SceneSettings();
    auto* sequence = scenes ? scenes->LevelSequence() : nullptr;
    if (!sequence) {
        tf::Log::Error("[FRAMEWORK] The framework settings have no level sequence");
        return nullptr;
    }
    ContentData* content = sequence->GetLevel(level);
    // Logged as it stands when GetLevel gives null, because CanLoad is then not called to supply a
    // reason.
    std::string why = "the level sequence has no level for it";
    if (content && content->CanLoad(&why)) return content;
    // Saved levels count from 0 but the log counts from 1, so a saved 4 is reported as level 5.
    tf::Log::Errorf("[FRAMEWORK] Level {} cannot be loaded ({}): loading the first level instead", tf::SaturatingAdd(level, 1), why);
    // Level 0 is itself the fallback, so trying it again would only repeat the failure.
    if (level == 0) return nullptr;
    ContentData* first = sequence->GetLevel(0);
    if (first && first->CanLoad(&why)) return first;
    tf::Log::Errorf("[FRAMEWORK] The first level cannot be loaded either ({})", why);
    return nullptr;
}
}  // namespace

struct GameLoadHandler::Preloading {
    bool started = false, finished = false;
    float progress = 0;
    std::shared_ptr<GameLoadHandler> waiting;  // the game load that continues when it finishes
};

GameLoadHandler::Preloading& GameLoadHandler::Preloaded() {
    static Preloading preloading;
    return preloading;
}

void GameLoadHandler::ResetPreload() { Preloaded() = {}; }

void GameLoadHandler::Preload() {
    if (Preloaded().started || !AppStarter::PlayerContext().FromStartScene) return;
    const PlayerSave* save = SaveMaster::GetSave<PlayerSave>();
    ContentData* content = LoadableLevel(save ? save->level : 0);
    if (!content) return;  // the game load says so on the loading screen
    // The record is static, so it is reset at shutdown; otherwise the next run would see a load as
    // already started.
    tf::EngineLoop::AtShutdown(&ResetPreload);
    Preloaded().started = true;
    LoaderManager::SLoad(
        content, nullptr,
        [](float progress) {
            Preloaded().progress = progress;
            SceneLoadingScreen::UpdateProgress(progress);
        },
        [](ContentData*) {
            Preloaded().finished = true;
            // Moving the pointer out keeps the handler alive while the record is cleared. With
            // nobody waiting, the finished flag stays set for Execute to find later.
            if (auto waiting = std::move(Preloaded().waiting)) {
                // Cleared before continuing, because the following steps may run inside Continue
                // and must not find a spent load.
                Preloaded() = {};
                waiting->Continue();
            }
        });
}

void GameLoadHandler::Execute() {
    tf::Log::Info("Game Load");
    SceneLoadingScreen* loading = SceneLoadingScreen::Instance();
    if (loading) loading->Show();
    SplashScreen::Dispose();
    if (!_forceLevelReload && Preloaded().started) {
        SceneLoadingScreen::UpdateProgress(Preloaded().progress);
        if (!Preloaded().finished) {
            // The record now owns a reference to this step, and the early load's end callback
            // calls Continue in its place.
            Preloaded().waiting = std::static_pointer_cast<GameLoadHandler>(shared_from_this());
            return;
        }
        Preloaded() = {};
        Continue();
        return;
    }
    // A run begun in another scene loads no level here; a forced reload skips this shortcut and
    // does load.
    if (!_forceLevelReload && !AppStarter::PlayerContext().FromStartScene) {
        Continue();
        return;
    }
    const PlayerSave* save = SaveMaster::GetSave<PlayerSave>();
    // A level the browser is still fetching: the loading screen stays up until it is there.
    if (SceneSettings* scenes = FrameworkSettings::SceneSettings(); scenes && scenes->LevelSequence()) {
        const int level = save ? save->level : 0;
        ContentData* wanted = scenes->LevelSequence()->GetLevel(level);
        if (wanted && wanted->Arriving()) {
            tf::Log::Infof("[FRAMEWORK] Level {} is still on its way: waiting for it", tf::SaturatingAdd(level, 1));
            auto self = shared_from_this();
            // Execute runs again from the top, so the save and the level are looked up afresh. The
            // captured pointer keeps this step alive during the wait.
            CoroutineService::DelayUntilCondition([wanted] { return !wanted->Arriving(); }, [self] { self->Execute(); });
            return;
        }
    }
    ContentData* content = LoadableLevel(save ? save->level : 0);
    if (!content) {
        // Nothing to play: the loading screen stays up and says so; the sequence waits.
        if (loading) loading->SetLoadingInfo(CANNOT_LOAD_INFO);
        return;
    }
    auto self = shared_from_this();
    LoaderManager::SLoad(content, nullptr, &SceneLoadingScreen::UpdateProgress,
                         [self](ContentData*) { self->Continue(); });
}

}  // namespace MorvalenFramework
