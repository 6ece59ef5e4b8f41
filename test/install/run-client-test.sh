#!/usr/bin/env bash
# Installs a kordo build into a fresh prefix and checks what a client sees:
# no path into the build tree anywhere in the installed files and none into
# the sources in its text files, versioned sonames, the reference and a
# kordo-opt that runs from the prefix, and a client project, configured with
# only the prefix, that finds the MLIR the library was built with, builds,
# loads the installed libraries and round-trips its module.
set -euo pipefail

die() { echo "error: $*" >&2; exit 1; }

build_type="" cxx_flags=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build=$2 ;;
    --source-dir) source=$2 ;;
    --libdir) libdir=$2 ;;
    --bindir) bindir=$2 ;;
    --docdir) docdir=$2 ;;
    --client-src) client_src=$2 ;;
    --cmake) cmake=$2 ;;
    --generator) generator=$2 ;;
    --make-program) make_program=$2 ;;
    --cxx) cxx=$2 ;;
    --build-type) build_type=$2 ;;
    --cxx-flags) cxx_flags=$2 ;;
    --mlir-dir) mlir_dir=$2 ;;
    --readelf) readelf=$2 ;;
    --filecheck) filecheck=$2 ;;
    *) die "unknown argument $1" ;;
  esac
  shift 2
done

work="$(mktemp -d "$build/install-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

echo "== installing into $prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" ||
  { cat "$work/install.log"; die "cmake --install failed"; }

echo "== looking for build-tree paths in the installed files"
case " $cxx_flags " in
  *-fsanitize=*)
    # UBSan's check tables name each source file by the path it was compiled
    # from, which no prefix map rewrites; generated headers live in the build
    # tree. Only the text files are required to be clean here.
    grep_binaries=-I ;;
  *) grep_binaries= ;;
esac
if found="$(grep -rlF $grep_binaries -- "$build" "$prefix")"; then
  echo "$found" >&2
  die "installed files refer to the build tree $build"
fi
# Nor may the package files and headers point back into the sources.
if found="$(grep -rlIF -- "$source" "$prefix")"; then
  echo "$found" >&2
  die "installed files refer to the source tree $source"
fi

echo "== sonames and run paths of the installed libraries"
for name in MLIRKordoDialect MLIRTavoDialect; do
  lib="$prefix/$libdir/lib$name.so"
  [ -e "$lib" ] || die "$lib is not installed"
  dyn="$("$readelf" -d "$lib")"
  grep -Eq "SONAME.*\[lib$name\.so\.[0-9]+\]" <<<"$dyn" ||
    die "lib$name.so has no versioned soname"
  if grep -E 'R(UN)?PATH' <<<"$dyn" | grep -qF -- "$build"; then
    die "lib$name.so keeps a run path into the build tree"
  fi
done

echo "== the installed reference and kordo-opt"
for page in KordoDialect.md KordoInterfaces.md; do
  [ -s "$prefix/$docdir/$page" ] || die "$docdir/$page is not installed"
done
opt="$prefix/$bindir/kordo-opt"
[ -x "$opt" ] || die "$bindir/kordo-opt is not installed"
loaded="$(LD_TRACE_LOADED_OBJECTS=1 "$opt")"
grep -F libMLIRKordoDialect.so <<<"$loaded" | grep -qF -- "$prefix/" ||
  { echo "$loaded" >&2; die "kordo-opt does not load the installed library"; }
"$opt" <<<'func.func @f(%b: !kordo.nbarrier) {
  kordo.nbarrier_wait %b : !kordo.nbarrier
  return
}' >"$work/opt.mlir" || die "the installed kordo-opt does not run"

echo "== configuring the client with the prefix alone"
# Nothing of the environment may point the search elsewhere.
configure=(env -u MLIR_DIR -u MLIRKordo_DIR -u CMAKE_PREFIX_PATH
  "$cmake" -G "$generator" -S "$client_src" -B "$work/client"
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE="$build_type"
  -DCMAKE_CXX_FLAGS="$cxx_flags"
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
  -DCMAKE_PREFIX_PATH="$prefix")
[ -n "${make_program:-}" ] && configure+=(-DCMAKE_MAKE_PROGRAM="$make_program")
"${configure[@]}" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; die "the client does not configure"; }
found_mlir="$(sed -n 's/^MLIR_DIR:[A-Z]*=//p' "$work/client/CMakeCache.txt")"
[ "$(realpath "$found_mlir")" = "$(realpath "$mlir_dir")" ] ||
  die "the client found MLIR in $found_mlir, not the library's $mlir_dir"

echo "== building the client"
"$cmake" --build "$work/client" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; die "the client does not build"; }

client="$work/client/kordo-client"
echo "== the client loads the installed libraries"
loaded="$(LD_TRACE_LOADED_OBJECTS=1 "$client")"
for name in MLIRKordoDialect MLIRTavoDialect; do
  grep -F "lib$name.so" <<<"$loaded" | grep -qF -- "$prefix/" ||
    { echo "$loaded" >&2; die "lib$name.so is not loaded from $prefix"; }
done

echo "== running the client"
# The options the project's own sanitizer-built tools set for themselves
# (lib/Support/SanitizerDefaults.cpp); ignored by a plain build.
export ASAN_OPTIONS=allow_user_poisoning=0:detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
module="$client_src/module.mlir"
"$client" "$module" >"$work/printed.mlir"
"$filecheck" --input-file "$work/printed.mlir" "$module"
"$client" "$work/printed.mlir" >"$work/reprinted.mlir"
cmp "$work/printed.mlir" "$work/reprinted.mlir" ||
  die "the printed module prints differently when parsed again"
echo "client test passed"
