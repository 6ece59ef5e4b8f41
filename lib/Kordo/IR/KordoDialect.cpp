//===- KordoDialect.cpp - dialect, attributes and types ---------*- C++ -*-===//
#include "Kordo/IR/Kordo.h"
// The storage of SliceAttr, which the generated definitions use.
#include "KordoLayoutStorage.h"
#include "KordoPrintedText.h"
#include "KordoSupport.h"

#include "Tavo/TavoDialect.h"
#include "mlir/Dialect/GPU/IR/GPUDialect.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace mlir::kordo;

#include "Kordo/IR/KordoAttrInterfaces.cpp.inc"
#include "Kordo/IR/KordoDialect.cpp.inc"
#include "Kordo/IR/KordoEnums.cpp.inc"
#include "Kordo/IR/KordoOpInterfaces.cpp.inc"

#define GET_ATTRDEF_CLASSES
#include "Kordo/IR/KordoAttrs.cpp.inc"

#define GET_TYPEDEF_CLASSES
#include "Kordo/IR/KordoTypes.cpp.inc"

//===----------------------------------------------------------------------===//
// Builders of the classes with verifiers
//===----------------------------------------------------------------------===//
//
// `get` never verifies, so that a transform may build what does not verify;
// the framework's own `get` asserts that its result does. `getChecked`
// verifies. They are here, where the storage classes are complete.

TensorDescType TensorDescType::get(MLIRContext *context,
                                   ArrayRef<int64_t> shape, Type elementType,
                                   Attribute encoding, Attribute layout) {
  return detail::getUnverified<TensorDescType>(context, shape, elementType,
                                               encoding, layout);
}

// Verification failures are reported through `emitError` and yield a null type, so a caller must
// test the result before using it.
TensorDescType
TensorDescType::getChecked(function_ref<InFlightDiagnostic()> emitError,
                           MLIRContext *context, ArrayRef<int64_t> shape,
                           Type elementType, Attribute encoding,
                           Attribute layout) {
  return Base::getChecked(emitError, context, shape, elementType, encoding,
                          layout);
}

// Packs the memory space, array length and boundary flag into a `BlockTensorDescAttr` and hands it
// on as the encoding, so a type built this way carries an explicit encoding rather than a null
// one.
TensorDescType TensorDescType::get(ArrayRef<int64_t> shape, Type elementType,
                                   int array_length, bool boundary_check,
                                   MemorySpace memory_space,
                                   Attribute layout) {
  // The context comes from the element type, which therefore must not be null.
  MLIRContext *context = elementType.getContext();
  return get(context, shape, elementType,
             BlockTensorDescAttr::get(context, memory_space, array_length,
                                      boundary_check),
             layout);
}

TensorDescType
TensorDescType::getChecked(function_ref<InFlightDiagnostic()> emitError,
                           ArrayRef<int64_t> shape, Type elementType,
                           int array_length, bool boundary_check,
                           MemorySpace memory_space, Attribute layout) {
  // This runs before any verification: a null element type would not reach `emitError`, so the
  // caller has to rule it out even in the checked form.
  MLIRContext *context = elementType.getContext();
  return getChecked(emitError, context, shape, elementType,
                    BlockTensorDescAttr::get(context, memory_space,
                                             array_length, boundary_check),
                    layout);
}

// Each array is optional, and null means the entry is absent. Nothing here ties them together:
// `inst_data` and `order` without either layout is built as given, while `getChecked` refuses it
// because `order` then needs `sg_layout` or `lane_layout`.
LayoutAttr LayoutAttr::get(MLIRContext *context, DenseI32ArrayAttr sg_layout,
                           DenseI32ArrayAttr sg_data,
                           DenseI32ArrayAttr inst_data,
                           DenseI32ArrayAttr lane_layout,
                           DenseI32ArrayAttr lane_data,
                           DenseI32ArrayAttr order) {
  return detail::getUnverified<LayoutAttr>(context, sg_layout, sg_data,
                                           inst_data, lane_layout, lane_data,
                                           order);
}

