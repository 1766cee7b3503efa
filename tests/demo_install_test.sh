#!/usr/bin/env bash
# Installs into a scratch prefix and starts the scene demo through its launcher,
# as a user whose home is a fresh folder (run through with_xvfb.sh and
# with_window_manager.sh). P must save the camera into the user's demo folder.
# Usage: demo_install_test.sh BUILD_DIR APPLICATION_ID
set -u
build=$1 id=$2
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "install"
for f in bin/vorlak-scene-demo libexec/vorlak/vorlak-scene-demo share/vorlak/SceneDemo/planet.png \
         share/vorlak/SceneDemo/marker8.bmp share/vorlak/SceneDemo/lato_24.txt \
         share/vorlak/SceneDemo/lato_24.bmp share/applications/$id.desktop \
         share/icons/hicolor/64x64/apps/$id.png share/icons/hicolor/128x128/apps/$id.png \
         share/icons/hicolor/256x256/apps/$id.png share/man/man6/vorlak-scene-demo.6 bin/vorlak; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
done
grep -q '^Exec=vorlak-scene-demo$' "$prefix/share/applications/$id.desktop" || fail "desktop entry"
grep -q "^Icon=$id\$" "$prefix/share/applications/$id.desktop" || fail "the desktop entry's icon is not $id"
mkdir -p "$work/home" "$work/elsewhere"
cd "$work/elsewhere"
HOME="$work/home" XDG_DATA_HOME= "$prefix/bin/vorlak-scene-demo" >/dev/null 2>&1 &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vorlak scene demo$' | head -1)
[ -n "$window" ] || fail "the installed demo shows no window"
data="$work/home/.local/share/vorlak-scene-demo"
[ -L "$data/SceneDemo" ] || fail "no demo folder in the user's home"
sleep 1
xdotool windowfocus --sync "$window" key p
for i in $(seq 1 50); do [ -s "$data/camera.node" ] && break; sleep 0.1; done
[ "$(stat -c %s "$data/camera.node" 2>/dev/null)" = 42 ] || fail "P saved no camera.node in $data"
xdotool key Escape
for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
wait $pid
status=$?
pid=
[ $status -eq 0 ] || fail "exit status $status"
echo "ok: installed, started through the launcher, saved its camera, ended with status 0"
