//===- KordoInterfaces.td - Kordo interfaces ---------------*- tablegen -*-===//
#ifndef KORDO_INTERFACES_TD
#define KORDO_INTERFACES_TD

include "mlir/IR/OpBase.td"

//===----------------------------------------------------------------------===//
// DistributeLayoutAttr
//===----------------------------------------------------------------------===//

def Kordo_DistributeLayoutAttr : AttrInterface<"DistributeLayoutAttr"> {
  let cppNamespace = "::mlir::kordo";
  let description = [{
    A distribution layout: how a tile is divided over the subgroups of a
    workgroup, into instruction blocks and over the lanes of a subgroup.
    Implemented by `LayoutAttr` and `SliceAttr`; a null value means that
    there is no layout. Descriptor types and operations hold their layouts
    as this interface, so either kind stands wherever a layout is taken.

    ```mlir
    func.func @distributed(
        %td: !kordo.tensor_desc<8x16xf16, #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>>,
        %m: memref<256xf32>, %offs: vector<16xindex>, %mask: vector<16xi1>)
        -> (vector<8x16xf16>, vector<16xf32>) {
      // A LayoutAttr in the descriptor's type.
      %t = kordo.load_nd %td[0, 0]
             : !kordo.tensor_desc<8x16xf16, #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>>
             -> vector<8x16xf16>
      // A SliceAttr: the same lanes without the rows, for a 1-D value.
      %v = kordo.load %m[%offs], %mask
             <{layout = #kordo.slice<#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, dims = [0]>}>
             : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
      return %t, %v : vector<8x16xf16>, vector<16xf32>
    }
    ```
  }];

  let methods = [
    InterfaceMethod<"Whether the layout describes a workgroup (has sg_layout).",
      "bool", "isForWorkgroup">,
    InterfaceMethod<"Whether the layout describes a subgroup (no sg_layout).",
      "bool", "isForSubgroup">,
    InterfaceMethod<"Whether the layout describes lanes only.",
      "bool", "isForLane">,
    InterfaceMethod<"Number of dimensions of the layout.",
      "int64_t", "getRank">,
    InterfaceMethod<"Product of the subgroup counts; 0 without sg_layout.",
      "int64_t", "getNumSubgroups">,
    InterfaceMethod<"The stored order of the root layout, or null.",
      "::mlir::DenseI32ArrayAttr", "getOrder">,
    InterfaceMethod<"Effective sg_layout.",
      "::llvm::SmallVector<int64_t>", "getEffectiveSgLayoutAsInt">,
    InterfaceMethod<"Effective sg_data.",
      "::llvm::SmallVector<int64_t>", "getEffectiveSgDataAsInt">,
    InterfaceMethod<"Effective inst_data.",
      "::llvm::SmallVector<int64_t>", "getEffectiveInstDataAsInt">,
    InterfaceMethod<"Effective lane_layout.",
      "::llvm::SmallVector<int64_t>", "getEffectiveLaneLayoutAsInt">,
    InterfaceMethod<"Effective lane_data.",
      "::llvm::SmallVector<int64_t>", "getEffectiveLaneDataAsInt">,
    InterfaceMethod<"Effective order (first entry fastest-varying).",
      "::llvm::SmallVector<int64_t>", "getEffectiveOrderAsInt">,
    InterfaceMethod<"The layout without its subgroup level, or null.",
      "::mlir::kordo::DistributeLayoutAttr", "dropSgLayoutAndData">,
    InterfaceMethod<"The layout without its instruction level, or null.",
      "::mlir::kordo::DistributeLayoutAttr", "dropInstData">,
    InterfaceMethod<"Sets the data sizes of `dims` to 1 at every level.",
      "::mlir::kordo::DistributeLayoutAttr", "setUnitDimData",
      (ins "::llvm::SmallVector<int64_t, 6>":$dims)>,
    InterfaceMethod<"Sets the subgroup and lane counts of `dims` to 1.",
      "::mlir::kordo::DistributeLayoutAttr", "setUnitDimLayout",
      (ins "::llvm::SmallVector<int64_t, 6>":$dims)>,
    InterfaceMethod<[{
        Splits a linear subgroup or lane id into one index value per
        dimension of the root layout.
      }],
      "::mlir::FailureOr<::llvm::SmallVector<::mlir::Value>>",
      "delinearizeId",
      (ins "::mlir::OpBuilder &":$builder, "::mlir::Location":$loc,
           "::mlir::Value":$linearId)>,
    InterfaceMethod<"Replaces the data sizes of `dim`; -1 keeps a size.",
      "::mlir::kordo::DistributeLayoutAttr", "setDimData",
      (ins "int64_t":$dim, "int64_t":$sgData, "int64_t":$instData,
           "int64_t":$laneData)>,
    InterfaceMethod<"Removes `dims`.",
      "::mlir::kordo::DistributeLayoutAttr", "dropDims",
      (ins "::llvm::SmallVector<int64_t, 6>":$dims)>,
    InterfaceMethod<"Merges the adjacent `dims` into one.",
      "::mlir::kordo::DistributeLayoutAttr", "collapseDims",
      (ins "::llvm::SmallVector<int64_t, 6>":$dims)>,
    InterfaceMethod<"Splits `dim` into dims of the sizes in `shape`.",
      "::mlir::kordo::DistributeLayoutAttr", "expandDim",
      (ins "int64_t":$dim, "::llvm::ArrayRef<int64_t>":$shape)>,
    InterfaceMethod<"Permutes the dims: new dim i is old dim permutation[i].",
      "::mlir::kordo::DistributeLayoutAttr", "transposeDims",
      (ins "::llvm::ArrayRef<int64_t>":$permutation)>,
    InterfaceMethod<[{
        Emits the coordinates of the first element of every block that the
        id holds in a tile of `shape`.
      }],
      "::mlir::FailureOr<::llvm::SmallVector<::llvm::SmallVector<::mlir::Value>>>",
      "computeDistributedCoords",
      (ins "::mlir::OpBuilder &":$builder, "::mlir::Location":$loc,
           "::mlir::Value":$id, "::llvm::ArrayRef<int64_t>":$shape)>,
    InterfaceMethod<[{
        The coordinates of the first element of every block that the id
        holds in a tile of `shape`; empty when they cannot be computed.
      }],
      "::llvm::SmallVector<::llvm::SmallVector<int64_t>>",
      "computeStaticDistributedCoords",
      (ins "int64_t":$id, "::llvm::ArrayRef<int64_t>":$shape)>,
    InterfaceMethod<[{
        The shape that one unit of the current level (a subgroup, or a lane)
        holds of `shape`, or failure when it does not divide evenly.
      }],
      "::mlir::FailureOr<::llvm::SmallVector<int64_t>>",
      "computeDistributedShape",
      (ins "::llvm::SmallVector<int64_t, 6>":$shape),
      /*methodBody=*/[{}],
      /*defaultImplementation=*/[{
        return ::mlir::kordo::detail::computeDistributedShapeImpl(
            ::llvm::cast<::mlir::kordo::DistributeLayoutAttr>($_attr), shape);
      }]>,
    InterfaceMethod<[{
        Whether `shape` divides evenly at every level that the layout
        describes.
      }],
      "bool", "isDistributable",
      (ins "::llvm::SmallVector<int64_t, 6>":$shape),
      /*methodBody=*/[{}],
      /*defaultImplementation=*/[{
        return ::mlir::kordo::detail::isDistributableImpl(
            ::llvm::cast<::mlir::kordo::DistributeLayoutAttr>($_attr), shape);
      }]>,
    InterfaceMethod<"Whether this layout is a slice of `other`.",
      "bool", "isSliceOf",
      (ins "const ::mlir::kordo::DistributeLayoutAttr &":$other)>,
    InterfaceMethod<[{
        Whether this layout is `other` transposed by `permutation` at the
        level that `kind` selects.
      }],
      "bool", "isTransposeOf",
      (ins "const ::mlir::kordo::DistributeLayoutAttr &":$other,
           "::llvm::ArrayRef<int64_t>":$permutation,
           "::mlir::kordo::LayoutKind":$kind)>,
    InterfaceMethod<[{
        Whether this layout and `other` distribute `shape` the same way at
        the level that `kind` selects.
      }],
      "bool", "isCompatibleWith",
      (ins "const ::mlir::kordo::DistributeLayoutAttr &":$other,
           "::llvm::SmallVector<int64_t, 6>":$shape,
           "::mlir::kordo::LayoutKind":$kind)>,
    InterfaceMethod<"Whether this layout and `other` are the same layout.",
      "bool", "isEqualTo",
      (ins "const ::mlir::kordo::DistributeLayoutAttr &":$other)>,
  ];
}

