# Shared by the install tests (sourced): a scratch prefix the build is installed
# into, a fresh home and a folder to start from, and the steps both tests take.
# Usage, after `set -u`: . install_common.sh BUILD_DIR
build=$1
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "install"
mkdir -p "$work/home" "$work/elsewhere"

# Every named file lies under the prefix.
expectInstalled() {
    local f
    for f in "$@"; do [ -e "$prefix/$f" ] || fail "not installed: $f"; done
}

# The desktop entry of ID starts PROGRAM by name and shows the icon named ID.
expectDesktopEntry() {
    local id=$1 program=$2 entry="$prefix/share/applications/$1.desktop"
    grep -q "^Exec=$program\$" "$entry" || fail "the desktop entry does not start $program"
    grep -q "^Icon=$id\$" "$entry" || fail "the desktop entry's icon is not $id"
}

# Starts the installed launcher of PROGRAM from another folder as the fresh
# home's user, or with the environment given by ENV_ARGS (arguments of env),
# and finds its window by TITLE (a regular expression): pid, window; its
# standard error goes to $work/stderr.
startLauncher() {
    local program=$1 title=$2
    shift 2
    [ $# -gt 0 ] || set -- HOME="$work/home" XDG_DATA_HOME=
    cd "$work/elsewhere"
    env "$@" "$prefix/bin/$program" >/dev/null 2>"$work/stderr" &
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name "$title" | head -1)
    [ -n "$window" ] || fail "the installed $program shows no window: $(cat "$work/stderr")"
}

# The program ends within 10 s, with status STATUS (0 by default).
expectEndWithStatusZero() {
    local i status expected=${1:-0}
    for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    kill -0 $pid 2>/dev/null && fail "the installed program did not end 10 s after Escape"
    wait $pid
    status=$?
    pid=
    [ $status -eq $expected ] || fail "exit status $status, not $expected"
}
