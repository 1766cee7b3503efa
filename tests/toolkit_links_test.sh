#!/usr/bin/env bash
# Each toolkit library links only what it uses. Every PROGRAM uses one family
# alone; FORBIDDEN lists, for each, the libraries its NEEDED entries must not
# name. The game must need FreeType and GLUT, which shows the check can see them.
# With --no-pictures, the first library (static or shared) must call no routine
# of media's pictures and the second must, which shows the check can see them.
# Usage: toolkit_links_test.sh GAME FAMILY=PROGRAM...
#        toolkit_links_test.sh --no-pictures LIBRARY LIBRARY_WITH_PICTURES
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
needs() { readelf -d "$1" | grep NEEDED | grep -q -i -E "$2"; }
PICTURE_ROUTINES='loadTexture|makeTexture|loadBmpTexture|checkTextureSize|releasePictureDecoder|readBmp|flipRows|writeBmp|readPictureHeader|Sprite|textureSlots'
picturesCalled() {
    local dynamic=
    case $1 in *.so*) dynamic=-D ;; esac
    nm $dynamic -C -u "$1" | grep -o -E "\b($PICTURE_ROUTINES)\w*" | sort -u | tr '\n' ' '
}
if [ "${1:-}" = "--no-pictures" ]; then
    [ -n "$(picturesCalled "$3")" ] || fail "$3 calls no picture routine: the check is blind"
    called=$(picturesCalled "$2")
    [ -z "$called" ] || fail "$2 calls picture routines: $called"
    echo "ok: $2 calls no picture routine; $3 calls $(picturesCalled "$3")"
    exit 0
fi
game=$1
shift
needs "$game" 'libfreetype' || fail "$game does not need FreeType: the check is blind"
needs "$game" 'libglut' || fail "$game does not need GLUT: the check is blind"
for entry in "$@"; do
    family=${entry%%=*} program=${entry#*=}
    "$program" || fail "$family: the program ran with status $?"
    case $family in
        files | numeric) forbidden='libGL|libGLX|libGLU|libX11|libXrandr|libfreetype|libglut|libSDL|libopenal|libsndfile' ;;
        scene) forbidden='libfreetype|libglut|libSDL|libopenal|libsndfile|libvorlak-pictures' ;;
        scene_bitmaps | window) forbidden='libfreetype|libglut|libSDL|libopenal|libsndfile' ;;
        *) fail "unknown family $family" ;;
    esac
    if needs "$program" "$forbidden"; then
        fail "$family needs $(readelf -d "$program" | grep NEEDED | grep -i -o -E "\[($forbidden)[^]]*\]" | tr '\n' ' ')"
    fi
    echo "ok: $family needs $(readelf -d "$program" | grep NEEDED | grep -o '\[.*\]' | tr -d '[]' | tr '\n' ' ')"
done
