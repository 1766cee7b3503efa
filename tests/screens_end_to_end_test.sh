#!/usr/bin/env bash
# The whole game from end to end, on the real binary under Xvfb (run through
# with_xvfb.sh), driven with xdotool and checked on screenshots:
#  1. "1 JOUEUR", a hard drop: cells fill the bottom rows, the score changes;
#     Escape shows the menu again, a second Escape ends with status 0;
#  2. "3 JOUEURS": three boards at x 30, 380 and 730, keypad 5 drops player 3's piece;
#  3. a missing picture and a missing font: status 1 and the reason in ERROR.txt.
# Usage: screens_end_to_end_test.sh VORLAK_BINARY STAGED_IMAGES_DIR SCREENSHOT_DIR [DOCS_DIR]
set -u
binary=$1 images=$2 shots=$3 docs=${4:-}
convert=/usr/bin/convert
compare=/usr/bin/compare
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$shots"

# Logical coordinates have y upward from the bottom of the 768-pixel window. The
# button is held over a few frames: a press and release between two frames is not
# seen, as with a real mouse only a tap faster than a frame would be.
click() {
    xdotool mousemove --window "$window" "$1" $((768 - $2)) mousedown 1
    sleep 0.1
    xdotool mouseup 1
}
shot() { import -window "$window" "$shots/$1.png" || fail "no screenshot $1"; }
# Differing pixels of two screenshots inside a logical box (x y width height).
changed() {
    local geometry="$5x$6+$3+$((768 - $4 - $6))"
    "$compare" -metric AE -fuzz 8% "$shots/$1.png[$geometry]" "$shots/$2.png[$geometry]" null: 2>&1 | cut -d' ' -f1
}
startGame() {
    local folder=$1
    cd "$folder" || fail "no folder $folder"
    "$binary" 2>"$folder/stderr.txt" &
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^04-Vorlak$' | head -1)
    [ -n "$window" ] || fail "no window"
    xdotool mousemove --window "$window" 900 700
    sleep 1
}
waitForExit() {
    for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    kill -0 $pid 2>/dev/null && fail "the program did not end"
    wait $pid
    local status=$?
    pid=
    return $status
}

# 1. One player.
mkdir -p "$work/one"
cp -r "$images" "$work/one/Images"
startGame "$work/one"
shot menu
click 300 600
sleep 0.5
shot one-start
xdotool key s
sleep 0.5
shot one-dropped
cells=$(changed one-start one-dropped 300 40 200 40)
[ "$cells" -ge 400 ] || fail "the hard drop filled no bottom cells ($cells pixels changed)"
score=$(changed one-start one-dropped 300 540 200 30)
[ "$score" -ge 20 ] || fail "the score text did not change ($score pixels changed)"
echo "ok: hard drop filled the bottom rows ($cells pixels) and changed the score ($score pixels)"
xdotool mousemove --window "$window" 900 700 key Escape
sleep 0.5
shot menu-again
back=$(changed menu menu-again 0 0 1024 768)
[ "$back" -le 2000 ] || fail "the menu is not back after Escape ($back pixels differ)"
xdotool key Escape
waitForExit || fail "Escape in the menu ended with status $?"
echo "ok: Escape back to the menu, Escape again ends with status 0"

# 2. Three players.
mkdir -p "$work/three"
cp -r "$images" "$work/three/Images"
startGame "$work/three"
click 300 400
sleep 0.3
xdotool key s key h
sleep 0.5
shot three-before-keypad
xdotool key KP_5
sleep 0.5
shot three-players
"$convert" "$images/terrain.jpg" -crop 200x200+0+200 +repage "$work/terrain-bottom.png"
for x in 30 380 730; do
    # The lower half of each board, above the dropped pieces, shows the playfield picture.
    error=$("$compare" -metric RMSE "$shots/three-players.png[200x160+$x+$((768 - 40 - 200))]" \
        "$work/terrain-bottom.png[200x160+0+0]" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
    awk -v e="$error" 'BEGIN { exit !(e < 0.12) }' || fail "no board at x $x (difference $error)"
done
# Player 3's bottom rows before and after keypad 5, so only that key can fill them.
dropped=$(changed three-before-keypad three-players 730 40 200 40)
[ "$dropped" -ge 400 ] || fail "player 3's keypad hard drop filled nothing ($dropped)"
echo "ok: three boards at x 30, 380 and 730; player 3 dropped with the keypad"
xdotool key Escape
sleep 0.3
xdotool key Escape
waitForExit || fail "exit status $?"

# 3. Missing files.
for missing in barre4.png bebas.ttf; do
    mkdir -p "$work/no-$missing"
    cp -r "$images" "$work/no-$missing/Images"
    rm "$work/no-$missing/Images/$missing"
    (cd "$work/no-$missing" && timeout 20 "$binary" 2>"$work/no-$missing/stderr")
    status=$?
    [ $status -eq 1 ] || fail "without $missing: exit status $status"
    grep -qE "Images/$missing: (.*: )?missing\$" "$work/no-$missing/stderr" ||
        fail "without $missing the terminal is not told it is missing: $(cat "$work/no-$missing/stderr")"
    message=$(cat "$work/no-$missing/ERROR.txt")
    case $missing in
        *.png) [ "$message" = "Images/$missing" ] || fail "without $missing: ERROR.txt holds '$message'" ;;
        *.ttf) [[ "$message" == "Images/$missing: FT_New_Face failed"* ]] || fail "without $missing: ERROR.txt holds '$message'"
               grep -qxF "Vorlak: fatal error: $message" "$work/no-$missing/stderr" ||
                   fail "without $missing the terminal does not say what ERROR.txt does: $(cat "$work/no-$missing/stderr")" ;;
    esac
    echo "ok: without $missing the program stops with status 1: $message"
done

# 4. No folder Images where the game starts: a program with the folder beside it
# takes that one; a program with none says where it looked and how to start it.
mkdir -p "$work/elsewhere" "$work/alone"
cp "$binary" "$work/alone/vorlak"
(cd "$work/elsewhere" && timeout 20 "$work/alone/vorlak" 2>"$work/alone/stderr")
status=$?
[ $status -eq 1 ] || fail "with no Images anywhere: exit status $status"
[ "$(cat "$work/elsewhere/ERROR.txt")" = "Images/background1.jpg" ] || fail "with no Images: ERROR.txt holds '$(cat "$work/elsewhere/ERROR.txt")'"
grep -q "no folder Images in $work/elsewhere nor beside the program in $work/alone" "$work/alone/stderr" ||
    fail "with no Images the terminal is not told where the game looked: $(cat "$work/alone/stderr")"
cp -r "$images" "$work/alone/Images"
(cd "$work/elsewhere" && exec "$work/alone/vorlak" 2>/dev/null) &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid $pid --name "04-Vorlak" 2>/dev/null | head -1)
[ -n "$window" ] || fail "started from another folder, with Images beside the program, no window showed"
xdotool key --window "$window" Escape
waitForExit || fail "started from another folder: exit status $?"
echo "ok: without Images in the working folder, the folder beside the program is used; with none, the terminal is told"

if [ -n "$docs" ]; then
    cp "$shots/menu.png" "$docs/menu.png"
    cp "$shots/three-players.png" "$docs/three-players.png"
fi
