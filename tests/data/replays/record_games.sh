#!/usr/bin/env bash
# Records the games the replay tests play back (tests/replay_games_test.cpp),
# typed into the real window with xdotool, as the end-to-end scripts type them:
#  one_player    "1 JOUEUR", a hard drop, Escape back to the menu;
#  three_players "3 JOUEURS", each player's hard drop (S, H, keypad 5);
#  deal_seed_99  --seed 99, "1 JOUEUR", three hard drops;
#  own_keys      player 1's left on the Left arrow and player 2's on A (keys
#                file), "2 JOUEURS", each piece pushed to the left wall and dropped;
#  timing        a quick click (press and release between two frames) on the
#                speed, "1 JOUEUR" at "normal", the piece left to gravity, the
#                soft drop held, Q held (a move every tenth frame), a pause;
#  computers     --computer 2,3:easy, "3 JOUEURS": player 1 drops two pieces
#                while the computer plays seats 2 and 3 for six seconds;
#  two_games     "1 JOUEUR", a hard drop, Escape; "2 JOUEURS", two hard drops;
#  by_position   keys_by_position on a US layout: the US A key (the French Q's
#                place) six times, then S; the record holds the French keys.
# Run by hand under a display, from this folder:
#   tests/with_xvfb.sh tests/data/replays/record_games.sh build/plain/vorlak build/plain/Images
# The records replace the ones here; their .expected files are then written
# anew by the test (VORLAK_WRITE_EXPECTED=1) and must be looked at before they
# are committed.
set -u
binary=$(realpath "$1") images=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
cp -r "$images" "$work/Images"
cd "$work"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$work/config/vorlak"

start() {
    local name=$1
    shift
    "$binary" --record "$here/$name.vrec" "$@" 2>/dev/null &
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid $pid --name '^04-Vorlak$' | head -1)
    xdotool mousemove --window "$window" 900 60
    sleep 0.5
}
# Ends the recording where the game stands; the record keeps every frame.
stop() { sleep 0.3; kill $pid; wait $pid 2>/dev/null; pid=; }
click() {
    xdotool mousemove --window "$window" "$1" $((768 - $2)) mousedown 1
    sleep 0.1
    xdotool mouseup 1
    xdotool mousemove --window "$window" 900 60
    sleep 0.3
}
keys() { for key in "$@"; do xdotool key "$key"; sleep 0.05; done; }

: >"$work/config/vorlak/keys.conf"
start one_player --seed 1
click 300 600
keys s
sleep 0.3
keys Escape
stop

start three_players --seed 3
click 300 400
keys s h KP_5
stop

start deal_seed_99 --seed 99
click 300 600
for _ in 1 2 3; do keys s; sleep 0.2; done
stop

printf 'player1.left = Left\nplayer2.left = a\n' >"$work/config/vorlak/keys.conf"
start own_keys --seed 4
click 300 500
keys Left Left Left Left Left Left s a a a a a a h
stop

: >"$work/config/vorlak/keys.conf"
start timing --seed 5
xdotool mousemove --window "$window" 500 $((768 - 250)) click 1
xdotool mousemove --window "$window" 900 60
sleep 0.3
click 300 600
sleep 2
xdotool keydown x; sleep 0.4; xdotool keyup x
xdotool keydown q; sleep 0.6; xdotool keyup q
keys p
sleep 1
keys p
sleep 1.3
stop

start computers --seed 9 --computer 2,3:easy
click 300 400
keys s
sleep 0.5
keys s
sleep 6
stop

start two_games --seed 8
click 300 600
keys s
sleep 0.2
keys Escape
sleep 0.3
click 300 500
keys s h
stop

setxkbmap us
printf 'keys_by_position = yes\n' >"$work/config/vorlak/keys.conf"
start by_position --seed 6
click 300 600
keys a a a a a a s
stop
