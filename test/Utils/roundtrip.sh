#!/usr/bin/env bash
# Checks one test file in every printed form that must read back the same:
# the custom form, printed again, the generic form, bytecode at the current
# and at the oldest version with properties (5, segment counts as arrays),
# and kordo-opt's own --verify-roundtrip.
#
# usage (through the %roundtrip substitution):
#   roundtrip.sh KORDO_OPT FILECHECK INPUT [FileCheck options...]
set -euo pipefail
opt="$1" filecheck="$2" input="$3"
shift 3

form() {
  echo "roundtrip: $1" >&2
}
form "custom"
"$opt" "$input" | "$filecheck" "$@" "$input"
form "custom, printed again"
"$opt" "$input" | "$opt" | "$filecheck" "$@" "$input"
form "generic"
"$opt" "$input" -mlir-print-op-generic | "$opt" | "$filecheck" "$@" "$input"
form "bytecode"
"$opt" "$input" -emit-bytecode | "$opt" | "$filecheck" "$@" "$input"
form "bytecode, version 5"
"$opt" "$input" -emit-bytecode --emit-bytecode-version=5 | "$opt" |
  "$filecheck" "$@" "$input"
form "--verify-roundtrip"
"$opt" "$input" --verify-roundtrip >/dev/null
