// EnemyState: what an enemy is doing. No transition enters Hitted.
#pragma once

namespace Game::Scripts::Combat {

enum class EnemyState { Idle = 0, Running = 1, WaitingAttack = 2, Fighting = 3, Hitted = 4, Ejected = 5, Dead = 6 };

}  // namespace Game::Scripts::Combat
