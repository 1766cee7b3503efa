#!/usr/bin/env bash
# The peak resident size of the reference (one full-screen picture per frame),
# of the floor (the reference with the game's libraries used as the game uses
# them: its pictures as textures, its fonts, the sound output and the game
# controllers, bench/floor_frame.cpp; "floor, kept" with the textures the game
# keeps, one background less) and of the game's frame benchmark, run in
# turn under one private Xvfb with Mesa's software renderer, N rounds; prints
# each round's peaks and the medians, and with --smaps FOLDER keeps the last
# round's /proc/self/smaps of each step there (bench/smaps_table.py sums them).
# Usage: bench/run_memory_floor.sh [--cores LIST] [--rounds N] [--smaps FOLDER] [BUILD_DIR] [FRAMES]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
pin=()
rounds=3
smaps=
while [ $# -gt 0 ]; do
    case "$1" in
        --cores) pin=(taskset -c "$2"); shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        --smaps) smaps=$(mkdir -p "$2" && cd "$2" && pwd); shift 2 ;;
        --inner) shift; break ;;
        *) break ;;
    esac
done

if [ "${VORLAK_BENCH_INNER:-}" = 1 ]; then
    frames=$1
    rounds=$2
    smaps=${3:-}
    for round in $(seq "$rounds"); do
        if [ -n "$smaps" ] && [ "$round" = "$rounds" ]; then export VORLAK_BENCH_SMAPS=$smaps VORLAK_BENCH_MEMORY=1; fi
        for program in reference_frame floor_frame floor_kept frame_bench; do
            if [ $program = floor_kept ]; then run=(./bench/floor_frame "$(date +%s%N)" "$frames" kept)
            else run=(./bench/$program "$(date +%s%N)" "$frames"); fi
            peak=$("${run[@]}" 2>/dev/null | awk '/^peak RSS/ { print $3 }')
            echo "round $round: $program $peak MB"
        done
    done | tee /dev/stderr | awk '
        function median(list,    n, i, j, v, t) {
            n = split(list, v, " ")
            for (i = 2; i <= n; i++)
                for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
            return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        }
        { peaks[$3] = peaks[$3] " " $4 }
        END {
            r = median(peaks["reference_frame"]); f = median(peaks["floor_frame"]); k = median(peaks["floor_kept"])
            g = median(peaks["frame_bench"])
            printf "peak RSS   reference %.1f MB, floor %.1f MB (%+.1f MB), floor, kept %.1f MB (%+.1f MB), game %.1f MB (%+.1f MB)\n",
                r, f, f - r, k, k - r, g, g - r
        }'
    exit 0
fi

build=${1:-$top/build/bench}
frames=${2:-600}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORLAK_BENCH=ON >/dev/null
cmake --build "$build" -j4 --target frame_bench reference_frame floor_frame stage_images stage_fonts >/dev/null
cd "$build"
echo "cores: ${pin[*]:-all $(nproc)}, $frames frames per scene, median of $rounds rounds"
VORLAK_BENCH_INNER=1 "${pin[@]}" "$top/tests/with_xvfb.sh" "$top/bench/run_memory_floor.sh" --inner "$frames" "$rounds" "$smaps"
