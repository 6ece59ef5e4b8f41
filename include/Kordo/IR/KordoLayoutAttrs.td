//===- KordoLayoutAttrs.td - Distribution layout attributes -*- tablegen -*-===//
#ifndef KORDO_LAYOUTATTRS_TD
#define KORDO_LAYOUTATTRS_TD

include "Kordo/IR/KordoDialect.td"
include "Kordo/IR/KordoInterfaces.td"
include "mlir/IR/BuiltinAttributeInterfaces.td"

// Declarations of the interface's answers, shared by both layout classes.
// The default-bodied methods come from the interface's trait.
defvar Kordo_DistributeLayoutMethodDecls = [{
    bool isForWorkgroup() const;
    bool isForSubgroup() const;
    bool isForLane() const;
    int64_t getRank() const;
    int64_t getNumSubgroups() const;
    ::llvm::SmallVector<int64_t> getEffectiveSgLayoutAsInt() const;
    ::llvm::SmallVector<int64_t> getEffectiveSgDataAsInt() const;
    ::llvm::SmallVector<int64_t> getEffectiveInstDataAsInt() const;
    ::llvm::SmallVector<int64_t> getEffectiveLaneLayoutAsInt() const;
    ::llvm::SmallVector<int64_t> getEffectiveLaneDataAsInt() const;
    ::llvm::SmallVector<int64_t> getEffectiveOrderAsInt() const;
    DistributeLayoutAttr dropSgLayoutAndData() const;
    DistributeLayoutAttr dropInstData() const;
    /// The interface's default answer, computed without building the
    /// reduced layouts that the default body asks for.
    bool isDistributable(::llvm::SmallVector<int64_t, 6> shape) const;
    bool isSliceOf(const DistributeLayoutAttr &other) const;
    bool isEqualTo(const DistributeLayoutAttr &other) const;

    DistributeLayoutAttr setUnitDimData(::llvm::SmallVector<int64_t, 6> dims) const;
    DistributeLayoutAttr setUnitDimLayout(::llvm::SmallVector<int64_t, 6> dims) const;
    DistributeLayoutAttr setDimData(int64_t dim, int64_t sgData,
                                    int64_t instData, int64_t laneData);
    DistributeLayoutAttr dropDims(::llvm::SmallVector<int64_t, 6> dims);
    DistributeLayoutAttr collapseDims(::llvm::SmallVector<int64_t, 6> dims);
    DistributeLayoutAttr expandDim(int64_t dim, ::llvm::ArrayRef<int64_t> shape);
    DistributeLayoutAttr transposeDims(::llvm::ArrayRef<int64_t> permutation);

    ::mlir::FailureOr<::llvm::SmallVector<::mlir::Value>>
    delinearizeId(::mlir::OpBuilder &builder, ::mlir::Location loc,
                  ::mlir::Value linearId);
    ::mlir::FailureOr<::llvm::SmallVector<::llvm::SmallVector<::mlir::Value>>>
    computeDistributedCoords(::mlir::OpBuilder &builder, ::mlir::Location loc,
                             ::mlir::Value id, ::llvm::ArrayRef<int64_t> shape);
    ::llvm::SmallVector<::llvm::SmallVector<int64_t>>
    computeStaticDistributedCoords(int64_t id, ::llvm::ArrayRef<int64_t> shape);

    bool isTransposeOf(const DistributeLayoutAttr &other,
                       ::llvm::ArrayRef<int64_t> permutation,
                       LayoutKind kind);
    bool isCompatibleWith(const DistributeLayoutAttr &other,
                          ::llvm::SmallVector<int64_t> shape, LayoutKind kind);
}];

