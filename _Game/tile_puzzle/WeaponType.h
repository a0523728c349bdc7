// The weapon kinds and attack-animation sets, shared by the puzzle data, the saves and the fight.
// Saved as their integer values: never renumber them.
#pragma once

namespace Game::Scripts::TilePuzzle {

enum class WeaponType { Dagger = 0, Sword = 1, Axe = 2, GreatSword = 3, Hammer = 4, Spear = 5 };

enum class AnimationGroup { OneHanded = 0, TwoHanded = 1 };

}  // namespace Game::Scripts::TilePuzzle
