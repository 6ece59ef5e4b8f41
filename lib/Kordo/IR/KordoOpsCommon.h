//===- KordoOpsCommon.h - what the operation families share ----*- C++ -*-===//
//
// Helpers that the sources of several operation families use: the shape
// helper, the offsets-list directive, the cache-hint rules, the reading of
// an attribute dictionary with its inherent attributes checked, and the
// lenient property dictionary. The generated code of every family calls
// the directives and templates unqualified from inside mlir::kordo.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_LIB_KORDOOPSCOMMON_H
#define KORDO_LIB_KORDOOPSCOMMON_H

#include "Kordo/IR/Kordo.h"
#include "KordoSupport.h"

#include "mlir/IR/OpImplementation.h"
#include "mlir/IR/OperationSupport.h"
#include "llvm/ADT/STLExtras.h"

#include <optional>
#include <string>

namespace mlir::kordo {

//===----------------------------------------------------------------------===//
// Shapes
//===----------------------------------------------------------------------===//

/// The shape of a shaped type; any other type counts as one element. Shared
/// by the verifiers of the operations whose values may be vectors or scalars.
SmallVector<int64_t> getShapeOf(Type type);

/// "[8, 16]" for the shape 8x16.
std::string makeString(ArrayRef<int64_t> shape);

/// The number of elements of a static shape, or nothing when the shape has a
/// dynamic extent or the product does not fit in 64 bits.
std::optional<int64_t> getStaticNumElements(ArrayRef<int64_t> shape);

//===----------------------------------------------------------------------===//
// Static lists with dynamic entries
//===----------------------------------------------------------------------===//

/// Prints a static list whose dynamic entries stand for `values`. An
/// operation whose list disagrees with its operands is rejected by its
/// verifier; printing it must still not read past the operands.
void printIndexList(OpAsmPrinter &p, Operation *op, OperandRange values,
                    ArrayRef<int64_t> integers);

/// `getMixedValues` for a list that may disagree with its operands: entries
/// without an operand stay constants.
SmallVector<OpFoldResult> getMixedValuesSafe(ArrayRef<int64_t> integers,
                                             ValueRange values,
                                             MLIRContext *ctx);

/// Each dynamic entry of a static list stands for one operand of its group;
/// the mixed lists, the printer and the shape rules rely on it. `entries`
/// names the list in the message.
LogicalResult verifyDynamicEntries(Operation *op, ArrayRef<int64_t> list,
                                   const Twine &entries, StringRef groupName,
                                   size_t numOperands);

/// Mixed offsets, sizes or strides split as the operations keep them: the
/// operands, and the static list with the dynamic marker for each operand.
struct SplitIndexList {
  SmallVector<Value> dynamic;
  DenseI64ArrayAttr constant;
};
SplitIndexList splitMixedValues(Builder &builder, ArrayRef<OpFoldResult> mixed);

/// Converts the operand counts of a property dictionary into `storage`, with
/// the property's name in front of the framework's messages. Without a
/// callback a failure reports nothing.
LogicalResult convertSegmentSizes(MutableArrayRef<int32_t> storage,
                                  Attribute attr,
                                  function_ref<InFlightDiagnostic()> emitError);

/// Checks that each of the first `numGroups` operand groups holds one
/// operand. The generated segment check only makes the counts add up to the
/// operands; a verifier that reads these groups' operands checks this first.
/// Each group starts at its own number once the groups before it hold one.
LogicalResult verifySingleOperandGroups(Operation *op, ArrayRef<int32_t> counts,
                                        unsigned numGroups);

/// The check every access with an offsets list makes first: each dynamic
/// entry of `const_offsets` stands for one `offsets` operand.
template <typename OpTy> LogicalResult verifyOffsetOperands(OpTy op) {
  return verifyDynamicEntries(op, op.getConstOffsets(),
                              "dynamic entries of `const_offsets`", "offsets",
                              op.getOffsets().size());
}

/// Custom directive `custom<OffsetList>($offsets, $const_offsets)`:
/// `[0, %i]`, integers are static offsets, SSA values dynamic ones.
ParseResult
parseOffsetList(OpAsmParser &parser,
                SmallVectorImpl<OpAsmParser::UnresolvedOperand> &offsets,
                DenseI64ArrayAttr &constOffsets);
void printOffsetList(OpAsmPrinter &p, Operation *op, OperandRange offsets,
                     DenseI64ArrayAttr constOffsets);

//===----------------------------------------------------------------------===//
// Cache hints
//===----------------------------------------------------------------------===//

/// Loads and prefetches accept cached, uncached, streaming and
/// read_invalidate.
bool isReadHint(CachePolicyAttr hint);

/// Stores accept cached, uncached, write_back and write_through.
bool isWriteHint(CachePolicyAttr hint);

/// Checks the set hints in the order l1, l2, l3; the first one that
/// `isValid` rejects is reported as "invalid l<n>_hint: " and the hint.
LogicalResult verifyHints(Operation *op, CachePolicyAttr l1, CachePolicyAttr l2,
                          CachePolicyAttr l3, bool (*isValid)(CachePolicyAttr));

//===----------------------------------------------------------------------===//
// Attribute and property dictionaries
//===----------------------------------------------------------------------===//

/// Reads the attribute dictionary and checks the inherent attributes in it
/// against their constraints.
template <typename OpTy>
ParseResult parseAttrDictAndCheck(OpAsmParser &parser, OperationState &result) {
  SMLoc loc = parser.getCurrentLocation();
  if (parser.parseOptionalAttrDict(result.attributes))
    return failure();
  return OpTy::verifyInherentAttrs(result.name, result.attributes, [&]() {
    return parser.emitError(loc)
           << "'" << result.name.getStringRef() << "' op ";
  });
}

/// Reads an optional `<attr>` property dictionary of an operation whose
/// parser sets no property itself, leniently, as a dictionary handed to an
/// operation state is: keys that name no property are dropped, where the
/// framework's own `prop-dict` parser rejects them. It is converted into a
/// scratch record only to report a wrong entry at its place in the text, and
/// kept as the state's properties attribute, which the framework converts
/// when it creates the operation, after the attribute dictionary (as for the
/// generic form).
template <typename OpTy>
ParseResult parseCheckedPropertiesAttr(OpAsmParser &parser,
                                       OperationState &result) {
  SMLoc loc = parser.getCurrentLocation();
  if (failed(parser.parseOptionalLess()))
    return success();
  Attribute dict;
  typename OpTy::Properties scratch;
  if (parser.parseAttribute(dict) || parser.parseGreater() ||
      failed(OpTy::setPropertiesFromAttr(
          scratch, dict, [&]() { return parser.emitError(loc); })))
    return failure();
  result.propertiesAttr = dict;
  return success();
}

/// parseCheckedPropertiesAttr for an operation whose offsets list, read
/// before the dictionary, sets `const_offsets`: the list is what the printer
/// writes, so it wins over a `const_offsets` entry, which is dropped.
template <typename OpTy>
ParseResult parseCheckedPropertiesBesideOffsets(OpAsmParser &parser,
                                                OperationState &result) {
  if (failed(parseCheckedPropertiesAttr<OpTy>(parser, result)))
    return failure();
  auto dict = dyn_cast_if_present<DictionaryAttr>(result.propertiesAttr);
  if (dict && dict.contains("const_offsets")) {
    NamedAttrList entries(dict);
    entries.erase("const_offsets");
    result.propertiesAttr = entries.getDictionary(parser.getContext());
  }
  return success();
}

/// The generic builder of every operation: operands, named attributes and
/// result types as given, the attributes that name properties converted into
/// them. Keys that name no property stay discardable attributes. A wrong kind
/// is a misuse by the calling code: the process stops with "Property
/// conversion failed." and nothing else is reported. The generated conversion
/// calls its emitter on every failure, so it gets one that drops the message
/// rather than none.
template <typename OpTy>
void buildGeneric(OperationState &state, TypeRange resultTypes,
                  ValueRange operands, ArrayRef<NamedAttribute> attributes) {
  state.addOperands(operands);
  state.addAttributes(attributes);
  state.addTypes(resultTypes);
  if constexpr (OpTy::hasProperties()) {
    if (attributes.empty())
      return;
    if (failed(OpTy::setPropertiesFromAttr(
            state.getOrAddProperties<typename OpTy::Properties>(),
            state.attributes.getDictionary(state.getContext()),
            [&] { return detail::silentDiagnostic(state.getContext()); })))
      llvm::report_fatal_error("Property conversion failed.");
  }
}

/// Prints the attribute dictionary as printOptionalAttrDict(op->getAttrs(),
/// elided) does for an operation whose inherent attributes are properties:
/// the set properties and the discardable attributes, in name order as the
/// merged dictionary holds them. getAttrs() builds and uniques that
/// dictionary on every print, a sixth of the cost of printing such an
/// operation.
template <typename OpTy>
void printAttrDictWithProperties(OpAsmPrinter &p, OpTy op,
                                 ArrayRef<StringRef> elided) {
  Operation *operation = op.getOperation();
  SmallVector<NamedAttribute, 4> attrs;
  for (StringAttr name : operation->getName().getAttributeNames())
    if (std::optional<Attribute> value = OpTy::getInherentAttr(
            op->getContext(), op.getProperties(), name.getValue());
        value && *value)
      attrs.emplace_back(name, *value);
  llvm::append_range(attrs, operation->getDiscardableAttrs());
  llvm::sort(attrs);
  p.printOptionalAttrDict(attrs, elided);
}

/// Prints the properties as the framework's generic printing of them does,
/// "<{" and the entries not elided, in name order, "}>", or nothing when no
/// such entry is set. The framework builds the dictionary attribute first,
/// interning a name per set property and uniquing the dictionary on every
/// print, which was most of the cost of printing these operations. The
/// operation's own list of names is in name order, as a dictionary is; each
/// entry is written as printNamedAttribute writes one (a unit value elided),
/// without interned names, which only a look-up of the registered operation
/// would give, and a layout straight into the stream (printLayoutInline).
template <typename OpTy>
void printPropertyEntries(MLIRContext *ctx, OpAsmPrinter &p,
                          const typename OpTy::Properties &prop,
                          ArrayRef<StringRef> elidedProps) {
  bool first = true;
  for (StringRef key : OpTy::getAttributeNames()) {
    // Most are unset: the elided names are looked for among the set ones.
    std::optional<Attribute> value = OpTy::getInherentAttr(ctx, prop, key);
    if (!value || !*value || llvm::is_contained(elidedProps, key))
      continue;
    p << (first ? "<{" : ", ");
    first = false;
    p.printKeywordOrString(key);
    if (isa<UnitAttr>(*value))
      continue;
    p << " = ";
    if (isa<LayoutAttr, SliceAttr>(*value))
      detail::printLayoutInline(p, *value);
    else
      p.printAttribute(*value);
  }
  if (!first)
    p << "}>";
}

//===----------------------------------------------------------------------===//
// Checks and directives of several families
//===----------------------------------------------------------------------===//

/// Custom directive `custom<AnyType>(type($value))`: the type is read as any
/// type, so that the verifier reports a wrong one with the value's
/// constraint.
ParseResult parseAnyType(OpAsmParser &parser, Type &type);
void printAnyType(OpAsmPrinter &p, Operation *op, Type type);

/// A set layout must divide `shape` evenly; otherwise `name` followed by
/// " shape is not distributable with the layout" is reported through the
/// operation's error emitter. An empty or null layout is no layout.
LogicalResult
verifyLayoutDistributable(Operation *op,
                          std::optional<DistributeLayoutAttr> layout,
                          ArrayRef<int64_t> shape, StringRef name);

} // namespace mlir::kordo

#endif // KORDO_LIB_KORDOOPSCOMMON_H
