#!/usr/bin/env bash
# A game recorded through the real window replays to the same picture and
# scores, on the real binary under Xvfb (run through with_xvfb.sh), typed with
# xdotool: a three-player game is played with --record; once its last hard
# drops are shown the game is stopped where it stands (SIGSTOP, a screenshot,
# SIGKILL: the record keeps every frame played). --replay then plays the record,
# paused a while with P, to its end, where the picture must equal the recorded
# game's, pixel for pixel, and the game's line of scores is printed; --replay
# --fast prints the same line and nothing else; Escape ends the replay with
# status 0.
# A replay of games that end keeps none of their scores.
# Usage: replay_window_test.sh VORLAK_BINARY STAGED_IMAGES_DIR SCREENSHOT_DIR TWO_GAMES_RECORD
set -u
binary=$1 images=$2 shots=$3 twoGames=$4
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 $pid 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$shots"
cp -r "$images" "$work/Images"
cd "$work"
# No keys file of the machine's own (the built-in keys), and scores kept aside.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"

findWindow() {
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid $pid --name '^04-Vorlak$' | head -1)
    [ -n "$window" ] || fail "no window"
}
# Logical coordinates, y upward from the bottom of the 768-pixel window.
click() {
    xdotool mousemove --window "$window" "$1" $((768 - $2)) mousedown 1
    sleep 0.1
    xdotool mouseup 1
    xdotool mousemove --window "$window" 900 60
}

# 1. The recorded game: three players, each moving, turning and dropping pieces.
"$binary" --record "$work/game.vrec" 2>"$work/record.err" &
pid=$!
findWindow
xdotool mousemove --window "$window" 900 60
sleep 0.5
click 300 400
sleep 0.3
for keys in "q z s" "y g h" "KP_8 KP_6 KP_5" "d d s" "j b h" "KP_4 KP_5" "z q q s" "h" "KP_5"; do
    # shellcheck disable=SC2086  # one key a word
    for key in $keys; do xdotool key $key; sleep 0.05; done
    sleep 0.1
done
# The last drops together: for most of a fall interval nothing moves after them.
xdotool key s h KP_5
sleep 0.3
kill -STOP $pid
import -window "$window" "$shots/replay-recorded.png" || fail "no screenshot of the recorded game"
kill -9 $pid
wait $pid 2>/dev/null
pid=
grep -q '^f ' "$work/game.vrec" || fail "the record holds no frame: $(head -c 300 "$work/game.vrec")"

# 2. Played back at the recorded pace: the same last picture, and one line of
# scores. P on the live keyboard pauses the replay (longer than the whole game
# takes) and P again lets it go on.
recorded=$(awk '/^f / { if (!first) first = $2; last = $2 } END { print int((last - first) / 1000) + 2 }' "$work/game.vrec")
"$binary" --replay "$work/game.vrec" >"$work/replay.out" 2>"$work/replay.err" &
pid=$!
findWindow
xdotool key --window "$window" p
sleep "$recorded"
[ -s "$work/replay.out" ] && fail "the replay went on while paused: $(cat "$work/replay.out")"
xdotool key --window "$window" p
for _ in $(seq 1 600); do [ -s "$work/replay.out" ] && break; sleep 0.1; done
[ -s "$work/replay.out" ] || fail "the replay printed no scores: $(cat "$work/replay.err")"
sleep 0.3
import -window "$window" "$shots/replay-replayed.png" || fail "no screenshot of the replay"
differing=$(compare -metric AE "$shots/replay-recorded.png" "$shots/replay-replayed.png" null: 2>&1 | cut -d' ' -f1)
[ "$differing" = 0 ] || fail "the replay's last picture differs from the recorded game's in $differing pixels"
read -r -a scores <"$work/replay.out"
[ ${#scores[@]} -eq 3 ] || fail "not three scores: $(cat "$work/replay.out")"
for score in "${scores[@]}"; do [ "$score" -gt 0 ] || fail "a seat scored nothing: ${scores[*]}"; done
echo "ok: the replay ends on the recorded game's picture; scores ${scores[*]}"
xdotool key --window "$window" Escape
for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "Escape did not end the replay"
wait $pid
status=$?
pid=
[ $status -eq 0 ] || fail "the replay ended with status $status"

# 3. At once, with no window: the same line, and nothing else on standard output.
timeout 60 "$binary" --replay "$work/game.vrec" --fast >"$work/fast.out" 2>"$work/fast.err"
status=$?
[ $status -eq 0 ] || fail "--fast ended with status $status: $(cat "$work/fast.err")"
cmp -s "$work/fast.out" "$work/replay.out" ||
    fail "--fast printed '$(cat "$work/fast.out")', the replay '$(cat "$work/replay.out")'"
echo "ok: --fast prints the same scores and nothing else"

# 4. The computer's seats go into the record with their levels.
"$binary" --record "$work/computer.vrec" --computer 2:hard,3 2>/dev/null &
pid=$!
findWindow
kill $pid
wait $pid 2>/dev/null
pid=
seats=$(sed -n '/^computer /p' "$work/computer.vrec")
[ "$seats" = "computer - hard normal" ] || fail "the record names the seats '$seats'"
echo "ok: the record names the computer's seats: $seats"

# 5. Games replayed to their end add nothing to the best scores.
"$binary" --replay "$twoGames" >"$work/two.out" 2>/dev/null &
pid=$!
findWindow
for _ in $(seq 1 600); do [ "$(wc -l <"$work/two.out")" -ge 2 ] && break; sleep 0.1; done
[ "$(wc -l <"$work/two.out")" -eq 2 ] || fail "the two games' replay printed '$(cat "$work/two.out")'"
xdotool key --window "$window" Escape
wait $pid
pid=
[ -e "$work/data/vorlak/scores" ] && fail "the replay kept scores: $(cat "$work/data/vorlak/scores")"
echo "ok: two games replayed to their end keep no scores"
