/*
 * Drives one enemy as a state machine: Update takes it from running to its slot into fighting,
 * lets it wait behind others, stands it up after a throw and freezes it once dead. WakeUp starts
 * it with a slot from the CombatManager, and Hitted breaks in from outside to throw or kill it.
 * The attack loop is a coroutine of its own, begun by FightState and ended by StopFight. The
 * puppet's limb weights link a throw to the physics step: HitReaction drops them to 0 and
 * FixedUpdate eases them back to 1.
 */
#include "_Game/combat/Enemy.h"

#include "MorvalenTools/core/CoroutineService.h"
#include "_Game/combat/AttackSphere.h"
#include "_Game/combat/CombatManager.h"
#include "_Game/combat/HealthBar.h"
#include "engine/animation/Animator.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ragdoll/Puppet.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace Game::Scripts::Combat {

TF_REGISTER_TYPE(Enemy, "Enemy", "_Game.Scripts.Combat.Enemy");

void Enemy::Visit(tf::FieldVisitor& visitor) { Fields(visitor); }

namespace {
int EjectHash() { static const int h = tf::Animator::StringToHash("Eject"); return h; }
int StandUpHash() { static const int h = tf::Animator::StringToHash("StandUp"); return h; }
int SpeedHash() { static const int h = tf::Animator::StringToHash("Speed"); return h; }
int HitTag() { static const int h = tf::Animator::StringToHash("Hit"); return h; }
int IdleTag() { static const int h = tf::Animator::StringToHash("Idle"); return h; }
constexpr int kFirstLimb = 2;  // muscles 0 and 1 (hips, spine) keep their weights when thrown
}  // namespace

void Enemy::Start() {
    SetupHealth();
    // Sleeping enemies are not in anyone's way; waking switches the collider on.
    if (tf::Collider* c = detectionCollider.get(); c && _currentState == EnemyState::Idle) c->SetEnabled(false);
    if (HealthBar* bar = healthBar.get()) bar->Setup(transform(), healthBarHeight, 1);
    OnDefeated.Add(this, &Enemy::OnSelfDefeated);
}

void Enemy::OnDestroy() { OnDefeated.Remove(this, &Enemy::OnSelfDefeated); }

void Enemy::OnSelfDefeated(Fighter&) {
    if (tf::Collider* c = detectionCollider.get()) c->SetEnabled(false);
}

bool Enemy::RigDead() const {
    const tf::Puppet* rig = puppet.get();
    return rig && rig->state() == tf::PuppetState::Dead;
}

bool Enemy::IsFightRunning() const { return tf::Routines::IsRunning(_fight); }

void Enemy::WakeUp() {
    if (tf::Rigidbody* rb = rootRigidbody.get()) rb->SetIsKinematic(false);
    if (tf::Collider* c = detectionCollider.get()) c->SetEnabled(true);
    gameObject()->SetActive(true);
    // The slot comes before RunState, which heads for _attackPosition. The position is copied once
    // here, so the run goes to where the slot was at waking.
    if (CombatManager* manager = CombatManager::Instance()) _targetTransform = manager->GetTarget(*this);
    if (tf::Transform* slot = _targetTransform.get()) _attackPosition = slot->position();
    RunState();
}

void Enemy::StopFight() {
    if (_fight) StopCoroutine(_fight);
    _fight = {};
}

void Enemy::IdleState() {
    StopFight();
    _currentState = EnemyState::Idle;
    if (tf::Puppet* rig = puppet.get()) rig->SetMode(tf::PuppetMode::Kinematic);
    Locomote(IdleHash());
}

void Enemy::RunState() {
    // Asked for from several sides (waking, a freed slot, getting up), so a second call changes
    // nothing and a dead enemy stays dead.
    if (_currentState == EnemyState::Running || _currentState == EnemyState::Dead) return;
    _waitingDelay = 0;
    _currentState = EnemyState::Running;
    Locomote(RunHash());
    if (debug) tf::Log::Info("running start");
}

void Enemy::WaitState() {
    if (_currentState == EnemyState::Ejected || _currentState == EnemyState::Dead) return;
    _currentState = EnemyState::WaitingAttack;
    Locomote(IdleHash());
    if (debug) tf::Log::Info("waiting start");
}

