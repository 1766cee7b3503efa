#!/usr/bin/env bash
# Runs the frame-cycle benchmark under a private Xvfb with Mesa's software
# renderer, in the build folder where Images is staged.
# Usage: bench/run_frame_bench.sh [BUILD_DIR] [FRAMES]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/release}
frames=${2:-600}
if [ ! -x "$build/bench/frame_bench" ]; then
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" -j"$(nproc)" --target frame_bench
fi
cd "$build"
exec "$top/tests/with_xvfb.sh" sh -c 'exec ./bench/frame_bench "$(date +%s%N)" "$0"' "$frames" 2> >(grep -v -E '^(ALSA lib|AL lib)' >&2)
