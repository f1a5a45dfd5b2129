#!/usr/bin/env bash
# Builds the browser copies of SDL2 and mbedTLS (plus stb's implementation)
# from Debian's source packages with emcc, into a cache outside the
# repository (Box2D is compiled by the game's own build: cmake/Box2D.cmake).
# Idempotent: sources are fetched once per package version and the libraries
# rebuild only when something changed.
#
# Usage: tools/web/build_deps.sh [CACHE]   (default: $UPDRAFT_WEB_CACHE, else
# ../cache/web beside the repository). Its standard output is the install
# prefix alone, which the web build passes to CMake; progress goes to stderr.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cache=${1:-${UPDRAFT_WEB_CACHE:-$(dirname "$root")/cache/web}}
src="$cache/src"
prefix="$cache/prefix"
work="$cache/build"
source_packages=(libsdl2 mbedtls)

die() { echo "build_deps: $*" >&2; exit 1; }
exec 3>&1 1>&2  # only the prefix goes to the real stdout

# The unpacked source directory of a source package, or empty.
unpacked() {
  local pkg=$1 d
  for d in "$src/$pkg"-*/; do
    [ -f "$d/debian/changelog" ] && { echo "${d%/}"; return; }
  done
}

fetch_sources() {
  "$root/tools/debian_source.sh" "$src" "${source_packages[@]}" >/dev/null
}

command -v emcmake >/dev/null || die "emcmake not found: install Debian's emscripten"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
fetch_sources
sdl=$(unpacked libsdl2)
mbedtls=$(unpacked mbedtls)

configured=""
if [ -f "$work/CMakeCache.txt" ]; then
  # A cache shared by several checkouts may have been configured from one
  # since moved or deleted, whose files its build would still look for.
  if [ ! -d "$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$work/CMakeCache.txt")" ]; then
    rm -rf "$work"
  else
    configured=$(sed -n 's/^\(SDL2\|MBEDTLS\)_SOURCE:[A-Z]*=//p' "$work/CMakeCache.txt" | tr '\n' ' ')
  fi
fi
if [ ! -f "$work/build.ninja" ] || [ "$configured" != "$mbedtls $sdl " ]; then
  echo "Configuring the browser libraries in $work" >&2
  emcmake cmake -S "$root/tools/web/deps" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL2_SOURCE="$sdl" -DMBEDTLS_SOURCE="$mbedtls" >"$cache/configure.log" 2>&1 ||
    { cat "$cache/configure.log" >&2; die "configure failed"; }
fi
cmake --build "$work" -- --quiet >"$cache/build.log" 2>&1 || { cat "$cache/build.log" >&2; die "build failed"; }
cmake --install "$work" >"$cache/install.log" 2>&1 || { cat "$cache/install.log" >&2; die "install failed"; }
# An older cache held Box2D too: its unedited headers must not shadow the build's.
rm -rf "$prefix/include/box2d" "$prefix/lib/libbox2d.a"
echo "$prefix" >&3
