#!/usr/bin/env bash
# The daily climb from the command line: two sessions of one day, with the
# bot, on data folders of their own (one with an earlier day's record)
# write the same trace byte for byte; another day plays another climb; the
# day's best is stored under the day with the ghost of its run, and a
# session over that ghost writes the trace of one with ghosts off; the
# summary names the day; --daily with --seed is refused with exit 2.
# usage: daily_test.sh UPDRAFT
set -euo pipefail
updraft=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
run() {  # DATE DATA-DIR TRACE
  "$updraft" --headless --bot --daily "$1" --seconds 60 --bot-lose-at 3 --no-continue --summary \
    --data-dir "$2" --trace "$3"
}
mkdir -p "$dir/b/daily"
printf 'updraft daily record 1\n2027-01-02\n57\n' > "$dir/b/daily/2027-01-02.best"
summary=$(run 2027-01-03 "$dir/a" "$dir/a.jsonl" | tail -n 1)
run 2027-01-03 "$dir/b" "$dir/b.jsonl" > /dev/null
grep -q '"daily":"2027-01-03"' <<<"$summary" || { echo "the summary names no day: $summary"; exit 1; }
grep -q '"seed":434453006' <<<"$summary" || { echo "not the day's seed: $summary"; exit 1; }
cmp "$dir/a.jsonl" "$dir/b.jsonl"
run 2027-01-04 "$dir/c" "$dir/c.jsonl" > /dev/null
if cmp -s "$dir/a.jsonl" "$dir/c.jsonl"; then echo "another day played the same climb"; exit 1; fi
grep -qx '[1-9][0-9]*' <(sed -n 3p "$dir/a/daily/2027-01-03.best") || { echo "no best of the day stored"; exit 1; }
# The day played again over its best run's ghost, and with ghosts off: the
# ghost changes nothing in the run.
[ -s "$dir/a/daily/2027-01-03.ghost" ] || { echo "no ghost stored beside the day's best"; exit 1; }
cp -r "$dir/a" "$dir/on"
cp -r "$dir/a" "$dir/off"
echo "ShowGhost=0" >> "$dir/off/prefs.txt"
run 2027-01-03 "$dir/on" "$dir/on.jsonl" > /dev/null
run 2027-01-03 "$dir/off" "$dir/off.jsonl" > /dev/null
cmp "$dir/on.jsonl" "$dir/off.jsonl"
set +e
"$updraft" --headless --ghost 2> "$dir/err.txt"
status=$?
set -e
[ "$status" = 2 ] || { echo "--ghost without --seed exited $status"; exit 1; }
set +e
"$updraft" --headless --daily 2027-01-03 --seed 4 2> "$dir/err.txt"
status=$?
set -e
[ "$status" = 2 ] || { echo "--daily with --seed exited $status"; exit 1; }
grep -q -- "--daily" "$dir/err.txt"
echo "daily climb: the same trace on two data folders ($(wc -l < "$dir/a.jsonl") frames), another on another day"
