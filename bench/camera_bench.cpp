// The camera work of one frame: 20 live virtual cameras (following, aiming, orbiting, fixed), the brain
// blending between two of them, and two shakes composed onto the view. Target: <= 10 us per frame, and
// no heap allocation in the steady frame (allocs_per_frame).
#include "MorvalenTools/camera/CameraManager.h"
#include "bench/BenchTarget.h"
#include "engine/app/EngineRunner.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Relaxed order is enough here: the number is only a tally and no other data is published through
// it.
std::atomic<long> g_allocations{0};
}  // namespace

// Replaces the allocator for the whole program, and the default array new forwards here too, so
// both are counted. Zero is raised to 1 because malloc(0) may return null, which would be taken
// for exhausted memory and throw.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
using namespace tf;
using namespace MorvalenTools::CameraManager;

void BM_CameraFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner;
    GameObject* real = GameObject::Create("Main Camera");
    real->AddComponent<Camera>();
    auto* brain = real->AddComponent<CameraBrain>();
    real->AddComponent<CameraManager>();
    brain->defaultBlend = {CameraBlendStyle::EaseInOut, 1e6f};  // blends for as long as the benchmark runs

    GameObject* target = GameObject::Create("Target");
    std::vector<VirtualCamera*> cams;
    for (int i = 0; i < 20; ++i) {
        GameObject* g = GameObject::Create("Cam");
        g->transform()->SetPosition({float(i), 2, -5});
        // Indices 4, 9, 14 and 19 orbit. Even ones follow the target, those with i % 3 of 0 or 1
        // aim at it, and 5, 11 and 17 do neither and stay fixed.
        VirtualCamera* c = i % 5 == 4 ? g->AddComponent<FreeLookCamera>() : g->AddComponent<VirtualCamera>();
        if (i % 2 == 0) c->SetFollow(target->transform());
        if (i % 3 != 2) c->SetLookAt(target->transform());
        c->body().damping = {0.5f, 0.5f, 0.5f};
        c->SetPriority(i);
        cams.push_back(c);
    }
    runner.Frame();
    cams[0]->SetPriority(100);  // from the highest (19) to this one: the blend starts
    runner.Frame();
    CameraManager::ShakePlay(Shake::SmoothTypes::EaseInOut, Shake::NoiseTypes::Perlin, {0.5f, 0.5f, 0.5f}, {0, 0, 0}, 5);
    CameraManager::ShakePlay(Shake::SmoothTypes::Constant, Shake::NoiseTypes::Sin, {0.1f, 0.1f, 0}, {1, 1, 2}, 12);
    runner.RunFrames(3);

    CameraSystem& system = *CameraSystem::Find();
    float z = 0;
    long allocations = 0;
    for (auto _ : state) {
        // The target moves every tick, so following and aiming cameras have a new position to
        // track.
        target->transform()->SetPosition({0, 0, z += 0.01f});
        // The count is read right around Tick, so allocations made by moving the target stay out
        // of it, though the move is part of the measured time.
        long before = g_allocations.load(std::memory_order_relaxed);
        system.Tick();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    // An ended blend or shake would make the ticks cheaper, so the run is reported as an error
    // instead of a flattering time.
    if (!brain->IsBlending() || CameraManager::Shakes.size() != 2) state.SkipWithError("the blend or the shakes ended");
    // An average over all ticks: 3 allocations in 1000 ticks give 0.003, which already misses the
    // target of 0.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CameraFrame)->Unit(benchmark::kMicrosecond);
TF_BENCH_TARGET(BM_CameraFrame, "cpu_time <= 10 us");
TF_BENCH_TARGET(BM_CameraFrame, "allocs_per_frame <= 0");

}  // namespace

BENCHMARK_MAIN();
