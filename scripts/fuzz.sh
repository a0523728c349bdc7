#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs every
# fuzz target. Fails on any crash, leak, out-of-memory or sanitizer report.
#   scripts/fuzz.sh --ci              what CI runs: each target a fixed number of runs from a fixed seed
#                                     over the committed corpus (fuzz/corpus/<target>), nothing kept; the
#                                     same commit gives the same verdict every time
#   scripts/fuzz.sh [TOTAL_SECONDS]   looking for new faults: random seeds, one time budget shared by all
#                                     targets (default 240 s), what the fuzzer finds kept in build/fuzz
#   BUILD_DIR=... to build elsewhere than build/fuzz; JOBS=... build jobs (default 6)
#
# A find (a crash-*, oom-* or timeout-* file the fuzzer wrote into the build folder): fix the reader,
# then commit the input as a regression seed, named for what it did, so CI replays it on every commit:
#   cp build/fuzz/crash-1234abcd fuzz/corpus/fuzz_png/regression-what-it-did
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build/fuzz}"
ci=0
total=240
if [ "${1:-}" = "--ci" ]; then ci=1; else total="${1:-240}"; fi
# target:max_len:ci_runs. Readers whose faults need big or deep input (nesting, many fingers, long lists)
# get room for it; the others keep libFuzzer's small inputs, which it explores faster. The CI run counts
# are sized so that the whole --ci stage stays near 70 s on two cores (a run of a slow reader costs
# more than one of a fast one).
targets=(fuzz_json_overwrite:262144:60000 fuzz_binary_overwrite:65536:60000 fuzz_scene_loader:262144:20000
         save_fuzz:65536:20000 fuzz_input_recording:1048576:20000 fuzz_png:262144:20000
         fuzz_settings_assets:262144:20000 fuzz_gltf:1048576:10000 fuzz_animator_controller:262144:20000
         fuzz_audio_wav:262144:60000 fuzz_audio_ogg:262144:3000 fuzz_font:262144:20000
         fuzz_level_sequence:65536:20000 fuzz_ad_settings:65536:20000)
names=()
for entry in "${targets[@]}"; do names+=("${entry%%:*}"); done

cd "$root"
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target "${names[@]}" -j "${JOBS:-6}"

# The fixed-run mode repeats input for input. Three things would make it drift:
# - libFuzzer records the operands of the comparisons it traces and splices them into later inputs; the
#   readers that build objects compare pointers (reference tables, maps keyed by object), and heap
#   addresses differ from run to run even without address randomisation (the allocator's layout follows
#   libFuzzer's own allocations, such as its status lines with their timings). So the fixed-run mode
#   does not splice compared values (-use_cmp=0); the random mode keeps that help.
# - libFuzzer rereads its output folder every second and runs what it finds there that it does not
#   hold, which includes its own inputs longer than the current length limit: an extra run at a moment
#   set by the clock. The fixed-run mode never rereads (-reload=0).
# - address randomisation itself: turned off for its processes where the system allows that.
# - the process's own arguments and environment, which the heap is laid out after (libFuzzer copies its
#   arguments, the sanitizers read their options): a clone in a longer folder explored other inputs. The
#   fixed-run mode passes paths relative to the build folder, of the same length in every clone, and
#   a fixed environment. What is left: the readers make content paths absolute, so a clone in a folder
#   of another length can still explore a little differently (the same length explores the same).
norandom=()
fixedenv=()
if (( ci )); then
  fixedenv=(env -i PATH=/usr/bin:/bin LANG=C)
  if setarch "$(uname -m)" -R true 2>/dev/null; then norandom=(setarch "$(uname -m)" -R); fi
fi

status=0
start=$SECONDS
left=${#targets[@]}
summary=()
mkdir -p "$build"
if (( ci )); then scratch="$(mktemp -d "$build/ci-run.XXXXXX")"; else scratch="$(mktemp -d "${TMPDIR:-/tmp}/tileforge-fuzz.XXXXXX")"; fi
trap 'rm -rf "$scratch"' EXIT
for entry in "${targets[@]}"; do
  IFS=: read -r t max_len runs <<<"$entry"
  seeds=()
  [ -d "$root/fuzz/corpus/$t" ] && seeds=("$root/fuzz/corpus/$t")
  if (( ci )); then
    # Mutations of the committed seeds only, from seed 1, in one process: the same inputs every time.
    # A fresh empty folder takes what the run would add, so nothing carries over between runs.
    work="$scratch/$t"
    mkdir -p "$work"
    echo "== $t: ${runs} runs from seed 1, inputs up to ${max_len} bytes"
    args=(-seed=1 -runs="$runs" -max_len="$max_len" -rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=30
          -use_cmp=0 -reload=0 -print_final_stats=1)
  else
    remaining=$(( total - (SECONDS - start) ))   # shared by the targets still to run
    seconds=$(( remaining / left ))
    (( seconds < 1 )) && seconds=1
    left=$(( left - 1 ))
    work="$build/fuzz-corpus/$t"       # what the fuzzer finds; the committed seeds stay untouched
    mkdir -p "$work"
    echo "== $t: ${seconds} s, inputs up to ${max_len} bytes"
    args=(-max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024
          -print_final_stats=1)
  fi
  run=("$build/fuzz/$t" "${args[@]}" "$work" "${seeds[@]}")
  if (( ci )); then
    run=("./fuzz/$t" "${args[@]}" "$(realpath --relative-to="$build" "$work")")
    for s in "${seeds[@]}"; do run+=("$(realpath --relative-to="$build" "$s")"); done
  fi
  code=0
  (cd "$build" && "${fixedenv[@]}" "${norandom[@]}" "${run[@]}") 2>&1 | tee "$work.log" || code=$?
  if (( code != 0 )); then
    echo "!! $t failed (the input is in $build; see the top of scripts/fuzz.sh to keep it as a seed)" >&2
    status=1
  fi
  # The run's last status line: what two runs of the same commit must agree on.
  final="$(grep -E '^#[0-9]+[[:space:]]+DONE' "$work.log" | tail -n 1 | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' || true)"
  summary+=("$(printf '%-26s exit %d  %s' "$t" "$code" "${final:-no final line}")")
done
printf '%s\n' "== results" "${summary[@]}"
if (( ci )); then
  echo "fuzzing (fixed runs) took $(( SECONDS - start )) s"
else
  echo "fuzzing took $(( SECONDS - start )) s of a ${total} s budget"
fi
exit $status
