#!/usr/bin/env bash
# The game opens its sound libraries after its first frame: its NEEDED entries
# name none of OpenAL Soft, libsndfile and ALSA, and the functions it defines in
# their place are not in its dynamic symbols, where a library's own calls would
# find them. The game must need GLUT, which shows the check can see NEEDED entries.
# Usage: game_sound_links_test.sh GAME
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
game=$1
needed=$(readelf -d "$game" | grep NEEDED | grep -o '\[.*\]' | tr -d '[]' | tr '\n' ' ')
case " $needed " in *" libglut"*) ;; *) fail "$game does not need GLUT: the check is blind ($needed)" ;; esac
for library in libopenal libsndfile libasound; do
    case " $needed " in *" $library"*) fail "$game needs $library: $needed" ;; esac
done
exported=$(nm -D --defined-only "$game" | awk '{print $3}' | grep -E '^(al[A-Z]|alc[A-Z]|sf_|snd_)' | tr '\n' ' ')
[ -z "$exported" ] || fail "$game exports $exported"
nm "$game" | grep -q ' T alcOpenDevice$' || fail "$game defines no alcOpenDevice of its own: the check is blind"
echo "ok: $game needs $needed"
