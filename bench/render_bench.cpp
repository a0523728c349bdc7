// Renderer benchmarks.
//   SubmitFrame/*: CPU time of one frame of 2,000 meshes of 20 materials (culling, sorting, batching and
//     the device calls). On the null device this is the renderer's own work; on GLES (offscreen, Mesa)
//     it includes the driver's command building, not the GPU's (here llvmpipe's) rasterising.
//   IdleFrame: an empty scene in the window loop paced at 60 fps; the counter cpu_percent is the
//     process's CPU time over wall time (with the offscreen driver when there is no display). The
//     window skips frames in which nothing changed, so this is the cost of an idle screen; the
//     NullDevice variant draws every frame with the null device (the engine's own share).
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/GLES3Device.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderPipeline.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

using namespace tf;

// 2,000 objects of 20 materials in front of the camera; with uniqueMeshes each object owns its mesh.
std::vector<GameObject*> BuildScene(bool uniqueMeshes) {
    std::vector<GameObject*> objects;
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(40, 120, 0));
    sun->AddComponent<Light>();
    std::vector<std::shared_ptr<Material>> mats;
    for (int i = 0; i < 20; ++i) {
        mats.push_back(Material::Create("Toon"));
        mats.back()->SetColor({i / 20.f, 0.6f, 0.4f, 1});
        mats.back()->SetColor("_SColor", {0.02f * i, 0.3f, 0.5f, 1});
    }
    for (int i = 0; i < 2000; ++i) {
        GameObject* g = CreatePrimitive(PrimitiveType::Cube);
        g->transform()->SetPosition({(float(i % 40) - 20) * 0.4f, (float(i / 40) - 25) * 0.4f, 20.f + float(i % 13)});
        g->transform()->SetRotation(Quaternion::Euler(0, float(i), 0));
        if (uniqueMeshes) g->GetComponent<MeshFilter>()->SetMesh(Mesh::CreatePrimitive(PrimitiveType::Cube));
        g->GetComponent<MeshRenderer>()->SetSharedMaterial(mats[static_cast<std::size_t>(i % 20)]);
        objects.push_back(g);
    }
    return objects;
}

// moving: how many of the objects move before each frame (the others stand still).
void SubmitFrame(benchmark::State& state, bool gl, bool uniqueMeshes, int moving = 0) {
    Log::SetConsoleEnabled(false);
    EngineConfig config;
    config.screenWidth = 540;
    config.screenHeight = 960;
    EngineRunner runner(config);
    SdlPlatform window;
    auto& pipeline = *runner.loop().Find<RenderPipeline>();
    if (gl) {
        WindowConfig wc;
        wc.width = 540;
        wc.height = 960;
        wc.offscreen = true;
        if (!window.OpenWindow(wc)) {
            state.SkipWithError("no offscreen GL context");
            return;
        }
        pipeline.SetDevice(std::make_unique<GLES3Device>());
    }
    auto objects = BuildScene(uniqueMeshes);
    pipeline.RenderFrame();  // first frame uploads the meshes
    float wobble = 0;
    for (auto _ : state) {
        wobble = wobble > 0 ? -0.01f : 0.01f;
        for (int i = 0; i < moving; ++i) objects[static_cast<std::size_t>(i * 10)]->transform()->Translate({wobble, 0, 0});
        pipeline.RenderFrame();
        if (gl) {
            state.PauseTiming();  // let the rasteriser finish outside the measured time
            Bitmap b;
            pipeline.device().ReadPixels(nullptr, b);
            state.ResumeTiming();
        }
    }
    state.counters["draw_calls"] = pipeline.stats().drawCalls;
    state.counters["objects"] = pipeline.stats().visibleObjects;
    pipeline.SetDevice(nullptr);
    window.CloseWindow();
}

void BM_SubmitFrame_Null_SharedMesh(benchmark::State& s) { SubmitFrame(s, false, false); }
void BM_SubmitFrame_Null_UniqueMeshes(benchmark::State& s) { SubmitFrame(s, false, true); }
void BM_SubmitFrame_GLES_SharedMesh(benchmark::State& s) { SubmitFrame(s, true, false); }
void BM_SubmitFrame_GLES_UniqueMeshes(benchmark::State& s) { SubmitFrame(s, true, true); }
// A tenth of the objects moving every frame: the cost of a busy frame, not of a still one.
void BM_SubmitFrame_Null_UniqueMeshes_TenthMoving(benchmark::State& s) { SubmitFrame(s, false, true, 200); }
BENCHMARK(BM_SubmitFrame_Null_SharedMesh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubmitFrame_Null_UniqueMeshes_TenthMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubmitFrame_Null_UniqueMeshes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubmitFrame_GLES_SharedMesh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubmitFrame_GLES_UniqueMeshes)->Unit(benchmark::kMicrosecond);

// Runs `frames` frames the way the game does: the platform calls each one and paces them.
void RunPaced(EngineRunner& runner, int frames) {
    int ran = 0;
    runner.platform().Run([&] {
        if (ran == frames) return false;
        runner.Frame();
        ++ran;
        return true;
    });
}

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void BM_IdleFrame60(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    EngineConfig config;
    config.realClock = true;
    EngineRunner runner(config, std::make_unique<SdlPlatform>());
    // A real window when a display is there, else the offscreen driver with the platform's pacing.
    bool windowed = RenderModule::StartWindowed(540, 960);
    if (!windowed && !RenderModule::StartOffscreen(540, 960)) {
        state.SkipWithError("no window and no offscreen GL context");
        return;
    }
    GameObject::Create("Camera")->AddComponent<Camera>();
    Application::SetTargetFrameRate(60);
    RunPaced(runner, 30);  // warm up
    const int frames = static_cast<int>(state.range(0));
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        double c0 = ProcessCpuSeconds();
        auto w0 = std::chrono::steady_clock::now();
        RunPaced(runner, frames);
        cpu += ProcessCpuSeconds() - c0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["fps"] = frames * double(state.iterations()) / wall;
    state.counters["windowed"] = windowed ? 1 : 0;
}
BENCHMARK(BM_IdleFrame60)->Arg(180)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same loop and pacing with the null device: the engine's own share of an idle frame.
void BM_IdleFrame60_NullDevice(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    EngineConfig config;
    config.realClock = true;
    EngineRunner runner(config, std::make_unique<SdlPlatform>());
    WindowConfig wc;
    wc.offscreen = true;
    if (!runner.platform().OpenWindow(wc)) {
        state.SkipWithError("no offscreen context");
        return;
    }
    RenderModule::StartHeadless();
    GameObject::Create("Camera")->AddComponent<Camera>();
    Application::SetTargetFrameRate(60);
    RunPaced(runner, 30);
    const int frames = static_cast<int>(state.range(0));
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        double c0 = ProcessCpuSeconds();
        auto w0 = std::chrono::steady_clock::now();
        RunPaced(runner, frames);
        cpu += ProcessCpuSeconds() - c0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["fps"] = frames * double(state.iterations()) / wall;
}
BENCHMARK(BM_IdleFrame60_NullDevice)->Arg(180)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
