#!/usr/bin/env bash
# The guard against cost regressions: counts the instructions per operation
# of every IR benchmark at N = 1,000 under callgrind (in a few seconds, the
# cases spread over several processes) and fails when a kordo/upstream ratio
# exceeds its value in bench/instruction-ratios.txt by more than 10%. ctest
# runs the same check in a Release build (kordo-bench-guard).
#
#   bash scripts/bench-guard.sh            check
#   bash scripts/bench-guard.sh --record   record the measured ratios (commit
#                                          bench/instruction-ratios.txt)
#   bash scripts/bench-guard.sh --table    print the table of instructions
#
# A case without a recorded ratio is listed and does not fail the check.
# Environment: KORDO_GUARD_BUILD (Release build directory, default build).
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$KORDO_ROOT/scripts/install-deps.sh"

BUILD="${KORDO_GUARD_BUILD:-$KORDO_ROOT/build}"
kordo_configure "$BUILD" -DCMAKE_BUILD_TYPE=Release -DKORDO_BUILD_BENCHMARKS=ON
ninja -C "$BUILD" -j "$(( $(nproc) < 4 ? $(nproc) : 4 ))" kordo-bench >/dev/null
exec python3 "$KORDO_ROOT/bench/guard.py" --bench "$BUILD/bin/kordo-bench" "$@"
