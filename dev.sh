#!/usr/bin/env bash
# Developer entry point: ./dev.sh run | test | build | bench | screenshot FILE | docs-screenshots
#   | botcheck [--seeds N] [--frames F]   (the bot's ten-minute report, Release build)
#   | fairness-sample [N] [--seconds S]   (N seeds played by the bot, layouts judged from what was in view)
#   | web | web-serve [PORT] | web-test | web-screenshots   (the browser build: tools/web/web.sh)
#   | fuzz [SECONDS] | asan | tsan | soak   (reliability checks: tools/reliability/)
#   | package   (the .deb of a Release build, in build-release/)
# Installs the Debian packages it needs, configures once and builds incrementally.
set -euo pipefail
cd "$(dirname "$0")"

BUILD_DIR=${BUILD_DIR:-build}
BUILD_TYPE=${BUILD_TYPE:-Debug}
PACKAGES=(
  build-essential cmake ninja-build pkg-config lld
  dpkg-dev patch libsdl2-dev libopenal-dev libepoxy-dev libmbedtls-dev
  nlohmann-json3-dev libglm-dev libtweeny-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth openssl emscripten python3 vorbis-tools
  desktop-file-utils appstream
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure() {
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    # Box2D is compiled from its Debian source package (cmake/Box2D.cmake).
    tools/debian_source.sh --setup
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" ${CMAKE_ARGS:-}
  fi
}

build() {
  install_packages
  configure
  cmake --build "$BUILD_DIR" "$@"
}

cmd=${1:-run}
shift || true
case "$cmd" in
  build) build "$@" ;;
  run)
    build --target updraft
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      exec "$BUILD_DIR/updraft" "$@"
    else
      echo "No display here: the bot plays 5 minutes of the game headless (in well under a minute) and tells how each run goes."
      echo "For a window: xvfb-run -a ./dev.sh run (a virtual display), or ./dev.sh run on a desktop."
      exec "$BUILD_DIR/updraft" --headless --bot --seconds 300 --verbose "$@"
    fi
    ;;
  test)
    build
    cd "$BUILD_DIR"
    ctest --output-on-failure -j "$(nproc)" "$@"
    ;;
  bench)
    # Figures come from an optimised build in a folder of its own, unless told otherwise.
    if [ -z "${BENCH_KEEP_BUILD:-}" ]; then BUILD_TYPE=Release; BUILD_DIR=${BENCH_BUILD_DIR:-build-release}; fi
    build
    out="$BUILD_DIR/bench"
    if [ "${1:-}" = "--all" ]; then
      shift
      for b in "$out"/bench_*_bench; do [ -x "$b" ] && "$b" "$@"; done
    fi
    rm -f "$out/pacing.json" "$out/draw_calls.json"
    # The windowed figures: pacing (on 2 cores, 6 threads spinning) and the GL's draw calls.
    xvfb-run -a -s "-screen 0 720x1280x24" "$out/bench_pacing" --json "$out/pacing.json" || echo "pacing run failed"
    xvfb-run -a -s "-screen 0 720x1280x24" "$out/bench_draw_calls" --frames 1200 --json "$out/draw_calls.json" ||
      echo "draw-call run failed"
    # The browser's figure is what ./dev.sh web-test left in the browser build.
    "$out/bench_budgets" --json "$out/budgets.json" --pacing "$out/pacing.json" --draws "$out/draw_calls.json" \
      --web "${WEB_BUILD_DIR:-build-web}/bench/web_fps.json" "$@"
    ;;
  screenshot)
    build --target updraft
    out=${1:-screenshot.png}
    shift || true
    xvfb-run -a -s "-screen 0 720x1280x24" "$BUILD_DIR/updraft" --screenshot "$out" --frames "${FRAMES:-120}" "$@"
    ;;
  docs-screenshots)
    build --target updraft
    tools/docs_screenshots.sh "$BUILD_DIR/updraft" docs/screenshots
    ;;
  botcheck)
    # Ten seeds of ten minutes, never taking the continue; a Release build of its own.
    BUILD_DIR=${BOTCHECK_BUILD_DIR:-build-release}
    BUILD_TYPE=Release
    build --target updraft_botcheck
    exec python3 tools/botcheck/report.py "$BUILD_DIR/updraft_botcheck" "$@"
    ;;
  fairness-sample)
    # N seeds (10 by default) of ten minutes with the bot; a Release build of its own.
    BUILD_DIR=${BOTCHECK_BUILD_DIR:-build-release}
    BUILD_TYPE=Release
    build --target updraft_fairness_sample
    exec python3 tools/fairness_sample/report.py "$BUILD_DIR/updraft_fairness_sample" "$@"
    ;;
  fuzz)
    # ./dev.sh fuzz [SECONDS]: every fuzz target over its corpus, then SECONDS each (default 60).
    PACKAGES+=(clang libclang-rt-14-dev)
    install_packages
    BUILD_DIR=${FUZZ_BUILD_DIR:-build-asan} exec tools/reliability/fuzz.sh "$@"
    ;;
  asan|tsan)
    # The sanitizer jobs of CI (tools/reliability/sanitize.sh), in build-asan / build-tsan.
    PACKAGES+=(clang libclang-rt-14-dev)
    install_packages
    BUILD_DIR=${SANITIZE_BUILD_DIR:-build-$cmd} exec tools/reliability/sanitize.sh "$cmd"
    ;;
  soak)
    # An hour of game time with the bot, then 1,000 kills of a process saving the best score.
    build --target updraft test_game_flow
    status=0
    python3 tools/reliability/soak.py "$BUILD_DIR/updraft" "$@" || status=1
    UPDRAFT_SAVE_KILLS=1000 "$BUILD_DIR/tests/test_game_flow" --gtest_filter='SaveUnderKill.*' || status=1
    exit $status
    ;;
  package)
    # A Release build's .deb (cmake/Install.cmake): install it with apt install ./updraft_*.deb.
    BUILD_DIR=${PACKAGE_BUILD_DIR:-build-release}
    BUILD_TYPE=Release
    build --target updraft updraft_icons
    (cd "$BUILD_DIR" && cpack -G DEB)
    ls "$BUILD_DIR"/updraft_*.deb
    ;;
  web|web-serve|web-test|web-screenshots)
    install_packages
    exec tools/web/web.sh "$cmd" "$@"
    ;;
  *) echo "usage: $0 run|test|build|bench|screenshot FILE|docs-screenshots|botcheck|fairness-sample [N]|package|web|web-serve [PORT]|web-test|web-screenshots|fuzz [SECONDS]|asan|tsan|soak" >&2; exit 2 ;;
esac
