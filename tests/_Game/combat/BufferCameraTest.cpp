// The buffer camera drawing its listed renderers into its texture, frame by frame: offscreen on GL
// (pixels read back) and headless on the null device.
#include "_Game/combat/BufferCamera.h"
#include "tests/render_support/OffscreenRender.h"

#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Game::Scripts::Combat;

constexpr int kSize = 32;

// A green unlit cube at the origin and a buffer camera 3 units in front of it, looking at it,
// clearing to red.
struct Stage {
    Stage() {
        cube = tf::CreatePrimitive(tf::PrimitiveType::Cube);
        auto m = tf::Material::Create("Unlit");
        m->SetColor(tf::Color::green());
        cube->GetComponent<tf::MeshRenderer>()->SetSharedMaterial(m);
        tf::GameObject* g = tf::GameObject::Create("BufferCamera");
        g->transform()->SetPosition({0, 0, -3});
        g->transform()->LookAt({0, 0, 0});
        cam = g->AddComponent<BufferCamera>();
        cam->outputTexture.Set(texture);
        cam->clearColor = tf::Color::red();
    }
    tf::GameObject* cube = nullptr;
    BufferCamera* cam = nullptr;
    std::shared_ptr<tf::RenderTexture> texture = std::make_shared<tf::RenderTexture>(kSize, kSize);
};

struct Pixel {
    int r, g, b;
};
Pixel At(const std::vector<std::uint8_t>& px, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * kSize + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
}
bool IsClear(Pixel p) { return p.r == 255 && p.g == 0 && p.b == 0; }

class BufferCameraGl : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gl.ok()) << "no offscreen GL context"; }
    std::vector<std::uint8_t> Frame() {
        runner.RunFrames(1);
        auto px = stage.texture->ReadPixels();
        EXPECT_EQ(px.size(), static_cast<std::size_t>(kSize) * kSize * 4);
        return px;
    }
    tf::EngineRunner runner;
    tf::test::OffscreenRender gl{runner, 64, 64};
    Stage stage;
};

TEST_F(BufferCameraGl, DrawsTheListedCubeFromWhereItStandsAndOnlyClearsOnceTheListIsEmpty) {
    stage.cam->AddRenderer(stage.cube->GetComponent<tf::MeshRenderer>());
    auto px = Frame();
    ASSERT_FALSE(px.empty());
    const Pixel centre = At(px, kSize / 2, kSize / 2);
    EXPECT_EQ(centre.g, 255) << centre.r << "," << centre.g << "," << centre.b;
    EXPECT_EQ(centre.r, 0);
    EXPECT_TRUE(IsClear(At(px, 0, 0)));
    EXPECT_TRUE(IsClear(At(px, kSize - 1, kSize - 1)));

    stage.cam->ClearRenderers();
    px = Frame();
    ASSERT_FALSE(px.empty());
    EXPECT_TRUE(IsClear(At(px, kSize / 2, kSize / 2))) << "last frame's cube stays after the list was emptied";
    EXPECT_TRUE(IsClear(At(px, 0, 0)));
}

TEST_F(BufferCameraGl, FollowsItsObjectAndTheFieldOfView) {
    stage.cam->AddRenderer(stage.cube->GetComponent<tf::MeshRenderer>());
    // Turned away from the cube: nothing but the clear colour.
    stage.cam->transform()->LookAt({0, 0, -10});
    auto px = Frame();
    ASSERT_FALSE(px.empty());
    EXPECT_TRUE(IsClear(At(px, kSize / 2, kSize / 2)));

    // Facing it again, moved to the side: the cube is off centre, on the camera's right.
    stage.cam->transform()->SetPosition({-0.9f, 0, -3});
    stage.cam->transform()->SetRotation(tf::Quaternion::identity());
    px = Frame();
    ASSERT_FALSE(px.empty());
    EXPECT_TRUE(IsClear(At(px, kSize / 4, kSize / 2)));
    EXPECT_EQ(At(px, kSize * 3 / 4, kSize / 2).g, 255);

    // A narrow view from the centre: the cube fills the whole texture, corners included.
    stage.cam->transform()->SetPosition({0, 0, -3});
    stage.cam->fov = 10;
    px = Frame();
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(At(px, 0, 0).g, 255);
}

TEST(BufferCameraHeadless, RunsOnTheNullDeviceWithoutTextureOrWithDestroyedRenderers) {
    tf::EngineRunner runner;
    tf::LogCapture log;
    Stage stage;
    stage.cam->AddRenderer(stage.cube->GetComponent<tf::MeshRenderer>());
    stage.cam->AddRenderer(nullptr);
    runner.RunFrames(2);
    EXPECT_TRUE(stage.texture->ReadPixels().empty());

    tf::Destroy(stage.cube);
    runner.RunFrames(2);
    stage.cam->outputTexture.Set(nullptr);
    runner.RunFrames(2);
    EXPECT_EQ(log.Count(tf::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(tf::LogLevel::Warning), 0);
}

}  // namespace
