#!/usr/bin/env bash
# Replays read in bounded memory: for records of growing size (a recorded game's
# settings, then as many frame lines as it takes, each a frame of a player
# holding a key over the menu), the peak resident size and the time of
# `vorlak --replay FILE --fast`, which reads the whole file through before it
# plays it and then plays every frame with no window. The last file ends in a
# damaged line, so it is read through and refused: that run is the check alone.
# Usage: bench/run_replay_bench.sh [BUILD_DIR] [SIZES_MB...]
#   BUILD_DIR  build/plain by default (already built); SIZES_MB 1 10 100 by default
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build/plain}")
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1 10 100)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
header=$(head -9 "$top/tests/data/replays/one_player.vrec")
cd "$build"
printf '%10s %12s %12s %14s\n' "file MB" "frames" "peak RSS kB" "seconds"
measure() {
    local file=$1 label=$2
    local frames
    frames=$(grep -c '^f ' "$file" || true)
    /usr/bin/time -f '%M %e' -o "$work/time" ./vorlak --replay "$file" --fast >/dev/null 2>&1 || true
    read -r rss seconds < <(tail -1 "$work/time")
    printf '%10s %12s %12s %14s\n' "$label" "$frames" "$rss" "$seconds"
}
for mb in "${sizes[@]}"; do
    file="$work/$mb.vrec"
    { echo "$header"; yes "f 100 k83=128" | head -c $((mb * 1000000)) | head -n -1; } >"$file"
    measure "$file" "$mb"
    echo "f 99" >>"$file"  # the clock goes back on the last line: read through, refused
    measure "$file" "$mb (check)"
    rm -f "$file"
done
