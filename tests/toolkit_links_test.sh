#!/usr/bin/env bash
# Each toolkit library links only what it uses. Every PROGRAM uses one family
# alone; FORBIDDEN lists, for each, the libraries its NEEDED entries must not
# name. The game must need FreeType and GLUT, which shows the check can see them.
# Usage: toolkit_links_test.sh GAME FAMILY=PROGRAM...
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
needs() { readelf -d "$1" | grep NEEDED | grep -q -i -E "$2"; }
game=$1
shift
needs "$game" 'libfreetype' || fail "$game does not need FreeType: the check is blind"
needs "$game" 'libglut' || fail "$game does not need GLUT: the check is blind"
for entry in "$@"; do
    family=${entry%%=*} program=${entry#*=}
    "$program" || fail "$family: the program ran with status $?"
    case $family in
        files | numeric) forbidden='libGL|libGLX|libGLU|libX11|libXrandr|libfreetype|libglut|libSDL|libopenal|libsndfile' ;;
        scene | window) forbidden='libfreetype|libglut|libSDL|libopenal|libsndfile' ;;
        *) fail "unknown family $family" ;;
    esac
    if needs "$program" "$forbidden"; then
        fail "$family needs $(readelf -d "$program" | grep NEEDED | grep -i -o -E "\[($forbidden)[^]]*\]" | tr '\n' ' ')"
    fi
    echo "ok: $family needs $(readelf -d "$program" | grep NEEDED | grep -o '\[.*\]' | tr -d '[]' | tr '\n' ' ')"
done
