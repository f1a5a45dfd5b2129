#!/usr/bin/env python3
"""One hour of game time, headless, with the bot: checks that resident memory
grows at most 1 MB after the warm-up, that the live objects stay bounded, that
no error line is logged, and that runs keep ending, each by "enemy" or "fall".

    soak.py UPDRAFT_BINARY [--frames N] [--seed N]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

WARM_UP = 0.2            # share of the run before memory is compared
MAX_GROWTH_KB = 1024
MAX_ACTIVE_OBJECTS = 2000
MAX_RUN_SECONDS = 600    # game time; a run stuck for ten minutes has stopped ending


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--frames", type=int, default=216000)
    ap.add_argument("--seed", type=int, default=20261223)
    args = ap.parse_args()

    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        trace = os.path.join(tmp, "trace.jsonl")
        cmd = [args.binary, "--headless", "--bot", "--frames", str(args.frames), "--seed", str(args.seed),
               "--summary", "--trace", trace, "--data-dir", os.path.join(tmp, "data")]
        env = dict(os.environ, ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
        started = time.time()
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
        samples = []  # (trace bytes written, rss)

        def sample():
            while proc.poll() is None:
                kb = rss_kb(proc.pid)
                if kb is not None:
                    try:
                        written = os.path.getsize(trace)
                    except OSError:
                        written = 0
                    samples.append((written, kb))
                time.sleep(0.1)

        sampler = threading.Thread(target=sample)
        sampler.start()
        out, err = proc.communicate()
        sampler.join()
        wall = time.time() - started
        if proc.returncode != 0:
            print(err[-4000:], file=sys.stderr)
            sys.exit(f"soak: the game exited with {proc.returncode}")

        # The trace grows at a steady rate per frame, so its size places each sample in game time.
        total = os.path.getsize(trace)
        after = [kb for written, kb in samples if written >= WARM_UP * total]
        active = []
        with open(trace) as f:
            for line in f:
                active.append(json.loads(line).get("activeObjects", 0))
    frames_played = len(active)

    if frames_played != args.frames:
        failures.append(f"{frames_played} frames traced, {args.frames} asked for")
    if len(after) < 5:
        failures.append(f"only {len(after)} memory samples after the warm-up")
    else:
        growth = max(after) - after[0]
        print(f"soak: resident memory {after[0]} KB after the warm-up, at most {max(after)} KB later "
              f"(+{growth} KB, limit {MAX_GROWTH_KB} KB), {len(samples)} samples")
        if growth > MAX_GROWTH_KB:
            failures.append(f"resident memory grew by {growth} KB after the warm-up")
    warm = active[int(WARM_UP * len(active)):] or [0]
    first = active[:int(WARM_UP * len(active))] or [0]
    print(f"soak: active objects at most {max(first)} in the warm-up, {max(warm)} after it")
    if max(active) > MAX_ACTIVE_OBJECTS:
        failures.append(f"{max(active)} active objects (limit {MAX_ACTIVE_OBJECTS})")

    errors = [line for line in err.splitlines() if "[error]" in line.lower()]
    if errors:
        failures.append(f"{len(errors)} error lines, the first: {errors[0]}")

    summary = json.loads(out.strip().splitlines()[-1])
    runs = summary.get("runs", [])
    ended = [r for r in runs if r.get("endCause")]
    causes = sorted({r.get("endCause") for r in ended})
    print(f"soak: {frames_played} frames in {wall:.0f} s of wall time; {len(runs)} runs, {len(ended)} ended "
          f"({', '.join(causes) or 'none'}), best {summary.get('best')}")
    for i, r in enumerate(runs):
        if r.get("endCause") not in (None, "enemy", "fall"):
            failures.append(f"run {i} ended by {r.get('endCause')!r}")
        if r.get("seconds", 0) > MAX_RUN_SECONDS:
            failures.append(f"run {i} went on for {r['seconds']:.0f} s of game time without ending")
    if len(ended) < 2:
        failures.append(f"only {len(ended)} runs ended in an hour of play")

    for f in failures:
        print("soak: FAILED: " + f, file=sys.stderr)
    if failures:
        sys.exit(1)
    print("soak: passed")


if __name__ == "__main__":
    main()
