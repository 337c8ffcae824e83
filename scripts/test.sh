#!/usr/bin/env bash
# The one test command: installs what is missing, builds, starts a private
# PostgreSQL server on a unix socket, runs every test on SQLite and PostgreSQL,
# stops the server, and checks the Debian package made from the same build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/deps.sh
scripts/check_layers.sh
scripts/build.sh

pgdir=$(mktemp -d /tmp/heatcharge-pg.XXXXXX)
stop_server() { "$root/scripts/pg_server.sh" stop "$pgdir" || true; rm -rf "$pgdir"; }
trap stop_server EXIT
eval "$(scripts/pg_server.sh start "$pgdir")"
export CI=${CI:-true}  # a missing PostgreSQL fails the run instead of skipping
export QT_QPA_PLATFORM=offscreen

(cd build && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)

# The Debian package of this same build: installed, used, purged.
scripts/package_check.sh
