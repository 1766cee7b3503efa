#!/usr/bin/env bash
# The toolkit from outside the tree, against a DESTDIR install of the build.
# Usage: consumer_test.sh install BUILD_DIR WORK_DIR
#        consumer_test.sh package|pkg-config SOURCE_DIR WORK_DIR [CMAKE_ARGS...]
#        consumer_test.sh examples SOURCE_DIR WORK_DIR [CMAKE_ARGS...]
#        consumer_test.sh headers SOURCE_DIR WORK_DIR
#        consumer_test.sh components|uninstall BUILD_DIR WORK_DIR SOURCE_DIR
# install puts the build into WORK_DIR/root/usr/local. package and pkg-config
# configure and build examples/consumer in a clean folder, finding the toolkit by
# its CMake package or its pkg-config files, run it under Xvfb and check a few
# pixels of its screenshot: the background, the shape and the text. examples
# builds every example the same way through the CMake package. headers compiles
# each installed header alone with -I<prefix>/include only, and again after
# <linux/input.h> and <X11/Xlib.h>, and finds no game name in any of them.
# components installs the toolkit alone and the game alone into scratch roots:
# the toolkit's files only in the one, none in the other, and both together are
# the plain install. uninstall installs into a scratch root and removes it again
# with scripts/uninstall: no file and no folder is left below the prefix.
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
headers)
    [ -d "$prefix/include/vorlak" ] || fail "no headers in $prefix/include/vorlak"
    cd "$prefix/include" || fail "no $prefix/include"
    mapfile -t headers < <(find vorlak -name '*.h' | sort)
    [ ${#headers[@]} -ge 20 ] || fail "only ${#headers[@]} headers installed"
    out=$work/headers
    rm -rf "$out" && mkdir -p "$out"
    compiled=0
    for header in "${headers[@]}"; do
        name=${header//\//_}
        printf '#include <%s>\n' "$header" >"$out/$name.alone.cpp"
        printf '#include <linux/input.h>\n#include <X11/Xlib.h>\n#include <%s>\n' "$header" >"$out/$name.system.cpp"
        for source in "$out/$name.alone.cpp" "$out/$name.system.cpp"; do
            ${CXX:-c++} -std=c++17 -Wall -Wextra -Werror -fsyntax-only -I"$prefix/include" "$source" >"$source.log" 2>&1 ||
                fail "$header does not compile $( [[ $source == *.system.cpp ]] && echo 'after <linux/input.h> and <X11/Xlib.h>' || echo alone) with -I$prefix/include only: $(head -5 "$source.log")"
            compiled=$((compiled + 1))
        done
    done
    # Every folder is a family, and nothing below include/ names the tree's layers.
    stray=$(find vorlak -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | grep -v -x -E 'files|numeric|scene|scene_bitmaps|window|sound|pictures|state|system|helpers')
    [ -z "$stray" ] || fail "folders that are no family: $stray"
    leaked=$(grep -n -E '#include +"|#include +<(ground|platform|media|toolkit|game|screens|app)/' "${headers[@]}")
    [ -z "$leaked" ] || fail "installed headers include what is not installed: $leaked"
    # The game's own tables and settings.
    game=$(grep -n -w -E 'SLOT_[A-Z0-9_]+|FONT_MENU|FONT_GAME|menuPadHover|menuPadClick|padKeyState|PAD_KEY_DOWN|inGame|playerCount|speedLevel|gamePaused' "${headers[@]}")
    [ -z "$game" ] || fail "game names in installed headers: $game"
    echo "ok: ${#headers[@]} headers, $compiled compilations, alone and after <linux/input.h> and <X11/Xlib.h>"
    ;;
components)
    sourceDir=$1
    rm -rf "$work"
    mkdir -p "$work"
    listing() { (cd "$1" && find . -mindepth 1 ! -type d | sed 's|^\./||' | sort); }
    for component in toolkit game all; do
        root=$work/$component
        if [ $component = all ]; then
            DESTDIR=$root cmake --install "$where" --prefix /usr/local >"$work/$component.log" 2>&1
        else
            DESTDIR=$root cmake --install "$where" --prefix /usr/local --component $component >"$work/$component.log" 2>&1
        fi || fail "install of $component: $(tail -5 "$work/$component.log")"
        listing "$root/usr/local" >"$work/$component.files"
    done
    # The toolkit's places; anything else is the game's.
    toolkitFiles='^(include/vorlak/.+\.h|lib/libvorlak-[a-z_-]+\.(a|so[.0-9]*)|lib/cmake/Vorlak/[^/]+\.cmake|lib/pkgconfig/vorlak-[a-z-]+\.pc|share/vorlak/fonts/[^/]+)$'
    game=$(grep -v -E "$toolkitFiles" "$work/toolkit.files")
    [ -z "$game" ] || fail "the toolkit alone installs what is not the toolkit's: $(echo $game)"
    for expected in include/vorlak/window/native_window.h lib/cmake/Vorlak/VorlakConfig.cmake \
        lib/pkgconfig/vorlak-scene.pc share/vorlak/fonts/lato_24.bmp share/vorlak/fonts/lato_24.txt; do
        grep -q -x "$expected" "$work/toolkit.files" || fail "the toolkit alone lacks $expected"
    done
    grep -q -E '^lib/libvorlak-scene\.(a|so)' "$work/toolkit.files" || fail "the toolkit alone has no library"
    toolkit=$(grep -E "$toolkitFiles" "$work/game.files" | grep -v -E '^lib/libvorlak-[a-z_-]+\.so\.[0-9]')
    [ -z "$toolkit" ] || fail "the game alone installs the toolkit's $(echo $toolkit)"
    grep -q -x 'bin/vorlak' "$work/game.files" || fail "the game alone has no bin/vorlak"
    sort -u "$work/toolkit.files" "$work/game.files" >"$work/both.files"
    cmp -s "$work/both.files" "$work/all.files" ||
        fail "the two components are not the plain install: $(diff "$work/both.files" "$work/all.files" | head -5)"
    echo "ok: toolkit alone $(wc -l <"$work/toolkit.files") files, game alone $(wc -l <"$work/game.files"), together the plain install"
    ;;
uninstall)
    sourceDir=$1
    rm -rf "$work"
    mkdir -p "$work"
    root=$work/root
    DESTDIR=$root cmake --install "$where" --prefix /usr/local >"$work/install.log" 2>&1 || fail "install: $(tail -5 "$work/install.log")"
    cp "$where/install_manifest.txt" "$work/manifest.txt"
    # The build's manifest belongs to whichever install ran last: remove only this one.
    cmp -s <(sed "s|^|$root|" "$work/manifest.txt" | sort) <(find "$root" ! -type d | sort) ||
        fail "the build's manifest is not this install's (another install meanwhile?)"
    [ -n "$(find "$root/usr/local" -mindepth 2 -type d)" ] || fail "the install made no folders"
    DESTDIR=$root "$sourceDir/scripts/uninstall" "$work/manifest.txt" >"$work/uninstall.log" 2>&1 || fail "uninstall: $(cat "$work/uninstall.log")"
    left=$(cd "$root/usr/local" && find . -mindepth 1)
    [ -z "$left" ] || fail "left after the uninstall: $(echo $left | head -c 400)"
    [ -d "$root/usr/local" ] || fail "the uninstall removed the prefix itself"
    echo "ok: $(wc -l <"$work/manifest.txt") files installed and removed, no folder left below the prefix"
    ;;
*) fail "unknown mode $mode" ;;
esac
