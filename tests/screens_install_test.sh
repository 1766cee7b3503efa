#!/usr/bin/env bash
# Installs the game into a scratch prefix and starts it through its launcher, as
# a user whose home is a fresh folder (run through with_xvfb.sh), then with the
# homes that cannot take the usual data folder:
#  - an Images folder left in the data folder is moved aside whole and replaced
#    by the link, with one line saying so;
#  - a relative XDG_DATA_HOME is ignored;
#  - with HOME unset, or a home where no folder can be made, the game starts in
#    the installed folder with one line saying so, and a fatal error there says
#    on the terminal where ERROR.txt could not be written.
# Usage: screens_install_test.sh BUILD_DIR APPLICATION_ID
set -u
id=$2
. "$(dirname "$0")/install_common.sh" "$1"
expectInstalled bin/vorlak libexec/vorlak/vorlak share/vorlak/Images/titre.png share/vorlak/Images/lego.ttf \
         share/vorlak/Images/bebas.ttf share/applications/$id.desktop share/icons/hicolor/64x64/apps/$id.png \
         share/icons/hicolor/128x128/apps/$id.png share/icons/hicolor/256x256/apps/$id.png \
         share/metainfo/$id.metainfo.xml share/man/man6/vorlak.6 share/doc/vorlak/copyright
expectDesktopEntry $id vorlak
data="$work/home/.local/share/vorlak"
installed=$(readlink -f "$prefix/share/vorlak")

# Starts and ends the game, which must show its window.
startAndQuit() {
    startLauncher vorlak '^04-Vorlak$' "$@"
    xdotool mousemove --window "$window" 900 700 key Escape
    expectEndWithStatusZero
}
# The launcher's own lines on standard error (the game's start "Vorlak: ").
launcherLines() { grep -c '^vorlak: ' "$work/stderr"; }
linksToInstalled() { [ -L "$data/Images" ] && [ "$(readlink -f "$data/Images")" = "$installed/Images" ]; }

startAndQuit
linksToInstalled || fail "no data folder in the user's home"
[ "$(launcherLines)" -eq 0 ] || fail "a fresh home drew words: $(cat "$work/stderr")"
linkInode=$(stat -c %i "$data/Images")
startAndQuit
linksToInstalled && [ ! -e "$installed/Images/Images" ] || fail "the second start did not keep the link as it was"
# Left as it is, so a data folder that has become read-only still serves.
[ "$(stat -c %i "$data/Images")" = "$linkInode" ] || fail "the second start made the link anew"
[ "$(launcherLines)" -eq 0 ] || fail "a second start drew words: $(cat "$work/stderr")"
echo "ok: installed, started through the launcher twice, ended with status 0"

# A real folder where the link goes, twice: each moved aside whole.
for aside in Images.old Images.old2; do
    rm "$data/Images"
    mkdir "$data/Images"
    echo mine >"$data/Images/note.txt"
    startAndQuit
    linksToInstalled || fail "the Images folder was not replaced by the link"
    [ "$(cat "$data/$aside/note.txt" 2>/dev/null)" = mine ] || fail "the old Images folder is not kept whole as $aside"
    [ "$(launcherLines)" -eq 1 ] && grep -q "moved aside to $data/$aside" "$work/stderr" ||
        fail "the move is not told in one line: $(cat "$work/stderr")"
done
echo "ok: an Images folder in the data folder is moved aside whole, told in one line, and the link made"

# A relative XDG_DATA_HOME is ignored: the home's folder is used.
startAndQuit HOME="$work/home" XDG_DATA_HOME=relative
[ ! -e "$work/elsewhere/relative" ] || fail "a relative XDG_DATA_HOME was used"
linksToInstalled && [ "$(launcherLines)" -eq 0 ] || fail "with a relative XDG_DATA_HOME: $(cat "$work/stderr")"
echo "ok: a relative XDG_DATA_HOME is ignored"

# No home to keep a folder in: the installed folder, said in one line.
echo file >"$work/not-a-folder"
for case in unset file; do
    if [ $case = unset ]; then
        startAndQuit -u HOME -u XDG_DATA_HOME
    else
        startAndQuit -u XDG_DATA_HOME HOME="$work/not-a-folder"
    fi
    [ "$(launcherLines)" -eq 1 ] && grep -q "starting in the installed folder" "$work/stderr" ||
        fail "home $case: the fallback is not told in one line: $(cat "$work/stderr")"
done
echo "ok: with HOME unset or unusable, the game starts in the installed folder"

# A fatal error there: where ERROR.txt could not be written is said.
rm "$prefix/share/vorlak/Images/terrain.jpg"
mkdir "$prefix/share/vorlak/ERROR.txt"  # cannot be written, even by root
cd "$work/elsewhere"
env -u HOME -u XDG_DATA_HOME "$prefix/bin/vorlak" >/dev/null 2>"$work/stderr"
status=$?
[ $status -eq 1 ] || fail "a missing picture: status $status"
grep -q "fatal error: Images/terrain.jpg" "$work/stderr" || fail "the fatal error is not told: $(cat "$work/stderr")"
grep -q "ERROR.txt could not be written in $installed: " "$work/stderr" ||
    fail "where ERROR.txt could not be written is not told: $(cat "$work/stderr")"
echo "ok: a fatal error in the installed folder says where ERROR.txt could not be written"
