#include "tests/render_support/OffscreenRender.h"

#include "engine/render/GLES3Device.h"
#include "engine/render/Light.h"

#include <gtest/gtest.h>

namespace tf::test {

OffscreenRender::OffscreenRender(EngineRunner& runner, int width, int height) : runner_(runner) {
    WindowConfig wc;
    wc.width = width;
    wc.height = height;
    wc.offscreen = true;
    if (!gl_.OpenWindow(wc)) return;
    pipeline_ = runner.loop().Find<RenderPipeline>();
    pipeline_->SetDevice(std::make_unique<GLES3Device>());
    pipeline_->Attach(runner.loop());
    RenderSettings::Reset();
}

OffscreenRender::~OffscreenRender() {
    if (pipeline_) pipeline_->SetDevice(nullptr);
    gl_.CloseWindow();
}

Bitmap OffscreenRender::Read() {
    Bitmap b;
    EXPECT_TRUE(pipeline_->device().ReadPixels(nullptr, b));
    return b;
}

Bitmap OffscreenRender::Frame() {
    runner_.Frame();
    return Read();
}

}  // namespace tf::test
