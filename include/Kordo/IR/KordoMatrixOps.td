//===- KordoMatrixOps.td - matrix and conversion ops -------*- tablegen -*-===//
//
// kordo.dpas, kordo.dpas_mx, kordo.convert_layout, kordo.truncf: matrix
// multiply-accumulate, layout conversion and float narrowing.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_MATRIXOPS_TD
#define KORDO_MATRIXOPS_TD

include "Kordo/IR/KordoOpBase.td"

// The matrices, accumulators and results of dpas and dpas_mx: a fixed-length
// vector of rank 1 to 4 of the element types. The element types are tested
// at once, as in Kordo_ValueType; the summary is that of
// FixedVectorOfRankAndType over the list.
def Kordo_DpasOperandType : Type<
    And<[CPred<"::llvm::isa<::mlir::FixedVectorType>($_self)">,
         CPred<"::llvm::cast<::mlir::VectorType>($_self).getRank() >= 1 && "
               "::llvm::cast<::mlir::VectorType>($_self).getRank() <= 4">,
         CPred<Kordo_IsElementType #
               "(::llvm::cast<::mlir::VectorType>($_self).getElementType())">]>,
    FixedVectorOfRankAndType<[1, 2, 3, 4], Kordo_ElementTypes>.summary,
    "::mlir::VectorType">;

// The block scales of dpas_mx: one exponent, or a vector of them.
def Kordo_DpasScaleType : AnyTypeOf<[
    F8E8M0FNU, VectorOfRankAndType<[1, 2, 3, 4], [F8E8M0FNU]>]>;

// What a layout conversion moves: a vector (of index values too) or one
// element.
// Tested at once, as Kordo_ValueType is: the generated test of the element
// list asks about each of its 26 types in turn. The summary is the list's.
def Kordo_ConvertibleType : Type<
    Or<[And<[CPred<"::llvm::isa<::mlir::VectorType>($_self)">,
             CPred<"::llvm::cast<::mlir::VectorType>($_self).getRank() >= 1 "
                   "&& ::llvm::cast<::mlir::VectorType>($_self).getRank() "
                   "<= 8">,
             Or<[CPred<"::llvm::isa<::mlir::IndexType>(::llvm::cast<"
                       "::mlir::VectorType>($_self).getElementType())">,
                 SubstLeaves<"$_self",
                             "::llvm::cast<::mlir::VectorType>($_self)"
                             ".getElementType()",
                             Kordo_ScalarType.predicate>]>]>,
         Kordo_ScalarType.predicate]>,
    AnyTypeOf<[VectorOfRankAndType<[1, 2, 3, 4, 5, 6, 7, 8],
                                   !listconcat(Kordo_ElementTypes, [Index])>,
               Kordo_ScalarType]>.summary>;

// The floats that truncf narrows from and to.
def Kordo_TruncfValueType : FixedVectorOfNonZeroRankOf<[
    F4E2M1FN, F8E4M3FN, F8E5M2, F8E8M0FNU, F16, F32, F64, BF16, TF32]>;

