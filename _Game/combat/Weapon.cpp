/*
 * The shrink is a tween that is still running when Hide returns, and the object is switched off
 * only once it has finished.
 */
#include "_Game/combat/Weapon.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts::Combat {

TF_REGISTER_TYPE(Weapon, "Weapon", "_Game.Scripts.Combat.Weapon");

void Weapon::Hide() {
    // Held as a Ref because the object may be destroyed before the tween ends.
    tf::Ref<tf::GameObject> self(gameObject());
    tf::Tweens::Scale(transform(), tf::Vector3(0), 0.1f)->SetEase(tf::Ease::InBack)->OnComplete([self] {
        if (self) self->SetActive(false);
    });
}

}  // namespace Game::Scripts::Combat
