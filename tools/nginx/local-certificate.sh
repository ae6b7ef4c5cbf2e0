#!/usr/bin/env bash
# A self-signed certificate for this machine's addresses, so a phone on the local network can
# reach the game over HTTPS once its player has accepted the browser's warning:
#
#   tools/nginx/local-certificate.sh DIR ADDRESS...
#
# Writes DIR/server.key and DIR/server.crt. The key is made once, here, and never leaves DIR,
# which must not be committed (build/ is ignored). The certificate is kept while it names every
# ADDRESS and has a week left, so a phone's accepted warning stays accepted; a new address (from
# the router) makes a new one, which the phone asks to accept again.
set -euo pipefail

dir=${1:?local-certificate.sh DIR ADDRESS...}
shift
[[ $# -gt 0 ]] || { echo "local-certificate.sh: no address to certify" >&2; exit 2; }
command -v openssl > /dev/null || { echo "local-certificate.sh: openssl is not installed (apt-get install openssl)" >&2; exit 1; }
mkdir -p "$dir"
chmod 700 "$dir"
umask 077

# Browsers match an IP address only with an "IP:" entry and a name only with a "DNS:" one.
names=()
for address in "$@" localhost; do
    if [[ "$address" =~ ^[0-9.]+$ ]]; then names+=("IP:$address"); else names+=("DNS:$address"); fi
done

names_every_address() {
    [[ -f "$dir/server.crt" ]] || return 1
    openssl x509 -in "$dir/server.crt" -noout -checkend $((7 * 86400)) > /dev/null || return 1
    local present name
    present=$(openssl x509 -in "$dir/server.crt" -noout -ext subjectAltName | tail -n +2 |
        sed -e 's/IP Address:/IP:/g' -e 's/[[:space:]]//g')
    for name in "${names[@]}"; do
        [[ ",$present," == *",$name,"* ]] || return 1
    done
}

[[ -f "$dir/server.key" ]] || openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$dir/server.key"
if ! names_every_address; then
    # Phones refuse server certificates valid for more than 825 days; a year is renewed well before.
    openssl req -x509 -key "$dir/server.key" -days 365 -subj "/O=Vialora/CN=$1" -out "$dir/server.crt" \
        -addext "subjectAltName=$(IFS=,; echo "${names[*]}")" -addext "basicConstraints=critical,CA:FALSE" \
        -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=serverAuth"
fi
