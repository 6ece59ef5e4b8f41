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
    Syntax:

    ```
    layout-attr  ::= `#kordo.layout<` (layout-entry (`,` layout-entry)*)? `>`
    layout-entry ::= layout-key `=` `[` (integer-literal (`,` integer-literal)*)? `]`
    layout-key   ::= `sg_layout` | `sg_data` | `inst_data` | `lane_layout`
                   | `lane_data` | `order`
    ```

    `sg_layout`/`sg_data` divide the tile over the subgroups of a workgroup,
    `inst_data` into instruction-sized blocks and `lane_layout`/`lane_data`
    over the lanes of a subgroup. `order` names the dimensions from the
    fastest-varying to the slowest when an id is split per dimension.
    Every entry is optional and comes at most once, in any order; the
    printer writes them in the order above. An empty array is present, not
    absent.

    The verifier looks at which arrays are present and at their lengths,
    never at their entries. A layout with none of `sg_layout`, `inst_data`
    and `lane_layout` is accepted without looking at the rest. Otherwise
    those of the three that are present have one length; `sg_data` is
    present exactly when `sg_layout` is, and `lane_data` exactly when
    `lane_layout` is, each with the same length; and `order` needs
    `sg_layout` or `lane_layout`, with the length of each that is present.

    ```mlir
    func.func private @layouts() attributes {
      workgroup = #kordo.layout<sg_layout = [2, 4], sg_data = [16, 16], lane_layout = [1, 16],
                                lane_data = [1, 1], order = [1, 0]>,
      blocks = #kordo.layout<inst_data = [8, 16]>,
      lanes = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}
    ```
  }];
  let parameters = (ins
    OptionalParameter<"DenseI32ArrayAttr",
        "the number of subgroups along each dimension">:$sg_layout,
    OptionalParameter<"DenseI32ArrayAttr",
        "the elements that one subgroup holds along each dimension">:$sg_data,
    OptionalParameter<"DenseI32ArrayAttr",
        "the elements that one instruction handles along each dimension">:$inst_data,
    OptionalParameter<"DenseI32ArrayAttr",
        "the number of lanes along each dimension">:$lane_layout,
    OptionalParameter<"DenseI32ArrayAttr",
        "the elements that one lane holds along each dimension">:$lane_data,
    OptionalParameter<"DenseI32ArrayAttr",
        "the dimensions, the fastest-varying first">:$order
  );
  // `get` never verifies, in any build: the transforms build layouts that
  // need not verify, and the framework's `get` asserts that they do. So the
  // builders are declared here and written in KordoDialect.cpp; `getChecked`
  // verifies.
  let skipDefaultBuilders = 1;
  // `<` struct(params) `>`, written by hand: the generated struct parser
  // reads each array through the generic attribute hooks, which cost more
  // than the rest of the layout together (KordoLayout.cpp).
  let hasCustomAssemblyFormat = 1;
  let genVerifyDecl = 1;
  let extraClassDeclaration = Kordo_DistributeLayoutMethodDecls # [{
    /// Every array given as `ArrayRef<int>` is present, even when empty; the
    /// arrays not named are absent.
    static LayoutAttr get(::mlir::MLIRContext *context,
                          DenseI32ArrayAttr sg_layout, DenseI32ArrayAttr sg_data,
                          DenseI32ArrayAttr inst_data,
                          DenseI32ArrayAttr lane_layout,
                          DenseI32ArrayAttr lane_data, DenseI32ArrayAttr order);
    static LayoutAttr get(::mlir::MLIRContext *context,
                          ::llvm::ArrayRef<int> instData);
    static LayoutAttr get(::mlir::MLIRContext *context,
                          ::llvm::ArrayRef<int> instData,
                          ::llvm::ArrayRef<int> laneLayout,
                          ::llvm::ArrayRef<int> laneData);
    static LayoutAttr get(::mlir::MLIRContext *context,
                          ::llvm::ArrayRef<int> laneLayout,
                          ::llvm::ArrayRef<int> laneData);
    static LayoutAttr get(::mlir::MLIRContext *context,
                          DenseI32ArrayAttr laneLayout,
                          DenseI32ArrayAttr laneData, DenseI32ArrayAttr order);

    static LayoutAttr getChecked(
        ::llvm::function_ref<::mlir::InFlightDiagnostic()> emitError,
        ::mlir::MLIRContext *context, DenseI32ArrayAttr sg_layout,
        DenseI32ArrayAttr sg_data, DenseI32ArrayAttr inst_data,
        DenseI32ArrayAttr lane_layout, DenseI32ArrayAttr lane_data,
        DenseI32ArrayAttr order);
    static LayoutAttr getChecked(
        ::llvm::function_ref<::mlir::InFlightDiagnostic()> emitError,
        ::mlir::MLIRContext *context, ::llvm::ArrayRef<int> instData);
    static LayoutAttr getChecked(
        ::llvm::function_ref<::mlir::InFlightDiagnostic()> emitError,
        ::mlir::MLIRContext *context, ::llvm::ArrayRef<int> instData,
        ::llvm::ArrayRef<int> laneLayout, ::llvm::ArrayRef<int> laneData);
    static LayoutAttr getChecked(
        ::llvm::function_ref<::mlir::InFlightDiagnostic()> emitError,
        ::mlir::MLIRContext *context, ::llvm::ArrayRef<int> laneLayout,
        ::llvm::ArrayRef<int> laneData);
    static LayoutAttr getChecked(
        ::llvm::function_ref<::mlir::InFlightDiagnostic()> emitError,
        ::mlir::MLIRContext *context, DenseI32ArrayAttr laneLayout,
        DenseI32ArrayAttr laneData, DenseI32ArrayAttr order);
  }];
}

def Kordo_SliceAttr : Kordo_Attr<"Slice", "slice",
                                 [Kordo_DistributeLayoutAttr]> {
  let summary = "A distribution layout with some of its dimensions removed";
  let description = [{
    Syntax:

    ```
    slice-attr ::= `#kordo.slice<` (layout-attr | slice-attr) `,` `dims` `=`
                   `[` (integer-literal (`,` integer-literal)*)? `]` `>`
    ```

    The layout of a value that lacks some dimensions of another layout, its
    parent: `dims` lists the dimensions of the parent that the sliced value
    lacks, none negative and none twice. Queries read the `LayoutAttr` at
    the end of the chain of parents with every removed dimension taken out.
    A chain holds at most 256 slices.

    ```mlir
    func.func private @slices() attributes {
      rows = #kordo.slice<#kordo.layout<sg_layout = [8, 4], sg_data = [32, 64]>, dims = [1]>,
      nested = #kordo.slice<#kordo.slice<#kordo.layout<inst_data = [4, 8, 16]>, dims = [0]>, dims = [1]>}
    ```
  }];
  let parameters = (ins
    AttrParameter<"kordo::DistributeLayoutAttr",
        "the layout that is sliced, a `LayoutAttr` or a `SliceAttr`">:$parent,
    AttrParameter<"DenseI64ArrayAttr",
        "the dimensions of the parent that are removed">:$dims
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
  // `get` never verifies; see LayoutAttr.
  let skipDefaultBuilders = 1;
  let extraClassDeclaration = Kordo_DistributeLayoutMethodDecls # [{
    static SliceAttr get(::mlir::MLIRContext *context,
                         DistributeLayoutAttr parent, DenseI64ArrayAttr dims);
    static SliceAttr getChecked(
        ::llvm::function_ref<::mlir::InFlightDiagnostic()> emitError,
        ::mlir::MLIRContext *context, DistributeLayoutAttr parent,
        DenseI64ArrayAttr dims);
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
    Syntax:

    ```
    range-attr ::= `#kordo.range<` `[` integer-attribute `,` integer-attribute `]` `>`
    ```

    A range of integers given by its start and its end, both integer
    attributes; the start must be below the end, compared with the
    signedness and width of their types. A bound written without a type is
    an `i64`, and prints with its type.

    ```mlir
    func.func private @ranges() attributes {
      lanes = #kordo.range<[0, 16]>, narrow = #kordo.range<[-8 : i32, 8 : i32]>}
    ```
  }];
  let parameters = (ins
    AttrParameter<"IntegerAttr", "the first integer of the range">:$start,
    AttrParameter<"IntegerAttr", "the end of the range, above the start">:$end
  );
  let assemblyFormat = "`<` `[` $start `,` $end `]` `>`";
  let genVerifyDecl = 1;
  // `get` never verifies; see LayoutAttr.
  let skipDefaultBuilders = 1;
  let extraClassDeclaration = [{
    static RangeAttr get(::mlir::MLIRContext *context, IntegerAttr start,
                         IntegerAttr end);
    static RangeAttr getChecked(
        ::llvm::function_ref<::mlir::InFlightDiagnostic()> emitError,
        ::mlir::MLIRContext *context, IntegerAttr start, IntegerAttr end);
  }];
}

#endif // KORDO_LAYOUTATTRS_TD
