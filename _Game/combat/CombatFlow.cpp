/*
 * Links the fight to the menus and the reload, keeping no state but two events shared by the whole
 * process. A result goes out in a fixed order: the event first, then the menu is filled from the
 * CombatManager's player or zone, the hero's health bar is hidden and the menu takes the callback.
 * Where there is no menu the callback runs at once, so the caller's next step follows on either
 * path. The reload and the puzzle data both depend on whether a level root is in play.
 */
#include "_Game/combat/CombatFlow.h"

#include "MorvalenTools/loader/LoaderManager.h"
#include "_Game/Menus/MenuDefeat.h"
#include "_Game/Menus/MenuFTUE.h"
#include "_Game/Menus/MenuProgression.h"
#include "_Game/Menus/MenuVictory.h"
#include "_Game/Menus/UiFxMenu.h"
#include "_Game/combat/CombatManager.h"
#include "_Game/combat/Enemy.h"
#include "_Game/combat/HealthBar.h"
#include "_Game/combat/Player.h"
#include "_Game/combat/ZoneTrigger.h"
#include "_Game/level/BasicSceneLevel.h"
#include "_Game/tile_puzzle/TilePuzzleData.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "framework/FrameworkSequence.h"
#include "framework/HandlerSequenceProvider.h"

namespace Game::Scripts::Combat {

namespace {
// The level root the content loader put in play, or null in a scene started on its own (the Arena).
Game::BasicSceneLevel* LevelRoot() {
    // The cast also gives null when the active content is of another class, so that counts as a
    // scene started on its own.
    auto* loader = MorvalenTools::LoaderManager::LoaderManager::Instance();
    return loader ? dynamic_cast<Game::BasicSceneLevel*>(loader->ActiveContent()) : nullptr;
}
// The hero's health bar would show through the result menu's panel.
void HideHeroBar() {
    if (CombatManager* manager = CombatManager::Instance())
        if (Player* player = manager->GetPlayer())
            if (HealthBar* bar = player->healthBar.get()) bar->Hide();
}
}  // namespace

tf::Event<float>& CombatFlow::ProgressionChanged() {
    // Made on the first call and kept until the program ends, so it outlives the scenes: a
    // listener that goes away earlier has to remove itself.
    static tf::Event<float> e;
    return e;
}

tf::Event<bool>& CombatFlow::LevelEnded() {
    static tf::Event<bool> e;
    return e;
}

bool CombatFlow::InLevelFlow() { return LevelRoot() != nullptr; }

void CombatFlow::ShowRunMenus() {
    if (auto* progression = Menus::MenuProgression::Instance()) progression->Show();
    if (auto* fx = Menus::UiFxMenu::Instance()) fx->Show();
}

void CombatFlow::HideProgression() {
    if (auto* progression = Menus::MenuProgression::Existing()) progression->Hide();
}

void CombatFlow::UpdateProgression(float fraction) {
    ProgressionChanged().Invoke(fraction);
    if (auto* progression = Menus::MenuProgression::Existing()) progression->UpdateProgression(fraction);
}

void CombatFlow::NextFtue() {
    if (auto* ftue = Menus::MenuFTUE::Existing()) ftue->NextFtue();
}

void CombatFlow::HideFtue() {
    if (auto* ftue = Menus::MenuFTUE::Existing(); ftue && ftue->IsShownOrAlmost()) ftue->Hide();
}

void CombatFlow::PlayPlayerRewardFx(tf::Vector3 screenPoint, Game::Scripts::TilePuzzle::DragMode direction, tf::Vector3 target) {
    if (auto* fx = Menus::UiFxMenu::Existing()) fx->PlayPlayerRewardFx(target, screenPoint, direction);
}

void CombatFlow::PlayPuzzleFinishFx(tf::Vector3 top, tf::Vector3 bottom, tf::Vector3 left, tf::Vector3 right, tf::Vector3 target) {
    if (auto* fx = Menus::UiFxMenu::Existing()) fx->PlayPuzzleFinishFx(target, top, bottom, left, right);
}

void CombatFlow::ShowVictory(std::function<void()> onHiding) {
    tf::Log::Info("[Combat] Victory");
    LevelEnded().Invoke(true);
    if (auto* menu = Menus::MenuVictory::Instance()) {
        // The stars tell how much health the hero kept.
        float left = 1;
        // Stays 1 without a manager or player, or when the maximum health is 0, which would divide
        // by zero; 30 of 120 health gives 0.25.
        if (CombatManager* manager = CombatManager::Instance())
            if (Player* player = manager->GetPlayer(); player && player->MaxHealth() > 0)
                left = player->CurrentHealth() / player->MaxHealth();
        menu->SetStars(Menus::MenuVictory::StarsFor(left));
        HideHeroBar();
        menu->Show(std::move(onHiding));
        // The callback now belongs to the menu; falling through would test a moved-from function.
        return;
    }
    if (onHiding) onHiding();  // no menus here (the Arena): straight on
}

void CombatFlow::ShowDefeat(std::function<void()> onHiding) {
    tf::Log::Info("[Combat] Defeat");
    LevelEnded().Invoke(false);
    if (auto* menu = Menus::MenuDefeat::Instance()) {
        int left = 0;
        // Counts the living enemies of the current zone alone, and stays 0 without a zone. Five
        // refs with two dead and one null give 2.
        if (CombatManager* manager = CombatManager::Instance())
            if (ZoneTrigger* zone = manager->CurrentZone())
                for (const auto& ref : zone->Enemies())
                    if (Enemy* e = ref.get(); e && !e->IsDead()) ++left;
        menu->SetEnemiesLeft(left);
        HideHeroBar();
        menu->Show(std::move(onHiding));
        return;
    }
    if (onHiding) onHiding();
}

void CombatFlow::StartReload() {
    if (InLevelFlow()) {
        if (auto sequence = MorvalenFramework::HandlerSequenceProvider::GetReloadLevelSequence()) sequence->Start();
        return;
    }
    tf::Scene* active = tf::SceneManager::GetActiveScene();
    // No active scene and one without a build index both end as a negative index, and then nothing
    // is unloaded. The index is read now because the scene is gone by the time it is loaded again.
    const int index = active ? active->buildIndex() : -1;
    if (index < 0) {
        tf::Log::Error("[Combat] the active scene has no build index to reload");
        return;
    }
    // The finished scene goes first: its singletons (the combat manager, the cameras) must not meet the
    // new one's.
    tf::SceneManager::UnloadSceneImmediate(active);
    tf::SceneManager::LoadSceneAsync(index);
}

std::shared_ptr<Game::Scripts::TilePuzzle::TilePuzzleData> CombatFlow::LevelPuzzleData(const CombatManager& manager) {
    // The level root wins even when its own asset is null; the manager's puzzleData serves only
    // without a root.
    if (Game::BasicSceneLevel* root = LevelRoot()) return root->tilePuzzleData.asset();
    return manager.puzzleData.asset();
}

}  // namespace Game::Scripts::Combat
