//===- KordoConstraints.td - Constraints shared by operations -*- tablegen -*-===//
//
// Operand, result and attribute constraints that several operation families
// use. Their summaries are the texts of the generated verifier messages, so
// they are built from the framework's own constraint classes:
//
//   a tensor descriptor      Kordo_TensorDesc (KordoTypes.td)
//   a memory descriptor      Kordo_MemDesc (KordoTypes.td)
//   index operands           Variadic<Index>          "variadic of index"
//   a cache hint             Kordo_CacheHintAttr      "Describe the cache ..."
//   a 64-bit integer         I64Attr
//   static index lists       DenseI64ArrayAttr
//   flags                    UnitAttr
//   a distribution layout    the DistributeLayoutAttr interface definition,
//                            "DistributeLayoutAttr instance"
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_CONSTRAINTS_TD
#define KORDO_CONSTRAINTS_TD

include "Kordo/IR/KordoTypes.td"
include "mlir/IR/CommonTypeConstraints.td"
include "mlir/IR/CommonAttrConstraints.td"

// The element types that vectors, scalars and memrefs of the dialect may
// hold, in the order in which the messages list them.
defvar Kordo_ElementTypes = [
  I1, I<4>, I8, I16, I32, I64,
  SI1, SI8, SI16, SI32, SI64,
  UI1, UI8, UI16, UI32, UI64,
  F4E2M1FN, F8E4M3FN, F8E5M2, F8E8M0FNU,
  F16, F32, F64, BF16, TF32
];

// Whether $_self is one of the types above, in one test: the list's own
// predicate asks the framework about each of the 25 types in turn, on every
// verification of every operation that uses it.
defvar Kordo_IsElementType = [{[](::mlir::Type type) {
  if (auto integer = ::llvm::dyn_cast<::mlir::IntegerType>(type)) {
    unsigned width = integer.getWidth();
    return width == 1 || width == 8 || width == 16 || width == 32 ||
           width == 64 || (width == 4 && integer.isSignless());
  }
  return ::llvm::isa<::mlir::Float4E2M1FNType, ::mlir::Float8E4M3FNType,
                     ::mlir::Float8E5M2Type, ::mlir::Float8E8M0FNUType,
                     ::mlir::Float16Type, ::mlir::Float32Type,
                     ::mlir::Float64Type, ::mlir::BFloat16Type,
                     ::mlir::FloatTF32Type>(type);
} }];

// One element of the list above; the summary is the list's.
def Kordo_ScalarType : Type<CPred<Kordo_IsElementType # "($_self)">,
                            AnyTypeOf<Kordo_ElementTypes>.summary>;

// A vector of rank 1 to 8 of those elements; scalable vectors included.
// The summary is that of VectorOfRankAndType over the list.
def Kordo_ValueType : Type<
    And<[CPred<"::llvm::isa<::mlir::VectorType>($_self)">,
         CPred<"::llvm::cast<::mlir::VectorType>($_self).getRank() >= 1 && "
               "::llvm::cast<::mlir::VectorType>($_self).getRank() <= 8">,
         CPred<Kordo_IsElementType #
               "(::llvm::cast<::mlir::VectorType>($_self).getElementType())">]>,
    VectorOfRankAndType<[1, 2, 3, 4, 5, 6, 7, 8], Kordo_ElementTypes>.summary,
    "::mlir::VectorType">;

// A vector as above or a single element.
def Kordo_ValueOrScalarType : AnyTypeOf<[Kordo_ValueType, Kordo_ScalarType]>;

#endif // KORDO_CONSTRAINTS_TD
