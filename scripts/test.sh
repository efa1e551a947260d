#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-test/, and runs all tests inside a private D-Bus
# session with an unlocked keyring, so that the tests meet a real Secret Service.
# Fails when a test fails or any sanitizer report was written, also by a program a test
# started.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

build=build-test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELKO_SANITIZE=ON >/dev/null
cmake --build "$build"

logs="$build/sanitizer-logs"
rm -rf "$logs"
mkdir -p "$logs"

status=0
dbus-run-session -- "$PWD/scripts/with-keyring.sh" \
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600 || status=$?

if compgen -G "$logs/*" >/dev/null; then
    echo "Sanitizer reports:"
    for f in "$logs"/*; do
        echo "== $f"
        cat "$f"
    done
    status=1
fi
exit "$status"
