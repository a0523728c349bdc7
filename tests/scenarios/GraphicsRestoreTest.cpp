// A GL context lost and given back (a browser's WebGL): the engine makes a fresh device, which uploads
// every texture, mesh and shader again from their CPU copies, and the next frame looks as before.
#include "engine/app/EngineRunner.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"
#include "tests/render_support/OffscreenRender.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphicsRestore, AFreshDeviceDrawsTheSameFrameWithEverythingUploadedAgain) {
    tf::LogCapture log;
    tf::EngineRunner runner(tf::EngineConfig{.screenWidth = 270, .screenHeight = 480});
    tf::test::OffscreenRender gl(runner, 270, 480);
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    ASSERT_NE(tf::FileSceneSource::LoadStartScene("UiGallery"), nullptr);
    runner.RunFrames(30);
    const tf::Bitmap before = gl.Frame();
    const std::uint32_t generation = gl.pipeline().device().generation();

    ASSERT_TRUE(tf::RenderModule::RestoreDevice());
    EXPECT_NE(gl.pipeline().device().generation(), generation);
    const tf::Bitmap after = gl.Frame();
    const tf::BitmapDiff diff = tf::CompareBitmaps(before, after, 2);
    EXPECT_TRUE(diff.sameSize);
    EXPECT_EQ(diff.differingPixels, 0) << "the frame after the restore differs";
    EXPECT_EQ(log.Count(tf::LogLevel::Error), 0);
}

TEST(GraphicsRestore, WithoutAGlDeviceThereIsNothingToRestore) {
    tf::EngineRunner runner(tf::EngineConfig{});
    tf::RenderModule::StartHeadless();
    EXPECT_FALSE(tf::RenderModule::RestoreDevice());
}

}  // namespace
