#!/usr/bin/env bash
# Two vialora-server processes on one PostgreSQL database behind Debian's nginx, which keeps its
# connections to them open: one address for the game, as a deployment grows past one server.
#
#   tools/nginx/two-servers.sh --db postgresql://USER@HOST:PORT/NAME [--port 8080] [--build DIR]
#                              [-- LOAD TOOL OPTIONS…]
#
# With load tool options after "--", vialora-server-load runs through nginx with them (its --url
# is given) and everything stops when it ends; without, it serves until Ctrl-C. Servers, nginx
# and their logs live in a temporary folder that is removed at the end.
set -euo pipefail
# shellcheck source=tools/nginx/nginx-conf.sh
source "$(dirname "$0")/nginx-conf.sh"

database=""
port=8080
build="build/release"
load=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --db) database=$2; shift 2 ;;
        --port) port=$2; shift 2 ;;
        --build) build=$2; shift 2 ;;
        --) shift; load=("$@"); break ;;
        *) echo "two-servers.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
if [[ "$database" != postgres* ]]; then
    echo "two-servers.sh: --db postgresql://… is needed (both servers share it)" >&2
    exit 2
fi
command -v nginx > /dev/null || { echo "two-servers.sh: nginx is not installed (apt-get install nginx)" >&2; exit 1; }

dir=$(mktemp -d /tmp/vialora-two-servers.XXXXXX)
pids=()
stop_all() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2> /dev/null || true; done
    rm -rf "$dir"
}
trap stop_all EXIT
trap 'exit 130' INT TERM

# Each server on a free port of its own; its "listening on" line names it.
upstreams=""
for number in 1 2; do
    # Every connection comes from nginx's one address: no cap per address.
    "$build/server/vialora-server" --db "$database" --port 0 --max-connections-per-address 0 \
        > "$dir/server$number.out" 2> "$dir/server$number.log" &
    pids+=($!)
    for _ in $(seq 100); do
        grep -q "listening on" "$dir/server$number.out" && break
        sleep 0.1
    done
    address=$(sed -n 's|^listening on http://\(.*\)/$|\1|p' "$dir/server$number.out")
    [[ -n "$address" ]] || { cat "$dir/server$number.log" >&2; exit 1; }
    upstreams+="        server $address;"$'\n'
done

write_nginx_conf "$dir" 4 64 "${upstreams%$'\n'}" "        listen 127.0.0.1:$port;"
nginx -c "$dir/nginx.conf" -p "$dir" -e "$dir/nginx-error.log" &
pids+=($!)
for _ in $(seq 50); do
    curl -s -o /dev/null "http://127.0.0.1:$port/" && break
    sleep 0.1
done
echo "two servers behind http://127.0.0.1:$port/"

if [[ ${#load[@]} -gt 0 ]]; then
    "$build/tools/server-load/vialora-server-load" --url "http://127.0.0.1:$port/" "${load[@]}"
else
    wait "${pids[@]}"
fi
