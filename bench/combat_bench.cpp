// Costs of the fight, headless:
//   FullFightFrame     one frame of the Arena with six enemies awake around the player (their active
//                      ragdolls, hit boxes and spheres), the player fighting, the bot dragging the
//                      puzzle, the health bars and the menus' UI. Target <= 0.5 ms of CPU in a release build.
//   WholeArena         the Arena from the start tap to the victory, simulated as fast as it goes;
//                      "x_real_time" is game seconds per wall second. Target >= 200.
#include "_Game/autoplay/PuzzleBot.h"
#include "_Game/combat/CombatFlow.h"
#include "_Game/combat/CombatManager.h"
#include "_Game/combat/Enemy.h"
#include "_Game/combat/Player.h"
#include "_Game/combat/ZoneTrigger.h"
#include "bench/BenchTarget.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace Game::Scripts::Combat;

tf::EngineConfig Config(const std::string& data) {
    tf::EngineConfig config;
    if (const char* src = std::getenv("TF_SOURCE_DIR"))
        config.contentPath = std::string(src) + "/_Game";
    else
        config.contentPath = "_Game";
    config.dataPath = data;
    return config;
}

std::string ScratchDir(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

bool StartArena(tf::EngineRunner& runner) {
    ZoneTrigger::ResetEnemyCount();
    runner.loop().RunBootHooks();
    if (!tf::FileSceneSource::LoadStartScene("Arena")) return false;
    Game::InstallPuzzleBot(1);
    runner.RunFrames(2);
    return CombatManager::Instance() && CombatManager::Instance()->GetPlayer();
}

void FullFightFrame(benchmark::State& state) {
    tf::Log::SetConsoleEnabled(false);
    tf::EngineRunner runner(Config(ScratchDir("tf_combat_bench_frame")));
    if (!StartArena(runner)) {
        state.SkipWithError("no Arena content (set TF_SOURCE_DIR)");
        return;
    }
    Player* player = CombatManager::Instance()->GetPlayer();
    runner.RunUntil([&] { return player->State() == PlayerState::Fighting; }, 60 * 30);
    // A sixth enemy beside the first zone's three, and the second zone's two woken early: six around
    // the player at once.
    if (auto prefab = tf::AssetDatabase::Load<tf::Prefab>("Prefabs/Combat/EnemyBrute")) {
        tf::GameObject* g = tf::Instantiate(*prefab);
        g->transform()->SetPosition(player->transform()->position() + tf::Vector3(5, 0, -1.5f));
    }
    runner.RunFrames(2);
    for (Enemy* e : tf::FindObjectsOfType<Enemy>())
        if (e->State() == EnemyState::Idle) e->WakeUp();
    runner.RunFrames(60);
    int awake = 0;
    for (Enemy* e : tf::FindObjectsOfType<Enemy>()) awake += e->State() != EnemyState::Idle;
    state.counters["enemies"] = awake;
    for (auto _ : state) runner.Frame();
}
BENCHMARK(FullFightFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
TF_BENCH_TARGET(FullFightFrame, "cpu_time <= 0.5 ms");

void WholeArena(benchmark::State& state) {
    tf::Log::SetConsoleEnabled(false);
    double gameSeconds = 0, wallSeconds = 0;
    int frames = 0;
    for (auto _ : state) {
        tf::EngineRunner runner(Config(ScratchDir("tf_combat_bench_arena")));
        if (!StartArena(runner)) {
            state.SkipWithError("no Arena content (set TF_SOURCE_DIR)");
            return;
        }
        bool ended = false;
        const tf::EventToken token = CombatFlow::LevelEnded().Add([&](bool) { ended = true; });
        const double start = tf::Time::timeAsDouble();
        const auto t0 = std::chrono::steady_clock::now();
        const int before = runner.framesRun();
        runner.RunUntil([&] { return ended; }, 60 * 600);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gameSeconds += tf::Time::timeAsDouble() - start;
        frames += runner.framesRun() - before;
        CombatFlow::LevelEnded().Remove(token);
        if (!ended) state.SkipWithError("the Arena did not end");
    }
    state.counters["x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(WholeArena)->Unit(benchmark::kSecond)->Iterations(2);
TF_BENCH_TARGET(WholeArena, "x_real_time >= 200");

}  // namespace

BENCHMARK_MAIN();
