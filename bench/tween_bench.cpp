// The tween phase of one frame at the game's capacity: 1,250 running tweens and 50 sequences (each a
// bump of two punches, so 1,350 tweens in all).
// Target: at most 50 microseconds per frame for all of them.
//   cmake --preset release && cmake --build build/release --target tween_bench
//   build/release/bench/tween_bench
#include "bench/BenchTarget.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using namespace tf;

constexpr int kTweens = 1250;
constexpr int kSequences = 50;
constexpr float kFrame = 1.f / 60.f;
constexpr Ease kEases[] = {Ease::OutQuad, Ease::OutElastic, Ease::OutBounce, Ease::OutBack, Ease::InOutSine,
                           Ease::OutCubic, Ease::Linear, Ease::InBack};

// Tiles under a back plane, each with a depth child, as the puzzle builds them.
std::vector<Transform*> MakeTiles(int count) {
    Transform* plane = GameObject::Create("back_plane")->transform();
    std::vector<Transform*> tiles;
    for (int i = 0; i < count; ++i) {
        Transform* t = GameObject::Create("tile")->transform();
        t->SetParent(plane, false);
        GameObject::Create("depth_object")->transform()->SetParent(t, false);
        tiles.push_back(t);
    }
    return tiles;
}

// The mix the game runs: tile moves and lifts (local position), scales, value tweens writing a field
// (material fades, fills), colours on real time, and bump sequences of two punches with a callback.
// The game makes tweens in groups (a block of tiles lifts, a row snaps back), so kinds and eases come
// in runs of `batch`; a batch of 1 changes them on every tween, the worst case for the processor.
void StartTweens(const std::vector<Transform*>& tiles, std::vector<float>& fields, std::vector<Color>& colors,
                 float duration, int batch) {
    for (int i = 0; i < kTweens; ++i) {
        Transform* t = tiles[static_cast<std::size_t>(i)];
        float* field = &fields[static_cast<std::size_t>(i)];
        Color* color = &colors[static_cast<std::size_t>(i)];
        Tween* tween = nullptr;
        const int group = i / batch;
        switch (group % 5) {
            case 0: tween = Tweens::LocalMove(t, Vector3(1, 2, 0), duration); break;
            case 1: tween = Tweens::LocalMoveZ(t, -0.5f, duration); break;
            case 2: tween = Tweens::Scale(t, Vector3(1.2f), duration); break;
            case 3: tween = Tweens::Value(0.f, 1.f, duration, [field](float v) { *field = v; }); break;
            default:
                tween = Tweens::To([color] { return *color; }, [color](Color c) { *color = c; }, Color::clear(),
                                   duration)
                            ->SetUpdate(true);
                break;
        }
        tween->SetEase(kEases[static_cast<std::size_t>(group) % std::size(kEases)]);
    }
    for (int i = 0; i < kSequences; ++i) {
        Transform* t = tiles[static_cast<std::size_t>(kTweens + i)];
        Tweens::NewSequence()
            ->Insert(0, Tweens::PunchPosition(t, {0, 0, -3}, duration, 2, 1))
            ->Insert(0, Tweens::PunchScale(t, Vector3(1.2f), duration, 2, 1))
            ->AppendCallback([] {});
    }
}

// Every tween running all the time (long durations).
void BM_TweenFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner;
    Tweens::SetCapacity(kTweens + 2 * kSequences, kSequences);  // the punches inside count as tweens
    const auto tiles = MakeTiles(kTweens + kSequences);
    std::vector<float> fields(kTweens, 0.f);
    std::vector<Color> colors(kTweens, Color::white());
    StartTweens(tiles, fields, colors, 1e6f, static_cast<int>(state.range(0)));
    TweenManager* manager = TweenManager::Instance();
    manager->Advance(kFrame, kFrame);
    for (auto _ : state) manager->Advance(kFrame, kFrame);
    state.counters["tweens"] = manager->ActiveCount();
    benchmark::DoNotOptimize(fields.data());
}
BENCHMARK(BM_TweenFrame)->ArgName("batch")->Arg(25)->Arg(1)->Unit(benchmark::kMicrosecond);
TF_BENCH_TARGET(BM_TweenFrame, "cpu_time <= 50 us");

