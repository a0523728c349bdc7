/*
 * Checks how a canvas scaler turns a screen size and dpi into one scale factor, and how that
 * factor reaches the layout. A table drives the width and height blend through ComputeScaleFactor
 * directly, and a second test covers the remaining modes the same way. The last test goes through
 * a running rig, where a frame has to pass before the canvas takes on the factor.
 */
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UiTestRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace tf;

struct ScalerCase {
    Vector2 screen;
    float match;
    float expected;
};

class ScalerTable : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(ScalerTable, MatchesWidthOrHeightInLogSpace) {
    const ScalerCase& c = GetParam();
    CanvasScaler s;
    s.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {946, 2048};
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ComputeScaleFactor(c.screen, 0), c.expected, 1e-4f);
}

float Blend(float w, float h, float m) { return std::pow(w, 1 - m) * std::pow(h, m); }

INSTANTIATE_TEST_SUITE_P(
    ThreeScreens, ScalerTable,
    ::testing::Values(
        // The reference itself: 1 whatever the match.
        ScalerCase{{946, 2048}, 0, 1}, ScalerCase{{946, 2048}, 0.75f, 1}, ScalerCase{{946, 2048}, 1, 1},
        // A 540 x 960 window: width ratio 0.5708, height ratio 0.46875.
        ScalerCase{{540, 960}, 0, 540.f / 946}, ScalerCase{{540, 960}, 1, 960.f / 2048},
        ScalerCase{{540, 960}, 0.75f, Blend(540.f / 946, 960.f / 2048, 0.75f)},
        // A tall phone, 1170 x 2532.
        ScalerCase{{1170, 2532}, 0, 1170.f / 946}, ScalerCase{{1170, 2532}, 1, 2532.f / 2048},
        ScalerCase{{1170, 2532}, 0.75f, Blend(1170.f / 946, 2532.f / 2048, 0.75f)},
        // A tablet, 1536 x 2048: wider than the reference.
        ScalerCase{{1536, 2048}, 0, 1536.f / 946}, ScalerCase{{1536, 2048}, 0.75f, Blend(1536.f / 946, 1, 0.75f)}));

TEST(CanvasScaler, OtherModes) {
    CanvasScaler s;
    s.scaleFactor = 2;
    EXPECT_EQ(s.ComputeScaleFactor({100, 100}, 300), 2);
    s.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {100, 200};
    s.screenMatchMode = ScreenMatchMode::Expand;
    // The ratios are 300/100 = 3 and 400/200 = 2. Expand takes the smaller, so the whole reference
    // fits on the screen; Shrink below takes the larger.
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor({300, 400}, 0), 2);
    s.screenMatchMode = ScreenMatchMode::Shrink;
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor({300, 400}, 0), 3);
    s.uiScaleMode = ScaleMode::ConstantPhysicalSize;
    s.physicalUnit = PhysicalUnit::Inches;
    // One unit is one inch here, so the factor equals the dpi.
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor({300, 400}, 320), 320);
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor({300, 400}, 0), 96);  // the fallback dpi
}

TEST(CanvasScaler, SizesTheRootCanvasToTheScreen) {
    ui_test::Rig rig(540, 960);
    auto* s = rig.canvasObject->AddComponent<CanvasScaler>();
    s->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    s->referenceResolution = {946, 2048};
    s->matchWidthOrHeight = 0.75f;
    RectTransform* full = rig.Rect("Full");
    full->Stretch();
    rig.runner.Frame();
    const float k = s->ComputeScaleFactor({540, 960}, 0);
    EXPECT_NEAR(rig.canvas->scaleFactor(), k, 1e-5f);
    // Corner 0 is the lower left and corner 2 the upper right, in pixels. The rectangle itself is
    // about 1097 x 1950 canvas units, which the factor of about 0.4924 brings back to 540 x 960.
    auto c = full->GetWorldCorners();
    EXPECT_NEAR(c[0].x, 0, 1e-2f);
    EXPECT_NEAR(c[2].x, 540, 1e-2f);
    EXPECT_NEAR(c[2].y, 960, 1e-2f);
    tf::Screen::SetResolution(960, 540);  // turned sideways: the layout follows on the next frame
    rig.runner.Frame();
    c = full->GetWorldCorners();
    EXPECT_NEAR(c[2].x, 960, 1e-2f);
    EXPECT_NEAR(c[2].y, 540, 1e-2f);
}

}  // namespace
