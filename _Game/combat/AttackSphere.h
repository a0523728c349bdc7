// AttackSphere: the trigger sphere an attacker strikes with. When it starts touching a collider tagged
// "HitBox" of a fighter of the other side, it asks that hit box to take the hit: a push up and forward
// (from its parent's axes) and `_damage` × the attacker's DamageFactor. Combo hits are the player's hits
// while more than one combo move is pending; they never kill.
//
// The sphere is live only while its fighter's animation strikes: while the layer-0 state carries one of
// `activeTags` and its normalized time (within the current loop) lies in [windowStart, windowEnd]. Each
// move therefore enters what it reaches once. `allowed` lets the owner switch the sphere off
// altogether (the player's fist while it holds a weapon, and the weapon's sphere while it holds none).
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"

#include <string>
#include <vector>

namespace tf {
class FeedbackPlayer;
class SphereCollider;
}  // namespace tf

namespace Game::Scripts::Combat {

class Fighter;

class AttackSphere final : public tf::Behaviour {
public:
    tf::Ref<Fighter> fighter;
    float force = 45;
    bool alwaysHit = false;
    tf::Ref<tf::FeedbackPlayer> hitFeedbacks;
    bool debug = false;
    std::vector<std::string> activeTags{"Attack", "Combo1", "Combo2", "Combo3", "Mega"};
    float windowStart = 0.2f;
    float windowEnd = 0.75f;
    bool allowed = true;

    void SetDamage(float damage) { _damage = damage; }
    float Damage() const { return _damage; }
    // Whether the collider is in the world now.
    bool IsLive() const;

    template <class V> void Fields(V& v) {
        v("fighter", fighter); v("force", force); v("alwaysHit", alwaysHit); v("hitFeedbacks", hitFeedbacks);
        v("debug", debug); v("_damage", _damage); v("activeTags", activeTags); v("windowStart", windowStart);
        v("windowEnd", windowEnd);
    }
    void Visit(tf::FieldVisitor& visitor) override;  // out of line: the referenced classes stay forward-declared

    void Start() override;
    void LateUpdate() override;
    void OnTriggerEnter(tf::Collider& other) override;

private:
    float _damage = 25;
    tf::Ref<tf::SphereCollider> _collider;
    std::vector<int> _tagHashes;
};

}  // namespace Game::Scripts::Combat