void Enemy::FightState() {
    _currentState = EnemyState::Fighting;
    if (tf::Puppet* rig = puppet.get()) rig->SetMode(tf::PuppetMode::Active);
    Locomote(IdleHash());
    if (CombatManager* manager = CombatManager::Instance()) manager->AddToPlayerRange(*this);
    // A loop left from before is stopped first, so two never attack for the same enemy. The state
    // is already Fighting by now, which Fight tests in its loop.
    StopFight();
    _fight = StartCoroutine(Fight());
}

// Moves asked for before the throw would pull the body out of its fall (and it would never lie in its
// hit state to get up): they are forgotten.
void Enemy::ForgetPendingMoves() {
    tf::Animator* a = animator.get();
    if (!a) return;
    for (int h : {IdleHash(), RunHash(), HitHash(), AttackHash(0), AttackHash(1), AttackHash(2), StandUpHash()})
        a->ResetTrigger(h);
}

void Enemy::EjectedState() {
    ForgetPendingMoves();
    _targeted = false;
    if (CombatManager* manager = CombatManager::Instance()) manager->RemoveFromPlayerRange(*this);
    const float r = static_cast<float>(tf::Random::Range(-3, 3));
    if (tf::Rigidbody* rb = rootRigidbody.get()) rb->AddForce({15, 30, r}, tf::ForceMode::Impulse);
    _currentState = EnemyState::Ejected;
    _isStandingUp = false;
}

void Enemy::DeadState() {
    ForgetPendingMoves();
    _targeted = false;
    _currentState = EnemyState::Dead;
    // Set here as well, since a deadly hit on an enemy that isn't ejectable goes through
    // HitReaction's plain branch, which sets the Hit trigger instead. The push below is also
    // stronger than in EjectedState: 20 and 35 against 15 and 30.
    if (tf::Animator* a = animator.get()) a->SetTrigger(EjectHash());
    if (CombatManager* manager = CombatManager::Instance()) manager->RemoveFromPlayerRange(*this);
    const float r = static_cast<float>(tf::Random::Range(-3, 3));
    if (tf::Rigidbody* rb = rootRigidbody.get()) rb->AddForce({20, 35, r}, tf::ForceMode::Impulse);
}

const tf::Collider* Enemy::CastAhead() const {
    static const int mask = tf::LayerMask::GetMask("AnimationRig");
    const auto hit = tf::Physics::SphereCast(transform()->position(), avoidStopRadius, transform()->forward(),
                                             avoidStopDistance, mask, tf::QueryTriggerInteraction::Collide);
    return hit ? hit->collider : nullptr;
}

// Another enemy ahead (its detection collider, tagged "Enemy"), nearer to the slot than `d` (squared).
bool Enemy::BlockedAhead(float d) const {
    const tf::Collider* other = CastAhead();
    // The sphere may hit the enemy's own collider, which must not make it wait for itself.
    if (!other || !other->CompareTag("Enemy") || other->transform()->IsChildOf(transform())) return false;
    const tf::Vector3 o = other->transform()->position() - _attackPosition;
    // Both sides are squared: for an enemy 4 away from the slot (16), another at 3 (9) blocks,
    // while one just as far away doesn't.
    return glm::dot(o, o) < d;
}

void Enemy::Face(const tf::Vector3& point) {
    tf::Rigidbody* rb = rootRigidbody.get();
    tf::Vector3 d = point - transform()->position();
    d.y = 0;
    if (glm::dot(d, d) < 1e-8f) return;
    const tf::Quaternion q = tf::Quaternion::LookRotation(glm::normalize(d));
    if (rb)
        rb->SetRotation(q);
    else
        transform()->SetRotation(q);
}

