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
#include "mlir/IR/OwningOpRef.h"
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

/// Parses `text` as a module without verifying it; null if it does not parse.
mlir::OwningOpRef<mlir::ModuleOp> parseText(mlir::MLIRContext &context,
                                            llvm::StringRef text,
                                            llvm::StringRef name);

/// The alignment of the buffer the bytecode reader is given, so that padding
/// computed from file offsets matches what the reader computes from addresses.
constexpr unsigned kBytecodeAlign = 64;

/// Reads `bytes` as a module in bytecode without verifying it; null if they
/// do not read.
mlir::OwningOpRef<mlir::ModuleOp> readBytecode(mlir::MLIRContext &context,
                                               llvm::StringRef bytes);

/// What both targets do with a module they read: print it as a diagnostic
/// would when it does not verify. When it does, check that it survives its
/// custom, generic and bytecode forms: each must read back, verify and print
/// as `module` does, or the process stops with both texts on stderr. A module
/// with a dictionary that holds a name twice (which only the bytecode reader
/// builds) or with a type or attribute of an unregistered dialect is printed
/// only; one whose text holds a nul character or that holds an unregistered
/// operation skips the bytecode form.
void checkModule(mlir::ModuleOp module);

/// Whether `text` may hold a dense array whose element type is `index`,
/// written directly or through a type alias. The framework's parser and the
/// attribute's own verifier crash on such an array (a null float type is
/// dereferenced) before any diagnostic; the text target skips these inputs so
/// that campaigns do not keep finding that one fault. Errs on the side of
/// skipping.
bool mayHoldDenseArrayOfIndex(llvm::StringRef text);

} // namespace kordo_fuzz

#endif // KORDO_FUZZ_FUZZCOMMON_H
