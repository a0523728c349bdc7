#include "engine/render/RenderModule.h"

#include "engine/app/EngineLoop.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"
#include "engine/render/Bitmap.h"
#include "engine/render/GLES3Device.h"
#include "engine/render/RenderPipeline.h"

#include <filesystem>

namespace tf {
namespace {

// Owns the window for the engine run. Made before the pipeline so it outlives it; should the pipeline
// have been made first, the GL device is let go before the context it needs.
class RenderHost final : public EngineService {
public:
    ~RenderHost() override {
        if (!window) return;
        if (auto* loop = EngineLoop::current()) {
            if (auto* pipeline = loop->Find<RenderPipeline>()) {
                pipeline->present = nullptr;
                pipeline->SetDevice(nullptr);
            }
            loop->hooks().poll.Remove(pollToken);
            loop->hooks().pace.Remove(paceToken);
        }
        window.reset();
    }
    std::unique_ptr<Window> window;
    EventToken pollToken = 0, paceToken = 0;
};

bool Start(int width, int height, bool offscreen) {
    EngineLoop* loop = EngineLoop::current();
    if (!loop) {
        Log::Error("The renderer needs a running engine");
        return false;
    }
    auto& host = loop->Get<RenderHost>();
    if (host.window) {
        Log::Error("The renderer is already started");
        return false;
    }
    WindowConfig config;
    config.width = width > 0 ? width : 540;
    config.height = height > 0 ? height : 960;
    config.offscreen = offscreen;
    config.title = Application::productName().empty() ? "Tileforge" : Application::productName();
    host.window = Window::Create(config);
    if (!host.window) return false;
    Application::SetRunMode(offscreen ? RunMode::Offscreen : RunMode::Windowed);

    auto& pipeline = loop->Get<RenderPipeline>();
    auto device = std::make_unique<GLES3Device>();
    Log::Infof("Renderer: OpenGL ES {} x {}{}", host.window->drawableWidth(), host.window->drawableHeight(),
               std::string(", ") + device->description());
    pipeline.SetDevice(std::move(device));
    pipeline.Attach(*loop);
    Window* w = host.window.get();
    host.pollToken = loop->hooks().poll.Add([w] { w->PumpEvents(); });
    if (!offscreen) {
        pipeline.present = [w] { w->Swap(); };
        host.paceToken = loop->hooks().pace.Add([w] { w->Pace(); });
        w->screenshotRequested.Add([] {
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

void RenderModule::StartHeadless() {
    EngineLoop* loop = EngineLoop::current();
    if (!loop) {
        Log::Error("The renderer needs a running engine");
        return;
    }
    loop->Get<RenderPipeline>().Attach(*loop);
}

Window* RenderModule::window() {
    EngineLoop* loop = EngineLoop::current();
    if (!loop) return nullptr;
    auto* host = loop->Find<RenderHost>();
    return host ? host->window.get() : nullptr;
}

bool RenderModule::WriteScreenshot(const std::string& path) {
    EngineLoop* loop = EngineLoop::current();
    if (!loop || !window()) {
        Log::Errorf("Cannot write the screenshot {}: nothing is drawn without a window or offscreen context", path);
        return false;
    }
    auto& pipeline = loop->Get<RenderPipeline>();
    // Draw the current state again without showing it, so the back buffer holds a whole frame.
    auto present = std::move(pipeline.present);
    pipeline.present = nullptr;
    pipeline.RenderFrame();
    pipeline.present = std::move(present);
    Bitmap picture;
    if (!pipeline.device().ReadPixels(nullptr, picture)) {
        Log::Errorf("Cannot write the screenshot {}: the frame cannot be read back", path);
        return false;
    }
    return picture.WritePng(path);
}

int RunScreenshot(EngineRunner& runner, const std::string& path, int frames, int width, int height) {
    if (!RenderModule::StartOffscreen(width, height)) return 1;
    runner.RunFrames(frames > 0 ? frames : 1);
    if (!RenderModule::WriteScreenshot(path)) return 1;
    Log::Infof("Screenshot of frame {} written to {}", Time::frameCount(), path);
    return 0;
}

}  // namespace tf
