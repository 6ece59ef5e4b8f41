#!/usr/bin/env bash
# Builds kordo-bench in Release, runs it once and prints the cost per
# operation of kordo operations beside upstream operations of the same
# shape (with their ratio), then the cost and heap allocations per call of
# the layout queries. Extra arguments go to the benchmark binary, e.g.
#   bash scripts/bench.sh --benchmark_filter='ir/load_nd/'
# With --instructions first, it runs the IR benchmarks at N = 1,000 once
# under callgrind instead and prints instructions per operation, which
# other load on the machine does not disturb (some seconds: the cases run in
# several processes at once; see bench/guard.py, which the cost guard uses).
# With --opt-print first, it measures the print phase of the IR cases with
# kordo-opt itself under callgrind, as a tool prints a file, beside the
# recorded figures (bench/opt_print.py; extra arguments go to it, e.g.
# --filter 'load_nd').
# Environment: KORDO_BENCH_BUILD (build directory, default build-bench),
# KORDO_BENCH_MIN_TIME (seconds per benchmark, default 0.05),
# KORDO_BENCH_REPETITIONS (default 3; the least is reported).
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$KORDO_ROOT/scripts/install-deps.sh"

BUILD="${KORDO_BENCH_BUILD:-$KORDO_ROOT/build-bench}"
MIN_TIME="${KORDO_BENCH_MIN_TIME:-0.05}"
REPETITIONS="${KORDO_BENCH_REPETITIONS:-3}"

kordo_configure "$BUILD" -DCMAKE_BUILD_TYPE=Release -DKORDO_BUILD_BENCHMARKS=ON
ninja -C "$BUILD" kordo-bench >/dev/null

if [ "${1:-}" = "--opt-print" ]; then
  shift
  if ! command -v valgrind >/dev/null; then
    echo "--opt-print needs valgrind (apt-get install valgrind)" >&2
    exit 1
  fi
  ninja -C "$BUILD" kordo-opt >/dev/null
  echo "printing the cases' modules with $BUILD/bin/kordo-opt under callgrind" >&2
  exec python3 "$KORDO_ROOT/bench/opt_print.py" --bench "$BUILD/bin/kordo-bench" \
    --opt "$BUILD/bin/kordo-opt" "$@"
fi

if [ "${1:-}" = "--instructions" ]; then
  shift
  if ! command -v valgrind >/dev/null; then
    echo "--instructions needs valgrind (apt-get install valgrind)" >&2
    exit 1
  fi
  echo "running $BUILD/bin/kordo-bench under callgrind" >&2
  exec python3 "$KORDO_ROOT/bench/guard.py" --bench "$BUILD/bin/kordo-bench" \
    --table --keep "$BUILD/bench-callgrind" -- "$@"
fi

RESULTS="$BUILD/bench-results.json"
echo "running $BUILD/bin/kordo-bench (console output in $BUILD/bench-console.txt)" >&2
"$BUILD/bin/kordo-bench" \
  --benchmark_min_time="$MIN_TIME" \
  --benchmark_repetitions="$REPETITIONS" \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$RESULTS" --benchmark_out_format=json \
  "$@" >"$BUILD/bench-console.txt"
python3 "$KORDO_ROOT/bench/table.py" "$RESULTS"
