#!/usr/bin/env bash
# Builds the benchmarks optimised in build-bench/ and runs each of them several times
# (PELKO_BENCH_RUNS, default 5), letting the baseline go first in every other run
# (PELKO_BENCH_SWAP). Every benchmark measures its own baseline in the same run and prints
# each goal as a line "GOAL <name> <value> <op> <target>"; this script gathers those lines,
# prints the smallest and the median value of each beside its goal, and exits non-zero when
# the median of a goal is missed or a benchmark fails.
#
#     ./scripts/bench.sh                      all benchmarks
#     ./scripts/bench.sh bench_protokoll      only these
set -euo pipefail
cd "$(dirname "$0")/.."

# Packages are installed only when one is missing.
./scripts/install-deps.sh

runs=${PELKO_BENCH_RUNS:-5}
build=build-bench
if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELKO_SANITIZE=OFF >/dev/null
fi
if [ $# -gt 0 ]; then
    benches=("$@")
else
    mapfile -t benches < <(cd bench && ls bench_*.cpp | sed 's/\.cpp$//')
fi
cmake --build "$build" --target "${benches[@]}" -- -j2

export QT_QPA_PLATFORM=offscreen
results=$(mktemp)
trap 'rm -f "$results"' EXIT
failed=0
for bench in "${benches[@]}"; do
    for ((run = 0; run < runs; ++run)); do
        echo "== $bench, run $((run + 1)) of $runs"
        swap=$((run % 2))
        # The connector reads its password from the real keyring, in a private session.
        if [ "$bench" = bench_connector ]; then
            command=(dbus-run-session -- ./scripts/with-keyring.sh "$build/bin/$bench")
        else
            command=("$build/bin/$bench")
        fi
        if ! output=$(PELKO_BENCH_SWAP=$swap "${command[@]}"); then
            echo "$output"
            echo "!! $bench failed"
            failed=1
            continue
        fi
        echo "$output" | grep -v '^GOAL '
        echo "$output" | grep '^GOAL ' >>"$results" || true
    done
done

echo
python3 - "$results" "$runs" <<'EOF' || failed=1
import statistics
import sys

values = {}
goals = {}
with open(sys.argv[1]) as lines:
    for line in lines:
        _, name, value, op, target = line.split()
        values.setdefault(name, []).append(float(value))
        goals[name] = (op, float(target))

missed = 0
print(f"{'goal':28} {'target':>10} {'min':>10} {'median':>10} {'runs':>5}  result")
for name, measured in values.items():
    op, target = goals[name]
    median = statistics.median(measured)
    met = median <= target if op == "<=" else median >= target
    missed += not met
    print(f"{name:28} {op + ' ' + format(target, 'g'):>10} {min(measured):10.3f} "
          f"{median:10.3f} {len(measured):5}  {'met' if met else 'MISSED'}")
sys.exit(1 if missed else 0)
EOF
exit "$failed"
