#!/usr/bin/env bash
# Runs a fuzz target once over every input of the given directories (those
# that exist) and fails if any input crashes, trips a sanitizer, times out or
# does not round-trip. No mutation: the result depends on the inputs only.
# With --mutate RUNS, it instead runs RUNS mutations of those inputs from a
# fixed seed, which exercises the target's custom mutator on them; new inputs
# go to a scratch directory.
# usage: replay.sh [--mutate RUNS] TARGET DIR...
set -euo pipefail
mode=(-runs=0)
if [ "${1:-}" = "--mutate" ]; then
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  mode=(-runs="$2" -seed=1 -artifact_prefix="$scratch/" "$scratch")
  shift 2
fi
target="$1"; shift
dirs=()
for d in "$@"; do
  if [ -d "$d" ]; then dirs+=("$d"); fi
done
if [ ${#dirs[@]} -eq 0 ]; then
  echo "replay: no input directory" >&2
  exit 1
fi
"$target" "${mode[@]}" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
  "${dirs[@]}"
