# Shared by scripts/update-abi and the ABI test (sourced): the toolkit's shared
# libraries built on their own, and their ABI as abidw writes it.
# Usage, after `set -u`: . scripts/abi-common.sh

# Configures SOURCE_DIR in BUILD_DIR with shared libraries and debug information
# (which abidw reads) and builds every library of the package there.
buildSharedLibraries() {
    local source=$1 build=$2 log=$2.log
    mkdir -p "$build"
    # Libraries of an earlier version (another soname) would stay beside the new ones.
    find "$build" -name 'libvorlak-*.so*' -delete
    { cmake -S "$source" -B "$build" -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Debug -DVORLAK_TESTS=OFF \
        -DVORLAK_BENCH=OFF -DVORLAK_EXAMPLES=OFF -DVORLAK_SANITIZE=OFF -DVORLAK_FUZZ=OFF &&
        cmake --build "$build" --target vorlak_toolkit_libraries -j"${VORLAK_ABI_JOBS:-6}"; } >"$log" 2>&1 ||
        { echo "building the shared libraries failed; the end of $log:" >&2; tail -20 "$log" >&2; return 1; }
}

# The built libraries of BUILD_DIR, one path a line: libvorlak-NAME.so.VERSION files.
sharedLibraries() {
    find "$1" -path "$1/CMakeFiles" -prune -o -name 'libvorlak-*.so.*' -type f -print | sort
}

# The baseline's name of a library file: libvorlak-scene.so.0.2 -> libvorlak-scene.abi.
baselineName() {
    local name
    name=$(basename "$1")
    echo "${name%%.so*}.abi"
}

# Writes the ABI of LIBRARY to OUT_FILE: the public types are those of the
# installed headers (the table BUILD_DIR/vorlak_public_headers.txt), given by
# their tree paths, which the debug information names.
dumpAbi() {
    local library=$1 out=$2 source=$3 build=$4 family path
    local headers=()
    while IFS='|' read -r family path; do
        [ -n "$path" ] && headers+=(--header-file "$source/$path")
    done <"$build/vorlak_public_headers.txt"
    abidw "${headers[@]}" --drop-private-types --no-show-locs --no-comp-dir-path --no-corpus-path \
        --type-id-style hash --out-file "$out" "$library"
}

# Compares BASELINE with CURRENT (abidiff), leaving the report in REPORT_FILE.
# Prints one word: same; added (only new functions or variables); changed
# (anything else: a removal, a changed function or record, another soname); or
# failed (abidiff could not compare them).
compareAbi() {
    local baseline=$1 current=$2 report=$3 status
    abidiff "$baseline" "$current" >"$report" 2>&1
    status=$?
    if [ $((status & 3)) -ne 0 ]; then echo failed; return; fi
    if [ $status -eq 0 ]; then echo same; return; fi
    if [ $((status & 8)) -ne 0 ] || grep -q -i 'SONAME changed' "$report" ||
        grep -E 'changes summary:' "$report" | grep -q -E '(^|[^0-9])[1-9][0-9]* (Removed|Changed)'; then
        echo changed
    else
        echo added
    fi
}

# The soname a baseline records.
baselineSoname() {
    grep -o -m1 "soname='[^']*'" "$1" | sed "s/soname='\(.*\)'/\1/"
}
