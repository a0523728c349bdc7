// A benchmark's target, as data beside the benchmark: `scripts/bench.sh --check` runs the programs
// and prints every target with what was measured, failing when one is missed.
//   BENCHMARK(Shuffle);
//   TF_BENCH_TARGET(Shuffle, "cpu_time <= 20 us");
//   TF_BENCH_TARGET(WholeArena, "x_real_time >= 200");
//   TF_BENCH_TARGET(BM_FrameWith100UiAnimations, "cpu_time <= 30 us over BM_FrameWithoutUiAnimations");
// The text is "MEASURE OP VALUE [UNIT] [over BASELINE]": MEASURE is cpu_time, real_time or one of the
// benchmark's counters; OP is <= or >=; UNIT (ns, us, ms, s) converts times, and counters that are
// per-item rates (kInvert), which Google Benchmark reports in seconds; "over" measures the difference
// from another benchmark of the same program. A name matches the benchmark and all its arguments.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace tf_bench {
// Goes into the program's context, which its JSON output carries; safe before main (the library's
// context map is made on first use).
inline bool AddTarget(const char* benchmark, const char* target) {
    benchmark::AddCustomContext(std::string("target ") + benchmark + " " + target, target);
    return true;
}
}  // namespace tf_bench

#define TF_BENCH_CONCAT2(a, b) a##b
#define TF_BENCH_CONCAT(a, b) TF_BENCH_CONCAT2(a, b)
#define TF_BENCH_TARGET(benchmark, target) \
    [[maybe_unused]] static const bool TF_BENCH_CONCAT(tf_bench_target_, __COUNTER__) = ::tf_bench::AddTarget(#benchmark, target)
