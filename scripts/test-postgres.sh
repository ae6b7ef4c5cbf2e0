# Sourced by scripts/test.sh: a throwaway PostgreSQL cluster for the server tests, in a temporary
# folder on a free loopback port, run as an unprivileged user when the script runs as root.
# start_test_postgres exports VIALORA_TEST_POSTGRES; stop_test_postgres removes everything.

test_postgres_dir=""
test_postgres_run=()

start_test_postgres() {
    local bin
    bin=$(ls -d /usr/lib/postgresql/*/bin 2> /dev/null | sort -V | tail -1)
    if [[ -z "$bin" || ! -x "$bin/initdb" ]]; then
        echo "=== PostgreSQL: no initdb under /usr/lib/postgresql; the PostgreSQL tests will be skipped"
        return 0
    fi
    test_postgres_dir=$(mktemp -d /tmp/vialora-postgres.XXXXXX)
    if [[ $(id -u) -eq 0 ]]; then
        local user=postgres
        id -u "$user" > /dev/null 2>&1 || user=nobody
        chown "$user" "$test_postgres_dir"
        test_postgres_run=(runuser -u "$user" --)
    fi
    local port
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    "${test_postgres_run[@]}" "$bin/initdb" -D "$test_postgres_dir/data" -U vialora --auth=trust -E UTF8 \
        > "$test_postgres_dir/initdb.log" 2>&1 || { cat "$test_postgres_dir/initdb.log"; return 1; }
    # A throwaway cluster: no fsync; enough connections for every server the tests start at once.
    "${test_postgres_run[@]}" "$bin/pg_ctl" -D "$test_postgres_dir/data" -l "$test_postgres_dir/server.log" -w \
        -o "-p $port -k $test_postgres_dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=300" \
        start > /dev/null || { cat "$test_postgres_dir/server.log"; return 1; }
    test_postgres_bin=$bin
    export VIALORA_TEST_POSTGRES="postgresql://vialora@127.0.0.1:${port}/postgres"
    echo "=== PostgreSQL for the tests: 127.0.0.1:${port} (${test_postgres_dir})"
}

stop_test_postgres() {
    [[ -n "$test_postgres_dir" ]] || return 0
    if [[ -f "$test_postgres_dir/data/postmaster.pid" ]]; then
        "${test_postgres_run[@]}" "$test_postgres_bin/pg_ctl" -D "$test_postgres_dir/data" -m immediate stop \
            > /dev/null 2>&1 || true
    fi
    rm -rf "$test_postgres_dir"
    test_postgres_dir=""
}
