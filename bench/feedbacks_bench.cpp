// A frame of the feedback layer at its busiest: 50 floating texts riding world objects and 3 collect
// bursts of 20 coins in flight at once, all moving every frame, on the layer's canvas (946 x 2048
// reference). The whole headless frame is timed (routines, layout and batching of the UI), against
// the same frame with nothing in flight, and without the UI module's share.
// Target: at most 60 us per frame for the feedbacks.
//   cmake --preset release && cmake --build build/release --target feedbacks_bench
//   build/release/bench/feedbacks_bench
#include "MorvalenTools/feedbacks/UiCollectData.h"
#include "MorvalenTools/feedbacks/UiFeedback.h"
#include "MorvalenTools/feedbacks/UiFeedbackData.h"
#include "MorvalenTools/menus/utils/UiPool.h"
#include "bench/BenchTarget.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace tf;
using namespace MorvalenTools::Menus::Feedbacks;

std::string ContentDir() {
    if (const char* src = std::getenv("TF_SOURCE_DIR")) return std::string(src) + "/_Game";
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / "_Game").string();  // build/<preset>/_Game
}

struct Busy {
    EngineRunner runner{EngineConfig{.screenWidth = 1080, .screenHeight = 1920, .contentPath = ContentDir()}};
    UiFeedback* layer = nullptr;
    Camera* camera = nullptr;
    std::vector<GameObject*> enemies;
    int frame = 0;

    explicit Busy(bool play) {
        Log::SetConsoleEnabled(false);
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        GameObject* go = Instantiate(AssetRef<Prefab>(std::string("Prefabs/Feedbacks/UiFeedback")));
        layer = go->GetComponent<UiFeedback>();
        for (int i = 0; i < 10; ++i) {
            GameObject* e = GameObject::Create("Enemy");
            e->transform()->SetPosition({float(i) - 4.5f, 0, 12});
            enemies.push_back(e);
        }
        if (!play) {
            runner.RunFrames(2);
            return;
        }
        // Long lives, so that the same 50 texts and 60 coins stay in flight for the whole run.
        auto text = Instantiate(*AssetDatabase::Load<UiFeedbackData>("Data/Feedbacks/DamageText"));
        text->Duration = 1e6f;
        text->Velocity = {0, 1e-4f};
        auto coins = Instantiate(*AssetDatabase::Load<UiCollectData>("Data/Feedbacks/DefaultCollect"));
        coins->_spawnDuration = 0;
        coins->_duration = 1e6f;
        coins->_prewarmObjectsCount = 60;
        layer->Collect.Prewarm(coins);
        for (int i = 0; i < 50; ++i)
            layer->Text.PlayFromTransform(enemies[i % 10]->transform(), 100 + i, text, nullptr, camera);
        auto* counter = layer->TakePlaceholder({900, 1800});
        for (int b = 0; b < 3; ++b)
            layer->Collect.PlayFromTransform(20, enemies[b]->transform(), counter, coins, nullptr, nullptr, nullptr, camera);
        runner.RunFrames(25);  // every coin spawned (one a frame) and flying
    }
    void Frame() {
        ++frame;
        for (std::size_t i = 0; i < enemies.size(); ++i)
            enemies[i]->transform()->SetPosition({float(i) - 4.5f + 0.5f * std::sin(frame * 0.05f), 0, 12});
        runner.Frame();
    }
};

void BM_FeedbacksBusyFrame(benchmark::State& state) {
    Busy busy(true);
    for (auto _ : state) busy.Frame();
    state.counters["live"] = static_cast<double>(busy.layer->MovingObjects().size());
}
BENCHMARK(BM_FeedbacksBusyFrame)->Unit(benchmark::kMicrosecond);
TF_BENCH_TARGET(BM_FeedbacksBusyFrame, "cpu_time <= 60 us");

// The same frame with the layer's canvas switched off: the feedbacks' own routines and placement,
// without the UI module's layout and batching of what they moved.
void BM_FeedbacksBusyFrameNotDrawn(benchmark::State& state) {
    Busy busy(true);
    busy.layer->canvas()->SetEnabled(false);
    for (auto _ : state) busy.Frame();
}
BENCHMARK(BM_FeedbacksBusyFrameNotDrawn)->Unit(benchmark::kMicrosecond);

void BM_FeedbacksIdleFrame(benchmark::State& state) {
    Busy idle(false);
    for (auto _ : state) idle.Frame();
}
BENCHMARK(BM_FeedbacksIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
