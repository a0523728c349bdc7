/*
 * Runs the player's fight as coroutines on top of a small state switch. The state entries set the
 * ragdoll mode, the locomotion clip and the life of one Fight routine, which makes one pass a
 * frame and awaits target search, combo steps and normal swings in turn. The mega attack is a
 * routine of its own; its flag holds Fight back until the strike is over. The routines meet in
 * shared fields: the combo step count, the attacking flag that makes Hitted ignore blows, and the
 * current target, kept as a slot and not as an enemy.
 */
#include "_Game/combat/Player.h"

#include "_Game/combat/ScreenFlash.h"
#include "_Game/services/Haptics.h"

#include "MorvalenTools/camera/CameraManager.h"
#include "_Game/combat/AttackSphere.h"
#include "_Game/combat/CombatManager.h"
#include "_Game/combat/Enemy.h"
#include "_Game/combat/HealthBar.h"
#include "_Game/combat/Weapon.h"
#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/services/Haptics.h"
#include "_Game/sound/GameSoundEvents.h"
#include "_Game/tile_puzzle/TilePuzzle.h"
#include "_Game/tile_puzzle/WeaponData.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ragdoll/Puppet.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts::Combat {

TF_REGISTER_TYPE(Player, "Player", "_Game.Scripts.Combat.Player");

void Player::Visit(tf::FieldVisitor& visitor) { Fields(visitor); }

using Game::Scripts::TilePuzzle::WeaponData;
using Game::Scripts::TilePuzzle::WeaponType;
using MorvalenTools::CameraManager::CameraManager;
using MorvalenTools::CameraManager::Shake;

namespace {
constexpr float kForgedRevealScale = 1.6f;  // the forged blade, while the mega attack strikes
// The functions below keep each hash in a local static, so a name is hashed once, on first use,
// and not on every frame's animator query.
int H(std::string_view name) { return tf::Animator::StringToHash(name); }
int ComboHash() { static const int h = H("Combo"); return h; }
int MegaHash() { static const int h = H("Mega"); return h; }
int NoWeaponsHash() { static const int h = H("NoWeapons"); return h; }
int OneHandedHash() { static const int h = H("OneHanded"); return h; }
int TwoHandedHash() { static const int h = H("TwoHanded"); return h; }
int RunTag() { static const int h = H("Run"); return h; }
int IdleTag() { static const int h = H("Idle"); return h; }
int AttackTag() { static const int h = H("Attack"); return h; }
int MegaTag() { static const int h = H("Mega"); return h; }
int HitTag() { static const int h = H("Hit"); return h; }
bool IsComboTag(int tag) {
    static const int c1 = H("Combo1"), c2 = H("Combo2"), c3 = H("Combo3");
    return tag == c1 || tag == c2 || tag == c3;
}

// Depth-first search below t by exact name. t itself is not tested and must not be null; the first
// match in child order wins, and null means no descendant has the name.
tf::Transform* FindBone(tf::Transform* t, std::string_view name) {
    for (int i = 0; i < t->childCount(); ++i) {
        tf::Transform* c = t->GetChild(i);
        if (c->gameObject()->name() == name) return c;
        if (tf::Transform* found = FindBone(c, name)) return found;
    }
    return nullptr;
}
}  // namespace

// Hand parents already assigned are kept; the bone search only fills the empty ones. It starts at
// root, or at the player's own transform when root is unset.
void Player::Awake() {
    Fighter::Awake();
    if (CombatManager* manager = CombatManager::Instance()) manager->RegisterPlayer(*this);
    // With a save at level 0 the fight opens on hold: Fight turns the player to an enemy but
    // strikes nothing until SetWaitingForPuzzle(false).
    if (const PlayerSave* save = SaveMaster::GetSave<PlayerSave>(); save && save->level == 0) _waitingForPuzzle = true;
    tf::Transform* body = root ? root.get() : transform();
    if (!rightHandWeaponParentTransform) rightHandWeaponParentTransform = FindBone(body, "Weapon.R");
    if (!leftHandWeaponParentTransform) leftHandWeaponParentTransform = FindBone(body, "Weapon.L");
    // The glows are authored beside the model; they burn on the hands.
    const std::pair<tf::ParticleSystem*, const char*> glows[] = {{comboAttackFxLeft.get(), "Hand.L"},
                                                                 {comboAttackFxRight.get(), "Hand.R"}};
    for (auto [ps, hand] : glows)
        if (tf::Transform* bone = ps ? FindBone(body, hand) : nullptr) ps->transform()->SetParent(bone, false);
}

