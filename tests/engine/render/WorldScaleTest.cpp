// The world's resolution follows the frame times: the controller over simulated devices, then the
// renderer offscreen with a fake frame clock, read back as a player would see the screen.
#include "tests/render_support/OffscreenRender.h"

#include "engine/app/EngineRunner.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tf {
namespace {

constexpr double kBudget = 1.0 / 60;

// Runs `seconds` of frames whose duration the device gives for the current step; returns the changes.
int Drive(RenderScale& s, double seconds, const std::function<double(int step)>& frame, double budget = kBudget) {
    int changes = 0;
    for (double t = 0; t < seconds;) {
        const double d = frame(s.step());
        changes += s.Sample(d, budget) ? 1 : 0;
        t += d;
    }
    return changes;
}

TEST(RenderScale, DropsAStepASecondWhileFramesRunLongAndClimbsBackWhenTheyAreShort) {
    RenderScale s;
    EXPECT_EQ(Drive(s, 30, [](int) { return kBudget; }), 0) << "frames on budget keep full resolution";
    EXPECT_EQ(s.scale(), 1.f);
    // Frames at twice the budget: one step down per window of a second, to the lowest, and no further.
    EXPECT_EQ(Drive(s, 1.05, [](int) { return 2 * kBudget; }), 1);
    EXPECT_EQ(s.scale(), RenderScale::kSteps[1]);
    EXPECT_EQ(Drive(s, 10, [](int) { return 2 * kBudget; }), static_cast<int>(RenderScale::kSteps.size()) - 2);
    EXPECT_EQ(s.scale(), RenderScale::kSteps.back());
    // Short frames again: a climb per two short windows, back to full resolution.
    const int steps = static_cast<int>(RenderScale::kSteps.size()) - 1;
    EXPECT_EQ(Drive(s, RenderScale::kClimbWindows * steps + 0.5, [](int) { return kBudget; }), steps);
    EXPECT_EQ(s.scale(), 1.f);
}

TEST(RenderScale, OneHitchOrAChangeOfBudgetDropsNothing) {
    RenderScale s;
    // A half-second load in the middle of short frames.
    int n = 0;
    EXPECT_EQ(Drive(s, 10, [&](int) { return ++n == 200 ? 0.5 : kBudget; }), 0);
    // A resting screen paced at 30 a second, then back to 60: frames of 1/30 s are on the resting budget,
    // and the window they filled does not count against the faster one.
    EXPECT_EQ(Drive(s, 5, [](int) { return 2 * kBudget; }, 2 * kBudget), 0);
    EXPECT_EQ(Drive(s, 0.5, [](int) { return 2 * kBudget; }, 2 * kBudget), 0);
    EXPECT_EQ(Drive(s, 10, [](int) { return kBudget; }), 0);
    EXPECT_EQ(s.scale(), 1.f);
}

TEST(RenderScale, ADeviceThatCannotHoldAStepDoesNotFlapAroundIt) {
    // Long at full resolution, on budget one step down: each failed climb doubles the wait for the next.
    RenderScale s;
    double atLower = 0, total = 0;
    const int changes = Drive(s, 120, [&](int step) {
        const double d = step == 0 ? 1.5 * kBudget : kBudget;
        (step == 1 ? atLower : total) += d;
        return d;
    });
    total += atLower;
    EXPECT_LE(changes, 16);
    EXPECT_GE(atLower / total, 0.9);
    // Frames short at every step from then on: the climb back still comes, within the longest wait.
    RenderScale t = s;
    EXPECT_GE(Drive(t, RenderScale::kMaxClimbWindows + 2, [](int) { return kBudget; }), 1);
    EXPECT_EQ(t.scale(), 1.f);
}

// Offscreen: a blue world with a red cube, a green cube drawn by a stacked overlay camera that clears
// depth (as the puzzle's does), and a white bar drawn over the screen as the UI's canvases are. Frames run long on the fake clock, then short.
class WorldScale : public ::testing::Test {
protected:
    static constexpr int kW = 240, kH = 320;
    void SetUp() override {
        ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
        Camera* world = MakeCamera("World", {0, 0, -10});
        world->SetBackgroundColor({0.2f, 0.4f, 0.9f, 1});
        Camera* overlay = MakeCamera("Overlay", {100, 0, -10});
        overlay->SetRenderType(CameraRenderType::Overlay);
        overlay->SetClearFlags(CameraClearFlags::Depth);
        world->cameraStack().push_back(Ref<Camera>(overlay));
        Cube({-1.5f, 1.5f, 0}, Color::red());
        Cube({100, -2.5f, 0}, Color::green());
        // The UI's part of the frame: what screen-overlay canvases draw, after every camera.
        gl.pipeline().screenOverlay.Add([this] {
            const float x0 = kUi.x, x1 = kUi.x + kUi.width, y0 = kH - kUi.y - kUi.height, y1 = kH - kUi.y;
            const OverlayVertex v[4] = {{{x0, y0}, {0, 0}, 0xffffffffu}, {{x1, y0}, {1, 0}, 0xffffffffu},
                                        {{x1, y1}, {1, 1}, 0xffffffffu}, {{x0, y1}, {0, 1}, 0xffffffffu}};
            const std::uint16_t i[6] = {0, 1, 2, 0, 2, 3};
            const OverlayCommand c{nullptr, {0, 0, kW, kH}, 0, 6};
            gl.pipeline().device().DrawOverlay(v, 4, i, 6, &c, 1);
        });
        gl.pipeline().SetAdaptiveScale(true);
    }
    Camera* MakeCamera(const char* name, Vector3 at) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        return g->AddComponent<Camera>();
    }
    void Cube(Vector3 at, Color color) {
        GameObject* g = CreatePrimitive(PrimitiveType::Cube);
        g->transform()->SetPosition(at);
        g->transform()->SetLocalScale(Vector3(2));
        auto m = Material::Create("Unlit");
        m->SetColor(color);
        g->GetComponent<MeshRenderer>()->SetSharedMaterial(m);
    }
    void FramesOf(double seconds, double frameTime) {
        static_cast<FixedClock&>(runner.loop().clock()).SetStep(frameTime);
        runner.RunFor(static_cast<float>(seconds));
    }
    // Pixels of `r` (from the bottom left) that differ between two frames.
    static int Differing(const Bitmap& a, const Bitmap& b, RectInt r) {
        int n = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                n += std::equal(a.At(x, y), a.At(x, y) + 3, b.At(x, y)) ? 0 : 1;
        return n;
    }
    static constexpr Rect kUi{30, 270, 180, 24};
    static constexpr RectInt kUiPixels{30, 270, 180, 24};
    static constexpr RectInt kGreenPixels{0, 0, kW, 150};  // the overlay's cube, low in the frame
    static constexpr RectInt kRedPixels{0, 180, kW, 80};

