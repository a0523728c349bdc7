// The options panel through the frame loop: the gear opens it, its toggles show and change the game
// options, and the choices are still there after a restart (save, a new engine run, load).
#include "_Game/Menus/MenuOptions.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/services/GameOptionsService.h"
#include "_Game/services/Haptics.h"
#include "engine/assets/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/core/Accessibility.h"
#include "engine/scene/Scene.h"
#include "MorvalenTools/localization/Strings.h"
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
    // Owns the whole run: destroying the OptionsRig ends that engine, while `options` is only a
    // borrowed pointer into it.
    std::unique_ptr<EndMenusRig> rig;
    MenuOptions* options = nullptr;
    // The order matters: the saves are loaded before the menus are built and shown, so the toggles
    // can come up with the choices stored in `data`.
    explicit OptionsRig(const std::string& data) {
        rig = std::make_unique<EndMenusRig>(tf::EngineConfig{.screenWidth = 540, .screenHeight = 960, .dataPath = data});
        rig->runner.loop().RunBootHooks();
        SaveMaster::LoadAll();
        rig->Build();
        options = MenuOptions::Instance();
        options->Show();
        // Gives the panel up to 120 frames to finish showing, so that taps meet it at rest.
        rig->runner.RunUntil([&] { return options->State() == Menu::States::Shown; }, 120);
    }
};

// Compares the sprite assets themselves. The first test keeps a missing image from counting as
// off, since two null assets would also be equal.
bool ShowsOff(MorvalenTools::Menus::Buttons::MenuToggleButton* t) {
    return t->_image->spriteAsset() && t->_image->spriteAsset() == t->_spriteOff.asset();
}

TEST(MenuOptions, TogglesChangeTheOptionsAndTheChoicesOutliveARestart) {
    // Lives outside the block below, so the files written by the first run are still there for the
    // second.
    tf::test::TempDir data;
    {
        // The block ends this run before the next begins; that is the restart.
        OptionsRig run(data.path());
        MenuOptions* o = run.options;
        ASSERT_NE(o, nullptr);
        ASSERT_EQ(o->State(), Menu::States::Shown);
        EXPECT_TRUE(o->_soundToggle->IsOn());
        EXPECT_TRUE(o->_musicToggle->IsOn());
        EXPECT_TRUE(o->_vibrationToggle->IsOn());
        // Only sound and vibration are tapped. Music is left alone to show that one toggle does
        // not move another.
        run.rig->Tap(o->_soundToggle->gameObject());
        run.rig->Tap(o->_vibrationToggle->gameObject());
        // Sound and music are stored as mutes, the opposite of what their toggles show, while
        // vibration is stored as enabled.
        EXPECT_TRUE(GameOptionsService::IsSoundMuted());
        EXPECT_FALSE(GameOptionsService::IsMusicMuted());
        EXPECT_FALSE(GameOptionsService::HapticsEnabled());
        EXPECT_FALSE(Haptics::UseHaptics) << "applied at once";
        EXPECT_FALSE(o->_soundToggle->IsOn());
        EXPECT_TRUE(ShowsOff(o->_soundToggle.get()));
        run.rig->Tap(o->_closeButton->gameObject());
        // Read straight after the tap, when the panel is in Hide, a different state from the
        // Hidden that the gear test starts from.
        EXPECT_EQ(o->State(), Menu::States::Hide);
    }
    OptionsRig again(data.path());
    // A fresh data folder starts with all three toggles on, so an off toggle here reflects the
    // earlier choice.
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
    // The button prefab is placed under a canvas made here, apart from the menus the rig builds.
    tf::GameObject* canvas = tf::GameObject::Create("Corner");
    canvas->AddComponent<tf::RectTransform>();
    canvas->AddComponent<tf::Canvas>();
    tf::GameObject* gear = tf::Instantiate(*tf::AssetDatabase::Load<tf::Prefab>("Prefabs/Menus/OptionsButton"), canvas->transform());
    ASSERT_NE(gear, nullptr);
    rig.runner.RunFrames(2);
    // Checked before the tap, so the panel seen opening afterwards was opened by the gear.
    EXPECT_EQ(MenuOptions::Instance()->State(), Menu::States::Hidden);
    rig.Tap(gear);
    // No frames are run after the tap, so a panel still on its way in is accepted too.
    EXPECT_TRUE(MenuOptions::Instance()->IsShownOrAlmost());
}

}  // namespace

