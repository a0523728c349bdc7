// The debug panel's "Level" section: win or lose the current level (the level flow reloads into the
// next one or the same one) and jump to any level. Registered at boot when the panel is attached.
#include "_Game/level/LevelDebug.h"
#include "engine/core/Math.h"
#include "engine/app/EngineLoop.h"
#include "engine/debug/DebugPanel.h"

#include <fmt/format.h>

#include <cmath>

namespace Game::Debug {

namespace {
int chosenLevel = 1;  // as shown to the player: saved level + 1

void RegisterLevelSection() {
    static const int owner = 0;
    tf::DebugPanel* panel = tf::DebugPanel::Instance();
    if (!panel) return;
    panel->RemoveOwner(&owner);  // once per engine run
    panel->AddText("Level", "Current", [] { return fmt::format("Level {}", tf::SaturatingAdd(LevelDebug::CurrentLevel(), 1)); }, &owner);
    panel->AddButton("Level", "Win level", [] { LevelDebug::WinLevel(); }, &owner);
    panel->AddButton("Level", "Lose level", [] { LevelDebug::LoseLevel(); }, &owner);
    panel->AddSlider("Level", "Level to play", &chosenLevel, 1, 50, &owner);
    panel->AddButton("Level", "Go to level", [] { LevelDebug::GoToLevel(chosenLevel - 1); }, &owner);
}

const bool registered = [] {
    tf::EngineLoop::AtBoot(&RegisterLevelSection, 10);
    return true;
}();
}  // namespace

}  // namespace Game::Debug
