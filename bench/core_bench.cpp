// The engine core's hot paths: a frame of many behaviours, resuming waiting routines, invoking events.
#include "engine/app/EngineRunner.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"

#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
