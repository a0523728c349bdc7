// Level loading costs, wall-clock per round trip (headless frames, so game-time waits cost only their
// frames):
//   SceneLoadAndUnload     a level scene (Level01) loaded additively by build index and unloaded again,
//                          frame by frame until each is done. Target <= 30 ms in a release build.
//   LoaderLoadAndUnload    the same through the LoaderManager, with its smoothed progress (at least
//                          0.3 s of game time, 18 frames) and the level root handed over.
#include "MorvalenTools/loader/LoaderManager.h"
#include "MorvalenTools/loader/SceneData.h"
#include "bench/BenchTarget.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace tf;

EngineConfig Config() {
    EngineConfig config;
    if (const char* src = std::getenv("TF_SOURCE_DIR")) config.contentPath = std::string(src) + "/_Game";
    else config.contentPath = "_Game";
    return config;
}

void SceneLoadAndUnload(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner(Config());
    runner.loop().RunBootHooks();
    const int index = FileSceneSource::Install().BuildIndexOf("Level01");
    if (index < 0) {
        state.SkipWithError("no Level01 in the build settings (set TF_SOURCE_DIR)");
        return;
    }
    for (auto _ : state) {
        auto load = SceneManager::LoadSceneAsync(index, LoadSceneMode::Additive);
        runner.RunUntil([&] { return load->isDone(); }, 600);
        auto unload = SceneManager::UnloadSceneAsync(index);
        runner.RunUntil([&] { return !unload || unload->isDone(); }, 600);
    }
}
BENCHMARK(SceneLoadAndUnload)->Unit(benchmark::kMillisecond);
TF_BENCH_TARGET(SceneLoadAndUnload, "real_time <= 30 ms");

void LoaderLoadAndUnload(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner(Config());
    runner.loop().RunBootHooks();
    FileSceneSource::Install();
    auto level = AssetDatabase::Load<MorvalenTools::LoaderManager::SceneData>("Data/Levels/Level01");
    if (!level) {
        state.SkipWithError("no level data (set TF_SOURCE_DIR)");
        return;
    }
    auto* loader = GameObject::Create("LoaderManager")->AddComponent<MorvalenTools::LoaderManager::LoaderManager>();
    for (auto _ : state) {
        MorvalenTools::LoaderManager::ContentData* loaded = nullptr;
        loader->Load(level.get(), nullptr, nullptr, [&](MorvalenTools::LoaderManager::ContentData* d) { loaded = d; });
        runner.RunUntil([&] { return loaded != nullptr; }, 600);
        bool unloaded = false;
        loader->Unload(loaded, [&](const std::string&) { unloaded = true; });
        runner.RunUntil([&] { return unloaded; }, 600);
    }
}
BENCHMARK(LoaderLoadAndUnload)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
