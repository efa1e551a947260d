#!/usr/bin/env bash
# Builds the benchmarks optimised in build-bench/ and runs them one after the other. Each
# prints its own ratios against the baseline it measures in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
mapfile -t benches < <(cd bench && ls bench_*.cpp | sed 's/\.cpp$//')
cmake --build "$build" --target "${benches[@]}"

export QT_QPA_PLATFORM=offscreen
for bench in "${benches[@]}"; do
    echo "== $bench"
    "$build/bin/$bench"
done
