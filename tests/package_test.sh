#!/usr/bin/env bash
# The Debian package, as scripts/package makes it, checked in parts:
#   build     scripts/package in BUILD_DIR (a release build of its own);
#   lintian   no error and no warning, and every override still used;
#   metadata  the shipped metainfo, desktop entries and manual pages validate;
#   contents  name, fields, Depends, layout, links to the font packages,
#             stripped programs, copyright, changelog, icons named after the ID;
#   game      extracted with dpkg-deb -x into a scratch root, the game started
#             from there shows its menu and ends with status 0 on Escape
#             (run through with_xvfb.sh);
#   demo      the same for the scene demo (with_xvfb.sh and with_window_manager.sh).
# Usage: package_test.sh PART SOURCE_DIR BUILD_DIR VERSION APP_ID DEMO_APP_ID
# The screenshots of the game and the demo go to $VORLAK_SCREENSHOTS (default:
# the scratch folder).
set -u
part=$1 top=$2 build=$3 version=$4 id=$5 demoId=$6
work=$(mktemp -d)
shots=${VORLAK_SCREENSHOTS:-$work}
mkdir -p "$shots"
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
arch=$(dpkg --print-architecture)
deb="$build/vorlak_${version}_$arch.deb"
[ "$part" = build ] || [ -f "$deb" ] || fail "no package $deb (did package.build run?)"

# Extracts the package into $root and gives it the files of the packages it
# depends on that its links point to (as if they were installed): each link of
# the package whose target is missing in the root but present on this system.
extract() {
    root="$work/root"
    dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
    (cd "$root" && find . ! -type d | sed 's|^\./||') >"$work/files.txt"
    local link target wanted
    while IFS= read -r link; do
        target=$(readlink "$link")
        wanted=$(realpath -m "$(dirname "${link#"$root"}")/$target")
        if [ ! -e "$root$wanted" ] && [ -e "$wanted" ]; then
            mkdir -p "$(dirname "$root$wanted")"
            ln -s "$wanted" "$root$wanted"
        fi
    done < <(find "$root" -type l)
}
waitForExit() {
    for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    kill -0 $pid 2>/dev/null && fail "$1 did not end 10 s after Escape"
    wait $pid
    local status=$?
    pid=
    [ $status -eq 0 ] || fail "$1 ended with status $status"
}

case $part in
build)
    VORLAK_APT_LOG="$work/apt.log" "$top/scripts/package" "$build" >"$work/out.txt" 2>&1 ||
        { tail -n 30 "$work/out.txt" >&2; fail "scripts/package failed"; }
    [ "$(tail -n 1 "$work/out.txt")" = "$deb" ] || fail "scripts/package made $(tail -n 1 "$work/out.txt"), not $deb"
    echo "ok: scripts/package made $deb"
    ;;
lintian)
    lintian --pedantic --display-info --display-experimental "$deb" >"$work/lintian.txt" 2>&1
    cat "$work/lintian.txt"
    ! grep -E '^[EW]: ' "$work/lintian.txt" || fail "lintian reports errors or warnings"
    ! grep -E '(unused|mismatched)-override' "$work/lintian.txt" || fail "an override no longer applies"
    echo "ok: lintian reports no error and no warning"
    ;;
