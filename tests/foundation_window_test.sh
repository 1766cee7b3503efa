#!/usr/bin/env bash
# The game's window on the real binary under Xvfb with no window manager (run
# through with_xvfb.sh). One part per run, named by the first argument:
#  clicks     quick clicks (press and release between two frames) on the speed
#             button each count once: one click shows "normal", two more "lent" again;
#  destroyed  another client destroys the window: the game ends with status 0;
#  display    DISPLAY unset, unreachable, or a server without GLX: status 1 and a
#             message naming the display in ERROR.txt, never "myprogram";
#  identity   the window's class is "vorlak" for instance and class, the desktop
#             entry names that class, and _NET_WM_ICON holds the icon's pixels.
# Usage: foundation_window_test.sh PART VORLAK_BINARY STAGED_IMAGES_DIR SCREENSHOT_DIR DESKTOP_FILE ICON_PNG
set -u
part=$1 binary=$2 images=$3 shots=$4 desktopFile=$5 iconPng=$6
convert=/usr/bin/convert
compare=/usr/bin/compare
work=$(mktemp -d)
pid=
otherServer=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; [ -n "$otherServer" ] && kill $otherServer 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$shots"
cp -r "$images" "$work/Images"
cd "$work"

startGame() {
    rm -f ERROR.txt
    "$binary" 2>"$work/stderr.txt" &
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^04-Vorlak$' | head -1)
    [ -n "$window" ] || fail "no window"
}
# Waits up to five seconds for the game to end; returns its status.
waitForExit() {
    for i in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    kill -0 $pid 2>/dev/null && fail "$1: the program did not end"
    wait $pid
    local status=$?
    pid=
    return $status
}
shot() { import -window "$window" "$shots/window-$1.png" || fail "no screenshot $1"; }
differingPixels() { "$compare" -metric AE "$shots/window-$1.png" "$shots/window-$2.png" null: 2>&1 | cut -d' ' -f1; }

case $part in
clicks)
    startGame
    # The speed button is centred at (500, 250) with y upward, so 518 from the top.
    xdotool mousemove --window "$window" 500 518
    sleep 0.5
    shot speed-lent
    xdotool click 1
    sleep 0.3
    shot speed-one-click
    [ "$(differingPixels speed-lent speed-one-click)" != 0 ] || fail "a quick click on the speed button was lost"
    xdotool click 1
    sleep 0.3
    xdotool click 1
    sleep 0.3
    shot speed-three-clicks
    [ "$(differingPixels speed-lent speed-three-clicks)" = 0 ] ||
        fail "three quick clicks did not bring the speed back to \"lent\" (see $shots/window-speed-three-clicks.png)"
    echo "ok: each quick click on the speed button counts once"
    ;;
destroyed)
    # A game that outlived its window did so in most runs: try several.
    for run in 1 2 3 4; do
        startGame
        sleep 0.$((run * 2))
        xdotool windowclose "$window"
        waitForExit "run $run"
        status=$?
        [ $status -eq 0 ] || fail "run $run: status $status after the window was destroyed: $(cat "$work/stderr.txt")"
        [ ! -e ERROR.txt ] || fail "run $run: ERROR.txt written"
    done
    echo "ok: a destroyed window ends the game with status 0"
    ;;
display)
    # A second private server without GLX.
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    exec 8<>"$fifo"
    rm -f "$fifo"
    Xvfb -displayfd 8 -extension GLX -screen 0 800x600x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    otherServer=$!
    read -r -t 20 noGlx <&8 || fail "the Xvfb without GLX did not start"
    exec 8<&-
    check() {
        local label=$1 expected=$2
        shift 2
        rm -f ERROR.txt
        timeout 20 "$@" 2>"$work/stderr.txt"
        local status=$?
        [ $status -eq 1 ] || fail "$label: status $status, expected 1"
        [ "$(cat ERROR.txt 2>/dev/null)" = "$expected" ] || fail "$label: ERROR.txt holds '$(cat ERROR.txt 2>/dev/null)'"
        grep -qF "$expected" "$work/stderr.txt" || fail "$label: the message is not on standard error"
        ! grep -q myprogram "$work/stderr.txt" || fail "$label: standard error shows \"myprogram\""
        echo "ok: $label: $expected"
    }
    check "DISPLAY unset" "no X display: the DISPLAY variable is not set" env -u DISPLAY "$binary"
    check "unreachable display" "cannot open the X display \":4093\"" env DISPLAY=:4093 "$binary"
    check "server without GLX" "the X display \":$noGlx\" has no GLX extension: OpenGL cannot draw there" \
        env DISPLAY=":$noGlx" "$binary"
    ;;
identity)
    startGame
    class=$(xprop -id "$window" WM_CLASS)
    [ "$class" = 'WM_CLASS(STRING) = "vorlak", "vorlak"' ] || fail "window class: $class"
    entryClass=$(sed -n 's/^StartupWMClass=//p' "$desktopFile")
    [ "$entryClass" = vorlak ] || fail "the desktop entry's StartupWMClass is '$entryClass'"
    # The property as numbers: width, height, then 0xAARRGGBB pixels from the top row.
    xprop -id "$window" -notype -f _NET_WM_ICON 32c ' = $0+\n' _NET_WM_ICON |
        sed -e 's/^_NET_WM_ICON = //' -e 's/, /\n/g' >"$work/window-icon.txt"
    width=$("$convert" "$iconPng" -format '%w' info:)
    height=$("$convert" "$iconPng" -format '%h' info:)
    {
        echo "$width"
        echo "$height"
        "$convert" "$iconPng" -depth 8 rgba:- | od -An -v -tu1 -w4 |
            awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }'
    } >"$work/png-icon.txt"
    [ "$(wc -l <"$work/png-icon.txt")" -gt 2 ] || fail "cannot read $iconPng"
    cmp -s "$work/window-icon.txt" "$work/png-icon.txt" ||
        fail "_NET_WM_ICON is not the icon's pixels: $(head -c 200 "$work/window-icon.txt" | tr '\n' ' ')"
    opaque=$(awk 'NR > 2 && $1 >= 4278190080' "$work/window-icon.txt" | wc -l)
    [ "$opaque" -gt 100 ] || fail "the icon has only $opaque opaque pixels"
    echo "ok: class vorlak, desktop entry StartupWMClass=vorlak, a ${width}x$height icon with $opaque opaque pixels"
    ;;
*)
    fail "unknown part '$part'"
    ;;
esac
