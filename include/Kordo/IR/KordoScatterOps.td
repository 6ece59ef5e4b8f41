//===- KordoScatterOps.td - per-lane memory ops ------------*- tablegen -*-===//
//
// kordo.load, kordo.store, kordo.prefetch, kordo.atomic_rmw: per-lane
// gathers, scatters, prefetches and atomic read-modify-writes.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_SCATTEROPS_TD
#define KORDO_SCATTEROPS_TD

include "Kordo/IR/KordoOpBase.td"
include "mlir/Dialect/Arith/IR/ArithBase.td"

// The buffer of a per-lane access: a 1-D memref of the element types, or a
// raw address. The element types are tested at once (see
// KordoConstraints.td), under the summary the generated list would give.
def KordoOps_FlatBufferType : Type<
    Or<[And<[CPred<"::llvm::isa<::mlir::MemRefType>($_self)">,
             CPred<"::llvm::cast<::mlir::MemRefType>($_self).getRank() == 1">,
             CPred<Kordo_IsElementType #
                   "(::llvm::cast<::mlir::MemRefType>($_self).getElementType())">]>,
        UI64.predicate, UI32.predicate, I64.predicate, I32.predicate]>,
    AnyTypeOf<[MemRefRankOf<Kordo_ElementTypes, [1]>, UI64, UI32, I64,
               I32]>.summary>;

// One offset per lane, or the one offset of the per-lane form.
def KordoOps_OffsetsType : AnyTypeOf<[FixedVectorOfNonZeroRankOf<[Index]>,
                                      Index]>;

// One enable bit per lane, or the one bit of the per-lane form.
def KordoOps_MaskType : AnyTypeOf<[FixedVectorOfNonZeroRankOf<[I1]>, I1]>;

// The members that load, store and prefetch share: the anchor layout held in
// `layout`, and the lenient reading and the printing of their property
// dictionary.
class Kordo_PerLaneOp<string mnemonic, list<Trait> traits = []>
    : Kordo_Op<mnemonic,
               traits # [DeclareOpInterfaceMethods<Kordo_AnchorLayoutInterface>]> {
  let extraClassDeclaration = Kordo_LenientPropertiesDecl;

  let extraClassDefinition = !strconcat(
      Kordo_LayoutAnchorDef, Kordo_LenientParserDef, Kordo_PropertiesPrinterDef);

  let hasVerifier = 1;
}

def Kordo_LoadGatherOp : Kordo_PerLaneOp<"load", [MemoryEffects<[MemRead]>]> {
  let summary = "Gather data lane by lane from a flat buffer";
  let description = [{
    Each lane reads from `source` (a 1-D memref or an integer address) at its
    offset, where its mask bit is set. With `chunk_size` each lane reads that
    many consecutive elements, the trailing dimension of the value, which the
    mask does not cover. In per-lane code offsets and mask are scalars and
    the value is the lane's chunk. The properties (`chunk_size`, the cache
    hints, `layout`) go in the property dictionary `<{...}>`, where a key
    that names no property is dropped without a message.

    The verifier requires the cache hints of a read, a value of the memref's
    element type (for a memref) and a `layout` that divides the value's
    shape evenly. A scalar value takes scalar offsets and mask and no
    `chunk_size` above 1. With scalar offsets and mask (the per-lane form)
    the value holds `chunk_size` elements, 1 without it. Otherwise the mask
    is a vector of the value's shape without the chunk dimension, the
    trailing one when `chunk_size` is above 1; with a chunk, a one-element
    mask is accepted too, and a 1-D value holds exactly one chunk. The
    offsets' shape is not compared.

    ```mlir
    func.func @gather(%m: memref<256xf32>, %offs: vector<16xindex>, %mask: vector<16xi1>,
                      %i: index, %b: i1) -> (vector<16xf32>, vector<16x8xf32>, vector<8xf32>) {
      %v = kordo.load %m[%offs], %mask : memref<256xf32>, vector<16xindex>, vector<16xi1>
             -> vector<16xf32>
      %c = kordo.load %m[%offs], %mask <{chunk_size = 8 : i64}>
             : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16x8xf32>
      // Per-lane code: one offset, one mask bit, the lane's chunk.
      %l = kordo.load %m[%i], %b <{chunk_size = 8 : i64}> : memref<256xf32>, index, i1
             -> vector<8xf32>
      return %v, %c, %l : vector<16xf32>, vector<16x8xf32>, vector<8xf32>
    }
    ```
  }];

  let arguments = (ins KordoOps_FlatBufferType:$source,
                       KordoOps_OffsetsType:$offsets,
                       KordoOps_MaskType:$mask,
                       OptionalAttr<I64Attr>:$chunk_size,
                       OptionalAttr<Kordo_CacheHintAttr>:$l1_hint,
                       OptionalAttr<Kordo_CacheHintAttr>:$l2_hint,
                       OptionalAttr<Kordo_CacheHintAttr>:$l3_hint,
                       OptionalAttr<Kordo_DistributeLayoutAttr>:$layout);
  let results = (outs Kordo_ValueOrScalarType:$value);

  // The offsets as a list, built into one vector; without a layout or with.
  let customBuilders = [
    OpBuilder<(ins "::mlir::Type":$value, "::mlir::Value":$source,
                   "::llvm::ArrayRef<::mlir::OpFoldResult>":$offsets,
                   "::mlir::Value":$mask,
                   "::mlir::IntegerAttr":$chunk_size,
                   "::mlir::kordo::CachePolicyAttr":$l1_hint,
                   "::mlir::kordo::CachePolicyAttr":$l2_hint,
                   "::mlir::kordo::CachePolicyAttr":$l3_hint,
                   CArg<"::mlir::kordo::DistributeLayoutAttr", "{}">:$layout)>
  ];

  let assemblyFormat = [{
    $source `[` $offsets `]` `,` $mask prop-dict attr-dict
    `:` type(operands) `->` type($value)
  }];
}

