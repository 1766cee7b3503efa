#!/usr/bin/env bash
# The toolkit from outside the tree, against a DESTDIR install of the build.
# Usage: consumer_test.sh install BUILD_DIR WORK_DIR
#        consumer_test.sh package|pkg-config SOURCE_DIR WORK_DIR [CMAKE_ARGS...]
#        consumer_test.sh examples SOURCE_DIR WORK_DIR [CMAKE_ARGS...]
#        consumer_test.sh headers SOURCE_DIR WORK_DIR
#        consumer_test.sh components|uninstall BUILD_DIR WORK_DIR SOURCE_DIR
#        consumer_test.sh docs SOURCE_DIR WORK_DIR MARKDOWN_FILE [PREFIX [CMAKE_ARGS...]] (under tests/with_xvfb.sh)
# install puts the build into WORK_DIR/root/usr/local. package and pkg-config
# configure and build examples/consumer in a clean folder, finding the toolkit by
# its CMake package or its pkg-config files, run it under Xvfb and check a few
# pixels of its screenshot: the background, the shape and the text. examples
# builds every example the same way through the CMake package. headers compiles
# each installed header alone with -I<prefix>/include only, and again after
# <linux/input.h> and <X11/Xlib.h>, and finds no game name in any of them.
# components installs the toolkit alone and the game alone into scratch roots:
# the toolkit's files only in the one, none in the other, and both together are
# the plain install. uninstall installs into scratch roots, all and the toolkit
# alone, and removes each again
# with scripts/uninstall: no file and no folder is left below the prefix.
# docs builds and runs the code blocks of a Markdown file as they stand (see
# the mode's own comment below).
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
    # The plain install, then the toolkit alone, each removed with its own manifest.
    for component in all toolkit; do
        root=$work/$component
        mkdir -p "$root"
        if [ $component = all ]; then
            manifest=install_manifest.txt
            DESTDIR=$root cmake --install "$where" --prefix /usr/local >"$work/$component.log" 2>&1
        else
            manifest=install_manifest_$component.txt
            DESTDIR=$root cmake --install "$where" --prefix /usr/local --component $component >"$work/$component.log" 2>&1
        fi || fail "install of $component: $(tail -5 "$work/$component.log")"
        cp "$where/$manifest" "$work/$manifest"
        # The build's manifest belongs to whichever install ran last: remove only this one.
        cmp -s <(sed "s|^|$root|" "$work/$manifest" | sort) <(find "$root" ! -type d | sort) ||
            fail "the build's $manifest is not this install's (another install meanwhile?)"
        [ -n "$(find "$root/usr/local" -mindepth 2 -type d)" ] || fail "the install of $component made no folders"
        DESTDIR=$root "$sourceDir/scripts/uninstall" "$work/$manifest" >"$work/uninstall-$component.log" 2>&1 ||
            fail "uninstall of $component: $(cat "$work/uninstall-$component.log")"
        left=$(cd "$root/usr/local" && find . -mindepth 1)
        [ -z "$left" ] || fail "left after the uninstall of $component: $(echo $left | head -c 400)"
        [ -d "$root/usr/local" ] || fail "the uninstall of $component removed the prefix itself"
        echo "ok: $component: $(wc -l <"$work/$manifest") files installed and removed, no folder left below the prefix"
    done
    ;;
