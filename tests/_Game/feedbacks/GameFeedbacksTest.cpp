// The game's feedback calls: quiet without a layer; with the menu manager's layer, a damage number
// with the game's look that keeps the manager's screen-space counter up while it lives.
#include "MorvalenTools/MenuManager/MenuManager.h"
#include "MorvalenTools/feedbacks/UiFeedback.h"
#include "_Game/feedbacks/GameFeedbacks.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

using MorvalenTools::Menus::MenuManager;
using MorvalenTools::Menus::Feedbacks::UiFeedback;

// With no feedback layer in the scene, the calls that make a text return null, so callers must be
// ready for that. The coin call is given a null last argument as well.
TEST(GameFeedbacks, DoNothingWithoutALayer) {
    tf::EngineRunner runner;
    tf::LogCapture log;
    tf::GameObject* enemy = tf::GameObject::Create("Enemy");
    EXPECT_EQ(Game::GameFeedbacks::Damage(enemy->transform(), 5), nullptr);
    EXPECT_EQ(Game::GameFeedbacks::Reward(tf::Vector3(0), "+5"), nullptr);
    Game::GameFeedbacks::CoinsFromWorld(3, enemy->transform(), nullptr);
    // Runs on for two frames so that an error logged later than the calls themselves is caught
    // too.
    runner.RunFrames(2);
    EXPECT_EQ(log.Count(tf::LogLevel::Error), 0);
}

TEST(GameFeedbacks, TheMenuManagersLayerShowsThemAndCountsThem) {
    tf::EngineRunner runner;
    tf::LogCapture log;
    tf::GameObject* camera = tf::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<tf::Camera>();
    tf::GameObject* go = tf::GameObject::Create("MenuManager");
    // The object is kept inactive while the component is added and its prefab set. Activating it
    // then lets the manager start with the prefab in place and make the layer as its own child.
    go->SetActive(false);
    auto* manager = go->AddComponent<MenuManager>();
    manager->_uiFeedbackPrefab = tf::AssetRef<tf::Prefab>(std::string("Prefabs/Feedbacks/UiFeedback"));
    go->SetActive(true);
    ASSERT_TRUE(UiFeedback::Exists());
    EXPECT_EQ(UiFeedback::Instance()->gameObject()->name(), "UiFeedback");
    EXPECT_EQ(UiFeedback::Instance()->gameObject()->parent(), go);

    tf::GameObject* enemy = tf::GameObject::Create("Enemy");
    // Eight units ahead of the camera, which is left at its default position and rotation, so the
    // number has a point in view to appear at.
    enemy->transform()->SetPosition({0, 1, 8});
    tf::Text* damage = Game::GameFeedbacks::Damage(enemy->transform(), 25);
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(damage->text(), "25");
    EXPECT_EQ(damage->gameObject()->name(), "DamageText |0");
    EXPECT_TRUE(manager->ScreenSpaceIsActive());
    // The counter must come back down by itself once the number has run its course; the limit
    // makes a count that is never released fail the test.
    ASSERT_TRUE(runner.RunUntil([&] { return !manager->ScreenSpaceIsActive(); }, 120));
    // The finished text is switched off rather than destroyed, which is why its pointer can still
    // be used here.
    EXPECT_FALSE(damage->gameObject()->activeSelf());
    EXPECT_EQ(log.Count(tf::LogLevel::Error), 0);
}

}  // namespace
