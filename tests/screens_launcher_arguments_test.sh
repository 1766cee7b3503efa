#!/usr/bin/env bash
# The installed launcher hands the game every argument (run through with_xvfb.sh
# on a 1280 x 1024 screen): --help prints what the program's own --help prints;
# --fullscreen covers the screen; --seed 5 deals what the program itself deals
# with --seed 5 (the stack of the first three pieces, pixel for pixel).
# Usage: screens_launcher_arguments_test.sh BUILD_DIR
set -u
. "$(dirname "$0")/install_common.sh" "$1"
launcher="$prefix/bin/vorlak"
program="$prefix/libexec/vorlak/vorlak"
expectInstalled bin/vorlak libexec/vorlak/vorlak

# Runs COMMAND... as the fresh home's user, in the background: pid. The launcher
# starts from a scratch folder, the program from the installed one with its Images.
startAsUser() {
    if [ "$1" = "$program" ]; then cd "$prefix/share/vorlak"; else cd "$work/elsewhere"; fi
    HOME="$work/home" XDG_DATA_HOME= "$@" >/dev/null 2>&1 &
    pid=$!
}
findWindow() {
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid $pid --name '^04-Vorlak$' | head -1)
    [ -n "$window" ] || fail "$1: no window"
}
stop() { kill $pid 2>/dev/null; wait $pid 2>/dev/null; pid=; }

want=$(cd "$prefix/share/vorlak" && "$program" --help 2>&1) || fail "the program's --help failed"
got=$(cd "$work/elsewhere" && HOME="$work/home" XDG_DATA_HOME= timeout 20 "$launcher" --help 2>&1) ||
    fail "--help through the launcher ended with status $?: $got"
[ "$got" = "$want" ] || fail "--help through the launcher printed '$got'"
echo "ok: --help through the launcher"

startAsUser "$launcher" --fullscreen
findWindow "--fullscreen"
screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')
size=
for _ in $(seq 1 50); do
    size=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
    [ "$size" = "$screen" ] && break
    sleep 0.1
done
[ "$size" = "$screen" ] || fail "--fullscreen through the launcher: the window is $size, not $screen"
stop
echo "ok: --fullscreen through the launcher"

# Starts "1 JOUEUR", hard drops three pieces and keeps the board's bottom twelve rows as NAME.png.
deal() {
    local name=$1
    shift
    startAsUser "$@"
    findWindow "$name"
    sleep 0.5
    xdotool mousemove --window "$window" 300 168 mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep 0.3
    for _ in 1 2 3; do
        xdotool key s
        sleep 0.2
    done
    import -window "$window" -crop 200x240+300+$((768 - 280)) +repage "$work/$name.png" || fail "no screenshot"
    stop
}
deal launcher "$launcher" --seed 5
deal program "$program" --seed 5
[ "$(compare -metric AE "$work/launcher.png" "$work/program.png" null: 2>&1 | cut -d' ' -f1)" = 0 ] ||
    fail "--seed 5 through the launcher dealt otherwise than the program's own --seed 5"
echo "ok: --seed 5 through the launcher"
