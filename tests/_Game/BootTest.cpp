// The start-up before the first scene: settings assets are loaded, then the auto-created services exist.
#include "MorvalenTools/core/StateMachineUpdater.h"
#include "_Game/saves/SaveMaster.h"
#include "engine/app/EngineRunner.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace {
using MorvalenTools::Core::DesignPatterns::StateMachineUpdater;

TEST(BootTest, BootHooksLoadSettingsAssetsThenCreateAutoInitializedServices) {
    tf::EngineRunner runner;
    EXPECT_EQ(StateMachineUpdater::Instance(), nullptr);
    runner.loop().RunBootHooks();
    EXPECT_NE(SaveMaster::Instance(), nullptr);
    StateMachineUpdater* updater = StateMachineUpdater::Instance();
    ASSERT_NE(updater, nullptr);
    EXPECT_EQ(updater->gameObject()->scene(), tf::SceneManager::dontDestroyOnLoadScene());
    runner.loop().RunBootHooks();  // a second boot creates nothing more
    EXPECT_EQ(tf::FindObjectsOfType<StateMachineUpdater>().size(), 1u);
}

}  // namespace
