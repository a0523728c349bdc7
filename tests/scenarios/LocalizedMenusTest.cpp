// Every menu in every language, as a player's phone draws it: each menu template rendered offscreen at
// 540 x 960 and at 1170 x 2532 with a notch, in the eight languages and the pseudo-language, with every
// text fitting its rectangle and every character found in the font (no box). The title card and the
// loading screen likewise. Goldens of the start and victory screens in Cyrillic and Japanese (the Latin
// ones are start_menu_level_1 and victory_menu); TF_UPDATE_GOLDEN=1 rewrites them.
#include "MorvalenTools/localization/Strings.h"
#include "_Game/Menus/MenuOptions.h"
#include "_Game/Menus/MenuStart.h"
#include "_Game/Menus/MenuVictory.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Accessibility.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "framework/SceneLoadingScreen.h"
#include "tests/render_support/GoldenImage.h"
#include "tests/render_support/OffscreenRender.h"
#include "tests/scenarios/EndMenusRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using MorvalenTools::Localization::Strings;
using MorvalenTools::Menus::Menu;

// One screen to test on. Width and height must go to both the engine config and the offscreen
// target, or the layout and the drawn frame would disagree. There are no side insets: the tests
// pass 0 for left and right.
struct ScreenCase {
    int width, height;
    float top, bottom;  // safe-area insets
};
// The second screen is also narrower for its height (1170 / 2532 is about 0.46, against 0.56 for
// 540 / 960), and its insets leave 2532 - 141 - 102 = 2289 pixels of safe height.
constexpr ScreenCase kScreens[] = {{540, 960, 0, 0}, {1170, 2532, 141, 102}};

// Both fit tests loop over this list, so a language added to kLanguages is covered without a
// change here. The golden tests name their languages themselves.
std::vector<std::string> AllLanguages() {
    std::vector<std::string> out(Strings::kLanguages.begin(), Strings::kLanguages.end());
    out.emplace_back(Strings::kPseudo);
    return out;
}

// The templates a player meets, each with its own canvas.
const char* const kMenus[] = {
    "Prefabs/Menus/MenuStart",     "Prefabs/Menus/MenuFTUE",       "Prefabs/Menus/MenuProgression",
    "Prefabs/Menus/MenuVictory",   "Prefabs/Menus/MenuDefeat",     "Prefabs/Menus/MenuOptions",
    "Prefabs/Menus/MenuCurrencyInfo", "Prefabs/Ads/TestInterstitial", "Prefabs/Ads/TestRewardedVideo",
    "Prefabs/Ads/TestBanner",      "Prefabs/Ads/AutoAdsMenu",      "Prefabs/Ads/LoadingAdsBackground"};

// Switches on a whole tree, parent before children. CheckTexts skips a text with an inactive
// ancestor, so one object left off would hide everything below it from the check.
void ActivateAll(tf::GameObject* go) {
    go->SetActive(true);
    for (int i = 0; i < go->transform()->childCount(); ++i) ActivateAll(go->transform()->GetChild(i)->gameObject());
}

// Gathers the texts of a tree depth first, inactive ones included. The pointers belong to the tree
// and dangle once it is destroyed.
void CollectTexts(tf::GameObject* go, std::vector<tf::Text*>& out) {
    if (auto* t = go->GetComponent<tf::Text>()) out.push_back(t);
    for (int i = 0; i < go->transform()->childCount(); ++i) CollectTexts(go->transform()->GetChild(i)->gameObject(), out);
}

