// The tile puzzle's hot paths on the biggest grid (10 x 10):
//   HeldFrameWithCrossing — one held-finger frame of a row drag that crosses a cell: the block follows,
//                           the crossed row jumps, the neighbours are re-lifted. Target: at most 5 us.
//   HeldFrameFollowOnly   — the same without a crossing (the block only follows), for reference.
//   Shuffle               — scrambling a solved 10 x 10 picture. Target: at most 20 us.
//   DragFrame             — a whole headless engine frame (input, tweens, physics sync, null render)
//                           while a row is dragged back and forth, for reference.
//   cmake --preset release && cmake --build build/release --target puzzle_bench
//   build/release/bench/puzzle_bench
#include "bench/BenchTarget.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/scenarios/PuzzleRig.h"

#include <benchmark/benchmark.h>

namespace {

using namespace puzzle_test;
using MorvalenTools::TouchInput::FingerTouch;
// Held frames between two engine frames (whose tween pass frees what the crossings replaced).
constexpr int kFramePeriod = 32;

void HeldFrameWithCrossing(benchmark::State& state) {
    tf::Log::SetConsoleEnabled(false);
    tf::EngineRunner runner;
    PuzzleRig rig;
    rig.Build();
    rig.Deal(14);
    TilePuzzle& puzzle = *rig.puzzle;
    const float row = rig.grid().TileSize().y * rig.PixelsPerUnit();

    FingerTouch finger;
    finger.start = finger.previous = finger.current = rig.ScreenOfCell({5, 5});
    puzzle.OnTouchDown(finger);
    finger.current = finger.start + tf::Vector2(0, -10);
    puzzle.OnTouchHeld(finger);  // chooses the axis: a vertical drag of row 5
    bool down = true;
    int frames = 0;
    for (auto _ : state) {
        // Alternately one row down and back: every held frame crosses a cell.
        finger.previous = finger.current;
        finger.current = finger.start + tf::Vector2(0, down ? -row : 0);
        down = !down;
        puzzle.OnTouchHeld(finger);
        if (++frames % kFramePeriod == 0) {
            state.PauseTiming();
            runner.Frame();
            state.ResumeTiming();
        }
    }
    if (!IsRowColumnPermutation(rig.grid())) state.SkipWithError("the model broke");
    tf::Log::SetConsoleEnabled(true);
}
BENCHMARK(HeldFrameWithCrossing);
TF_BENCH_TARGET(HeldFrameWithCrossing, "cpu_time <= 5 us");

void Shuffle(benchmark::State& state) {
    tf::Log::SetConsoleEnabled(false);
    tf::EngineRunner runner;
    PuzzleRig rig;
    rig.Build();
    rig.Deal(14);
    auto& grid = const_cast<TilesGrid&>(rig.grid());
    tf::Random::InitState(1);
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& ref : grid.Tiles()) ref->SetCurrentPosition(ref->CorrectPosition());
        grid.GetTile(0, 0);  // the cell lookup is rebuilt here, not in the timed part
        state.ResumeTiming();
        grid.Shuffle();
        benchmark::DoNotOptimize(grid.GetTile(0, 0));
    }
    tf::Log::SetConsoleEnabled(true);
}
BENCHMARK(Shuffle);
TF_BENCH_TARGET(Shuffle, "cpu_time <= 20 us");

void HeldFrameFollowOnly(benchmark::State& state) {
    tf::Log::SetConsoleEnabled(false);
    tf::EngineRunner runner;
    PuzzleRig rig;
    rig.Build();
    rig.Deal(14);
    TilePuzzle& puzzle = *rig.puzzle;
    FingerTouch finger;
    finger.start = finger.previous = finger.current = rig.ScreenOfCell({5, 5});
    puzzle.OnTouchDown(finger);
    finger.current = finger.start + tf::Vector2(0, -10);
    puzzle.OnTouchHeld(finger);
    bool down = true;
    for (auto _ : state) {  // a few pixels each way: the block follows, no cell is crossed
        finger.previous = finger.current;
        finger.current = finger.start + tf::Vector2(0, down ? -3.f : 3.f);
        down = !down;
        puzzle.OnTouchHeld(finger);
    }
    tf::Log::SetConsoleEnabled(true);
}
BENCHMARK(HeldFrameFollowOnly);

void DragFrame(benchmark::State& state) {
    tf::Log::SetConsoleEnabled(false);
    tf::EngineRunner runner;
    PuzzleRig rig;
    rig.Build();
    rig.Deal(14);
    const tf::Vector2 from = rig.ScreenOfCell({5, 5});
    const float row = rig.grid().TileSize().y * rig.PixelsPerUnit();
    rig.touches->Now().Down(0, from);
    rig.touches->After(1).Move(0, from + tf::Vector2(0, -10));
    runner.RunFrames(2);
    int i = 0;
    for (auto _ : state) {
        rig.touches->Now().Move(0, from + tf::Vector2(0, (i++ % 2) ? 0.f : -row));
        runner.Frame();
    }
    tf::Log::SetConsoleEnabled(true);
}
BENCHMARK(DragFrame);

}  // namespace

BENCHMARK_MAIN();
