#!/usr/bin/env bash
# The command line of the game and of the scene demo, on the real binaries with
# no display at all (so nothing may open a window or reach the sound device
# before the options are read): --help and --version print on standard output
# and end with status 0, or 1 with one line on standard error when standard
# output is full or closed; a bad argument gets one line on standard error and
# status 2.
# Usage: foundation_command_line_test.sh VORLAK DEMO VERSION
set -u
game=$1 demo=$2 version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY
cd "$work"

run() {  # PROGRAM ARGS...: fills out, err and status
    timeout 10 "$@" >"$work/out" 2>"$work/err"
    status=$?
    out=$(cat "$work/out") err=$(cat "$work/err")
}
for program in "$game" "$demo"; do
    name=$(basename "$program")
    run "$program" --version
    [ $status -eq 0 ] || fail "$name --version: status $status ($err)"
    [ "$out" = "$name $version" ] || fail "$name --version prints '$out', not '$name $version'"
    [ -z "$err" ] || fail "$name --version writes on standard error: $err"
    run "$program" --help
    [ $status -eq 0 ] || fail "$name --help: status $status"
    [ -z "$err" ] || fail "$name --help writes on standard error: $err"
    for word in --help --version Escape; do
        grep -q -- "$word" "$work/out" || fail "$name --help does not name $word"
    done
    for option in --help --version; do
        for output in /dev/full closed; do
            if [ $output = closed ]; then
                timeout 10 "$program" $option >&- 2>"$work/err"
            else
                timeout 10 "$program" $option >$output 2>"$work/err"
            fi
            status=$? err=$(cat "$work/err")
            [ $status -eq 1 ] || fail "$name $option to a $output output: status $status, not 1"
            [ "$(wc -l <"$work/err")" -eq 1 ] && [[ "$err" == "$name: cannot write to standard output: "* ]] ||
                fail "$name $option to a $output output: not one line on standard error: '$err'"
        done
    done
    for bad in --bogus -x extra --help=1; do
        run "$program" $bad
        [ $status -eq 2 ] || fail "$name $bad: status $status, not 2"
        [ -z "$out" ] || fail "$name $bad prints on standard output: $out"
        [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name $bad: not one line on standard error: $err"
        [[ "$err" == "$name: "* ]] || fail "$name $bad: the line does not start with the program's name: $err"
    done
    echo "ok: $name --help, --version $version, status 1 to a full or closed output, bad arguments refused with status 2"
done
for word in --fullscreen "--seed N" Z Q keypad; do
    "$game" --help | grep -q -- "$word" || fail "vorlak --help does not name $word"
done
run "$game" --seed
[ $status -eq 2 ] && [[ "$err" == *"--seed needs a value N"* ]] || fail "--seed without N: status $status, $err"
run "$game" --seed twelve
[ $status -eq 2 ] && [[ "$err" == *"not 'twelve'"* ]] || fail "--seed twelve: status $status, $err"
[ ! -e ERROR.txt ] || fail "the command line wrote ERROR.txt"
echo "ok: vorlak --help names its options and keys; --seed wants a number"