    EngineRunner runner;
    test::OffscreenRender gl{runner, kW, kH};
};

TEST_F(WorldScale, LongFramesLowerTheWorldsTargetAndShortOnesRestoreItWhileTheUiAndOverlayStaySharp) {
    FramesOf(3, kBudget);
    EXPECT_EQ(gl.pipeline().worldTarget(), nullptr) << "at normal speed the world draws straight to the screen";
    const Bitmap sharp = gl.Frame();
    ASSERT_EQ(sharp.At(kUiPixels.x + 4, kUiPixels.y + 4)[1], 255) << "the bar is drawn";
    ASSERT_GT(sharp.At(120, 90)[1], 200) << "the overlay's cube is drawn";

    FramesOf(1.3, 3 * kBudget);
    const RenderTexture* target = gl.pipeline().worldTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->width(), static_cast<int>(std::ceil(kW * RenderScale::kSteps[1])));
    FramesOf(8, 3 * kBudget);
    ASSERT_NE(gl.pipeline().worldTarget(), nullptr);
    EXPECT_EQ(gl.pipeline().worldTarget()->width(), kW / 2);
    EXPECT_EQ(gl.pipeline().worldTarget()->height(), kH / 2);
    const Bitmap low = gl.Frame();
    ASSERT_EQ(low.width, kW);
    ASSERT_EQ(low.height, kH);
    // The UI bar and the overlay camera's cube are drawn at the screen's resolution, pixel for pixel;
    // the world is the same picture, scaled up: its edges soften, nothing moves or goes dark.
    EXPECT_EQ(Differing(sharp, low, kUiPixels), 0);
    EXPECT_EQ(Differing(sharp, low, kGreenPixels), 0);
    const int softened = Differing(sharp, low, kRedPixels);
    EXPECT_GT(softened, 0);
    EXPECT_LT(softened, kRedPixels.width * kRedPixels.height / 8);

    FramesOf(RenderScale::kClimbWindows * RenderScale::kSteps.size() + 1, kBudget);
    EXPECT_EQ(gl.pipeline().worldScale(), 1.f);
    EXPECT_EQ(gl.pipeline().worldTarget(), nullptr);
    EXPECT_EQ(Differing(sharp, gl.Frame(), {0, 0, kW, kH}), 0);
}

}  // namespace
}  // namespace tf
