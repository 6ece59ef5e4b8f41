#!/usr/bin/env bash
# Runs a fuzz target once over every input of the given directories (those
# that exist) and fails if any input crashes, trips a sanitizer, times out or
# does not round-trip. No mutation: the result depends on the inputs only.
# usage: replay.sh TARGET DIR...
set -euo pipefail
target="$1"; shift
dirs=()
for d in "$@"; do
  if [ -d "$d" ]; then dirs+=("$d"); fi
done
if [ ${#dirs[@]} -eq 0 ]; then
  echo "replay: no input directory" >&2
  exit 1
fi
exec "$target" -runs=0 -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
  "${dirs[@]}"
