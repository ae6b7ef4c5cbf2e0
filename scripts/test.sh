#!/usr/bin/env bash
# Installs what Vialora needs, then builds and runs every test in each configuration:
#   release    all tests, optimised, benchmarks and tools built too
#   asan       all tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   tsan       all tests under ThreadSanitizer (the game starts threads of its own too)
#   unsigned   all tests with char unsigned, as on ARM
#   fuzz       each libFuzzer target (clang, ASan + UBSan) for a few seconds on its corpus
#   arm64      the board, state and engine core cross-built for aarch64, tests under qemu-user
#   web        the browser build (its libraries from Debian's sources, kept in build/web-libs),
#              played in headless Chromium against the release build's game server
# The game server's tests get a throwaway PostgreSQL cluster, started here and stopped at the end
# (also on failure).
set -euo pipefail
cd "$(dirname "$0")/.."

# Each step's wall time in the log (and in CI's): "=== release: built in 3m12s".
step_started=$SECONDS
run_started=$SECONDS
minutes_since() {
    local seconds=$((SECONDS - $1))
    echo "$((seconds / 60))m$((seconds % 60))s"
}
step_done() {
    echo "=== $1 in $(minutes_since "${step_started}")"
    step_started=$SECONDS
}

# Every list: the game's, and the tests', tools' and server's.
bash scripts/install-deps.sh
source scripts/test-postgres.sh
trap stop_test_postgres EXIT
start_test_postgres
step_done "packages and PostgreSQL: ready"
jobs=$(nproc)
mkdir -p build

run_configuration() {
    local name=$1 ctest_filter=$2
    shift 2
    echo "=== ${name}: configure and build"
    cmake -S . -B "build/${name}" "$@" > "build/${name}.log" 2>&1 || { cat "build/${name}.log"; return 1; }
    step_done "${name}: configured"
    cmake --build "build/${name}" -j "${jobs}" >> "build/${name}.log" 2>&1 || { grep -E 'error|Error' -A3 "build/${name}.log" | head -80; return 1; }
    step_done "${name}: built"
    echo "=== ${name}: test"
    # shellcheck disable=SC2086
    ctest --test-dir "build/${name}" --output-on-failure -j "${jobs}" --timeout 600 ${ctest_filter}
    step_done "${name}: tested"
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

run_configuration release "" -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_configuration asan "" -DCMAKE_BUILD_TYPE=Debug -DVIALORA_SANITIZE=address -DVIALORA_BENCHMARKS=OFF
run_configuration tsan "" -DCMAKE_BUILD_TYPE=Debug -DVIALORA_SANITIZE=thread -DVIALORA_BENCHMARKS=OFF
run_configuration unsigned "" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIALORA_UNSIGNED_CHAR=ON -DVIALORA_BENCHMARKS=OFF

echo "=== fuzz: configure and build"
cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
    -DVIALORA_SANITIZE=address -DVIALORA_FUZZ=ON -DVIALORA_BENCHMARKS=OFF > build/fuzz.log 2>&1 || { cat build/fuzz.log; exit 1; }
cmake --build build/fuzz --target fuzzers -j "${jobs}" >> build/fuzz.log 2>&1 || { grep -E 'error' -A3 build/fuzz.log | head -80; exit 1; }
step_done "fuzz: configured and built"
echo "=== fuzz: run"
ctest --test-dir build/fuzz --output-on-failure -j "${jobs}" -L fuzz
step_done "fuzz: ran"

bash scripts/test-arm64.sh "${jobs}"
step_done "arm64: installed, built and tested"

echo "=== web: libraries, configure and build"
VIALORA_WEB_JOBS="${jobs}" bash scripts/web-libs.sh > build/web-libs.log 2>&1 || { tail -60 build/web-libs.log; exit 1; }
step_done "web: libraries ready"
{ cmake --preset web && cmake --build --preset web -j "${jobs}"; } > build/web.log 2>&1 || { grep -E 'error' -A3 build/web.log | head -80; exit 1; }
step_done "web: configured and built"
echo "=== web: test"
python3 tests/web/run_web_tests.py --build build/release --page build/web/page
step_done "web: tested"
echo "=== all configurations passed in $(minutes_since "${run_started}")"
