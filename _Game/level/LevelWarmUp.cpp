#include "_Game/level/LevelWarmUp.h"

#include "MorvalenTools/MenuManager/MenuManager.h"
#include "MorvalenTools/feedbacks/UiFeedback.h"
#include "MorvalenTools/sdk/SimulatedAdNetwork.h"
#include "_Game/feedbacks/GameFeedbacks.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"

namespace Game {

namespace {
void Preload(const char* path) {
    std::string ignored;
    auto asset = tf::AssetDatabase::TryLoad(path, &ignored);
    if (auto* prefab = dynamic_cast<tf::Prefab*>(asset.get())) tf::PreloadReferences(*prefab);
}
}  // namespace

void LevelWarmUp::Run() {
    if (auto* menus = MorvalenTools::Menus::MenuManager::Instance())
        for (const auto& prefab : menus->_menusPrefabs)
            if (tf::Prefab* p = prefab.get()) tf::PreloadReferences(*p);
    if (auto* feedback = MorvalenTools::Menus::Feedbacks::UiFeedback::Instance())
        if (tf::Prefab* hand = feedback->_tutorialHandPrefab.get()) tf::PreloadReferences(*hand);
    for (const char* look : {GameFeedbacks::DAMAGE, GameFeedbacks::REWARD, GameFeedbacks::MEGA_DAMAGE}) Preload(look);
    Preload(MorvalenTools::Sdk::SimulatedAdNetwork::BANNER_PREFAB);
}

}  // namespace Game