// Every drawn text of the list: "where: what" for each that spills over or lacks a glyph. Returns how
// many were looked at.
int CheckTexts(const std::vector<tf::Text*>& texts, const std::string& where, std::vector<std::string>& problems) {
    // Counts the texts measured, not the faulty ones. Callers hold it against a minimum, so that a
    // run which skipped everything cannot pass with an empty problem list.
    int checked = 0;
    for (tf::Text* t : texts) {
        if (!t->gameObject()->activeInHierarchy() || t->text().empty()) continue;
        const tf::Rect r = t->rectTransform()->rect();
        if (r.width <= 0 || r.height <= 0) continue;  // a strip the code has not opened (the banner)
        ++checked;
        const std::string what = where + " " + t->gameObject()->name() + " \"" + t->text() + "\"";
        // The two checks are independent: one text can add two lines.
        if (t->overflowed()) problems.push_back(what + ": does not fit its rectangle");
        if (t->missingGlyphs() > 0) problems.push_back(what + ": " + std::to_string(t->missingGlyphs()) + " characters have no glyph");
    }
    return checked;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// One engine per screen, with the language switched in place before each menu is instantiated.
// Nine languages plus three passes with larger text make 12 passes over 12 menus, so 144 menus are
// built per screen.
TEST(LocalizedMenus, EveryMenuFitsInEveryLanguageOnBothScreens) {
    for (const ScreenCase& screen : kScreens) {
        end_menus_test::EndMenusRig rig({.screenWidth = screen.width, .screenHeight = screen.height});
        tf::test::OffscreenRender gl(rig.runner, screen.width, screen.height);
        ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
        tf::Screen::SetSafeAreaInsets(screen.top, screen.bottom, 0, 0);
        rig.runner.loop().RunBootHooks();
        std::vector<std::string> problems;
        for (const std::string& lang : AllLanguages()) {
            for (bool larger : {false, true}) {
                // Larger text is tried in three languages: German for its long words, Russian and
                // Japanese for their scripts.
                if (larger && lang != "de" && lang != "ru" && lang != "ja") continue;
                ASSERT_TRUE(Strings::SetLanguage(lang));
                // Set on both passes, so that larger text from one language does not carry over
                // into the next.
                tf::Accessibility::Set(false, false, larger);
                int checked = 0;
                for (const char* path : kMenus) {
                    auto prefab = tf::AssetDatabase::Load<tf::Prefab>(path);
                    ASSERT_NE(prefab, nullptr) << path;
                    tf::GameObject* menu = tf::Instantiate(*prefab);
                    ASSERT_NE(menu, nullptr) << path;
                    rig.runner.RunFrames(1);  // awake and started: what they hide is shown below
                    ActivateAll(menu);
                    std::vector<tf::Text*> texts;
                    CollectTexts(menu, texts);
                    // The texts just switched on need frames of their own to be laid out before
                    // they are measured.
                    rig.runner.RunFrames(2);
                    checked += CheckTexts(texts,
                               std::to_string(screen.width) + "x" + std::to_string(screen.height) + " " + lang +
                                   (larger ? " larger" : "") + " " + path,
                               problems);
                    // Destroyed at once, so the next menu is laid out without this one. The
                    // problems already found are plain strings and outlive it.
                    tf::DestroyImmediate(menu);
                }
                // The minimum is for the twelve menus together, in one language at one text size.
                EXPECT_GE(checked, 30) << lang << ": the menus' texts were not all looked at";
            }
        }
        // This setting is static and outlasts the rig, so it is put back before the next screen
        // and the next test.
        tf::Accessibility::Set(false, false, false);
        EXPECT_TRUE(problems.empty()) << Join(problems);
    }
}

// The title card and the loading screen, in every language: the start scene's own texts, all shown.
TEST(LocalizedMenus, TheTitleCardAndLoadingScreenFitInEveryLanguage) {
    // Kept outside both loops: one failure at the end lists the misfits of every screen and
    // language.
    std::vector<std::string> problems;
    for (const ScreenCase& screen : kScreens) {
        for (const std::string& lang : AllLanguages()) {
            // Set before the engine exists, so that the boot hooks and the start scene already run
            // in this language. Each language therefore gets a fresh engine and a fresh scene.
            Strings::SetOverride(lang);
            tf::EngineRunner runner({.screenWidth = screen.width, .screenHeight = screen.height});
            tf::test::OffscreenRender gl(runner, screen.width, screen.height);
            ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
            tf::Screen::SetSafeAreaInsets(screen.top, screen.bottom, 0, 0);
            runner.loop().RunBootHooks();
            ASSERT_NE(tf::FileSceneSource::LoadStartScene(), nullptr);
            runner.RunFrames(1);
            // The argument asks for inactive texts too, since much of the scene may be hidden at
            // launch.
            std::vector<tf::Text*> texts = tf::FindObjectsOfType<tf::Text>(true);
            // Climbs from each text to the root, switching on what the text needs to be seen and
            // leaving unrelated branches of the scene as they are.
            for (tf::Text* t : texts)
                for (tf::Transform* at = t->transform(); at; at = at->parent()) at->gameObject()->SetActive(true);
            runner.RunFrames(2);
            EXPECT_GE(CheckTexts(texts, std::to_string(screen.width) + "x" + std::to_string(screen.height) + " " + lang +
                                            " start scene", problems), 4);
            // Confirms that the boot and the scene load kept the override; otherwise the texts
            // measured would be in another language.
            EXPECT_EQ(Strings::Language(), lang);
        }
    }
    Strings::SetOverride({});
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST(LocalizedMenus, StartScreenGoldenInCyrillicAndJapanese) {
    for (const char* lang : {"ru", "ja"}) {
        Strings::SetOverride(lang);
        tf::EngineRunner runner({.screenWidth = 540, .screenHeight = 960});
        tf::test::OffscreenRender gl(runner, 540, 960);
        ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
        runner.loop().RunBootHooks();
        // No touches are scripted, so nothing taps the start menu away before its picture is
        // taken.
        tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
        ASSERT_NE(tf::FileSceneSource::LoadStartScene(), nullptr);
        // The scene brings the menu in its own time, so Existing() is tested for null on each poll
        // before its state is read.
        ASSERT_TRUE(runner.RunUntil(
            [] { return Menus::MenuStart::Existing() && Menus::MenuStart::Existing()->State() == Menu::States::Shown; }, 600));
        // A fixed number of frames after Shown, so that each run compares the same moment with the
        // golden.
        runner.RunFrames(20);
        EXPECT_TRUE(tf::test::MatchesGolden(std::string("start_menu_level_1_") + lang, gl.Frame()));
    }
    Strings::SetOverride({});
}

// Here the rig is built first and the language switched afterwards, but before Show, so the menu
// opens in the language under test.
TEST(LocalizedMenus, VictoryGoldenInCyrillicAndJapanese) {
    for (const char* lang : {"ru", "ja"}) {
        end_menus_test::EndMenusRig rig;
        tf::test::OffscreenRender gl(rig.runner, 540, 960);
        ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
        rig.Build();
        ASSERT_TRUE(Strings::SetLanguage(lang));
        auto* victory = Menus::MenuVictory::Instance();
        // The callback is empty: the test ends with the menu on screen and nothing needs to follow
        // it.
        victory->Show([] {});
        ASSERT_TRUE(rig.runner.RunUntil([&] { return victory->State() == Menu::States::Shown; }, 120));
        rig.runner.RunFrames(30);
        EXPECT_TRUE(tf::test::MatchesGolden(std::string("victory_menu_") + lang, gl.Frame()));
    }
    // The chosen language outlasts the rig, so later tests get English back.
    Strings::SetLanguage("en");
}

}  // namespace

namespace {

// The options panel in the longest of the languages, with larger text on: every row still fits.
TEST(LocalizedMenus, OptionsGoldenInGermanWithLargerText) {
    end_menus_test::EndMenusRig rig;
    tf::test::OffscreenRender gl(rig.runner, 540, 960);
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    rig.Build();
    ASSERT_TRUE(Strings::SetLanguage("de"));
    // Larger text, like the language, is set before Show, so the panel opens with both in place.
    tf::Accessibility::Set(false, false, true);
    auto* options = Menus::MenuOptions::Instance();
    options->Show();
    ASSERT_TRUE(rig.runner.RunUntil([&] { return options->State() == Menu::States::Shown; }, 120));
    rig.runner.RunFrames(5);
    EXPECT_TRUE(tf::test::MatchesGolden("options_menu_de_larger", gl.Frame()));
    // Both settings are shared by the whole test program and are put back once the picture has
    // been compared.
    tf::Accessibility::Set(false, false, false);
    Strings::SetLanguage("en");
}

}  // namespace
