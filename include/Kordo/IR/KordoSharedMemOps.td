//===- KordoSharedMemOps.td - shared-memory matrix ops -----*- tablegen -*-===//
//
// kordo.create_mem_desc, kordo.load_matrix, kordo.store_matrix: matrices
// held in shared local memory.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_SHAREDMEMOPS_TD
#define KORDO_SHAREDMEMOPS_TD

include "Kordo/IR/KordoOpBase.td"

// A statically shaped memref of `rank` dimensions in shared local memory. The
// summary keeps the blank after "values": the two ranks are joined by " or "
// in the operand message. The rank is tested before the element type, so
// that a memref of the other rank is not tested twice, and the memref is
// read as itself rather than through the shaped-type interface.
class Kordo_SharedMemRefOfRank<int rank> : Type<
    And<[IsMemRefTypePred,
         CPred<"::llvm::cast<::mlir::MemRefType>($_self).getRank() == " #
               rank>,
         CPred<Kordo_IsElementType #
               "(::llvm::cast<::mlir::MemRefType>($_self).getElementType())">,
         CPred<"::llvm::cast<::mlir::MemRefType>($_self).hasStaticShape()">,
         CPred<"::mlir::kordo::KordoDialect::isSharedMemory("
               "::llvm::cast<::mlir::MemRefType>($_self))">]>,
    "reside in share memory and statically " # rank # "d shaped " #
        MemRefOf<Kordo_ElementTypes>.summary # " ",
    "::mlir::MemRefType">;

def Kordo_SharedMemRefType : AnyTypeOf<[Kordo_SharedMemRefOfRank<1>,
                                        Kordo_SharedMemRefOfRank<2>]>;

def Kordo_CreateMemDescOp : Kordo_Op<"create_mem_desc", [Pure,
    PredOpTrait<"all of {source, mem_desc} have same size in bits",
                CPred<"haveSameSizeInBits($source.getType(), "
                      "$mem_desc.getType())">>]> {
  let summary = "View a shared-local-memory buffer as a matrix descriptor";
  let description = [{
    Makes a `!kordo.mem_desc` over a statically shaped 1-D or 2-D memref in
    shared local memory. The descriptor covers the same bits as the memref;
    its shape and element type may differ.

    ```mlir
    func.func @view(%m: memref<16x32xf16, 3>, %n: memref<1024xi8, 3>) {
      %md = kordo.create_mem_desc %m : memref<16x32xf16, 3> -> !kordo.mem_desc<16x32xf16>
      %mb = kordo.create_mem_desc %n : memref<1024xi8, 3> -> !kordo.mem_desc<16x32xf16>
      return
    }
    ```
  }];

  let arguments = (ins Kordo_SharedMemRefType:$source);
  let results = (outs Kordo_MemDesc:$mem_desc);

  // The types are read as any types, so that the verifier reports wrong ones
  // with their constraints.
  let assemblyFormat = [{
    $source prop-dict attr-dict `` `:` custom<AnyType>(type($source)) `->`
    custom<AnyType>(type($mem_desc))
  }];
}

// What the matrix load and store share: the mixed offsets, the anchor layout
// held in `layout`, and the parameter check of their verifiers.
class Kordo_MatrixAccessOp<string mnemonic, list<Trait> traits = []>
    : Kordo_Op<mnemonic,
               traits # [DeclareOpInterfaceMethods<Kordo_AnchorLayoutInterface>]> {
  let extraClassDeclaration = !strconcat([{
    ::mlir::kordo::MemDescType getMemDescType() {
      return getMemDesc().getType();
    }
    /// The offsets, each a constant index attribute or an operand. An entry
    /// without an operand to pair with stays a constant.
    ::llvm::SmallVector<::mlir::OpFoldResult> getMixedOffsets();
  }], Kordo_PropertiesPrinterDecl);

  let extraClassDefinition = !strconcat(Kordo_LayoutAnchorDef,
                                        Kordo_MixedOffsetsDef, [{
    void $cppClass::printProperties(
        ::mlir::MLIRContext *ctx, ::mlir::OpAsmPrinter &p,
        const Properties &prop,
        ::mlir::ArrayRef<::llvm::StringRef> elidedProps) {
      // The common case, at once: only the offsets, which the list prints.
      if (!prop.layout && !prop.subgroup_block_io &&
          ::llvm::is_contained(elidedProps, ::llvm::StringRef("const_offsets")))
        return;
      printPropertyEntries<$cppClass>(ctx, p, prop, elidedProps);
    }
  }]);
  let hasVerifier = 1;
}