// Builds one empty slot for each attack position, in the same order. The bar starts at 1, a full
// fill, and the player starts with the fists as the striking sphere.
void Player::Start() {
    SetupHealth();
    _enemiesInRange.clear();
    for (const auto& slot : attackPositions) _enemiesInRange.emplace_back(slot, nullptr);
    if (HealthBar* bar = healthBar.get()) {
        bar->Setup(transform(), healthBarHeight, 1);
        bar->Over(FindBone(root ? root.get() : transform(), "Head"));
    }
    SetArmed(false);
    IdleState();
}

tf::Vector3 Player::FxRoot() const {
    const tf::Transform* t = fxRoot ? fxRoot.get() : transform();
    return t->position();
}

// Keeps one of the two spheres allowed and the other not, so a swing cannot land with fist and
// blade at once.
void Player::SetArmed(bool armed) {
    if (AttackSphere* fist = attackSphere.get()) fist->allowed = !armed;
    if (AttackSphere* blade = weaponAttackSphere.get()) blade->allowed = armed;
}

// Clearing the handle makes a second call do nothing, so the state entries can call this whether
// or not a fight runs.
void Player::StopFight() {
    if (_fight) StopCoroutine(_fight);
    _fight = {};
}

void Player::StopComboAttack() {
    tf::Animator* a = animator.get();
    // A discarded chain is no longer an attack: left set, the flag would keep the player unhurtable.
    if (a && a->GetBool(ComboHash())) SetAttacking(false);
    if (a) a->SetBool(ComboHash(), false);
    _comboHitStep = 0;
}

// The fight stops before the chain is cleared, so the routine cannot raise the combo flag again
// afterwards.
void Player::IdleState() {
    StopFight();
    if (tf::Puppet* rig = puppet.get()) rig->SetMode(tf::PuppetMode::Kinematic);
    StopComboAttack();
    _currentState = PlayerState::Idle;
    Locomote(IdleHash());
}

void Player::RunState() {
    StopFight();
    // A yaw of 90 degrees turns the body's forward axis to +X, the way Update moves it; a fight
    // may have left it facing an enemy.
    if (tf::Transform* body = root.get()) body->SetRotation(tf::Quaternion::Euler(0, 90, 0));
    if (tf::Puppet* rig = puppet.get()) rig->SetMode(tf::PuppetMode::Kinematic);
    _currentState = PlayerState::Running;
    Locomote(RunHash());
}

// Ends a fight that is still running before starting the new one, since two Fight routines would
// share the cooldown and the combo steps.
void Player::FightingState() {
    if (HealthBar* bar = healthBar.get()) bar->Show();
    if (tf::Puppet* rig = puppet.get()) rig->SetMode(tf::PuppetMode::Active);
    _currentState = PlayerState::Fighting;
    Locomote(IdleHash());
    StopFight();
    _fight = StartCoroutine(Fight());
}

// Polled every frame from the combo step count, so whoever changes the count need not touch the
// glows. Step 0 stops them, step 1 starts them, and from step 3 on the colour stays at the third
// level.
void Player::RefreshComboFx() {
    tf::ParticleSystem* fx[2] = {comboAttackFxLeft.get(), comboAttackFxRight.get()};
    for (tf::ParticleSystem* ps : fx) {
        if (!ps) continue;
        switch (_comboHitStep) {
            case 0:
                if (ps->isPlaying()) ps->Stop();
                break;
            case 1:
                ps->colorOverLifetime = comboAttackFxGradientLevel1;
                if (!ps->isPlaying()) ps->Play();
                break;
            case 2: ps->colorOverLifetime = comboAttackFxGradientLevel2; break;
            default: ps->colorOverLifetime = comboAttackFxGradientLevel3; break;
        }
    }
}

void Player::Update() {
    RefreshComboFx();
    if (_currentState != PlayerState::Running) return;
    transform()->Translate(tf::Vector3(1, 0, 0) * runSpeed * tf::Time::deltaTime(), true);
    // Asked for again only when the run was lost (a hit, the mega attack): while the cross-fade into it
    // runs, the state shown is still the one left, and a trigger fired then is never used up.
    if (!StateOrNextIs(0, RunTag())) Locomote(RunHash());
}

