#!/usr/bin/env bash
# Builds the Debian package build/package/heatcharge_<version>_amd64.deb: installs
# what is missing, builds (nothing to do after scripts/test.sh), and packs the
# build's install rules with CPack. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh >&2
scripts/build.sh >&2
rm -f build/package/heatcharge_*.deb
(cd build && cpack -G DEB --config CPackConfig.cmake >&2)
deb=$(ls build/package/heatcharge_*_amd64.deb)
echo "$(pwd)/$deb"