metadata)
    extract
    metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
    [ -f "$metainfo" ] || fail "no metainfo $id.metainfo.xml"
    appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream.txt" 2>&1 ||
        { cat "$work/appstream.txt"; fail "appstreamcli validate failed"; }
    ! grep -E '^[EWIP]: ' "$work/appstream.txt" || fail "appstreamcli has remarks"
    echo "ok: appstreamcli validate --no-net --pedantic: no remark"
    for entry in "$id" "$demoId"; do
        file="$root/usr/share/applications/$entry.desktop"
        [ -f "$file" ] || fail "no desktop entry $entry.desktop"
        out=$(desktop-file-validate "$file" 2>&1) || fail "desktop-file-validate $entry.desktop: $out"
        [ -z "$out" ] || fail "desktop-file-validate $entry.desktop: $out"
    done
    echo "ok: desktop-file-validate: both entries, no hint"
    for page in vorlak vorlak-scene-demo; do
        file="$root/usr/share/man/man6/$page.6.gz"
        [ -f "$file" ] || fail "no manual page $page.6.gz"
        out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >"$work/$page.txt") ||
            fail "man $page.6: $out"
        [ -z "$out" ] || fail "man --warnings $page.6: $out"
        for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS"; do
            grep -q "^$section\$" "$work/$page.txt" || fail "$page.6 has no section $section"
        done
    done
    for wanted in ERROR.txt keys.conf ALSOFT_LOGLEVEL DISPLAY --seed --fullscreen --computer; do
        grep -q -- "$wanted" "$work/vorlak.txt" || fail "vorlak.6 does not name $wanted"
    done
    grep -q camera.node "$work/vorlak-scene-demo.txt" || fail "vorlak-scene-demo.6 does not name camera.node"
    echo "ok: man --warnings: both pages, every section, no warning"
    ;;
