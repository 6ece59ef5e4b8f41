# Shared by the scripts: configure one tree, or configure and build it.
# usage: kordo_configure DIR [extra cmake args...]
#        kordo_build DIR [extra cmake args...]
KORDO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
LLVM_PREFIX=/usr/lib/llvm-22
# How build-san is configured, by the tests and by fuzzing campaigns alike:
# with assertions, the framework's inline ones included, as LLVM's own
# sanitizer builds run.
KORDO_SANITIZER_CONFIG=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORDO_ENABLE_ASSERTIONS=ON
  -DKORDO_ENABLE_SANITIZERS=ON -DKORDO_ENABLE_FUZZERS=ON)

kordo_configure() {
  local dir="$1"; shift
  cmake -G Ninja -S "$KORDO_ROOT" -B "$dir" \
    -DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22 \
    -DMLIR_DIR="$LLVM_PREFIX/lib/cmake/mlir" "$@" >/dev/null
}

kordo_build() {
  kordo_configure "$@"
  ninja -C "$1"
}
