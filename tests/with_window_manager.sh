#!/usr/bin/env bash
# Runs one command under a window manager on the current DISPLAY (a private Xvfb
# from tests/with_xvfb.sh), so windows get real frames, _NET_FRAME_EXTENTS and the
# close button. Openbox unless --wm names another: openbox, metacity, or the path
# of a manager program of the tests (tests/forgetful_window_manager.cpp).
# Usage: tests/with_window_manager.sh [--wm openbox|metacity|PATH] COMMAND [ARGS...]
set -u
manager=openbox
if [ "${1:-}" = "--wm" ]; then
    manager=$2
    shift 2
fi
config=$(mktemp -d)
case $manager in
# The stock configuration, without session management or a desktop menu.
openbox) openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$config/wm.log" 2>&1 & ;;
# Its settings in a scratch folder, without a session manager.
metacity) XDG_CONFIG_HOME="$config" GSETTINGS_BACKEND=memory metacity --sm-disable >"$config/wm.log" 2>&1 & ;;
/*) "$manager" >"$config/wm.log" 2>&1 & ;;
*) echo "with_window_manager: unknown window manager '$manager'" >&2; rm -rf "$config"; exit 1 ;;
esac
wmPid=$!
for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "with_window_manager: $manager did not start" >&2
    cat "$config/wm.log" >&2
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
