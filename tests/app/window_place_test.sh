#!/usr/bin/env bash
# The desktop window opens where the player left it (kept in the
# preferences), falls back to the default place and size when the stored
# ones are unusable, and two copies of the game may run at once on one data
# directory. usage: window_place_test.sh UPDRAFT XVFB_RUN
set -euo pipefail
updraft=$1
xvfb=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "window place test: $*" >&2; exit 1; }
screen="-screen 0 1280x1024x24"
# A window for a few frames on data directory $1 (more options after it).
play() {
  local data=$1
  shift
  "$xvfb" -a -s "$screen" "$updraft" --frames 20 --data-dir "$data" "$@" >/dev/null
}
rect() { { grep -sE '^Window(X|Y|Width|Height)=' "$1/prefs.txt" || true; } | sort | tr '\n' ' '; }

# A first launch opens at the default, centred, and remembers that.
mkdir "$dir/fresh"
play "$dir/fresh"
default=$(rect "$dir/fresh")
[ -n "$default" ] || fail "nothing remembered: $(cat "$dir/fresh/prefs.txt" 2>/dev/null)"

# Moved and resized last time: it opens there again, and other preferences stay.
mkdir "$dir/moved"
printf 'isAudioOn=0\nWindowX=100\nWindowY=40\nWindowWidth=300\nWindowHeight=600\n' >"$dir/moved/prefs.txt"
play "$dir/moved"
[ "$(rect "$dir/moved")" == "WindowHeight=600 WindowWidth=300 WindowX=100 WindowY=40 " ] ||
  fail "not reopened where it was: $(rect "$dir/moved")"
grep -q '^isAudioOn=0$' "$dir/moved/prefs.txt" || fail "another preference was lost"
# A size asked for on the command line wins over the remembered one; the place stays.
play "$dir/moved" --window 360x640
[ "$(rect "$dir/moved")" == "WindowHeight=640 WindowWidth=360 WindowX=100 WindowY=40 " ] ||
  fail "--window did not win: $(rect "$dir/moved")"

# A place off every display (a monitor unplugged) and a damaged size: the default again.
for stored in 'WindowX=5000\nWindowY=40\nWindowWidth=450\nWindowHeight=800' \
              'WindowX=100\nWindowY=-900\nWindowWidth=-3\nWindowHeight=99999999' \
              'WindowX=100\nWindowY=40\nWindowWidth=lots\nWindowHeight=600'; do
  rm -rf "$dir/bad" && mkdir "$dir/bad"
  printf "$stored\n" >"$dir/bad/prefs.txt"
  play "$dir/bad"
  [ "$(rect "$dir/bad")" == "$default" ] || fail "stored $(printf "$stored" | tr '\n' ' ') gave $(rect "$dir/bad"), not $default"
done

# Two copies at once on one data directory, both with the bot playing: both
# run to the end and leave sound saves and preferences.
mkdir "$dir/two"
play "$dir/two" --bot --frames 300 &
first=$!
play "$dir/two" --bot --frames 300 || fail "the second copy failed"
wait "$first" || fail "the first copy failed"
[ -z "$(ls "$dir/two" | grep -E '\.damaged$' || true)" ] || fail "damaged files: $(ls "$dir/two")"
[ -n "$(rect "$dir/two")" ] || fail "no window remembered by two copies"
# Without --data-dir a player's window keeps its preferences under XDG_DATA_HOME.
mkdir -p "$dir/xdg" "$dir/home"
XDG_DATA_HOME="$dir/xdg" HOME="$dir/home" "$xvfb" -a -s "$screen" "$updraft" --frames 20 >/dev/null
[ -n "$(rect "$dir/xdg/Updraft")" ] || fail "no preferences under XDG_DATA_HOME: $(find "$dir/xdg" "$dir/home")"
echo "window place test: reopened where left, default when unusable ($default), two copies fine"
