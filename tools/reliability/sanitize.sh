#!/usr/bin/env bash
# Sanitizer jobs, each saying what it ran and failing when it ran nothing:
#   asan  ASan + UBSan (no recovery: a finding fails): the suite, then a
#         10,000-frame headless bot run. Shares its build with the fuzz
#         targets (clang, -fsanitize=fuzzer-no-link).
#   tsan  ThreadSanitizer over the tests whose code crosses threads: the ad
#         network's worker and the main-thread hand-off (engine/ads), the
#         audio backend's mixer thread. Only those two test programs are
#         built: the game's own ad controller runs on the main thread.
# BUILD_DIR defaults to build-asan / build-tsan.
set -euo pipefail
cd "$(dirname "$0")/../.."
job=${1:?usage: sanitize.sh asan|tsan}
jobs=${JOBS:-$(nproc)}
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

configure() {  # dir, extra cmake args...
  local dir=$1
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    # -O1: the suite runs several times faster than at -O0 and the reports keep their lines.
    CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      "-DCMAKE_C_FLAGS_DEBUG=-O1 -g" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" -DUPDRAFT_BENCH=OFF "$@" >/dev/null
  fi
}

case "$job" in
  asan)
    dir=${BUILD_DIR:-build-asan}
    configure "$dir" -DUPDRAFT_SANITIZE=ON -DUPDRAFT_FUZZ=ON
    cmake --build "$dir" -j "$jobs"
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    # Not run here: checks with no C++ of ours in them (the asset generators'
    # checks, the browser compile) and the long bot soak, for which the bot
    # run below stands.
    skip='_match_their_generator|browser_compile_check|e2e_bot_soak'
    log=$(mktemp)
    (cd "$dir" && ctest -j "$jobs" --output-on-failure -E "$skip") | tee "$log"
    ran=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -1)
    # ctest counts a test that skipped itself among those "out of" N.
    skipped=$(grep -c '\*\*\*Skipped\|Not Run' "$log" || true)
    rm -f "$log"
    if [ -z "$ran" ] || [ "$ran" -le "$skipped" ]; then echo "asan: no test ran" >&2; exit 1; fi
    echo "asan: $((ran - skipped)) tests passed under ASan + UBSan ($skipped skipped)"
    data=$(mktemp -d)
    out=$("$dir/updraft" --headless --bot --frames 10000 --seed 7 --data-dir "$data" | tail -1)
    rm -rf "$data"
    echo "$out"
    case "$out" in
      *'"frames":10000,'*) echo "asan: a 10000-frame bot run passed under ASan + UBSan" ;;
      *) echo "asan: the bot run did not play 10000 frames" >&2; exit 1 ;;
    esac
    ;;
  tsan)
    dir=${BUILD_DIR:-build-tsan}
    configure "$dir" -DUPDRAFT_TSAN=ON
    targets=(test_engine_ads test_engine_audio)
    cmake --build "$dir" -j "$jobs" --target "${targets[@]}"
    export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
    total=0
    for t in "${targets[@]}"; do
      data=$(mktemp -d)
      out=$(XDG_DATA_HOME=$data "$dir/tests/$t" 2>&1) || { echo "$out" | tail -60; echo "tsan: $t failed" >&2; exit 1; }
      rm -rf "$data"
      n=$(echo "$out" | sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p')
      if [ -z "$n" ] || [ "$n" -eq 0 ]; then echo "tsan: $t ran no test" >&2; exit 1; fi
      echo "tsan: $t: $n tests passed"
      total=$((total + n))
    done
    echo "tsan: $total tests passed under ThreadSanitizer"
    ;;
  *) echo "usage: sanitize.sh asan|tsan" >&2; exit 2 ;;
esac
