#!/usr/bin/env bash
# Installs what is missing, builds the library and kordo-opt, and round-trips
# the example through the textual and the bytecode form.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$KORDO_ROOT/scripts/install-deps.sh"

BUILD="$KORDO_ROOT/build"
kordo_build "$BUILD" -DCMAKE_BUILD_TYPE=Release

OPT="$BUILD/bin/kordo-opt"
EXAMPLE="$KORDO_ROOT/examples/example.mlir"
echo "== $EXAMPLE, parsed, verified and printed:"
"$OPT" "$EXAMPLE" | tee "$BUILD/example.out.mlir"
echo "== printed form parsed again, through bytecode:"
"$OPT" "$BUILD/example.out.mlir" -emit-bytecode | "$OPT" > "$BUILD/example.rt.mlir"
if cmp -s "$BUILD/example.out.mlir" "$BUILD/example.rt.mlir"; then
  echo "round trip: identical"
else
  diff "$BUILD/example.out.mlir" "$BUILD/example.rt.mlir"
  echo "round trip: differs" >&2
  exit 1
fi
