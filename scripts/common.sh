# Shared by scripts/play and scripts/test: installs missing Debian packages.
# Usage: installPackages FILE...
installPackages() {
    local wanted=() missing=() name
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
    echo "Installing Debian packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq || return 1
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}
