#!/usr/bin/env bash
# F11 into full screen and back on the real binary, run through with_xvfb.sh with
# or without a window manager: the window covers the screen, then comes back to
# the size it had (1024 x 768, then 800 x 600 after a resize), whether or not a
# window manager gives the old size back by itself (without one, nobody does).
# Usage: screens_leave_full_screen_test.sh VORLAK_BINARY STAGED_IMAGES_DIR
set -u
binary=$1 images=$2
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cp -r "$images" "$work/Images"
cd "$work"
screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')

geometryOf() { xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}'; }
waitForGeometry() {
    for _ in $(seq 1 50); do
        [ "$(geometryOf)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "$2: the window is $(geometryOf), not $1"
}

"$binary" 2>"$work/stderr" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid $pid --name '^04-Vorlak$' | head -1)
[ -n "$window" ] || fail "no window; stderr: $(cat "$work/stderr")"
waitForGeometry 1024x768 "at start"
for size in 1024x768 800x600; do
    if [ $size != 1024x768 ]; then
        # The program may still be putting back the last size: ask again until it holds.
        for _ in $(seq 1 10); do
            xdotool windowsize "$window" ${size%x*} ${size#*x}
            sleep 0.5
            [ "$(geometryOf)" = $size ] && break
        done
        waitForGeometry $size "resized by hand"
    fi
    xdotool windowfocus "$window" key F11
    waitForGeometry "$screen" "F11 from $size"
    xdotool windowfocus "$window" key F11
    waitForGeometry $size "F11 out of full screen"
done
echo "ok: F11 covers the screen and gives the window back its size"
kill $pid
wait $pid 2>/dev/null
pid=
