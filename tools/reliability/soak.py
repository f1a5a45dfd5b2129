#!/usr/bin/env python3
"""One hour of game time, headless, with the bot: checks that resident memory
grows at most 1 MB after the warm-up, that the live objects stay bounded, that
no error line is logged, that the character keeps dying (each run ends by
"enemy" or "fall") and that, while it plays, the score never stands still for
more than a minute: a bot caught bouncing in place fails the soak instead of
idling through it.

The bot plays each life to lose once it has scored LOSE_AT points: it seldom
dies by itself, and a soak must see runs end (game over, the continue, play
again) as well as long climbs through the level kinds.

    soak.py UPDRAFT_BINARY [--frames N] [--seed N] [--lose-at POINTS]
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
STUCK_SECONDS = 60       # game time in play without a point: the bot is caught in place
MIN_DEATHS = 2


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
    ap.add_argument("--lose-at", type=int, default=150)
    args = ap.parse_args()

    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        trace = os.path.join(tmp, "trace.jsonl")
        cmd = [args.binary, "--headless", "--bot", "--bot-lose-at", str(args.lose_at), "--frames", str(args.frames),
               "--seed", str(args.seed),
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
        # The longest stretch of frames in play (a character on screen) with the score standing still.
        frozen, longest, longest_at, last_score = 0, 0, (0, 0), None
        with open(trace) as f:
            for line in f:
                frame = json.loads(line)
                active.append(frame.get("activeObjects", 0))
                if frame.get("scene") != "LevelVertical" or not frame.get("player"):
                    continue
                score = frame.get("score")
                frozen = frozen + 1 if score == last_score else 0
                last_score = score
                if frozen > longest:
                    longest, longest_at = frozen, (frame.get("frame", 0), score)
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
    deaths = [d for r in runs for d in r.get("deaths", [])]
    print(f"soak: {len(deaths)} deaths ({', '.join(sorted({d.get('cause') for d in deaths})) or 'none'}); "
          f"the longest stretch in play without a point {longest / 60:.0f} s (limit {STUCK_SECONDS} s)")
    for i, r in enumerate(runs):
        if r.get("endCause") not in (None, "enemy", "fall"):
            failures.append(f"run {i} ended by {r.get('endCause')!r}")
    for d in deaths:
        if d.get("cause") not in ("enemy", "fall"):
            failures.append(f"a death by {d.get('cause')!r}")
    if longest > STUCK_SECONDS * 60:
        failures.append(f"the score stood still at {longest_at[1]} for {longest / 60:.0f} s of play "
                        f"(up to frame {longest_at[0]}): the bot is caught in place")
    if len(deaths) < MIN_DEATHS:
        failures.append(f"only {len(deaths)} deaths in an hour of play")

    for f in failures:
        print("soak: FAILED: " + f, file=sys.stderr)
    if failures:
        sys.exit(1)
    print("soak: passed")


if __name__ == "__main__":
    main()
