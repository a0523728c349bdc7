/*
 * Filters a touch on a body part, then passes it to the ragdoll and the owner's health.
 */
#include "_Game/combat/HitBox.h"

#include "_Game/combat/Enemy.h"
#include "_Game/combat/Fighter.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ragdoll/Puppet.h"
#include "engine/reflect/TypeRegistry.h"

namespace Game::Scripts::Combat {

TF_REGISTER_TYPE(HitBox, "HitBox", "_Game.Scripts.Combat.HitBox");

void HitBox::Visit(tf::FieldVisitor& visitor) { Fields(visitor); }

bool HitBox::Hit(tf::Vector3 force, float damage, bool alwaysHit, bool combo) {
    Fighter* owner = fighter.get();
    if (!owner) return false;
    // Enemies take ordinary hits only once the player has targeted them; alwaysHit bypasses both
    // this test and the next.
    if (auto* enemy = dynamic_cast<Enemy*>(owner); enemy && !enemy->IsTargeted() && !alwaysHit) return false;
    if (owner->IsHitted() && !alwaysHit) return false;
    if (tf::Puppet* rig = owner->puppet.get()) rig->AddForce(muscle, force + tf::Vector3(0, 1, 0), tf::ForceMode::Impulse);
    owner->Hitted(force, damage, combo);
    return true;
}

}  // namespace Game::Scripts::Combat
