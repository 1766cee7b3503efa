#!/usr/bin/env bash
# The toolkit from outside the tree, against a DESTDIR install of the build.
# Usage: consumer_test.sh install BUILD_DIR WORK_DIR
#        consumer_test.sh package|pkg-config SOURCE_DIR WORK_DIR [CMAKE_ARGS...]
#        consumer_test.sh examples SOURCE_DIR WORK_DIR [CMAKE_ARGS...]
# install puts the build into WORK_DIR/root/usr/local. package and pkg-config
# configure and build examples/consumer in a clean folder, finding the toolkit by
# its CMake package or its pkg-config files, run it under Xvfb and check a few
# pixels of its screenshot: the background, the shape and the text. examples
# builds every example the same way through the CMake package.
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
mode=$1 where=$2 work=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
prefix=$work/root/usr/local

# "r,g,b" of the screenshot's pixel (x, y), y down from the top.
pixel() { convert "$1" -format '%[fx:int(255*p{'"$2,$3"'}.r)],%[fx:int(255*p{'"$2,$3"'}.g)],%[fx:int(255*p{'"$2,$3"'}.b)]' info:; }
# True when "r,g,b" is within 2 of the expected "r,g,b" on every channel.
near() {
    local IFS=,
    local got=($1) want=($2) k
    for k in 0 1 2; do
        [ $((got[k] - want[k])) -le 2 ] && [ $((want[k] - got[k])) -le 2 ] || return 1
    done
}
# Brightest red in the area W x H at (x, y).
brightestRed() { convert "$1" -crop "$4x$5+$2+$3" +repage -format '%[fx:int(255*maxima.r)]' info:; }

case $mode in
install)
    rm -rf "$work"
    mkdir -p "$work"
    DESTDIR=$work/root cmake --install "$where" --prefix /usr/local >"$work/install.log" 2>&1 ||
        fail "install: $(tail -5 "$work/install.log")"
    [ -f "$prefix/lib/cmake/Vorlak/VorlakConfig.cmake" ] || fail "no CMake package in $prefix"
    [ -f "$prefix/include/vorlak/scene/primitives.h" ] || fail "no headers in $prefix/include/vorlak"
    echo "ok: installed into $prefix"
    ;;
package | pkg-config)
    build=$work/consumer-$mode
    rm -rf "$build"
    if [ "$mode" = package ]; then
        cmake -S "$where/examples/consumer" -B "$build" -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$work/$mode.log" 2>&1
    else
        # Only pkg-config knows where the toolkit is.
        PKG_CONFIG_PATH=$prefix/lib/pkgconfig cmake -S "$where/examples/consumer" -B "$build" \
            -DCONSUMER_WITH_PKG_CONFIG=ON "$@" >"$work/$mode.log" 2>&1
    fi || fail "$mode: configure: $(tail -20 "$work/$mode.log")"
    grep -q "$where" "$build/CMakeCache.txt" && grep "$where" "$build/CMakeCache.txt" | grep -v -E '^(CMAKE_HOME_DIRECTORY|VorlakConsumer_SOURCE_DIR|CMAKE_CACHEFILE_DIR)' |
        grep -v "$work" | grep -q . && fail "$mode: the consumer reached into the source tree"
    cmake --build "$build" >>"$work/$mode.log" 2>&1 || fail "$mode: build: $(tail -20 "$work/$mode.log")"
    shot=$build/consumer.bmp
    # Shared libraries of the install (BUILD_SHARED_LIBS) are not on the loader's path.
    LD_LIBRARY_PATH=$prefix/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} "$here/with_xvfb.sh" "$build/consumer" "$shot" || fail "$mode: the consumer ended with status $?"
    [ -s "$shot" ] || fail "$mode: no screenshot"
    background=$(pixel "$shot" 5 5) shape=$(pixel "$shot" 160 90) text=$(brightestRed "$shot" 20 180 150 34)
    near "$background" 26,26,77 || fail "$mode: background is $background"
    near "$shape" 255,128,0 || fail "$mode: shape is $shape"
    [ "$text" -ge 200 ] || fail "$mode: no bright text pixel in the text's place (brightest red $text)"
    echo "ok: $mode: background $background, shape $shape, text up to $text"
    ;;
examples)
    build=$work/examples
    rm -rf "$build"
    cmake -S "$where/examples" -B "$build" -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$work/examples.log" 2>&1 ||
        fail "examples: configure: $(tail -20 "$work/examples.log")"
    cmake --build "$build" -j 4 >>"$work/examples.log" 2>&1 || fail "examples: build: $(tail -20 "$work/examples.log")"
    echo "ok: the examples build against the installed package"
    ;;
*) fail "unknown mode $mode" ;;
esac
