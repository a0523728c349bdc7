/*
 * Turns a finished load into a visible level through two chained callbacks, the close and then the
 * open, with each path ending in one Continue call.
 */
#include "framework/handlers/LevelLoadedHandler.h"

#include "MorvalenTools/menus/transitions/Transitioner.h"
#include "_Game/Menus/MenuFTUE.h"
#include "_Game/Menus/MenuProgression.h"
#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "engine/core/Log.h"
#include "framework/SceneLoadingScreen.h"
#include "engine/core/Math.h"

namespace MorvalenFramework {

using MorvalenTools::Menus::Transitions::Transitioner;

void LevelLoadedHandler::Execute() {
    tf::Log::Info("Level Loaded");
    const PlayerSave* save = SaveMaster::GetSave<PlayerSave>();
    const int level = save ? save->level : 0;
    // Saved levels count from 0 and the label from 1, so save 0 reads 1; the saturating add keeps
    // a huge saved number from overflowing.
    if (auto* progression = Menus::MenuProgression::Instance()) progression->SetLevel(tf::SaturatingAdd(level, 1));
    if (level == 0)
        if (auto* ftue = Menus::MenuFTUE::Instance()) ftue->Show();
    if (!Transitioner::Exists()) {
        Continue();
        return;
    }
    // Both callbacks capture this pointer, which keeps the handler alive until the transition has
    // opened.
    auto self = shared_from_this();
    Transitioner::Instance()->Close([self] {
        if (SceneLoadingScreen* loading = SceneLoadingScreen::Instance()) loading->Hide();
        if (!Transitioner::Exists()) {
            self->Continue();
            return;
        }
        Transitioner::Instance()->Open([self] { self->Continue(); });
    });
}

}  // namespace MorvalenFramework
