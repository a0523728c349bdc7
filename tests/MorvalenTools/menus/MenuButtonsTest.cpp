// Menu buttons: what a click plays and reports, and the switch's sliding handle.
#include "MorvalenTools/menus/animations/AnimationScaleModule.h"
#include "MorvalenTools/menus/animations/AnimationService.h"
#include "MorvalenTools/menus/buttons/MenuButton.h"
#include "MorvalenTools/menus/buttons/MenuSwitchButton.h"
#include "engine/app/EngineRunner.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace {

using namespace MorvalenTools::Menus;
using namespace MorvalenTools::Menus::Buttons;

// Clicks are simulated by invoking the engine button's onClick, and the results are read from
// event counters, a recorded haptic list, the animation registry and the handle's position.
// UiObject builds the hierarchy, with a null parent for the canvas at the top. Objects stay
// inactive while components and fields are set and are activated afterwards, so they start with
// their final configuration. Reports arrive within the click, while animation and sliding need
// frames to run.
tf::GameObject* UiObject(const char* name, tf::GameObject* parent) {
    tf::GameObject* g = tf::GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent->transform(), false);
    g->AddComponent<tf::RectTransform>();
    return g;
}

TEST(MenuButton, AClickAnimatesVibratesAndReports) {
    tf::EngineRunner runner;
    tf::GameObject* canvas = UiObject("Canvas", nullptr);
    canvas->AddComponent<tf::Canvas>();
    tf::GameObject* go = UiObject("Play", canvas);
    go->SetActive(false);
    auto* button = go->AddComponent<tf::Button>();
    auto* menuButton = go->AddComponent<MenuButton>();
    auto press = std::make_shared<Animations::AnimationSettings>();
    // 0.2 s is 12 frames, so the press is still playing right after the click and is over after 20
    // frames.
    press->_duration = 0.2f;
    press->AddModule(std::make_shared<Animations::AnimationScaleModule>());
    menuButton->_clickAnimation = tf::AssetRef<Animations::AnimationSettings>(press);
    std::vector<tf::HapticPreset> haptics;
    // The player is static and this one writes to a local vector, so it is cleared again at the
    // end of the test.
    MenuButton::SetHapticPlayer([&](tf::HapticPreset p) { haptics.push_back(p); });
    go->SetActive(true);

    int clicks = 0;
    menuButton->Clicked.Add([&] { ++clicks; });
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
    // No haptic was configured, so this is the default of the button.
    EXPECT_EQ(haptics, std::vector<tf::HapticPreset>{tf::HapticPreset::LightImpact});
    EXPECT_TRUE(Animations::AnimationService::Instance()->IsAnimated(menuButton->RectTransform()));
    runner.RunFrames(20);
    EXPECT_FALSE(Animations::AnimationService::Instance()->IsAnimated(menuButton->RectTransform()));

    // Switches off only the vibration: the list stays at one entry while the click is still
    // counted.
    menuButton->_clickHaptic = MenuButton::NO_HAPTIC;
    button->onClick.Invoke();
    EXPECT_EQ(haptics.size(), 1u);
    EXPECT_EQ(clicks, 2);
    // Passed on to the engine button on the same object.
    menuButton->SetInteractable(false);
    EXPECT_FALSE(button->interactable);
    MenuButton::SetHapticPlayer(nullptr);
}

TEST(MenuSwitchButton, TwoQuickClicksSlideTheHandleBack) {
    tf::EngineRunner runner;
    tf::GameObject* canvas = UiObject("Canvas", nullptr);
    canvas->AddComponent<tf::Canvas>();
    tf::GameObject* go = UiObject("Switch", canvas);
    go->SetActive(false);
    auto* button = go->AddComponent<tf::Button>();
    auto* background = go->AddComponent<tf::Image>();
    tf::GameObject* handle = UiObject("Handle", go);
    auto* sw = go->AddComponent<MenuSwitchButton>();
    sw->_handleRectTransform = tf::RectTransform::Of(handle);
    // The off position comes first, then the on position. The handle stands at -50 as soon as the
    // object is active.
    sw->_handlePositions = {-50, 50};
    sw->_backgroundImage = background;
    go->SetActive(true);
    auto x = [&] { return sw->_handleRectTransform->anchoredPosition().x; };
    EXPECT_EQ(x(), -50);

    std::vector<bool> toggled;
    sw->Toggled.Add([&](bool on) { toggled.push_back(on); });
    // The background changes colour within the click, ahead of the handle.
    button->onClick.Invoke();
    EXPECT_EQ(background->color(), sw->_onBackgroundColor);
    // The full 100 units take 0.2 s, or 12 frames, so after 3 frames the handle is still on its
    // way when the second click turns it round.
    runner.RunFrames(3);
    EXPECT_GT(x(), -50);
    button->onClick.Invoke();
    runner.RunFrames(30);  // 500 units a second
    EXPECT_EQ(x(), -50);
    EXPECT_EQ(toggled, (std::vector<bool>{true, false}));
    EXPECT_EQ(background->color(), sw->_offBackgroundColor);

    sw->SetIsOn(false);  // its value: nothing
    sw->SetIsOn(true);   // at once, silently
    EXPECT_EQ(x(), 50);
    // Slides the handle back but, like SetIsOn, does not raise Toggled: the count remains at the
    // two clicks.
    sw->Press(false);
    runner.RunFrames(30);
    EXPECT_EQ(x(), -50);
    EXPECT_EQ(toggled.size(), 2u);
}

}  // namespace
