// Fighter: the base of every combatant (Player, Enemy). It owns the health, the damage factor, the
// hit handling and the event that announces the defeat. Damage arrives only through HitBox::Hit, which
// an AttackSphere of the other side calls; Hitted subtracts it, starts the derived class's hit reaction
// and raises OnDefeated once, on the first lethal hit that is not a combo hit.
//
// The rig a fighter stands on: `rootRigidbody` carries the whole character (a body with no solid
// collider, so it never fights its own ragdoll); while it is dynamic the fighter keeps it on the ground
// it started on, with gravity and ground friction of its own. `puppet` is the active ragdoll of the
// model below; on Awake the fighter gives every muscle's bone a HitBox with a trigger capsule of the
// muscle's shape, tagged "HitBox" on the layer "HitBox", which meets only the attack spheres' layer
// (ragdoll bodies carry no collider components of their own).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/routine/Routine.h"

namespace tf {
class Animator;
class Puppet;
class Rigidbody;
}  // namespace tf

namespace Game::Scripts::Combat {

class AttackSphere;
class HealthBar;

class Fighter : public tf::Behaviour {
public:
    // Animator parameters every fighter's controller defines.
    static int RunHash();
    static int IdleHash();
    static int AttackHash(int index);  // 0..2: "Attack1".."Attack3"
    static int HitHash();

    tf::Ref<AttackSphere> attackSphere;
    tf::Ref<tf::Puppet> puppet;
    tf::Ref<tf::Rigidbody> rootRigidbody;
    tf::Ref<tf::Animator> animator;
    tf::Ref<HealthBar> healthBar;
    float runSpeed = 2;
    float attackCooldown = 2;
    float damage = 1;
    float maxHealth = 10;
    bool debug = false;
    // Height above the fighter at which its health bar floats (world units).
    float healthBarHeight = 2.3f;
    // Radius of the hit-box capsules relative to the ragdoll's shapes.
    float hitBoxScale = 1.15f;

    bool IsDead() const { return _isDead; }
    float DamageFactor() const { return DamageFactorInternal; }
    bool IsHitted() const { return IsHittedInternal; }
    float CurrentHealth() const { return _currentHealth; }
    float MaxHealth() const { return maxHealth; }

    // Raised once, when the fighter dies.
    tf::Event<Fighter&> OnDefeated;

    // Called by HitBox::Hit only.
    virtual void Hitted(tf::Vector3 force, float damage, bool isCombo);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

protected:
    virtual tf::Routine HitReaction(bool isCombo) = 0;
    // The first two steps of the first-frame set-up, shared by the derived classes.
    void SetupHealth();
    bool IsAttacking() const { return _isAttacking; }
    void SetAttacking(bool attacking) { _isAttacking = attacking; }
    // Normalized time and tag tests of the current state of an animator layer.
    float NormalizedTime(int layer) const;
    bool StateIs(int layer, int tagHash) const;
    // Whether the layer is in, or cross-fading into, a state with the tag: during a cross-fade the
    // current state is still the one being left.
    bool StateOrNextIs(int layer, int tagHash) const;
    // Asks for a locomotion move (RunHash or IdleHash). The other one's pending request is dropped: a
    // trigger left unconsumed would pull the fighter back into the old move once it got where it went.
    void Locomote(int triggerHash);
    int StateTag(int layer) const;
    // The ground the root body keeps to while it is dynamic.
    float GroundHeight() const { return _groundY; }

    template <class V>
    void FighterFields(V& v) {
        v("attackSphere", attackSphere); v("puppet", puppet); v("rootRigidbody", rootRigidbody);
        v("animator", animator); v("healthBar", healthBar); v("runSpeed", runSpeed);
        v("attackCooldown", attackCooldown); v("damage", damage); v("maxHealth", maxHealth); v("debug", debug);
        v("healthBarHeight", healthBarHeight); v("hitBoxScale", hitBoxScale);
    }

    float DamageFactorInternal = 1;
    bool IsHittedInternal = false;

private:
    void BuildHitBoxes();
    void KeepOnGround();

    float _currentHealth = 0;
    bool _isDead = false;
    bool _isAttacking = false;
    float _groundY = 0;
};

}  // namespace Game::Scripts::Combat
