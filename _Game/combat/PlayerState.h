// PlayerState: what the player character is doing. No transition enters Dead.
#pragma once

namespace Game::Scripts::Combat {

enum class PlayerState { Idle = 0, Running = 1, Fighting = 2, Dead = 3 };

}  // namespace Game::Scripts::Combat
