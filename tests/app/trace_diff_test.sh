#!/usr/bin/env bash
# tools/trace_diff.py on traces of the binary: one seed twice is the same,
# another seed parts at a frame it names.
# usage: trace_diff_test.sh UPDRAFT PYTHON3 SOURCE_DIR
set -euo pipefail
updraft=$1
python=$2
src=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for run in a:4 b:4 c:5; do
  "$updraft" --headless --bot --seed "${run#*:}" --frames 600 --trace "$dir/${run%%:*}.jsonl" >/dev/null
done
"$python" "$src/tools/trace_diff.py" "$dir/a.jsonl" "$dir/b.jsonl"
set +e
out=$("$python" "$src/tools/trace_diff.py" "$dir/a.jsonl" "$dir/c.jsonl")
status=$?
set -e
echo "$out"
[ "$status" -eq 1 ] && grep -q "^frame [0-9]* differs" <<<"$out"
