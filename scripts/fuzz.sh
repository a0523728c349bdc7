#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs every
# fuzz target in turn within one time budget shared by all of them (default 240 s in all). Fails on any
# crash, leak or sanitizer report.
#   scripts/fuzz.sh [TOTAL_SECONDS]    BUILD_DIR=... to build elsewhere than build/fuzz
set -euo pipefail
total="${1:-240}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build/fuzz}"
# target:max_len. Readers whose faults need big or deep input (nesting, many fingers, long lists) get
# room for it; the others keep libFuzzer's small inputs, which it explores faster.
targets=(fuzz_json_overwrite:262144 fuzz_binary_overwrite:65536 fuzz_scene_loader:262144 save_fuzz:65536
         fuzz_input_recording:1048576 fuzz_png:262144 fuzz_settings_assets:262144
         fuzz_gltf:1048576 fuzz_animator_controller:262144 fuzz_audio_wav:262144)
names=("${targets[@]%%:*}")

cd "$root"
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target "${names[@]}" -j "${JOBS:-6}"

status=0
start=$SECONDS
left=${#targets[@]}
for entry in "${targets[@]}"; do
  t="${entry%%:*}"
  max_len="${entry##*:}"
  # What is left of the budget, shared by the targets still to run (a target that stops early gives
  # its time to the next ones).
  remaining=$(( total - (SECONDS - start) ))
  seconds=$(( remaining / left ))
  (( seconds < 1 )) && seconds=1
  left=$(( left - 1 ))
  work="$build/fuzz-corpus/$t"       # what the fuzzer finds; the committed seeds stay untouched
  mkdir -p "$work"
  echo "== $t: ${seconds} s, inputs up to ${max_len} bytes"
  seeds=()
  [ -d "$root/fuzz/corpus/$t" ] && seeds=("$root/fuzz/corpus/$t")
  if ! (cd "$build" && "$build/fuzz/$t" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
          -rss_limit_mb=2048 -print_final_stats=1 "$work" "${seeds[@]}"); then
    echo "!! $t failed (the crashing input is in $build)" >&2
    status=1
  fi
done
echo "fuzzing took $(( SECONDS - start )) s of a ${total} s budget"
exit $status
