#!/usr/bin/env bash
# The scene demo left alone against the reference program (one full-screen
# picture per frame, bench/reference_frame), under one private Xvfb with Mesa's
# software renderer, both paced to 60 frames a second. For each it prints the CPU
# the process uses per second of steady running (read from /proc over a window
# of seconds after a warm-up, so the program needs no measuring of its own) and
# the demo's share of the reference's, round by round and as medians.
# Usage: bench/run_demo_bench.sh [--two-cores | --cores LIST] [--rounds N] [--demo PROGRAM] [BUILD_DIR] [SECONDS]
#   BUILD_DIR    build/bench by default, configured and built here as a release build
#   --two-cores  the X server and both programs on cores 0 and 1 (taskset -c 0,1)
#   --cores LIST the same on the cores of LIST
#   --rounds N   N rounds of reference then demo (3 by default)
#   --demo PATH  another build of the demo (an older one, to compare), run in
#                BUILD_DIR beside its SceneDemo folder
#   SECONDS      the measured window of each run (10 by default), after 3 s of warm-up
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
pin=()
rounds=3
demo=""
while [ $# -gt 0 ]; do
    case "$1" in
        --two-cores) pin=(taskset -c 0,1); shift ;;
        --cores) pin=(taskset -c "$2"); shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        --demo) demo=$2; shift 2 ;;
        --inner) shift; break ;;
        *) break ;;
    esac
done
warm=3

# CPU seconds per second of the process over the window: utime + stime from
# /proc (all its threads, llvmpipe's included), in clock ticks.
cpuPerSecond() {
    local pid=$1 seconds=$2 hz ticks0 ticks1 start end
    hz=$(getconf CLK_TCK)
    sleep "$warm"
    ticks0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    start=$(date +%s%N)
    sleep "$seconds"
    ticks1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    end=$(date +%s%N)
    awk -v t="$((ticks1 - ticks0))" -v hz="$hz" -v ns="$((end - start))" 'BEGIN { printf "%.4f", t / hz / (ns / 1e9) }'
}

if [ "${VORLAK_BENCH_INNER:-}" = 1 ]; then
    demo=$1
    seconds=$2
    rounds=$3
    frames=$(( (warm + seconds + 5) * 60 ))
    references="" demos=""
    for round in $(seq "$rounds"); do
        ./bench/reference_frame "$(date +%s%N)" "$frames" paced >/dev/null &
        pid=$!
        reference=$(cpuPerSecond "$pid" "$seconds")
        kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
        "$demo" >/dev/null &
        pid=$!
        shown=$(cpuPerSecond "$pid" "$seconds")
        kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
        ratio=$(awk -v d="$shown" -v r="$reference" 'BEGIN { printf "%.3f", d / r }')
        echo "# round $round: reference $reference CPU s/s, demo $shown CPU s/s, ratio $ratio"
        references="$references $reference" demos="$demos $shown" ratios="${ratios:-} $ratio"
    done
    median() { printf '%s\n' $1 | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
    printf "reference  %.3f CPU s per s (%.1f %% of a core)\n" "$(median "$references")" \
        "$(awk -v v="$(median "$references")" 'BEGIN { print v * 100 }')"
    printf "demo       %.3f CPU s per s (%.1f %% of a core)\n" "$(median "$demos")" \
        "$(awk -v v="$(median "$demos")" 'BEGIN { print v * 100 }')"
    printf "ratio      %.2f of the reference (median of the rounds' ratios)\n" "$(median "$ratios")"
    exit 0
fi

build=${1:-$top/build/bench}
seconds=${2:-10}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORLAK_BENCH=ON >/dev/null
cmake --build "$build" -j6 --target reference_frame vorlak-scene-demo >/dev/null
demo=${demo:-$build/vorlak-scene-demo}
cd "$build"
echo "demo: $demo, cores: ${pin[*]:-all $(nproc)}, ${seconds} s measured after ${warm} s, median of $rounds rounds"
VORLAK_BENCH_INNER=1 "${pin[@]}" "$top/tests/with_xvfb.sh" "$top/bench/run_demo_bench.sh" --inner "$demo" "$seconds" \
    "$rounds" 2> >(grep -v -E '^(ALSA lib|AL lib)' >&2)