def Kordo_LoadMatrixOp : Kordo_MatrixAccessOp<"load_matrix", [
    MemoryEffects<[MemRead]>, AllElementTypesMatch<["mem_desc", "res"]>]> {
  let summary = "Load a block or an element of a shared-local-memory matrix";
  let description = [{
    Reads a vector block, or one element, of the matrix that `mem_desc`
    describes, at offsets given as a mix of constants and `index` values.
    `subgroup_block_io` asks for the subgroup block form of the access; the
    optional layout says how the value is distributed.

    The offsets are written in brackets right after the descriptor, and the
    types of the `index` values among them after the descriptor's type; the
    properties (`subgroup_block_io`, `layout`) go in the property dictionary
    `<{...}>`.

    The verifier requires, besides one `index` value per dynamic offset:

    - a `layout` that divides the value's shape evenly, and a value of the
      descriptor's rank that exceeds its shape in no dimension;
    - for `subgroup_block_io`, a vector value and a descriptor whose memory
      layout has a non-empty `block`; with a layout, the lane data is 1 in
      every dimension but the innermost, the lane layout is the block
      shape, and each dimension spread over more than one lane has stride
      1 in the descriptor.

    The number of offsets is not compared with the descriptor's rank.

    ```mlir
    func.func @load(%md: !kordo.mem_desc<32x32xf16>, %i: index) -> (vector<8x16xf16>, f16) {
      %v = kordo.load_matrix %md[0, %i] : !kordo.mem_desc<32x32xf16>, index -> vector<8x16xf16>
      %e = kordo.load_matrix %md[4, 4] : !kordo.mem_desc<32x32xf16> -> f16
      return %v, %e : vector<8x16xf16>, f16
    }
    ```
  }];

  let arguments = (ins Kordo_MemDesc:$mem_desc,
                       Variadic<Index>:$offsets,
                       DenseI64ArrayAttr:$const_offsets,
                       UnitAttr:$subgroup_block_io,
                       OptionalAttr<Kordo_DistributeLayoutAttr>:$layout);
  let results = (outs Kordo_ValueOrScalarType:$res);

  // The generated form with integer offsets takes the flag as a bool; these
  // keep it an attribute, like the form with an offsets attribute.
  let customBuilders = [
    OpBuilder<(ins "::mlir::Type":$res,
                   "::mlir::TypedValue<::mlir::kordo::MemDescType>":$mem_desc,
                   "::llvm::ArrayRef<::mlir::OpFoldResult>":$offsets,
                   "::mlir::kordo::DistributeLayoutAttr":$layout)>,
    OpBuilder<(ins "::mlir::Type":$res, "::mlir::Value":$mem_desc,
                   "::mlir::ValueRange":$offsets,
                   "::llvm::ArrayRef<int64_t>":$const_offsets,
                   "::mlir::UnitAttr":$subgroup_block_io,
                   "::mlir::kordo::DistributeLayoutAttr":$layout)>,
    OpBuilder<(ins "::mlir::TypeRange":$resultTypes, "::mlir::Value":$mem_desc,
                   "::mlir::ValueRange":$offsets,
                   "::llvm::ArrayRef<int64_t>":$const_offsets,
                   "::mlir::UnitAttr":$subgroup_block_io,
                   "::mlir::kordo::DistributeLayoutAttr":$layout)>
  ];

  // `type(operands)`, with the descriptor's type written by the dialect
  // (custom<OperandTypes>) and the count checked where the framework checks
  // it, after the result types (custom<OperandCount>, which prints nothing).
  let assemblyFormat = [{
    $mem_desc `` custom<OffsetList>($offsets, $const_offsets) prop-dict
    attr-dict `` `:` custom<OperandTypes>(type($mem_desc), type($offsets))
    `->` type(results) ``
    custom<OperandCount>(ref($mem_desc), ref($offsets), ref(type($mem_desc)),
                         ref(type($offsets)))
  }];
}

def Kordo_StoreMatrixOp : Kordo_MatrixAccessOp<"store_matrix", [
    MemoryEffects<[MemWrite]>, AllElementTypesMatch<["mem_desc", "data"]>]> {
  let summary = "Store a block or an element into a shared-local-memory matrix";
  let description = [{
    Writes `data`, a vector block or one element, into the matrix that
    `mem_desc` describes, at offsets given as a mix of constants and `index`
    values. `subgroup_block_io`, the layout, the offsets and the verifier's
    rules are as for `kordo.load_matrix`, with `data` for the value.

    ```mlir
    func.func @store(%v: vector<16xf16>, %md: !kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1, 16]>>,
                     %j: index) {
      kordo.store_matrix %v, %md[8, %j] <{subgroup_block_io}>
        : vector<16xf16>, !kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1, 16]>>, index
      return
    }
    ```
  }];

  let arguments = (ins Kordo_ValueOrScalarType:$data,
                       Kordo_MemDesc:$mem_desc,
                       Variadic<Index>:$offsets,
                       DenseI64ArrayAttr:$const_offsets,
                       UnitAttr:$subgroup_block_io,
                       OptionalAttr<Kordo_DistributeLayoutAttr>:$layout);

  let customBuilders = [
    OpBuilder<(ins "::mlir::Value":$data,
                   "::mlir::TypedValue<::mlir::kordo::MemDescType>":$mem_desc,
                   "::llvm::ArrayRef<::mlir::OpFoldResult>":$offsets,
                   "::mlir::kordo::DistributeLayoutAttr":$layout)>,
    OpBuilder<(ins "::mlir::Value":$data, "::mlir::Value":$mem_desc,
                   "::mlir::ValueRange":$offsets,
                   "::llvm::ArrayRef<int64_t>":$const_offsets,
                   "::mlir::UnitAttr":$subgroup_block_io,
                   "::mlir::kordo::DistributeLayoutAttr":$layout)>,
    OpBuilder<(ins "::mlir::TypeRange":$resultTypes, "::mlir::Value":$data,
                   "::mlir::Value":$mem_desc, "::mlir::ValueRange":$offsets,
                   "::llvm::ArrayRef<int64_t>":$const_offsets,
                   "::mlir::UnitAttr":$subgroup_block_io,
                   "::mlir::kordo::DistributeLayoutAttr":$layout)>
  ];

  // `type(operands)`, written and checked as for kordo.load_matrix.
  let assemblyFormat = [{
    $data `,` $mem_desc `` custom<OffsetList>($offsets, $const_offsets)
    prop-dict attr-dict `` `:`
    custom<OperandTypes>(type($data), type($mem_desc), type($offsets)) ``
    custom<OperandCount>(ref($data), ref($mem_desc), ref($offsets),
                         ref(type($data)), ref(type($mem_desc)),
                         ref(type($offsets)))
  }];
}

#endif // KORDO_SHAREDMEMOPS_TD
