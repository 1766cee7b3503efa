#!/usr/bin/env bash
# Runs one command against a private Xvfb server with Mesa's software renderer.
# Usage: tests/with_xvfb.sh [--gtest] [--reset] COMMAND [ARGS...]
# The screen is 1280x1024x24 unless VORLAK_XVFB_SCREEN names another (1920x1080x24).
# With --gtest the command is a GoogleTest binary: a run that ends with status 0
# before writing its report (an exit in the middle of the tests) is a failure.
# With --reset the server resets whenever its last client leaves, as Xvfb, Xorg
# and xinit sessions do by default; without it the server never resets.
# However this script ends (the command's end, a timeout's TERM, Ctrl-C), the
# command and the server go with it.
set -u
gtest=0
noReset=-noreset
while [ $# -gt 0 ]; do
    case $1 in
    --gtest) gtest=1 ;;
    --reset) noReset= ;;
    *) break ;;
    esac
    shift
done
# Every xdotool call ends within its time-out (tests/bin/xdotool).
export PATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/bin:$PATH"
export LIBGL_ALWAYS_SOFTWARE=1
export GALLIUM_DRIVER=llvmpipe
# The X, GL and font libraries keep allocations to the end of the process, which
# LeakSanitizer would report: off for the tests with a display, on for all others.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
xvfbPid=
commandPid=
report=""
# The game keeps its best scores in the user's data folder: a test that names
# none keeps them in a scratch folder, removed at the end.
dataHome=
if [ -z "${XDG_DATA_HOME:-}" ]; then
    dataHome=$(mktemp -d)
    export XDG_DATA_HOME=$dataHome
fi
cleanUp() {
    [ -n "$commandPid" ] && kill -- "-$commandPid" 2>/dev/null
    if [ -n "$xvfbPid" ]; then
        kill "$xvfbPid" 2>/dev/null
        wait "$xvfbPid" 2>/dev/null
    fi
    [ -n "$report" ] && rm -f "$report"
    [ -n "$dataHome" ] && rm -rf "$dataHome"
}
trap cleanUp EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
fifo=$(mktemp -u)
mkfifo "$fifo"
exec 9<>"$fifo"
rm -f "$fifo"
Xvfb -displayfd 9 -screen 0 "${VORLAK_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp $noReset >/dev/null 2>&1 &
xvfbPid=$!
read -r -t 20 displayNumber <&9 || { echo "with_xvfb: Xvfb did not start" >&2; exit 1; }
exec 9<&-
export DISPLAY=":$displayNumber"
if [ $gtest -eq 1 ]; then
    report=$(mktemp -u /tmp/gtest-report-XXXXXX.xml)
    export GTEST_OUTPUT="xml:$report"
fi
# In the background, in a process group of its own, so that a signal to this
# script is handled at once (not after the command ends) and reaches everything
# the command started; standard input stays the script's own.
set -m
"$@" 0<&0 &
commandPid=$!
set +m
wait "$commandPid"
status=$?
commandPid=
if [ $gtest -eq 1 ] && [ $status -eq 0 ] && [ ! -s "$report" ]; then
    echo "with_xvfb: $1 ended before its tests finished" >&2
    status=1
fi
exit $status
