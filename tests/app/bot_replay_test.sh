#!/usr/bin/env bash
# A bot session from the menu, through a death and a continue bought with the
# ad, recorded and replayed: the same trace, byte for byte, with the bot's
# notes on the death put back. The bot plays to lose once it has scored a
# point, so the death does not wait on a seed the bot plays badly.
# usage: bot_replay_test.sh UPDRAFT
set -euo pipefail
updraft=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$updraft" --headless --bot --seed 3 --frames 5000 --summary --bot-lose-at 1 \
  --record "$dir/run.replay" --trace "$dir/live.jsonl" > "$dir/summary.txt"
summary=$(tail -n 1 "$dir/summary.txt")
grep -q '"continued":true' <<<"$summary" || { echo "no continue in: $summary"; exit 1; }
grep -q '"type":"ad","stage":"rewarded"' "$dir/live.jsonl"
grep -q '"type":"death","cause":"[a-z]*",.*"sawSurvivingMove"' "$dir/live.jsonl"
"$updraft" --headless --replay "$dir/run.replay" --trace "$dir/replayed.jsonl" >/dev/null
cmp "$dir/live.jsonl" "$dir/replayed.jsonl"
echo "bot session replayed: $(wc -l < "$dir/replayed.jsonl") frames, the same trace"
