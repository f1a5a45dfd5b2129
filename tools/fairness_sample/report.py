#!/usr/bin/env python3
"""Plays N seeds with the bot (at most 4 at a time) and adds up what the
layouts in view showed (app/layout_sample.h): platforms with no standing
room beside still hazards, landing windows under two frame steps, and gaps
out of reach once those are taken out. Prints the figures, the narrowest
window seen and examples of every finding (seed, height, what is there).
Exits 1 when any of the three figures is above 0.

usage: report.py SAMPLE_BINARY [N] [--seconds S] [--first-seed K] [--jobs J] [--json FILE]
"""
import argparse
import concurrent.futures
import json
import subprocess
import sys
import time


def play(binary, seed, seconds):
    out = subprocess.run([binary, str(seed), str(seconds)], capture_output=True, text=True)
    if out.returncode != 0:
        return {"seed": seed, "error": (out.stderr or out.stdout).strip()[-300:]}
    return json.loads(out.stdout.strip().splitlines()[-1])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("seeds", nargs="?", type=int, default=10)
    ap.add_argument("--seconds", type=float, default=600)
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--json")
    args = ap.parse_args()
    if args.seeds < 1 or args.jobs < 1 or args.seconds <= 0:
        ap.error("N, --jobs and --seconds must be above 0")
    seeds = list(range(args.first_seed, args.first_seed + args.seeds))
    start = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda s: play(args.binary, s, args.seconds), seeds))
    took = time.monotonic() - start

    failed = [r for r in results if "error" in r]
    good = [r for r in results if "error" not in r]
    total = {k: sum(r[k] for r in good) for k in ("platforms", "noStandingRoom", "narrowWindows", "outOfReach",
                                                  "crossedInFlight")}
    seeds_with_gaps = sum(1 for r in good if r["outOfReach"])
    windows = [r["narrowestWindow"] for r in good if r["narrowestWindow"] > 0]
    if good:
        print(f"rules from the game's objects: {json.dumps(good[0]['rules'])}")
    print(f"{len(good)} seeds of {args.seconds:g} s played in {took:.0f} s; {total['platforms']} launching platforms judged")
    print(f"  platforms with no standing room beside a still hazard: {total['noStandingRoom']}")
    print(f"  landing windows under two frame steps:                 {total['narrowWindows']}")
    print(f"  gaps out of reach once those are taken out:            {total['outOfReach']}"
          f" (in {seeds_with_gaps} seeds; {total['crossedInFlight']} more were crossed in a flight)")
    if windows:
        print(f"  narrowest landing window seen: {min(windows):.4f} units")
    shown = 0
    for r in good:
        for e in r["examples"]:
            if shown == 0:
                print("examples:")
            shown += 1
            if shown > 40:
                break
            size = (f"window {e['width']:.3f}" if e["kind"] == "narrowWindow" else
                    f"rise {e['rise']:.2f}, across {e['across']:.2f}" if e["kind"] == "outOfReach" else "no room")
            print(f"  seed {r['seed']} height {e['y']:.2f} x {e['x']:.2f}: {e['kind']} ({size}): {e['what']}")
    for r in failed:
        print(f"seed {r['seed']} failed: {r['error']}")
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f)
    bad = total["noStandingRoom"] + total["narrowWindows"] + total["outOfReach"]
    return 1 if bad or failed else 0


if __name__ == "__main__":
    sys.exit(main())
