#!/usr/bin/env bash
# Builds the browser version of the game and the game server (in build/), then serves the game
# at http://ADDR:PORT/play/ until Ctrl-C, with the server's scripts beside it on the same address.
#   bash scripts/play-web.sh                     this machine only: http://127.0.0.1:8080/play/
#   bash scripts/play-web.sh --bind 0.0.0.0      also phones and tablets on the same network
#   bash scripts/play-web.sh --port 9000
# VIALORA_WEB_DIR=FOLDER serves an already built page folder instead of building one. The page's
# threads share memory, so the server sends the cross-origin isolation headers with it.
set -euo pipefail
cd "$(dirname "$0")/.."

bind=127.0.0.1
port=8080
while [[ $# -gt 0 ]]; do
    case "$1" in
        --bind) bind=${2:?--bind needs an address}; shift 2 ;;
        --port) port=${2:?--port needs a number}; shift 2 ;;
        *) echo "Usage: bash scripts/play-web.sh [--bind ADDR] [--port P]" >&2; exit 2 ;;
    esac
done

mkdir -p build/play-web
log=build/play-web/build.log
: > "$log"
web_dir=${VIALORA_WEB_DIR:-}
if [[ -z "$web_dir" ]]; then
    if [[ ! -f scripts/web-libs.sh ]]; then
        echo "The browser build is not in this checkout yet (scripts/web-libs.sh is missing)." >&2
        echo "Set VIALORA_WEB_DIR to a built page folder to serve that one." >&2
        exit 1
    fi
    echo "Building the browser version (log: $log; the libraries take a while the first time)"
    bash scripts/install-deps.sh web
    # Debian's emscripten runs Node scripts that need Debian's own acorn module.
    export NODE_PATH=/usr/share/nodejs
    bash scripts/web-libs.sh >> "$log" 2>&1 || { tail -50 "$log"; exit 1; }
    emcmake cmake -S . -B build/web -DVIALORA_WEB=ON >> "$log" 2>&1 || { tail -50 "$log"; exit 1; }
    cmake --build build/web -j "$(nproc)" >> "$log" 2>&1 || { tail -50 "$log"; exit 1; }
    web_dir=build/web/page
fi
[[ -f "$web_dir/index.html" ]] || { echo "No index.html in $web_dir: nothing to serve" >&2; exit 1; }

echo "Building the game server"
# The server is built in the full configuration, which needs the game's and the tests' libraries too.
bash scripts/install-deps.sh base engine server tests
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >> "$log" 2>&1 || { tail -50 "$log"; exit 1; }
cmake --build build/release --target vialora-server -j "$(nproc)" >> "$log" 2>&1 || { tail -50 "$log"; exit 1; }

echo "Open http://127.0.0.1:$port/play/ in a browser on this machine."
if [[ "$bind" != 127.* && "$bind" != localhost ]]; then
    addresses=$bind
    [[ "$bind" == 0.0.0.0 ]] && addresses=$(hostname -I 2>/dev/null | tr ' ' '\n' | grep -v ':' | grep -v '^$' || true)
    for address in $addresses; do
        echo "On a phone or tablet on the same network: http://$address:$port/play/"
    done
    # Shared memory between the game's threads needs a secure page: HTTPS, or 127.0.0.1 itself.
    echo "(A phone's browser runs the game from such an address only as a secure origin: over HTTPS"
    echo " through a proxy, or with this address allowed in chrome://flags/#unsafely-treat-insecure-origin-as-secure,"
    echo " or through 'adb reverse tcp:$port tcp:$port' and http://127.0.0.1:$port/play/ on the phone.)"
fi
echo "The game's saves on the server go to build/play-web/server.db. Ctrl-C stops the server."
exec build/release/server/vialora-server --bind "$bind" --port "$port" --db sqlite:build/play-web/server.db \
    --web "$web_dir" --web-isolation on
