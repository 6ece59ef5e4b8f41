//===- FuzzCommon.h - shared parts of the fuzz targets ----------*- C++ -*-===//
//
// Every input runs in a fresh context so that one input cannot change how the
// next one behaves (uniqued attributes, loaded dialects) and the replay of a
// corpus is deterministic. Diagnostics are the expected outcome of bad input
// and are dropped; the only failures are crashes, sanitizer reports, hangs and
// a printed form that does not read back to the same text.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_FUZZ_FUZZCOMMON_H
#define KORDO_FUZZ_FUZZCOMMON_H

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/MLIRContext.h"
#include "llvm/ADT/StringRef.h"

#include <memory>

namespace kordo_fuzz {

/// A single-threaded context with the dialects `kordo-opt` registers, whose
/// diagnostics go nowhere. `allowUnregistered` accepts unregistered
/// operations and attributes as `kordo-opt -allow-unregistered-dialect` does.
class FuzzContext {
public:
  explicit FuzzContext(bool allowUnregistered);
  ~FuzzContext();
  mlir::MLIRContext &get() { return *context; }

private:
  std::unique_ptr<mlir::MLIRContext> context;
  std::unique_ptr<mlir::ScopedDiagnosticHandler> silence;
};

/// Prints `module` in its custom form.
std::string printModule(mlir::ModuleOp module, bool generic = false);

/// Prints a `module` that failed to verify, as a diagnostic that shows the
/// operation would.
void printInvalid(mlir::ModuleOp module);

/// Prints a verified `module` and checks that it survives its custom, generic
/// and bytecode forms: each must read back, verify and print as `module`
/// does. Stops the process with both texts on stderr when one does not. A
/// module with a dictionary that holds a name twice (which only the bytecode
/// reader builds) is printed only; one whose text holds a nul character or
/// that holds an unregistered operation skips the bytecode form.
void checkRoundTrips(mlir::ModuleOp module);

/// What both targets do with a module they read: print it as a diagnostic
/// would when it does not verify, check its round trips when it does.
void checkModule(mlir::ModuleOp module);

/// Whether `text` may hold a dense array whose element type is `index`,
/// written directly or through a type alias. The framework's parser and the
/// attribute's own verifier crash on such an array (a null float type is
/// dereferenced) before any diagnostic; the text target skips these inputs so
/// that campaigns do not keep finding that one fault. Errs on the side of
/// skipping.
bool mayHoldDenseArrayOfIndex(llvm::StringRef text);

/// Reports a finding and stops the process so that libFuzzer records the
/// input.
[[noreturn]] void fail(llvm::StringRef what, llvm::StringRef expected,
                       llvm::StringRef actual);

} // namespace kordo_fuzz

#endif // KORDO_FUZZ_FUZZCOMMON_H
