#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the embedded SQLite
# database of the data folder (default ~/.local/share/heatcharge; pass --data DIR
# or set HEATCHARGE_HOME for another).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
exec build/bin/heatcharge "$@"
