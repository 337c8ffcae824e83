#!/usr/bin/env bash
# Starts or stops a private PostgreSQL server that listens only on a unix socket.
#   scripts/pg_server.sh start DIR [--durable]   -> prints the export lines for the tests
#   scripts/pg_server.sh stop DIR
# The tests' server skips flushing to disk (fsync, full-page writes and the
# commit's wait are off): a crash may lose it, which a test never minds.
# --durable keeps PostgreSQL's own defaults, as a firm's server runs, so the
# bench's figures include what a commit really costs.
# PostgreSQL refuses to run as root, so under root the server runs as the
# 'postgres' system user that Debian's package creates.
set -euo pipefail

action=${1:?start or stop}
dir=${2:?folder for the server}
durable=${3:-}
case "$durable" in
  ""|--durable) ;;
  *) echo "usage: $0 start DIR [--durable] | stop DIR" >&2; exit 2 ;;
esac
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bindir" ] || { echo "pg_server: PostgreSQL is not installed" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$action" in
  start)
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
    if [ ! -f "$dir/data/PG_VERSION" ]; then
      as_owner "$bindir/initdb" -D "$dir/data" -U hc --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
        || { cat "$dir/initdb.log" >&2; exit 1; }
    fi
    options="-c listen_addresses='' -c unix_socket_directories='$dir' -c max_connections=200"
    [ "$durable" = --durable ] || options+=" -c fsync=off -c full_page_writes=off -c synchronous_commit=off"
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -o "$options" \
      start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    echo "export HEATCHARGE_TEST_PGHOST='$dir' HEATCHARGE_TEST_PGPORT=5432 HEATCHARGE_TEST_PGUSER=hc"
    ;;
  stop)
    [ -f "$dir/data/postmaster.pid" ] && as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
    ;;
  *) echo "usage: $0 start DIR [--durable] | stop DIR" >&2; exit 2 ;;
esac
