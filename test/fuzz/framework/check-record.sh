#!/usr/bin/env bash
# Runs kordo-opt on every input recorded here and checks that it still fails
# the way README.md says. A line that no longer holds means the installed MLIR
# behaves differently: if it is fixed, move the input out of the record (and
# drop the fuzz targets' skip for it); if not, update the record.
#
# usage: check-record.sh KORDO_OPT DIR
#
# Only for a build without sanitizers: under AddressSanitizer the heap
# overruns land in the sanitizer's redzones and the outcome depends on what
# was allocated before.
set -uo pipefail
if [ $# -ne 2 ]; then
  sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
opt="$1"
dir="$2"
# Longer than any fixed reader needs, far shorter than the busy inputs take.
busy_seconds=5
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
checked=0

# What one run ended in: ok, error (a diagnostic and exit status 1), crash
# (killed by a signal) or busy (still running after busy_seconds).
outcome() {
  local status="$1"
  if [ "$status" -eq 0 ]; then echo ok
  elif [ "$status" -eq 124 ]; then echo busy
  elif [ "$status" -eq 1 ]; then echo error
  elif [ "$status" -gt 128 ]; then echo crash
  else echo "exit status $status"
  fi
}

# expect OUTCOME FILE [TEXT [OPTION...]]: runs kordo-opt on FILE (read from
# standard input, so that its path does not change what is allocated) and
# checks the outcome and, if TEXT is not empty, that stderr holds TEXT. With
# memory_kb set, the run's address space is limited to that many KiB.
memory_kb=unlimited
expect() {
  local want="$1" file="$2" text="${3:-}"
  shift 2
  [ $# -gt 0 ] && shift
  checked=$((checked + 1))
  # The shell's own note on a crash goes nowhere: the check reports it.
  {
    (
      ulimit -v "$memory_kb"
      exec timeout "$busy_seconds" "$opt" "$@" - <"$dir/$file" \
        >"$scratch/out" 2>"$scratch/err"
    )
  } 2>/dev/null
  local status=$?
  local got
  got="$(outcome "$status")"
  if [ "$got" != "$want" ]; then
    echo "FAIL: $file: expected $want, got $got" >&2
    sed -n '1,5p' "$scratch/err" >&2
    failures=$((failures + 1))
  elif [ -n "$text" ] && ! grep -qF -- "$text" "$scratch/err"; then
    echo "FAIL: $file: $want, but stderr lacks \"$text\"" >&2
    sed -n '1,5p' "$scratch/err" >&2
    failures=$((failures + 1))
  else
    echo "ok: $file: $want${text:+ (\"$text\")}"
  fi
}

# The valid module the attribute-count inputs are made from, and its bytecode.
expect ok bytecode/upstream-valid.mlir
"$opt" -emit-bytecode "$dir/bytecode/upstream-valid.mlir" -o "$scratch/valid.mlirbc"
checked=$((checked + 1))
if "$opt" "$scratch/valid.mlirbc" >/dev/null 2>"$scratch/err"; then
  echo "ok: the bytecode of bytecode/upstream-valid.mlir reads back"
else
  echo "FAIL: the bytecode of bytecode/upstream-valid.mlir does not read back" >&2
  failures=$((failures + 1))
fi

# The attribute groups list more entries than the offset section declares.
# The reader keeps reading groups past the declared count (hence running out
# of bytes) and writes past its table meanwhile; what that heap overrun
# breaks is found when the process frees it.
expect crash bytecode/attr-groups-past-declared-count.mlirbc \
  "attempting to parse a byte at the end of the bytecode"
expect crash bytecode/attr-groups-past-declared-count-kordo.mlirbc \
  "attempting to parse a byte at the end of the bytecode"
# One byte apart from the previous one, with the right count: rejected.
expect error bytecode/attr-groups-past-declared-count-kordo-parent.mlirbc \
  "unexpected trailing bytes after Attribute entry"
# A single declared type is kept inside the reader itself, so the overrun
# lands on the reader's own fields whatever the heap holds: the note reports
# version 1 of a version 6 file, and freeing what the fields now point to
# fails.
expect crash bytecode/type-groups-past-a-declared-count-of-one.mlirbc \
  "in bytecode version 1 produced by"

# Dense data whose size the builtin reader does not compare with its count or
# shape; printing reads past it.
expect crash bytecode/dense-array-without-data.mlirbc
expect crash bytecode/dense-elements-without-data.mlirbc

# Counts and sizes the reader trusts.
expect crash bytecode/smallvector-unable-to-grow.mlirbc \
  "LLVM ERROR: SmallVector unable to grow"
expect crash bytecode/huge-allocation.mlirbc "LLVM ERROR: out of memory"
# Asks for 1.7 GB, which a machine may well give: within 2 GB of address
# space the request fails.
memory_kb=2000000
expect crash bytecode/huge-allocation-in-region.mlirbc \
  "LLVM ERROR: out of memory"
memory_kb=unlimited
expect crash bytecode/segv-in-dialect-section.mlirbc
expect crash bytecode/segv-in-ir-section.mlirbc
expect busy bytecode/timeout-in-regions.mlirbc
expect busy bytecode/timeout-in-func-properties.mlirbc

# Read and printed without complaint, but the printed form does not parse.
expect ok bytecode/memref-layout-of-wrong-rank.mlirbc
checked=$((checked + 1))
if "$opt" - <"$scratch/out" >/dev/null 2>"$scratch/err"; then
  echo "FAIL: the printed form of memref-layout-of-wrong-rank parses" >&2
  failures=$((failures + 1))
elif ! grep -qF "memref layout mismatch between rank and affine map" \
    "$scratch/err"; then
  echo "FAIL: the printed form of memref-layout-of-wrong-rank is rejected" \
       "for another reason:" >&2
  sed -n '1,5p' "$scratch/err" >&2
  failures=$((failures + 1))
else
  echo "ok: the printed form of memref-layout-of-wrong-rank does not parse"
fi

# The textual parser of a dense array of index elements.
expect crash text/dense-array-of-unusable-element-type.mlir "" \
  -allow-unregistered-dialect

echo "$((checked - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
