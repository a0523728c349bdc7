// OffscreenRender: a GL ES context without a display (SDL's offscreen driver with EGL), with the GLES
// device drawing the runner's frames, for tests that look at what a player would see.
//   EngineRunner runner;  test::OffscreenRender gl(runner, 160, 160);
//   ASSERT_TRUE(gl.ok());  ...  Bitmap frame = gl.Frame();
#pragma once

#include "engine/app/EngineRunner.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderPipeline.h"

#include <memory>

namespace tf::test {

class OffscreenRender {
public:
    OffscreenRender(EngineRunner& runner, int width, int height);
    ~OffscreenRender();  // the GL objects go before the context
    OffscreenRender(const OffscreenRender&) = delete;
    OffscreenRender& operator=(const OffscreenRender&) = delete;

    bool ok() const { return pipeline_ != nullptr; }
    RenderPipeline& pipeline() { return *pipeline_; }
    // Reads back what the last frame drew.
    Bitmap Read();
    // Runs one frame of the runner and reads back what it drew.
    Bitmap Frame();

private:
    EngineRunner& runner_;
    SdlPlatform gl_;  // its own offscreen context, apart from the runner's platform
    RenderPipeline* pipeline_ = nullptr;
};

}  // namespace tf::test
