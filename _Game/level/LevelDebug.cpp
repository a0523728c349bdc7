#include "_Game/level/LevelDebug.h"
#include "engine/core/Math.h"

#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "engine/core/Log.h"
#include "framework/HandlerSequenceProvider.h"

#include <algorithm>
#include <limits>

namespace Game::LevelDebug {

namespace {
void SaveAndReload(int level) {
    if (PlayerSave* save = SaveMaster::GetSave<PlayerSave>()) {
        save->SetLevel(level);
        save->Save();
    } else {
        tf::Log::Error("[Debug] there is no PlayerSave to record the level in");
    }
    MorvalenFramework::HandlerSequenceProvider::GetReloadLevelSequence()->Start();
}
}  // namespace

int CurrentLevel() {
    const PlayerSave* save = SaveMaster::GetSave<PlayerSave>();
    return save ? save->level : 0;
}

void WinLevel() {
    tf::Log::Infof("[Debug] level {} won", tf::SaturatingAdd(CurrentLevel(), 1));
    const int level = CurrentLevel();
    SaveAndReload(level < std::numeric_limits<int>::max() ? level + 1 : level);
}

void LoseLevel() {
    tf::Log::Infof("[Debug] level {} lost", tf::SaturatingAdd(CurrentLevel(), 1));
    SaveAndReload(CurrentLevel());
}

void GoToLevel(int level) {
    level = std::max(level, 0);
    tf::Log::Infof("[Debug] going to level {}", tf::SaturatingAdd(level, 1));
    SaveAndReload(level);
}

}  // namespace Game::LevelDebug
