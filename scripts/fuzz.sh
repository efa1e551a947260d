#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs each for the given
# number of seconds (default 60) on a copy of its seed corpus, with the protocol dictionary.
# Fails when any target crashes, leaks, exceeds the time per input or the memory limit, a
# sanitizer reports, or a checked property breaks. The input that did it is kept as
# build-fuzz/artifacts/<target>/<kind>-<hash>: make it a row of the matching test.
#
#     ./scripts/fuzz.sh          # 60 s per target
#     ./scripts/fuzz.sh 600      # longer runs; the corpora grown stay in build-fuzz/corpus/
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
./scripts/install-deps.sh

build=build-fuzz
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS=-O1 -DPELKO_FUZZ=ON -DPELKO_BUILD_TESTS=OFF -DPELKO_BUILD_BENCH=OFF \
    "${launcher[@]}" >/dev/null
ninja -C "$build" -j2 fuzzers

status=0
summary=()
for binary in "$build"/fuzz/fuzz_*; do
    [ -f "$binary" ] && [ -x "$binary" ] || continue
    target="$(basename "$binary")"
    name="${target#fuzz_}"
    corpus="$build/corpus/$name"
    artifacts="$build/artifacts/$name"
    log="$build/logs/$name.log"
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    if [ -d "fuzz/corpus/$name" ]; then
        cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
    fi

    echo "== $target: $seconds s"
    result=0
    ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    QT_QPA_PLATFORM=offscreen \
        "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -max_len=16384 \
        -dict=fuzz/pelko.dict -artifact_prefix="$artifacts/" -print_final_stats=1 \
        "$corpus" >"$log" 2>&1 || result=$?
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    if [ "$result" -ne 0 ]; then
        status=1
        summary+=("$target: FAILED after ${runs:-?} runs, see $log and $artifacts/")
        tail -n 40 "$log"
    else
        summary+=("$target: ${runs:-?} runs, no fault")
    fi
done

echo
printf '%s\n' "${summary[@]}"
exit "$status"
