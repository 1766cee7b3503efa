#!/usr/bin/env bash
# Runs one command against a private Xvfb server with Mesa's software renderer.
# Usage: tests/with_xvfb.sh COMMAND [ARGS...]
set -u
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
"$@"
status=$?
kill "$xvfbPid" 2>/dev/null
wait "$xvfbPid" 2>/dev/null
exit $status
