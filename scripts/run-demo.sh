#!/usr/bin/env bash
# Installs what is missing, builds the programs in build/, starts the reference shop server
# with its demo data on 127.0.0.1:8228 (unless something listens there already), gives a
# user without connection profiles the profile "Demo" for it, and starts the client. The
# server started here is stopped again when the client ends.
# Without a display the client runs on a virtual one (Xvfb); without a D-Bus session it gets
# a private, unlocked keyring for this run, so that it can keep the demo password.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${PELKO_DEMO_BUILD:-build}
if [ -z "${PELKO_DEMO_STAGE:-}" ]; then
    ./scripts/install-deps.sh
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DPELKO_BUILD_TESTS=OFF -DPELKO_BUILD_BENCH=OFF >/dev/null
    cmake --build "$build" --target tavrinpelko tavrin-shopserver tavrinpelko-demoprofil
    if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
        echo "No D-Bus session found: the client gets a private keyring for this run."
        PELKO_DEMO_STAGE=run exec dbus-run-session -- ./scripts/with-keyring.sh "$0" "$@"
    fi
fi

server_pid=""
stop_server() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
}
trap stop_server EXIT

if (exec 3<>/dev/tcp/127.0.0.1/8228) 2>/dev/null; then
    echo "Something already listens on 127.0.0.1:8228; the client uses it as its shop server."
else
    log="$build/shopserver.log"
    "$build/bin/tavrin-shopserver" --address 127.0.0.1 --port 8228 >"$log" 2>&1 &
    server_pid=$!
    for _ in $(seq 300); do
        grep -q "bereit auf" "$log" && break
        if ! kill -0 "$server_pid" 2>/dev/null; then
            server_pid=""
            cat "$log" >&2
            echo "The reference shop server did not start." >&2
            exit 1
        fi
        sleep 0.1
    done
    if ! grep -q "bereit auf" "$log"; then
        echo "The reference shop server did not come up in time; see $log." >&2
        exit 1
    fi
    echo "Reference shop server with demo data on 127.0.0.1:8228 (log: $log)."
fi

printf '%s\n' berger | "$build/bin/tavrinpelko-demoprofil" --server 127.0.0.1 --kundennummer 10001

client="$build/bin/tavrinpelko"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: running the client on a virtual display (Xvfb)."
    xvfb-run -a -s "-screen 0 1280x900x24" "$client" "$@"
else
    "$client" "$@"
fi
