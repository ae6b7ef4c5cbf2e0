#!/usr/bin/env bash
# Debian's nginx as an HTTPS front for a vialora-server, so phones on the local network get the
# secure origin a browser wants before it runs the game's threads:
#
#   tools/nginx/https-front.sh --upstream HOST:PORT --certificates DIR [--bind ADDR] [--port 8443]
#
# Listens on ADDR:PORT (0.0.0.0: every address of this machine) with a self-signed certificate
# for those addresses (tools/nginx/local-certificate.sh, kept in DIR and reused), and passes every
# request to the server at HOST:PORT, its answers (isolation headers, compressed files) as they
# are. Prints "https front on https://ADDRESS:PORT/" for each address once it answers, then runs
# until stopped; its configuration and logs live in a temporary folder removed at the end.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/nginx/nginx-conf.sh
source "$here/nginx-conf.sh"

bind=0.0.0.0
port=8443
upstream=""
certificates=""
while [[ $# -gt 0 ]]; do
    case "$1" in
        --bind) bind=${2:?--bind needs an address}; shift 2 ;;
        --port) port=${2:?--port needs a number}; shift 2 ;;
        --upstream) upstream=${2:?--upstream needs HOST:PORT}; shift 2 ;;
        --certificates) certificates=${2:?--certificates needs a folder}; shift 2 ;;
        *) echo "https-front.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
[[ -n "$upstream" && -n "$certificates" ]] || { echo "https-front.sh: --upstream and --certificates are needed" >&2; exit 2; }
# Debian keeps nginx in /usr/sbin, outside a plain user's PATH.
PATH=$PATH:/usr/sbin
command -v nginx > /dev/null || { echo "https-front.sh: nginx is not installed (apt-get install nginx)" >&2; exit 1; }

addresses=("$bind")
if [[ "$bind" == 0.0.0.0 ]]; then
    # The network's IPv4 addresses (a phone types one), then this machine's own.
    read -ra addresses <<< "$(hostname -I 2> /dev/null | tr ' ' '\n' | grep -v ':' | tr '\n' ' ') 127.0.0.1"
fi
bash "$here/local-certificate.sh" "$certificates" "${addresses[@]}"
certificates=$(cd "$certificates" && pwd)

dir=$(mktemp -d /tmp/vialora-https-front.XXXXXX)
nginx_pid=""
stop_all() {
    [[ -n "$nginx_pid" ]] && kill "$nginx_pid" 2> /dev/null && wait "$nginx_pid" 2> /dev/null
    rm -rf "$dir"
}
trap stop_all EXIT
trap 'exit 130' INT TERM

# A few kept connections are plenty for the phones of a home.
write_nginx_conf "$dir" 2 8 "        server $upstream;" "        listen $bind:$port ssl http2;
        ssl_certificate $certificates/server.crt;
        ssl_certificate_key $certificates/server.key;
        ssl_protocols TLSv1.2 TLSv1.3;"
nginx -c "$dir/nginx.conf" -p "$dir" -e "$dir/nginx-error.log" &
nginx_pid=$!
for _ in $(seq 50); do
    (exec 3<> "/dev/tcp/${addresses[0]}/$port") 2> /dev/null && break
    kill -0 "$nginx_pid" 2> /dev/null || { cat "$dir/nginx-error.log" >&2; exit 1; }
    sleep 0.1
done
# One write, so a reader waiting for the first line has them all.
printf "https front on https://%s:$port/\n" "${addresses[@]}"
wait "$nginx_pid"
