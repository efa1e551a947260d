#!/usr/bin/env bash
# Builds the Debian packages of the client (tavrinpelko) and of the reference shop server
# (tavrin-shopserver) from the release build in build/ (the one scripts/run-demo.sh uses):
#
#   scripts/package.sh [<build folder>]
#
# The packages land in <build folder>/packages/. Needs dpkg-dev (dpkg-shlibdeps) and
# ImageMagick (the icon sizes); scripts/install-deps.sh installs both.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPELKO_BUILD_TESTS=OFF -DPELKO_BUILD_BENCH=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DPELKO_CLIENT_DIR=lib/tavrinpelko/ >/dev/null
cmake --build "$build" --target tavrinpelko tavrin-shopserver pelko_i18n widgets_i18n setup_i18n \
    pelko_icons
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/packages/*.deb
