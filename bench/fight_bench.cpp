// One fight frame of the Arena, headless, with N enemies awake around the player (their active
// ragdolls, hit boxes and attack spheres), the player fighting and the bot dragging the puzzle. Each
// run measures 120 frames; scripts/bench-instructions.sh counts their instructions under callgrind.
//   FightFrame/6 is the Arena's fight; 3, 12 and 24 give the cost of one more awake enemy:
//   (FightFrame/24 - FightFrame/12) / 12.
#include "bench/BenchTarget.h"
#include "bench/Instructions.h"
#include "_Game/autoplay/PuzzleBot.h"
#include "_Game/combat/CombatManager.h"
#include "_Game/combat/Enemy.h"
#include "_Game/combat/Player.h"
#include "_Game/combat/ZoneTrigger.h"
#include "engine/app/EngineRunner.h"
#include "engine/audio/AudioClip.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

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

// One per process, so that runs side by side (one per size under callgrind) do not share it; removed
// after the run.
struct ScratchDir {
    std::filesystem::path dir;
    explicit ScratchDir(const char* name)
        : dir(std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

int Awake() {
    int awake = 0;
    for (Enemy* e : tf::FindObjectsOfType<Enemy>()) awake += e->State() != EnemyState::Idle && !e->IsDead();
    return awake;
}

void FightFrame(benchmark::State& state) {
    const int wanted = static_cast<int>(state.range(0));
    tf::Log::SetConsoleEnabled(false);
    const ScratchDir scratch("tf_fight_bench");
    tf::EngineRunner runner(Config(scratch.dir.string()));
    ZoneTrigger::ResetEnemyCount();
    runner.loop().RunBootHooks();
    if (!tf::FileSceneSource::LoadStartScene("Arena")) {
        state.SkipWithError("no Arena content (set TF_SOURCE_DIR)");
        return;
    }
    Game::InstallPuzzleBot(1);
    runner.RunFrames(2);
    CombatManager* manager = CombatManager::Instance();
    Player* player = manager ? manager->GetPlayer() : nullptr;
    if (!player) {
        state.SkipWithError("the Arena has no player");
        return;
    }
    // The first zone's three wake when the player reaches them; the second zone's are woken early and
    // more brutes stand in a ring around the player until `wanted` are awake.
    runner.RunUntil([&] { return player->State() == PlayerState::Fighting; }, 60 * 30);
    const int present = static_cast<int>(tf::FindObjectsOfType<Enemy>().size());
    const tf::Vector3 centre = player->transform()->position();
    if (auto prefab = tf::AssetDatabase::Load<tf::Prefab>("Prefabs/Combat/EnemyBrute"))
        for (int i = present; i < wanted; ++i) {
            const float a = 0.6f + 2.4f * static_cast<float>(i) / static_cast<float>(wanted);
            tf::GameObject* g = tf::Instantiate(*prefab);
            g->transform()->SetPosition(centre + tf::Vector3(4.5f * std::cos(a), 0, 4.5f * std::sin(a)));
        }
    runner.RunFrames(2);
    int awake = Awake();
    for (Enemy* e : tf::FindObjectsOfType<Enemy>())
        if (awake < wanted && e->State() == EnemyState::Idle && !e->IsDead()) {
            e->WakeUp();
            ++awake;
        }
    runner.RunFrames(60);
    // The game's resting start menu decodes every loaded sound before a level plays; this run skipped
    // it, and a first play would decode in the measured frames.
    while (tf::AudioClip::DecodeOnePending()) {
    }
    state.counters["enemies"] = Awake();
    {
        tfbench::Counted counted;
        for (auto _ : state) runner.Frame();
    }
}
BENCHMARK(FightFrame)->Arg(3)->Arg(6)->Arg(12)->Arg(24)->Iterations(120)->Unit(benchmark::kMicrosecond);
// 6 awake: the Arena's fight; 150 K instructions per awake enemy on top of it.
TF_BENCH_TARGET(FightFrame/3, "instructions <= 850000");
TF_BENCH_TARGET(FightFrame/6, "instructions <= 1000000");
TF_BENCH_TARGET(FightFrame/12, "instructions <= 1900000");
TF_BENCH_TARGET(FightFrame/24, "instructions <= 3700000");

}  // namespace

BENCHMARK_MAIN();