void Enemy::Update() {
    if (RigDead()) return;
    const float dt = tf::Time::deltaTime();
    switch (_currentState) {
        case EnemyState::Running: {
            const tf::Vector3 spot = _attackPosition + targetOffset;
            const tf::Vector3 p = transform()->position();
            // Squared, so the 0.1 below means within about 0.32 of the spot. Arrival is tested
            // before BlockedAhead, so an enemy that has reached its spot fights even with another
            // in front.
            const float d = glm::dot(p - spot, p - spot);
            if (d <= 0.1f) {
                FightState();
                return;
            }
            if (BlockedAhead(d)) {
                WaitState();
                return;
            }
            Face(spot);
            const tf::Vector3 next = p + transform()->forward() * runSpeed * dt;
            if (tf::Rigidbody* rb = rootRigidbody.get())
                rb->SetPosition(next);
            else
                transform()->SetPosition(next);
            break;
        }
        case EnemyState::WaitingAttack: {
            // Only an enemy nearer to the slot keeps it waiting: two waiting side by side in each other's
            // cast would otherwise wait for each other for ever.
            const tf::Vector3 p = transform()->position() - (_attackPosition + targetOffset);
            if (BlockedAhead(glm::dot(p, p))) break;
            // Adds up the time with a clear way and isn't reset by a new block: 0.6 s clear, a
            // block, then 0.4 s clear are enough to run.
            _waitingDelay += dt;
            if (_waitingDelay >= 1.f) {
                _waitingDelay = 0;
                RunState();
            }
            break;
        }
        case EnemyState::Ejected: {
            tf::Rigidbody* rb = rootRigidbody.get();
            const tf::Vector3 v = rb ? rb->velocity() : tf::Vector3(0);
            // Three things must hold: the animator is in a hit state, the squared speed is under
            // kStandStillSpeed, and the enemy isn't getting up already, or the trigger would be
            // set again frame after frame. No rigidbody counts as standing still.
            if (StateIs(0, HitTag()) && glm::dot(v, v) < kStandStillSpeed && !_isStandingUp) {
                _isStandingUp = true;
                if (tf::Animator* a = animator.get()) a->SetTrigger(StandUpHash());
                if (tf::Puppet* rig = puppet.get()) rig->SetMode(tf::PuppetMode::Kinematic);
                // The run resumes only once the animator has reached an idle state. The handle
                // lets the wait end if the enemy goes first, and RunState ignores one killed
                // meanwhile.
                tf::Ref<Enemy> self(this);
                ::CoroutineService::DelayUntilCondition(
                    [self] { return !self || self->StateIs(0, IdleTag()); },
                    [self] {
                        if (self) self->RunState();
                    });
            }
            break;
        }
        case EnemyState::Dead:
            _deathDelay += dt;
            // The body is left to physics for kFreezeDelay and then fixed in place; setting the
            // puppet Dead makes RigDead end later updates early.
            if (_deathDelay >= kFreezeDelay) {
                if (tf::Collider* c = detectionCollider.get()) c->SetEnabled(false);
                if (tf::Rigidbody* rb = rootRigidbody.get()) rb->SetIsKinematic(true);
                if (tf::Puppet* rig = puppet.get()) rig->SetState(tf::PuppetState::Dead);
            }
            break;
        default: break;
    }
}

void Enemy::FixedUpdate() {
    Fighter::FixedUpdate();
    // While a hit lasts the weights must stay as HitReaction left them, or the limbs would stiffen
    // in mid-throw.
    if (IsDead() || IsHitted()) return;
    tf::Puppet* rig = puppet.get();
    if (!rig) return;
    // Weights that reached 1 at rest stay there (the smoothing gives 1 and no speed): nothing to do
    // until something changes them.
    const std::uint32_t version = rig->weightsVersion();
    if (_muscleWeightVel == 0 && _pinWeightVel == 0 && version == _settledWeights) return;
    const float dt = tf::Time::fixedDeltaTime();
    const int n = rig->muscleCount();
    // One velocity per quantity, shared by every limb: they return together.
    float muscleVel = _muscleWeightVel, pinVel = _pinWeightVel;
    bool atOne = true;
    for (int i = kFirstLimb; i < n; ++i) {
        // SmoothDamp writes the velocity back, so the shared start value is put in again for each
        // limb; otherwise limb 3 would start from limb 2's result.
        _muscleWeightVel = muscleVel;
        const float muscle = tf::Mathf::SmoothDamp(rig->MuscleMuscleWeight(i), 1.f, _muscleWeightVel, 0.5f, dt);
        rig->SetMuscleMuscleWeight(i, muscle);
        _pinWeightVel = pinVel;
        const float pin = tf::Mathf::SmoothDamp(rig->MusclePinWeight(i), 1.f, _pinWeightVel, 0.5f, dt);
        rig->SetMusclePinWeight(i, pin);
        atOne = atOne && muscle == 1.f && pin == 1.f;
    }
    // Read again after the loop, since the setters above may have changed the version and the
    // number from before might not match next time.
    if (atOne && _muscleWeightVel == 0 && _pinWeightVel == 0) _settledWeights = rig->weightsVersion();
}

