#!/usr/bin/env bash
# --record FILE replaces FILE only with a whole recording: a run killed
# mid-way leaves the earlier recording at the path as it was, and a run ended
# by SIGINT or SIGTERM leaves a complete recording of what it played, which
# replays to the very trace the run wrote.
# usage: record_signal_test.sh UPDRAFT
set -euo pipefail
updraft=$1
dir=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$dir"' EXIT

# Starts a recording run far longer than the test and waits until it has
# played some frames (its trace has lines): a state, not a time.
start_long_run() {
  rm -f "$dir/live.jsonl"
  "$updraft" --headless --bot --seed 5 --frames 100000000 --record "$dir/run.replay" --trace "$dir/live.jsonl" \
    >/dev/null 2>"$dir/stderr.txt" &
  pid=$!
  until [ -s "$dir/live.jsonl" ] && [ "$(wc -l < "$dir/live.jsonl")" -ge 200 ]; do
    kill -0 "$pid" 2>/dev/null || { echo "the run ended early: $(cat "$dir/stderr.txt")"; exit 1; }
    sleep 0.02
  done
}

"$updraft" --headless --frames 60 --record "$dir/run.replay" >/dev/null
cp "$dir/run.replay" "$dir/earlier.replay"

start_long_run
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=
cmp "$dir/run.replay" "$dir/earlier.replay" || { echo "SIGKILL: the earlier recording was lost"; exit 1; }

for signal in INT TERM; do
  start_long_run
  kill -"$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || { echo "SIG$signal: exit status $status: $(cat "$dir/stderr.txt")"; exit 1; }
  if cmp -s "$dir/run.replay" "$dir/earlier.replay"; then echo "SIG$signal: no new recording"; exit 1; fi
  "$updraft" --headless --replay "$dir/run.replay" --trace "$dir/replayed.jsonl" >/dev/null
  cmp "$dir/live.jsonl" "$dir/replayed.jsonl" || { echo "SIG$signal: the recording is not what was played"; exit 1; }
  echo "SIG$signal: a whole recording of $(wc -l < "$dir/replayed.jsonl") frames"
done
leftovers=$(find "$dir" -name 'run.replay.tmp-*' | wc -l)
[ "$leftovers" -eq 0 ] || { echo "temporaries left: $leftovers"; exit 1; }
