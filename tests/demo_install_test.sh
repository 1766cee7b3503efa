#!/usr/bin/env bash
# Installs into a scratch prefix and starts the scene demo through its launcher,
# as a user whose home is a fresh folder (run through with_xvfb.sh and
# with_window_manager.sh). P must save the camera into the user's demo folder.
# A SceneDemo folder left in the demo's folder is moved aside whole, replaced by
# the link.
# Usage: demo_install_test.sh BUILD_DIR APPLICATION_ID
set -u
id=$2
. "$(dirname "$0")/install_common.sh" "$1"
expectInstalled bin/vorlak-scene-demo libexec/vorlak/vorlak-scene-demo share/vorlak/SceneDemo/planet.png \
         share/vorlak/SceneDemo/marker8.bmp share/vorlak/SceneDemo/lato_24.txt \
         share/vorlak/SceneDemo/lato_24.bmp share/applications/$id.desktop \
         share/icons/hicolor/64x64/apps/$id.png share/icons/hicolor/128x128/apps/$id.png \
         share/icons/hicolor/256x256/apps/$id.png share/man/man6/vorlak-scene-demo.6 bin/vorlak
expectDesktopEntry "$id" vorlak-scene-demo
data="$work/home/.local/share/vorlak-scene-demo"
mkdir -p "$data/SceneDemo"
echo mine >"$data/SceneDemo/note.txt"
startLauncher vorlak-scene-demo '^Vorlak scene demo$'
[ -L "$data/SceneDemo" ] || fail "no demo folder in the user's home"
[ "$(cat "$data/SceneDemo.old/note.txt" 2>/dev/null)" = mine ] || fail "the old SceneDemo folder is not kept whole"
grep -q "moved aside to $data/SceneDemo.old" "$work/stderr" || fail "the move is not told: $(cat "$work/stderr")"
sleep 1
xdotool windowfocus --sync "$window" key p
for i in $(seq 1 50); do [ -s "$data/camera.node" ] && break; sleep 0.1; done
[ "$(stat -c %s "$data/camera.node" 2>/dev/null)" = 42 ] || fail "P saved no camera.node in $data"
xdotool key Escape
expectEndWithStatusZero
echo "ok: installed, started through the launcher, saved its camera, ended with status 0"
