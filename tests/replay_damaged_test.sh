#!/usr/bin/env bash
# Damaged replays on the real binary, with no display (nothing may get as far
# as a window): each gets status 1, one line on standard error naming the file
# and the problem, and nothing on standard output, with and without --fast.
# A record is not written over a file that is no replay, and the options that
# cannot go together are refused.
# Usage: replay_damaged_test.sh VORLAK_BINARY GOOD_RECORD
set -u
binary=$1 good=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
unset DISPLAY
cd "$work"

frames=$(grep -n '^f ' "$good" | head -1 | cut -d: -f1)
# name @ how the file is made @ what the line says after "vorlak: FILE: " (and its line number)
cases=(
    "missing@:@cannot be read: No such file or directory"
    "empty@: >FILE@empty: not a Vorlak replay"
    "picture@printf '\\x89PNG\\r\\n\\x1a\\n' >FILE@not a Vorlak replay"
    "version@sed '1s/.*/vorlak-replay 9/' GOOD >FILE@a replay of version 9; this Vorlak plays version 1"
    "cut@head -c -2 GOOD >FILE@cut short: the file ends inside the line"
    "hostile@{ head -n $frames GOOD; head -c 3000 /dev/urandom; } >FILE@line $((frames + 1)): "
    "huge_line@{ head -n $frames GOOD; head -c 100000 /dev/zero | tr '\\0' 7; echo; } >FILE@line $((frames + 1)): longer than 4096 bytes"
    "folder@mkdir FILE@cannot be read: Is a directory"
    "level@sed 's/^computer .*/computer - brilliant -/' GOOD >FILE@seat 2 is played by the computer at the level 'brilliant', which this Vorlak does not know"
)
for entry in "${cases[@]}"; do
    IFS='@' read -r name make says <<<"$entry"
    file="$work/$name.vrec"
    make=${make//FILE/\"$file\"}
    eval "${make//GOOD/\"$good\"}"
    for fast in "" --fast; do
        timeout 20 "$binary" --replay "$file" $fast >"$work/out" 2>"$work/err"
        status=$?
        [ $status -eq 1 ] || fail "$name$fast: status $status ($(cat "$work/err"))"
        [ ! -s "$work/out" ] || fail "$name$fast: printed '$(cat "$work/out")'"
        [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name$fast: not one line: $(cat "$work/err")"
        line=$(cat "$work/err")
        [[ "$line" == "vorlak: $file: "*"$says"* ]] || fail "$name$fast: '$line' does not say '$says'"
    done
    echo "ok: $name: $(cat "$work/err")"
done

printf 'my notes\n' >"$work/notes.txt"
timeout 20 "$binary" --record "$work/notes.txt" 2>"$work/err"
status=$?
[ $status -eq 1 ] || fail "--record over a file that is no replay: status $status"
[ "$(cat "$work/notes.txt")" = "my notes" ] || fail "--record wrote over notes.txt"
grep -qF "vorlak: $work/notes.txt: the file exists and is not a Vorlak replay" "$work/err" || fail "$(cat "$work/err")"
echo "ok: $(cat "$work/err")"

for options in "--fast" "--replay $good --record $work/x.vrec" "--replay $good --seed 3"; do
    # shellcheck disable=SC2086  # the options are words
    timeout 20 "$binary" $options >/dev/null 2>"$work/err"
    status=$?
    [ $status -eq 2 ] || fail "$options: status $status"
    echo "ok: $options: $(cat "$work/err")"
done
