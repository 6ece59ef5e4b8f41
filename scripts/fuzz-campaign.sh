#!/usr/bin/env bash
# Runs a bounded fuzzing campaign on the text, bytecode and layout targets, one
# after the other, and reports executions, coverage and findings.
#
# usage: scripts/fuzz-campaign.sh SECONDS WORKERS [text|bytecode|layout|all] [BUILD_DIR]
#   SECONDS    time per target
#   WORKERS    parallel fuzzing processes per target
#   BUILD_DIR  the sanitizer build tree (default: build-san), configured with
#              -DKORDO_ENABLE_FUZZERS=ON if it is not already
#
# The corpus each campaign grows is kept in BUILD_DIR/fuzz-campaign/KIND/corpus
# and is where the next campaign starts from; findings (crash-*, timeout-*,
# leak-*, oom-*) go to BUILD_DIR/fuzz-campaign/KIND/findings and are sorted by
# fuzz/triage.py into dialect, harness, round-trip and framework faults. A
# finding becomes a fix plus a regression input under
# test/fuzz/regressions/KIND/. The exit status is non-zero when a finding lies
# in the dialect, the harness or a round trip.
set -euo pipefail
source "$(dirname "$0")/common.sh"

if [ $# -lt 2 ]; then
  sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
SECONDS_PER_TARGET="$1"
WORKERS="$2"
WHICH="${3:-all}"
BUILD="${4:-$KORDO_ROOT/build-san}"
case "$WHICH" in
  text|bytecode|layout) KINDS=("$WHICH") ;;
  all) KINDS=(text bytecode layout) ;;
  *) echo "unknown target kind: $WHICH" >&2; exit 2 ;;
esac

if ! grep -qs '^KORDO_ENABLE_FUZZERS:BOOL=ON' "$BUILD/CMakeCache.txt"; then
  kordo_configure "$BUILD" "${KORDO_SANITIZER_CONFIG[@]}"
fi
ninja -C "$BUILD" -j "$WORKERS" kordo-fuzz-text kordo-fuzz-bytecode \
  kordo-fuzz-layout kordo-fuzz-seeds >/dev/null

SEEDS="$BUILD/fuzz/seeds"
SUMMARY=()
BAD=0
for kind in "${KINDS[@]}"; do
  target="$BUILD/bin/kordo-fuzz-$kind"
  work="$BUILD/fuzz-campaign/$kind"
  mkdir -p "$work/corpus" "$work/findings"
  before="$(ls "$work/findings" | wc -l)"
  touch "$work/.start"
  inputs=("$work/corpus" "$SEEDS/$kind")
  if [ -d "$KORDO_ROOT/test/fuzz/regressions/$kind" ]; then
    inputs+=("$KORDO_ROOT/test/fuzz/regressions/$kind")
  fi
  echo "== $kind: ${SECONDS_PER_TARGET}s, $WORKERS workers, log in $work/campaign.log"
  # Fork mode keeps going after a finding and merges what every worker found
  # into the first corpus directory.
  (cd "$work" && "$target" -fork="$WORKERS" -ignore_crashes=1 \
      -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$SECONDS_PER_TARGET" \
      -timeout=10 -rss_limit_mb=2048 -max_len=8192 -dict="$SEEDS/kordo.dict" \
      -artifact_prefix="$work/findings/" -print_final_stats=1 \
      "${inputs[@]}") >"$work/campaign.log" 2>&1 || true

  # The last status line of fork mode carries the totals over all workers.
  status="$(grep -E '^#[0-9]+: cov: ' "$work/campaign.log" | tail -1 || true)"
  execs="$(sed -nE 's/^#([0-9]+): .*/\1/p' <<<"$status")"
  cov="$(sed -nE 's/.* cov: ([0-9]+) .*/\1/p' <<<"$status")"
  ft="$(sed -nE 's/.* ft: ([0-9]+) .*/\1/p' <<<"$status")"
  corp="$(sed -nE 's/.* corp: ([0-9]+) .*/\1/p' <<<"$status")"
  elapsed="$(sed -nE 's/.* time: ([0-9]+)s .*/\1/p' <<<"$status")"
  rate="?"
  if [ -n "$execs" ] && [ -n "$elapsed" ] && [ "$elapsed" -gt 0 ]; then
    rate=$((execs / elapsed))
  fi
  pcs="$(sed -nE 's/^INFO: Loaded [0-9]+ PC tables \(([0-9]+) PCs\).*/\1/p' \
    "$work/campaign.log" | head -1)"
  failures="$(sed -nE 's/.* oom\/timeout\/crash: ([0-9/]+) .*/\1/p' <<<"$status")"
  after="$(ls "$work/findings" | wc -l)"
  echo "executions: ${execs:-?}  exec/s: $rate  coverage: ${cov:-?} of" \
       "${pcs:-?} instrumented edges, ${ft:-?} features  corpus: ${corp:-?} inputs" \
       "oom/timeout/crash: ${failures:-?}  new findings: $((after - before))"

  # What each finding is and whose fault: see fuzz/triage.py.
  # Only this campaign's findings; earlier ones were reported by their own.
  ours=0
  mapfile -t new < <(find "$work/findings" -type f -newer "$work/.start" | sort)
  if [ ${#new[@]} -gt 0 ]; then
    KORDO_TRIAGE_JOBS="$WORKERS" python3 "$KORDO_ROOT/fuzz/triage.py" \
      "$target" "${new[@]}" || ours=$?
  fi
  BAD=$((BAD + ours))
  SUMMARY+=("$kind: executions ${execs:-?}, coverage ${cov:-?}/${pcs:-?} edges, ${ft:-?} features, corpus ${corp:-?}, findings $after ($((after - before)) new), $ours group(s) in the dialect, the harness or a round trip")
done

echo "== summary"
printf '%s\n' "${SUMMARY[@]}"
# Framework-only findings are listed but do not fail the campaign.
[ "$BAD" -eq 0 ]
