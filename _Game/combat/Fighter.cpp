/*
 * Gives a fighter its hit volumes, health, animator queries and ground contact. Awake hangs
 * trigger colliders on the model's bones, each linked back to this fighter. Start then fills the
 * health and records the standing height, which KeepOnGround reads on later fixed steps while the
 * root body is dynamic. Hitted lowers the health, starts the derived class's reaction and passes
 * the new share to the bar; once the fighter is dead, further hits return at once. The animator
 * helpers do nothing, or answer 0 or false, when there is no animator.
 */
#include "_Game/combat/Fighter.h"

#include "_Game/combat/AttackSphere.h"
#include "_Game/combat/HealthBar.h"
#include "_Game/combat/HitBox.h"
#include "engine/animation/Animator.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ragdoll/Puppet.h"
#include "engine/ragdoll/PuppetRig.h"

#include <algorithm>
#include <cmath>

namespace Game::Scripts::Combat {

int Fighter::RunHash() { static const int h = tf::Animator::StringToHash("Run"); return h; }
int Fighter::IdleHash() { static const int h = tf::Animator::StringToHash("Idle"); return h; }
int Fighter::HitHash() { static const int h = tf::Animator::StringToHash("Hit"); return h; }
int Fighter::AttackHash(int index) {
    static const int h[3] = {tf::Animator::StringToHash("Attack1"), tf::Animator::StringToHash("Attack2"),
                             tf::Animator::StringToHash("Attack3")};
    // Out-of-range indices are clamped: -1 gives "Attack1" and 5 gives "Attack3".
    return h[index < 0 ? 0 : index > 2 ? 2 : index];
}

namespace {
// The bone named `name` anywhere below `t`.
tf::Transform* FindBone(tf::Transform* t, std::string_view name) {
    // Depth first: a child is tested before its own subtree, and that subtree before the next
    // sibling, so the first match in this order wins. `t` itself is not tested.
    for (int i = 0; i < t->childCount(); ++i) {
        tf::Transform* c = t->GetChild(i);
        if (c->gameObject()->name() == name) return c;
        if (tf::Transform* found = FindBone(c, name)) return found;
    }
    return nullptr;
}
}  // namespace

void Fighter::Awake() { BuildHitBoxes(); }

void Fighter::BuildHitBoxes() {
    tf::Puppet* rig = puppet.get();
    if (!rig) return;
    tf::Transform* model = rig->transform();
    const auto muscles = tf::PuppetRig::Humanoid();
    // On their own layer, which meets only the attack spheres': never their own ragdoll, each other,
    // the ground or props (Resources/TagsAndLayers.json).
    const int hitBoxLayer = std::max(0, tf::LayerMask::NameToLayer("HitBox"));
    for (int i = 0; i < static_cast<int>(muscles.size()); ++i) {
        const tf::PuppetMuscleDef& m = muscles[static_cast<std::size_t>(i)];
        tf::Transform* bone = FindBone(model, m.bone);
        // A missing bone is skipped without renumbering: `muscle` below stays the index in the
        // humanoid table, not a count of boxes made.
        if (!bone) continue;
        tf::GameObject* box = tf::GameObject::Create("HitBox");
        box->transform()->SetParent(bone, false);
        box->SetTag("HitBox");
        box->SetLayer(hitBoxLayer);
        tf::Transform* end = m.endBone ? FindBone(model, m.endBone) : nullptr;
        // Limbs get a capsule along the bone's y axis. The length runs to the end bone plus
        // `extend`, and hitBoxScale widens only the radius.
        if (end && m.shape != tf::ColliderShape::Box) {
            const tf::Vector3 to = end->localPosition();
            const float length = glm::length(to) + m.extend;
            auto* c = box->AddComponent<tf::CapsuleCollider>();
            c->SetIsTrigger(true);
            c->SetDirection(1);
            c->SetRadius(m.radius * hitBoxScale);
            // The height includes both round caps: length 0.4, radius 0.05 and scale 1.15 give 0.4
            // + 0.115 = 0.515.
            c->SetHeight(length + 2 * m.radius * hitBoxScale);
            // The centre lies halfway toward the end bone, whichever way it points: with its y
            // negative and length 0.4, the centre is at y = -0.2.
            c->SetCenter({0, to.y < 0 ? -length * 0.5f : length * 0.5f, 0});
        } else if (end) {  // the torso: a capsule from the spine up to the neck
            const float length = glm::length(end->localPosition());
            auto* c = box->AddComponent<tf::CapsuleCollider>();
            c->SetIsTrigger(true);
            c->SetDirection(1);
            c->SetRadius(m.half.x * hitBoxScale);
            c->SetHeight(length + 2 * m.half.x * hitBoxScale);
            c->SetCenter({0, length * 0.5f, 0});
        } else {
            auto* c = box->AddComponent<tf::SphereCollider>();
            c->SetIsTrigger(true);
            // Without an end bone the volume is a sphere; shapes other than spheres use their half
            // width as its radius.
            const float r = m.shape == tf::ColliderShape::Sphere ? m.radius : m.half.x;
            c->SetRadius(r * hitBoxScale);
            c->SetCenter(m.offset);
        }
        auto* hit = box->AddComponent<HitBox>();
        hit->fighter = this;
        hit->muscle = i;
    }
}

void Fighter::SetupHealth() {
    _currentHealth = maxHealth;
    // The height at this moment becomes the ground for good, so the fighter must already stand on
    // its floor when this runs.
    _groundY = transform()->position().y;
    if (AttackSphere* sphere = attackSphere.get()) sphere->SetDamage(damage);
}

void Fighter::Start() {
    SetupHealth();
}

float Fighter::NormalizedTime(int layer) const {
    tf::Animator* a = animator.get();
    return a ? a->GetCurrentAnimatorStateInfo(layer).normalizedTime : 0.f;
}

bool Fighter::StateIs(int layer, int tagHash) const {
    tf::Animator* a = animator.get();
    return a && a->GetCurrentAnimatorStateInfo(layer).tagHash == tagHash;
}

bool Fighter::StateOrNextIs(int layer, int tagHash) const {
    tf::Animator* a = animator.get();
    if (!a) return false;
    if (a->GetCurrentAnimatorStateInfo(layer).tagHash == tagHash) return true;
    // The next state counts only during a transition.
    return a->IsInTransition(layer) && a->GetNextAnimatorStateInfo(layer).tagHash == tagHash;
}

void Fighter::Locomote(int triggerHash) {
    tf::Animator* a = animator.get();
    if (!a) return;
    a->ResetTrigger(triggerHash == RunHash() ? IdleHash() : RunHash());
    a->SetTrigger(triggerHash);
}

int Fighter::StateTag(int layer) const {
    tf::Animator* a = animator.get();
    return a ? a->GetCurrentAnimatorStateInfo(layer).tagHash : 0;
}

void Fighter::Hitted(tf::Vector3, float hitDamage, bool isCombo) {
    if (_isDead) return;
    IsHittedInternal = true;
    _currentHealth -= hitDamage;
    // Started after the subtraction but before death is decided, so the killing hit gets a
    // reaction too.
    StartCoroutine(HitReaction(isCombo));
    if (HealthBar* bar = healthBar.get()) bar->Refresh(maxHealth > 0 ? _currentHealth / maxHealth : 0.f);
    if (_currentHealth > 0) return;
    _currentHealth = 0;
    if (isCombo) return;  // a combo hit never kills: the fighter waits at zero for a plain hit
    // Set before the event, so listeners already see IsDead() as true and a hit they cause returns
    // early instead of raising the event again.
    _isDead = true;
    OnDefeated.Invoke(*this);
}

void Fighter::FixedUpdate() { KeepOnGround(); }

// The root body has no solid collider: while it is dynamic it falls onto, slides and stops on the ground
// it started on.
void Fighter::KeepOnGround() {
    tf::Rigidbody* rb = rootRigidbody.get();
    // A kinematic body is moved by other code, so gravity and friction leave it alone.
    if (!rb || rb->isKinematic()) return;
    constexpr float kGravity = 9.81f, kFriction = 8.f;
    const float dt = tf::Time::fixedDeltaTime();
    tf::Vector3 p = rb->position();
    tf::Vector3 v = rb->velocity();
    // Upward velocity fails this test even at ground level, so a throw can leave the ground
    // instead of being flattened.
    if (p.y <= _groundY + 1e-4f && v.y <= 0) {
        if (p.y < _groundY) rb->SetPosition({p.x, _groundY, p.z});
        v.y = 0;
        // The share of sliding speed kept per step: with a step of 0.02 s it is 1 - 8 * 0.02 =
        // 0.84. The clamp stops a long step from reversing the motion.
        const float keep = std::max(0.f, 1.f - kFriction * dt);
        v.x *= keep;
        v.z *= keep;
        // Friction alone only shrinks the speed by a factor; this cut-off brings the body to a
        // full stop.
        if (v.x * v.x + v.z * v.z < 1e-6f) v = tf::Vector3(0);
    } else {
        v.y -= kGravity * dt;
        // Limits the fall to the height left, so the step ends on the ground and not below it: 0.1
        // above with a step of 0.02 s allows at most 5 units per second downward.
        if (p.y + v.y * dt < _groundY) v.y = (_groundY - p.y) / dt;
    }
    rb->SetVelocity(v);
    // Clears any spin each step, so contacts or throws do not tip the root over.
    rb->SetAngularVelocity(tf::Vector3(0));
}

}  // namespace Game::Scripts::Combat
