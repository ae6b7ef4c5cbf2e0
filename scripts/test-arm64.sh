#!/usr/bin/env bash
# The ARM64 configuration of the test command: the board, state and engine core (and the platform
# layer beneath them) built with Debian's aarch64 cross compiler against the arm64 libraries
# (multiarch) and their tests run under qemu-user. Skipped, with a line saying why, only when
# the packages cannot be installed.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}

mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' deps/arm64/packages.list | grep -v '^$')
missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    echo "=== arm64: installing ${missing[*]}"
    if ! { $sudo dpkg --add-architecture arm64 && $sudo apt-get update -qq &&
           DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
           > build/arm64-install.log 2>&1; then
        echo "=== arm64: SKIPPED: the cross compiler, qemu-user or the arm64 libraries could not be installed" \
             "(build/arm64-install.log)"
        exit 0
    fi
fi

echo "=== arm64: configure and build (aarch64 cross compiler)"
cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIALORA_CORE_ONLY=ON -DVIALORA_BENCHMARKS=OFF > build/arm64.log 2>&1 ||
    { cat build/arm64.log; exit 1; }
cmake --build build/arm64 -j "${jobs}" >> build/arm64.log 2>&1 || { grep -E 'error' -A3 build/arm64.log | head -80; exit 1; }
echo "=== arm64: test under qemu-user"
# qemu-user runs a vfork child as a plain fork, so posix_spawn cannot report an exec that failed:
# the missing-opener test of the browser bridge can only pass on a real machine.
ctest --test-dir build/arm64 --output-on-failure -j "${jobs}" --timeout 600 -E 'DesktopBrowserTest.AMissingOpenerIsLogged'
