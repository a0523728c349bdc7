// Instruction counts of a benchmark's measured loop. Wall time is noisy on a shared machine; under
// callgrind started with --collect-atstart=no only what runs inside a Counted scope is counted, so
// scripts/bench-instructions.sh divides the total by the loop's fixed iteration count. Outside valgrind
// the macros cost a handful of instructions. Their targets are TF_BENCH_TARGET(Name, "instructions <= N")
// (bench/BenchTarget.h): per iteration, checked by that script and left out of scripts/bench.sh --check.
#pragma once

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TF_CALLGRIND_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define TF_CALLGRIND_TOGGLE() ((void)0)
#endif

namespace tfbench {

struct Counted {
    Counted() { TF_CALLGRIND_TOGGLE(); }
    ~Counted() { TF_CALLGRIND_TOGGLE(); }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
};

}  // namespace tfbench
