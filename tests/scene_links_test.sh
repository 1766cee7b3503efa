#!/usr/bin/env bash
# The scene toolkit without the game. CLOSURES holds one line per target,
# "target: every library it reaches through its link libraries", written when the
# build is configured. The game's line must reach vorlak_app and GLUT, and its
# binary hold the game's window code (openWindow, displayFrame), which shows the
# checks can see them; every other line must reach neither, and every other
# program hold none of that code nor need GLUT's library.
# Usage: scene_links_test.sh CLOSURES GAME PROGRAM...
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
closures=$1
game=$2
shift 2
reachesGame() { grep -q -E '(^|[: ])(vorlak_app|GLUT::GLUT)( |$)' <<<"$1"; }
carriesGame() { nm -C "$1" | grep -q -w -E 'openWindow|displayFrame'; }
needsGlut() { readelf -d "$1" | grep NEEDED | grep -q -i glut; }

lines=0
while IFS= read -r line; do
    target=${line%%:*}
    lines=$((lines + 1))
    if [ "$target" = vorlak ]; then
        reachesGame "$line" || fail "the game reaches neither vorlak_app nor GLUT; the check is blind: $line"
    else
        reachesGame "$line" && fail "$target links the game: $line"
    fi
done <"$closures"
[ "$lines" -ge 2 ] || fail "$closures: expected the game's line and at least one other"

carriesGame "$game" || fail "$game: the game's window code not found; the check is blind"
needsGlut "$game" || fail "$game: GLUT not among the libraries it needs; the check is blind"
for program in "$@"; do
    [ -x "$program" ] || fail "$program: no such program"
    carriesGame "$program" && fail "$program: carries the game's window code"
    needsGlut "$program" && fail "$program: needs GLUT's library"
done
echo "ok: $((lines - 1)) targets and $# programs without the game"
