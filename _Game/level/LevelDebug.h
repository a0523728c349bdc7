// LevelDebug: hooks that end the current level as the fight would, for tests and the debug panel.
// Each saves the player's level and runs "ReloadMain" into the level it gives.
//   Game::LevelDebug::WinLevel();     // saved level + 1, then the next level
//   Game::LevelDebug::LoseLevel();    // the same level again
//   Game::LevelDebug::GoToLevel(7);   // saved level 7 (shown as "Level 8"); negative numbers give 0
#pragma once

namespace Game::LevelDebug {

void WinLevel();
void LoseLevel();
void GoToLevel(int level);
// The saved level (completed levels), 0 without a save.
int CurrentLevel();

}  // namespace Game::LevelDebug
