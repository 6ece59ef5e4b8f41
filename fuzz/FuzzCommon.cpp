//===- FuzzCommon.cpp - shared parts of the fuzz targets --------*- C++ -*-===//
#include "FuzzCommon.h"
#include "Kordo/InitAllDialects.h"

#include "mlir/IR/AttrTypeSubElements.h"

#include "mlir/Bytecode/BytecodeReader.h"
#include "mlir/Bytecode/BytecodeWriter.h"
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
#include <memory>

using namespace mlir;

namespace kordo_fuzz {

static const DialectRegistry &registry() {
  static const DialectRegistry *r = [] {
    auto *reg = new DialectRegistry();
    mlir::kordo::registerAllDialects(*reg);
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

// Reports a finding and stops the process so that libFuzzer records the
// input.
[[noreturn]] static void fail(llvm::StringRef what, llvm::StringRef expected,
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

// Skips what the lexer skips between tokens: blanks, nul characters (only
// the one that ends the buffer ends the text) and line comments, which end
// at a newline or a carriage return. Vertical tabs and form feeds, which the
// lexer rejects, are skipped too: the filter errs on the side of skipping.
static llvm::StringRef skipTrivia(llvm::StringRef text) {
  static constexpr char kTrivia[] = " \t\n\v\f\r";
  while (true) {
    text = text.ltrim(llvm::StringRef(kTrivia, sizeof(kTrivia)));
    if (!text.starts_with("//"))
      return text;
    size_t eol = text.find_first_of("\n\r");
    text =
        eol == llvm::StringRef::npos ? llvm::StringRef() : text.drop_front(eol);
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

static void printInvalid(ModuleOp module) {
  std::string text;
  llvm::raw_string_ostream os(text);
  module->print(os, OpPrintingFlags().printGenericOpForm());
}

static std::string printModule(ModuleOp module, bool generic = false) {
  std::string text;
  llvm::raw_string_ostream os(text);
  OpPrintingFlags flags;
  if (generic)
    flags.printGenericOpForm();
  module->print(os, flags);
  return text;
}

OwningOpRef<ModuleOp> parseText(MLIRContext &context, llvm::StringRef text,
                                llvm::StringRef name) {
  // The lexer relies on the buffer ending in a nul, which a fuzzer's copy of
  // the input does not have.
  llvm::SourceMgr sourceMgr;
  sourceMgr.AddNewSourceBuffer(llvm::MemoryBuffer::getMemBufferCopy(text, name),
                               llvm::SMLoc());
  ParserConfig config(&context, /*verifyAfterParse=*/false);
  return parseSourceFile<ModuleOp>(sourceMgr, config);
}

OwningOpRef<ModuleOp> readBytecode(MLIRContext &context,
                                   llvm::StringRef bytes) {
  std::unique_ptr<llvm::WritableMemoryBuffer> buffer =
      llvm::WritableMemoryBuffer::getNewUninitMemBuffer(
          bytes.size(), "bytecode", llvm::Align(kBytecodeAlign));
  std::copy(bytes.begin(), bytes.end(), buffer->getBufferStart());
  // Given the source manager, the reader keeps the buffer alive for as long
  // as the IR it builds refers to it, as it does for kordo-opt.
  auto sourceMgr = std::make_shared<llvm::SourceMgr>();
  sourceMgr->AddNewSourceBuffer(std::move(buffer), llvm::SMLoc());
  Block block;
  ParserConfig config(&context, /*verifyAfterParse=*/false);
  if (failed(readBytecodeFile(sourceMgr, &block, config)))
    return nullptr;
  return detail::constructContainerOpForParserIfNecessary<ModuleOp>(
      &block, &context, UnknownLoc::get(&context));
}

// Parses `text` (already printed by us, so it must be valid) and verifies it.
static OwningOpRef<ModuleOp> reparse(MLIRContext &context, llvm::StringRef text,
                                     llvm::StringRef form,
                                     llvm::StringRef expected) {
  OwningOpRef<ModuleOp> module = parseText(context, text, form);
  if (!module)
    fail(("the " + form + " form does not parse").str(), expected, text);
  if (failed(verify(*module)))
    fail(("the " + form + " form does not verify").str(), expected, text);
  return module;
}

namespace {
/// What of a module its printed forms cannot carry.
struct Unprintable {
  /// A dictionary that holds a name twice: the bytecode reader builds such
  /// dictionaries and the verifier accepts them, but the textual form cannot
  /// express them. Or a type or attribute of an unregistered dialect, which
  /// keeps its body as raw text that the framework prints back verbatim
  /// whether or not it lexes again.
  bool inText = false;
  /// An unregistered operation, whose name bytecode stores split at the first
  /// dot: a name like "a." does not survive it.
  bool inBytecode = false;
};
} // namespace

static Unprintable findUnprintable(ModuleOp module) {
  AttrTypeWalker walker;
  walker.addWalk([](DictionaryAttr dict) {
    llvm::SmallDenseSet<StringAttr> names;
    for (NamedAttribute entry : dict)
      if (!names.insert(entry.getName()).second)
        return WalkResult::interrupt();
    return WalkResult::advance();
  });
  walker.addWalk([](OpaqueAttr) { return WalkResult::interrupt(); });
  walker.addWalk([](OpaqueType) { return WalkResult::interrupt(); });
  auto found = [&](auto element) {
    return element && walker.walk(element).wasInterrupted();
  };
  Unprintable result;
  module->walk([&](Operation *op) {
    result.inBytecode |= !op->isRegistered();
    bool inText = found(op->getRawDictionaryAttrs()) ||
                  found(op->getPropertiesAsAttribute());
    for (Type type : op->getResultTypes())
      inText = inText || found(type);
    for (Region &region : op->getRegions())
      for (Block &block : region)
        for (BlockArgument arg : block.getArguments())
          inText = inText || found(arg.getType());
    result.inText = inText;
    return inText ? WalkResult::interrupt() : WalkResult::advance();
  });
  return result;
}

static void checkRoundTrips(ModuleOp module) {
  MLIRContext &context = *module->getContext();
  std::string custom = printModule(module);
  Unprintable unprintable = findUnprintable(module);
  if (unprintable.inText)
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
  // a string literal cannot survive it. Neither this nor the names of
  // unregistered operations concerns the dialects registered here.
  if (custom.find('\0') != std::string::npos || unprintable.inBytecode)
    return;

  {
    std::string bytes;
    llvm::raw_string_ostream os(bytes);
    // Writing fails only for a version that cannot be honoured; none is
    // asked for.
    if (failed(writeBytecodeToFile(module, os)))
      fail("writing bytecode failed", custom, "");
    OwningOpRef<ModuleOp> again = readBytecode(context, bytes);
    if (!again)
      fail("the bytecode form does not read back", custom, "");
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
