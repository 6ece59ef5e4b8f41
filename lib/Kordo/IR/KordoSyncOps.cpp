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
// Custom directives
//===----------------------------------------------------------------------===//

/// A type read as any type, so that the verifier reports a wrong one with
/// the value's constraint.
static ParseResult parseAnyType(OpAsmParser &parser, Type &type) {
  return parser.parseType(type);
}

static void printAnyType(OpAsmPrinter &p, Operation *, Type type) { p << type; }

/// An enumeration attribute written as its bare keyword, read and printed as
/// the generated form does. An operation that lacks it (it fails
/// verification, but may still be printed) shows the framework's text for a
/// missing attribute instead.
template <typename AttrTy>
static ParseResult parseEnumKeyword(OpAsmParser &parser, AttrTy &attr) {
  return parser.parseCustomAttributeWithFallback(attr);
}

template <typename AttrTy>
static void printEnumKeyword(OpAsmPrinter &p, Operation *, AttrTy attr) {
  if (!attr) {
    p << "<<NULL ATTRIBUTE>>";
    return;
  }
  p.printStrippedAttrOrType(attr);
}

#define GET_OP_CLASSES
#include "Kordo/IR/KordoSyncOps.cpp.inc"
