// Start-up, headless: from the engine's boot to the frame in which the start menu shows (the splash,
// level 1 loading behind it, the transition), as the game's main runs it. One run is one iteration;
// scripts/bench-instructions.sh counts its instructions under callgrind.
// The count includes what the splash's idle second is spent on so that the level's frames need not:
// every loaded sound decoded (about 150 M of it) and the level's menus, texts and pictures read.
#include "bench/BenchTarget.h"
#include "bench/Instructions.h"
#include "_Game/Menus/MenuStart.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

void ToStartMenu(benchmark::State& state) {
    tf::Log::SetConsoleEnabled(false);
    const auto data = std::filesystem::temp_directory_path() / "tf_startup_bench";
    int frames = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        tf::EngineConfig config;
        const char* src = std::getenv("TF_SOURCE_DIR");
        config.contentPath = src ? std::string(src) + "/_Game" : std::string("_Game");
        config.dataPath = data.string();
        std::unique_ptr<tf::EngineRunner> owned;
        tfbench::Counted counted;  // ends before the runner's shutdown, which is not start-up
        owned = std::make_unique<tf::EngineRunner>(config);
        tf::EngineRunner& runner = *owned;
        runner.loop().RunBootHooks();
        if (!tf::FileSceneSource::LoadStartScene()) {
            state.SkipWithError("no start scene (set TF_SOURCE_DIR)");
            return;
        }
        using State = MorvalenTools::Menus::Menu::States;
        const bool shown = runner.RunUntil(
            [] { return Menus::MenuStart::Existing() && Menus::MenuStart::Existing()->State() != State::Hidden &&
                        Menus::MenuStart::Existing()->State() != State::NotInit; },
            60 * 30);
        frames = runner.framesRun();
        if (!shown) state.SkipWithError("the start menu did not show");
    }
    state.counters["frames"] = frames;
}
BENCHMARK(ToStartMenu)->Unit(benchmark::kMillisecond)->Iterations(1);
TF_BENCH_TARGET(ToStartMenu, "instructions <= 250000000");

}  // namespace

BENCHMARK_MAIN();
