// The UI of one frame over a full menu: 200 elements (100 sliced panels and icons, 100 labels of 20
// characters: 2,000 glyphs), laid out and batched by the UI module.
// Targets: at most 0.2 ms per frame when nothing changed, at most 1 ms when every label changed, at
// most 5 us for the hit test of one touch.
// A menu of 3,200 elements (1,600 panels and labels) with one label changed a frame costs at most 3x
// the unchanged frame (re-batching linear in the elements), counted in instructions by
// scripts/bench-instructions.sh.
//   cmake --preset release && cmake --build build/release --target ui_bench
//   build/release/bench/ui_bench
#include "bench/BenchTarget.h"
#include "bench/Instructions.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace tf;

// TF_SOURCE_DIR wins when it is set. Otherwise the content folder is derived from the executable's
// path: build/release/bench/ui_bench loses its file name and then bench, giving
// build/release/_Game. If the link cannot be read, exe stays empty and the result is the relative
// path _Game.
std::string ContentDir() {
    if (const char* src = std::getenv("TF_SOURCE_DIR")) return std::string(src) + "/_Game";
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / "_Game").string();  // build/<preset>/_Game
}

struct Menu {
    EngineRunner runner{EngineConfig{.screenWidth = 1080, .screenHeight = 1920, .contentPath = ContentDir()}};
    std::vector<Text*> labels;
    NullDevice device;

    explicit Menu(int rows = 100) {
        Log::SetConsoleEnabled(false);
        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        auto* scaler = root->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {946, 2048};
        scaler->matchWidthOrHeight = 0.75f;
        for (int i = 0; i < rows; ++i) {
            GameObject* row = GameObject::Create("Row");
            row->transform()->SetParent(root->transform(), false);
            auto* rt = row->AddComponent<RectTransform>();
            rt->SetAnchors({0.5f, 1}, {0.5f, 1});
            rt->SetPivot({0.5f, 1});
            rt->SetAnchoredPosition({(i % 2) * 440.f - 220, -20 - (i / 2) * 40.f});
            rt->SetSizeDelta({420, 36});
            auto* img = row->AddComponent<Image>();
            img->SetSprite(i % 3 ? AssetDatabase::Load<Sprite>("Art/UI/ButtonPrimary")
                                 : AssetDatabase::Load<Sprite>("Art/UI/coin"));
            img->SetType(i % 3 ? ImageType::Sliced : ImageType::Simple);
            GameObject* label = GameObject::Create("Label");
            label->transform()->SetParent(row->transform(), false);
            auto* lrt = label->AddComponent<RectTransform>();
            lrt->Stretch();
            auto* t = label->AddComponent<Text>();
            t->fontSize = 24;
            t->outlineWidth = 0.05f;
            t->SetText(fmt::format("Label {:03} abcdefghij", i));  // 20 characters
            labels.push_back(t);
        }
        runner.RunFrames(2);
    }
    void Frame() {
        UiModule& ui = *UiModule::current();
        ui.UpdateCanvases();
        ui.DrawOverlay(device);
    }
};

void BM_UiFrameUnchanged(benchmark::State& state) {
    Menu menu;
    for (auto _ : state) menu.Frame();
    state.counters["drawCalls"] = UiModule::current()->stats().drawCalls;
    state.counters["rebatched"] = UiModule::current()->stats().rebatchedCanvases;
}
BENCHMARK(BM_UiFrameUnchanged)->Unit(benchmark::kMicrosecond);
TF_BENCH_TARGET(BM_UiFrameUnchanged, "cpu_time <= 0.2 ms");

void BM_UiFrameAllTextChanged(benchmark::State& state) {
    Menu menu;
    int frame = 0;
    std::vector<std::string> texts[2];
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 100; ++i) texts[k].push_back(fmt::format("{} {:03} qrstuvwxyz", k ? "Score" : "Coins", i));
    for (auto _ : state) {
        const auto& t = texts[frame++ & 1];
        for (std::size_t i = 0; i < menu.labels.size(); ++i) menu.labels[i]->SetText(t[i]);
        menu.Frame();
    }
    state.counters["drawCalls"] = UiModule::current()->stats().drawCalls;
    state.counters["vertices"] = UiModule::current()->stats().vertices;
}
BENCHMARK(BM_UiFrameAllTextChanged)->Unit(benchmark::kMicrosecond);
TF_BENCH_TARGET(BM_UiFrameAllTextChanged, "cpu_time <= 1 ms");

void BM_UiHitTest(benchmark::State& state) {
    Menu menu;
    UiModule::Hit hit;
    float x = 0;
    for (auto _ : state) {
        x = x > 1000 ? 0 : x + 7;
        benchmark::DoNotOptimize(UiModule::current()->Raycast({40 + x, 1000}, hit));
    }
}
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kNanosecond);
TF_BENCH_TARGET(BM_UiHitTest, "cpu_time <= 5 us");

void BM_UiBigMenuUnchanged(benchmark::State& state) {
    Menu menu(1600);
    tfbench::Counted counted;
    for (auto _ : state) menu.Frame();
}
BENCHMARK(BM_UiBigMenuUnchanged)->Unit(benchmark::kMicrosecond)->Iterations(20);
TF_BENCH_TARGET(BM_UiBigMenuUnchanged, "instructions <= 3000000");

void BM_UiBigMenuOneLabelChanged(benchmark::State& state) {
    Menu menu(1600);
    const std::string texts[2] = {"Coins 001 qrstuvwxyz", "Score 002 qrstuvwxyz"};
    int frame = 0;
    tfbench::Counted counted;
    for (auto _ : state) {
        menu.labels[800]->SetText(texts[frame++ & 1]);
        menu.Frame();
    }
    state.counters["rebatched"] = UiModule::current()->stats().rebatchedCanvases;
}
BENCHMARK(BM_UiBigMenuOneLabelChanged)->Unit(benchmark::kMicrosecond)->Iterations(20);
// 3x the unchanged frame (2.2 M instructions): a changed label is patched into its batch in place.
TF_BENCH_TARGET(BM_UiBigMenuOneLabelChanged, "instructions <= 6600000");

}  // namespace

BENCHMARK_MAIN();
