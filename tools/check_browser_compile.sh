#!/usr/bin/env bash
# Compiles every engine/ and game/ source outside the desktop backends with
# em++ against the portable libraries' headers only, so nothing outside the
# browser toolchain's subset creeps in. Usage: check_browser_compile.sh WORKDIR
# [INCLUDE_DIR...]: the extra directories hold headers of libraries the build
# compiles from source (Box2D, libogg, libvorbis).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work=${1:-$root/build/em-check}
shift || true
extra=""
for arg in "$@"; do  # each may be a CMake list (a;b)
  IFS=';' read -ra dirs <<<"$arg"
  for d in "${dirs[@]}"; do [ -n "$d" ] && extra="$extra -isystem $d"; done
done
stage="$work/include"
mkdir -p "$stage" "$work/obj"
for d in glm nlohmann tweeny mbedtls stb; do
  ln -sfn "/usr/include/$d" "$stage/$d"
done
export EM_CACHE=${EM_CACHE:-$work/cache}
if [ ! -d "$EM_CACHE" ]; then cp -r /usr/share/emscripten/cache "$EM_CACHE" 2>/dev/null || mkdir -p "$EM_CACHE"; fi
mapfile -t sources < <(cd "$root" && find engine game -name '*.cpp' -not -path '*/backend/*' | sort)
[ ${#sources[@]} -eq 0 ] && { echo "no sources"; exit 0; }
fail=0
printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -I{} sh -c \
  'em++ -std=c++20 -fexceptions -Wall -Wextra -fsyntax-only -I"$0" -isystem "$1" $2 "$0/{}" || { echo "FAILED: {}"; exit 255; }' \
  "$root" "$stage" "$extra" || fail=1
if [ $fail -ne 0 ]; then echo "browser compile check failed"; exit 1; fi
echo "browser compile check: ${#sources[@]} sources compile with em++"
