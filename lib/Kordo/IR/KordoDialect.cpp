//===- KordoDialect.cpp - dialect, attributes and types ---------*- C++ -*-===//
#include "Kordo/IR/Kordo.h"
// The storage of SliceAttr, which the generated definitions use.
#include "KordoLayoutStorage.h"

#include "Tavo/TavoDialect.h"
#include "mlir/Dialect/GPU/IR/GPUDialect.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/ADT/StringMap.h"
#include "llvm/ADT/TypeSwitch.h"
#include "llvm/Support/RWMutex.h"

#include <array>

using namespace mlir;
using namespace mlir::kordo;

//===----------------------------------------------------------------------===//
// Symbols read from text
//===----------------------------------------------------------------------===//

// Real IR writes the same few descriptor types and layouts on thousands of
// operations, and the framework hands each occurrence to the dialect to read
// afresh: for a descriptor that carries a layout that is most of the cost of
// reading a load. The dialect therefore keeps what each such text read as,
// when the text alone decides it: one whose words are the dialect's, the
// builtin ones and numbers, with no alias (`#name`, `!name`), no other
// dialect's symbol, no string, no resource and no distinct attribute, which
// would depend on the rest of the file or on the context. Only a successful
// read is kept, so errors are reported as before, by reading again; a symbol
// is uniqued, so the one kept is the very one a new read would give.
struct KordoDialect::ParsedSymbols {
  static constexpr size_t kMaxEntries = 4096;
  static constexpr size_t kMaxLength = 512;

  llvm::sys::SmartRWMutex<true> mutex;
  llvm::StringMap<Type> types;
  llvm::StringMap<Attribute> attributes;

  static bool qualifies(StringRef spec) {
    // The characters that may occur anywhere; `#` and `!` only before
    // `kordo.`.
    static constexpr auto allowed = [] {
      std::array<bool, 256> table{};
      for (unsigned char c = '0'; c <= '9'; ++c)
        table[c] = true;
      for (unsigned char c = 'a'; c <= 'z'; ++c)
        table[c] = table[c - 'a' + 'A'] = true;
      for (const char *c = " _,=[]<>?-.:"; *c; ++c)
        table[static_cast<unsigned char>(*c)] = true;
      return table;
    }();
    if (spec.size() > kMaxLength)
      return false;
    for (size_t i = 0, e = spec.size(); i < e; ++i) {
      unsigned char c = spec[i];
      if (allowed[c])
        continue;
      if ((c == '#' || c == '!') &&
          spec.drop_front(i + 1).starts_with("kordo."))
        continue;
      return false;
    }
    return !spec.contains("distinct") && !spec.contains("dense_resource");
  }

  template <typename T> T find(llvm::StringMap<T> &map, StringRef spec) {
    llvm::sys::SmartScopedReader<true> lock(mutex);
    auto it = map.find(spec);
    return it == map.end() ? T() : it->second;
  }

  template <typename T>
  void keep(llvm::StringMap<T> &map, StringRef spec, T value) {
    llvm::sys::SmartScopedWriter<true> lock(mutex);
    if (types.size() + attributes.size() < kMaxEntries)
      map.try_emplace(spec, value);
  }
};

#include "Kordo/IR/KordoAttrInterfaces.cpp.inc"
#include "Kordo/IR/KordoDialect.cpp.inc"
#include "Kordo/IR/KordoEnums.cpp.inc"
#include "Kordo/IR/KordoOpInterfaces.cpp.inc"

#define GET_ATTRDEF_CLASSES
#include "Kordo/IR/KordoAttrs.cpp.inc"

#define GET_TYPEDEF_CLASSES
#include "Kordo/IR/KordoTypes.cpp.inc"

// The framework hands a hook the whole body of the bracketed form and does
// not look at what the hook leaves unread, so a body that ends before its
// text does (`#kordo<memory_space slm x>`, `!kordo<nbarrier x>`) would lose
// the rest without a word. Reports that rest, naming what was read.
template <typename SymbolT>
static bool hasTextAfter(DialectAsmParser &parser, StringRef kind,
                         SymbolT symbol) {
  StringRef spec = parser.getFullSymbolSpec();
  const char *current = parser.getCurrentLocation().getPointer();
  if (current < spec.begin() || current >= spec.end() ||
      StringRef(current, spec.end() - current).trim().empty())
    return false;
  parser.emitError(parser.getCurrentLocation())
      << "unexpected text after the " << kind << ' ' << symbol;
  return true;
}

