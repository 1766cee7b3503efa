#!/usr/bin/env bash
# Installs the game into a scratch prefix and starts it through its launcher, as
# a user whose home is a fresh folder (run through with_xvfb.sh).
# Usage: screens_install_test.sh BUILD_DIR APPLICATION_ID
set -u
build=$1 id=$2
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "install"
for f in bin/vorlak libexec/vorlak/vorlak share/vorlak/Images/titre.png share/vorlak/Images/lego.ttf \
         share/vorlak/Images/bebas.ttf share/applications/$id.desktop share/icons/hicolor/64x64/apps/$id.png \
         share/icons/hicolor/128x128/apps/$id.png share/icons/hicolor/256x256/apps/$id.png \
         share/metainfo/$id.metainfo.xml share/man/man6/vorlak.6 share/doc/vorlak/copyright; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
done
grep -q '^Exec=vorlak$' "$prefix/share/applications/$id.desktop" || fail "desktop entry"
grep -q "^Icon=$id\$" "$prefix/share/applications/$id.desktop" || fail "the desktop entry's icon is not $id"
mkdir -p "$work/home" "$work/elsewhere"
cd "$work/elsewhere"
HOME="$work/home" XDG_DATA_HOME= "$prefix/bin/vorlak" 2>/dev/null &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^04-Vorlak$' | head -1)
[ -n "$window" ] || fail "the installed game shows no window"
[ -L "$work/home/.local/share/vorlak/Images" ] || fail "no data folder in the user's home"
xdotool mousemove --window "$window" 900 700 key Escape
for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "the installed game did not end 10 s after Escape"
wait $pid
status=$?
pid=
[ $status -eq 0 ] || fail "exit status $status"
echo "ok: installed, started through the launcher, ended with status 0"
