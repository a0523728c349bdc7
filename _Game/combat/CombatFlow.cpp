#include "_Game/combat/CombatFlow.h"

#include "_Game/combat/CombatManager.h"
#include "_Game/tile_puzzle/TilePuzzleData.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace Game::Scripts::Combat {

tf::Event<float>& CombatFlow::ProgressionChanged() {
    static tf::Event<float> e;
    return e;
}

tf::Event<bool>& CombatFlow::LevelEnded() {
    static tf::Event<bool> e;
    return e;
}

void CombatFlow::ShowRunMenus() {}
void CombatFlow::HideProgression() {}

void CombatFlow::UpdateProgression(float fraction) { ProgressionChanged().Invoke(fraction); }

void CombatFlow::NextFtue() {}
void CombatFlow::HideFtue() {}
void CombatFlow::PlayPlayerRewardFx(tf::Vector3, Game::Scripts::TilePuzzle::DragMode, tf::Vector3) {}
void CombatFlow::PlayPuzzleFinishFx(tf::Vector3, tf::Vector3, tf::Vector3, tf::Vector3, tf::Vector3) {}

void CombatFlow::ShowVictory(std::function<void()> onHiding) {
    tf::Log::Info("[Combat] Victory");
    LevelEnded().Invoke(true);
    if (onHiding) onHiding();
}

void CombatFlow::ShowDefeat(std::function<void()> onHiding) {
    tf::Log::Info("[Combat] Defeat");
    LevelEnded().Invoke(false);
    if (onHiding) onHiding();
}

void CombatFlow::StartReload() {
    tf::Scene* active = tf::SceneManager::GetActiveScene();
    const int index = active ? active->buildIndex() : -1;
    if (index < 0) {
        tf::Log::Error("[Combat] the active scene has no build index to reload");
        return;
    }
    // The finished level goes first: its singletons (the combat manager, the cameras) must not meet the
    // new level's.
    tf::SceneManager::UnloadSceneImmediate(active);
    tf::SceneManager::LoadSceneAsync(index);
}

std::shared_ptr<Game::Scripts::TilePuzzle::TilePuzzleData> CombatFlow::LevelPuzzleData(const CombatManager& manager) {
    return manager.puzzleData.asset();
}

}  // namespace Game::Scripts::Combat
