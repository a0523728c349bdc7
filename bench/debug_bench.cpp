// Debug panel benchmarks: one headless frame (null device) of 200 cubes with a finger held down,
//   Frame/absent:  no panel, as a release build runs;
//   Frame/closed:  the panel attached and closed, as a development build runs (should match absent);
//   Frame/open:    the panel open: building its widgets and handing its triangles to the device.
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/debug/DebugPanel.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tf;

enum class Panel { Absent, Closed, Open };

void Frame(benchmark::State& state, Panel mode) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner;
    RenderModule::StartHeadless();
    if (mode != Panel::Absent) {
        DebugPanel& panel = DebugPanel::Attach(runner.loop());
        panel.SetOpen(mode == Panel::Open);
    }
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    for (int i = 0; i < 200; ++i) {
        GameObject* g = CreatePrimitive(PrimitiveType::Cube);
        g->transform()->SetPosition({(float(i % 20) - 10) * 0.5f, (float(i / 20) - 5) * 0.5f, 10.f});
    }
    auto* touches = Input::SetSource(std::make_unique<ScriptedTouches>());
    touches->Now().Down(0, {500, 1800});  // held on the game for the whole run
    runner.RunFrames(30);
    for (auto _ : state) runner.Frame();
    Log::SetConsoleEnabled(true);
}

BENCHMARK_CAPTURE(Frame, absent, Panel::Absent)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Frame, closed, Panel::Closed)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Frame, open, Panel::Open)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
