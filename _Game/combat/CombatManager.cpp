/*
 * Turns puzzle results into moves in the fight and keeps the zone's enemies in order. Awake
 * subscribes to the start menu and the puzzle, RegisterPlayer to the player, and StartFight to the
 * enemies it wakes; OnDestroy takes these subscriptions back. A finished puzzle goes from
 * OnPuzzleCompleted through a delay into the EquipWeapon routine, which sets up the next puzzle.
 * _combatFinished, set by a defeat or by EndFight, stops that chain, so the routine checks it
 * again after its waits. Delayed steps that touch an object hold a tf::Ref to it and test it
 * first, as the object may be gone by then.
 */
#include "_Game/combat/CombatManager.h"

#include "MorvalenTools/core/CoroutineService.h"
#include "_Game/Menus/MenuStart.h"
#include "_Game/combat/CombatFlow.h"
#include "_Game/combat/Enemy.h"
#include "_Game/combat/Player.h"
#include "_Game/combat/ZoneTrigger.h"
#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/sound/GameSoundEvents.h"
#include "_Game/tile_puzzle/TilePuzzle.h"
#include "_Game/tile_puzzle/TilePuzzleData.h"
#include "_Game/tile_puzzle/WeaponData.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/core/Math.h"

#include <limits>

namespace Game::Scripts::Combat {

TF_REGISTER_TYPE(CombatManager, "CombatManager", "_Game.Scripts.Combat.CombatManager");

void CombatManager::Visit(tf::FieldVisitor& visitor) { Fields(visitor); }

using Game::Scripts::TilePuzzle::DragMode;
using Game::Scripts::TilePuzzle::TilePuzzleData;
using Game::Scripts::TilePuzzle::WeaponData;


namespace {
// GetCurrentEnemies returns a reference, so the empty list has to outlive the call.
const std::vector<tf::Ref<Enemy>>& NoEnemies() {
    static const std::vector<tf::Ref<Enemy>> none;
    return none;
}
}  // namespace

void CombatManager::Awake() {
    Singleton<CombatManager>::Awake();
    // A second instance goes no further and subscribes to nothing, or each event would be handled
    // twice.
    if (Instance() != this) return;
    // The start menu's one-shot event starts the run (in the Arena, ArenaDriver does).
    if (auto* start = Menus::MenuStart::Instance()) start->OnStart.Add(this, &CombatManager::StartRun);
    if (auto* puzzle = tilePuzzle.get()) {
        puzzle->ConnectionValidated.Add(this, &CombatManager::OnConnectionValidated);
        puzzle->PuzzleCompleted.Add(this, &CombatManager::OnPuzzleCompleted);
        // Kept apart from the public tilePuzzle field, so OnDestroy unsubscribes from the puzzle
        // subscribed to here even if that field has changed since.
        _subscribedPuzzle = puzzle;
    }
    const PlayerSave* save = SaveMaster::GetSave<PlayerSave>();
    const int saved = save ? save->level : 0;
    // The level played is one past the saved one: no save or a saved 0 gives 1, a saved 4 gives 5,
    // and the largest int stays as it is instead of overflowing.
    _currentLevel = tf::SaturatingAdd(saved, 1);
    // A saved 0 is the same case as _currentLevel 1, for which OnConnectionValidated ends this
    // waiting at a valid join.
    if (saved == 0)
        if (Player* p = _player.get()) p->SetWaitingForPuzzle(true);
}

void CombatManager::LateUpdate() { KeepEnemiesApart(); }

namespace {
// Not thrown about by physics: on its feet, or getting up.
bool Solid(const Enemy& e) { return e.OnItsFeet() || (e.State() == EnemyState::Ejected && e.IsStandingUp()); }
// Who gives way: one running, or one waiting beside another that stands. One fighting keeps its slot
// (and the player's reach); one waiting by a body still thrown about is left where it is, or every
// nudge would keep that body from coming to rest and getting up.
bool StepsAside(const Enemy& e, const Enemy& other) {
    return e.State() == EnemyState::Running || (e.State() == EnemyState::WaitingAttack && Solid(other));
}
}  // namespace

// Several enemies may aim at one slot, and a thrown one lands and gets up wherever it falls: an enemy
// that comes within kEnemySpacing of another steps aside (both share the step when both give way), so
// the fight never shows two bodies in one place. After every enemy's own step this frame.
void CombatManager::KeepEnemiesApart() {
    ZoneTrigger* zone = _currentZone.get();
    if (!zone) return;
    const auto& enemies = zone->Enemies();
    for (std::size_t a = 0; a < enemies.size(); ++a) {
        Enemy* p = enemies[a].get();
        if (!p || p->IsDead() || !p->gameObject()->activeInHierarchy()) continue;
        for (std::size_t b = a + 1; b < enemies.size(); ++b) {
            Enemy* q = enemies[b].get();
            if (!q || q->IsDead() || !q->gameObject()->activeInHierarchy()) continue;
            // Asked both ways, as the answer depends on who is beside whom: one running into one
            // fighting moves alone, while one waiting beside a body in flight leaves both where
            // they are.
            const bool pMoves = StepsAside(*p, *q), qMoves = StepsAside(*q, *p);
            if (!pMoves && !qMoves) continue;
            tf::Vector3 d = p->transform()->position() - q->transform()->position();
            d.y = 0;
            const float distance = glm::length(d);
            // The small margin keeps rounding from nudging a pair that was just set at the full
            // spacing.
            if (distance >= kEnemySpacing - 1e-3f) continue;
            // Exactly on top of each other: apart across the track, the earlier one to the left.
            const tf::Vector3 away = distance > 1e-4f ? d / distance : tf::Vector3(0, 0, 1);
            // At 0.65 apart the gap is 0.2: two that both give way move 0.1 each, a single one
            // moves the whole 0.2.
            const float gap = kEnemySpacing - distance;
            if (pMoves && qMoves) {
                p->Shift(away * (gap / 2));
                q->Shift(-away * (gap / 2));
            } else if (pMoves) {
                p->Shift(away * gap);
            } else {
                q->Shift(-away * gap);
            }
        }
    }
}

// Mirrors the subscriptions of Awake, RegisterPlayer and StartFight. A source may have gone before
// the manager, so each is tested first; a new subscription needs its removal here too, or the
// event could call a destroyed manager.
void CombatManager::OnDestroy() {
    if (auto* puzzle = _subscribedPuzzle.get()) {
        puzzle->ConnectionValidated.Remove(this, &CombatManager::OnConnectionValidated);
        puzzle->PuzzleCompleted.Remove(this, &CombatManager::OnPuzzleCompleted);
    }
    if (auto* start = Menus::MenuStart::Existing()) start->OnStart.Remove(this, &CombatManager::StartRun);
    if (Player* p = _player.get()) p->OnDefeated.Remove(this, &CombatManager::OnPlayerDefeated);
    for (auto& e : _subscribedEnemies)
        if (e) e->OnDefeated.Remove(this, &CombatManager::OnEnemyDefeated);
    Singleton<CombatManager>::OnDestroy();
}

void CombatManager::RegisterPlayer(Player& player) {
    _player = &player;
    player.OnDefeated.Add(this, &CombatManager::OnPlayerDefeated);
}

void CombatManager::StartRun() {
    CombatFlow::ShowRunMenus();
    if (Player* p = _player.get()) p->RunState();
}

void CombatManager::StartFight(ZoneTrigger& zone) {
    if (_currentLevel == 1) CombatFlow::NextFtue();
    if (auto* puzzle = tilePuzzle.get()) {
        puzzle->EnablePuzzle();
        puzzle->ShowPuzzle();
    }
    // Set before the enemies wake, since the spacing, the slot hand-over and GetCurrentEnemies all
    // read the zone from here.
    _currentZone = &zone;
    for (auto& ref : zone.Enemies()) {
        Enemy* enemy = ref.get();
        if (!enemy || !enemy->gameObject()->activeInHierarchy()) continue;
        enemy->OnDefeated.Add(this, &CombatManager::OnEnemyDefeated);
        // Remembered so that OnDestroy can also unsubscribe from enemies of earlier zones, which
        // _currentZone no longer leads to.
        _subscribedEnemies.emplace_back(enemy);
        enemy->WakeUp();
    }
    if (Player* p = _player.get()) p->FightingState();
}

void CombatManager::OnConnectionValidated(tf::Vector3 screenPoint, DragMode direction) {
    Player* p = _player.get();
    if (p) p->AddCombo();
    CombatFlow::PlayPlayerRewardFx(screenPoint, direction, p ? p->FxRoot() : tf::Vector3(0));
    if (_currentLevel == 1) {
        if (p) p->SetWaitingForPuzzle(false);
        CombatFlow::NextFtue();
    }
}

void CombatManager::OnPuzzleCompleted(tf::Vector3 top, tf::Vector3 bottom, tf::Vector3 left, tf::Vector3 right) {
    if (_combatFinished) return;
    auto* puzzle = tilePuzzle.get();
    std::shared_ptr<WeaponData> forged = puzzle ? puzzle->WeaponDataAsset() : nullptr;
    std::shared_ptr<TilePuzzleData> data = CombatFlow::LevelPuzzleData(*this);
    if (!data) {
        tf::Log::Error("[CombatManager] the level has no puzzle data");
        return;
    }
    // Raised before the draw, so the first finished puzzle draws with index 1; at the largest int
    // it stays put rather than overflow.
    if (_puzzleIndex < std::numeric_limits<int>::max()) ++_puzzleIndex;
    if (PlayerSave* save = SaveMaster::GetSave<PlayerSave>(); save && forged) save->AddSeenWeapon(*forged);
    // Drawn now, loaded when the next puzzle is set up: its picture may still be on its way.
    tf::AssetRef<WeaponData, false> next = data->PickWeapon(_puzzleIndex);
    Player* p = _player.get();
    CombatFlow::PlayPuzzleFinishFx(top, bottom, left, right, p ? p->FxRoot() : tf::Vector3(0));
    tf::Ref<CombatManager> self(this);
    CoroutineService::Delay(kEquipDelay, [self, forged, data, next] {
        if (self) self->StartCoroutine(self->EquipWeapon(forged, data, next));
    });
    if (_currentLevel == 1) CombatFlow::HideFtue();
}

// The arguments are taken by value: they live in the coroutine frame across the waits, where
// references to the caller's variables would dangle.
tf::Routine CombatManager::EquipWeapon(std::shared_ptr<WeaponData> weaponData, std::shared_ptr<TilePuzzleData> data,
                                       tf::AssetRef<WeaponData, false> nextWeapon) {
    if (Player* p = _player.get()) co_await p->EquipWeapon(weaponData);
    // The player's routine takes time and the fight may have ended during it; in that case no new
    // puzzle is dealt.
    if (_combatFinished || !data) co_return;
    // A browser fetches later pictures after the start: the next puzzle waits for its picture rather
    // than showing blank tiles, and the fight goes on meanwhile.
    if (tf::AssetDatabase::Arriving(nextWeapon.path())) {
        tf::Log::Infof("[TilePuzzle] waiting for {} to arrive", nextWeapon.path());
        co_await tf::Wait::Until([&nextWeapon, this] {
            // The end of the fight also ends this wait, so a picture that doesn't arrive can't
            // hold the routine.
            return _combatFinished || !tf::AssetDatabase::Arriving(nextWeapon.path());
        });
        if (_combatFinished) co_return;
        tf::Log::Infof("[TilePuzzle] {} arrived", nextWeapon.path());
    }
    std::shared_ptr<WeaponData> next = data->TakeWeapon(nextWeapon, _puzzleIndex);
    // A StartLevel of 3 and a second finished puzzle (_puzzleIndex 2) give level 5; the sum is
    // capped instead of overflowing.
    const int level = tf::SaturatingAdd(data->StartLevel(), _puzzleIndex);
    if (next) next->SetLevel(level);
    if (auto* puzzle = tilePuzzle.get()) {
        puzzle->Setup(data->Width(), data->Height(), level, next);
        puzzle->ShowPuzzle();
    }
}

// Frees the defeated enemy's slot and, after a delay, sends the nearest living enemy aiming at
// that slot to run for it. A fighter that isn't an Enemy is ignored.
void CombatManager::OnEnemyDefeated(Fighter& fighter) {
    auto* enemy = dynamic_cast<Enemy*>(&fighter);
    if (!enemy) return;
    tf::Transform* slot = enemy->Target();
    RemoveFromPlayerRange(*enemy);
    ZoneTrigger* zone = _currentZone.get();
    if (!zone || !slot) return;
    Enemy* best = nullptr;
    float bestDistance = 0;
    const tf::Vector3 at = slot->position();
    for (auto& ref : zone->Enemies()) {
        Enemy* e = ref.get();
        if (!e || e == enemy || e->IsDead() || !e->IsTargeting(slot)) continue;
        const tf::Vector3 d = e->transform()->position() - at;
        const float d2 = glm::dot(d, d);
        if (!best || d2 < bestDistance) {
            best = e;
            bestDistance = d2;
        }
    }
    if (!best) return;
    tf::Ref<Enemy> next(best);
    CoroutineService::Delay(kSlotHandOverDelay, [next] {
        // The handle covers an enemy gone within the delay; one that has died or already runs is
        // left alone by RunState itself.
        if (next) next->RunState();
    });
}

void CombatManager::OnPlayerDefeated(Fighter&) {
    // Set first, so that a puzzle completed during the fall is ignored and an equip routine still
    // under way returns before dealing another.
    _combatFinished = true;
    CombatFlow::HideFtue();
    // The puzzle drops away with the player's fall, once the finger has let go of a drag (never under
    // it), and within kPuzzleDropWait whatever the finger does.
    if (auto* puzzle = tilePuzzle.get()) {
        tf::Ref<Game::Scripts::TilePuzzle::TilePuzzle> held(puzzle);
        const double since = tf::Time::timeAsDouble();
        CoroutineService::DelayUntilCondition(
            [held, since] {
                return !held || held->CurrentDragMode() == DragMode::None ||
                       tf::Time::timeAsDouble() - since >= kPuzzleDropWait;
            },
            [held] {
                if (!held) return;
                held->DisablePuzzle();
                held->HidePuzzle(false);
            });
    }
    if (ZoneTrigger* zone = _currentZone.get())
        for (auto& ref : zone->Enemies())
            if (Enemy* e = ref.get()) e->IdleState();
    Game::Scripts::Sound::GameSoundEvents::Defeat().Invoke();
    CoroutineService::Delay(kDefeatMenuDelay, [] {
        CombatFlow::HideProgression();
        // Has to come before ShowDefeat: without a menu that call runs its callback at once, and
        // the reload would start before the count is reset.
        ZoneTrigger::ResetEnemyCount();
        CombatFlow::ShowDefeat([] { CombatFlow::StartReload(); });
    });
}

void CombatManager::EndFight() {
    CombatFlow::HideFtue();
    if (Player* p = _player.get()) p->IdleState();
    if (auto* puzzle = tilePuzzle.get()) puzzle->HidePuzzle(false);
    // Nothing in this class sets it back: a puzzle completed later is ignored and a waiting
    // EquipWeapon returns.
    _combatFinished = true;
}

void CombatManager::GoToNextZone() {
    if (auto* puzzle = tilePuzzle.get()) puzzle->DisablePuzzle();
    tf::Ref<Player> player = _player;
    CoroutineService::Delay(kNextZoneDelay, [player] {
        if (player) player->RunState();
    });
}

const std::vector<tf::Ref<Enemy>>& CombatManager::GetCurrentEnemies() const {
    ZoneTrigger* zone = _currentZone.get();
    return zone ? zone->Enemies() : NoEnemies();
}

// Picks the slot nearest to the enemy whether or not somebody holds it, so several enemies may get
// the same one. Null without a player or a live slot.
tf::Transform* CombatManager::GetTarget(const Enemy& enemy) const {
    Player* p = _player.get();
    if (!p) return nullptr;
    tf::Transform* best = nullptr;
    float bestDistance = 0;
    const tf::Vector3 from = enemy.transform()->position();
    for (auto& [slot, occupant] : p->EnemiesInRange()) {
        tf::Transform* t = slot.get();
        if (!t) continue;
        const tf::Vector3 d = t->position() - from;
        const float d2 = glm::dot(d, d);
        if (!best || d2 < bestDistance) {
            best = t;
            bestDistance = d2;
        }
    }
    return best;
}

void CombatManager::AddToPlayerRange(Enemy& enemy) {
    Player* p = _player.get();
    if (!p) return;
    for (auto& [slot, occupant] : p->EnemiesInRange())
        if (slot.get() == enemy.Target()) occupant = &enemy;
}

void CombatManager::RemoveFromPlayerRange(Enemy& enemy) {
    Player* p = _player.get();
    if (!p) return;
    for (auto& [slot, occupant] : p->EnemiesInRange())
        if (slot.get() == enemy.Target()) occupant = nullptr;
}

bool CombatManager::IsPlayerDead() const {
    const Player* p = _player.get();
    return !p || p->IsDead();
}

float CombatManager::GetDistanceToPlayer(tf::Vector3 position) const {
    const Player* p = _player.get();
    // Without a player this is 0, the same answer as for a point right on the player. The height
    // difference counts in it.
    return p ? glm::length(position - p->transform()->position()) : 0.f;
}

void CombatManager::ExplodeAndHidePuzzle() {
    if (auto* puzzle = tilePuzzle.get()) puzzle->ExplodeAndHidePuzzle();
}

}  // namespace Game::Scripts::Combat
