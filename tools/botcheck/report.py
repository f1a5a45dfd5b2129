#!/usr/bin/env python3
"""Runs the bot on several seeds (at most 5 at a time) and prints the report:
per seed the best score, the level kinds reached, the lives and how each
ended; the median best; the seeds with at least five level kinds; every
death for which the bot's model saw no surviving move; and every life whose
score stood still for more than a minute of play (a bot caught in place).
Exits 1 when the median best is under 100, fewer than eight seeds reach five
level kinds, or a life got stuck.

usage: report.py BOTCHECK_BINARY [--seeds N] [--frames F] [--continue] [--json FILE]
"""
import argparse
import concurrent.futures
import json
import statistics
import subprocess
import sys

MEDIAN_BEST = 100
KINDS = 5
SEEDS_WITH_KINDS = 8   # of every ten
STUCK_SECONDS = 60   # game time without a point


def play(binary, seed, frames, take_continue):
    cmd = [binary, str(seed), str(frames)] + (["--continue"] if take_continue else [])
    out = subprocess.run(cmd, capture_output=True, text=True, check=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--seeds", type=int, default=10)
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--frames", type=int, default=36000)
    ap.add_argument("--continue", dest="take_continue", action="store_true")
    ap.add_argument("--json")
    args = ap.parse_args()
    seeds = list(range(args.first_seed, args.first_seed + args.seeds))
    with concurrent.futures.ThreadPoolExecutor(max_workers=5) as pool:
        results = list(pool.map(lambda s: play(args.binary, s, args.frames, args.take_continue), seeds))

    bests, wide, unfair, stuck = [], 0, [], []
    print(f"{'seed':>4} {'best':>5} {'kinds':>5} {'lives':>5}  how the lives ended")
    for r in results:
        kinds = []
        for run in r["runs"]:
            for k in run["levelKinds"]:
                if k not in kinds:
                    kinds.append(k)
        ends = []
        for i, run in enumerate(r["runs"]):
            if run.get("frozenSeconds", 0) > STUCK_SECONDS:
                stuck.append((r["seed"], i + 1, run))
            if not run["ended"]:
                ends.append(f"{run['score']} (alive)")
                continue
            what = run["endCause"] + (":" + run["hazard"] if run["hazard"] else "")
            if not run["sawSurvivingMove"]:
                what += "!"
                unfair.append((r["seed"], i + 1, run))
            ends.append(f"{run['score']} {what}")
        bests.append(r["best"])
        if len(kinds) >= KINDS:
            wide += 1
        print(f"{r['seed']:>4} {r['best']:>5} {len(kinds):>5} {len(r['runs']):>5}  " + ", ".join(ends))
    median = statistics.median(bests)
    print(f"median best {median:g}; seeds with at least five level kinds: {wide} of {len(results)}")
    if unfair:
        # Doomed for a few frames only: the model saw a way out just before and
        # was wrong about the hazard (the bot's fault). Doomed for longer: the
        # bot was cornered, by the content or by its own earlier choices.
        print("deaths with no surviving move in the bot's model at that moment (marked ! above):")
        for seed, life, run in unfair:
            kind = run["levelKinds"][-1] if run["levelKinds"] else "?"
            why = "model missed the hazard" if run["doomedFrames"] < 6 else "cornered"
            print(f"  seed {seed} life {life}: {run['endCause']} {run['hazard']} in {kind} at score {run['score']},"
                  f" no way out for {run['doomedFrames']} frames ({why})")
    else:
        print("no death without a surviving move")
    longest = max((run.get("frozenSeconds", 0) for r in results for run in r["runs"]), default=0)
    if stuck:
        print(f"lives whose score stood still for more than {STUCK_SECONDS} s of play (the bot is caught in place):")
        for seed, life, run in stuck:
            kind = run["levelKinds"][-1] if run["levelKinds"] else "?"
            print(f"  seed {seed} life {life}: {run['frozenSeconds']:.0f} s at score {run['score']} in {kind}")
    else:
        print(f"no life stuck: the longest stretch without a point is {longest:.0f} s of play")
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f)
    met = median >= MEDIAN_BEST and wide * 10 >= SEEDS_WITH_KINDS * len(results) and not stuck
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
