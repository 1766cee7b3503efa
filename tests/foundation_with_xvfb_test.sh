#!/usr/bin/env bash
# tests/with_xvfb.sh stopped by TERM (as a test timeout does) while its command
# runs: the command, what the command started, and the Xvfb server all end.
# Usage: foundation_with_xvfb_test.sh WITH_XVFB_SCRIPT
set -u
withXvfb=$1
work=$(mktemp -d)
runner=
trap '[ -n "$runner" ] && kill "$runner" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cat >"$work/command.sh" <<'SCRIPT'
#!/bin/sh
sleep 300 &
echo "$! ${DISPLAY#:}" >"$1.tmp"
mv "$1.tmp" "$1"
wait
SCRIPT
chmod +x "$work/command.sh"
"$withXvfb" "$work/command.sh" "$work/started" &
runner=$!
for i in $(seq 1 100); do [ -s "$work/started" ] && break; sleep 0.1; done
[ -s "$work/started" ] || fail "the command did not start"
read -r sleeper display <"$work/started"
xdpyinfo -display ":$display" >/dev/null 2>&1 || fail "no server on :$display while the command runs"
# The server is judged by its process, not by its display number: another test
# may start a server on the same number as soon as this one is gone.
server=$(pgrep -P "$runner" -x Xvfb) || fail "no Xvfb started by with_xvfb.sh"
kill -0 "$server" 2>/dev/null || fail "no server process $server for :$display"
kill -TERM "$runner"
wait "$runner"
status=$?
runner=
[ $status -ne 0 ] || fail "with_xvfb.sh ended with status 0 after TERM"
for i in $(seq 1 50); do
    kill -0 "$sleeper" 2>/dev/null || kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$sleeper" 2>/dev/null && { kill "$sleeper"; fail "the command's own child outlived with_xvfb.sh"; }
kill -0 "$server" 2>/dev/null && fail "Xvfb on :$display (process $server) outlived with_xvfb.sh"
echo "ok: TERM ends the command, its child and Xvfb (status $status)"
