#!/usr/bin/env bash
# Runs one command under Openbox on the current DISPLAY (a private Xvfb from
# tests/with_xvfb.sh), so windows get real frames, _NET_FRAME_EXTENTS and the
# close button. Usage: tests/with_window_manager.sh COMMAND [ARGS...]
set -u
config=$(mktemp -d)
# The stock configuration, without session management or a desktop menu.
openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$config/openbox.log" 2>&1 &
wmPid=$!
for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "with_window_manager: openbox did not start" >&2
    cat "$config/openbox.log" >&2
    kill "$wmPid" 2>/dev/null
    rm -rf "$config"
    exit 1
fi
"$@"
status=$?
kill "$wmPid" 2>/dev/null
wait "$wmPid" 2>/dev/null
rm -rf "$config"
exit $status
