// RenderModule: how the app starts drawing, on the running engine's platform.
//   RenderModule::StartWindowed(540, 960);     // a window with GL ES 3, vsync; the platform paces frames,
//                                              // and the world's resolution drops while frames run long
//   RenderModule::StartOffscreen(540, 960);    // the same drawing with no display (offscreen GL context)
//   RenderModule::StartHeadless();             // the null device: everything but the GL calls
//   RenderModule::WriteScreenshot("out.png");  // draws the current state and writes it as a PNG
//   RenderModule::RestoreDevice();             // the GL context was lost and is back: a fresh device
// Each attaches the engine's RenderPipeline to the render phase; the platform gives it a GL device and
// a present call, nothing more. F12 in the window writes "screenshot-<frame>.png" into the working
// folder.
#pragma once

#include <string>

namespace tf {

class EngineRunner;

class RenderModule {
public:
    // False (with an error in the log) when the window or its GL context cannot be made.
    static bool StartWindowed(int width = 540, int height = 960);
    static bool StartOffscreen(int width = 540, int height = 960);
    static void StartHeadless();
    static bool WriteScreenshot(const std::string& path);
    // After the GL context was lost and given back (a browser's WebGL): the old device is dropped
    // without a GL call and a new one made, so every mesh, texture, target and shader is uploaded
    // again when next drawn (each keeps its CPU copy), and the next frame is drawn. False without a
    // GL device.
    static bool RestoreDevice();
};

// Runs `frames` frames of the engine offscreen at width x height and writes the last one to `path`.
// Returns the process exit code: 0 when the picture was written, 1 otherwise.
int RunScreenshot(EngineRunner& runner, const std::string& path, int frames, int width = 540, int height = 960);

}  // namespace tf