namespace {

// The language button moves every text to the next language at once; the language and the comfort
// options are kept in the game options and are back after a restart.
TEST(MenuOptions, LanguageAndComfortOptionsChangeWhatTheyShowAndOutliveARestart) {
    using MorvalenTools::Localization::Strings;
    tf::test::TempDir data;
    {
        OptionsRig run(data.path());
        MenuOptions* o = run.options;
        ASSERT_NE(o->_languageButton.get(), nullptr);
        tf::Text* heading = nullptr;
        tf::Text* label = nullptr;
        // Texts are found by their localisation key, because the words they show change with each
        // tap.
        for (tf::Text* t : tf::FindObjectsOfType<tf::Text>()) {
            if (t->key() == "menu.options.title") heading = t;
            if (t->key() == "menu.options.sound") label = t;
        }
        ASSERT_NE(heading, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(heading->text(), "Options");
        run.rig->Tap(o->_languageButton->gameObject());
        EXPECT_EQ(Strings::Language(), "es");
        EXPECT_EQ(heading->text(), "Opciones");
        // Three more taps, four in all from English: the first gave Spanish and the fourth gives
        // German. The two languages between are passed over unchecked.
        run.rig->Tap(o->_languageButton->gameObject());
        run.rig->Tap(o->_languageButton->gameObject());
        run.rig->Tap(o->_languageButton->gameObject());
        EXPECT_EQ(Strings::Language(), "de");
        EXPECT_EQ(heading->text(), "Optionen");

        EXPECT_FALSE(o->_reducedMotionToggle->IsOn()) << "the defaults are today's look";
        EXPECT_FALSE(o->_highContrastToggle->IsOn());
        EXPECT_FALSE(o->_largerTextToggle->IsOn());
        // Taken after the language changes, so the comparison below measures the text scale alone
        // and not a different word.
        const float before = label->fontSizeUsed();
        run.rig->Tap(o->_reducedMotionToggle->gameObject());
        run.rig->Tap(o->_largerTextToggle->gameObject());
        // One frame lets the texts be laid out at the new scale before their sizes are read.
        run.rig->runner.RunFrames(1);
        EXPECT_TRUE(tf::Accessibility::reducedMotion);
        EXPECT_FLOAT_EQ(tf::Accessibility::textScale, 1.25f);
        // The bound sits below the full 1.25 scale: a label of size 40 must come out above 46,
        // where the full scale would give 50.
        EXPECT_GT(label->fontSizeUsed(), before * 1.15f) << "larger text where there is room";
        EXPECT_FALSE(label->overflowed());
        EXPECT_FALSE(heading->overflowed()) << "and no larger than its rectangle allows";
    }
    // Puts the live settings back to their defaults without touching the saved options, so German
    // and reduced motion can only return by being loaded from the folder.
    tf::Accessibility::Set(false, false, false);
    Strings::SetLanguage("en");
    OptionsRig again(data.path());
    EXPECT_EQ(Strings::Language(), "de");
    EXPECT_TRUE(again.options->_reducedMotionToggle->IsOn());
    EXPECT_TRUE(again.options->_largerTextToggle->IsOn());
    // Never tapped, so it must stay off; a mix-up between the saved comfort options would show
    // here.
    EXPECT_FALSE(again.options->_highContrastToggle->IsOn());
    // The loaded choice has to reach the engine setting as well as the toggle.
    EXPECT_TRUE(tf::Accessibility::reducedMotion);
    // Tapping again turns both options off, which checks the way back and leaves the global
    // settings at their defaults for later tests.
    again.rig->Tap(again.options->_reducedMotionToggle->gameObject());
    again.rig->Tap(again.options->_largerTextToggle->gameObject());
    EXPECT_FALSE(tf::Accessibility::reducedMotion);
    EXPECT_FLOAT_EQ(tf::Accessibility::textScale, 1.f);
    GameOptionsService::SetLanguage("en");
}

}  // namespace