LayoutAttr LayoutAttr::getChecked(function_ref<InFlightDiagnostic()> emitError,
                                  MLIRContext *context,
                                  DenseI32ArrayAttr sg_layout,
                                  DenseI32ArrayAttr sg_data,
                                  DenseI32ArrayAttr inst_data,
                                  DenseI32ArrayAttr lane_layout,
                                  DenseI32ArrayAttr lane_data,
                                  DenseI32ArrayAttr order) {
  // The verifier looks at presence and lengths, not at values. An `sg_layout` of [2, 2] with an
  // `sg_data` of [8] is reported and gives a null attribute, whereas zero or negative entries pass
  // and are only turned down later, when a shape is distributed.
  return Base::getChecked(emitError, context, sg_layout, sg_data, inst_data,
                          lane_layout, lane_data, order);
}

LayoutAttr LayoutAttr::get(MLIRContext *context, ArrayRef<int> instData) {
  // The empty braces are null arrays, meaning absent. An empty `instData` is different: it becomes
  // a present array of length zero, so the layout has rank 0 but does not count as a lane layout.
  return get(context, {}, {}, DenseI32ArrayAttr::get(context, instData), {},
             {}, {});
}

LayoutAttr LayoutAttr::getChecked(function_ref<InFlightDiagnostic()> emitError,
                                  MLIRContext *context,
                                  ArrayRef<int> instData) {
  return getChecked(emitError, context, {}, {},
                    DenseI32ArrayAttr::get(context, instData), {}, {}, {});
}

// The three lists describe the same dims and need one common length to verify, for example {8,
// 16}, {1, 16} and {1, 1}. The workgroup arrays and the order stay absent.
LayoutAttr LayoutAttr::get(MLIRContext *context, ArrayRef<int> instData,
                           ArrayRef<int> laneLayout, ArrayRef<int> laneData) {
  return get(context, {}, {}, DenseI32ArrayAttr::get(context, instData),
             DenseI32ArrayAttr::get(context, laneLayout),
             DenseI32ArrayAttr::get(context, laneData), {});
}

LayoutAttr LayoutAttr::getChecked(function_ref<InFlightDiagnostic()> emitError,
                                  MLIRContext *context, ArrayRef<int> instData,
                                  ArrayRef<int> laneLayout,
                                  ArrayRef<int> laneData) {
  return getChecked(emitError, context, {}, {},
                    DenseI32ArrayAttr::get(context, instData),
                    DenseI32ArrayAttr::get(context, laneLayout),
                    DenseI32ArrayAttr::get(context, laneData), {});
}

// With neither `sg_layout` nor `inst_data` set, the result answers true to `isForLane`. The order
// is absent too, so the effective order is the descending default, [1, 0] for two dims.
LayoutAttr LayoutAttr::get(MLIRContext *context, ArrayRef<int> laneLayout,
                           ArrayRef<int> laneData) {
  return get(context, {}, {}, {}, DenseI32ArrayAttr::get(context, laneLayout),
             DenseI32ArrayAttr::get(context, laneData), {});
}

LayoutAttr LayoutAttr::getChecked(function_ref<InFlightDiagnostic()> emitError,
                                  MLIRContext *context,
                                  ArrayRef<int> laneLayout,
                                  ArrayRef<int> laneData) {
  return getChecked(emitError, context, {}, {}, {},
                    DenseI32ArrayAttr::get(context, laneLayout),
                    DenseI32ArrayAttr::get(context, laneData), {});
}

// Takes the arrays as attributes, so unlike the `ArrayRef` forms it can pass on an absent one: a
// null `order` stays null and selects the descending default.
LayoutAttr LayoutAttr::get(MLIRContext *context, DenseI32ArrayAttr laneLayout,
                           DenseI32ArrayAttr laneData,
                           DenseI32ArrayAttr order) {
  return get(context, {}, {}, {}, laneLayout, laneData, order);
}

