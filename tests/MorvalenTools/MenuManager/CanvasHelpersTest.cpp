/*
 * Checks the canvas helpers against worked numbers: the mask arithmetic on its own, the safe area
 * and the camera within an engine, the settings on a bare canvas and scaler. The safe-area tests
 * share SafeRig and follow one order: set the screen values, run frames, then measure the
 * rectangle.
 */
#include "MorvalenTools/MenuManager/MasksUtility.h"
#include "MorvalenTools/MenuManager/NewCanvasSettings.h"
#include "MorvalenTools/MenuManager/SafeArea.h"
#include "MorvalenTools/MenuManager/ScreenSpaceCamera.h"
#include "engine/app/EngineRunner.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

using namespace MorvalenTools::MenuManager;
using tf::Vector2;

TEST(MasksUtility, PowersAndIndexes) {
    // Each row holds an input, then the expected power and its index counted from one. The power
    // is the smallest that is not below the input: 3 goes up to 4, which is bit 2 and so index 3,
    // while 4 stays. Zero and -3 both give power 0, but index 0 and 1.
    const std::pair<int, std::pair<int, int>> powers[] = {{0, {0, 0}}, {1, {1, 1}}, {-3, {0, 1}}, {2, {2, 2}},
                                                          {3, {2, 2}}, {4, {4, 3}}, {7, {4, 3}}, {1 << 30, {1 << 30, 31}}};
    for (const auto& [v, expected] : powers) EXPECT_EQ(MasksUtility::GreaterPowerOfTwoAndIndex(v), expected) << v;
    EXPECT_EQ(MasksUtility::MaskIndexes(0), std::vector<int>{});
    EXPECT_EQ(MasksUtility::MaskIndexes(-1), std::vector<int>{});
    EXPECT_EQ(MasksUtility::MaskIndexes(1), std::vector<int>{1});
    // Indexes count from one, highest first: 5 is 4 + 1, bits 2 and 0, hence {3, 1}.
    EXPECT_EQ(MasksUtility::MaskIndexes(5), (std::vector<int>{3, 1}));
    EXPECT_EQ(MasksUtility::MaskIndexes(6), (std::vector<int>{3, 2}));
    EXPECT_EQ(MasksUtility::MaskIndexes(0x7fffffff).size(), 31u);
}

// The runner is a member, so the engine is up before the constructor body creates objects. The two
// pointers are borrowed from the scene and are not deleted here.
struct SafeRig {
    tf::EngineRunner runner{tf::EngineConfig{.screenWidth = 1080, .screenHeight = 1920}};
    tf::RectTransform* rect = nullptr;
    SafeArea* safe = nullptr;
    SafeRig() {
        tf::GameObject* canvas = tf::GameObject::Create("Canvas");
        canvas->AddComponent<tf::RectTransform>();
        canvas->AddComponent<tf::Canvas>();
        tf::GameObject* g = tf::GameObject::Create("Safe");
        g->transform()->SetParent(canvas->transform(), false);
        rect = g->AddComponent<tf::RectTransform>();
        safe = g->AddComponent<SafeArea>();
    }
    // Bottom and top of the rectangle on the screen.
    std::pair<float, float> Span() {
        auto c = rect->GetWorldCorners();
        return {c[0].y, c[1].y};
    }
};

TEST(SafeArea, LosesTheNotchAtTheTopAndTheBannerAtTheBottom) {
    SafeRig rig;
    // The first inset is the top one: the top edge is expected at 1920 - 44 = 1876, and the banner
    // height of 100 moves the bottom edge up.
    tf::Screen::SetSafeAreaInsets(44, 0, 0, 0);
    SafeArea::AdsHeightChanged(100);
    int changed = 0;
    SafeArea::OnSafeAreaChanged.Add([&] { ++changed; });
    rig.runner.RunFrames(3);
    auto [bottom, top] = rig.Span();
    EXPECT_NEAR(bottom, 100, 0.01f);
    EXPECT_NEAR(top, 1920 - 44, 0.01f);
    EXPECT_GE(changed, 1);

    rig.safe->usingAdsHeight = false;
    // Asks for a new layout after the flag was changed by hand; the bottom edge drops back to 0
    // while the notch still counts.
    rig.safe->updateRectThisFrame = true;
    rig.runner.RunFrames(2);
    std::tie(bottom, top) = rig.Span();
    EXPECT_NEAR(bottom, 0, 0.01f);
    EXPECT_NEAR(top, 1920 - 44, 0.01f);
    // A count of one also shows that no other area is registered; disabling the component takes it
    // out of the shared list.
    EXPECT_EQ(SafeArea::safeAreas.size(), 1u);
    rig.safe->SetEnabled(false);
    EXPECT_TRUE(SafeArea::safeAreas.empty());
}

TEST(SafeArea, FollowsAScreenChange) {
    SafeRig rig;
    // Lets the area settle on 1080 by 1920 first, so that the change below reaches one already
    // laid out. The new top edge is 2532 - 47 = 2485.
    rig.runner.RunFrames(2);
    tf::Screen::SetResolution(1170, 2532);
    tf::Screen::SetSafeAreaInsets(47, 0, 0, 0);
    rig.runner.RunFrames(3);
    auto [bottom, top] = rig.Span();
    EXPECT_NEAR(bottom, 0, 0.01f);
    EXPECT_NEAR(top, 2532 - 47, 0.01f);
}

TEST(ScreenSpaceCamera, ASecondOneDestroysTheFirst) {
    tf::EngineRunner runner;
    tf::GameObject* a = tf::GameObject::Create("A");
    a->AddComponent<tf::Camera>();
    auto* first = a->AddComponent<ScreenSpaceCamera>();
    EXPECT_EQ(ScreenSpaceCamera::Instance(), first);
    first->SetOverlay();
    EXPECT_EQ(first->cameraData(), tf::CameraRenderType::Overlay);
    // The Ref turns false once its object is destroyed, which the raw pointer could not show.
    tf::Ref<tf::GameObject> aRef(a);
    tf::GameObject* b = tf::GameObject::Create("B");
    b->AddComponent<tf::Camera>();
    auto* second = b->AddComponent<ScreenSpaceCamera>();
    // The first object is checked only after a frame has run with both cameras created.
    runner.Frame();
    EXPECT_FALSE(aRef);
    EXPECT_EQ(ScreenSpaceCamera::Instance(), second);
    EXPECT_TRUE(ScreenSpaceCamera::Exists());
    second->SetBase();
    EXPECT_EQ(second->GetCamera()->renderType(), tf::CameraRenderType::Base);
}

TEST(NewCanvasSettings, DefaultsAreTheReferenceScreen) {
    NewCanvasSettings s;
    EXPECT_EQ(s.ReferenceResolution(), Vector2(946, 2048));
    EXPECT_FLOAT_EQ(s.MatchWidthOrHeight(), 0.75f);
    EXPECT_EQ(s.ScaleMode(), tf::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(s.PhysicalUnit(), tf::PhysicalUnit::Points);
    EXPECT_EQ(NewCanvasSettings::DefaultSettingsPath,
              "Assets/MorvalenTools/MenuManager/Templates/Settings/DefaultSettings.asset");
    // No runner or scene object is needed here: the checks read plain fields that Apply filled in.
    tf::Canvas canvas;
    tf::CanvasScaler scaler;
    s.Apply(canvas, scaler);
    EXPECT_EQ(scaler.referenceResolution, Vector2(946, 2048));
    EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, 0.75f);
}

}  // namespace
