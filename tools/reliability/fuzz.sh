#!/usr/bin/env bash
# Runs every libFuzzer target of fuzz/: first over its seed corpus
# (fuzz/corpus/<target>/), then for SECONDS of fresh inputs (default 60).
# New interesting inputs go to a scratch folder, not the repository; a crash
# is copied into the target's corpus (so it stays a regression seed) and fails.
#   fuzz.sh [SECONDS]      PARALLEL=N runs N targets at once (default: cores)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
dir=${BUILD_DIR:-build-asan}
parallel=${PARALLEL:-$(nproc)}
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_C_FLAGS_DEBUG=-O1 -g" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" -DUPDRAFT_BENCH=OFF \
    -DUPDRAFT_SANITIZE=ON -DUPDRAFT_FUZZ=ON >/dev/null
fi
targets=$(cd fuzz/corpus && ls)
cmake --build "$dir" -j "$(nproc)" --target $(for t in $targets; do echo "fuzz_$t"; done)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UPDRAFT_ASSET_ROOT=$PWD ALSOFT_DRIVERS=null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_one() {
  local t=$1 seeds="fuzz/corpus/$1" scratch="$work/$1"
  mkdir -p "$scratch/new" "$scratch/crash"
  local inputs
  inputs=$(ls "$seeds" | wc -l)
  # The corpus alone first: every kept input must still pass.
  if ! "$dir/fuzz/fuzz_$t" -runs=0 "$seeds" >"$scratch/corpus.log" 2>&1; then
    tail -40 "$scratch/corpus.log"
    echo "fuzz_$t: FAILED on its corpus" >&2
    return 1
  fi
  if ! "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$scratch/crash/" "$scratch/new" "$seeds" >"$scratch/fuzz.log" 2>&1; then
    tail -40 "$scratch/fuzz.log"
    for crash in "$scratch"/crash/*; do
      [ -f "$crash" ] && cp "$crash" "$seeds/" && echo "fuzz_$t: kept $(basename "$crash") in $seeds" >&2
    done
    echo "fuzz_$t: FAILED" >&2
    return 1
  fi
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/fuzz.log")
  echo "fuzz_$t: $inputs seed inputs pass; ${runs:-0} runs in ${seconds} s, no crash"
  [ "${runs:-0}" -gt 0 ]
}
export -f run_one
export dir seconds work
echo "$targets" | xargs -P "$parallel" -I{} bash -c 'run_one {}'
echo "fuzz: $(echo "$targets" | wc -l) targets passed"
