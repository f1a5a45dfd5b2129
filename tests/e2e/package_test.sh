#!/usr/bin/env bash
# The .deb a Linux player installs: built from this build folder with CPack,
# unpacked into a scratch root, its binary run from another directory (and
# from a moved prefix) on its installed data, and its desktop entry and
# AppStream metadata checked by the desktop's own validators.
# usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$dir/pkg" >"$dir/cpack.log" 2>&1 || { cat "$dir/cpack.log"; fail "cpack failed"; }
deb=$(ls "$dir"/pkg/*.deb)

# The dependencies are the libraries the binary links (dpkg-shlibdeps), as Debian's packages.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libsdl2-2.0-0 libopenal1 libgl1; do
  [[ ", $depends," == *", $lib"[\ ,]* ]] || fail "Depends lacks $lib: $depends"
done
if dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -qv '^\./$'; then
  fail "files outside /usr: $(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/')"
fi

root=$dir/root
dpkg-deb -x "$deb" "$root"
usr=$root/usr
id=$(basename "$(ls "$usr"/share/applications/*.desktop)" .desktop)
desktop-file-validate "$usr/share/applications/$id.desktop"
# --no-net: the screenshots' addresses are not fetched (this machine has no web).
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" >"$dir/as.log" 2>&1 ||
  { cat "$dir/as.log"; fail "appstreamcli refuses the metadata"; }
grep -q "^Icon=$id$" "$usr/share/applications/$id.desktop" || fail "the desktop entry names another icon"
grep -q "^Exec=updraft$" "$usr/share/applications/$id.desktop" || fail "the desktop entry runs another program"
# The game's window names itself by the same id, so the desktop ties it to the entry.
grep -q "^StartupWMClass=$id$" "$usr/share/applications/$id.desktop" || fail "the entry expects another window class"
grep -qa "$id" "$usr/bin/updraft" || fail "the binary does not name its window $id"
for size in 16 32 48 64 128 256 512; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  # The PNG header holds the width and height as big-endian words at 16 and 20.
  [ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ')" == " 0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))" ] ||
    fail "$png is not ${size}x${size}"
done

# From another working directory, with nothing pointing at the source tree.
mkdir -p "$dir/elsewhere" "$dir/home"
run() { (cd "$dir/elsewhere" && env -u UPDRAFT_ASSET_ROOT HOME="$dir/home" XDG_DATA_HOME="$dir/home/data" "$@"); }
out=$(run "$usr/bin/updraft" --headless --bot --seconds 60 --summary)
[[ "$out" == *'{"frames":3600,'*'"runs":[{"score":'* ]] || fail "the installed game did not play: $out"

# A moved prefix finds its data beside the binary too, and it is that data the
# game reads: with a content file gone it stops, naming the moved copy.
mv "$usr" "$root/moved"
run "$root/moved/bin/updraft" --headless --frames 60 >/dev/null || fail "the moved prefix does not run"
rm "$root/moved/share/updraft/content/ui.json"
if err=$(run "$root/moved/bin/updraft" --headless --frames 60 2>&1 >/dev/null); then
  fail "ran without its content file (it read another copy)"
fi
[[ "$err" == *"$root/moved/share/updraft/content/ui.json"* ]] || fail "the error names another copy: $err"
echo "package test: $(basename "$deb") installs, plays from its own data, validates; Depends: $depends"