docs)
    # The fenced blocks of MARKDOWN_FILE, in their order, in a scratch home
    # ($HOME/.local is PREFIX when one is given, a DESTDIR install): a ```cmake
    # block is the CMakeLists.txt of $HOME/NAME (NAME from its project()), each
    # ```cpp block after it a source of that project, named by its first line
    # ("// hello.cpp: ..."), and a ```sh block runs as it stands with bash -e,
    # in a copy of the source folder made of links. Any other fenced block, or
    # an indented one in a file that has a shell block, fails: every block shown
    # must be built. Then each program is built again, with and without its
    # drawBitmapText calls, run under the X server of with_xvfb.sh, captured
    # and ended with Escape: the two pictures must differ (its text is drawn),
    # it must end with status 0 and leave no ERROR.txt.
    file=$1 givenPrefix=${2:-}
    shift $(($# < 2 ? $# : 2))
    # The rest: CMake arguments for the test's own builds of the programs.
    buildArguments=("$@")
    name=$(basename "$file" .md)
    rm -rf "$work"
    mkdir -p "$work/home" "$work/blocks" "$work/source"
    export HOME=$work/home
    unset PKG_CONFIG_PATH CMAKE_PREFIX_PATH
    [ -n "$givenPrefix" ] && ln -s "$givenPrefix" "$HOME/.local"
    for entry in "$where"/* "$where"/.[!.]*; do
        case $(basename "$entry") in build | .git) continue ;; esac
        [ -e "$entry" ] && ln -s "$entry" "$work/source/"
    done
    # Blocks as block-NNN.LANGUAGE; an unlabelled or unclosed fence is an error.
    awk -v out="$work/blocks" '
        /^```/ {
            if (inside) { inside = 0; close(target); next }
            language = substr($0, 4); gsub(/[ \t]/, "", language)
            if (language == "") { print "line " NR ": a fenced block without a language"; bad = 1; language = "none" }
            count++; target = sprintf("%s/block-%03d.%s", out, count, language); inside = 1
            printf "" > target
            next
        }
        inside { print > target; next }
        /^(    |\t)/ && previousBlank { indented = indented " " NR }
        { previousBlank = ($0 ~ /^[ \t]*$/) }
        END {
            if (inside) { print "an unclosed fenced block"; bad = 1 }
            if (indented != "") print "indented lines at" indented > (out "/indented")
            exit bad
        }' "$file" >"$work/blocks.log" || fail "$name: $(cat "$work/blocks.log")"
    mapfile -t blocks < <(find "$work/blocks" -name 'block-*' | sort)
    [ ${#blocks[@]} -gt 0 ] || fail "$name has no fenced code block"
    if [ -f "$work/blocks/indented" ] && ls "$work/blocks"/block-*.sh >/dev/null 2>&1; then
        fail "$name: $(cat "$work/blocks/indented"): an indented code block, which no test builds; fence it as cmake, cpp or sh"
    fi

    project="" programs=()
    for block in "${blocks[@]}"; do
        language=${block##*.}
        case $language in
        cmake)
            project=$(grep -o -m1 -E 'project\( *[A-Za-z0-9_]+' "$block" | sed -E 's/project\( *//')
            [ -n "$project" ] || fail "$name: $(basename "$block"): a cmake block without project(NAME ...)"
            mkdir -p "$HOME/$project"
            cp "$block" "$HOME/$project/CMakeLists.txt"
            ;;
        cpp)
            [ -n "$project" ] || fail "$name: $(basename "$block"): a cpp block before any cmake block"
            source=$(head -1 "$block" | grep -o -E '^// *[A-Za-z0-9_]+\.cpp' | sed -E 's|^// *||')
            [ -n "$source" ] || fail "$name: $(basename "$block"): a cpp block whose first line does not name its file (// NAME.cpp: ...)"
            program=$(grep -o -E "add_executable\( *[A-Za-z0-9_]+ +$source *\)" "$HOME/$project/CMakeLists.txt" |
                sed -E 's/add_executable\( *([A-Za-z0-9_]+).*/\1/')
            [ -n "$program" ] || fail "$name: $source is no program of the CMakeLists.txt of $project before it"
            cp "$block" "$HOME/$project/$source"
            programs+=("$project|$program|$source")
            ;;
        sh)
            (cd "$work/source" && CMAKE_BUILD_PARALLEL_LEVEL=4 bash -e "$block") >"$block.log" 2>&1 ||
                fail "$name: the shell block $(basename "$block") failed: $(tail -15 "$block.log")"
            echo "ok: $name: shell block $(basename "$block") ran"
            ;;
        *) fail "$name: $(basename "$block"): a \`\`\`$language block, which no test builds (cmake, cpp or sh)" ;;
        esac
    done
    [ -e "$HOME/.local/lib/cmake/Vorlak/VorlakConfig.cmake" ] || fail "$name: no toolkit in $HOME/.local"

    # Builds a project's folder into BUILD; true when it built.
    buildProject() {
        cmake -S "$1" -B "$2" -DCMAKE_PREFIX_PATH="$HOME/.local" "${buildArguments[@]}" >"$2.log" 2>&1 &&
            cmake --build "$2" >>"$2.log" 2>&1
    }
    # Starts PROGRAM in a fresh folder, captures its window titled TITLE into
    # SHOT, ends it with Escape; fails unless it ends with status 0 and leaves no ERROR.txt.
    runProgram() {
        local program=$1 title=$2 shot=$3 folder=$3.run pid window status
        mkdir -p "$folder"
        (cd "$folder" && exec "$program" >"$folder/output" 2>&1) &
        pid=$!
        window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -1)
        [ -n "$window" ] || { kill $pid 2>/dev/null; fail "$name: $(basename "$program") shows no window \"$title\": $(cat "$folder/output")"; }
        # The picture once two captures a quarter of a second apart agree.
        local previous=$folder/previous.png tries
        for tries in $(seq 1 40); do
            sleep 0.25
            import -window "$window" "$shot" || { kill $pid; fail "$name: no screenshot of $(basename "$program")"; }
            [ -f "$previous" ] && [ "$(compare -metric AE "$shot" "$previous" null: 2>&1 | cut -d' ' -f1)" = 0 ] && break
            cp "$shot" "$previous"
        done
        xdotool mousemove --window "$window" 10 10
        sleep 0.2
        xdotool key Escape
        for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
        kill -0 $pid 2>/dev/null && { kill $pid; fail "$name: $(basename "$program") did not end on Escape"; }
        wait $pid
        status=$?
        [ $status -eq 0 ] || fail "$name: $(basename "$program") ended with status $status: $(cat "$folder/output")"
        [ ! -e "$folder/ERROR.txt" ] || fail "$name: $(basename "$program") left ERROR.txt: $(cat "$folder/ERROR.txt")"
    }
    for entry in "${programs[@]}"; do
        IFS='|' read -r project program source <<<"$entry"
        title=$(grep -o -m1 -E 'createNativeWindow\("[^"]*"' "$HOME/$project/$source" | sed -E 's/createNativeWindow\("//; s/"$//')
        [ -n "$title" ] || fail "$name: $source opens no native window"
        plain=$HOME/$project.test-build
        rm -rf "$HOME/$project-without-text"
        cp -r "$HOME/$project" "$HOME/$project-without-text"
        rm -rf "$HOME/$project-without-text/build"
        grep -v -E 'drawBitmapText[A-Za-z]*\(' "$HOME/$project/$source" >"$HOME/$project-without-text/$source"
        cmp -s "$HOME/$project/$source" "$HOME/$project-without-text/$source" && fail "$name: $source draws no text, so the test cannot see it drawn"
        buildProject "$HOME/$project" "$plain" || fail "$name: $project does not build: $(tail -20 "$plain.log")"
        buildProject "$HOME/$project-without-text" "$plain-without-text" ||
            fail "$name: $project without its text calls does not build: $(tail -20 "$plain-without-text.log")"
        runProgram "$plain/$program" "$title" "$work/$program.png"
        runProgram "$plain-without-text/$program" "$title" "$work/$program-without-text.png"
        differing=$(compare -metric AE "$work/$program.png" "$work/$program-without-text.png" null: 2>&1 | cut -d' ' -f1)
        [ "${differing%%.*}" -ge 100 ] 2>/dev/null ||
            fail "$name: $program draws no text: its picture and the one without text calls differ in ${differing} pixels ($work/$program.png)"
        echo "ok: $name: $program built, ran and drew its text ($differing pixels differ without it)"
    done
    [ ${#programs[@]} -gt 0 ] || fail "$name shows no program"
    echo "ok: $name: ${#blocks[@]} code blocks, ${#programs[@]} programs"
    ;;
*) fail "unknown mode $mode" ;;
esac
