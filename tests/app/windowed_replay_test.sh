#!/usr/bin/env bash
# A run recorded headless, replayed in a real window: the same trace, byte for byte.
# usage: windowed_replay_test.sh UPDRAFT XVFB_RUN
set -euo pipefail
updraft=$1
xvfb=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$updraft" --headless --bot --seed 9 --scene LevelVertical --frames 180 \
  --record "$dir/run.replay" --trace "$dir/headless.jsonl" >/dev/null
"$xvfb" -a -s "-screen 0 720x1280x24" "$updraft" --replay "$dir/run.replay" --trace "$dir/window.jsonl" >/dev/null
cmp "$dir/headless.jsonl" "$dir/window.jsonl"
echo "windowed replay: $(wc -l < "$dir/window.jsonl") frames, the same trace"
