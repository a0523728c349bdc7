// Animation costs of the fight, per frame:
//   SevenFighters   the player and six enemies: state machines stepped, clips sampled, poses written to
//                   the bones and the skinning matrices made (the vertices are skinned on the GPU).
//                   Target <= 0.3 ms in a release build.
#include "bench/BenchTarget.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace tf;

void SevenFighters(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    EngineConfig config;
    if (const char* src = std::getenv("TF_SOURCE_DIR")) config.contentPath = std::string(src) + "/_Game";
    else config.contentPath = "_Game";
    EngineRunner runner(config);
    AnimationModule& module = AnimationModule::Attach(runner.loop());
    const char* kinds[] = {"Player", "Brute", "Rogue", "Heavy", "Brute", "Rogue", "Heavy"};
    const char* triggers[] = {"Run", "Attack1", "Run", "Attack2", "Hit", "Attack3", "Run"};
    std::vector<SkinnedMeshRenderer*> skins;
    std::vector<Animator*> animators;
    for (int i = 0; i < 7; ++i) {
        auto prefab = AssetDatabase::Load<Prefab>(std::string("Art/Characters/") + kinds[i]);
        if (!prefab) {
            state.SkipWithError("no character content (set TF_SOURCE_DIR)");
            return;
        }
        GameObject* g = Instantiate(*prefab);
        g->transform()->SetPosition({i * 1.5f, 0, 0});
        auto* a = g->AddComponent<Animator>();
        a->SetController(AssetDatabase::Load<AnimatorController>(i == 0 ? "Animation/Player" : "Animation/Enemy"));
        a->SetTrigger(triggers[i]);
        animators.push_back(a);
        skins.push_back(g->GetComponentInChildren<SkinnedMeshRenderer>());
    }
    runner.RunFrames(10);
    int frame = 0;
    for (auto _ : state) {
        // Keep them changing states now and then, as a fight does.
        if (++frame % 40 == 0) animators[static_cast<std::size_t>(frame / 40 % 7)]->SetTrigger("Hit");
        module.Update(1.f / 60, 1.f / 60);
        for (SkinnedMeshRenderer* s : skins) benchmark::DoNotOptimize(s->SkinMatrices().data());
    }
    state.SetLabel("7 characters, 17 bones each");
}
BENCHMARK(SevenFighters)->Unit(benchmark::kMicrosecond);
TF_BENCH_TARGET(SevenFighters, "cpu_time <= 0.3 ms");

}  // namespace

BENCHMARK_MAIN();
