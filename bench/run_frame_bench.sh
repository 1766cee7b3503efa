#!/usr/bin/env bash
# Runs the reference program (one full-screen picture per frame) and then the
# frame-cycle benchmark under one private Xvfb with Mesa's software renderer, in
# the build folder where Images is staged, and prints for the reference and each
# scene the milliseconds per frame, CPU milliseconds per frame, frames per second,
# CPU as a share of one core, and the ratios to the reference; then the start-up
# times and peak resident sizes side by side.
# Usage: bench/run_frame_bench.sh [--two-cores] [--paced] [BUILD_DIR] [FRAMES]
#   --two-cores  the X server and both programs on cores 0 and 1 (taskset -c 0,1)
#   --paced      each frame starts 1/60 s after the previous one, as in the game;
#                without it frames follow each other at once
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
pin=()
mode=unpaced
while [ $# -gt 0 ]; do
    case "$1" in
        --two-cores) pin=(taskset -c 0,1); shift ;;
        --paced) mode=paced; shift ;;
        --inner) shift; break ;;
        *) break ;;
    esac
done

if [ "${VORLAK_BENCH_INNER:-}" = 1 ]; then
    # Inside Xvfb: both programs, then the table.
    frames=$1
    mode=$2
    reference=$(./bench/reference_frame "$(date +%s%N)" "$frames" "$mode")
    game=$(./bench/frame_bench "$(date +%s%N)" "$frames" "$mode")
    printf '%s\n' "$reference" | sed 's/^/# /'
    printf '%s\n' "$game" | sed 's/^/# /'
    printf '%s\n---\n%s\n' "$reference" "$game" | awk '
        /^---$/ { part = 2; next }
        /^start-up/ { startup[part ? part : 1] = $2; next }
        /^peak RSS/ { rss[part ? part : 1] = $3; next }
        / frames / {
            # name (one or two words), frames, ms/frame, CPU ms/frame, frames/s
            n = NF; name = $1; if ($2 !~ /^[0-9]+$/) name = $1 " " $2
            for (i = 1; i <= n; i++) {
                if ($i == "ms/frame") ms = $(i - 1)
                if ($i == "CPU/frame") cpu = $(i - 2)
                if ($i == "frames/s") fps = $(i - 1)
            }
            names[++count] = name; msOf[count] = ms; cpuOf[count] = cpu; fpsOf[count] = fps
        }
        END {
            printf "%-10s %9s %9s %9s %12s %10s %10s\n", "scene", "ms/frame", "CPU ms", "frames/s", "CPU % core", "ms ratio", "CPU ratio"
            for (i = 1; i <= count; i++) {
                share = cpuOf[i] * fpsOf[i] / 10
                printf "%-10s %9.2f %9.2f %9.1f %12.1f %10.2f %10.2f\n", names[i], msOf[i], cpuOf[i], fpsOf[i], share,
                    msOf[i] / msOf[1], cpuOf[i] / cpuOf[1]
            }
            printf "start-up   reference %.0f ms, game %.0f ms (ratio %.2f)\n", startup[1], startup[2], startup[2] / startup[1]
            printf "peak RSS   reference %.1f MB, game %.1f MB (%+.1f MB)\n", rss[1], rss[2], rss[2] - rss[1]
        }'
    exit 0
fi

build=${1:-$top/build/release}
frames=${2:-600}
if [ ! -x "$build/bench/frame_bench" ] || [ ! -x "$build/bench/reference_frame" ]; then
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" -j"$(nproc)" --target frame_bench reference_frame
fi
cd "$build"
echo "mode: $mode, cores: ${pin[*]:-all $(nproc)}, $frames frames per scene"
VORLAK_BENCH_INNER=1 "${pin[@]}" "$top/tests/with_xvfb.sh" "$top/bench/run_frame_bench.sh" --inner "$frames" "$mode" \
    2> >(grep -v -E '^(ALSA lib|AL lib)' >&2)
