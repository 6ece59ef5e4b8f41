# Shared by the build and test scripts: configure and build one tree.
# usage: kordo_build DIR [extra cmake args...]
KORDO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
LLVM_PREFIX=/usr/lib/llvm-22

kordo_build() {
  local dir="$1"; shift
  cmake -G Ninja -S "$KORDO_ROOT" -B "$dir" \
    -DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22 \
    -DMLIR_DIR="$LLVM_PREFIX/lib/cmake/mlir" "$@" >/dev/null
  ninja -C "$dir"
}
