// CombatManager: the level's one combat controller; it joins the puzzle to the fight. A validated join
// adds a combo step to the player; a completed picture records the weapon as seen, draws the next one
// and, 1 s later, runs the player's equip-and-mega-attack routine before dealing the next picture. It
// starts the run, wakes a zone's enemies when the player enters it, hands a freed slot to the nearest
// enemy aiming at it, keeps the zone's enemies from standing in each other (one on its feet steps
// aside from another, thrown or not), and ends the level with the defeat menu when the player dies (the zones drive
// the victory). Calls into the level flow and its menus go through CombatFlow.
#pragma once

#include "MorvalenTools/core/Singleton.h"
#include "_Game/tile_puzzle/DragMode.h"
#include "_Game/tile_puzzle/TilePuzzleData.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Math.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/routine/Routine.h"

#include <memory>
#include <vector>

namespace tf {
class Transform;
}
namespace Game::Scripts::TilePuzzle {
class TilePuzzle;
class WeaponData;
}  // namespace Game::Scripts::TilePuzzle

namespace Game::Scripts::Combat {

class Enemy;
class Fighter;
class Player;
class ZoneTrigger;

class CombatManager final : public MorvalenTools::Core::DesignPatterns::Singleton<CombatManager> {
public:
    // The live manager, or null: never makes one (the cameras ask every frame).
    static CombatManager* Existing() { return Registered(); }
    static constexpr MorvalenTools::Core::DesignPatterns::SingletonAttribute Policies{
        MorvalenTools::Core::DesignPatterns::DontDestroyOnLoadMode::Disable,
        MorvalenTools::Core::DesignPatterns::MultipleInstanceMode::Ignore,
        MorvalenTools::Core::DesignPatterns::AutoCreateMode::Enable,
        MorvalenTools::Core::DesignPatterns::DestroyMode::Component};
    static constexpr float kNextZoneDelay = 1.f;
    static constexpr float kEquipDelay = 1.f;
    static constexpr float kSlotHandOverDelay = 1.f;
    static constexpr float kDefeatMenuDelay = 2.f;
    // Game seconds the defeated player's puzzle waits for a drag in progress to be let go.
    static constexpr double kPuzzleDropWait = 1.0;
    // Nearer than this (centre to centre, on the ground) two enemies would stand in each other.
    static constexpr float kEnemySpacing = 0.85f;

    tf::Ref<Game::Scripts::TilePuzzle::TilePuzzle> tilePuzzle;
    // The level's puzzle settings while the level is not loaded through the content loader.
    tf::AssetRef<Game::Scripts::TilePuzzle::TilePuzzleData> puzzleData;

    void RegisterPlayer(Player& player);
    // The start menu was dismissed: the run starts.
    void StartRun();
    void StartFight(ZoneTrigger& zone);
    void EndFight();
    void GoToNextZone();
    const std::vector<tf::Ref<Enemy>>& GetCurrentEnemies() const;
    tf::Transform* GetTarget(const Enemy& enemy) const;
    void AddToPlayerRange(Enemy& enemy);
    void RemoveFromPlayerRange(Enemy& enemy);
    bool IsPlayerDead() const;
    float GetDistanceToPlayer(tf::Vector3 position) const;
    void ExplodeAndHidePuzzle();

    Player* GetPlayer() const { return _player.get(); }
    ZoneTrigger* CurrentZone() const { return _currentZone.get(); }
    int PuzzleIndex() const { return _puzzleIndex; }
    bool IsCombatFinished() const { return _combatFinished; }
    int CurrentLevel() const { return _currentLevel; }

    template <class V> void Fields(V& v) { v("tilePuzzle", tilePuzzle); v("puzzleData", puzzleData); }
    void Visit(tf::FieldVisitor& visitor) override;  // out of line: the referenced classes stay forward-declared

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnConnectionValidated(tf::Vector3 screenPoint, Game::Scripts::TilePuzzle::DragMode direction);
    void OnPuzzleCompleted(tf::Vector3 top, tf::Vector3 bottom, tf::Vector3 left, tf::Vector3 right);
    void OnEnemyDefeated(Fighter& fighter);
    void OnPlayerDefeated(Fighter& fighter);
    void KeepEnemiesApart();
    tf::Routine EquipWeapon(std::shared_ptr<Game::Scripts::TilePuzzle::WeaponData> weaponData,
                            std::shared_ptr<Game::Scripts::TilePuzzle::TilePuzzleData> data,
                            tf::AssetRef<Game::Scripts::TilePuzzle::WeaponData, false> nextWeapon);

    tf::Ref<Player> _player;
    tf::Ref<ZoneTrigger> _currentZone;
    int _puzzleIndex = 0;
    bool _combatFinished = false;
    int _currentLevel = 1;
    tf::Ref<Game::Scripts::TilePuzzle::TilePuzzle> _subscribedPuzzle;
    std::vector<tf::Ref<Enemy>> _subscribedEnemies;
};

}  // namespace Game::Scripts::Combat