tf::Routine Enemy::Fight() {
    if (debug) tf::Log::Info("fighting start");
    for (;;) {
        CombatManager* manager = CombatManager::Instance();
        if ((!manager || manager->IsPlayerDead()) && _currentState != EnemyState::Fighting) co_return;
        // Counts only here, not during the attack's own second below: an attackCooldown of 2 puts
        // attacks about 3 s apart.
        _attackDelay += tf::Time::deltaTime();
        if (_attackDelay < attackCooldown) {
            co_await tf::Wait::EndOfFrame();
            continue;
        }
        _attackDelay = 0;
        // The enemy stands roughly on its slot, so the slot itself gives no useful direction; its
        // parent does.
        if (tf::Transform* slot = _targetTransform.get(); slot && slot->parent()) Face(slot->parent()->position());
        if (tf::Animator* a = animator.get()) {
            a->SetFloat(SpeedHash(), 1);
            a->SetTrigger(AttackHash(tf::Random::Range(0, 3)));
        }
        SetAttacking(true);
        co_await tf::Wait::Seconds(1.f);
        SetAttacking(false);
    }
}

void Enemy::Hitted(tf::Vector3 force, float hitDamage, bool isCombo) {
    if (IsDead()) return;
    StopFight();
    Fighter::Hitted(force, hitDamage, isCombo);
    // IsDead may have turned true in Fighter::Hitted just above, so it is asked again. An
    // ejectable enemy changes state here only on a hit that isn't a combo; one that isn't
    // ejectable is never thrown alive.
    if (ejectable) {
        if (!isCombo) {
            if (IsDead())
                DeadState();
            else
                EjectedState();
        }
    } else if (IsDead()) {
        DeadState();
    }
    Tint();
}

void Enemy::Tint() {
    tf::Renderer* r = enemyRenderer.get();
    tf::Material* m = r ? r->material() : nullptr;
    if (!m) return;
    // The share of health lost: 25 of 100 left goes 0.75 of the way to the dead colours. A maximum
    // of 0 gives 1, without a division.
    const float k = std::clamp(1.f - (maxHealth > 0 ? CurrentHealth() / maxHealth : 0.f), 0.f, 1.f);
    m->SetColor(baseColor + (deadColor - baseColor) * k);
    m->SetColor("_SColor", baseShadowColor + (deadShadowColor - baseShadowColor) * k);
}

tf::Routine Enemy::HitReaction(bool isCombo) {
    tf::Animator* a = animator.get();
    if (!isCombo && ejectable) {
        IsHittedInternal = true;
        if (a) a->SetTrigger(EjectHash());
        if (tf::Puppet* rig = puppet.get())
            for (int i = kFirstLimb; i < rig->muscleCount(); ++i) {
                rig->SetMusclePinWeight(i, 0);
                rig->SetMuscleMuscleWeight(i, 0);
            }
        // Both waits are needed: the animator takes a moment to enter the hit state, and waiting
        // only for its end could finish before it has begun.
        co_await tf::Wait::Until([this] { return StateIs(0, HitTag()); });
        co_await tf::Wait::While([this] { return StateIs(0, HitTag()); });
        IsHittedInternal = false;
    } else {
        if (a) a->SetTrigger(HitHash());
        co_await tf::Wait::Seconds(0.2f);
        IsHittedInternal = false;
    }
}

}  // namespace Game::Scripts::Combat
