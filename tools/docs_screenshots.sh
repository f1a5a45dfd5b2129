#!/usr/bin/env bash
# Renders the screenshots under docs/screenshots/ with `updraft --screenshot`
# under Xvfb, at 450x800 and 720x1280: the menu, the loading screen, the
# first-time info panel, play in a later level kind and a game over with a
# new best. The play is the built-in bot's run of a fixed seed, and every
# frame of a screenshot run lasts 1/60 s, so one commit makes the same
# pictures every time (the frames are those of the headless run of seed 7).
# Usage: tools/docs_screenshots.sh UPDRAFT_BINARY [OUT_DIR]
set -euo pipefail
bin=${1:?usage: tools/docs_screenshots.sh UPDRAFT_BINARY [OUT_DIR]}
out=${2:-docs/screenshots}
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ALSOFT_DRIVERS=null

# A data directory in which the info panel has been seen once already.
ALSOFT_DRIVERS=null "$bin" --headless --scene LevelVertical --frames 2 --data-dir "$scratch/seen" >/dev/null

shot() {  # name size frames [options...]
  local name=$1 size=$2 frames=$3
  shift 3
  local dir="$scratch/$name-$size"
  cp -r "$scratch/seen" "$dir"
  if [ "$name" = how-to-play ]; then rm -rf "$dir" && mkdir "$dir"; fi
  if ! xvfb-run -a -s "-screen 0 1600x1600x24" "$bin" --window "$size" --data-dir "$dir" --frames "$frames" \
      --screenshot "$out/$name-$size.png" "$@" >"$dir.log" 2>&1; then
    echo "docs_screenshots: $name at $size failed:" >&2
    cat "$dir.log" >&2
    return 1
  fi
}

run=(--bot --no-continue --seed 7)
pids=()
for size in 450x800 720x1280; do
  shot menu "$size" 90 & pids+=($!); sleep 1
  shot loading "$size" 32 "${run[@]}" & pids+=($!); sleep 1
  shot how-to-play "$size" 90 --scene LevelVertical & pids+=($!); sleep 1
  shot play "$size" 2500 "${run[@]}" & pids+=($!); sleep 1
  shot game-over "$size" 3370 "${run[@]}" & pids+=($!); sleep 1
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
[ $status -eq 0 ] && ls "$out"
exit $status
