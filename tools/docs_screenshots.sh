#!/usr/bin/env bash
# Renders the screenshots under docs/screenshots/ with `updraft --screenshot`
# under Xvfb, at 450x800 and 720x1280: the menu, the loading screen, the
# first-time info panel, play in a later level kind, a game over with a new
# best and the continue's countdown; and a hit: the flash, the tumble and the
# page that names the hazard; the pause screen and the countdown of its
# resume; the line at the best score's height, ahead and just passed (with
# the banner of a new level kind); a closing trap pair, breakables the pool
# has handed out again, a wings flight crossing a side edge, and the tip of
# a first meeting (the start's platforms). The play is the built-in bot's run of a
# fixed seed; a screenshot run steps 1/60 s a frame like a headless one, so
# the frames to take are read from a headless trace of that run first.
# Usage: tools/docs_screenshots.sh UPDRAFT_BINARY [OUT_DIR]
set -euo pipefail
bin=${1:?usage: tools/docs_screenshots.sh UPDRAFT_BINARY [OUT_DIR]}
out=${2:-docs/screenshots}
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ALSOFT_DRIVERS=null
# The bot plays each life to lose from 60 points, so the first loss comes within the frames.
run=(--bot --seed 7 --bot-lose-at 60)

# A data directory in which the info panel has been seen once already.
"$bin" --headless --scene LevelVertical --frames 2 --data-dir "$scratch/seen" >/dev/null
# The first-meeting tips come once per install: every shot but first-tip's
# is taken on a data directory where all of them were seen.
cp -r "$scratch/seen" "$scratch/tips"
grep -v '^TipSeen\.' "$scratch/seen/prefs.txt" >"$scratch/tips/prefs.txt" || true
cp "$scratch/tips/prefs.txt" "$scratch/seen/prefs.txt"
python3 - "$(dirname "$0")/../content/ui.json" >>"$scratch/seen/prefs.txt" <<'PY'
import json, sys
for kind in json.load(open(sys.argv[1]))["tips"]:
    print("TipSeen.%s=1" % kind)
PY
cp -r "$scratch/seen" "$scratch/trace"
"$bin" --headless "${run[@]}" --frames 15000 --data-dir "$scratch/trace" --trace "$scratch/run.jsonl" >/dev/null
# loading: the frame before the game scene is there; play: two seconds into
# the third level kind; game over: half a second after the page shows; countdown:
# half a second into the continue's freeze.
read -r loading play over countdown < <(python3 - "$scratch/run.jsonl" <<'PY'
import json, sys
loading = play = over = countdown = None
kinds, frozen = [], False
for line in open(sys.argv[1]):
    d = json.loads(line)
    f = d["frame"]
    if loading is None and d["scene"] == "LevelVertical":
        loading = f - 1
    if d["levelName"] and (not kinds or kinds[-1] != d["levelName"]):
        kinds.append(d["levelName"])
        if len(kinds) == 3 and play is None:
            play = f + 120
    # The page pops in a second after the loss, with the new-best sound.
    if over is None and any(e.get("name") == "NewBest" for e in d["events"]):
        over = f + 30
    if countdown is None and over is not None and d["timeScale"] == 0:
        countdown = f + 30
if None in (loading, play, over, countdown):
    sys.exit("docs_screenshots: the bot's run did not reach every screen")
print(loading, play, over, countdown)
PY
)

# A run steered into a spike of the first tiles: the hit comes at frame 407
# (the flash), the page a second later.
printf '%s\n' '1 key right down' '50 key right up' '51 key left down' '77 key left up' '79 key right down' \
  '113 key right up' '134 key left down' '149 key left up' '164 key left down' '207 key left up' '237 key left down' \
  '248 key left up' '251 key left down' '299 key left up' '316 key right down' '367 key right up' \
  '379 key left down' >"$scratch/hit.input"
hit=(--scene LevelVertical --input "$scratch/hit.input")
# Escape pauses a run at frame 20 and resumes it at frame 80, through the countdown.
printf '20 key escape down\n22 key escape up\n80 key escape down\n82 key escape up\n' >"$scratch/pause.input"
pause=(--scene LevelVertical --input "$scratch/pause.input")

