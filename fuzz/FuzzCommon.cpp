//===- FuzzCommon.cpp - shared parts of the fuzz targets --------*- C++ -*-===//
#include "FuzzCommon.h"

#include "mlir/IR/AttrTypeSubElements.h"

#include "Kordo/IR/KordoDialect.h"
#include "Tavo/TavoDialect.h"

#include "mlir/Bytecode/BytecodeReader.h"
#include "mlir/Bytecode/BytecodeWriter.h"
#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/Dialect/GPU/IR/GPUDialect.h"
#include "mlir/Dialect/MemRef/IR/MemRef.h"
#include "mlir/Dialect/Vector/IR/VectorOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/DialectRegistry.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/SourceMgr.h"
#include "llvm/Support/raw_ostream.h"

#include <cstdlib>

using namespace mlir;

namespace kordo_fuzz {

// The same dialects as tools/kordo-opt, so that the fuzzers accept what the
// lit tests are written in.
static const DialectRegistry &registry() {
  static const DialectRegistry *r = [] {
    auto *reg = new DialectRegistry();
    reg->insert<kordo::KordoDialect, tavo::TavoDialect, arith::ArithDialect,
                vector::VectorDialect, memref::MemRefDialect,
                func::FuncDialect, gpu::GPUDialect>();
    return reg;
  }();
  return *r;
}

FuzzContext::FuzzContext(bool allowUnregistered)
    : context(std::make_unique<MLIRContext>(registry(),
                                            MLIRContext::Threading::DISABLED)),
      silence(std::make_unique<ScopedDiagnosticHandler>(
          context.get(), [](Diagnostic &) { return success(); })) {
  context->allowUnregisteredDialects(allowUnregistered);
}

FuzzContext::~FuzzContext() = default;

void fail(llvm::StringRef what, llvm::StringRef expected,
          llvm::StringRef actual) {
  llvm::errs() << "kordo-fuzz: " << what << "\n";
  if (!expected.empty())
    llvm::errs() << "---- expected\n" << expected << "\n";
  if (!actual.empty())
    llvm::errs() << "---- actual\n" << actual << "\n";
  llvm::errs().flush();
  std::abort();
}

static bool isIdentifierChar(char c) {
  return llvm::isAlnum(c) || c == '_' || c == '$' || c == '.';
}

// Skips blanks and line comments, as the lexer does between tokens.
static llvm::StringRef skipTrivia(llvm::StringRef text) {
  while (true) {
    text = text.ltrim();
    if (!text.starts_with("//"))
      return text;
    size_t eol = text.find('\n');
    text = eol == llvm::StringRef::npos ? llvm::StringRef() : text.drop_front(eol);
  }
}

bool mayHoldDenseArrayOfIndex(llvm::StringRef text) {
  for (size_t pos = text.find("array"); pos != llvm::StringRef::npos;
       pos = text.find("array", pos + 1)) {
    // Sigils too: `#array` or `%array` are not the keyword.
    if (pos > 0 && (isIdentifierChar(text[pos - 1]) ||
                    llvm::StringRef("#!%@^").contains(text[pos - 1])))
      continue;
    llvm::StringRef rest = skipTrivia(text.drop_front(pos + 5));
    if (!rest.consume_front("<"))
      continue;
    rest = skipTrivia(rest);
    if (rest.consume_front("index") &&
        (rest.empty() || !isIdentifierChar(rest.front())))
      return true;
    // `!name` without a dot is a type alias, which may stand for `index`; a
    // dotted name is a dialect type, which the parser rejects safely.
    if (rest.consume_front("!")) {
      llvm::StringRef name = rest.take_while(isIdentifierChar);
      if (!name.empty() && !name.contains('.'))
        return true;
    }
  }
  return false;
}

void printInvalid(ModuleOp module) {
  std::string text;
  llvm::raw_string_ostream os(text);
  module->print(os, OpPrintingFlags().printGenericOpForm());
}

std::string printModule(ModuleOp module, bool generic) {
  std::string text;
  llvm::raw_string_ostream os(text);
  OpPrintingFlags flags;
  if (generic)
    flags.printGenericOpForm();
  module->print(os, flags);
  return text;
}

// Parses `text` (already printed by us, so it must be valid) and verifies it.
static OwningOpRef<ModuleOp> reparse(MLIRContext &context, llvm::StringRef text,
                                     llvm::StringRef form,
                                     llvm::StringRef expected) {
  llvm::SourceMgr sourceMgr;
  sourceMgr.AddNewSourceBuffer(llvm::MemoryBuffer::getMemBufferCopy(text, form),
                               llvm::SMLoc());
  ParserConfig config(&context, /*verifyAfterParse=*/false);
  OwningOpRef<ModuleOp> module = parseSourceFile<ModuleOp>(sourceMgr, config);
  if (!module)
    fail(("the " + form + " form does not parse").str(), expected, text);
  if (failed(verify(*module)))
    fail(("the " + form + " form does not verify").str(), expected, text);
  return module;
}

// The bytecode reader builds such dictionaries and the verifier accepts them,
// but the textual form cannot express them.
static bool hasDuplicateDictionaryKeys(ModuleOp module) {
  auto check = [](Attribute attr) {
    if (!attr)
      return false;
    return attr
        .walk([](DictionaryAttr dict) {
          llvm::SmallDenseSet<StringAttr> names;
          for (NamedAttribute entry : dict)
            if (!names.insert(entry.getName()).second)
              return WalkResult::interrupt();
          return WalkResult::advance();
        })
        .wasInterrupted();
  };
  return module
      ->walk([&](Operation *op) {
        return check(op->getRawDictionaryAttrs()) ||
                       check(op->getPropertiesAsAttribute())
                   ? WalkResult::interrupt()
                   : WalkResult::advance();
      })
      .wasInterrupted();
}

static bool hasUnregisteredOps(ModuleOp module) {
  return module
      ->walk([](Operation *op) {
        return op->isRegistered() ? WalkResult::advance()
                                  : WalkResult::interrupt();
      })
      .wasInterrupted();
}

// A type or attribute of an unregistered dialect keeps its body as raw text,
// which the framework prints back verbatim whether or not it lexes again.
static bool hasOpaqueElements(ModuleOp module) {
  AttrTypeWalker walker;
  walker.addWalk([](Type type) {
    return isa<OpaqueType>(type) ? WalkResult::interrupt()
                                 : WalkResult::advance();
  });
  walker.addWalk([](Attribute attr) {
    return isa<OpaqueAttr>(attr) ? WalkResult::interrupt()
                                 : WalkResult::advance();
  });
  auto opaque = [&](auto element) {
    return element && walker.walk(element).wasInterrupted();
  };
  return module
      ->walk([&](Operation *op) {
        bool found = opaque(op->getRawDictionaryAttrs()) ||
                     opaque(op->getPropertiesAsAttribute());
        for (Type type : op->getResultTypes())
          found = found || opaque(type);
        for (Region &region : op->getRegions())
          for (Block &block : region)
            for (BlockArgument arg : block.getArguments())
              found = found || opaque(arg.getType());
        return found ? WalkResult::interrupt() : WalkResult::advance();
      })
      .wasInterrupted();
}

void checkRoundTrips(ModuleOp module) {
  MLIRContext &context = *module->getContext();
  std::string custom = printModule(module);
  if (hasDuplicateDictionaryKeys(module) || hasOpaqueElements(module))
    return;

  {
    OwningOpRef<ModuleOp> again = reparse(context, custom, "custom", "");
    std::string printed = printModule(*again);
    if (printed != custom)
      fail("the custom form prints differently once read back", custom,
           printed);
  }

  {
    std::string generic = printModule(module, /*generic=*/true);
    OwningOpRef<ModuleOp> again = reparse(context, generic, "generic", custom);
    std::string printed = printModule(*again);
    if (printed != custom)
      fail("the generic form prints differently once read back", custom,
           printed);
  }

  // Bytecode keeps the text of attributes and types it has no encoding for
  // (those of unregistered dialects, for one) nul-terminated, so a nul inside
  // a string literal cannot survive it; and it stores the names of
  // unregistered operations split at the first dot, which a name like "a."
  // does not survive either. Neither concerns the dialects registered here.
  if (custom.find('\0') != std::string::npos || hasUnregisteredOps(module))
    return;

  {
    std::string bytes;
    llvm::raw_string_ostream os(bytes);
    // Writing fails only for a version that cannot be honoured; none is
    // asked for.
    if (failed(writeBytecodeToFile(module, os)))
      fail("writing bytecode failed", custom, "");
    // The reader wants its buffer aligned as the writer aligned sections.
    std::unique_ptr<llvm::WritableMemoryBuffer> buffer =
        llvm::WritableMemoryBuffer::getNewUninitMemBuffer(
            bytes.size(), "bytecode", llvm::Align(64));
    std::copy(bytes.begin(), bytes.end(), buffer->getBufferStart());
    Block block;
    ParserConfig config(&context, /*verifyAfterParse=*/false);
    if (failed(readBytecodeFile(buffer->getMemBufferRef(), &block, config)))
      fail("the bytecode form does not read back", custom, "");
    OwningOpRef<ModuleOp> again =
        detail::constructContainerOpForParserIfNecessary<ModuleOp>(
            &block, &context, UnknownLoc::get(&context));
    if (!again)
      fail("the bytecode form does not hold a module", custom, "");
    if (failed(verify(*again)))
      fail("the bytecode form does not verify", custom, printModule(*again));
    std::string printed = printModule(*again);
    if (printed != custom)
      fail("the bytecode form prints differently once read back", custom,
           printed);
  }
}

void checkModule(ModuleOp module) {
  if (failed(verify(module))) {
    printInvalid(module);
    return;
  }
  checkRoundTrips(module);
}

} // namespace kordo_fuzz
