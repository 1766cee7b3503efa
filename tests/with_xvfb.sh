#!/usr/bin/env bash
# Runs one command against a private Xvfb server with Mesa's software renderer.
# Usage: tests/with_xvfb.sh [--gtest] COMMAND [ARGS...]
# With --gtest the command is a GoogleTest binary: a run that ends with status 0
# before writing its report (an exit in the middle of the tests) is a failure.
set -u
gtest=0
if [ "${1:-}" = "--gtest" ]; then
    gtest=1
    shift
fi
export LIBGL_ALWAYS_SOFTWARE=1
export GALLIUM_DRIVER=llvmpipe
fifo=$(mktemp -u)
mkfifo "$fifo"
exec 9<>"$fifo"
rm -f "$fifo"
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfbPid=$!
read -r -t 20 displayNumber <&9 || { echo "with_xvfb: Xvfb did not start" >&2; kill "$xvfbPid" 2>/dev/null; exit 1; }
exec 9<&-
export DISPLAY=":$displayNumber"
report=""
if [ $gtest -eq 1 ]; then
    report=$(mktemp -u /tmp/gtest-report-XXXXXX.xml)
    export GTEST_OUTPUT="xml:$report"
fi
"$@"
status=$?
if [ $gtest -eq 1 ]; then
    if [ $status -eq 0 ] && [ ! -s "$report" ]; then
        echo "with_xvfb: $1 ended before its tests finished" >&2
        status=1
    fi
    rm -f "$report"
fi
kill "$xvfbPid" 2>/dev/null
wait "$xvfbPid" 2>/dev/null
exit $status
