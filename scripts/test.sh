#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-test/, and runs all tests inside a private D-Bus
# session with an unlocked keyring, so that the tests meet a real Secret Service.
# Fails when a test fails or any sanitizer report was written, also by a program a test
# started. Then fuzzes every reader of outside input (scripts/fuzz.sh).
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

# Every reader of outside input is fuzzed for a minute (7 targets: about 7 minutes plus the
# clang build); PELKO_FUZZ_SECONDS changes the time per target, 0 skips the fuzzing.
fuzz_seconds="${PELKO_FUZZ_SECONDS:-60}"
if [ "$fuzz_seconds" -gt 0 ]; then
    ./scripts/fuzz.sh "$fuzz_seconds" || status=1
fi
exit "$status"
