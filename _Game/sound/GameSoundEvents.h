// GameSoundEvents: what the fight and the menus raise so that the game is heard. Nothing here changes
// the game; GameSound listens and plays the matching sound.
//   GameSoundEvents::Hit().Invoke();             // a blow landed
//   GameSoundEvents::MegaAttack().Invoke(2.f);   // the music ducks for 2 s
#pragma once

#include "engine/core/Event.h"

namespace Game::Scripts::Sound {

struct GameSoundEvents {
    static tf::Event<>& Hit();
    static tf::Event<>& EnemyDefeated();
    static tf::Event<>& Victory();
    static tf::Event<>& Defeat();
    static tf::Event<>& LowHealth();  // the player's health fell below the warning line
    static tf::Event<>& ButtonClick();
    static tf::Event<float>& MegaAttack();  // seconds the music stays ducked
};

}  // namespace Game::Scripts::Sound
