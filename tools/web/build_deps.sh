#!/usr/bin/env bash
# Builds the browser copies of SDL2, Box2D and mbedTLS (plus stb's
# implementation) from Debian's source packages with emcc, into a cache
# outside the repository. Idempotent: sources are fetched once per package
# version and the libraries rebuild only when something changed.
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
source_packages=(libsdl2 box2d mbedtls)

die() { echo "build_deps: $*" >&2; exit 1; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
exec 3>&1 1>&2  # only the prefix goes to the real stdout

have_deb_src() {
  grep -rhsqE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null
}

# A deb-src twin of the configured Debian sources, in files of our own, so
# the source packages come from the installed ones' suites. Third-party
# repositories seldom publish sources: only the Debian archive's entries are
# mirrored when they can be told apart by its keyring.
add_deb_src() {
  local dir=/etc/apt/sources.list.d tmp list files=() f
  tmp=$(mktemp)
  list=$(mktemp)
  for f in "$dir"/*.sources; do
    [ -f "$f" ] && [ "$f" != "$dir/updraft-deb-src.sources" ] && files+=("$f")
  done
  if grep -lq debian-archive-keyring "${files[@]}" /dev/null 2>/dev/null; then
    mapfile -t files < <(grep -l debian-archive-keyring "${files[@]}")
  fi
  for f in "${files[@]}"; do
    sed -E 's/^Types:.*$/Types: deb-src/' "$f" >>"$tmp"
    echo >>"$tmp"
  done
  [ -f /etc/apt/sources.list ] && { grep -E '^deb ' /etc/apt/sources.list | sed -E 's/^deb /deb-src /' >"$list" || true; }
  [ -s "$tmp" ] || [ -s "$list" ] || die "no apt source to mirror as deb-src"
  [ -s "$tmp" ] && as_root install -m 644 "$tmp" "$dir/updraft-deb-src.sources"
  [ -s "$list" ] && as_root install -m 644 "$list" "$dir/updraft-deb-src.list"
  rm -f "$tmp" "$list"
  as_root apt-get update -qq
}

# The unpacked source directory of a source package, or empty.
unpacked() {
  local pkg=$1 d
  for d in "$src/$pkg"-*/; do
    [ -f "$d/debian/changelog" ] && { echo "${d%/}"; return; }
  done
}

fetch_sources() {
  local missing=() p
  for p in "${source_packages[@]}"; do [ -n "$(unpacked "$p")" ] || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  command -v dpkg-source >/dev/null || as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq dpkg-dev
  have_deb_src || add_deb_src
  mkdir -p "$src"
  echo "Fetching Debian source packages: ${missing[*]}" >&2
  (cd "$src" && apt-get source -qq "${missing[@]}" >"$src/fetch.log" 2>&1) ||
    { cat "$src/fetch.log" >&2; die "apt-get source failed (try: apt-get update)"; }
  for p in "${missing[@]}"; do [ -n "$(unpacked "$p")" ] || die "$p did not unpack under $src"; done
}

command -v emcmake >/dev/null || die "emcmake not found: install Debian's emscripten"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
fetch_sources
sdl=$(unpacked libsdl2)
box2d=$(unpacked box2d)
mbedtls=$(unpacked mbedtls)

configured=""
[ -f "$work/CMakeCache.txt" ] && configured=$(sed -n 's/^\(SDL2\|BOX2D\|MBEDTLS\)_SOURCE:[A-Z]*=//p' "$work/CMakeCache.txt" | tr '\n' ' ')
if [ ! -f "$work/build.ninja" ] || [ "$configured" != "$box2d $mbedtls $sdl " ]; then
  echo "Configuring the browser libraries in $work" >&2
  emcmake cmake -S "$root/tools/web/deps" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL2_SOURCE="$sdl" -DBOX2D_SOURCE="$box2d" -DMBEDTLS_SOURCE="$mbedtls" >"$cache/configure.log" 2>&1 ||
    { cat "$cache/configure.log" >&2; die "configure failed"; }
fi
cmake --build "$work" -- --quiet >"$cache/build.log" 2>&1 || { cat "$cache/build.log" >&2; die "build failed"; }
cmake --install "$work" >"$cache/install.log" 2>&1 || { cat "$cache/install.log" >&2; die "install failed"; }
echo "$prefix" >&3