LayoutAttr LayoutAttr::getChecked(function_ref<InFlightDiagnostic()> emitError,
                                  MLIRContext *context,
                                  DenseI32ArrayAttr laneLayout,
                                  DenseI32ArrayAttr laneData,
                                  DenseI32ArrayAttr order) {
  return getChecked(emitError, context, {}, {}, {}, laneLayout, laneData,
                    order);
}

// `dims` are positions among the dims that `parent` still keeps, not root dims. The storage
// translates them once, when it is constructed: slicing [0] off a rank 3 layout and then [0] off
// that slice removes root dims 0 and 1.
SliceAttr SliceAttr::get(MLIRContext *context, DistributeLayoutAttr parent,
                         DenseI64ArrayAttr dims) {
  // Negative or repeated dims are kept in the attribute as written but remove nothing from the
  // root.
  return detail::getUnverified<SliceAttr>(context, parent, dims);
}

SliceAttr SliceAttr::getChecked(function_ref<InFlightDiagnostic()> emitError,
                                MLIRContext *context,
                                DistributeLayoutAttr parent,
                                DenseI64ArrayAttr dims) {
  // Rejects null, negative or repeated dims and a parent already at the nesting limit. It does not
  // compare dims with the parent's rank, so a dim of 5 on a rank 2 layout verifies and simply
  // removes nothing.
  return Base::getChecked(emitError, context, parent, dims);
}

RangeAttr RangeAttr::get(MLIRContext *context, IntegerAttr start,
                         IntegerAttr end) {
  // An empty or reversed range, such as 4 to 4, can be built here.
  return detail::getUnverified<RangeAttr>(context, start, end);
}

RangeAttr RangeAttr::getChecked(function_ref<InFlightDiagnostic()> emitError,
                                MLIRContext *context, IntegerAttr start,
                                IntegerAttr end) {
  // Both bounds must be present and `end` strictly greater than `start`. They are compared by
  // value, so their integer types may differ in width and signedness.
  return Base::getChecked(emitError, context, start, end);
}

// The framework hands a hook the whole body of the bracketed form and does
// not look at what the hook leaves unread, so a body that ends before its
// text does (`#kordo<memory_space slm x>`, `!kordo<nbarrier x>`) would lose
// the rest without a word. Reports that rest, naming what was read.
template <typename SymbolT>
static bool hasTextAfter(DialectAsmParser &parser, StringRef kind,
                         SymbolT symbol) {
  StringRef spec = parser.getFullSymbolSpec();
  const char *current = parser.getCurrentLocation().getPointer();
  // The bounds tests come first because the length computed from `current` is only meaningful
  // inside the body. Trailing blanks do not count as text.
  if (current < spec.begin() || current >= spec.end() ||
      StringRef(current, spec.end() - current).trim().empty())
    return false;
  parser.emitError(parser.getCurrentLocation())
      << "unexpected text after the " << kind << ' ' << symbol;
  return true;
}

// The quick reader gets only the text, not the parser, so when it returns null the token parser
// still stands at the start and can read the same body. When it succeeds, the parser has not
// moved, which is why `hasTextAfter` must not be applied on that path: it would report the whole
// body as left over.
Attribute KordoDialect::parseAttribute(DialectAsmParser &parser,
                                       Type type) const {
  // A layout as its printer writes it is read without the token parser.
  if (Attribute printed = kordo::detail::readPrintedAttribute(
          getContext(), parser.getFullSymbolSpec()))
    return printed;
  // Taken before the mnemonic is consumed, so that the error for an unknown one points at it.
  SMLoc loc = parser.getCurrentLocation();
  StringRef mnemonic;
  Attribute attr;
  // A value means that the mnemonic was recognised, not that parsing succeeded; no value means
  // that no attribute of that name exists.
  if (generatedAttributeParser(parser, &mnemonic, type, attr).has_value()) {
    // A null attribute here is a recognised one whose own parser failed, so no unknown-attribute
    // message is added. The null test must also come first because `hasTextAfter` prints the
    // symbol.
    if (!attr || hasTextAfter(parser, "attribute", attr))
      return {};
    return attr;
  }
  parser.emitError(loc) << "unknown attribute `" << mnemonic << "` in dialect `"
                        << getNamespace() << "`";
  return {};
}