Attribute KordoDialect::parseAttribute(DialectAsmParser &parser,
                                       Type type) const {
  // A kept attribute needs none of its text read: the framework goes on
  // after the body whatever the hook reads of it.
  StringRef spec = parser.getFullSymbolSpec();
  bool qualifies = !type && ParsedSymbols::qualifies(spec);
  if (qualifies)
    if (Attribute kept = parsedSymbols->find(parsedSymbols->attributes, spec))
      return kept;
  SMLoc loc = parser.getCurrentLocation();
  StringRef mnemonic;
  Attribute attr;
  if (generatedAttributeParser(parser, &mnemonic, type, attr).has_value()) {
    if (!attr || hasTextAfter(parser, "attribute", attr))
      return {};
    if (qualifies)
      parsedSymbols->keep(parsedSymbols->attributes, spec, attr);
    return attr;
  }
  parser.emitError(loc) << "unknown attribute `" << mnemonic << "` in dialect `"
                        << getNamespace() << "`";
  return {};
}

// Hand-written to reject text after the body and to keep what text read as,
// as for attributes.
Type KordoDialect::parseType(DialectAsmParser &parser) const {
  StringRef spec = parser.getFullSymbolSpec();
  bool qualifies = ParsedSymbols::qualifies(spec);
  if (qualifies)
    if (Type kept = parsedSymbols->find(parsedSymbols->types, spec))
      return kept;
  SMLoc loc = parser.getCurrentLocation();
  StringRef mnemonic;
  Type type;
  if (generatedTypeParser(parser, &mnemonic, type).has_value()) {
    if (!type || hasTextAfter(parser, "type", type))
      return {};
    if (qualifies)
      parsedSymbols->keep(parsedSymbols->types, spec, type);
    return type;
  }
  // Worded as the generated hook words it, two blanks included.
  parser.emitError(loc) << "unknown  type `" << mnemonic << "` in dialect `"
                        << getNamespace() << "`";
  return {};
}

void KordoDialect::printType(Type type, DialectAsmPrinter &printer) const {
  (void)generatedTypePrinter(type, printer);
}

void KordoDialect::printAttribute(Attribute attr,
                                  DialectAsmPrinter &printer) const {
  // Their own printers write the bare keyword, which is also what a stripped
  // print of them (inside another attribute or an operation) shows.
  llvm::TypeSwitch<Attribute>(attr)
      .Case<MemorySpaceAttr, FenceScopeAttr>([&](auto enumAttr) {
        printer << enumAttr.getMnemonic() << ' ';
        enumAttr.print(printer);
      })
      .Default([&](Attribute other) {
        (void)generatedAttributePrinter(other, printer);
      });
}

void KordoDialect::initialize() {
  addTypes<
#define GET_TYPEDEF_LIST
#include "Kordo/IR/KordoTypes.cpp.inc"
      >();
  addOperations<
#define GET_OP_LIST
#include "Kordo/IR/KordoOps.cpp.inc"
      >();
  addAttributes<
#define GET_ATTRDEF_LIST
#include "Kordo/IR/KordoAttrs.cpp.inc"
      >();
  defaultEncoding = BlockTensorDescAttr::get(getContext());
  parsedSymbols = std::make_unique<ParsedSymbols>();
}

bool KordoDialect::isSharedMemory(const MemRefType &memrefTy) {
  Attribute space = memrefTy.getMemorySpace();
  if (!space)
    return false;
  if (auto intAttr = dyn_cast<IntegerAttr>(space)) {
    // The value read as a signed 64-bit integer.
    const APInt &value = intAttr.getValue();
    return value.getSignificantBits() <= 64 && value.getSExtValue() == 3;
  }
  if (auto memorySpace = dyn_cast<MemorySpaceAttr>(space))
    return memorySpace.getValue() == MemorySpace::SLM;
  if (auto addrSpace = dyn_cast<tavo::AddrSpaceAttr>(space))
    return addrSpace.getValue() == 3;
  return gpu::GPUDialect::isWorkgroupMemoryAddressSpace(space);
}
