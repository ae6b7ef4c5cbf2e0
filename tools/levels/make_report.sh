#!/usr/bin/env bash
# Regenerates assets/Levels/REPORT.md and difficulty.svg: builds vialora-levels, checks every
# level file, then plays 1,000 greedy and 1,000 random games per level (seed 1, 4 s per move on
# timed levels). The same seed gives the same numbers.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build/release -j 8 --target vialora-levels > /dev/null
build/release/tools/levels/vialora-levels check assets/Levels
build/release/tools/levels/vialora-levels balance assets/Levels --games 1000 --seed 1 --seconds-per-move 4 \
    --report assets/Levels
echo "wrote assets/Levels/REPORT.md and assets/Levels/difficulty.svg"
