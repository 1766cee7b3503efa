#!/usr/bin/env bash
# Runs the reference program (one full-screen picture per frame) and then the
# frame-cycle benchmark under one private Xvfb with Mesa's software renderer, in
# the build folder where Images is staged, and prints for the reference and each
# scene the milliseconds per frame, CPU milliseconds per frame, frames per second,
# frames drawn of frames run, CPU as a share of one core, and the ratios to the
# reference (of the frame time, and of the CPU per second of play); for scripted
# keys, the frames drawn in the frame of their key and the time from input to
# swap; then the start-up times and peak resident sizes side by side.
# Usage: bench/run_frame_bench.sh [--two-cores] [--paced] [--rounds N] [BUILD_DIR] [FRAMES]
#   BUILD_DIR    build/bench by default, configured and built here as a release build
#   --two-cores  the X server and both programs on cores 0 and 1 (taskset -c 0,1)
#   --cores LIST the same on the cores of LIST (taskset -c LIST), e.g. 6,7 when
#                other work keeps cores 0 and 1 busy
#   --paced      each frame starts 1/60 s after the previous one, as in the game;
#                without it frames follow each other at once
#   --rounds N   N rounds of reference then game (3 by default); each figure is
#                the median over the rounds, which a busy machine disturbs less
# Lines starting with # are the programs' own output, round by round.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
pin=()
mode=unpaced
rounds=3
while [ $# -gt 0 ]; do
    case "$1" in
        --two-cores) pin=(taskset -c 0,1); shift ;;
        --cores) pin=(taskset -c "$2"); shift 2 ;;
        --paced) mode=paced; shift ;;
        --rounds) rounds=$2; shift 2 ;;
        --inner) shift; break ;;
        *) break ;;
    esac
done

if [ "${VORLAK_BENCH_INNER:-}" = 1 ]; then
    # Inside Xvfb: the rounds, each the reference then the game, then the table
    # of medians over the rounds.
    frames=$1
    mode=$2
    rounds=$3
    results=""
    for round in $(seq "$rounds"); do
        reference=$(./bench/reference_frame "$(date +%s%N)" "$frames" "$mode")
        game=$(./bench/frame_bench "$(date +%s%N)" "$frames" "$mode")
        printf '%s\n' "$reference" "$game" | sed "s/^/# round $round: /"
        results="$results$(printf '%s\n---\n%s\n===' "$reference" "$game")
"
    done
    printf '%s' "$results" | awk "$(cat "$top/bench/median.awk")"'
        /^===$/ { part = 1; next }
        /^---$/ { part = 2; next }
        {
            if (!part) part = 1
        }
        /^start-up/ { startup[part] = startup[part] " " $2; next }
        /^window/ { window[part] = window[part] " " $2; next }
        /^peak RSS/ { rss[part] = rss[part] " " $3; next }
        /^latency/ {
            key = $0; sub(/^latency +/, "", key); sub(/:.*/, "", key)
            for (i = 1; i <= NF; i++) if ($i == "ms" && $(i + 1) == "from") latencyOf[key] = latencyOf[key] " " $(i - 1)
            drawnKeys[key] = $0; sub(/^[^:]*: /, "", drawnKeys[key]); sub(/ in the frame.*/, "", drawnKeys[key])
            if (!(key in seenLatency)) { seenLatency[key] = 1; latencyNames[++latencyCount] = key }
            next
        }
        / frames / {
            name = $1; if ($2 !~ /^[0-9]+$/) name = $1 " " $2
            drawn = ""
            for (i = 1; i <= NF; i++) {
                if ($i == "ms/frame") ms = $(i - 1)
                if ($i == "CPU/frame") cpu = $(i - 2)
                if ($i == "frames/s") fps = $(i - 1)
                if ($i == "frames") run = $(i - 1)
                if ($i == "drawn") drawn = $(i - 1)
            }
            if (drawn == "") drawn = run
            if (!(name in msOf)) names[++count] = name
            msOf[name] = msOf[name] " " ms; cpuOf[name] = cpuOf[name] " " cpu; fpsOf[name] = fpsOf[name] " " fps
            drawnOf[name] = drawnOf[name] " " drawn; runOf[name] = run
        }
        END {
            printf "%-10s %9s %9s %9s %11s %12s %10s %13s\n", "scene", "ms/frame", "CPU ms", "frames/s", "drawn/run",
                "CPU % core", "ms ratio", "CPU/s ratio"
            referenceMs = median(msOf[names[1]]); referenceCpu = median(cpuOf[names[1]])
            referenceCpuPerSecond = referenceCpu * median(fpsOf[names[1]])
            for (i = 1; i <= count; i++) {
                ms = median(msOf[names[i]]); cpu = median(cpuOf[names[i]]); fps = median(fpsOf[names[i]])
                printf "%-10s %9.2f %9.2f %9.1f %5d/%-5d %12.1f %10.2f %13.2f\n", names[i], ms, cpu, fps,
                    median(drawnOf[names[i]]), runOf[names[i]], cpu * fps / 10, ms / referenceMs,
                    cpu * fps / referenceCpuPerSecond
            }
            for (i = 1; i <= latencyCount; i++)
                printf "latency    %s: %s in the frame of the key, %.2f ms from input to swap\n",
                    latencyNames[i], drawnKeys[latencyNames[i]], median(latencyOf[latencyNames[i]])
            s1 = median(startup[1]); s2 = median(startup[2]); r1 = median(rss[1]); r2 = median(rss[2])
            w1 = median(window[1]); w2 = median(window[2])
            printf "window     reference %.0f ms, game %.0f ms (ratio %.2f)\n", w1, w2, w2 / w1
            printf "1st frame  reference %.0f ms, game %.0f ms (ratio %.2f)\n", s1, s2, s2 / s1
            printf "peak RSS   reference %.1f MB, game %.1f MB (%+.1f MB)\n", r1, r2, r2 - r1
        }'
    exit 0
fi

build=${1:-$top/build/bench}
frames=${2:-600}
# A release build of its own with the benchmark on, whatever another script left
# cached in the folder (./scripts/play turns the benchmark off in build/release).
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORLAK_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target frame_bench reference_frame stage_images stage_fonts >/dev/null
cd "$build"
echo "mode: $mode, cores: ${pin[*]:-all $(nproc)}, $frames frames per scene, median of $rounds rounds"
VORLAK_BENCH_INNER=1 "${pin[@]}" "$top/tests/with_xvfb.sh" "$top/bench/run_frame_bench.sh" --inner "$frames" "$mode" "$rounds" \
    2> >(grep -v -E '^(ALSA lib|AL lib)' >&2)