def Kordo_DpasOp : Kordo_Op<"dpas", [
    Pure, AllElementTypesMatch<["lhs", "rhs"]>,
    DeclareOpInterfaceMethods<Kordo_AnchorLayoutInterface>]> {
  let summary = "Matrix multiply-accumulate";
  let description = [{
    Multiplies the matrix `lhs` (A) by the matrix `rhs` (B) and adds the
    accumulator `acc` when one is given. A is MxK, B is KxN (or packed, with
    one more dimension) and the result is MxN, with equal leading batch
    dimensions; in per-lane code all three are 1-D shares of the matrices.
    The layouts say how A, B and the result (with the accumulator) are
    divided; `layout_cd` is the anchor. The layouts are written in the
    attribute dictionary.

    The verifier requires that `layout_cd`, `layout_a` and `layout_b`
    divide the shapes of the result, A and B evenly; that the accumulator's
    type is the result's; and that A and B share an element type. Unless
    all three are 1-D, A, B and the result are at least 2-D; a B with one
    dimension more than A is packed and its dimensions are not compared;
    otherwise the three have one rank, equal batch dimensions, and A's K
    is B's, A's M the result's and B's N the result's.

    ```mlir
    func.func @multiply(%a: vector<8x16xf16>, %b: vector<16x16xf16>, %c: vector<8x16xf32>)
        -> (vector<8x16xf32>, vector<8x16xf32>) {
      %r = kordo.dpas %a, %b, %c : vector<8x16xf16>, vector<16x16xf16>, vector<8x16xf32>
             -> vector<8x16xf32>
      %p = kordo.dpas %a, %b : vector<8x16xf16>, vector<16x16xf16> -> vector<8x16xf32>
      return %r, %p : vector<8x16xf32>, vector<8x16xf32>
    }
    ```
  }];

  let arguments = (ins Kordo_DpasOperandType:$lhs,
                       Kordo_DpasOperandType:$rhs,
                       Optional<Kordo_DpasOperandType>:$acc,
                       OptionalAttr<Kordo_DistributeLayoutAttr>:$layout_a,
                       OptionalAttr<Kordo_DistributeLayoutAttr>:$layout_b,
                       OptionalAttr<Kordo_DistributeLayoutAttr>:$layout_cd);
  let results = (outs Kordo_DpasOperandType:$result);

  let extraClassDefinition = Kordo_AnchorDef<"layout_cd">.body;

  // The accumulator's type is read after a comma, and dropped when no
  // accumulator was written: the generated optional group would resolve it
  // against no operand and fail.
  let assemblyFormat = [{
    $lhs `,` $rhs (`,` $acc^)? attr-dict `:` type($lhs) `,` type($rhs) ``
    custom<AccumulatorType>(ref($acc), type($acc)) `->` type($result)
  }];
  let hasVerifier = 1;
}

def Kordo_DpasMxOp : Kordo_Op<"dpas_mx", [
    AttrSizedOperandSegments, Pure,
    DeclareOpInterfaceMethods<Kordo_AnchorLayoutInterface>]> {
  let summary = "Block-scaled matrix multiply-accumulate";
  let description = [{
    `kordo.dpas` with the exponents `scale_a` and `scale_b` applied to blocks
    of A and B: a scale of A has A's rows (M) and a scale of B has B's
    columns (N); both have the same number of blocks along K. A scalar scale
    applies to the whole matrix. A and B may hold different element types.

    The rules of `kordo.dpas` apply, except the shared element type. Of a
    scale of rank 2 or more, `layout_a_scale` or `layout_b_scale` divides
    the shape evenly; scale A's next-to-last dimension is A's M (when A is
    at least 2-D), scale B's last is B's N, and scale A's last is scale B's
    next-to-last. Scalar and 1-D scales are not compared.

    ```mlir
    func.func @scaled(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>,
                      %c: vector<8x16xf32>, %sa: vector<8x1xf8E8M0FNU>,
                      %sb: vector<1x16xf8E8M0FNU>) -> vector<8x16xf32> {
      %r = kordo.dpas_mx %a, %b, %c scale_a = %sa scale_b = %sb
             : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<8x16xf32>,
                vector<8x1xf8E8M0FNU>, vector<1x16xf8E8M0FNU>) -> vector<8x16xf32>
      return %r : vector<8x16xf32>
    }
    ```
  }];

  let arguments = (ins Kordo_DpasOperandType:$lhs,
                       Kordo_DpasOperandType:$rhs,
                       Optional<Kordo_DpasOperandType>:$acc,
                       Optional<Kordo_DpasScaleType>:$scale_a,
                       Optional<Kordo_DpasScaleType>:$scale_b,
                       OptionalAttr<Kordo_DistributeLayoutAttr>:$layout_a,
                       OptionalAttr<Kordo_DistributeLayoutAttr>:$layout_b,
                       OptionalAttr<Kordo_DistributeLayoutAttr>:$layout_cd,
                       OptionalAttr<Kordo_DistributeLayoutAttr>:$layout_a_scale,
                       OptionalAttr<Kordo_DistributeLayoutAttr>:$layout_b_scale);
  let results = (outs Kordo_DpasOperandType:$result);

  let extraClassDeclaration = [{
    /// The types of the scales; only for a scale that is present.
    ::mlir::Type getScaleAType() { return getScaleA().getType(); }
    ::mlir::Type getScaleBType() { return getScaleB().getType(); }

    /// Converts the operand counts of a property dictionary. Being a member,
    /// it is found before the framework's converter by the generated
    /// conversion; it adds the property's name in front of the framework's
    /// messages.
    static ::llvm::LogicalResult convertFromAttribute(
        std::array<int32_t, 5> &storage, ::mlir::Attribute attr,
        ::llvm::function_ref<::mlir::InFlightDiagnostic()> emitError);
  }];
  let extraClassDefinition = Kordo_AnchorDef<"layout_cd">.body;

  let assemblyFormat = [{
    $lhs `,` $rhs (`,` $acc^)? (`scale_a` `=` $scale_a^)?
    (`scale_b` `=` $scale_b^)? attr-dict `:` functional-type(operands, results)
  }];
  let hasVerifier = 1;
}

