#!/usr/bin/env bash
# installPackages of scripts/common.sh with stand-ins for dpkg-query, apt-get and
# sudo: a first install shows one line per step and keeps apt-get's chatter in
# the log; a failing step names the log; nothing missing prints nothing.
# Usage: scripts_packages_test.sh SOURCE_DIR
set -u
top=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
# Every package but "present" is missing.
for last; do :; done
[ "$last" = present ] && printf 'install ok installed'
exit 0
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
for i in $(seq 1 500); do echo "apt-get $1 line $i"; done
[ "$1" = "${FAIL_STEP:-none}" ] && { echo "E: Unable to locate package nosuch" >&2; exit 100; }
exit 0
STUB
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*
printf 'present\nfirst # a comment\n\nsecond\n' >"$work/packages.txt"
run() {
    env PATH="$work/bin:$PATH" VORLAK_APT_LOG="$work/apt.log" FAIL_STEP="${1:-none}" \
        bash -c '. "$0/scripts/common.sh"; installPackages "$1"' "$top" "$work/packages.txt" >"$work/out.txt" 2>&1
}

run || fail "install failed: $(cat "$work/out.txt")"
lines=$(wc -l <"$work/out.txt")
[ "$lines" -le 4 ] || fail "a first install printed $lines lines"
grep -q '^Installing Debian packages: first second$' "$work/out.txt" || fail "no step line: $(cat "$work/out.txt")"
[ "$(grep -c 'apt-get install line' "$work/apt.log")" -eq 500 ] || fail "the log does not hold apt-get's output"
echo "ok: a first install prints $lines lines, the log holds apt-get's 1000"

for step in update install; do
    run $step && fail "a failing apt-get $step reported success"
    grep -q "apt-get $step failed; its full output is in $work/apt.log" "$work/out.txt" ||
        fail "failing $step does not name the log: $(cat "$work/out.txt")"
    [ "$(wc -l <"$work/out.txt")" -le 10 ] || fail "failing $step printed $(wc -l <"$work/out.txt") lines"
    echo "ok: a failing apt-get $step names the log"
done

printf 'present\n' >"$work/packages.txt"
run || fail "nothing to install failed"
[ ! -s "$work/out.txt" ] || fail "nothing to install printed: $(cat "$work/out.txt")"
echo "ok: nothing missing, nothing printed"
