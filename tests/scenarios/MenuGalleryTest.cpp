// The menu gallery as a player sees it: a menu caught mid-transition and the reward button mid-press
// (offscreen pictures against tests/golden/menu_gallery_*.png; TF_UPDATE_GOLDEN=1 rewrites them), and a
// whole round of transitions run through the frame loop with the game paused.
#include "MorvalenTools/MenuManager/MenuManager.h"
#include "MorvalenTools/menus/animations/AnimationService.h"
#include "MorvalenTools/menus/buttons/MenuButton.h"
#include "_Game/Menus/GalleryMenus.h"
#include "_Game/Menus/MenuGallery.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "tests/render_support/GoldenImage.h"
#include "tests/render_support/OffscreenRender.h"

#include <gtest/gtest.h>

namespace {

using namespace tf;
using MorvalenTools::Menus::Menu;

// A name that is not found gives (-1, -1), a point outside the screen, so a tap there misses the
// button and the wait for its click runs out. Otherwise the result is the middle between two
// opposite corners.
Vector2 CentreOf(const char* name) {
    GameObject* g = GameObject::Find(name);
    if (!g) return Vector2(-1);
    auto c = RectTransform::Of(g)->GetWorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// Searches anew on each call and gives null until the scene has its gallery, which lets RunUntil
// poll it.
Menus::MenuGallery* Gallery() { return FindObjectOfType<Menus::MenuGallery>(); }

TEST(MenuGallery, APopCaughtAtItsMidpoint) {
    EngineRunner runner(EngineConfig{.screenWidth = 540, .screenHeight = 960});
    test::OffscreenRender gl(runner, 540, 960);
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    LogCapture log;
    ASSERT_NE(FileSceneSource::LoadStartScene("MenuGallery"), nullptr);
    // The golden belongs to this exact frame. A change in the length of the pop or in the frames
    // before it moves the midpoint, and the count has to follow.
    runner.RunFrames(44);
    Bitmap frame = gl.Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    auto* reward = MorvalenTools::Menus::MenuManager::Instance()->GetMenu<Menus::GalleryRewardMenu>();
    ASSERT_NE(reward, nullptr);
    // Show is the state on the way in and Shown the one at its end, so this proves that the
    // picture was taken during the transition.
    EXPECT_EQ(reward->State(), Menu::States::Show);
    EXPECT_TRUE(test::MatchesGolden("menu_gallery_pop_midpoint", frame));
}

TEST(MenuGallery, TheRewardButtonMidPress) {
    EngineRunner runner(EngineConfig{.screenWidth = 540, .screenHeight = 960});
    test::OffscreenRender gl(runner, 540, 960);
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    ASSERT_NE(FileSceneSource::LoadStartScene("MenuGallery"), nullptr);
    auto* touches = Input::SetSource(std::make_unique<ScriptedTouches>());
    // Waits for the manager to exist before Instance() is used to look up the menu.
    ASSERT_TRUE(runner.RunUntil([] { return MorvalenTools::Menus::MenuManager::Exists(); }, 10));
    auto* reward = MorvalenTools::Menus::MenuManager::Instance()->GetMenu<Menus::GalleryRewardMenu>();
    ASSERT_TRUE(runner.RunUntil([&] { return reward->State() == Menu::States::Shown; }, 120));
    runner.RunFrames(5);
    GameObject* continueButton = GameObject::Find("ContinueButton");
    ASSERT_NE(continueButton, nullptr);
    auto* button = continueButton->GetComponent<MorvalenTools::Menus::Buttons::MenuButton>();
    int clicks = 0;
    button->Clicked.Add([&] { ++clicks; });
    touches->Now().Tap(0, CentreOf("ContinueButton"));
    // The frames are counted from the click, not from the tap, so the picture does not depend on
    // how many frames the touch needs to become a click.
    ASSERT_TRUE(runner.RunUntil([&] { return clicks == 1; }, 10));
    runner.RunFrames(2);
    Bitmap frame = gl.Frame();  // near the bottom of the squash
    // Checks the squash by number as well: the button must have lost more than 7% of its width,
    // whatever the picture comparison allows.
    EXPECT_LT(continueButton->transform()->localScale().x, 0.93f);
    EXPECT_TRUE(test::MatchesGolden("menu_gallery_button_press", frame));
    runner.RunFrames(15);
    // The press must end at the full scale; a remainder would add up over several presses.
    EXPECT_FLOAT_EQ(continueButton->transform()->localScale().x, 1);
}

TEST(MenuGallery, EveryTransitionPlaysInTurnWhileTheGameIsPaused) {
    EngineRunner runner(EngineConfig{.screenWidth = 540, .screenHeight = 960});
    LogCapture log;
    ASSERT_NE(FileSceneSource::LoadStartScene("MenuGallery"), nullptr);
    ASSERT_TRUE(runner.RunUntil([] { return Gallery() != nullptr; }, 10));
    // With game time stopped, only transitions that run on real time can finish, which is what the
    // next wait relies on.
    Time::SetTimeScale(0);
    Menus::MenuGallery* gallery = Gallery();
    ASSERT_NE(gallery, nullptr);
    // The game-time Wait transition is the last; everything before it runs on real time.
    ASSERT_TRUE(runner.RunUntil([&] { return gallery->Completed() == 5; }, 60 * 12));
    // Counted from 0, the five finished transitions are 0 to 4, and the fifth is still the current
    // one on the frame that completes it.
    EXPECT_EQ(gallery->Current(), 4);
    // Game time has to run again, or the Wait transition could never finish and the count would
    // not reach 7.
    Time::SetTimeScale(1);
    ASSERT_TRUE(runner.RunUntil([&] { return gallery->Completed() == 7; }, 60 * 6));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    auto* manager = MorvalenTools::Menus::MenuManager::Instance();
    // After the whole round the manager still holds its two menus, both under the "Default" tag:
    // none was lost or registered twice.
    EXPECT_EQ(manager->MenusAsList().size(), 2u);
    EXPECT_EQ(manager->MenusWithTag("Default").size(), 2u);
}

}  // namespace
