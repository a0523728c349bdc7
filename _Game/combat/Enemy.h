// Enemy: an opponent placed in a level and listed by a zone. Woken when the player enters its zone, it
// takes the player's nearest slot, runs to it (waiting while another enemy nearer to that slot blocks the
// way), occupies it and attacks every `attackCooldown` seconds. A plain hit on an ejectable enemy throws
// it away through its ragdoll; it gets up once it lies still and runs back. It is tinted from
// `baseColor` toward `deadColor` as it loses health; dead, it is thrown away and frozen 2 s later.
#pragma once

#include "_Game/combat/EnemyState.h"
#include "_Game/combat/Fighter.h"
#include "engine/reflect/FieldVisitor.h"

#include <cstdint>
#include <optional>

namespace tf {
class Collider;
class Renderer;
class Transform;
}  // namespace tf

namespace Game::Scripts::Combat {

class Enemy final : public Fighter {
public:
    static constexpr float kStandStillSpeed = 0.001f;  // squared speed under which a thrown enemy lies still
    static constexpr float kFreezeDelay = 2.f;

    bool ejectable = true;
    tf::Ref<tf::Renderer> enemyRenderer;
    tf::Ref<tf::Collider> detectionCollider;
    tf::Vector3 targetOffset{0};
    tf::Color baseColor{1, 1, 1, 1}, deadColor{0.45f, 0.45f, 0.5f, 1};
    tf::Color baseShadowColor{0.5f, 0.5f, 0.6f, 1}, deadShadowColor{0.2f, 0.2f, 0.25f, 1};
    float avoidStopRadius = 1;
    float avoidStopDistance = 1;

    void WakeUp();
    void IdleState();
    void RunState();
    void WaitState();
    void FightState();

    tf::Transform* Target() const { return _targetTransform.get(); }
    bool IsTargeting(const tf::Transform* t) const { return t && _targetTransform.get() == t; }
    bool IsTargeted() const { return _targeted; }
    void Targeted() { _targeted = true; }
    EnemyState State() const { return _currentState; }
    bool IsStandingUp() const { return _isStandingUp; }
    bool IsFightRunning() const;

    void Hitted(tf::Vector3 force, float damage, bool isCombo) override;

    template <class V> void Fields(V& v) {
        FighterFields(v);
        v("ejectable", ejectable); v("enemyRenderer", enemyRenderer); v("detectionCollider", detectionCollider);
        v("targetOffset", targetOffset); v("baseColor", baseColor); v("deadColor", deadColor);
        v("baseShadowColor", baseShadowColor); v("deadShadowColor", deadShadowColor);
        v("avoidStopRadius", avoidStopRadius); v("avoidStopDistance", avoidStopDistance);
    }
    void Visit(tf::FieldVisitor& visitor) override;  // out of line: the referenced classes stay forward-declared

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

protected:
    tf::Routine HitReaction(bool isCombo) override;

private:
    void EjectedState();
    void DeadState();
    void ForgetPendingMoves();
    tf::Routine Fight();
    void StopFight();
    // Sphere-cast ahead on "AnimationRig": the collider hit, if any, and its distance.
    const tf::Collider* CastAhead() const;
    bool BlockedAhead(float squaredDistanceToSpot) const;
    void Tint();
    void Face(const tf::Vector3& point);
    void OnSelfDefeated(Fighter&);
    bool RigDead() const;

    EnemyState _currentState = EnemyState::Idle;
    tf::Vector3 _attackPosition{0};
    tf::Ref<tf::Transform> _targetTransform;
    bool _targeted = false;
    float _attackDelay = 0;
    float _waitingDelay = 0;
    float _deathDelay = 0;
    bool _isStandingUp = false;
    bool _frozen = false;
    float _muscleWeightVel = 0, _pinWeightVel = 0;
    std::uint32_t _settledWeights = ~std::uint32_t{0};  // the rig's weights version once all were 1 at rest
    tf::RoutineHandle _fight;
};

}  // namespace Game::Scripts::Combat
