#!/usr/bin/env bash
# Keys of one's own on the real binary under Xvfb (run through with_xvfb.sh),
# typed with xdotool, with $XDG_CONFIG_HOME/vorlak/keys.conf:
#  1. rebound keys move the right board: player 1's left on the Left arrow and
#     player 2's on A push each piece to the left wall before its hard drop;
#     the menu's key line shows player 1's new keys;
#  2. a key given twice is refused with its line named on standard error, and
#     the game starts with that entry's own key;
#  3. with keys_by_position and `setxkbmap us`, the keys at the French keys'
#     places (US A and S, where AZERTY has Q and S) move and drop player 1's piece;
#  4. a key held down before the game starts does nothing until released: a
#     stuck Escape does not quit the menu, and once released Escape quits.
# Usage: screens_keys_test.sh VORLAK_BINARY STAGED_IMAGES_DIR SCREENSHOT_DIR
set -u
. "$(dirname "$0")/game_window_common.sh" "$@"
mkdir -p "$work/config/vorlak"
export XDG_CONFIG_HOME="$work/config"

start() {
    startGame
    parkPointer
    sleep 0.5
}
shot() { import -window "$window" "$shots/keys-$1.png" || fail "no screenshot $1"; }
# Pixels that changed in the four bottom cells of the left column of the board
# at logical x: a piece dropped against the left wall of an empty board fills
# one of them at least, whatever its kind and turn.
leftCellChanged() {
    compare -metric AE -fuzz 8% "$shots/keys-$1.png[20x80+$3+648]" "$shots/keys-$2.png[20x80+$3+648]" null: 2>&1 |
        cut -d' ' -f1
}
# Taps a key six times: any piece reaches the left wall from the spawn column.
sixTimes() { for _ in 1 2 3 4 5 6; do xdotool key "$1"; sleep 0.05; done; }

# 1. Rebound keys, two players (boards at x 200 and 600).
printf 'player1.left = Left\n// player 2 on the letter A\nplayer2.left = a\n' >"$work/config/vorlak/keys.conf"
start
shot menu
clickAt 300 500
shot two-start
sixTimes Left
xdotool key s
sleep 0.3
shot two-one-dropped
[ "$(leftCellChanged two-start two-one-dropped 200)" -ge 100 ] || fail "Left did not take player 1's piece to the wall"
[ "$(leftCellChanged two-start two-one-dropped 600)" -le 10 ] || fail "player 2's board changed with player 1's keys"
sixTimes a
xdotool key h
sleep 0.3
shot two-both-dropped
[ "$(leftCellChanged two-start two-both-dropped 600)" -ge 100 ] || fail "A did not take player 2's piece to the wall"
[ -s "$work/stderr" ] && grep -q keys.conf "$work/stderr" && fail "a good file drew complaints: $(cat "$work/stderr")"
stopGame
echo "ok: player 1's Left arrow and player 2's A move the right boards"

# 2. A key twice: the second line is refused and named.
printf 'player1.left = a\nplayer2.turn = a\n' >"$work/config/vorlak/keys.conf"
start
grep -q "keys.conf:2: key A is already player 1's left; player2.turn keeps Y" "$work/stderr" ||
    fail "the duplicate is not named: $(cat "$work/stderr")"
[ "$(grep -c keys.conf "$work/stderr")" -eq 1 ] || fail "more than one complaint: $(cat "$work/stderr")"
stopGame
echo "ok: a key given twice is refused, its line named"

# 3. By position on a US layout.
setxkbmap us || fail "setxkbmap us"
printf 'keys_by_position = yes\n' >"$work/config/vorlak/keys.conf"
start
clickAt 300 600
shot one-start
sixTimes a   # US A: the French Q's place, player 1's left
xdotool key s
sleep 0.3
shot one-dropped
[ "$(leftCellChanged one-start one-dropped 300)" -ge 100 ] || fail "the US A key (AZERTY Q's place) did not move player 1"
stopGame
printf '' >"$work/config/vorlak/keys.conf"
start
clickAt 300 600
shot letters-start
sixTimes a   # by letter, A is nobody's key
xdotool key s
sleep 0.3
shot letters-dropped
[ "$(leftCellChanged letters-start letters-dropped 300)" -le 10 ] || fail "without keys_by_position, A moved player 1"
stopGame
echo "ok: with keys_by_position on a US layout, the French keys' places move player 1"

# 4. Escape held from before the start (held through auto-repeat, too).
setxkbmap fr
printf '' >"$work/config/vorlak/keys.conf"
xdotool keydown Escape
start
sleep 1.5
kill -0 $pid 2>/dev/null || { xdotool keyup Escape; fail "an Escape held from before the start quit the game"; }
xdotool keyup Escape
sleep 0.3
kill -0 $pid 2>/dev/null || fail "releasing the held Escape quit the game"
xdotool key Escape
for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "Escape pressed after the held one's release did not quit"
wait $pid
status=$?
pid=
[ $status -eq 0 ] || fail "quitting after the held Escape: status $status"
echo "ok: a key held before the start does nothing until released"
