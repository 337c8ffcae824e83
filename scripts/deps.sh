#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run, test and benchmark.
# Safe to run again: only what is missing is installed.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build ccache pkg-config git
  # Qt 6 widgets, printing and the two SQL drivers
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite libqt6sql6-psql libgl-dev
  # Qt's own Chinese texts for the standard dialogs (file dialog, calendar, context menus)
  qt6-translations-l10n
  # libraries
  libsodium-dev libsimpleini-dev libicu-dev libfreexl-dev
  libpugixml-dev libexpat1-dev libminizip-dev zlib1g-dev sqlite3
  # SQLite's online backup of the open standalone database
  libsqlite3-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # pdftotext and pdftoppm, to read back and look at rendered reports
  poppler-utils
  # PostgreSQL server for the test run and the network mode
  postgresql postgresql-client
  # fonts that render Chinese in windows and PDFs; a display server for screenshots
  fonts-wqy-microhei xvfb xauth
  # the Debian package: packing, its checks, the menu icons rendered from the SVG, man pages
  dpkg-dev fakeroot lintian librsvg2-bin man-db
  # heatcharge-web: the HTTP server library (also the client of its tests and load
  # bench), the browser test's headless browser and its WebDriver
  libcpp-httplib-dev chromium chromium-driver
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "deps: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
