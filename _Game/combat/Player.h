// Player: the character the game drives by itself. It runs along +X until a zone stops it, then fights
// the zone's enemies with timed routines: a normal attack every `attackCooldown` seconds at an enemy
// that occupies one of its slots (`attackPositions`), a chain of combo moves while the puzzle's joins
// have added combo steps, and, for every forged weapon, the mega attack: the weapon in its hands, time
// slowed to half, five times the damage and a camera shake at the impact. It cannot be hurt while it
// attacks. The combat manager (CombatManager) calls its state entries and feeds it.
#pragma once

#include "_Game/combat/Fighter.h"
#include "_Game/combat/PlayerState.h"
#include "engine/core/Gradient.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <utility>
#include <vector>

namespace tf {
class FeedbackPlayer;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace tf
namespace MorvalenTools::CameraManager {
class Shake;
}
namespace Game::Scripts::TilePuzzle {
class WeaponData;
}

namespace Game::Scripts::Combat {

class Enemy;

class Player final : public Fighter {
public:
    // One slot and the enemy occupying it (or none), in the order of `attackPositions`.
    using Slot = std::pair<tf::Ref<tf::Transform>, tf::Ref<Enemy>>;
    // Game seconds after which a normal attack counts as over whatever its animation shows.
    static constexpr double kAttackTimeout = 2.5;
    // Below this share of its health the player's bar pulses, and a thump and a haptic warn once.
    static constexpr float kLowHealth = 0.3f;
    bool IsLowOnHealth() const { return _lowHealth; }

    tf::Ref<tf::Transform> root;
    tf::Ref<tf::Transform> fxRoot;
    std::vector<tf::Ref<tf::Transform>> attackPositions;
    float slowMotionTime = 0.5f;
    float megaAttackDamageFactor = 5;
    tf::Ref<tf::Transform> leftHandWeaponParentTransform;
    tf::Ref<tf::Transform> rightHandWeaponParentTransform;
    tf::Ref<AttackSphere> weaponAttackSphere;
    tf::Ref<tf::ParticleSystem> comboAttackFxLeft, comboAttackFxRight;
    tf::Gradient comboAttackFxGradientLevel1, comboAttackFxGradientLevel2, comboAttackFxGradientLevel3;
    tf::Ref<tf::FeedbackPlayer> megaAttackFeedbacks;

    std::vector<Slot>& EnemiesInRange() { return _enemiesInRange; }
    tf::Vector3 FxRoot() const;
    // A move of the chain uses up its step a fifth of the way in, before its blow lands: a blow struck
    // while steps remain is a combo hit (it never throws the enemy out of its slot), and only the last
    // move's blow is a plain one. Counted from more than one, the last-but-one blow would throw the
    // enemy away and the last move would be lost with the emptied slot.
    bool InCombo() const { return _comboHitStep > 0; }
    int ComboSteps() const { return _comboHitStep; }
    PlayerState State() const { return _currentState; }
    bool IsMegaAttacking() const { return _megaAttack; }
    bool IsWaitingForPuzzle() const { return _waitingForPuzzle; }
    bool IsAttackingNow() const { return IsAttacking(); }
    tf::Transform* CurrentTarget() const { return _currentTarget.get(); }
    tf::GameObject* WeaponR() const { return _weaponR.get(); }
    tf::GameObject* WeaponL() const { return _weaponL.get(); }

    void RunState();
    void IdleState();
    void FightingState();
    void AddCombo() { ++_comboHitStep; }
    tf::Routine EquipWeapon(std::shared_ptr<Game::Scripts::TilePuzzle::WeaponData> weaponData);
    void SetWaitingForPuzzle(bool value) { _waitingForPuzzle = value; }
    bool AreEnemiesInRange() const;

    void Hitted(tf::Vector3 force, float damage, bool isCombo) override;

    template <class V> void Fields(V& v) {
        FighterFields(v);
        v("root", root); v("fxRoot", fxRoot); v("attackPositions", attackPositions);
        v("slowMotionTime", slowMotionTime); v("megaAttackDamageFactor", megaAttackDamageFactor);
        v("leftHandWeaponParentTransform", leftHandWeaponParentTransform);
        v("rightHandWeaponParentTransform", rightHandWeaponParentTransform);
        v("weaponAttackSphere", weaponAttackSphere);
        v("comboAttackFxLeft", comboAttackFxLeft); v("comboAttackFxRight", comboAttackFxRight);
        v("comboAttackFxGradientLevel1", comboAttackFxGradientLevel1);
        v("comboAttackFxGradientLevel2", comboAttackFxGradientLevel2);
        v("comboAttackFxGradientLevel3", comboAttackFxGradientLevel3);
        v("megaAttackFeedbacks", megaAttackFeedbacks);
    }
    void Visit(tf::FieldVisitor& visitor) override;  // out of line: the referenced classes stay forward-declared

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

protected:
    tf::Routine HitReaction(bool isCombo) override;

private:
    tf::Routine Fight();
    tf::Routine ComboAttack();
    tf::Routine Attack();
    tf::Routine LookAtEnemy();
    tf::Routine MegaAttack(std::shared_ptr<Game::Scripts::TilePuzzle::WeaponData> weaponData);
    Enemy* SelectTarget();
    Enemy* SlotEnemy(const tf::Transform* slot) const;
    void StopComboAttack();
    void StopFight();
    void RefreshComboFx();
    void SetArmed(bool armed);
    tf::GameObject* MakeWeapon(const Game::Scripts::TilePuzzle::WeaponData& weapon, bool right);

    std::vector<Slot> _enemiesInRange;
    PlayerState _currentState = PlayerState::Idle;
    float _attackDelay = 0;
    int _comboHitStep = 0;
    int _lastAnimStateTagHash = 0;
    bool _megaAttack = false;
    tf::Ref<tf::GameObject> _weaponL, _weaponR;
    tf::TweenHandle _timeTween;
    std::shared_ptr<MorvalenTools::CameraManager::Shake> _shake;
    float _muscleWeightVel = 0, _pinWeightVel = 0;
    tf::RoutineHandle _fight;
    tf::Ref<tf::Transform> _currentTarget;
    bool _waitingForPuzzle = false;
    bool _lowHealth = false;
};

}  // namespace Game::Scripts::Combat