def Kordo_StoreScatterOp : Kordo_PerLaneOp<"store",
                                           [MemoryEffects<[MemWrite]>]> {
  let summary = "Scatter data lane by lane into a flat buffer";
  let description = [{
    Each lane writes its part of `value` into `dest` (a 1-D memref or an
    integer address) at its offset, where its mask bit is set. `chunk_size`,
    the per-lane form, the property dictionary and the verifier's rules are
    as for `kordo.load`, with the cache hints of a write.

    ```mlir
    func.func @scatter(%v: vector<16xf32>, %m: memref<256xf32>, %offs: vector<16xindex>,
                       %mask: vector<16xi1>) {
      kordo.store %v, %m[%offs], %mask <{l1_hint = #kordo.cache_hint<write_back>}>
        : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>
      return
    }
    ```
  }];

  let arguments = (ins Kordo_ValueOrScalarType:$value,
                       KordoOps_FlatBufferType:$dest,
                       KordoOps_OffsetsType:$offsets,
                       KordoOps_MaskType:$mask,
                       OptionalAttr<I64Attr>:$chunk_size,
                       OptionalAttr<Kordo_CacheHintAttr>:$l1_hint,
                       OptionalAttr<Kordo_CacheHintAttr>:$l2_hint,
                       OptionalAttr<Kordo_CacheHintAttr>:$l3_hint,
                       OptionalAttr<Kordo_DistributeLayoutAttr>:$layout);

  // The offsets as a list, as for the load.
  let customBuilders = [
    OpBuilder<(ins "::mlir::Value":$value, "::mlir::Value":$dest,
                   "::llvm::ArrayRef<::mlir::OpFoldResult>":$offsets,
                   "::mlir::Value":$mask,
                   "::mlir::IntegerAttr":$chunk_size,
                   "::mlir::kordo::CachePolicyAttr":$l1_hint,
                   "::mlir::kordo::CachePolicyAttr":$l2_hint,
                   "::mlir::kordo::CachePolicyAttr":$l3_hint,
                   CArg<"::mlir::kordo::DistributeLayoutAttr", "{}">:$layout)>
  ];

  let assemblyFormat = [{
    $value `,` $dest `[` $offsets `]` `,` $mask prop-dict attr-dict
    `:` type(operands)
  }];
}

