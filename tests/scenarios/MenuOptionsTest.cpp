// The options panel through the frame loop: the gear opens it, its toggles show and change the game
// options, and the choices are still there after a restart (save, a new engine run, load).
#include "_Game/Menus/MenuOptions.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/services/GameOptionsService.h"
#include "_Game/services/Haptics.h"
#include "engine/assets/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/scenarios/EndMenusRig.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace end_menus_test;
using Menus::MenuOptions;
using MorvalenTools::Menus::Menu;

// A run of the game on a data folder, its saves loaded, the options panel shown.
struct OptionsRig {
    // Created in the constructor body because its configuration needs the data folder passed in.
    // Two runs on the same folder stand for a restart.
    std::unique_ptr<EndMenusRig> rig;
    MenuOptions* options = nullptr;
    explicit OptionsRig(const std::string& data) {
        rig = std::make_unique<EndMenusRig>(tf::EngineConfig{.screenWidth = 540, .screenHeight = 960, .dataPath = data});
        rig->runner.loop().RunBootHooks();
        // Comes before the panel is built and shown, so the toggles start from the stored choices
        // and not from the defaults.
        SaveMaster::LoadAll();
        rig->Build();
        options = MenuOptions::Instance();
        options->Show();
        // The outcome of this wait is not passed on; the first test checks the state itself before
        // it taps.
        rig->runner.RunUntil([&] { return options->State() == Menu::States::Shown; }, 120);
    }
};

// Compares the sprite drawn now with the toggle's off sprite. The first condition keeps two
// missing sprites from counting as a match.
bool ShowsOff(MorvalenTools::Menus::Buttons::MenuToggleButton* t) {
    return t->_image->spriteAsset() && t->_image->spriteAsset() == t->_spriteOff.asset();
}

TEST(MenuOptions, TogglesChangeTheOptionsAndTheChoicesOutliveARestart) {
    // Declared outside the block below, so the folder is still there when the second run reads it.
    tf::test::TempDir data;
    {
        // The block destroys the first run before the second one is built. No line here saves by
        // hand: the choices must reach the folder through the taps, the closing or the end of the
        // run.
        OptionsRig run(data.path());
        MenuOptions* o = run.options;
        ASSERT_NE(o, nullptr);
        ASSERT_EQ(o->State(), Menu::States::Shown);
        EXPECT_TRUE(o->_soundToggle->IsOn());
        EXPECT_TRUE(o->_musicToggle->IsOn());
        EXPECT_TRUE(o->_vibrationToggle->IsOn());
        run.rig->Tap(o->_soundToggle->gameObject());
        run.rig->Tap(o->_vibrationToggle->gameObject());
        // Sound is stored as muted, the opposite of the toggle, while vibration is stored as
        // enabled. Switching both off therefore gives true here and false for haptics. Music is
        // left alone to show that the toggles do not affect each other.
        EXPECT_TRUE(GameOptionsService::IsSoundMuted());
        EXPECT_FALSE(GameOptionsService::IsMusicMuted());
        EXPECT_FALSE(GameOptionsService::HapticsEnabled());
        EXPECT_FALSE(Haptics::UseHaptics) << "applied at once";
        EXPECT_FALSE(o->_soundToggle->IsOn());
        EXPECT_TRUE(ShowsOff(o->_soundToggle.get()));
        run.rig->Tap(o->_closeButton->gameObject());
        // Hide is the way out, not yet Hidden: the tap has started the closing, and the test does
        // not wait for its end.
        EXPECT_EQ(o->State(), Menu::States::Hide);
    }
    OptionsRig again(data.path());
    EXPECT_FALSE(again.options->_soundToggle->IsOn());
    EXPECT_TRUE(ShowsOff(again.options->_soundToggle.get()));
    EXPECT_TRUE(again.options->_musicToggle->IsOn());
    EXPECT_FALSE(again.options->_vibrationToggle->IsOn());
    // And back on.
    again.rig->Tap(again.options->_soundToggle->gameObject());
    EXPECT_FALSE(GameOptionsService::IsSoundMuted());
}

TEST(MenuOptions, TheGearOpensThePanel) {
    EndMenusRig rig;
    rig.Build();
    // The gear gets a canvas of its own here, so the prefab is tested apart from the start screen.
    tf::GameObject* canvas = tf::GameObject::Create("Corner");
    canvas->AddComponent<tf::RectTransform>();
    canvas->AddComponent<tf::Canvas>();
    tf::GameObject* gear = tf::Instantiate(*tf::AssetDatabase::Load<tf::Prefab>("Prefabs/Menus/OptionsButton"), canvas->transform());
    ASSERT_NE(gear, nullptr);
    rig.runner.RunFrames(2);
    // The panel exists but is hidden before the tap, so only the gear can have brought it up.
    EXPECT_EQ(MenuOptions::Instance()->State(), Menu::States::Hidden);
    rig.Tap(gear);
    EXPECT_TRUE(MenuOptions::Instance()->IsShownOrAlmost());
}

}  // namespace
