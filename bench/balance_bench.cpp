// What the balance report costs (scripts/balance.sh):
//   LevelRun/4    one balance run of level 4: the game from launch on a fresh save, the bot playing as
//                 the median player from the start tap to the level's end, headless and as fast as it
//                 goes. "runs_per_second" is of one core: the default report (12 levels x 3 profiles x
//                 20 seeds) takes about 720 / (runs_per_second x cores) seconds, plus the launches.
#include "_Game/autoplay/LevelResult.h"
#include "_Game/autoplay/PlayerProfile.h"
#include "_Game/autoplay/PuzzleBot.h"
#include "_Game/combat/ZoneTrigger.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void LevelRun(benchmark::State& state) {
    tf::Log::SetConsoleEnabled(false);
    const int level = static_cast<int>(state.range(0));
    std::uint32_t seed = 1;
    int frames = 0;
    for (auto _ : state) {
        const auto data = std::filesystem::temp_directory_path() / "tf_balance_bench";
        std::filesystem::remove_all(data);
        tf::EngineConfig config{.seed = seed, .dataPath = data.string()};
        if (const char* src = std::getenv("TF_SOURCE_DIR")) config.contentPath = std::string(src) + "/_Game";
        tf::EngineRunner runner(config);
        Game::Scripts::Combat::ZoneTrigger::ResetEnemyCount();
        runner.loop().RunBootHooks();
        Game::LevelResult* result = Game::LevelResult::Install(level, "", "median", seed);
        if (!tf::FileSceneSource::LoadStartScene()) {
            state.SkipWithError("no start scene (set TF_SOURCE_DIR)");
            return;
        }
        Game::InstallPuzzleBot(seed)->SetProfile(*Game::PlayerProfile::Named("median"));
        const int before = runner.framesRun();
        runner.RunUntil([&] { return result->written(); }, 60 * 600);
        frames += runner.framesRun() - before;
        if (!result->written()) state.SkipWithError("the level did not end");
        ++seed;
    }
    state.counters["runs_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(LevelRun)->Arg(4)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