// `AllTypesMatch` without its type inference: the framework would add the
// type-inference interface and a builder for it whenever that interface is
// defined, here or in any file included beside this one.
def Kordo_ConvertLayoutOp : Kordo_Op<"convert_layout", [
    AllMatchSameOperatorTrait<["source", "result"], "$_self.getType()", "type">,
    MemoryEffects<[MemRead, MemWrite]>,
    DeclareOpInterfaceMethods<Kordo_AnchorLayoutInterface>]> {
  let summary = "Redistribute a value from one layout to another";
  let description = [{
    Gives the value `source`, laid out as `input_layout` says, the layout
    `target_layout` (the anchor). The type does not change. Both layouts
    describe the same level (both have `sg_layout` or neither has), and
    both divide a vector's shape evenly. Both layouts are written in the
    property dictionary, which is therefore required; the result's type,
    the source's, is not written.

    ```mlir
    func.func @redistribute(%v: vector<32x64xf32>) -> vector<32x64xf32> {
      %r = kordo.convert_layout %v <{input_layout = #kordo.layout<sg_layout = [2, 4], sg_data = [16, 16]>,
                                    target_layout = #kordo.layout<sg_layout = [4, 2], sg_data = [8, 32]>}>
             : vector<32x64xf32>
      return %r : vector<32x64xf32>
    }
    ```
  }];

  let arguments = (ins Kordo_ConvertibleType:$source,
                       Kordo_DistributeLayoutAttr:$input_layout,
                       Kordo_DistributeLayoutAttr:$target_layout);
  let results = (outs Kordo_ConvertibleType:$result);

  let extraClassDeclaration = Kordo_PropertiesPrinterDecl;
  let extraClassDefinition = !strconcat(Kordo_AnchorDef<"target_layout">.body,
                                        Kordo_PropertiesPrinterDef);

  let assemblyFormat = [{
    $source prop-dict attr-dict `:` type($source) ``
    custom<SameTypeAs>(ref(type($source)), type($result))
  }];
  let hasVerifier = 1;
}

def Kordo_TruncfOp : Kordo_Op<"truncf", [
    Pure, AllRanksMatch<["source", "result"]>,
    AllShapesMatch<["source", "result"]>]> {
  let summary = "Narrow a vector of floats";
  let description = [{
    Converts each element of `source` to the strictly narrower float type of
    the result, which has the same shape.

    ```mlir
    func.func @narrow(%v: vector<8x16xf32>) -> vector<8x16xf16> {
      %h = kordo.truncf %v : vector<8x16xf32> -> vector<8x16xf16>
      return %h : vector<8x16xf16>
    }
    ```
  }];

  let arguments = (ins Kordo_TruncfValueType:$source);
  let results = (outs Kordo_TruncfValueType:$result);

  let assemblyFormat = [{
    $source attr-dict `:` type(operands) `->` type(results)
  }];
  let hasVerifier = 1;
}

#endif // KORDO_MATRIXOPS_TD
