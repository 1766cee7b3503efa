#!/usr/bin/env bash
# Full screen on the real binary under Xvfb at 1920 x 1080 with a window manager
# (run through with_xvfb.sh and with_window_manager.sh):
#  1. --fullscreen: the window covers the screen; the screenshot shows black bars
#     240 pixels wide left and right and the menu, 1440 x 1080, between them;
#  2. a click on the scaled "1 JOUEUR" button starts a game;
#  3. F11 gives the window back its 1024 x 768, F11 again covers the screen, and
#     F11 once more restores 1024 x 768 with the picture filling the window.
# Usage: screens_full_screen_test.sh VORLAK_BINARY STAGED_IMAGES_DIR SCREENSHOT_DIR
set -u
. "$(dirname "$0")/game_window_common.sh" "$@"
size=$(xdpyinfo | awk '/dimensions:/ {print $2}')
[ "$size" = 1920x1080 ] || fail "the test screen is $size, not 1920x1080"

geometryOf() { xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}'; }
waitForGeometry() {
    for _ in $(seq 1 50); do
        [ "$(geometryOf)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "$2: the window is $(geometryOf), not $1"
}
# Mean brightness (0 to 1) of a box of a screenshot.
mean() { convert "$1" -crop "$2" +repage -colorspace gray -format '%[fx:mean]' info:; }

startGame --fullscreen
waitForGeometry 1920x1080 "--fullscreen"
sleep 1
import -window root "$shots/full-screen-menu.png" || fail "no screenshot"
for bar in 240x1080+0+0 240x1080+1680+0; do
    m=$(mean "$shots/full-screen-menu.png" $bar)
    [ "$m" = 0 ] || fail "the bar $bar is not black (mean $m)"
done
m=$(mean "$shots/full-screen-menu.png" 8x1080+240+0)
awk -v m="$m" 'BEGIN { exit !(m > 0.02) }' || fail "the picture does not start at x 240 (mean $m)"
m=$(mean "$shots/full-screen-menu.png" 8x1080+1672+0)
awk -v m="$m" 'BEGIN { exit !(m > 0.02) }' || fail "the picture does not end at x 1680 (mean $m)"
echo "ok: --fullscreen covers the screen with the picture 1440 x 1080 between black bars"

# "1 JOUEUR" spans logical x 132 to 468 at y 600. Near its right edge, logical
# (460, 600) is screen (240 + 460 x 1.40625, (768 - 600) x 1.40625) = (887, 236);
# read as a stretched window that point would be x 473, off the button.
xdotool mousemove 887 236 mousedown 1
sleep 0.1
xdotool mouseup 1
sleep 0.5
import -window root "$shots/full-screen-game.png" || fail "no screenshot"
# The board of one player, logical x 300 to 500 and y 40 to 440: the playfield picture.
convert "$images/terrain.jpg" -crop 200x300+0+100 +repage -resize 281x422! "$work/terrain.png"
error=$(compare -metric RMSE "$shots/full-screen-game.png[281x422+$((240 + 422))+$((1080 - 619))]" "$work/terrain.png" null: 2>&1 |
    sed 's/.*(\(.*\))/\1/')
awk -v e="$error" 'BEGIN { exit !(e < 0.15) }' || fail "the click on the scaled button started no game (difference $error)"
echo "ok: a click on the scaled \"1 JOUEUR\" starts a game"

xdotool key F11
waitForGeometry 1024x768 "F11 out of full screen"
xdotool key F11
waitForGeometry 1920x1080 "F11 into full screen"
xdotool key F11
waitForGeometry 1024x768 "F11 out of full screen again"
sleep 0.5
import -window "$window" "$shots/full-screen-left.png" || fail "no screenshot"
for corner in 8x8+0+0 8x8+1016+760; do
    m=$(mean "$shots/full-screen-left.png" $corner)
    awk -v m="$m" 'BEGIN { exit !(m > 0) }' || fail "back in the window the picture leaves a black corner at $corner"
done
echo "ok: F11 leaves full screen at 1024 x 768, enters it again and leaves it again"
stopGame
