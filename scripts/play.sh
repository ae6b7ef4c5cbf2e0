#!/usr/bin/env bash
# Installs what Vialora needs, builds it and starts the game. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
mkdir -p build
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo > build/play.log 2>&1 || { cat build/play.log; exit 1; }
cmake --build build/release --target vialora -j "$(nproc)" >> build/play.log 2>&1 || { tail -50 build/play.log; exit 1; }
exec build/release/src/host/vialora "$@"
