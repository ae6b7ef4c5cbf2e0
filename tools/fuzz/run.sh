#!/usr/bin/env bash
# Runs one fuzzer for longer than the tests do, on its seeds and what earlier runs found:
#   tools/fuzz/run.sh TARGET MINUTES     e.g. tools/fuzz/run.sh LevelFileFuzzer 30
#   tools/fuzz/run.sh --list
# Builds build/fuzz (clang, AddressSanitizer and UndefinedBehaviorSanitizer) when needed. What
# it finds new is kept in build/fuzz/tests/fuzz/found/TARGET; a crash is written beside it as
# TARGET-crash-*: copy it into tests/fuzz/regressions/TARGET/ with a telling name once mended.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build/fuzz
if [[ ! -f ${build}/CMakeCache.txt ]]; then
    cmake -S . -B ${build} -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
        -DVIALORA_SANITIZE=address -DVIALORA_FUZZ=ON -DVIALORA_BENCHMARKS=OFF > ${build}.log
fi
cmake --build ${build} --target fuzzers -j "$(nproc)" >> ${build}.log
list=${build}/tests/fuzz/fuzzers.txt

if [[ ${1:-} == --list || $# -ne 2 ]]; then
    echo "usage: $0 TARGET MINUTES; targets:"
    cut -d'|' -f1 "${list}"
    [[ ${1:-} == --list ]] && exit 0 || exit 2
fi
target=$1
minutes=$2
[[ ${minutes} =~ ^[1-9][0-9]*$ ]] || { echo "MINUTES must be a whole number above 0" >&2; exit 2; }
line=$(grep "^${target}|" "${list}") || { echo "no fuzzer ${target}; $0 --list shows them" >&2; exit 2; }
IFS='|' read -r -a folders <<< "${line}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd ${build}/tests/fuzz
exec "./${target}" -max_total_time=$((minutes * 60)) -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="${PWD}/${target}-" "${folders[@]:1}"
