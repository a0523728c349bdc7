// RenderModule: how the app starts drawing.
//   RenderModule::StartWindowed(540, 960);     // a window with GL ES 3, vsync, paced to targetFrameRate
//   RenderModule::StartOffscreen(540, 960);    // the same drawing with no display (SDL offscreen + EGL)
//   RenderModule::StartHeadless();             // the null device: everything but the GL calls
//   RenderModule::WriteScreenshot("out.png");  // draws the current state and writes it as a PNG
// Each attaches the RenderPipeline service to the running engine's render phase; the window also pumps
// platform events in the poll phase and paces frames in the pace phase. F12 in the window writes
// "screenshot-<frame>.png" into the working folder.
#pragma once

#include <string>

namespace tf {

class EngineRunner;
class Window;

class RenderModule {
public:
    // False (with an error in the log) when the window or its GL context cannot be made.
    static bool StartWindowed(int width = 540, int height = 960);
    static bool StartOffscreen(int width = 540, int height = 960);
    static void StartHeadless();
    static bool WriteScreenshot(const std::string& path);
    // The window of a windowed or offscreen start, or nullptr.
    static Window* window();
};

// Runs `frames` frames of the engine offscreen at width x height and writes the last one to `path`.
// Returns the process exit code: 0 when the picture was written, 1 otherwise.
int RunScreenshot(EngineRunner& runner, const std::string& path, int frames, int width = 540, int height = 960);

}  // namespace tf
