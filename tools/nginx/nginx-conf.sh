# shellcheck shell=bash
# Sourced by the scripts that put Debian's nginx in front of vialora-server processes:
#
#   write_nginx_conf DIR WORKERS KEEPALIVE "UPSTREAM_SERVERS" "SERVER_LINES"
#
# writes DIR/nginx.conf for an nginx of our own, in the foreground, with its pid, log and
# temporary folders in DIR, passing every request to the upstream servers ("server HOST:PORT;"
# lines) over up to KEEPALIVE kept connections each. SERVER_LINES are the server block's own
# (listen, certificates).
#
# The upstream connections stay open (HTTP/1.1 without "Connection: close") and are let go before
# the server's own idle limit of 5 s, so nginx never sends on one the server closed. Nothing goes
# through temporary files (nginx's workers may run as another user than DIR's): bodies stay in
# memory up to the server's own limit of 1 MiB, and answers stream as they come.
write_nginx_conf() {
    local dir=$1 workers=$2 keepalive=$3 upstream_servers=$4 server_lines=$5
    cat > "$dir/nginx.conf" << CONF
worker_processes $workers;
daemon off;
pid $dir/nginx.pid;
error_log $dir/nginx-error.log warn;
events { worker_connections 4096; }
http {
    access_log off;
    client_body_temp_path $dir/body;
    proxy_temp_path $dir/proxy;
    fastcgi_temp_path $dir/fastcgi;
    uwsgi_temp_path $dir/uwsgi;
    scgi_temp_path $dir/scgi;
    upstream vialora {
$upstream_servers
        keepalive $keepalive;
        keepalive_timeout 4s;
    }
    server {
$server_lines
        client_max_body_size 1m;
        client_body_buffer_size 1m;
        location / {
            proxy_pass http://vialora;
            proxy_http_version 1.1;
            proxy_set_header Connection "";
            proxy_set_header Host \$host;
            proxy_max_temp_file_size 0;
        }
    }
}
CONF
}
