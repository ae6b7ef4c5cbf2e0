#!/usr/bin/env bash
# Builds the browser version of the game and the game server (in build/), then serves the game
# at http://ADDR:PORT/play/ until Ctrl-C, with the server's scripts beside it on the same address.
#   bash scripts/play-web.sh                     this machine only: http://127.0.0.1:8080/play/
#   bash scripts/play-web.sh --bind 0.0.0.0      also phones and tablets on the same network, over
#                                                HTTPS: https://ADDR:8443/play/
#   bash scripts/play-web.sh --port 9000 --https-port 9443
# VIALORA_WEB_DIR=FOLDER serves an already built page folder instead of building one. The page's
# threads share memory, so the server sends the cross-origin isolation headers with it, and a
# browser allows them only to a secure origin: 127.0.0.1 itself, or HTTPS. For a phone, nginx
# (tools/nginx/https-front.sh) answers over HTTPS with a self-signed certificate for this
# machine's addresses, made once into build/play-web/tls/, and passes everything to the server.
set -euo pipefail
cd "$(dirname "$0")/.."

bind=127.0.0.1
port=8080
https_port=8443
while [[ $# -gt 0 ]]; do
    case "$1" in
        --bind) bind=${2:?--bind needs an address}; shift 2 ;;
        --port) port=${2:?--port needs a number}; shift 2 ;;
        --https-port) https_port=${2:?--https-port needs a number}; shift 2 ;;
        *) echo "Usage: bash scripts/play-web.sh [--bind ADDR] [--port P] [--https-port P]" >&2; exit 2 ;;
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

server=(build/release/server/vialora-server --bind "$bind" --port "$port" --db sqlite:build/play-web/server.db
    --web "$web_dir" --web-isolation on)
if [[ "$bind" == 127.* || "$bind" == localhost ]]; then
    echo "Open http://$bind:$port/play/ in a browser on this machine."
    echo "The game's saves on the server go to build/play-web/server.db. Ctrl-C stops the server."
    exec "${server[@]}"
fi

# A server on one network address only is not on 127.0.0.1: this machine goes through the front too.
if [[ "$bind" == 0.0.0.0 ]]; then
    echo "Open http://127.0.0.1:$port/play/ in a browser on this machine."
else
    echo "Open https://$bind:$https_port/play/ in a browser on this machine (the server listens on $bind only)."
fi
bash scripts/install-deps.sh https-front
upstream=$bind
[[ "$bind" == 0.0.0.0 ]] && upstream=127.0.0.1
pids=()
stop_all() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2> /dev/null || true; done
}
trap stop_all EXIT
trap 'exit 130' INT TERM
"${server[@]}" > build/play-web/server.out &
pids+=($!)
front_out=build/play-web/https-front.out
bash tools/nginx/https-front.sh --bind "$bind" --port "$https_port" --upstream "$upstream:$port" \
    --certificates build/play-web/tls > "$front_out" &
pids+=($!)
for _ in $(seq 100); do
    grep -q "^https front on " "$front_out" && break
    kill -0 "${pids[1]}" 2> /dev/null || { echo "The HTTPS front did not start" >&2; exit 1; }
    sleep 0.1
done
while read -r address; do
    [[ "$address" == 127.* ]] || echo "On a phone or tablet on the same network: https://$address:$https_port/play/"
done < <(sed -n 's|^https front on https://\(.*\):[0-9]*/$|\1|p' "$front_out")
# A phone's browser runs the game's threads only for a secure origin, hence HTTPS; the certificate
# is this machine's own, which no browser knows.
echo "The phone's browser warns about the certificate the first time: accept it (\"Advanced\","
echo "then \"Proceed\") and the game starts. Installing it to the home screen and playing offline need an"
echo "address the phone trusts: see the README's \"Playing in a browser and on a phone\"."
echo "The game's saves on the server go to build/play-web/server.db. Ctrl-C stops the server."
wait "${pids[@]}"
