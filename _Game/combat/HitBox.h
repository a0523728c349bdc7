// HitBox: marks a body part of a fighter. Its trigger collider (tagged "HitBox") is what attack spheres
// touch; Hit decides whether the hit counts, pushes the part's ragdoll muscle and hands the damage to
// the owning fighter. Fighter builds one per ragdoll muscle on its bones.
#pragma once

#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"

namespace Game::Scripts::Combat {

class Fighter;

class HitBox final : public tf::Behaviour {
public:
    tf::Ref<Fighter> fighter;
    // The owner's ragdoll muscle under this part: the body pushed when a hit counts.
    int muscle = 0;

    Fighter* GetFighter() const { return fighter.get(); }

    // True when the hit counted.
    bool Hit(tf::Vector3 force, float damage, bool alwaysHit, bool combo);

    template <class V> void Fields(V& v) { v("fighter", fighter); v("muscle", muscle); }
    void Visit(tf::FieldVisitor& visitor) override;  // out of line: the referenced classes stay forward-declared
};

}  // namespace Game::Scripts::Combat