// No memory-effect interface: the framework assumes any effect.
def Kordo_PrefetchOp : Kordo_PerLaneOp<"prefetch"> {
  let summary = "Prefetch data lane by lane from a flat buffer";
  let description = [{
    Asks for the data at each lane's offset into `source` (a 1-D memref or
    an integer address) to be brought into the caches. The properties go in
    the property dictionary `<{...}>`, read as for `kordo.load`.

    The verifier requires the cache hints of a read, and `offset_align_byte`
    for an integer address but not for a memref. A `layout` divides the
    offsets' shape evenly when they are a vector.

    ```mlir
    func.func @prefetch(%m: memref<256xf32>, %a: ui64, %offs: vector<16xindex>) {
      kordo.prefetch %m[%offs] <{l1_hint = #kordo.cache_hint<cached>}>
        : memref<256xf32>, vector<16xindex>
      kordo.prefetch %a[%offs] <{offset_align_byte = 4 : i64}> : ui64, vector<16xindex>
      return
    }
    ```
  }];

  let arguments = (ins KordoOps_FlatBufferType:$source,
                       KordoOps_OffsetsType:$offsets,
                       OptionalAttr<Kordo_CacheHintAttr>:$l1_hint,
                       OptionalAttr<Kordo_CacheHintAttr>:$l2_hint,
                       OptionalAttr<Kordo_CacheHintAttr>:$l3_hint,
                       OptionalAttr<I64Attr>:$offset_align_byte,
                       OptionalAttr<Kordo_DistributeLayoutAttr>:$layout);

  let assemblyFormat = [{
    $source `[` $offsets `]` prop-dict attr-dict `:` type(operands)
  }];
}

// The descriptor, value and result agree in element type and shape. Tested
// on the concrete types, where the framework's AllElementTypesMatch and
// AllShapesMatch go through the shaped-type interface for each pair; the
// messages are theirs.
def KordoOps_AtomicElementTypesMatch : PredOpTrait<
    "all of {tensorDesc, value, result} have same element type",
    CPred<"haveSameElementType($tensorDesc.getType(), $value.getType(), "
          "$result.getType())">>;
def KordoOps_AtomicShapesMatch : PredOpTrait<
    "all of {tensorDesc, value, result} have same shape",
    CPred<"haveSameShape($tensorDesc.getType(), $value.getType(), "
          "$result.getType())">>;

def Kordo_AtomicRMWOp : Kordo_Op<"atomic_rmw", [
    KordoOps_AtomicElementTypesMatch, KordoOps_AtomicShapesMatch,
    AlwaysSpeculatable, MemoryEffects<[MemRead, MemWrite]>,
    DeclareOpInterfaceMethods<Kordo_AnchorLayoutInterface>]> {
  let summary = "Combine a vector atomically into memory, lane by lane";
  let description = [{
    Syntax:

    ```
    operation ::= `kordo.atomic_rmw` $kind $tensorDesc `,` $mask `,` $value attr-dict
                  `:` type($tensorDesc) `,` type($mask) `,` type($value) `->` type($result)
    ```

    Combines `value` with the data that `tensorDesc` describes, with the
    arithmetic `kind`, in the lanes whose mask bit is set, and yields the
    result. The kind is the keyword of one of arith's atomic kinds (`addf`,
    `addi`, `andi`, `assign`, `maximumf`, `maxnumf`, `maxs`, `maxu`,
    `minimumf`, `minnumf`, `mins`, `minu`, `mulf`, `muli`, `ori`, `xori`),
    or that keyword as a string. The layout, when there is one, is written
    in the attribute dictionary.

    The descriptor, the value and the result share element type and shape.
    Neither the mask's shape nor the layout is checked against them.

    ```mlir
    func.func @accumulate(%td: !kordo.tensor_desc<16xf32>, %m: vector<16xi1>, %v: vector<16xf32>)
        -> vector<16xf32> {
      %r = kordo.atomic_rmw addf %td, %m, %v
             {layout = #kordo.layout<lane_layout = [16], lane_data = [1]>}
             : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>
      return %r : vector<16xf32>
    }
    ```
  }];

  let arguments = (ins AtomicRMWKindAttr:$kind,
                       Kordo_TensorDesc:$tensorDesc,
                       FixedVectorOfNonZeroRankOf<[I1]>:$mask,
                       Kordo_ValueType:$value,
                       OptionalAttr<Kordo_DistributeLayoutAttr>:$layout);
  let results = (outs Kordo_ValueType:$result);

  let extraClassDefinition = Kordo_LayoutAnchorDef;

  // Written by hand in the form
  //   kind $tensorDesc `,` $mask `,` $value attr-dict `:`
  //   type($tensorDesc) `,` type($mask) `,` type($value) `->` type($result)
  // with the calls the declarative form makes, so that the attribute
  // dictionary, where the layout prints, is written without the merged
  // dictionary that the generated printer builds for it. The kind prints as
  // `""` when unset; the descriptor type is read as any type, so that the
  // verifier reports a wrong one with the operand's constraint.
  let hasCustomAssemblyFormat = 1;
}

#endif // KORDO_SCATTEROPS_TD
