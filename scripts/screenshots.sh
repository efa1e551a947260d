#!/usr/bin/env bash
# Takes the README's screenshots of the client from the demo, on a virtual display (Xvfb):
# starts the reference shop server with its demo data on a loopback address of its own, gives
# a throwaway home the demo profile, and lets tavrinpelko-screenshots drive the main window.
#
#   scripts/screenshots.sh [<build folder> [<screenshot folder>]]
#
# Defaults: build (the release build of scripts/run-demo.sh) and images/screenshots. To add a
# view, add a step to client/tools/screenshots.cpp.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${PELKO_SHOTS_STAGE:-}" != run ]; then
    build=${1:-build}
    shots=${2:-images/screenshots}
    for tool in xvfb-run dbus-run-session gnome-keyring-daemon; do
        command -v "$tool" >/dev/null ||
            { echo "screenshots: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
    done
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DPELKO_BUILD_TESTS=OFF -DPELKO_BUILD_BENCH=OFF >/dev/null
    cmake --build "$build" --target tavrinpelko-screenshots tavrin-shopserver \
        tavrinpelko-demoprofil pelko_i18n widgets_i18n
    mkdir -p "$shots"
    work=$(mktemp -d)
    export PELKO_SHOTS_STAGE=run PELKO_SHOTS_BUILD=$(cd "$build" && pwd) \
        PELKO_SHOTS_DIR=$(cd "$shots" && pwd) PELKO_SHOTS_WORK=$work
    # A home, settings and keyring of the run's own: nothing of the user's is touched.
    export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
    export LANG=de_DE.UTF-8 LANGUAGE=de_DE
    mkdir -p "$HOME"
    status=0
    xvfb-run -a -s "-screen 0 1280x900x24" \
        dbus-run-session -- "$PWD/scripts/with-keyring.sh" "$0" || status=$?
    rm -rf "$work"
    exit "$status"
fi

build=$PELKO_SHOTS_BUILD
shots=$PELKO_SHOTS_DIR
work=$PELKO_SHOTS_WORK
# The client always calls port 8228, so the server gets an address of its own.
address=127.0.$((RANDOM % 200 + 20)).$((RANDOM % 200 + 20))
"$build/bin/tavrin-shopserver" --address "$address" --database "$work/shop.sqlite" \
    >"$work/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 600); do
    grep -q "bereit auf" "$work/server.log" && break
    kill -0 "$server" 2>/dev/null || { cat "$work/server.log" >&2; exit 1; }
    sleep 0.1
done
printf '%s\n' berger | "$build/bin/tavrinpelko-demoprofil" --server "$address" --kundennummer 10001 \
    >/dev/null

echo "Screenshots in $shots:"
"$build/bin/tavrinpelko-screenshots" "$shots"
# The printed order's first page, small enough for the README.
if command -v pdftoppm >/dev/null && [ -f "$shots/beleg.pdf" ]; then
    pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$shots/beleg.pdf" "$shots/beleg-seite1"
    echo "  $shots/beleg-seite1.png"
fi
rm -f "$shots/beleg.pdf"
