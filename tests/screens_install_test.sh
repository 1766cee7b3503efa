#!/usr/bin/env bash
# Installs the game into a scratch prefix and starts it through its launcher, as
# a user whose home is a fresh folder (run through with_xvfb.sh).
# Usage: screens_install_test.sh BUILD_DIR APPLICATION_ID
set -u
id=$2
. "$(dirname "$0")/install_common.sh" "$1"
expectInstalled bin/vorlak libexec/vorlak/vorlak share/vorlak/Images/titre.png share/vorlak/Images/lego.ttf \
         share/vorlak/Images/bebas.ttf share/applications/$id.desktop share/icons/hicolor/64x64/apps/$id.png \
         share/icons/hicolor/128x128/apps/$id.png share/icons/hicolor/256x256/apps/$id.png \
         share/metainfo/$id.metainfo.xml share/man/man6/vorlak.6 share/doc/vorlak/copyright
expectDesktopEntry $id vorlak
startLauncher vorlak '^04-Vorlak$'
[ -L "$work/home/.local/share/vorlak/Images" ] || fail "no data folder in the user's home"
xdotool mousemove --window "$window" 900 700 key Escape
expectEndWithStatusZero
echo "ok: installed, started through the launcher, ended with status 0"