//===----------------------------------------------------------------------===//
// AnchorLayoutInterface
//===----------------------------------------------------------------------===//

def Kordo_AnchorLayoutInterface : OpInterface<"AnchorLayoutInterface"> {
  let cppNamespace = "::mlir::kordo";
  let description = [{
    An operation with one distribution layout that anchors it: the layout
    that passes read to learn how the operation's data is divided and
    replace to redistribute it. Each operation keeps it in one of its own
    properties: `layout_cd` for `kordo.dpas` and `kordo.dpas_mx`,
    `target_layout` for `kordo.convert_layout`, and `layout` for the loads,
    stores and prefetches, `kordo.atomic_rmw`, `kordo.load_matrix` and
    `kordo.store_matrix`.

    ```mlir
    func.func @anchored(%td: !kordo.tensor_desc<8x16xf16>) -> vector<8x16xf16> {
      %v = kordo.load_nd %td[0, 0] <{layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}>
             : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
      return %v : vector<8x16xf16>
    }
    ```
  }];

  let methods = [
    InterfaceMethod<"The anchor layout; null when the operation has none.",
      "::mlir::kordo::DistributeLayoutAttr", "getAnchorLayout">,
    InterfaceMethod<[{
        Replaces the anchor layout with `layout`, unchecked; a null layout
        clears it.
      }],
      "void", "setAnchorLayout",
      (ins "::mlir::kordo::DistributeLayoutAttr":$layout)>,
  ];
}

#endif // KORDO_INTERFACES_TD
