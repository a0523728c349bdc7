#include "tests/render_support/OffscreenRender.h"

#include "engine/render/GLES3Device.h"
#include "engine/render/Light.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define TF_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TF_ASAN 1
#endif
#endif

#ifdef TF_ASAN
// Every program that draws offscreen loads Mesa's llvmpipe, and through it libLLVM, whose thread-local
// data glibc allocates with malloc on first use. GCC 12's sanitizer runtime, seeing a dynamic TLS block
// that happens to start 16 bytes into a page, takes it for an old glibc layout and reads the two words
// before it as the block's start and size; LeakSanitizer's tracer then dies (signal 11) scanning that
// bogus range at exit, after every test has passed. Whether it happens depends only on where the heap
// puts that block: a longer command line (ctest passes the absolute path and one more flag) was enough.
// Turning the interception off loses nothing: those blocks are ordinary heap memory, still reached
// through glibc's own tables, and no leak is reported. ASAN_OPTIONS given at run time still override this.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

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
