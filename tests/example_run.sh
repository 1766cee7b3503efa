#!/usr/bin/env bash
# Runs one example briefly and checks what it wrote.
# Usage: example_run.sh KIND PROGRAM WORK_DIR SHOTS_DIR [EXPECTED_TEXT]
# KIND console: the program's output goes to SHOTS_DIR/NAME.txt and must hold
# EXPECTED_TEXT. KIND window: under a private Xvfb the program runs 40 frames
# and writes its last one, kept as SHOTS_DIR/NAME.png, which must hold more than
# a few colours. KIND picking: the same with the pointer moved onto the window's
# centre and clicked there, where the filled triangle must then be.
# KIND sound: on OpenAL Soft's wave-file output, which must hold sound.
# KIND nodes: two runs, the second loading the nodes the first saved.
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
kind=$1 program=$2 work=$3 shots=$4 expected=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$program")
if [ "$kind" != picking-inner ]; then
    rm -rf "$work"
    mkdir -p "$work" "$shots"
fi
cd "$work" || exit 1

colours() { convert "$1" -format '%k' info:; }
pixel() { convert "$1" -format '%[fx:int(255*p{'"$2,$3"'}.r)],%[fx:int(255*p{'"$2,$3"'}.g)],%[fx:int(255*p{'"$2,$3"'}.b)]' info:; }
# True when "r,g,b" is within 2 of the expected "r,g,b" on every channel.
near() {
    local IFS=,
    local got=($1) want=($2) k
    for k in 0 1 2; do
        [ $((got[k] - want[k])) -le 2 ] && [ $((want[k] - got[k])) -le 2 ] || return 1
    done
}
shotChecked() {
    [ -s shot.bmp ] || fail "$name wrote no screenshot"
    convert shot.bmp "$shots/$name.png" || fail "$name: screenshot not readable"
    [ "$(colours shot.bmp)" -gt 3 ] || fail "$name: the screenshot has $(colours shot.bmp) colours"
    echo "ok: $name: $shots/$name.png, $(colours shot.bmp) colours"
}

case $kind in
console)
    "$program" >"$shots/$name.txt" 2>&1 || fail "$name ended with status $?: $(cat "$shots/$name.txt")"
    grep -q -F -- "$expected" "$shots/$name.txt" || fail "$name: no \"$expected\" in: $(cat "$shots/$name.txt")"
    cat "$shots/$name.txt"
    ;;
sound)
    printf 'drivers = wave\nchannels = mono\nsample-type = int16\n[wave]\nfile = %s\n' "$work/played.wav" >alsoft.conf
    ALSOFT_CONF=$work/alsoft.conf ALSOFT_DRIVERS= "$program" >"$shots/$name.txt" 2>&1 ||
        fail "$name ended with status $?: $(cat "$shots/$name.txt")"
    grep -q -F -- "$expected" "$shots/$name.txt" || fail "$name: no \"$expected\" in: $(cat "$shots/$name.txt")"
    [ -s played.wav ] || fail "$name: OpenAL Soft wrote no wave file"
    # Samples after the 44-byte header that are not silence.
    loud=$(od -A n -t d2 -j 44 -v played.wav | tr -s ' ' '\n' | awk '$1 > 2000 || $1 < -2000' | wc -l)
    [ "$loud" -gt 1000 ] || fail "$name: the wave file is silent ($loud loud samples)"
    echo "ok: $name: $(stat -c %s played.wav) bytes of wave output, $loud loud samples"
    cat "$shots/$name.txt"
    ;;
window)
    "$here/with_xvfb.sh" "$program" 40 shot.bmp || fail "$name ended with status $?"
    shotChecked
    ;;
picking)
    "$here/with_xvfb.sh" "$here/example_run.sh" picking-inner "$program" "$work" "$shots" || fail "$name failed"
    shotChecked
    marked=$(pixel shot.bmp 320 240)
    near "$marked" 255,204,25 || fail "$name: the pixel under the click is $marked, not the marked triangle's"
    ;;
picking-inner)
    "$program" 60 shot.bmp &
    pid=$!
    sleep 0.4
    xdotool mousemove 320 240 sleep 0.05 mousemove 321 240 sleep 0.05 mousemove 320 240 click 1
    for _ in $(seq 1 200); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    kill -0 $pid 2>/dev/null && { kill $pid; fail "$name did not end 20 s after its click"; }
    wait $pid
    ;;
nodes)
    "$here/with_xvfb.sh" "$program" 40 first.bmp >"$shots/$name.txt" 2>&1 || fail "$name ended with status $?"
    "$here/with_xvfb.sh" "$program" 40 shot.bmp >>"$shots/$name.txt" 2>&1 || fail "$name ended with status $?"
    grep -q -F "loaded 3 of 3 nodes" "$shots/$name.txt" || fail "$name: the second run loaded nothing: $(cat "$shots/$name.txt")"
    cat "$shots/$name.txt"
    shotChecked
    ;;
*) fail "unknown kind $kind" ;;
esac
