// Physics costs the fight and the puzzle pay every frame:
//   Step500Boxes     one fixed step with 500 dynamic boxes resting on a floor (kept awake: the worst
//                    case; ...Sleeping lets them settle asleep as they would in play). Target <= 1 ms.
//   Raycast100       10,000 rays into a field of 100 mixed colliders, the time per ray.  Target <= 1 us.
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace tf;

void BoxesOnAFloor(float sleepThreshold) {
    auto* floor = GameObject::Create("floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    for (int i = 0; i < 500; ++i) {
        auto* g = GameObject::Create("box");
        g->transform()->SetPosition({(i % 25) * 1.5f - 18, 0.5f, (i / 25) * 1.5f - 15});
        g->AddComponent<BoxCollider>();
        g->AddComponent<Rigidbody>()->SetSleepThreshold(sleepThreshold);
    }
    for (int i = 0; i < 150; ++i) Physics::Simulate(0.02f);  // settled on the floor
}

void Step500Boxes(benchmark::State& state, float sleepThreshold) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner;
    BoxesOnAFloor(sleepThreshold);
    auto& physics = *PhysicsModule::Current();
    for (auto _ : state) physics.Step(0.02f);
    state.counters["bodies"] = physics.world().bodyCount();
}
void BM_Step500Boxes(benchmark::State& state) { Step500Boxes(state, 0.f); }
void BM_Step500BoxesSleeping(benchmark::State& state) { Step500Boxes(state, 0.005f); }
BENCHMARK(BM_Step500Boxes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step500BoxesSleeping)->Unit(benchmark::kMicrosecond);

void BM_Raycast100(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner;
    RandomStream rnd(7);
    auto inField = [&] { return Vector3(rnd.Range(-10.f, 10.f), rnd.Range(-10.f, 10.f), rnd.Range(-10.f, 10.f)); };
    for (int i = 0; i < 100; ++i) {
        auto* g = GameObject::Create("c");
        g->transform()->SetPosition(inField());
        g->transform()->SetRotation(Quaternion::Euler(rnd.Range(0.f, 360.f), rnd.Range(0.f, 360.f), 0));
        switch (i % 3) {
            case 0: g->AddComponent<BoxCollider>()->SetSize({1.5f, 1, 2}); break;
            case 1: g->AddComponent<SphereCollider>()->SetRadius(0.8f); break;
            default: g->AddComponent<CapsuleCollider>(); break;
        }
    }
    constexpr int kRays = 10000;
    std::vector<Ray> rays;
    for (int i = 0; i < kRays; ++i) {
        Vector3 from = inField() * 3.f;
        rays.emplace_back(from, inField() - from);
    }
    for (int i = 0; i < 10; ++i) Physics::Simulate(0.02f);  // as in play: the world has stepped
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const Ray& r : rays) hits += Physics::Raycast(r, 100.f).has_value();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["per_ray"] =
        benchmark::Counter(kRays, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["hit_share"] = static_cast<double>(hits) / kRays;
}
BENCHMARK(BM_Raycast100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