// The same load with turnover: half-second tweens that each start a new one when they complete, so
// every frame also makes and frees tweens.
void BM_TweenFrameWithTurnover(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner;
    Tweens::SetCapacity(kTweens, kSequences);
    const auto tiles = MakeTiles(kTweens);
    struct Loop {
        static void Start(Transform* t, float duration) {
            Tweens::LocalMoveX(t, t->localPosition().x > 0 ? -1.f : 1.f, duration)->OnComplete([t] {
                Start(t, 0.5f);
            });
        }
    };
    for (int i = 0; i < kTweens; ++i)
        Loop::Start(tiles[static_cast<std::size_t>(i)], 0.5f * static_cast<float>(i + 1) / kTweens);
    TweenManager* manager = TweenManager::Instance();
    for (auto _ : state) manager->Advance(kFrame, kFrame);
    state.counters["tweens"] = manager->ActiveCount();
}
BENCHMARK(BM_TweenFrameWithTurnover)->Unit(benchmark::kMicrosecond);

// The tween module's own cost: the same count of tweens writing plain fields, no transforms.
void BM_FieldTweensFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner;
    Tweens::SetCapacity(kTweens + 2 * kSequences, kSequences);
    std::vector<Vector3> fields(kTweens + 2 * kSequences, Vector3(0));
    for (int i = 0; i < kTweens; ++i) {
        Vector3* f = &fields[static_cast<std::size_t>(i)];
        Tweens::To([f] { return *f; }, [f](Vector3 v) { *f = v; }, Vector3(1), 1e6f)
            ->SetEase(kEases[i % std::size(kEases)]);
    }
    for (int i = 0; i < kSequences; ++i) {
        Vector3* f = &fields[static_cast<std::size_t>(kTweens + 2 * i)];
        Tweens::NewSequence()
            ->Insert(0, Tweens::Punch([f] { return *f; }, [f](Vector3 v) { *f = v; }, {0, 0, -3}, 1e6f, 2, 1))
            ->Insert(0, Tweens::Punch([f] { return f[1]; }, [f](Vector3 v) { f[1] = v; }, Vector3(1.2f), 1e6f, 2, 1))
            ->AppendCallback([] {});
    }
    TweenManager* manager = TweenManager::Instance();
    for (auto _ : state) manager->Advance(kFrame, kFrame);
    state.counters["tweens"] = manager->ActiveCount();
    benchmark::DoNotOptimize(fields.data());
}
BENCHMARK(BM_FieldTweensFrame)->Unit(benchmark::kMicrosecond);

// World-space moves of parented objects, for comparison: each update goes through the parent's
// world matrix and its inverse, so these cost several times a local move.
void BM_WorldMoveFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner;
    Tweens::SetCapacity(kTweens, kSequences);
    const auto tiles = MakeTiles(kTweens);
    for (Transform* t : tiles) Tweens::MoveY(t, 20.f, 1e6f)->SetEase(Ease::OutBack);
    TweenManager* manager = TweenManager::Instance();
    for (auto _ : state) manager->Advance(kFrame, kFrame);
    state.counters["tweens"] = manager->ActiveCount();
}
BENCHMARK(BM_WorldMoveFrame)->Unit(benchmark::kMicrosecond);

// Peer: the same 1,000 float tweens (OutQuad over a long duration, each writing a field) advanced by the
// tween manager, and by a bare loop that evaluates the same ease and writes the same fields, alternately
// in one process. Prints both times per frame and their ratio: what the manager costs over raw easing.
void BM_TweensVsRawEasing(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Log::SetConsoleEnabled(false);
    EngineRunner runner;
    constexpr int n = 1000;
    constexpr float duration = 1e6f;
    std::vector<float> ours(n), bare(n), elapsed(n, 0.f);
    for (int i = 0; i < n; ++i)
        Tweens::Value(0.f, 1.f, duration, [&ours, i](float v) { ours[static_cast<std::size_t>(i)] = v; })
            ->SetEase(Ease::OutQuad);
    TweenManager& manager = *TweenManager::Instance();
    double oursUs = 0, bareUs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        manager.Advance(kFrame, kFrame);
        auto t1 = Clock::now();
        for (int i = 0; i < n; ++i) {
            float& t = elapsed[static_cast<std::size_t>(i)];
            t += kFrame;
            bare[static_cast<std::size_t>(i)] = EvaluateEase(Ease::OutQuad, t / duration);
        }
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(bare.data());
        benchmark::ClobberMemory();
        oursUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        bareUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["ours_us"] = oursUs / frames;
    state.counters["raw_us"] = bareUs / frames;
    state.counters["ratio"] = bareUs > 0 ? oursUs / bareUs : 0;
}
BENCHMARK(BM_TweensVsRawEasing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
