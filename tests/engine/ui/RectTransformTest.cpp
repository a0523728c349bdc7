/*
 * Checks the arithmetic that places a rectangle from its anchors, pivot, position and size. A
 * table covers the common anchor layouts, and two further tests cover resizing a parent and the
 * offset view of the same data. Local results are read straight after the setters, without a
 * frame, so layout has to be immediate. World corners do need a frame, because the canvas root is
 * positioned then.
 */
#include "tests/engine/ui/UiTestRig.h"

#include <gtest/gtest.h>

namespace {

using namespace tf;
using ui_test::Rig;

struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // in the parent's space, parent 400 x 200 with its pivot at its centre
};

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, PlacesTheRectangleInItsParent) {
    const LayoutCase& c = GetParam();
    Rig rig;
    RectTransform* parent = rig.Rect("Parent");
    parent->SetSizeDelta({400, 200});
    RectTransform* rt = rig.Rect("Child", parent->gameObject());
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetAnchoredPosition(c.anchoredPosition);
    rt->SetSizeDelta(c.sizeDelta);
    Vector3 p = rt->transform()->localPosition();
    Rect r = rt->rect();
    // The local position is where the pivot sits in the parent, and the rect is measured from that
    // pivot. Their sum is the lower left corner in the parent's space.
    EXPECT_NEAR(p.x + r.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(p.y + r.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
}

// TopLeftCorner, traced: the anchor is at (-200, 100), the offset (10, -10) puts the pivot at
// (-190, 90), and a pivot at the top puts the lower edge 40 below, at 50. The names become part of
// the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Anchors, LayoutTable,
    ::testing::Values(
        LayoutCase{"Stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}},
        LayoutCase{"StretchedWithInsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-30, -20}, {-180, -90, 370, 180}},
        LayoutCase{"TopLeftCorner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 40}, {-190, 50, 50, 40}},
        LayoutCase{"BottomRightPivotCentre", {1, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {20, 20}, {190, -110, 20, 20}},
        LayoutCase{"Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {100, 60}, {-20, -50, 100, 60}},
        LayoutCase{"TopStrip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50}, {-200, 50, 400, 50}},
        LayoutCase{"LeftHalf", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {-200, -100, 200, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransform, AParentResizeRelaysItsChildren) {
    Rig rig;
    RectTransform* parent = rig.Rect("Parent");
    parent->SetSizeDelta({400, 200});
    RectTransform* stretched = rig.Rect("Stretched", parent->gameObject());
    stretched->Stretch({10, 10}, {10, 10});
    RectTransform* corner = rig.Rect("Corner", parent->gameObject());
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({20, 20});
    // Resized after the children are set up, so they must follow. The insets leave 600 - 20 by 300
    // - 20, and the corner's pivot moves to half the new size, (300, 150).
    parent->SetSizeDelta({600, 300});
    EXPECT_EQ(stretched->rect().size(), Vector2(580, 280));
    EXPECT_EQ(Vector2(corner->transform()->localPosition()), Vector2(300, 150));
}

TEST(RectTransform, OffsetsAndWorldCorners) {
    Rig rig;
    RectTransform* parent = rig.Rect("Parent");
    parent->SetSizeDelta({400, 200});
    RectTransform* rt = rig.Rect("Child", parent->gameObject());
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({10, 20});
    // Negative values lie inside the upper right anchor, so the size is 400 - 10 - 30 by 200 - 20
    // - 40. Reading both offsets back shows that setting the second left the first alone.
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));
    EXPECT_EQ(rt->rect().size(), Vector2(360, 140));
    rig.runner.Frame();  // the canvas puts its root at the screen's centre, scale 1
    auto c = rt->GetWorldCorners();
    EXPECT_NEAR(c[0].x, 540 - 200 + 10, 1e-3f);
    EXPECT_NEAR(c[0].y, 960 - 100 + 20, 1e-3f);
    EXPECT_NEAR(c[2].x, 540 + 200 - 30, 1e-3f);
    EXPECT_NEAR(c[2].y, 960 + 100 - 40, 1e-3f);
}

}  // namespace
