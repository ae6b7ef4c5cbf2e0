#!/usr/bin/env bash
# Installs the Debian packages of the lists named, deps/NAME.list, or of every list in deps/ when
# none is named; with --print first, only prints their names. Fast when everything is already
# there; refreshes the package lists first only when something is missing.
#   bash scripts/install-deps.sh               everything: the game, its tests and tools
#   bash scripts/install-deps.sh base engine   what building and running the game takes
set -euo pipefail
cd "$(dirname "$0")/.."

print=false
if [[ "${1:-}" == "--print" ]]; then
    print=true
    shift
fi
lists=()
for name in "$@"; do
    [[ -f "deps/$name.list" ]] || { echo "No package list deps/$name.list" >&2; exit 1; }
    lists+=("deps/$name.list")
done
[[ ${#lists[@]} -gt 0 ]] || lists=(deps/*.list)

mapfile -t wanted < <(cat "${lists[@]}" | sed -e 's/#.*//' -e 's/[[:space:]]//g' | grep -v '^$' | sort -u)
if $print; then
    printf '%s\n' "${wanted[@]}"
    exit 0
fi
missing=()
# A library installed for arm64 too (the arm64 configuration's) has a line per architecture: the
# machine's own (or "all") is the one that counts.
native=$(dpkg --print-architecture)
for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Architecture} ${Status}\n' "$pkg" 2>/dev/null |
        grep -E "^(${native}|all) install ok installed$" > /dev/null || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo > /dev/null || { echo "Run this as root, or install sudo, to install: ${missing[*]}" >&2; exit 1; }
    sudo="sudo"
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
