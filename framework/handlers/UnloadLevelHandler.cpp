/*
 * Clears the screen, starts at most one unload and hands control on by one of two routes: from the
 * unload's callback when a match is found, or directly at the end, also when there is no loader or
 * level sequence. Loaded scenes are matched to the sequence by id.
 */
#include "framework/handlers/UnloadLevelHandler.h"

#include "MorvalenTools/MenuManager/MenuManager.h"
#include "MorvalenTools/loader/LoaderManager.h"
#include "MorvalenTools/loader/SceneData.h"
#include "engine/core/Log.h"
#include "framework/FrameworkSettings.h"
#include "framework/SceneLoadingScreen.h"

namespace MorvalenFramework {

using MorvalenTools::LoaderManager::LoaderManager;
using MorvalenTools::LoaderManager::SceneData;

void UnloadLevelHandler::Execute() {
    tf::Log::Info("Unload levels");
    if (SceneLoadingScreen* loading = SceneLoadingScreen::Instance()) loading->Show();
    if (auto* menus = MorvalenTools::Menus::MenuManager::Instance()) menus->HideAllMenusImmediately();
    LoaderManager* loader = LoaderManager::Instance();
    SceneSettings* scenes = FrameworkSettings::SceneSettings();
    auto* sequence = scenes ? scenes->LevelSequence() : nullptr;
    if (loader && sequence) {
        const std::vector<SceneData*> levels = sequence->GetLevelsData<SceneData>();
        // A copy: the unload changes the loader's list.
        const auto loaded = loader->GetAllLoadedLevelData();
        for (const auto& content : loaded) {
            if (!dynamic_cast<SceneData*>(content.get())) continue;
            const std::string id = content->Id();
            for (SceneData* level : levels) {
                if (level->Id() != id) continue;
                // The callback holds a shared pointer, so the handler lives as long as the
                // callback does, even if its other owners let go meanwhile.
                auto self = shared_from_this();
                loader->Unload(content.get(), [self](const std::string&) { self->Continue(); });
                // Stops at the first match and keeps the Continue below from running as well.
                return;
            }
        }
    }
    Continue();
}

}  // namespace MorvalenFramework
