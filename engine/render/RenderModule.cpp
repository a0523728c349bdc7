/*
 * Connects the render pipeline to a platform window and a GL device, and takes both apart when the
 * run ends. Windowed and offscreen starts share one path: find the pipeline, open the window, add
 * a host service that owns the teardown, hand over the device, then attach to the loop. A headless
 * start just attaches. Screenshots and device restoration come later and find the same pipeline
 * through the current loop. The window must be open before the GL device is made, and the device
 * must be gone before the window closes.
 */
#include "engine/render/RenderModule.h"

#include "engine/app/EngineLoop.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/GLES3Device.h"
#include "engine/render/RenderPipeline.h"

#include <chrono>
#include <filesystem>

namespace tf {
namespace {

// Taken while the program's static objects are made, before main: "since start" in the log.
const auto kProgramStart = std::chrono::steady_clock::now();

// Lets the GL device go before the platform's context it needs, when the engine run ends.
class RenderHost final : public EngineService {
public:
    ~RenderHost() override {
        // The present closure refers to the platform, so it is dropped before the window goes.
        // SetDevice(nullptr) destroys the GL device and leaves a NullDevice, so the pipeline,
        // which outlives this host, still has a device to call.
        if (pipeline) {
            if (pipeline->skipIdleFrames())
                Log::Infof("The window drew {} of {} frames: nothing changed in the others", pipeline->framesDrawn(),
                           pipeline->framesDrawn() + pipeline->framesSkipped());
            pipeline->present = nullptr;
            pipeline->SetSkipIdleFrames(false);
            pipeline->SetAdaptiveScale(false);  // the scaled target goes while its device is there
            pipeline->SetDevice(nullptr);
        }
        if (platform) {
            // After an offscreen start the token is still 0, because no screenshot handler was
            // added.
            platform->screenshotRequested.Remove(screenshotToken);
            platform->CloseWindow();
        }
    }
    RenderPipeline* pipeline = nullptr;
    Platform* platform = nullptr;
    EventToken screenshotToken = 0;
};

RenderPipeline* Pipeline(EngineLoop* loop) {
    if (!loop) {
        Log::Error("The renderer needs a running engine");
        return nullptr;
    }
    RenderPipeline* pipeline = loop->Find<RenderPipeline>();
    if (!pipeline) Log::Error("The renderer needs the engine's render module");
    return pipeline;
}

bool Start(int width, int height, bool offscreen) {
    EngineLoop* loop = EngineLoop::current();
    RenderPipeline* pipeline = Pipeline(loop);
    if (!pipeline) return false;
    Platform& platform = loop->platform();
    // An open window or an existing host each mean an earlier start. A second one would replace
    // the device under the first host, so it is refused before anything is changed.
    if (platform.hasWindow() || loop->Find<RenderHost>()) {
        Log::Error("The renderer is already started");
        return false;
    }
    WindowConfig config;
    // Each size falls back by itself when it is zero or negative: (0, 720) opens 540 x 720.
    config.width = width > 0 ? width : 540;
    config.height = height > 0 ? height : 960;
    config.offscreen = offscreen;
    config.title = Application::productName().empty() ? "Tileforge" : Application::productName();
    if (!platform.OpenWindow(config)) return false;
    Application::SetRunMode(offscreen ? RunMode::Offscreen : RunMode::Windowed);

    // Made after the pipeline, so torn down before it: the device goes while the context is there.
    auto& host = loop->Add<RenderHost>();
    host.pipeline = pipeline;
    host.platform = &platform;
    auto device = std::make_unique<GLES3Device>();
    Log::Infof("Renderer: OpenGL ES {} x {}{}", platform.drawableWidth(), platform.drawableHeight(),
               std::string(", ") + device->description());
    pipeline->SetDevice(std::move(device));
    pipeline->Attach(*loop);
    if (!offscreen) {
        pipeline->SetSkipIdleFrames(true);  // an unchanged screen is not drawn again
        pipeline->SetAdaptiveScale(true);   // the world's resolution drops while frames run long
        // The closure is mutable so that it can carry its own flag: the start time is logged after
        // the first Present and not again. The flag moves with the closure when WriteScreenshot
        // takes it out and puts it back.
        pipeline->present = [&platform, first = true]() mutable {
            platform.Present();
            if (!first) return;
            first = false;
            const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - kProgramStart;
            Log::Infof("First frame shown {:.0f} ms after start", since.count());
        };
        host.screenshotToken = platform.screenshotRequested.Add([] {
            std::string path = "screenshot-" + std::to_string(Time::frameCount()) + ".png";
            if (RenderModule::WriteScreenshot(path))
                Log::Infof("Screenshot written to {}", std::filesystem::absolute(path).string());
        });
    }
    return true;
}

}  // namespace

bool RenderModule::StartWindowed(int width, int height) { return Start(width, height, false); }
bool RenderModule::StartOffscreen(int width, int height) { return Start(width, height, true); }

// No device is set here: the pipeline was constructed with a NullDevice and keeps it.
void RenderModule::StartHeadless() {
    EngineLoop* loop = EngineLoop::current();
    if (RenderPipeline* pipeline = Pipeline(loop)) pipeline->Attach(*loop);
}

bool RenderModule::RestoreDevice() {
    EngineLoop* loop = EngineLoop::current();
    RenderPipeline* pipeline = loop ? loop->Find<RenderPipeline>() : nullptr;
    // The cast fails for a NullDevice, so a headless run returns false and keeps its device.
    auto* old = pipeline ? dynamic_cast<GLES3Device*>(&pipeline->device()) : nullptr;
    if (!old) return false;
    // Comes before SetDevice destroys the old device, whose GL objects belonged to the lost
    // context.
    old->Abandon();
    pipeline->SetDevice(nullptr);  // the old one goes before the new one counts as current
    pipeline->SetDevice(std::make_unique<GLES3Device>());
    // Setting the flag to its own value looks idle, but it clears drawnSinceSkipOn_, which
    // NeedsFrame counts as a change.
    pipeline->SetSkipIdleFrames(pipeline->skipIdleFrames());  // draws the next frame even if nothing moved
    Log::Info("Renderer: the graphics context is back; everything is uploaded again");
    return true;
}

bool RenderModule::WriteScreenshot(const std::string& path) {
    EngineLoop* loop = EngineLoop::current();
    RenderPipeline* pipeline = loop ? loop->Find<RenderPipeline>() : nullptr;
    if (!pipeline || !loop->platform().hasWindow()) {
        Log::Errorf("Cannot write the screenshot {}: nothing is drawn without a window or offscreen context", path);
        return false;
    }
    // Draw the current state again without showing it, so the back buffer holds a whole frame.
    auto present = std::move(pipeline->present);
    pipeline->present = nullptr;
    pipeline->RenderFrame();
    // Put back before the read, so a failed read still leaves the window presenting.
    pipeline->present = std::move(present);
    Bitmap picture;
    if (!pipeline->device().ReadPixels(nullptr, picture)) {
        Log::Errorf("Cannot write the screenshot {}: the frame cannot be read back", path);
        return false;
    }
    return picture.WritePng(path);
}

int RunScreenshot(EngineRunner& runner, const std::string& path, int frames, int width, int height) {
    if (!RenderModule::StartOffscreen(width, height)) return 1;
    // Counts below 1 run one frame. WriteScreenshot then draws once more without advancing the
    // loop, so the picture shows the state after the last frame.
    runner.RunFrames(frames > 0 ? frames : 1);
    if (!RenderModule::WriteScreenshot(path)) return 1;
    Log::Infof("Screenshot of frame {} written to {}", Time::frameCount(), path);
    return 0;
}

}  // namespace tf