# A best of 3 kept from an earlier run, then the bot climbs past it: the
# line at the best's height ahead, then passed (its sparkles) under the
# banner of the next level kind.
cp -r "$scratch/seen" "$scratch/best"
"$bin" --headless --bot --bot-lose-at 3 --no-continue --seed 7 --frames 4000 --data-dir "$scratch/best" >/dev/null
cp -r "$scratch/best" "$scratch/best-trace"
climb=(--bot --seed 7 --scene LevelVertical)
"$bin" --headless "${climb[@]}" --frames 4000 --data-dir "$scratch/best-trace" --trace "$scratch/best.jsonl" >/dev/null
read -r ahead passed < <(python3 - "$scratch/best.jsonl" <<'PY'
import json, sys
ahead = passed = None
for line in open(sys.argv[1]):
    d = json.loads(line)
    if d["best"] > 0 and ahead is None and d["score"] == d["best"]:
        ahead = d["frame"] + 40
    if d["best"] > 0 and passed is None and d["score"] == d["best"] + 1:
        passed = d["frame"] + 8
if None in (ahead, passed):
    sys.exit("docs_screenshots: the climb did not pass the best")
print(ahead, passed)
PY
)

shot() {  # name size frames [fresh] [options...]
  local name=$1 size=$2 frames=$3
  shift 3
  local dir="$scratch/$name-$size"
  if [ "${1:-}" = fresh ]; then mkdir "$dir"; shift
  elif [ "${1:-}" = best ]; then cp -r "$scratch/best" "$dir"; shift
  elif [ "${1:-}" = tips ]; then cp -r "$scratch/tips" "$dir"; shift
  else cp -r "$scratch/seen" "$dir"; fi
  if ! xvfb-run -a -s "-screen 0 1600x1600x24" "$bin" --window "$size" --data-dir "$dir" --frames "$frames" \
      --screenshot "$out/$name-$size.png" "$@" >"$dir.log" 2>&1; then
    echo "docs_screenshots: $name at $size failed:" >&2
    cat "$dir.log" >&2
    return 1
  fi
}

# The daily climb of one day: earlier days in the history, then a best run
# that plays to lose from 12 points, whose ghost the next session plays
# against. Frames: the ghost a moment before its run ended (the two part
# once it played to lose), and the game over with SHARE of a run that ends
# at 15 points.
daily=(--daily 2027-01-03 --no-continue)
cp -r "$scratch/seen" "$scratch/dailyseen"
mkdir -p "$scratch/dailyseen/daily"
for day in 2027-01-02:57 2027-01-01:31 2026-12-30:12; do
  printf 'updraft daily record 1\n%s\n%s\n' "${day%%:*}" "${day##*:}" > "$scratch/dailyseen/daily/${day%%:*}.best"
done
"$bin" --headless --bot "${daily[@]}" --bot-lose-at 12 --frames 6000 --data-dir "$scratch/dailyseen" --summary \
  > "$scratch/ghost.json"
cp -r "$scratch/dailyseen" "$scratch/dailytrace"
"$bin" --headless --bot "${daily[@]}" --bot-lose-at 15 --frames 8000 --data-dir "$scratch/dailytrace" \
  --trace "$scratch/daily.jsonl" >/dev/null
read -r ghost dailyover < <(python3 - "$scratch/ghost.json" "$scratch/daily.jsonl" <<'PY'
import json, sys
runs = json.loads(open(sys.argv[1]).read().strip().splitlines()[-1])["runs"]
if not runs or not runs[0]["deaths"]:
    sys.exit("docs_screenshots: the ghost's run did not end")
over = None
for line in open(sys.argv[2]):
    d = json.loads(line)
    if over is None and any(e.get("name") == "NewBest" for e in d["events"]):
        over = d["frame"] + 30
if over is None:
    sys.exit("docs_screenshots: the daily run did not end with a new best")
print(runs[0]["deaths"][0]["frame"] - 6, over)
PY
)

dailyshot() {  # name size frames [options...]: a shot on a copy of the daily data
  local name=$1 size=$2 frames=$3
  shift 3
  local dir="$scratch/$name-$size"
  cp -r "$scratch/dailyseen" "$dir"
  if ! xvfb-run -a -s "-screen 0 1600x1600x24" "$bin" --window "$size" --data-dir "$dir" --frames "$frames" \
      --screenshot "$out/$name-$size.png" "$@" >"$dir.log" 2>&1; then
    echo "docs_screenshots: $name at $size failed:" >&2
    cat "$dir.log" >&2
    return 1
  fi
}

