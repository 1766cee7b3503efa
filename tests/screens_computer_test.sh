#!/usr/bin/env bash
# Computer players on the real binary under Xvfb (run through with_xvfb.sh):
# with --computer, "1 JOUEUR" and then "3 JOUEURS" fill the bottom rows of every
# computer's board with no key pressed; without it the first piece is still
# falling when the same rows are looked at again.
# Usage: screens_computer_test.sh VORLAK_BINARY STAGED_IMAGES_DIR SCREENSHOT_DIR
set -u
. "$(dirname "$0")/game_window_common.sh" "$@"
export XDG_CONFIG_HOME="$work/config"  # no keys file of the machine's

# Rows 0 to 3 of the board at x: y 40 to 120 from the bottom of the window.
bottomRows() { import -window "$1" -crop 200x80+$2+$((768 - 120)) +repage "$shots/computer-$3.png" || fail "no screenshot"; }
same() { [ "$(compare -metric AE "$shots/computer-$1.png" "$shots/computer-$2.png" null: 2>&1 | cut -d' ' -f1)" = 0 ]; }

# Starts the game with the options, clicks the player button at height y, and
# takes each board's bottom rows at 0.5 s and at 5 s as NAME-X-early and -late.
play() {
    local name=$1 y=$2
    shift 2
    local boards=$1
    shift
    STDERR_FILE="$work/$name.err" startGame --seed 5 "$@"
    sleep 0.5
    pressAt 300 "$y"
    sleep 0.5
    for x in $boards; do bottomRows "$window" $x "$name-$x-early"; done
    sleep 4.5
    for x in $boards; do bottomRows "$window" $x "$name-$x-late"; done
    stopGame
}

play person 600 300
same person-300-early person-300-late || fail "without a key the first piece reached the bottom rows in 5 s"
echo "ok: without --computer and without a key, the bottom rows stay empty"
play one 600 300 --computer 1
same one-300-early one-300-late && fail "vorlak --computer 1: no piece reached the bottom rows in 5 s"
echo "ok: vorlak --computer 1 plays \"1 JOUEUR\" with no key pressed"
play three 400 "30 380 730" --computer 1:easy,2,3:hard
for x in 30 380 730; do
    same three-$x-early three-$x-late && fail "--computer 1:easy,2,3:hard: the board at x $x did not move in 5 s"
done
[ -s "$work/three.err" ] && grep -v -i "sound\|audio\|openal\|alsa" "$work/three.err" && fail "messages on standard error"
echo "ok: three computer seats play \"3 JOUEURS\""
