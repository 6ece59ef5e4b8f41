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

void AllocNbarrierOp::print(OpAsmPrinter &p) {
  p << ' ';
  p.printAttributeWithoutType(getNbarrierNumAttr());
  p.printOptionalAttrDict((*this)->getDiscardableAttrDictionary().getValue(),
                          {getNbarrierNumAttrName()});
}

/// An enumeration attribute as its bare keyword. An operation that lacks it
/// (it fails verification, but may still be printed) shows the framework's
/// text for a missing attribute instead.
template <typename AttrTy>
static void printKeywordAttr(OpAsmPrinter &p, AttrTy attr) {
  if (!attr)
    return p.printAttribute(attr);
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