# Moments the play test found false, mended: a trap pair closing, the
# breakables once the pool has handed them out again, a wings flight
# crossing a side edge. The first two come from a content root whose
# progression begins with the level kind that shows them.
kind_root() {  # KIND: a copy of content/ whose levels begin with KIND
  local root="$scratch/root-$1"
  mkdir -p "$root"
  cp -r content "$root/content"
  ln -s "$PWD/assets" "$root/assets"
  python3 - "$root/content/levels.json" "$1" <<'PY'
import json, sys
path, kind = sys.argv[1], sys.argv[2]
d = json.load(open(path))
kinds = d["levels"]
i = [k["name"] for k in kinds].index(kind)
kinds[0], kinds[i] = kinds[i], kinds[0]
json.dump(d, open(path, "w"), indent=2)
PY
  echo "$root"
}
trap_root=$(kind_root TrapLevel)
break_root=$(kind_root BreakableLevelL2)
# The wings flight: the first frame of one in which the character crosses a side edge.
wrap=$(python3 - "$scratch/run.jsonl" <<'PY'
import json, sys
flying = False
for line in open(sys.argv[1]):
    d = json.loads(line)
    for e in d["events"]:
        if e.get("type") == "pickup" and e.get("powerUp") == "wings":
            flying = True
        if e.get("type") == "flightEnd":
            flying = False
    p = d["player"]
    if flying and p and abs(p["x"] - d["camera"]["x"]) > 4.6:
        print(d["frame"] + 2)
        break
else:
    sys.exit("docs_screenshots: the bot's run has no wings flight at an edge")
PY
)

pids=()
for size in 390x844 450x800 720x1280; do
  # A tap on DAILY (x from the left, y from the bottom of the window).
  read -r w h <<<"${size/x/ }"
  printf '30 down 1 %d %d\n32 up 1\n' $((w / 2)) $((h * 335 / 1000)) > "$scratch/tap-daily-$size.txt"
  dailyshot daily-panel "$size" 70 --daily 2027-01-03 --input "$scratch/tap-daily-$size.txt" & pids+=($!); sleep 1
  dailyshot daily-ghost "$size" "$ghost" --bot "${daily[@]}" & pids+=($!); sleep 1
  dailyshot daily-game-over "$size" "$dailyover" --bot "${daily[@]}" --bot-lose-at 15 & pids+=($!); sleep 1
done
for size in 450x800 720x1280; do
  shot menu "$size" 90 & pids+=($!); sleep 1
  shot loading "$size" "$loading" "${run[@]}" & pids+=($!); sleep 1
  shot how-to-play "$size" 90 fresh --scene LevelVertical & pids+=($!); sleep 1
  shot play "$size" "$play" "${run[@]}" & pids+=($!); sleep 1
  shot game-over "$size" "$over" "${run[@]}" & pids+=($!); sleep 1
  shot countdown "$size" "$countdown" "${run[@]}" & pids+=($!); sleep 1
  shot pause "$size" 60 "${pause[@]}" & pids+=($!); sleep 1
  shot first-tip "$size" 60 tips --scene LevelVertical & pids+=($!); sleep 1
  shot pause-resume "$size" 120 "${pause[@]}" & pids+=($!); sleep 1
  shot best-line "$size" "$ahead" best "${climb[@]}" & pids+=($!); sleep 1
  shot best-passed "$size" "$passed" best "${climb[@]}" & pids+=($!); sleep 1
  shot hit-flash "$size" 408 "${hit[@]}" & pids+=($!); sleep 1
  shot hit-tumble "$size" 424 "${hit[@]}" & pids+=($!); sleep 1
  shot hit-game-over "$size" 500 "${hit[@]}" & pids+=($!); sleep 1
  UPDRAFT_ASSET_ROOT=$trap_root shot trap-pair "$size" 1150 --bot --seed 7 & pids+=($!); sleep 1
  UPDRAFT_ASSET_ROOT=$break_root shot breakables-reused "$size" 2300 --bot --seed 7 & pids+=($!); sleep 1
  shot wings-at-edge "$size" "$wrap" "${run[@]}" & pids+=($!); sleep 1
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
[ $status -eq 0 ] && ls "$out"
exit $status
