#!/usr/bin/env bash
# Start-up of one or more builds side by side with the reference: under one
# private Xvfb with Mesa's software renderer, N rounds in which the reference
# (bench/reference_frame) and each build's bench/frame_bench run once, to the
# first frame of the menu; the order of the programs moves one place each round,
# so that none always runs just after the same one. Prints, for the reference
# and each build, the medians of the time from process start to the window
# mapped and to the first frame shown, and the first frame's median as a share
# of the reference's.
# Usage: bench/run_startup_bench.sh [--two-cores | --cores LIST] [--rounds N] BUILD_DIR...
#   BUILD_DIR    a release build with VORLAK_BENCH=ON (bench/run_frame_bench.sh
#                makes one in build/bench); the reference is the first one's
#   --two-cores  the X server and the programs on cores 0 and 1 (taskset -c 0,1)
#   --cores LIST the same on the cores of LIST (taskset -c LIST)
#   --rounds N   21 by default; single runs move by several milliseconds
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
pin=()
rounds=21
while [ $# -gt 0 ]; do
    case "$1" in
        --two-cores) pin=(taskset -c 0,1); shift ;;
        --cores) pin=(taskset -c "$2"); shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        --inner) shift; break ;;
        *) break ;;
    esac
done

if [ "${VORLAK_BENCH_INNER:-}" = 1 ]; then
    rounds=$1
    shift
    programs=(reference "$@")
    results=""
    for round in $(seq "$rounds"); do
        first=$(( (round - 1) % ${#programs[@]} ))
        for program in "${programs[@]:$first}" "${programs[@]:0:$first}"; do
            if [ "$program" = reference ]; then
                output=$(cd "$1" && ./bench/reference_frame "$(date +%s%N)" 1 unpaced)
            else
                # Its sound output's one line (no audio device here) left out.
                output=$(cd "$program" && ./bench/frame_bench "$(date +%s%N)" 1 unpaced 0 2>/dev/null)
            fi
            window=$(printf '%s\n' "$output" | awk '/^window/ {print $2}')
            shown=$(printf '%s\n' "$output" | awk '/^start-up/ {print $2}')
            if [ -z "$window" ] || [ -z "$shown" ]; then
                echo "run_startup_bench: $program printed no start-up times" >&2
                exit 1
            fi
            results="$results$program $window $shown
"
        done
    done
    printf '%s' "$results" | awk -v order="${programs[*]}" '
        function median(list,    n, i, j, v, t) {
            n = split(list, v, " ")
            for (i = 2; i <= n; i++)
                for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
            return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        }
        { window[$1] = window[$1] " " $2; shown[$1] = shown[$1] " " $3 }
        END {
            n = split(order, names, " ")
            reference = median(shown["reference"])
            printf "%-50s %10s %12s %8s\n", "program", "window ms", "first frame", "ratio"
            for (i = 1; i <= n; i++)
                printf "%-50s %10.1f %12.1f %8.3f\n", names[i], median(window[names[i]]), median(shown[names[i]]),
                    median(shown[names[i]]) / reference
        }'
    exit 0
fi

[ $# -ge 1 ] || { echo "usage: $0 [--two-cores | --cores LIST] [--rounds N] BUILD_DIR..." >&2; exit 2; }
builds=()
for build in "$@"; do
    build=$(cd "$build" && pwd)
    for file in bench/frame_bench bench/reference_frame Images; do
        [ -e "$build/$file" ] || { echo "$0: $build has no $file: build it with bench/run_frame_bench.sh or VORLAK_BENCH=ON" >&2; exit 1; }
    done
    builds+=("$build")
done
VORLAK_BENCH_INNER=1 "${pin[@]}" "$top/tests/with_xvfb.sh" "$top/bench/run_startup_bench.sh" --inner "$rounds" "${builds[@]}"
