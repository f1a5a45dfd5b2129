#!/usr/bin/env bash
# The browser build, behind ./dev.sh:
#   web            build build-web/updraft.{js,wasm,data} and index.html
#   web-serve [P] [HOST]  serve build-web on http://localhost:P/ (default 8080; HOST 0.0.0.0 for a phone)
#   web-test       build, then the end-to-end tests in headless Chromium (with
#                  the desktop build's recordings and traces to compare), the
#                  frame-time benchmark, Lighthouse, and the sizes and load figures
#   web-screenshots [DIR]  build, then the phone screenshots (docs/screenshots)
# WEB_BUILD_DIR overrides build-web; UPDRAFT_WEB_CACHE the libraries' cache.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build_dir=${WEB_BUILD_DIR:-$root/build-web}
# emcc's JavaScript optimizer needs acorn, which Debian keeps here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

die() { echo "web: $*" >&2; exit 1; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

need_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  as_root apt-get update -qq || true
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
  need_packages emscripten
  local prefix cached=""
  prefix=$("$root/tools/web/build_deps.sh")
  [ -f "$build_dir/CMakeCache.txt" ] && cached=$(sed -n 's/^UPDRAFT_WEB_PREFIX:PATH=//p' "$build_dir/CMakeCache.txt")
  if [ ! -f "$build_dir/build.ninja" ] || [ "$cached" != "$prefix" ]; then
    emcmake cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DUPDRAFT_WEB_PREFIX="$prefix" >"$build_dir.configure.log" 2>&1 ||
      { cat "$build_dir.configure.log" >&2; die "configure failed"; }
    rm -f "$build_dir.configure.log"
  fi
  cmake --build "$build_dir"
}

# playwright-core at the locked version; the browser is Debian's chromium.
test_tools() {
  # Node may come with its own npm (not Debian's package, which would clash).
  command -v chromium >/dev/null || need_packages chromium
  command -v npm >/dev/null || need_packages npm
  local dir="$root/tests/web"
  if [ ! -f "$dir/node_modules/.package-lock.json" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

cmd=${1:-web}
shift || true
case "$cmd" in
  web) build ;;
  web-serve)
    [ -f "$build_dir/updraft.js" ] || build
    exec node "$root/tests/web/serve.js" "$build_dir" "${1:-8080}" "${2:-127.0.0.1}"
    ;;
  web-test)
    build
    test_tools
    # The cross-build checks compare with the desktop build (a no-op when built).
    export UPDRAFT_DESKTOP_BUILD=${UPDRAFT_DESKTOP_BUILD:-$root/build}
    BUILD_DIR="$UPDRAFT_DESKTOP_BUILD" "$root/dev.sh" build --target updraft updraft_turning_world
    cd "$root/tests/web"
    export UPDRAFT_WEB_BUILD="$build_dir"
    # One file at a time: the load test times the page, and browsers side by
    # side on a small machine would stretch each other's figures.
    status=0
    if [ $# -gt 0 ]; then
      node --test "$@" || status=$?
    else
      for f in *.test.js; do node --test "$f" || status=$?; done
      # Benchmarks beside the tests: their figures are printed, never a failure.
      node fps.js || echo "web: the frame-time measurement did not run" >&2
      node lighthouse.js || echo "web: Lighthouse did not run" >&2
    fi
    node -e '
      const fs = require("fs"), dir = process.argv[1];
      const read = (f) => { try { return JSON.parse(fs.readFileSync(dir + "/" + f)); } catch { return null; } };
      const sizes = read("sizes.json"), load = read("bench/web_load.json"), fps = read("bench/web_fps.json"),
            lh = read("bench/lighthouse.json");
      const mb = (n) => (n / 1e6).toFixed(3) + " MB";
      console.log("\nbrowser build:");
      if (sizes) for (const [f, s] of Object.entries(sizes.files))
        console.log(`  ${f.padEnd(22)} ${String(s.bytes).padStart(8)} bytes, ${String(s.br).padStart(7)} brotli, ${String(s.gzip).padStart(7)} gzip`);
      if (load) {
        console.log(`  first load        ${mb(load.bytes)} transferred (budget ${mb(load.budget.bytes)})  ${load.pass.bytes ? "PASS" : "FAIL"}`);
        console.log(`  first frame       ${load.firstFrameSeconds.toFixed(2)} s at 1.6 Mbit/s, 150 ms (budget ${load.budget.firstFrameSeconds} s)  ${load.pass.firstFrame ? "PASS" : "FAIL"}`);
      }
      if (fps) console.log(`  frame time, ratio 3 level ${fps.levelMs.toFixed(2)} ms / one full-screen pass ${fps.bareMs.toFixed(2)} ms = ${fps.ratio.toFixed(2)} (budget ${fps.budget})  ${fps.pass ? "PASS" : "FAIL"}`);
      if (lh) console.log("  lighthouse        " + Object.entries(lh.scores).map(([k, v]) => `${k} ${v}${lh.pass[k] ? "" : " (goal " + lh.goals[k] + ")"}`).join(", "));
    ' "$build_dir"
    exit $status
    ;;
  web-screenshots)
    build
    test_tools
    UPDRAFT_WEB_BUILD="$build_dir" exec node "$root/tests/web/screenshots.js" "${1:-$root/docs/screenshots}"
    ;;
  *) die "unknown command $cmd (web, web-serve [PORT], web-test, web-screenshots [DIR])" ;;
esac
