#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-test/, and runs all tests inside a private D-Bus
# session with an unlocked keyring, so that the tests meet a real Secret Service.
# Fails when a test fails or any sanitizer report was written, also by a program a test
# started. Then checks the Debian packages (scripts/package-check.sh) and fuzzes every reader
# of outside input (scripts/fuzz.sh).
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
ctest_log="$build/ctest-summary.log"
dbus-run-session -- "$PWD/scripts/with-keyring.sh" \
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600 \
    | tee "$ctest_log" || status=$?

if compgen -G "$logs/*" >/dev/null; then
    echo "Sanitizer reports:"
    for f in "$logs"/*; do
        echo "== $f"
        cat "$f"
    done
    status=1
fi

# The Debian packages install, run and remove cleanly (as root on Debian; skipped otherwise).
# They come from the release build in build/, not from the instrumented one.
./scripts/package-check.sh || status=1

# Every reader of outside input is fuzzed for a minute (13 targets: about 13 minutes plus the
# clang build); PELKO_FUZZ_SECONDS changes the time per target, 0 skips the fuzzing.
fuzz_seconds="${PELKO_FUZZ_SECONDS:-60}"
if [ "$fuzz_seconds" -gt 0 ]; then
    ./scripts/fuzz.sh "$fuzz_seconds" || status=1
fi

# The tests' count once more as the last line, after the fuzzing's output.
summary=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2 \1/p' "$ctest_log" | tail -1)
if [ -n "$summary" ]; then
    read -r total failed <<<"$summary"
    echo "ctest: $((total - failed)) passed, $failed failed"
fi
exit "$status"
