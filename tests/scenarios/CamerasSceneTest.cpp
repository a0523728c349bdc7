// The Cameras scene as a player sees it: the cameras take turns with their blends, space shakes the view,
// and the frame half-way through the first blend matches tests/golden/cameras_mid_blend.png.
#include "tests/render_support/GoldenImage.h"
#include "tests/render_support/OffscreenRender.h"

#include "MorvalenTools/camera/CameraManager.h"
#include "_Game/camera_demo/CamerasDemo.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/SceneLoader.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace {

using MorvalenTools::CameraManager::CameraManager;

// ASSERT_TRUE returns from the function it stands in, which is why this helper returns void; a
// failed load ends the helper but not the calling test, whose own checks then decide.
void LoadCamerasScene() {
    tf::Scene* scene = tf::SceneManager::CreateScene("Cameras");
    tf::SceneManager::SetActiveScene(scene);
    ASSERT_TRUE(tf::SceneLoader::Load("Scenes/Cameras.scene.json", *scene));
}

TEST(CamerasScene, CamerasTakeTurnsAndSpaceShakesTheView) {
    tf::EngineRunner runner(tf::EngineConfig{.screenWidth = 540, .screenHeight = 960});
    tf::LogCapture log;
    LoadCamerasScene();
    runner.Frame();
    CameraManager* manager = CameraManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->CurrentManagedCamera(), nullptr);
    EXPECT_EQ(manager->CurrentManagedCamera()->gameObject()->name(), "RunCamera");
    EXPECT_EQ(manager->ManagedCameras().size(), 3u);
    ASSERT_NE(manager->DefaultTransition(), nullptr);
    EXPECT_FLOAT_EQ(manager->DefaultTransition()->Duration(), 0.6f);

    // The first blend is caught still running: with a 0.6 s transition, the switch to FightCamera
    // must lie less than 0.6 s back. The later samples, 3 s apart, find CloseCamera and then
    // RunCamera again, which closes the round.
    runner.RunFor(1.5f);
    EXPECT_EQ(manager->CurrentManagedCamera()->gameObject()->name(), "FightCamera");
    EXPECT_TRUE(manager->Brain()->IsBlending());
    runner.RunFor(3);
    EXPECT_EQ(log.Count(tf::LogLevel::Info, "Cameras: on FightCamera"), 1);
    EXPECT_EQ(manager->CurrentManagedCamera()->gameObject()->name(), "CloseCamera");
    runner.RunFor(3);
    EXPECT_EQ(manager->CurrentManagedCamera()->gameObject()->name(), "RunCamera");
    EXPECT_EQ(log.Count(tf::LogLevel::Info, "Cameras: on CloseCamera"), 1);

    tf::Camera* camera = manager->Camera();
    tf::Input::PressKey(tf::KeyCode::Space);
    runner.RunFrames(2);
    // Shakes is static, so it is not tied to this runner: the count of one also needs the list to
    // be empty before the key press. Once the shake has ended, both the entry and the camera's
    // matrix override must be gone.
    ASSERT_EQ(CameraManager::Shakes.size(), 1u);
    EXPECT_TRUE(camera->hasWorldToCameraOverride());
    runner.RunFor(0.7f);
    EXPECT_TRUE(CameraManager::Shakes.empty());
    EXPECT_FALSE(camera->hasWorldToCameraOverride());
}

TEST(CamerasScene, MidBlendFrameMatchesTheGoldenPicture) {
    tf::EngineRunner runner(tf::EngineConfig{.screenWidth = 270, .screenHeight = 480});
    tf::test::OffscreenRender gl(runner, 270, 480);
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    LoadCamerasScene();
    // These 89 frames and the one gl.Frame() renders make 90, or 1.5 s at 60 frames a second.
    runner.RunFrames(89);
    tf::Bitmap frame = gl.Frame();  // frame 90: half-way through the first blend
    auto* brain = CameraManager::Instance()->Brain();
    ASSERT_TRUE(brain->IsBlending());
    // The tolerance is narrow: 0.05 of a 0.6 s blend is 0.03 s, about two frames either way.
    // Checking it before the picture tells a timing change from a drawing change.
    EXPECT_NEAR(brain->activeBlend()->timeBlended / brain->activeBlend()->duration, 0.5f, 0.05f);
    EXPECT_TRUE(tf::test::MatchesGolden("cameras_mid_blend", frame));
}

}  // namespace
