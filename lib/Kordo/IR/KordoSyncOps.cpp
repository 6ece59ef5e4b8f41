//===- KordoSyncOps.cpp - named barriers and the fence ----------*- C++ -*-===//
//
// kordo.alloc_nbarrier, kordo.init_nbarrier, kordo.nbarrier_arrive,
// kordo.nbarrier_wait, kordo.fence.
//
//===----------------------------------------------------------------------===//
#include "KordoOpsCommon.h"

using namespace mlir;
using namespace mlir::kordo;

//===----------------------------------------------------------------------===//
// Properties written as bare values
//===----------------------------------------------------------------------===//

// These forms read the properties as the generated ones would. They print
// the attribute dictionary from the discardable attributes, which is the same
// text once the properties are elided: the generated printers build the
// operation's merged dictionary for it on every print.

ParseResult AllocNbarrierOp::parse(OpAsmParser &parser,
                                   OperationState &result) {
  IntegerAttr number;
  if (parser.parseAttribute(number, parser.getBuilder().getI64Type()) ||
      parseAttrDictAndCheck<AllocNbarrierOp>(parser, result))
    return failure();
  result.getOrAddProperties<Properties>().nbarrier_num = number;
  return success();
}

/// What the framework prints for a missing attribute. An operation that
/// lacks a property fails verification but may still be printed; the text is
/// written here because the printer's alias pass cannot take a null attribute.
static constexpr llvm::StringLiteral kNullAttributeText = "<<NULL ATTRIBUTE>>";

void AllocNbarrierOp::print(OpAsmPrinter &p) {
  p << ' ';
  if (IntegerAttr number = getNbarrierNumAttr())
    p.printAttributeWithoutType(number);
  else
    p << kNullAttributeText;
  p.printOptionalAttrDict((*this)->getDiscardableAttrDictionary().getValue(),
                          {getNbarrierNumAttrName()});
}

/// An enumeration attribute as its bare keyword, or the text for a missing
/// one.
template <typename AttrTy>
static void printKeywordAttr(OpAsmPrinter &p, AttrTy attr) {
  if (!attr) {
    p << kNullAttributeText;
    return;
  }
  p.printStrippedAttrOrType(attr);
}

ParseResult FenceOp::parse(OpAsmParser &parser, OperationState &result) {
  MemorySpaceAttr memoryKind;
  FenceScopeAttr fenceScope;
  if (parser.parseKeyword("memory_kind") || parser.parseEqual() ||
      parser.parseCustomAttributeWithFallback(memoryKind) ||
      parser.parseComma() || parser.parseKeyword("fence_scope") ||
      parser.parseEqual() ||
      parser.parseCustomAttributeWithFallback(fenceScope) ||
      parseAttrDictAndCheck<FenceOp>(parser, result))
    return failure();
  Properties &props = result.getOrAddProperties<Properties>();
  props.memory_kind = memoryKind;
  props.fence_scope = fenceScope;
  return success();
}

void FenceOp::print(OpAsmPrinter &p) {
  p << " memory_kind = ";
  printKeywordAttr(p, getMemoryKindAttr());
  p << ", fence_scope = ";
  printKeywordAttr(p, getFenceScopeAttr());
  p.printOptionalAttrDict((*this)->getDiscardableAttrDictionary().getValue(),
                          {getMemoryKindAttrName(), getFenceScopeAttrName()});
}

#define GET_OP_CLASSES
#include "Kordo/IR/KordoSyncOps.cpp.inc"
