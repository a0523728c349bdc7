// The engine core's hot paths: a frame of many behaviours, resuming waiting routines, invoking events,
// destroying behaviours that never started.
#include "bench/BenchTarget.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

namespace {
using namespace tf;

struct Empty : Behaviour {
    void Update() override {}
};

// Target: <= 20 ns per behaviour. Counts the whole frame, divided by the behaviours in it.
void BM_FrameWithEmptyUpdates(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("b")->AddComponent<Empty>();
    runner.Frame();  // Starts
    for (auto _ : state) runner.Frame();
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(n) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);
TF_BENCH_TARGET(BM_FrameWithEmptyUpdates, "ns_per_behaviour <= 20 ns");

struct Waiter : Behaviour {
    Routine Loop() {
        for (;;) co_await Wait::NextFrame();
    }
};

// Target: <= 50 ns per resumed routine.
void BM_ResumeWaitingRoutines(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner;
    const int n = static_cast<int>(state.range(0));
    auto* host = GameObject::Create("host")->AddComponent<Waiter>();
    for (int i = 0; i < n; ++i) host->StartCoroutine(host->Loop());
    runner.Frame();
    for (auto _ : state) runner.Frame();
    state.counters["ns_per_routine"] = benchmark::Counter(
        static_cast<double>(n) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);
TF_BENCH_TARGET(BM_ResumeWaitingRoutines, "ns_per_routine <= 50 ns");

// Peer: 10,000 routines waiting a frame each, against a plain list of 10,000 callbacks called once a
// frame from one Update (whole frames of each, in one process); prints both per item and the ratio.
struct CallbackList : Behaviour {
    std::vector<std::function<void()>> callbacks;
    void Update() override {
        for (auto& c : callbacks) c();
    }
};

template <class Setup>
double NsPerFrame(int frames, Setup setup) {
    using Clock = std::chrono::steady_clock;
    EngineRunner runner;
    setup();
    runner.RunFrames(2);
    auto t0 = Clock::now();
    runner.RunFrames(frames);
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / frames;
}

void BM_RoutinesVsCallbackList(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    constexpr int n = 10000, frames = 200;
    int calls = 0;
    double routinesNs = 0, callbacksNs = 0;
    for (auto _ : state) {
        routinesNs += NsPerFrame(frames, [] {
            auto* host = GameObject::Create("host")->AddComponent<Waiter>();
            for (int i = 0; i < n; ++i) host->StartCoroutine(host->Loop());
        });
        callbacksNs += NsPerFrame(frames, [&calls] {
            GameObject::Create("list")->AddComponent<CallbackList>()->callbacks.assign(n, [&calls] { ++calls; });
        });
    }
    benchmark::DoNotOptimize(calls);
    const double items = static_cast<double>(state.iterations()) * n;
    state.counters["routine_ns"] = routinesNs / items;
    state.counters["callback_ns"] = callbacksNs / items;
    state.counters["ratio"] = callbacksNs > 0 ? routinesNs / callbacksNs : 0;
}
BENCHMARK(BM_RoutinesVsCallbackList)->Iterations(5)->Unit(benchmark::kMillisecond);

struct Listener {
    int sum = 0;
    void On(int v) { sum += v; }
};

// Target: <= 100 ns for one Invoke reaching 10 subscribers.
void BM_EventInvokeTenSubscribers(benchmark::State& state) {
    Event<int> e;
    Listener listeners[10];
    for (auto& l : listeners) e.Add(&l, &Listener::On);
    for (auto _ : state) e.Invoke(1);
    benchmark::DoNotOptimize(listeners[0].sum);
}
BENCHMARK(BM_EventInvokeTenSubscribers);
TF_BENCH_TARGET(BM_EventInvokeTenSubscribers, "cpu_time <= 100 ns");

// Destroying objects whose behaviours have not started yet (made and destroyed within one frame, as a
// level that is built and torn down at once): each removal from the Start queue is constant time, so
// the time per object stays flat from 100 to 10,000.
void BM_DestroyUnstartedBehaviours(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner;
    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> objects(static_cast<std::size_t>(n));
    for (auto _ : state) {
        state.PauseTiming();
        runner.Frame();  // the Start queue empties, as it does every frame
        for (auto& g : objects) {
            g = GameObject::Create("b");
            g->AddComponent<Empty>();
        }
        state.ResumeTiming();
        // Last first, as a scene unloads: the scene's own lists then cost nothing, the Start queue is measured.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) DestroyImmediate(*it);
    }
    state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroyUnstartedBehaviours)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
