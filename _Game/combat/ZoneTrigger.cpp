/*
 * Starts a fight when the player enters the zone and counts its enemies' defeats. The counts are
 * shared by all zones, so progress covers the level; a cleared zone sends the player on, and the
 * final one saves and shows victory.
 */
#include "_Game/combat/ZoneTrigger.h"

#include "MorvalenTools/core/CoroutineService.h"
#include "_Game/combat/CombatFlow.h"
#include "_Game/combat/CombatManager.h"
#include "_Game/combat/Enemy.h"
#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/sound/GameSoundEvents.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/core/Math.h"

#include <algorithm>

namespace Game::Scripts::Combat {

TF_REGISTER_TYPE(ZoneTrigger, "ZoneTrigger", "_Game.Scripts.Combat.ZoneTrigger");

void ZoneTrigger::Visit(tf::FieldVisitor& visitor) { Fields(visitor); }

void ZoneTrigger::ResetEnemyCount() {
    _enemyCount = 0;
    _enemyDefeated = 0;
}

void ZoneTrigger::Start() {
    for (auto& ref : fighters)
        if (Enemy* e = ref.get()) {
            e->OnDefeated.Add(this, &ZoneTrigger::OnFighterDefeated);
            // Kept apart from fighters, which shrinks with each defeat, so OnDestroy can still
            // unsubscribe from all of them.
            _subscribed.emplace_back(e);
        }
    _enemyCount += static_cast<int>(fighters.size());
    CombatFlow::UpdateProgression(0);
}

void ZoneTrigger::OnDestroy() {
    for (auto& ref : _subscribed)
        if (Enemy* e = ref.get()) e->OnDefeated.Remove(this, &ZoneTrigger::OnFighterDefeated);
}

void ZoneTrigger::OnTriggerEnter(tf::Collider& other) {
    // A zone fires once, however often the player's colliders enter it.
    if (_triggered || !other.CompareTag("Player")) return;
    _triggered = true;
    if (CombatManager* manager = CombatManager::Instance()) manager->StartFight(*this);
}

void ZoneTrigger::OnFighterDefeated(Fighter& fighter) {
    const auto it = std::find_if(fighters.begin(), fighters.end(), [&](const tf::Ref<Enemy>& e) { return e.get() == &fighter; });
    if (it != fighters.end()) fighters.erase(it);
    ++_enemyDefeated;
    Game::Scripts::Sound::GameSoundEvents::EnemyDefeated().Invoke();
    // With zones of 3 and 2 enemies the total is 5, so the second defeat shows 0.4. A total of
    // zero reads as complete and avoids a division by zero.
    CombatFlow::UpdateProgression(_enemyCount > 0 ? static_cast<float>(_enemyDefeated) / static_cast<float>(_enemyCount) : 1.f);
    if (!fighters.empty()) return;
    if (isFinalZone)
        LevelComplete();
    else if (CombatManager* manager = CombatManager::Instance())
        manager->GoToNextZone();
}

void ZoneTrigger::LevelComplete() {
    if (CombatManager* manager = CombatManager::Instance()) manager->EndFight();
    if (PlayerSave* save = SaveMaster::GetSave<PlayerSave>()) {
        // Saturating, so the level stays at its maximum instead of overflowing.
        save->level = tf::SaturatingAdd(save->level, 1);
        save->Save();
    }
    // The victory jingle plays with the victory menu's celebration.
    ::CoroutineService::Delay(kVictoryMenuDelay, [] {
        CombatFlow::HideProgression();
        ResetEnemyCount();
        CombatFlow::ShowVictory([] { CombatFlow::StartReload(); });
    });
}

}  // namespace Game::Scripts::Combat
