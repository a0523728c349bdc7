#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs every
# fuzz target for N seconds each (default 60). Fails on any crash, leak or sanitizer report.
#   scripts/fuzz.sh [SECONDS]          BUILD_DIR=... to build elsewhere than build/fuzz
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build/fuzz}"
targets=(fuzz_json_overwrite fuzz_binary_overwrite fuzz_scene_loader save_fuzz fuzz_audio_wav)

cd "$root"
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target "${targets[@]}" -j "${JOBS:-6}"

status=0
for t in "${targets[@]}"; do
  work="$build/fuzz-corpus/$t"       # what the fuzzer finds; the committed seeds stay untouched
  mkdir -p "$work"
  echo "== $t: ${seconds} s"
  seeds=()
  [ -d "$root/fuzz/corpus/$t" ] && seeds=("$root/fuzz/corpus/$t")
  if ! (cd "$build" && "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
          -print_final_stats=1 "$work" "${seeds[@]}"); then
    echo "!! $t failed (the crashing input is in $build)" >&2
    status=1
  fi
done
exit $status
