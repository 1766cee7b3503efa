#!/usr/bin/env bash
# The shared libraries' ABI against the baselines of abi/: builds the toolkit's
# libraries shared in WORK_DIR, writes their ABI with abidw and compares each
# with its baseline (abidiff). A removed or changed function or variable, a
# changed public record, or a soname other than the baseline's fails, with
# abidiff's report: an incompatible change needs a new soname and a new
# baseline (scripts/update-abi, docs/abi.md). Additions pass, with a note that
# the baseline lags behind. A library without a baseline, or a baseline without
# a library, fails.
# Usage: abi_test.sh SOURCE_DIR WORK_DIR
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
source=$1 work=$2
. "$source/scripts/abi-common.sh"
build=$work/build
buildSharedLibraries "$source" "$build" || fail "the shared libraries do not build"
mkdir -p "$work/dumps"
mapfile -t libraries < <(sharedLibraries "$build")
[ ${#libraries[@]} -ge 10 ] || fail "only ${#libraries[@]} shared libraries were built in $build"

failures=0 notes=0 names=()
for library in "${libraries[@]}"; do
    name=$(baselineName "$library")
    names+=("$name")
    baseline=$source/abi/$name
    dump=$work/dumps/$name
    report=$work/dumps/$name.report
    [ -f "$baseline" ] || { echo "FAIL: $(basename "$library") has no baseline abi/$name: run scripts/update-abi" >&2; failures=$((failures + 1)); continue; }
    dumpAbi "$library" "$dump" "$source" "$build" || fail "abidw failed on $library"
    verdict=$(compareAbi "$baseline" "$dump" "$report")
    case $verdict in
    same) echo "ok: $(basename "$library")" ;;
    added)
        echo "note: $(basename "$library") has additions that abi/$name lacks (scripts/update-abi takes them in):"
        grep -E 'changes summary:' "$report" | sed 's/^/    /'
        notes=$((notes + 1)) ;;
    changed)
        echo "FAIL: $(basename "$library") (soname $(baselineSoname "$dump")) differs from abi/$name (soname $(baselineSoname "$baseline")) in a way programs built against it would notice; give the library a new soname and run scripts/update-abi (docs/abi.md):" >&2
        sed 's/^/    /' "$report" | head -60 >&2
        failures=$((failures + 1)) ;;
    *) fail "abidiff cannot compare abi/$name: $(head -5 "$report")" ;;
    esac
done
for baseline in "$source"/abi/*.abi; do
    printf '%s\n' "${names[@]}" | grep -q -x "$(basename "$baseline")" ||
        { echo "FAIL: abi/$(basename "$baseline") belongs to no library that is built" >&2; failures=$((failures + 1)); }
done
[ $failures -eq 0 ] || fail "$failures of ${#libraries[@]} libraries break their baselines"
echo "ok: ${#libraries[@]} libraries match their baselines ($notes with additions)"