contents)
    field() { dpkg-deb -f "$deb" "$1"; }
    [ "$(field Package)" = vorlak ] && [ "$(field Version)" = "$version" ] && [ "$(field Section)" = games ] ||
        fail "fields: $(field Package) $(field Version) $(field Section)"
    depends=$(field Depends)
    # The libraries the programs open themselves, and the fonts they link to.
    wanted=()
    for soname in libSDL2_image-2.0.so.0 libSDL2-2.0.so.0; do
        owner=$(dpkg-query -S "*/$soname" 2>/dev/null | head -n 1 | cut -d: -f1)
        [ -n "$owner" ] || fail "no package on this system holds $soname"
        wanted+=("$owner")
    done
    extract
    fonts=0
    for font in lego.ttf bebas.ttf; do
        link="$root/usr/share/games/vorlak/Images/$font"
        [ -L "$link" ] || fail "Images/$font is not a link"
        target=$(realpath -m "/usr/share/games/vorlak/Images/$(readlink "$link")")
        [[ $(readlink "$link") != /* ]] || fail "Images/$font links to an absolute path, not a relative one"
        owner=$(dpkg-query -S "$target" 2>/dev/null | cut -d: -f1)
        case $owner in
        fonts-*) wanted+=("$owner"); fonts=$((fonts + 1)) ;;
        *) fail "Images/$font links to $target, which is in no font package ($owner)" ;;
        esac
    done
    for package in "${wanted[@]}"; do
        [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
    done
    echo "ok: Depends holds ${wanted[*]}"
    found=$(find "$root" -type f \( -iname '*.ttf' -o -iname '*.otf' \))
    [ -z "$found" ] || fail "the package holds copies of fonts: $found"
    echo "ok: the $fonts fonts are links into the font packages, no copy"
    # Where each file of the package may be.
    stray=$(grep -v -E '^usr/(games/[^/]+|lib/games/vorlak/[^/]+|share/games/vorlak/.+|share/applications/[^/]+\.desktop|share/icons/hicolor/[0-9]+x[0-9]+/apps/[^/]+\.png|share/metainfo/[^/]+\.metainfo\.xml|share/man/man6/[^/]+\.6\.gz|share/doc/vorlak/(copyright|changelog\.gz)|share/lintian/overrides/vorlak)$' \
        "$work/files.txt")
    [ -z "$stray" ] || fail "files outside the Debian layout: $stray"
    for program in vorlak vorlak-scene-demo; do
        head -c 2 "$root/usr/games/$program" | grep -q '^#!' || fail "/usr/games/$program is not the launcher"
        description=$(file -b "$root/usr/lib/games/vorlak/$program")
        [[ $description == ELF*", stripped" ]] || fail "/usr/lib/games/vorlak/$program: $description"
    done
    echo "ok: launchers in /usr/games, stripped programs in /usr/lib/games/vorlak, data in /usr/share/games/vorlak"
    copyright="$root/usr/share/doc/vorlak/copyright"
    head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
        fail "the copyright file is not machine-readable"
    for wanted in '^License: Expat$' '^License: OFL-1.1$' 'Ryoichi Tsunekawa' 'Rampart Project Authors' \
                  '^Files: toolkit/scene/fonts/\*$'; do
        grep -q "$wanted" "$copyright" || fail "the copyright file lacks $wanted"
    done
    gzip -dc "$root/usr/share/doc/vorlak/changelog.gz" >"$work/changelog" || fail "the changelog is not gzip"
    changelogVersion=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
    [ "$changelogVersion" = "$version" ] || fail "the changelog's version is $changelogVersion"
    echo "ok: machine-readable copyright (Expat, OFL-1.1), changelog of $version"
    for entry in "$id" "$demoId"; do
        grep -q "^Icon=$entry\$" "$root/usr/share/applications/$entry.desktop" || fail "$entry.desktop: Icon"
        for size in 64 128 256; do
            icon="$root/usr/share/icons/hicolor/${size}x$size/apps/$entry.png"
            [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x$size" ] || fail "no $size-pixel $entry.png"
        done
    done
    metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
    grep -q "<id>$id</id>" "$metainfo" && grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
        "$metainfo" && grep -q "<release version=\"$version\"" "$metainfo" ||
        fail "the metainfo does not name $id, $id.desktop and release $version"
    echo "ok: desktop entries, icons of 64, 128 and 256 pixels and the metainfo named after $id"
    ;;
game)
    extract
    mkdir -p "$work/home" "$work/elsewhere"
    cd "$work/elsewhere" || fail "no folder"
    HOME="$work/home" XDG_DATA_HOME= XDG_CONFIG_HOME= "$root/usr/games/vorlak" 2>"$work/stderr.txt" &
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^04-Vorlak$' | head -1)
    [ -n "$window" ] || { cat "$work/stderr.txt" >&2; fail "the packaged game shows no window"; }
    images=$(realpath "$work/home/.local/share/vorlak/Images" 2>/dev/null)
    [ "$images" = "$root/usr/share/games/vorlak/Images" ] || fail "the data folder links to '$images'"
    xdotool mousemove --window "$window" 900 700
    sleep 1
    import -window "$window" "$shots/package-menu.png" || fail "no screenshot"
    # The title, the player buttons and the key plates against the golden menu
    # (whose speed button shows another speed). Taken without a window manager,
    # the window's picture lacks its first row and column.
    differ=$(compare -metric AE -fuzz 8% "$shots/package-menu.png[1000x450+0+0]" \
        "$top/tests/golden/menu.png[1000x450+1+1]" null: 2>&1 | cut -d' ' -f1)
    echo "pixels of the menu's top that differ from tests/golden/menu.png: $differ"
    [[ $differ =~ ^[0-9]+$ ]] && [ "$differ" -le 1000 ] || fail "the packaged game does not show the menu"
    xdotool key Escape
    waitForExit "the packaged game"
    echo "ok: the extracted package's game shows its menu and ends with status 0"
    ;;
demo)
    extract
    mkdir -p "$work/home" "$work/elsewhere"
    cd "$work/elsewhere" || fail "no folder"
    HOME="$work/home" XDG_DATA_HOME= "$root/usr/games/vorlak-scene-demo" >"$work/out.txt" 2>&1 &
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vorlak scene demo$' | head -1)
    [ -n "$window" ] || { cat "$work/out.txt" >&2; fail "the packaged demo shows no window"; }
    data=$(realpath "$work/home/.local/share/vorlak-scene-demo/SceneDemo" 2>/dev/null)
    [ "$data" = "$root/usr/share/games/vorlak/SceneDemo" ] || fail "the demo folder links to '$data'"
    sleep 1
    import -window "$window" "$shots/package-demo.png" || fail "no screenshot"
    mean=$(convert "$shots/package-demo.png" -colorspace gray -format '%[fx:mean]' info:)
    awk -v m="$mean" 'BEGIN { exit !(m > 0.05) }' || fail "the demo's frame is black (mean $mean)"
    xdotool windowfocus --sync "$window" key Escape
    waitForExit "the packaged demo"
    echo "ok: the extracted package's demo draws (mean brightness $mean) and ends with status 0"
    ;;
*)
    fail "unknown part '$part'"
    ;;
esac
