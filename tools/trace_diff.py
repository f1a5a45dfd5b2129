#!/usr/bin/env python3
"""Compares two traces (updraft --trace) and says where they part.

usage: tools/trace_diff.py A.jsonl B.jsonl

Exit status 0 when the files are the same byte for byte; 1 with the first
frame that differs and the fields that differ in it; 2 when a file cannot be
read. Two runs with the same seed, length and input give the same trace, so
a change that should not alter play can be checked by tracing before and
after it.
"""
import json
import sys


def flatten(value, prefix=""):
    if isinstance(value, dict):
        for k, v in value.items():
            yield from flatten(v, f"{prefix}.{k}" if prefix else k)
    else:
        yield prefix, value


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    try:
        with open(argv[1], "rb") as f:
            a = f.read().splitlines()
        with open(argv[2], "rb") as f:
            b = f.read().splitlines()
    except OSError as e:
        print(f"trace_diff: {e}", file=sys.stderr)
        return 2
    for i, (la, lb) in enumerate(zip(a, b)):
        if la == lb:
            continue
        ja, jb = json.loads(la), json.loads(lb)
        print(f"frame {ja.get('frame', i + 1)} differs (line {i + 1}):")
        fa, fb = dict(flatten(ja)), dict(flatten(jb))
        for key in sorted(set(fa) | set(fb)):
            if fa.get(key) != fb.get(key):
                print(f"  {key}: {json.dumps(fa.get(key))} != {json.dumps(fb.get(key))}")
        return 1
    if len(a) != len(b):
        print(f"the same for {min(len(a), len(b))} frames, then one trace ends ({len(a)} and {len(b)} lines)")
        return 1
    print(f"the same: {len(a)} frames")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
