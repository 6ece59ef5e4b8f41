//===- TestSupport.h - helpers shared by the unit tests ---------*- C++ -*-===//
#ifndef KORDO_UNITTESTS_TESTSUPPORT_H
#define KORDO_UNITTESTS_TESTSUPPORT_H

#include "mlir/Bytecode/BytecodeImplementation.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/Location.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/Operation.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Interfaces/SideEffectInterfaces.h"
#include "llvm/Support/raw_ostream.h"

#include "gtest/gtest.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace kordo_test {

/// Collects the text of every diagnostic reported in a context while it
/// lives, instead of printing it.
class DiagnosticCapture {
public:
  explicit DiagnosticCapture(mlir::MLIRContext &ctx)
      : handler(&ctx, [this](mlir::Diagnostic &diag) {
          messages.push_back(diag.str());
          return mlir::success();
        }) {}

  std::vector<std::string> messages;

private:
  mlir::ScopedDiagnosticHandler handler;
};

/// The diagnostics that `fn` reports, in order.
template <typename Fn>
std::vector<std::string> diagnosticsOf(mlir::MLIRContext &ctx, Fn &&fn) {
  DiagnosticCapture capture(ctx);
  fn();
  return std::move(capture.messages);
}

/// The diagnostics that verifying `op` reports, in order.
inline std::vector<std::string> verifyMessages(mlir::Operation *op) {
  return diagnosticsOf(*op->getContext(), [&] { (void)mlir::verify(op); });
}

/// Checks what a typed builder makes of result types that the operation does
/// not have; `build` creates it. Where assertions are compiled in (in the
/// library as in this test, one tree builds both), the generated builder
/// stops on the count; without them it adds the types, and verification
/// reports only `message`.
template <typename BuildFn>
void expectWrongResultCount(BuildFn &&build, const std::string &message) {
#ifdef NDEBUG
  EXPECT_EQ(verifyMessages(build()), std::vector<std::string>{message});
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH((void)build(), "mismatched number of results");
  (void)message;
#endif
}

/// The custom form of `op` alone, printed whether or not it verifies.
inline std::string printAssumingVerified(mlir::Operation *op) {
  std::string text;
  llvm::raw_string_ostream os(text);
  op->print(os, mlir::OpPrintingFlags().assumeVerified().useLocalScope());
  return text;
}

/// The memory effects that `op` declares, in order, as "read" or "write";
/// each is expected on the default resource, tied to no value, at stage 0
/// and not over a full region.
inline std::vector<std::string> effectKinds(mlir::Operation *op) {
  llvm::SmallVector<mlir::MemoryEffects::EffectInstance> effects;
  llvm::cast<mlir::MemoryEffectOpInterface>(op).getEffects(effects);
  std::vector<std::string> kinds;
  for (const mlir::MemoryEffects::EffectInstance &effect : effects) {
    EXPECT_EQ(effect.getResource(), mlir::SideEffects::DefaultResource::get());
    EXPECT_FALSE(effect.getValue());
    EXPECT_EQ(effect.getStage(), 0);
    EXPECT_FALSE(effect.getEffectOnFullRegion());
    kinds.push_back(
        llvm::isa<mlir::MemoryEffects::Read>(effect.getEffect())    ? "read"
        : llvm::isa<mlir::MemoryEffects::Write>(effect.getEffect()) ? "write"
                                                                    : "?");
  }
  return kinds;
}

/// Appends `func.func @f` taking `args` to `module` and returns its entry
/// block, with `builder` set at the block's start.
inline mlir::Block *addTestFunction(mlir::ModuleOp module,
                                    mlir::OpBuilder &builder,
                                    mlir::TypeRange args = {}) {
  builder.setInsertionPointToEnd(module.getBody());
  auto fn = mlir::func::FuncOp::create(builder, module.getLoc(), "f",
                                       builder.getFunctionType(args, {}));
  mlir::Block *body = fn.addEntryBlock();
  builder.setInsertionPointToStart(body);
  return body;
}

/// The inherent attribute names of `op`, in their registered order.
inline std::vector<llvm::StringRef>
attributeNames(mlir::RegisteredOperationName op) {
  std::vector<llvm::StringRef> names;
  for (mlir::StringAttr name : op.getAttributeNames())
    names.push_back(name.getValue());
  return names;
}

/// Serves a fixed sequence of attributes to property readers, as a bytecode
/// file of the given version would; nothing else can be read. A null entry
/// is an absent optional attribute, and a missing required one. An
/// unreadable reader fails every attribute read.
class FakeBytecodeReader : public mlir::DialectBytecodeReader {
public:
  FakeBytecodeReader(mlir::MLIRContext *ctx, uint64_t version,
                     std::deque<mlir::Attribute> attrs, bool unreadable = false)
      : ctx(ctx), version(version), attrs(std::move(attrs)),
        unreadable(unreadable) {}

  mlir::InFlightDiagnostic
  emitError(const llvm::Twine &msg = {}) const override {
    return mlir::emitError(mlir::UnknownLoc::get(ctx), msg);
  }
  mlir::FailureOr<const mlir::DialectVersion *>
  getDialectVersion(llvm::StringRef) const override {
    return mlir::failure();
  }
  mlir::MLIRContext *getContext() const override { return ctx; }
  uint64_t getBytecodeVersion() const override { return version; }

  llvm::LogicalResult readAttribute(mlir::Attribute &result) override {
    mlir::Attribute next = take();
    if (unreadable || !next)
      return emitError("attribute missing");
    result = next;
    return mlir::success();
  }
  llvm::LogicalResult readOptionalAttribute(mlir::Attribute &result) override {
    if (unreadable)
      return emitError("unreadable");
    if (attrs.empty())
      return emitError("no attribute left");
    result = take();
    return mlir::success();
  }
  using mlir::DialectBytecodeReader::readAttribute;
  using mlir::DialectBytecodeReader::readOptionalAttribute;

  llvm::LogicalResult readType(mlir::Type &) override {
    return mlir::failure();
  }
  llvm::LogicalResult readVarInt(uint64_t &) override {
    return mlir::failure();
  }
  llvm::LogicalResult readSignedVarInt(int64_t &) override {
    return mlir::failure();
  }
  mlir::FailureOr<llvm::APInt> readAPIntWithKnownWidth(unsigned) override {
    return mlir::failure();
  }
  mlir::FailureOr<llvm::APFloat>
  readAPFloatWithKnownSemantics(const llvm::fltSemantics &) override {
    return mlir::failure();
  }
  llvm::LogicalResult readString(llvm::StringRef &) override {
    return mlir::failure();
  }
  llvm::LogicalResult readBlob(llvm::ArrayRef<char> &) override {
    return mlir::failure();
  }
  llvm::LogicalResult readBool(bool &) override { return mlir::failure(); }
  mlir::FailureOr<mlir::AsmDialectResourceHandle>
  readResourceHandle() override {
    return mlir::failure();
  }

private:
  mlir::Attribute take() {
    if (attrs.empty())
      return {};
    mlir::Attribute next = attrs.front();
    attrs.pop_front();
    return next;
  }

  mlir::MLIRContext *ctx;
  uint64_t version;
  std::deque<mlir::Attribute> attrs;
  bool unreadable;
};

} // namespace kordo_test

#endif // KORDO_UNITTESTS_TESTSUPPORT_H
