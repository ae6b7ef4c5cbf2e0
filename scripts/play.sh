#!/usr/bin/env bash
# Installs what the game needs, builds it (in build/game) and starts it: in a window when there
# is a display, otherwise as a short headless demo that writes screenshots. Arguments go to the
# game.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."

# Only what building and running the game takes; the tests' packages come with scripts/test.sh.
bash scripts/install-deps.sh base engine
mkdir -p build
cmake -S . -B build/game -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIALORA_GAME_ONLY=ON > build/play.log 2>&1 || { cat build/play.log; exit 1; }
cmake --build build/game --target vialora -j "$(nproc)" >> build/play.log 2>&1 || { tail -50 build/play.log; exit 1; }

game=build/game/src/host/vialora
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    exec "$game" "$@"
fi
shots="${VIALORA_SCREENSHOTS:-$PWD/screenshots}"
[[ "$shots" = /* ]] || shots="$caller/$shots"
echo "No display: running a 5-second headless demo. Screenshots will be in $shots"
exec "$game" --headless --frames 300 --screenshot-every 60 "$shots" --screenshot "$shots/last.png" "$@"