// Eases the ragdoll's weights back to 1 after HitReaction has dropped them to 0.5. The two
// velocity fields carry the smoothing from one step to the next and must stay separate. A dead
// player is left out, so the body stays limp.
void Player::FixedUpdate() {
    Fighter::FixedUpdate();
    if (IsDead()) return;
    tf::Puppet* rig = puppet.get();
    if (!rig) return;
    const float dt = tf::Time::fixedDeltaTime();
    rig->SetMuscleWeight(tf::Mathf::SmoothDamp(rig->muscleWeight(), 1.f, _muscleWeightVel, 0.5f, dt));
    rig->SetPinWeight(tf::Mathf::SmoothDamp(rig->pinWeight(), 1.f, _pinWeightVel, 0.5f, dt));
}

// Null covers both an empty slot and a transform that is not a slot.
Enemy* Player::SlotEnemy(const tf::Transform* slot) const {
    for (const auto& [t, e] : _enemiesInRange)
        if (t.get() == slot) return e.get();
    return nullptr;
}

bool Player::AreEnemiesInRange() const {
    for (const auto& [t, e] : _enemiesInRange)
        if (e) return true;
    return false;
}

// Picks at random among the occupied slots, stores the slot as the current target and tells its
// enemy. Returns null and clears the target when all slots are empty.
Enemy* Player::SelectTarget() {
    int occupied = 0;
    for (const auto& [t, e] : _enemiesInRange)
        if (e) ++occupied;
    if (occupied == 0) {
        _currentTarget = nullptr;
        return nullptr;
    }
    int pick = tf::Random::Range(0, occupied);
    for (auto& [t, e] : _enemiesInRange) {
        if (!e) continue;
        // Counts down over occupied slots only. With slots 0 and 2 filled and pick 1, slot 0
        // lowers pick to 0, slot 1 is skipped as empty, and slot 2 is taken.
        if (pick-- > 0) continue;
        _currentTarget = t;
        e->Targeted();
        return e.get();
    }
    return nullptr;
}

// Draws a new target on every call, even if the old one still stands, and waits frame by frame
// while no slot is filled.
tf::Routine Player::LookAtEnemy() {
    Enemy* enemy = SelectTarget();
    while (!enemy) {
        co_await tf::Wait::NextFrame();
        enemy = SelectTarget();
    }
    if (tf::Transform* body = root.get()) {
        tf::Vector3 d = enemy->transform()->position() - body->position();
        // Dropping the height keeps the body upright. The length test below avoids normalizing a
        // zero vector when the enemy stands on the same spot.
        d.y = 0;
        if (glm::dot(d, d) > 1e-8f) body->SetRotation(tf::Quaternion::LookRotation(glm::normalize(d)));
    }
}

// The order of the checks matters: no enemies left ends the routine, the puzzle hold and the mega
// attack come before any blow, and combo steps come before the normal swing. Once it has ended,
// only FightingState starts it again.
tf::Routine Player::Fight() {
    for (;;) {
        CombatManager* manager = CombatManager::Instance();
        if (!manager || manager->GetCurrentEnemies().empty()) {
            StopComboAttack();
            if (debug) tf::Log::Info("fighting end");
            co_return;
        }
        if (_waitingForPuzzle) {
            if (!_currentTarget) co_await LookAtEnemy();
            co_await tf::Wait::EndOfFrame();
            continue;
        }
        if (_megaAttack) co_await tf::Wait::Until([this] { return !_megaAttack; });
        if (!AreEnemiesInRange()) {
            StopComboAttack();
            co_await tf::Wait::EndOfFrame();
            continue;
        }
        // The target's slot has been emptied, so another enemy is chosen before striking.
        if (_currentTarget && !SlotEnemy(_currentTarget.get())) co_await LookAtEnemy();
        if (_comboHitStep >= 1) co_await ComboAttack();
        _attackDelay += tf::Time::deltaTime();
        if (_attackDelay >= attackCooldown) {
            // Reset before the swing; the delay does not grow while Attack is awaited, so the
            // cooldown counts from the swing's end.
            _attackDelay = 0;
            co_await Attack();
        }
        co_await tf::Wait::EndOfFrame();
    }
}

