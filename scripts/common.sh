# Shared by scripts/play and scripts/test: installs missing Debian packages.
# Usage: installPackages FILE...
# Prints one line per step; apt-get's own output goes to build/apt-get.log (or
# $VORLAK_APT_LOG), whose path is printed when a step fails.
installPackages() {
    local wanted=() missing=() name list
    for list in "$@"; do
        while read -r name; do
            name=${name%%#*}; name=${name// /}
            [ -n "$name" ] && wanted+=("$name")
        done < "$list"
    done
    for name in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' || missing+=("$name")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local log=${VORLAK_APT_LOG:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/apt-get.log}
    mkdir -p "$(dirname "$log")" && : >"$log" || { echo "Cannot write the package log $log" >&2; return 1; }
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    echo "Installing Debian packages: ${missing[*]}"
    echo "  updating the package lists"
    if ! $sudo apt-get update -q >>"$log" 2>&1; then
        echo "apt-get update failed; its full output is in $log" >&2
        return 1
    fi
    echo "  installing ${#missing[@]} packages"
    if ! DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" \
            >>"$log" 2>&1; then
        echo "apt-get install failed; its full output is in $log" >&2
        tail -n 5 "$log" | sed 's/^/  /' >&2
        return 1
    fi
    echo "  done"
}
