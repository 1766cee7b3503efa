#!/usr/bin/env bash
# Starts a program many times in a row on a server that resets when its last
# client leaves (run through "with_xvfb.sh --reset", with no window manager):
# each start must show its window and end with status 0 when asked to. Nothing of
# this script talks to the server while a program starts, so the program is the
# server's only client then.
# Usage: window_start_test.sh game|demo PROGRAM DATA_DIR STARTS
#   game: DATA_DIR is the Images folder; the window is closed by another client.
#   demo: DATA_DIR is the SceneDemo folder; Escape ends it.
set -u
kind=$1 program=$2 data=$3 starts=$4
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
case $kind in
game) title='04-Vorlak'; cp -r "$data" "$work/Images" ;;
demo) title='Vorlak scene demo'; ln -s "$data" "$work/SceneDemo" ;;
*) fail "unknown program kind '$kind'" ;;
esac
cd "$work"
failures=0
for run in $(seq 1 "$starts"); do
    rm -f ERROR.txt
    "$program" >"$work/stdout.txt" 2>"$work/stderr.txt" &
    pid=$!
    # The program's first connections, with no other client on the server.
    sleep 1.5
    window=
    for i in $(seq 1 40); do
        kill -0 $pid 2>/dev/null || break
        window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.25
    done
    if [ -z "$window" ]; then
        kill $pid 2>/dev/null
        wait $pid
        pid=
        echo "start $run: no window; stderr: $(tr '\n' ' ' <"$work/stderr.txt") ERROR.txt: $(cat ERROR.txt 2>/dev/null)" >&2
        failures=$((failures + 1))
        continue
    fi
    if [ "$kind" = game ]; then
        xdotool windowclose "$window"
    else
        xdotool windowfocus --sync "$window" key Escape
    fi
    for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
    kill -0 $pid 2>/dev/null && { kill $pid; fail "start $run: the program did not end"; }
    wait $pid
    status=$?
    pid=
    if [ $status -ne 0 ] || [ -e ERROR.txt ]; then
        echo "start $run: status $status; stderr: $(tr '\n' ' ' <"$work/stderr.txt") ERROR.txt: $(cat ERROR.txt 2>/dev/null)" >&2
        failures=$((failures + 1))
    fi
    # The server resets now that its last client has gone.
    sleep 0.2
done
[ $failures -eq 0 ] || fail "$failures of $starts starts failed"
echo "ok: $starts starts of $kind in a row, each with its window and status 0"