// Hand-written to reject text after the body, as for attributes, and to
// read a descriptor type as its printer writes it without the token parser.
Type KordoDialect::parseType(DialectAsmParser &parser) const {
  if (Type printed =
          kordo::detail::readPrintedType(*this, parser.getFullSymbolSpec()))
    return printed;
  SMLoc loc = parser.getCurrentLocation();
  StringRef mnemonic;
  Type type;
  // As for attributes, a value only says that the mnemonic matched; a null type then stands for a
  // failed body.
  if (generatedTypeParser(parser, &mnemonic, type).has_value()) {
    if (!type || hasTextAfter(parser, "type", type))
      return {};
    return type;
  }
  // Worded as the generated hook words it, two blanks included.
  parser.emitError(loc) << "unknown  type `" << mnemonic << "` in dialect `"
                        << getNamespace() << "`";
  return {};
}

void KordoDialect::printType(Type type, DialectAsmPrinter &printer) const {
  // The generated printer is the fallback for types that the descriptor printer declines.
  if (!kordo::detail::printDescriptorType(printer, type))
    (void)generatedTypePrinter(type, printer);
}

void KordoDialect::printAttribute(Attribute attr,
                                  DialectAsmPrinter &printer) const {
  // Their own printers write the bare keyword, which is also what a stripped
  // print of them (inside another attribute or an operation) shows.
  llvm::TypeSwitch<Attribute>(attr)
      .Case<MemorySpaceAttr, FenceScopeAttr>([&](auto enumAttr) {
        // The mnemonic has to be written here because the attribute's own printer leaves it out,
        // and `parseAttribute` picks the parser by it. The SLM space thus comes out as
        // `memory_space slm`.
        printer << enumAttr.getMnemonic() << ' ';
        enumAttr.print(printer);
      })
      .Case<LayoutAttr, SliceAttr>([&](auto layout) {
        // This text is what the quick reader in `parseAttribute` expects, so the two have to
        // change together.
        kordo::detail::printLayoutAttribute(printer, layout);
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
  // Must follow `addAttributes`: an attribute can only be created once its class is registered
  // with the context.
  defaultEncoding = BlockTensorDescAttr::get(getContext());
}

// Accepts several spellings of the memory space and tests them by attribute kind; the first kind
// that matches decides. A memref without a memory space is not shared.
bool KordoDialect::isSharedMemory(const MemRefType &memrefTy) {
  Attribute space = memrefTy.getMemorySpace();
  if (!space)
    return false;
  if (auto intAttr = dyn_cast<IntegerAttr>(space)) {
    // The value read as a signed 64-bit integer.
    const APInt &value = intAttr.getValue();
    // The width test guards `getSExtValue`, which asserts on values that need more than 64 bits.
    // Because the sign is extended, `3 : i32` matches, but an `i2` with both bits set reads as -1
    // and does not.
    return value.getSignificantBits() <= 64 && value.getSExtValue() == 3;
  }
  if (auto memorySpace = dyn_cast<MemorySpaceAttr>(space))
    return memorySpace.getValue() == MemorySpace::SLM;
  if (auto addrSpace = dyn_cast<tavo::AddrSpaceAttr>(space))
    return addrSpace.getValue() == 3;
  // What is left is shared only if it is the GPU dialect's own workgroup address space; other
  // attributes give false.
  return gpu::GPUDialect::isWorkgroupMemoryAddressSpace(space);
}
