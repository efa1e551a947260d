#!/usr/bin/env bash
# Installs what is missing, builds the programs in build/ and starts the client.
# Without a display the client runs on a virtual one (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPELKO_BUILD_TESTS=OFF -DPELKO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target tavrinpelko

client="$build/bin/tavrinpelko"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: running the client on a virtual display (Xvfb)."
    exec xvfb-run -a -s "-screen 0 1280x900x24" "$client" "$@"
fi
exec "$client" "$@"
