// Ragdoll costs of the fight, per 50 Hz step:
//   SevenPuppets   the player and six enemies, animated, each with its active ragdoll (11 muscles): the
//                  clips posed, the targets read, the pins and muscles driven, the physics world
//                  stepped and the bones written from the bodies. Target <= 0.3 ms in a release build.
//   SevenPuppetsPhysicsOnly   the same without the animation update (the ragdoll's own share).
#include "bench/BenchTarget.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/ragdoll/Puppet.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace tf;

void Fight(benchmark::State& state, bool animate) {
    Log::SetConsoleEnabled(false);
    EngineConfig config;
    if (const char* src = std::getenv("TF_SOURCE_DIR")) config.contentPath = std::string(src) + "/_Game";
    else config.contentPath = "_Game";
    EngineRunner runner(config);
    AnimationModule& animation = AnimationModule::Attach(runner.loop());
    PhysicsModule& physics = *PhysicsModule::Current();
    RagdollModule& ragdolls = *RagdollModule::Current();
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    const char* kinds[] = {"Player", "Brute", "Rogue", "Heavy", "Brute", "Rogue", "Heavy"};
    const char* triggers[] = {"Run", "Attack1", "Run", "Attack2", "Hit", "Attack3", "Run"};
    std::vector<Animator*> animators;
    for (int i = 0; i < 7; ++i) {
        auto prefab = AssetDatabase::Load<Prefab>(std::string("Art/Characters/") + kinds[i]);
        if (!prefab) {
            state.SkipWithError("no character content (set TF_SOURCE_DIR)");
            return;
        }
        GameObject* g = Instantiate(*prefab);
        g->transform()->SetPosition({(i % 4) * 1.2f, 0, (i / 4) * 1.5f});
        auto* a = g->AddComponent<Animator>();
        a->SetController(AssetDatabase::Load<AnimatorController>(i == 0 ? "Animation/Player" : "Animation/Enemy"));
        a->SetTrigger(triggers[i]);
        g->AddComponent<Puppet>();
        animators.push_back(a);
    }
    runner.RunFrames(30);
    const float dt = 0.02f;
    int step = 0;
    for (auto _ : state) {
        if (++step % 40 == 0) animators[static_cast<std::size_t>(step / 40 % 7)]->SetTrigger("Hit");
        if (animate)
            animation.Update(dt, dt);  // poses, then the ragdolls read targets and write bones
        else
            ragdolls.Posed(dt);
        physics.Step(dt);
        ragdolls.Drive();
    }
    state.SetLabel("7 characters, 77 bodies, 70 joints");
}

void SevenPuppets(benchmark::State& state) { Fight(state, true); }
void SevenPuppetsPhysicsOnly(benchmark::State& state) { Fight(state, false); }
BENCHMARK(SevenPuppets)->Unit(benchmark::kMicrosecond);
TF_BENCH_TARGET(SevenPuppets, "cpu_time <= 0.3 ms");
BENCHMARK(SevenPuppetsPhysicsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