// One look at the animator for each pass of Fight. It opens the chain from a normal attack, or
// from idle past a fifth of its clip, and then takes one step off for each combo state.
tf::Routine Player::ComboAttack() {
    tf::Animator* a = animator.get();
    if (!a) co_return;
    const tf::AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
    const float t = s.normalizedTime;
    const bool isAttack = s.tagHash == AttackTag();
    const bool isIdle = s.tagHash == IdleTag();
    const bool isCombo = IsComboTag(s.tagHash);
    const bool combo = a->GetBool(ComboHash());
    if (isAttack || (isIdle && t > 0.2f && !combo)) {
        co_await LookAtEnemy();
        SetAttacking(true);
        if (tf::Animator* again = animator.get()) again->SetBool(ComboHash(), true);
    }
    // A state is seen on many frames, so the tag last counted keeps it from using up more than one
    // step. With 2 steps, the first move past 0.2 leaves 1, and the next leaves 0 and closes the
    // chain.
    if (isCombo && t > 0.2f && s.tagHash != _lastAnimStateTagHash) {
        if (--_comboHitStep <= 0) {
            _comboHitStep = 0;
            SetAttacking(false);
            if (tf::Animator* again = animator.get()) again->SetBool(ComboHash(), false);
        }
        _lastAnimStateTagHash = s.tagHash;
    }
    // Runs on each pass with steps left, so a normal swing waits a full cooldown after the chain.
    _attackDelay = 0;
}

tf::Routine Player::Attack() {
    co_await LookAtEnemy();
    if (tf::Animator* a = animator.get()) a->SetTrigger(AttackHash(tf::Random::Range(0, 3)));
    // Bounded: a swing whose state never plays through must not leave the player attacking (and so
    // unhurtable) for ever.
    const double start = tf::Time::timeAsDouble();
    // Both waits share one start time: if the first takes 0.5 s, the second has 2 s left of the
    // 2.5.
    auto late = [start] { return tf::Time::timeAsDouble() - start > kAttackTimeout; };
    co_await tf::Wait::Until([this, late] { return NormalizedTime(0) > 0.1f || late(); });
    SetAttacking(true);
    co_await tf::Wait::Until([this, late] { return NormalizedTime(0) > 0.9f || late(); });
    SetAttacking(false);
}

// Lets the base class apply the damage, then reacts to the health that is left. The low mark is
// strict: with 100 maximum health, 30 is not low yet and 29 is. Sound and haptic play only on
// crossing it, not on each further hit.
void Player::Hitted(tf::Vector3 force, float hitDamage, bool) {
    if (IsAttacking()) return;  // it cannot be hurt while it strikes
    Fighter::Hitted(force, hitDamage, false);
    const bool low = !IsDead() && CurrentHealth() < kLowHealth * maxHealth;
    if (low && !_lowHealth) {
        Game::Scripts::Sound::GameSoundEvents::LowHealth().Invoke();
        Haptics::PlayHaptic(tf::HapticPreset::Warning);
    }
    if (low != _lowHealth)
        if (HealthBar* bar = healthBar.get()) bar->SetWarning(low);
    _lowHealth = low;
    if (!IsDead()) return;
    if (HealthBar* bar = healthBar.get()) bar->SetWarning(false);
    StopFight();
    if (tf::Puppet* rig = puppet.get()) rig->SetState(tf::PuppetState::Dead);
    if (tf::Rigidbody* rb = rootRigidbody.get()) {
        // A kinematic body ignores forces, so it must be made dynamic before the impulse.
        rb->SetIsKinematic(false);
        rb->AddForce(force * 100.f, tf::ForceMode::Impulse);
    }
}

tf::Routine Player::HitReaction(bool) {
    if (tf::Animator* a = animator.get()) a->SetTrigger(HitHash());
    if (tf::Puppet* rig = puppet.get()) {
        rig->SetPinWeight(0.5f);
        rig->SetMuscleWeight(0.5f);
    }
    // The trigger needs time to reach the hit state on layer 1. Without this first wait the second
    // would end at once and clear the hit flag too early.
    co_await tf::Wait::Until([this] { return StateIs(1, HitTag()); });
    co_await tf::Wait::While([this] { return StateIs(1, HitTag()); });
    IsHittedInternal = false;
}

// Holds the weapon until an enemy is in a slot. The shared pointer is passed by value, so the data
// outlives the wait.
tf::Routine Player::EquipWeapon(std::shared_ptr<WeaponData> weaponData) {
    while (!SelectTarget()) co_await tf::Wait::NextFrame();
    co_await MegaAttack(std::move(weaponData));
}

