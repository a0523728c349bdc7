/*
 * Decides each frame whether the strike collider is on, and turns its trigger contacts into hits.
 * Start caches the collider and the hashed tags that LateUpdate compares with the fighter's
 * animation state. LateUpdate then enables or disables the collider, which gates the contacts that
 * reach OnTriggerEnter. A contact must pass the tag, fighter and side checks before the hit box is
 * asked to take it, and feedback follows only if it accepts.
 */
#include "_Game/combat/AttackSphere.h"

#include "_Game/combat/Enemy.h"
#include "_Game/combat/HitBox.h"
#include "_Game/combat/Player.h"
#include "_Game/feedbacks/GameFeedbacks.h"
#include "_Game/sound/GameSoundEvents.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace Game::Scripts::Combat {

TF_REGISTER_TYPE(AttackSphere, "AttackSphere", "_Game.Scripts.Combat.AttackSphere");

void AttackSphere::Visit(tf::FieldVisitor& visitor) { Fields(visitor); }

void AttackSphere::Start() {
    _collider = gameObject()->GetComponent<tf::SphereCollider>();
    // The tags are hashed only here, so a later change to activeTags has no effect until Start
    // runs again.
    _tagHashes.clear();
    for (const std::string& tag : activeTags) _tagHashes.push_back(tf::Animator::StringToHash(tag));
    // Sets the collider's state at once instead of leaving it as loaded until the first
    // LateUpdate.
    LateUpdate();
}

bool AttackSphere::IsLive() const {
    const tf::SphereCollider* c = _collider.get();
    return c && c->enabled();
}

void AttackSphere::LateUpdate() {
    tf::SphereCollider* c = _collider.get();
    if (!c) return;
    bool live = allowed;
    const Fighter* owner = fighter.get();
    tf::Animator* a = owner ? owner->animator.get() : nullptr;
    // A negative windowStart skips the animation test, so `allowed` alone decides. Otherwise a
    // missing animator or a dead owner keeps the sphere off.
    if (live && windowStart >= 0) {
        live = false;
        if (a && !owner->IsDead()) {
            const tf::AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
            if (std::find(_tagHashes.begin(), _tagHashes.end(), s.tagHash) != _tagHashes.end()) {
                // Drops the finished loops: with the default window, 2.4 becomes 0.4 and is live,
                // while 1.9 becomes 0.9 and is not.
                const float t = s.normalizedTime - std::floor(s.normalizedTime);
                live = t >= windowStart && t <= windowEnd;
            }
        }
    }
    if (c->enabled() != live) c->SetEnabled(live);
}

void AttackSphere::OnTriggerEnter(tf::Collider& other) {
    if (debug) tf::Log::Info("OnTriggerEnter " + other.gameObject()->name());
    if (!other.CompareTag("HitBox")) return;
    if (debug) tf::Log::Info("OnTriggerEnter HitBox");
    HitBox* box = other.gameObject()->GetComponent<HitBox>();
    Fighter* attacker = fighter.get();
    Fighter* target = box ? box->GetFighter() : nullptr;
    if (!box || !attacker || !target) return;
    const bool attackerIsEnemy = dynamic_cast<Enemy*>(attacker) != nullptr;
    const bool targetIsEnemy = dynamic_cast<Enemy*>(target) != nullptr;
    if (attackerIsEnemy == targetIsEnemy) return;  // enemies never hurt enemies, the player never itself
    auto* player = dynamic_cast<Player*>(attacker);
    // alwaysHit takes precedence: such a sphere never reports a combo hit.
    const bool combo = player && player->InCombo() && !alwaysHit;
    if (debug) tf::Log::Info(fmt::format("Hit {0} Combo {1}", attacker->gameObject()->name(), combo ? "True" : "False"));
    if (alwaysHit) tf::Log::Info("Always hit " + target->gameObject()->name());
    tf::Transform* p = transform()->parent();
    if (!p) p = transform();
    // With force 45 the push is 45 along up plus 22.5 along forward.
    const tf::Vector3 push = p->up() * force + p->forward() * force * 0.5f;
    const float hitDamage = _damage * attacker->DamageFactor();
    // A refused hit ends here, with no sound, number or effect.
    if (!box->Hit(push, hitDamage, alwaysHit, combo)) return;
    Game::Scripts::Sound::GameSoundEvents::Hit().Invoke();
    // The number rides on the fighter that took it; it changes nothing in the fight.
    const int shown = static_cast<int>(std::lround(hitDamage));
    if (player && attacker->DamageFactor() > 1) Game::GameFeedbacks::MegaDamage(target->transform(), shown);
    else Game::GameFeedbacks::Damage(target->transform(), shown);
    if (tf::FeedbackPlayer* fx = hitFeedbacks.get()) fx->PlayFeedbacks(other.transform()->position(), 1.f);
}

}  // namespace Game::Scripts::Combat
