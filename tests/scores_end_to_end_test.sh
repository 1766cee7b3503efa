#!/usr/bin/env bash
# Best scores on the real binary under Xvfb (run through with_xvfb.sh), typed
# with xdotool, in a scratch XDG_DATA_HOME:
#  1. a game of one player left with Escape: `vorlak --scores` then lists its
#     score in the table of one player at "lent";
#  2. T in the menu shows the tables over it, and a key closes them: the menu
#     is then as before, and Escape closed the view without quitting;
#  3. a FIFO where the scores file should be: one line on standard error naming
#     it, the FIFO moved aside to scores.bad at the game's end, and the new file
#     holds the game's score;
#  4. --scores with neither HOME nor XDG_DATA_HOME: status 1, one line.
# Usage: scores_end_to_end_test.sh VORLAK_BINARY STAGED_IMAGES_DIR SCREENSHOT_DIR
set -u
. "$(dirname "$0")/game_window_common.sh" "$@"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
scores="$XDG_DATA_HOME/vorlak/scores"

start() {
    startGame --seed 1
    parkPointer
    sleep 0.5
}
shot() { import -window "$window" "$shots/scores-$1.png" || fail "no screenshot $1"; }
differing() { compare -metric AE "$shots/scores-$1.png" "$shots/scores-$2.png" null: 2>&1 | cut -d' ' -f1; }
# A game of one player: a few hard drops score points, then Escape.
playOneGame() {
    clickAt 300 600
    for _ in 1 2 3; do xdotool key s; sleep 0.2; done
    xdotool key Escape
    sleep 0.3
}

# 1. A game, then --scores.
start
playOneGame
stopGame
[ -f "$scores" ] || fail "no scores file after a game"
"$binary" --scores >"$work/out" 2>"$work/err" || fail "--scores: status $?"
grep -A1 '^1 player, lent$' "$work/out" | grep -qE '^ +1\. +[0-9]+  [0-9-]+ [0-9:]+  player 1  human$' ||
    fail "--scores does not list the game: $(cat "$work/out")"
[ -s "$work/err" ] && fail "--scores complains: $(cat "$work/err")"
echo "ok: a game left with Escape is listed by --scores"

# 2. T shows the tables, a key closes them; Escape only closes them.
start
shot menu
xdotool key t
sleep 0.3
shot view
[ "$(differing menu view)" -ge 10000 ] || fail "T showed nothing over the menu"
xdotool key Escape
sleep 0.3
kill -0 $pid 2>/dev/null || fail "Escape over the tables ended the game"
shot closed
[ "$(differing menu closed)" -eq 0 ] || fail "the menu is not as before once the tables are closed"
stopGame
echo "ok: T shows the best scores over the menu, and Escape closes them"

# 3. A FIFO in the file's place.
rm -f "$scores"
mkfifo "$scores"
start
[ "$(grep -c "$scores" "$work/stderr")" -eq 1 ] || fail "the FIFO is not told in one line: $(cat "$work/stderr")"
grep -q "it is a FIFO" "$work/stderr" || fail "the problem is not named: $(cat "$work/stderr")"
playOneGame
stopGame
[ -p "$scores.bad" ] || fail "the FIFO was not moved aside to scores.bad"
[ -f "$scores" ] && grep -q '^1 lent [0-9]* [0-9T:-]* 1 human$' "$scores" || fail "no new scores file: $(ls -la "$XDG_DATA_HOME/vorlak")"
[ "$(grep -c "$scores" "$work/stderr")" -eq 1 ] || fail "the FIFO was told more than once: $(cat "$work/stderr")"
echo "ok: a FIFO in the scores file's place is told, moved aside, and a new file written"

# 4. No folder to look in: status 1 and one line.
env -u HOME -u XDG_DATA_HOME "$binary" --scores >"$work/out" 2>"$work/err"
status=$?
[ $status -eq 1 ] || fail "--scores without a home: status $status, not 1"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "--scores without a home: not one line: $(cat "$work/err")"
[ -s "$work/out" ] && fail "--scores without a home prints: $(cat "$work/out")"
echo "ok: --scores without a home folder ends with status 1 and one line"