def Kordo_LayoutAttr : Kordo_Attr<"Layout", "layout",
                                  [Kordo_DistributeLayoutAttr]> {
  let summary = "Distribution of a tile over subgroups, instruction blocks and lanes";
  let description = [{
    `sg_layout`/`sg_data` divide the tile over the subgroups of a workgroup,
    `inst_data` into instruction-sized blocks and `lane_layout`/`lane_data`
    over the lanes of a subgroup. `order` names the dimensions from the
    fastest-varying to the slowest when an id is split per dimension.
    Every parameter is optional; an empty array is present, not absent.
  }];
  let parameters = (ins
    OptionalParameter<"DenseI32ArrayAttr">:$sg_layout,
    OptionalParameter<"DenseI32ArrayAttr">:$sg_data,
    OptionalParameter<"DenseI32ArrayAttr">:$inst_data,
    OptionalParameter<"DenseI32ArrayAttr">:$lane_layout,
    OptionalParameter<"DenseI32ArrayAttr">:$lane_data,
    OptionalParameter<"DenseI32ArrayAttr">:$order
  );
  let builders = [
    AttrBuilder<(ins "::llvm::ArrayRef<int>":$instData), [{
      return $_get($_ctxt, DenseI32ArrayAttr(), DenseI32ArrayAttr(),
                   DenseI32ArrayAttr::get($_ctxt, instData),
                   DenseI32ArrayAttr(), DenseI32ArrayAttr(),
                   DenseI32ArrayAttr());
    }]>,
    AttrBuilder<(ins "::llvm::ArrayRef<int>":$instData,
                     "::llvm::ArrayRef<int>":$laneLayout,
                     "::llvm::ArrayRef<int>":$laneData), [{
      return $_get($_ctxt, DenseI32ArrayAttr(), DenseI32ArrayAttr(),
                   DenseI32ArrayAttr::get($_ctxt, instData),
                   DenseI32ArrayAttr::get($_ctxt, laneLayout),
                   DenseI32ArrayAttr::get($_ctxt, laneData),
                   DenseI32ArrayAttr());
    }]>,
    AttrBuilder<(ins "::llvm::ArrayRef<int>":$laneLayout,
                     "::llvm::ArrayRef<int>":$laneData), [{
      return $_get($_ctxt, DenseI32ArrayAttr(), DenseI32ArrayAttr(),
                   DenseI32ArrayAttr(),
                   DenseI32ArrayAttr::get($_ctxt, laneLayout),
                   DenseI32ArrayAttr::get($_ctxt, laneData),
                   DenseI32ArrayAttr());
    }]>,
    AttrBuilder<(ins "DenseI32ArrayAttr":$laneLayout,
                     "DenseI32ArrayAttr":$laneData,
                     "DenseI32ArrayAttr":$order), [{
      return $_get($_ctxt, DenseI32ArrayAttr(), DenseI32ArrayAttr(),
                   DenseI32ArrayAttr(), laneLayout, laneData, order);
    }]>
  ];
  // `<` struct(params) `>`, written by hand: the generated struct parser
  // reads each array through the generic attribute hooks, which cost more
  // than the rest of the layout together (KordoLayout.cpp).
  let hasCustomAssemblyFormat = 1;
  let genVerifyDecl = 1;
  let extraClassDeclaration = Kordo_DistributeLayoutMethodDecls;
}

def Kordo_SliceAttr : Kordo_Attr<"Slice", "slice",
                                 [Kordo_DistributeLayoutAttr]> {
  let summary = "A distribution layout with some of its dimensions removed";
  let description = [{
    `dims` lists the dimensions of `parent` that the sliced value lacks.
    Queries read the `LayoutAttr` at the end of the chain of parents with
    every removed dimension taken out.
  }];
  let parameters = (ins
    "kordo::DistributeLayoutAttr":$parent,
    "DenseI64ArrayAttr":$dims
  );
  // `<` $parent `,` `dims` `=` $dims `>`, written by hand for one thing: the
  // parse recurses once per nested slice, so it stops at kMaxSliceDepth
  // with one diagnostic rather than one per enclosing slice.
  let hasCustomAssemblyFormat = 1;
  let genVerifyDecl = 1;
  // Hand-written beside the parameters: the root layout, the removed root
  // dims and the depth of the chain, derived from the parent's when the
  // slice is uniqued (lib/Kordo/IR/KordoLayoutStorage.h).
  let genStorageClass = 0;
  let extraClassDeclaration = Kordo_DistributeLayoutMethodDecls # [{
    /// The equivalent slice whose parent is the root layout and whose dims
    /// are all root dimensions removed by the chain, ascending.
    SliceAttr flatten() const;
    /// The LayoutAttr at the end of the chain of parents.
    LayoutAttr getRootLayout() const;
    /// The root dimensions that the chain removes, ascending: the dims of
    /// flatten(), without building it.
    ::llvm::ArrayRef<int64_t> getFlatDims() const;
    /// The number of slices in the chain of parents, this one included.
    int64_t getDepth() const;
    DenseI32ArrayAttr getOrder() const;
    /// The slice with the first occurrence of each of `dims` removed from
    /// its own dims.
    SliceAttr dropSliceDims(::llvm::ArrayRef<int64_t> dims);
  }];
}

def Kordo_RangeAttr : Kordo_Attr<"Range", "range"> {
  let summary = "A pair of integer bounds, start below end";
  let description = [{
    A range of integers given by its start and its end, both integer
    attributes; the start must be below the end, compared with the
    signedness and width of their types.

        #kordo.range<[0, 16]>
  }];
  let parameters = (ins
    "IntegerAttr":$start,
    "IntegerAttr":$end
  );
  let assemblyFormat = "`<` `[` $start `,` $end `]` `>`";
  let genVerifyDecl = 1;
}

#endif // KORDO_LAYOUTATTRS_TD
