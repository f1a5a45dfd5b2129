#!/usr/bin/env bash
# Unpacks Debian source packages (with Debian's patches applied) under DIR,
# once per package version, and prints each one's directory, a line each, in
# the order asked. Adds a deb-src twin of the configured Debian sources when
# there is none (as root, through sudo when not root) and installs dpkg-dev
# for dpkg-source. Used by CMake for the libraries built from source (Box2D)
# and by tools/web/build_deps.sh for the browser's libraries.
#
# Usage: tools/debian_source.sh DIR PACKAGE...
#        tools/debian_source.sh --setup    (only the deb-src entry and dpkg-dev)
set -euo pipefail

die() { echo "debian_source: $*" >&2; exit 1; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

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

setup() {
  command -v dpkg-source >/dev/null || as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq dpkg-dev >&2
  have_deb_src || add_deb_src >&2
}

# The unpacked source directory of a source package under $1, or empty.
unpacked() {
  local dir=$1 pkg=$2 d
  for d in "$dir/$pkg"-*/; do
    [ -f "$d/debian/changelog" ] && { echo "${d%/}"; return; }
  done
}

[ $# -ge 1 ] || die "usage: debian_source.sh DIR PACKAGE... | --setup"
if [ "$1" = "--setup" ]; then setup; exit 0; fi
dir=$1
shift
[ $# -ge 1 ] || die "name at least one source package"
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
missing=()
for p in "$@"; do [ -n "$(unpacked "$dir" "$p")" ] || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  setup
  echo "Fetching Debian source packages: ${missing[*]}" >&2
  # Unpacked beside, then moved in: a build that stops half-way, or another
  # one fetching at the same time, never leaves a half-unpacked tree in DIR.
  tmp=$(mktemp -d "$dir/.fetch-XXXXXX")
  (cd "$tmp" && apt-get source -qq "${missing[@]}" >fetch.log 2>&1) ||
    { cat "$tmp/fetch.log" >&2; rm -rf "$tmp"; die "apt-get source failed (try: apt-get update)"; }
  for p in "${missing[@]}"; do
    d=$(unpacked "$tmp" "$p")
    [ -n "$d" ] || { rm -rf "$tmp"; die "$p did not unpack"; }
    mv -T "$d" "$dir/$(basename "$d")" 2>/dev/null || true
  done
  rm -rf "$tmp"
fi
for p in "$@"; do
  d=$(unpacked "$dir" "$p")
  [ -n "$d" ] || die "$p did not unpack under $dir"
  echo "$d"
done
