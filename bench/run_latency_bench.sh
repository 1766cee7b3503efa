#!/usr/bin/env bash
# Input to picture in the real game: under one private Xvfb with Mesa's software
# renderer, starts the game (vorlak --record FILE, from the build folder where
# Images is staged) and drives it with bench/input_latency from a process of its
# own: keys sent with XTest at random moments, the time to the window's change
# (XDamage) of the frame that shows each, and the frame rates read from the
# game's record, left alone, with a key held and repeated, and with the pointer
# sweeping. With --before, a second build (of the main branch, say) is run the
# same way in each round, before this one, and both are printed side by side.
# Usage: bench/run_latency_bench.sh [--two-cores | --cores LIST] [--rounds N]
#                                   [--before BUILD_DIR] [BUILD_DIR] [PRESSES]
#   BUILD_DIR    build/bench by default, configured and built here as a release build
#   --before DIR a build folder of another tree, its vorlak built here (Release)
#   --two-cores  the X server, the game and the driver on cores 0 and 1
#   --cores LIST the same on the cores of LIST, e.g. 6,7
#   --rounds N   N rounds (3 by default); each figure is the median over the rounds
# Lines starting with # are the driver's own output, round by round.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
pin=()
rounds=3
before=
while [ $# -gt 0 ]; do
    case "$1" in
        --two-cores) pin=(taskset -c 0,1); shift ;;
        --cores) pin=(taskset -c "$2"); shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        --before) before=$(cd "$2" && pwd); shift 2 ;;
        --inner) shift; break ;;
        *) break ;;
    esac
done

if [ "${VORLAK_BENCH_INNER:-}" = 1 ]; then
    # Inside Xvfb: DRIVER PRESSES ROUNDS NAME=BUILD_DIR...
    driver=$1 presses=$2 rounds=$3
    shift 3
    scratch=$(mktemp -d)
    pid=
    trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$scratch"' EXIT
    results=""
    for round in $(seq "$rounds"); do
        for named in "$@"; do
            name=${named%%=*} build=${named#*=}
            record=$scratch/$name-$round.vrec
            (cd "$build" && exec ./vorlak --record "$record") 2>"$scratch/stderr" &
            pid=$!
            window=$(timeout 20 xdotool search --sync --onlyvisible --pid $pid --name '^04-Vorlak$' | head -1)
            [ -n "$window" ] || { echo "no window for $build/vorlak" >&2; cat "$scratch/stderr" >&2; exit 1; }
            out=$("$driver" "$window" "$record" "$presses" "$round")
            kill $pid 2>/dev/null; wait $pid 2>/dev/null || true; pid=
            printf '%s\n' "$out" | sed "s/^/# round $round, $name: /"
            results="$results$(printf '%s\n' "$out" | sed "s/^/$name /")
"
        done
    done
    printf '%s' "$results" | awk "$(cat "$top/bench/median.awk")"'
        {
            name = $1
            if (!(name in seen)) { seen[name] = 1; names[++count] = name }
        }
        $2 == "latency" {
            kind = $3 " " $4; sub(/:$/, "", kind)
            for (i = 5; i <= NF; i++) {
                if ($i == "median") med[name, kind] = med[name, kind] " " $(i + 1)
                if ($i == "percentile") p90[name, kind] = p90[name, kind] " " $(i + 1)
                if ($i == "unseen:") unseen[name] += $(i - 1)
            }
        }
        $2 == "frames" {
            k = 0
            for (i = 3; i <= NF; i++) if ($i == "frames/s" || $i == "frames/s,") { k++; fps[name, k] = fps[name, k] " " $(i - 1) }
        }
        END {
            print "input to picture, ms (median, 90th percentile): a key that opens or closes the menu'"'"'s tables,"
            print "a key that shifts a piece in a game; frames/s of the menu left alone, with a key held, with the pointer moving"
            printf "%-8s %18s %18s %7s %10s %10s %12s\n", "build", "menu tables", "game shifts", "unseen",
                "alone f/s", "held f/s", "pointer f/s"
            for (i = 1; i <= count; i++) {
                n = names[i]
                printf "%-8s %8.2f, %7.2f %8.2f, %7.2f %7d %10.1f %10.1f %12.1f\n", n,
                    median(med[n, "menu tables"]), median(p90[n, "menu tables"]),
                    median(med[n, "game shifts"]), median(p90[n, "game shifts"]), unseen[n],
                    median(fps[n, 1]), median(fps[n, 2]), median(fps[n, 3])
            }
        }'
    exit 0
fi

build=${1:-$top/build/bench}
presses=${2:-60}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORLAK_BENCH=ON >/dev/null
cmake --build "$build" -j4 --target vorlak input_latency stage_images stage_fonts >/dev/null
builds=()
if [ -n "$before" ]; then
    cmake --build "$before" -j4 --target vorlak stage_images stage_fonts >/dev/null
    builds+=("before=$before")
fi
builds+=("after=$(cd "$build" && pwd)")
echo "cores: ${pin[*]:-all $(nproc)}, $presses presses a round, median of $rounds rounds"
VORLAK_BENCH_INNER=1 "${pin[@]}" "$top/tests/with_xvfb.sh" "$top/bench/run_latency_bench.sh" --inner \
    "$build/bench/input_latency" "$presses" "$rounds" "${builds[@]}" \
    2> >(grep -v -E '^(ALSA lib|AL lib)' >&2)
