# Shared by the tests that drive the real game in a window under Xvfb (sourced
# after `set -u`): a scratch folder holding a copy of the pictures, the game's
# start and window, clicks at logical positions, and its stop.
# Usage: . game_window_common.sh VORLAK_BINARY STAGED_IMAGES_DIR SCREENSHOT_DIR
binary=$1 images=$2 shots=$3
work=$(mktemp -d)
pid=
window=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$shots"
cp -r "$images" "$work/Images"
cd "$work"

# Starts the game with the arguments, standard error in $STDERR_FILE (by default
# $work/stderr), and finds its window: pid, window.
startGame() {
    "$binary" "$@" 2>"${STDERR_FILE:-$work/stderr}" &
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid $pid --name '^04-Vorlak$' | head -1)
    [ -n "$window" ] || fail "no window for $binary $*"
}
stopGame() { kill $pid 2>/dev/null; wait $pid 2>/dev/null; pid=; }
# A press held 0.1 s at logical (x, y), y upward from the window's bottom.
pressAt() {
    xdotool mousemove --window "$window" "$1" $((768 - $2)) mousedown 1
    sleep 0.1
    xdotool mouseup 1
}
# The pointer off every button, where it changes no picture.
parkPointer() { xdotool mousemove --window "$window" 900 700; }
# A click at logical (x, y), then the pointer parked and the picture settled.
clickAt() {
    pressAt "$1" "$2"
    parkPointer
    sleep 0.3
}