// Null when the model or the hand is missing; for the right hand MegaAttack takes that as unarmed.
tf::GameObject* Player::MakeWeapon(const WeaponData& weapon, bool right) {
    const tf::AssetRef<tf::Prefab>& model = right ? weapon.RightHandWeapon() : weapon.LeftHandWeapon();
    tf::Transform* parent = right ? rightHandWeaponParentTransform.get() : leftHandWeaponParentTransform.get();
    if (!model.get() || !parent) {
        tf::Log::Error(fmt::format("[Player] no {} hand model or hand for the forged weapon", right ? "right" : "left"));
        return nullptr;
    }
    tf::GameObject* g = tf::Instantiate(model, parent);
    if (!g) return nullptr;
    g->SetName(right ? "WeaponR" : "WeaponL");
    if (!g->GetComponent<Weapon>()) g->AddComponent<Weapon>();
    // Forged in the open: the blade grows out of the hand to more than its size and holds there
    // through the strike, so it reads at fight-camera distance; the strike's end brings it back.
    g->transform()->SetLocalScale(tf::Vector3(0));
    tf::Tweens::Scale(g->transform(), kForgedRevealScale, 0.25f)->SetEase(tf::Ease::OutBack);
    return g;
}

// Sets the flag that pauses Fight, swaps the weapons once the mega state shows, slows time until
// the impact, and restores damage, time and animator after the state ends.
tf::Routine Player::MegaAttack(std::shared_ptr<WeaponData> weaponData) {
    StopComboAttack();
    _megaAttack = true;
    if (tf::Animator* a = animator.get()) {
        a->SetBool(NoWeaponsHash(), false);
        a->SetBool(OneHandedHash(), false);
        a->SetBool(TwoHandedHash(), false);
        a->SetTrigger(MegaHash());
        if (weaponData) a->SetBool(weaponData->AnimationGroupHashName(), true);
    }
    co_await tf::Wait::Until([this] { return StateIs(0, MegaTag()); });
    if (CombatManager* manager = CombatManager::Instance()) manager->ExplodeAndHidePuzzle();
    Game::Scripts::Sound::GameSoundEvents::MegaAttack().Invoke(2.f);
    DamageFactorInternal = megaAttackDamageFactor;
    // Only one tween may write the time scale, so the earlier one is killed first. SetUpdate(true)
    // runs the ramp on real time, so it is not slowed by the scale it changes.
    _timeTween.Kill();
    _timeTween = tf::Tweens::Value(1.f, 0.5f, 0.2f, [](float s) { tf::Time::SetTimeScale(s); })->SetUpdate(true);
    if (tf::GameObject* old = _weaponL.get()) tf::Destroy(old);
    if (tf::GameObject* old = _weaponR.get()) tf::Destroy(old);
    _weaponL = nullptr;
    _weaponR = nullptr;
    if (weaponData) {
        _weaponR = MakeWeapon(*weaponData, true);
        if (AttackSphere* blade = weaponAttackSphere.get()) blade->SetDamage(weaponData->Damage());
        if (weaponData->WeaponType() == WeaponType::Dagger) _weaponL = MakeWeapon(*weaponData, false);
    }
    SetArmed(static_cast<bool>(_weaponR));
    // slowMotionTime is a share of the clip, not seconds: 0.5 means halfway through.
    co_await tf::Wait::Until([this] { return NormalizedTime(0) > slowMotionTime; });
    _timeTween.Kill();
    _timeTween = tf::Tweens::Value(0.5f, 1.f, 0.1f, [](float s) { tf::Time::SetTimeScale(s); })->SetUpdate(true);
    if (tf::FeedbackPlayer* fx = megaAttackFeedbacks.get()) fx->PlayFeedbacks();
    // The impact: a flash over everything and the strongest vibration the game plays.
    ScreenFlash::Play();
    ::Haptics::PlayPreset(tf::HapticPreset::HeavyImpact);
    _shake = CameraManager::ShakePlay(Shake::SmoothTypes::EaseInOut, Shake::NoiseTypes::Perlin, {0.5f, 0.5f, 0.5f},
                                      {0, 0, 0}, 5);
    co_await tf::Wait::While([this] { return StateIs(0, MegaTag()); });
    for (tf::GameObject* w : {_weaponR.get(), _weaponL.get()})
        if (w) tf::Tweens::Scale(w->transform(), 1.f, 0.3f)->SetEase(tf::Ease::InOutQuad);
    // Held until the mega state is left, so blows landing late in the strike still get the raised
    // damage.
    DamageFactorInternal = 1;
    if (_shake) _shake->Stop(false);
    _shake = nullptr;
    _timeTween.Kill();
    // Set outright, because the ramp back to 1 may have been killed partway.
    tf::Time::SetTimeScale(1);
    _megaAttack = false;
    if (tf::Animator* a = animator.get()) {
        // The weapon's stance flag is set after the rebind, so that the rebind cannot undo it.
        a->Rebind();
        a->SetBool(NoWeaponsHash(), false);
        if (weaponData) a->SetBool(weaponData->AnimationGroupHashName(), true);
    }
}

}  // namespace Game::Scripts::Combat
