#!/usr/bin/env bash
# Start-up of the real binary under Xvfb (run through with_xvfb.sh):
#  1. a missing picture stops it with status 1 and the file's name alone in ERROR.txt;
#     every picture and font is looked for before the window opens (without any
#     display the missing file is still what ERROR.txt names, the first in load
#     order), those the menu does not show included; a file there that does not
#     decode stops it too, with its name;
#  2. with every picture it shows the "04-Vorlak" window; a screenshot of its first
#     frames is saved as PNG; Escape in the menu ends it with status 0.
# Usage: foundation_startup_test.sh VORLAK_BINARY STAGED_IMAGES_DIR SCREENSHOT_DIR
set -u
binary=$1 images=$2 shots=$3
convert=/usr/bin/convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/missing" "$shots"
cp -r "$images" "$work/missing/Images"
rm "$work/missing/Images/terrain.jpg"
(cd "$work/missing" && timeout 20 "$binary" 2>"$work/missing.err")
status=$?
[ $status -eq 1 ] || fail "missing picture: exit status $status, expected 1"
[ "$(cat "$work/missing/ERROR.txt")" = "Images/terrain.jpg" ] || fail "ERROR.txt holds '$(cat "$work/missing/ERROR.txt")'"
grep -q "Images/terrain.jpg" "$work/missing.err" || fail "the message is not on standard error"
echo "ok: missing picture stops start-up with status 1"

# Files missing, no display: the files are looked for first. Each case: the files
# taken away, then what ERROR.txt must hold.
while IFS='|' read -r removed expected; do
    rm -rf "$work/nodisplay"
    mkdir -p "$work/nodisplay"
    cp -r "$images" "$work/nodisplay/Images"
    for file in $removed; do rm "$work/nodisplay/Images/$file"; done
    (cd "$work/nodisplay" && DISPLAY= timeout 20 "$binary" 2>/dev/null)
    status=$?
    [ $status -eq 1 ] || fail "without $removed and a display: exit status $status, expected 1"
    [ "$(cat "$work/nodisplay/ERROR.txt")" = "$expected" ] ||
        fail "without $removed and a display: ERROR.txt holds '$(cat "$work/nodisplay/ERROR.txt")', not '$expected'"
done <<'CASES'
terrain.jpg|Images/terrain.jpg
barre4.png Picture3.png|Images/Picture3.png
background2.jpg|Images/background2.jpg
bebas.ttf|Images/bebas.ttf: FT_New_Face failed (there is probably a problem with your font file): missing
CASES
echo "ok: a missing picture or font is found before the window opens"

# Files that are there but do not decode: those the menu shows are prepared while
# the window opens and reported before its first frame, the others after it;
# the message names the file either way. Each case: the file damaged, then the
# beginning of what ERROR.txt must hold.
while IFS='|' read -r damaged expected; do
    rm -rf "$work/damaged"
    mkdir -p "$work/damaged"
    cp -r "$images" "$work/damaged/Images"
    echo "not what its name says" >"$work/damaged/Images/$damaged"
    (cd "$work/damaged" && timeout 20 "$binary" 2>/dev/null)
    status=$?
    [ $status -eq 1 ] || fail "$damaged damaged: exit status $status, expected 1"
    case "$(cat "$work/damaged/ERROR.txt")" in
    "$expected"*) ;;
    *) fail "$damaged damaged: ERROR.txt holds '$(cat "$work/damaged/ERROR.txt")', not '$expected...'" ;;
    esac
done <<'CASES'
background2.jpg|Images/background2.jpg: cannot decode picture: not a PNG or JPEG file
barre4.png|Images/barre4.png: cannot decode picture: not a PNG or JPEG file
lego.ttf|Images/lego.ttf: FT_New_Face failed (there is probably a problem with your font file)
terrain.jpg|Images/terrain.jpg: cannot decode picture: not a PNG or JPEG file
CASES
echo "ok: a picture or font that does not decode stops the game with its name"

mkdir -p "$work/full"
cp -r "$images" "$work/full/Images"
cd "$work/full"
"$binary" 2>"$work/full.err" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^04-Vorlak$' | head -1)
[ -n "$window" ] || { kill $pid; fail "no visible window named 04-Vorlak"; }
sleep 1
geometry=$(xdotool getwindowgeometry "$window" | grep Geometry | awk '{print $2}')
[ "$geometry" = "1024x768" ] || { kill $pid; fail "window size $geometry"; }
import -window "$window" "$shots/first-frame.png" || { kill $pid; fail "no screenshot"; }
mean=$("$convert" "$shots/first-frame.png" -colorspace gray -format '%[fx:mean]' info:)
awk -v m="$mean" 'BEGIN { exit !(m > 0.05) }' || { kill $pid; fail "the first frame is black (mean $mean)"; }
echo "ok: window shown, screenshot in $shots/first-frame.png (mean brightness $mean)"

xdotool mousemove --window "$window" 512 384 windowfocus --sync "$window" key Escape
for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && { kill $pid; fail "Escape in the menu did not end the program"; }
wait $pid
status=$?
[ $status -eq 0 ] || fail "Escape ended the program with status $status"
[ ! -e ERROR.txt ] || fail "ERROR.txt written on a normal run"
echo "ok: Escape in the menu ends the program with status 0"
