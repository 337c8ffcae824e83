#!/usr/bin/env bash
# Builds the bench driver, starts a private PostgreSQL server on a unix socket
# with PostgreSQL's durable defaults (a commit waits for the disk, as at a firm),
# times every scenario for 10,000 and 100,000 customers on both engines, and
# stops the server. Figures are ratios to each engine's own floor; they are
# printed, never asserted.
#   scripts/bench.sh [extra driver options, e.g. --scenario generate]
# HEATCHARGE_BENCH_BUILD names another build folder (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${HEATCHARGE_BENCH_BUILD:-build}

scripts/deps.sh
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target heatcharge-bench

pgdir=$(mktemp -d /tmp/heatcharge-bench-pg.XXXXXX)
stop_server() { scripts/pg_server.sh stop "$pgdir" || true; rm -rf "$pgdir"; }
trap stop_server EXIT
eval "$(scripts/pg_server.sh start "$pgdir" --durable)"

status=0
header=()
for customers in 10000 100000; do
  for engine in sqlite postgres; do
    "$build/bin/heatcharge-bench" --engine "$engine" --customers "$customers" "${header[@]}" "$@" || status=1
    header=(--no-header)
  done
done
exit $status
