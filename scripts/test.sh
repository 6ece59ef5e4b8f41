#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in a plain
# Release build and in an AddressSanitizer + UndefinedBehaviorSanitizer build
# with assertions compiled in.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$KORDO_ROOT/scripts/install-deps.sh"

JOBS="$(nproc)"

echo "== plain build"
# The build writes the Markdown reference too, which a lit test checks.
kordo_build "$KORDO_ROOT/build" -DCMAKE_BUILD_TYPE=Release
echo "== sanitizer build"
kordo_build "$KORDO_ROOT/build-san" "${KORDO_SANITIZER_CONFIG[@]}"

echo "== tests, plain build"
(cd "$KORDO_ROOT/build" && ctest --output-on-failure -j "$JOBS")
echo "== tests, sanitizer build"
cd "$KORDO_ROOT/build-san" && ctest --output-on-failure -j "$JOBS"
