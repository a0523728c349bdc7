/*
 * Hands out the sound events that raisers and listeners share. Each is a function-local static
 * built on its first call, so subscribing works whatever the initialisation order of other
 * statics, and later calls return the same event.
 */
#include "_Game/sound/GameSoundEvents.h"

namespace Game::Scripts::Sound {

tf::Event<>& GameSoundEvents::Hit() {
    static tf::Event<> e;
    return e;
}
tf::Event<>& GameSoundEvents::EnemyDefeated() {
    static tf::Event<> e;
    return e;
}
tf::Event<>& GameSoundEvents::Victory() {
    static tf::Event<> e;
    return e;
}
tf::Event<>& GameSoundEvents::Defeat() {
    static tf::Event<> e;
    return e;
}
tf::Event<>& GameSoundEvents::LowHealth() {
    static tf::Event<> e;
    return e;
}
tf::Event<>& GameSoundEvents::ButtonClick() {
    static tf::Event<> e;
    return e;
}
tf::Event<float>& GameSoundEvents::MegaAttack() {
    static tf::Event<float> e;
    return e;
}

}  // namespace Game::Scripts::Sound
