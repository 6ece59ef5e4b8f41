//===- BlockOpsTest.cpp - block-descriptor operations -----------*- C++ -*-===//
#include "Kordo/IR/Kordo.h"
#include "TestSupport.h"

#include "mlir/Bytecode/BytecodeImplementation.h"
#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/ImplicitLocOpBuilder.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Interfaces/SideEffectInterfaces.h"

#include "gtest/gtest.h"

#include <deque>

using namespace mlir;
using namespace mlir::kordo;
using namespace kordo_test;

namespace {

// Builds kordo block-descriptor operations in memory and checks their builders, accessors,
// verifier messages, printing, property conversion and bytecode reading. The fixture gives each
// test a fresh context and a function whose arguments serve as memref, address, indices and
// vector. A test creates a descriptor from the memref or the address, often passes it to a load,
// store or prefetch, and then inspects the properties and operands. Static list entries live in
// the `const_` arrays; kDynamic there marks an entry whose value is an operand, so the two must
// agree in number. Expected failures run inside `diagnostics`, which captures the messages for
// exact comparison.
constexpr int64_t kDynamic = ShapedType::kDynamic;

class OpsTest : public ::testing::Test {
protected:
  // The kordo dialect has to be loaded before a test asks for one of its types or operations, so
  // loading comes before any IR is built. The block arguments are fetched by position, hence their
  // order must match the type list passed to addTestFunction.
  OpsTest() : builder(&ctx), loc(UnknownLoc::get(&ctx)) {
    ctx.loadDialect<KordoDialect, func::FuncDialect, arith::ArithDialect>();
    module = ModuleOp::create(loc);
    // Tests create operations through `builder` without setting an insertion point, and some call
    // getInsertionBlock() to add further arguments, so they depend on the builder pointing into a
    // block once this call is done.
    Block *body =
        addTestFunction(*module, builder,
                        {MemRefType::get({24, 32}, builder.getF32Type()),
                         IntegerType::get(&ctx, 64, IntegerType::Unsigned),
                         builder.getIndexType(), builder.getIndexType(),
                         VectorType::get({8, 16}, builder.getF16Type())});
    // The cast gives the static type that the memref-only builder of CreateNdDescOp is called
    // with; the other arguments stay plain values.
    memref = cast<TypedValue<MemRefType>>(body->getArgument(0));
    address = body->getArgument(1);
    i = body->getArgument(2);
    j = body->getArgument(3);
    vec = body->getArgument(4);
  }

  // The element type defaults to f16, which matches `vec` but not the f32 `memref`. A test that
  // needs a valid descriptor over `memref` must therefore pass f32, while the address is a plain
  // ui64 and has no element type to match.
  TensorDescType tdesc(ArrayRef<int64_t> shape, Type elem = {}) {
    return TensorDescType::get(shape, elem ? elem : builder.getF16Type());
  }

  /// The diagnostics that `fn` reports, in order.
  template <typename Fn> std::vector<std::string> diagnostics(Fn &&fn) {
    return diagnosticsOf(ctx, std::forward<Fn>(fn));
  }

  // The context is declared first because `builder` and `loc` are initialised from it and members
  // are initialised in declaration order. Destruction runs in reverse, so `module` releases its IR
  // while the context is still alive.
  MLIRContext ctx;
  OpBuilder builder;
  Location loc;
  OwningOpRef<ModuleOp> module;
  TypedValue<MemRefType> memref;
  // These are handles to block arguments owned by the IR in `module`, so they are valid only as
  // long as that module is.
  Value address, i, j, vec;
};

TEST_F(OpsTest, Registration) {
  struct Expected {
    StringRef name;
    std::vector<StringRef> attrs;
  };
  // The names are compared as whole vectors, so a missing, extra or reordered attribute fails. The
  // segment sizes appear just for create_nd_tdesc, which has two variable-length operand groups,
  // shape and strides.
  for (const Expected &e :
       {Expected{"kordo.create_nd_tdesc",
                 {"const_shape", "const_strides", "operandSegmentSizes"}},
        Expected{"kordo.load_nd",
                 {"const_offsets", "l1_hint", "l2_hint", "l3_hint", "layout",
                  "packed", "transpose"}},
        Expected{"kordo.store_nd",
                 {"const_offsets", "l1_hint", "l2_hint", "l3_hint", "layout"}},
        Expected{
            "kordo.prefetch_nd",
            {"const_offsets", "l1_hint", "l2_hint", "l3_hint", "layout"}}}) {
    std::optional<RegisteredOperationName> info =
        RegisteredOperationName::lookup(e.name, &ctx);
    // A fatal assertion is needed here since the next lines dereference the optional.
    ASSERT_TRUE(info.has_value()) << e.name.str();
    EXPECT_EQ(attributeNames(*info), e.attrs) << e.name.str();
    EXPECT_TRUE(info->hasInterface<BytecodeOpInterface>());
  }

  // Dereferences the lookup without a check. This relies on the loop above, which has already
  // asserted that each of the four names is registered.
  auto info = [&](StringRef name) {
    return *RegisteredOperationName::lookup(name, &ctx);
  };
  EXPECT_TRUE(
      info("kordo.create_nd_tdesc").hasInterface<ViewLikeOpInterface>());
  EXPECT_TRUE(
      info("kordo.create_nd_tdesc").hasInterface<ConditionallySpeculatable>());
  EXPECT_FALSE(
      info("kordo.create_nd_tdesc").hasInterface<AnchorLayoutInterface>());
  // Loads and stores declare their memory effects and are not speculatable, whereas creating a
  // descriptor only computes a value and may be hoisted.
  for (StringRef name : {"kordo.load_nd", "kordo.store_nd"}) {
    EXPECT_TRUE(info(name).hasInterface<MemoryEffectOpInterface>());
    EXPECT_TRUE(info(name).hasInterface<AnchorLayoutInterface>());
    EXPECT_FALSE(info(name).hasInterface<ConditionallySpeculatable>());
  }
  // The framework must assume any effect of a prefetch.
  EXPECT_FALSE(
      info("kordo.prefetch_nd").hasInterface<MemoryEffectOpInterface>());
  EXPECT_TRUE(info("kordo.prefetch_nd").hasInterface<AnchorLayoutInterface>());

  // Spot-check the traits that tell the operations apart.
  EXPECT_TRUE(
      info("kordo.store_nd").hasTrait<OpTrait::AtLeastNOperands<2>::Impl>());
  EXPECT_TRUE(info("kordo.store_nd").hasTrait<OpTrait::ZeroResults>());
  EXPECT_FALSE(info("kordo.store_nd").hasTrait<OpTrait::OneResult>());
  EXPECT_TRUE(info("kordo.load_nd")
                  .hasTrait<OpTrait::OneTypedResult<VectorType>::Impl>());
  EXPECT_TRUE(info("kordo.create_nd_tdesc")
                  .hasTrait<OpTrait::AttrSizedOperandSegments>());
  EXPECT_TRUE(info("kordo.create_nd_tdesc")
                  .hasTrait<OpTrait::AlwaysSpeculatableImplTrait>());
}

TEST_F(OpsTest, CreateFromMemref) {
  auto op = CreateNdDescOp::create(
      builder, loc, tdesc({8, 16}, builder.getF32Type()), memref);
  ASSERT_TRUE(succeeded(mlir::verify(op.getOperation())));
  EXPECT_FALSE(op.getConstShape().has_value());
  EXPECT_FALSE(op.getConstStrides().has_value());
  // The counts are source, shape and strides, in that order. Here the memref is the sole operand,
  // and the sizes and strides read below come from its type: for 24x32 in row-major order the
  // inner stride is 1 and the outer one 32.
  EXPECT_EQ(ArrayRef<int32_t>(op.getProperties().operandSegmentSizes),
            ArrayRef<int32_t>({1, 0, 0}));
  EXPECT_EQ(getConstantIntValues(op.getMixedSizes()),
            std::optional<SmallVector<int64_t>>({24, 32}));
  EXPECT_EQ(getConstantIntValues(op.getMixedStrides()),
            std::optional<SmallVector<int64_t>>({32, 1}));
  EXPECT_EQ(cast<ViewLikeOpInterface>(op.getOperation()).getViewSource(),
            memref);
  EXPECT_EQ(cast<ViewLikeOpInterface>(op.getOperation()).getViewDest(),
            op.getResult());
  // Purity needs both no memory effects and speculatability, so this covers more than the trait
  // lookups in Registration.
  EXPECT_TRUE(isPure(op));
}

TEST_F(OpsTest, CreateStridesOfIdentityLayoutsMatchTheFramework) {
  // A dynamic or empty size makes the strides outside it dynamic; a product
  // past 64 bits is left to the framework.
  constexpr int64_t big = int64_t(1) << 62;
  // Strides are built from the innermost dimension outwards. For {2, kDynamic, 3} they are 1, then
  // 3, then 3 times an unknown size, so the outermost is dynamic. For {4, big, 2} the outermost
  // would be 2 * 2^62 = 2^63, one more than int64_t can hold.
  const std::vector<SmallVector<int64_t>> shapes = {
      {64, 64},  {kDynamic, 64},   {64, kDynamic}, {0, 4},
      {4, 0, 3}, {2, kDynamic, 3}, {3, 1, 0},      {},
      {7},       {kDynamic},       {2, 3, 4, 5},   {4, big, 2}};
  for (const SmallVector<int64_t> &shape : shapes) {
    auto type = MemRefType::get(shape, builder.getF32Type());
    SmallVector<int64_t> expected;
    int64_t offset;
    // The framework's own answer is the reference. The call also requires an offset output, which
    // the comparison does not use.
    ASSERT_TRUE(succeeded(type.getStridesAndOffset(expected, offset)));
    auto source = cast<TypedValue<MemRefType>>(
        builder.getInsertionBlock()->addArgument(type, loc));
    // A one-element descriptor serves for sources of every rank here, because the operation is
    // only built and queried, not verified.
    auto op = CreateNdDescOp::create(builder, loc,
                                     tdesc({1}, builder.getF32Type()), source);
    SmallVector<int64_t> strides;
    // A dynamic stride is expected as a constant holding kDynamic, since that is what the
    // framework's list contains. A stride returned as an SSA value has no constant and becomes -1,
    // which differs from kDynamic and so shows up as a mismatch.
    for (OpFoldResult stride : op.getMixedStrides())
      strides.push_back(getConstantIntValue(stride).value_or(-1));
    std::string text;
    llvm::raw_string_ostream(text) << type;
    EXPECT_EQ(strides, expected) << text;
  }
}

TEST_F(OpsTest, CreateFromMixedSizes) {
  Type f32 = builder.getF32Type();
  // Wraps a number as an index attribute, the static form of a mixed entry; passing a Value such
  // as `i` instead makes the entry dynamic.
  auto ofr = [&](int64_t v) -> OpFoldResult { return builder.getIndexAttr(v); };

  // Restating the memref stores no list.
  auto same = CreateNdDescOp::create(builder, loc, tdesc({8, 16}, f32), memref,
                                     {ofr(24), ofr(32)}, {ofr(32), ofr(1)});
  EXPECT_FALSE(same.getConstShape().has_value());
  EXPECT_FALSE(same.getConstStrides().has_value());

  // Only the inner size differs from the memref, 16 instead of 32, yet both lists are stored. They
  // are kept or dropped as a pair, which is also what the verifier demands.
  auto other = CreateNdDescOp::create(builder, loc, tdesc({8, 16}, f32), memref,
                                      {ofr(24), ofr(16)}, {ofr(32), ofr(1)});
  EXPECT_EQ(other.getConstShape(), ArrayRef<int64_t>({24, 16}));
  EXPECT_EQ(other.getConstStrides(), ArrayRef<int64_t>({32, 1}));

  // A size given as a value cannot be shown equal to the memref's 24, so the lists stay. The shape
  // becomes {kDynamic, 32} with `i` as its one operand, and the counts are 1 source, 1 shape and 0
  // strides.
  auto dynamic =
      CreateNdDescOp::create(builder, loc, tdesc({8, 16}, f32), memref,
                             {i, ofr(32)}, {ofr(32), ofr(1)});
  EXPECT_EQ(dynamic.getConstShape(), ArrayRef<int64_t>({kDynamic, 32}));
  EXPECT_EQ(ArrayRef<int32_t>(dynamic.getProperties().operandSegmentSizes),
            ArrayRef<int32_t>({1, 1, 0}));
  // Reading back merges the two stores: a kDynamic entry takes the next shape operand, and any
  // other entry becomes a constant. {kDynamic, 32} with operand `i` thus yields `i` and 32.
  SmallVector<OpFoldResult> sizes = dynamic.getMixedSizes();
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(dyn_cast<Value>(sizes[0]), i);
  EXPECT_EQ(getConstantIntValue(sizes[1]), 32);

  // An address always keeps its lists.
  ImplicitLocOpBuilder implicit(loc, builder);
  // Both sizes and the outer stride are values, giving 1 source, 2 shape and 1 stride operand. `j`
  // is used in both groups and is counted in each, as operands are not deduplicated.
  auto fromAddress = CreateNdDescOp::create(implicit, tdesc({8, 16}, f32),
                                            address, {i, j}, {j, ofr(1)});
  ASSERT_TRUE(succeeded(mlir::verify(fromAddress.getOperation())));
  EXPECT_EQ(fromAddress.getConstShape(),
            ArrayRef<int64_t>({kDynamic, kDynamic}));
  EXPECT_EQ(fromAddress.getConstStrides(), ArrayRef<int64_t>({kDynamic, 1}));
  EXPECT_EQ(ArrayRef<int32_t>(fromAddress.getProperties().operandSegmentSizes),
            ArrayRef<int32_t>({1, 2, 1}));
  EXPECT_EQ(fromAddress.getMixedStrides().size(), 2u);
}

TEST_F(OpsTest, CreateFromMemrefWithoutStrides) {
  Type f32 = builder.getF32Type();
  // The map swaps the two dimensions, so the first index varies fastest. The strides passed below
  // say the same thing: element (a, b) of the 8x32 memref lies at a + 8 * b.
  auto permuted = MemRefType::get(
      {8, 32}, f32,
      AffineMap::getPermutationMap(ArrayRef<unsigned>{1, 0}, &ctx));
  Value source = builder.getInsertionBlock()->addArgument(permuted, loc);
  auto ofr = [&](int64_t v) -> OpFoldResult { return builder.getIndexAttr(v); };
  // Without strides of the memref to compare with, the lists are kept.
  auto op = CreateNdDescOp::create(builder, loc, tdesc({8, 16}, f32), source,
                                   {ofr(8), ofr(32)}, {ofr(1), ofr(8)});
  EXPECT_EQ(op.getConstStrides(), ArrayRef<int64_t>({1, 8}));
  ASSERT_TRUE(succeeded(mlir::verify(op.getOperation())));
  // Without lists there is nothing to take the strides from.
  auto bare = CreateNdDescOp::create(builder, loc, tdesc({8, 16}, f32),
                                     cast<TypedValue<MemRefType>>(source));
  // Asking for the strides of an operation that will not verify gives an empty list instead of
  // failing, so callers that run before verification have to cope with a list shorter than the
  // rank.
  EXPECT_TRUE(bare.getMixedStrides().empty());
  std::vector<std::string> messages = diagnostics(
      [&] { EXPECT_TRUE(failed(mlir::verify(bare.getOperation()))); });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "'kordo.create_nd_tdesc' op Expecting the shape and "
                         "strides for a memref source whose layout has no "
                         "strided form.");
}

TEST_F(OpsTest, CreateSegmentsFollowMutation) {
  Type f32 = builder.getF32Type();
  // Starts with one operand in each group: const_shape is {kDynamic, 16} with `i`, and
  // const_strides is {kDynamic, 1} with `j`, so the counts are {1, 1, 1}.
  auto op = CreateNdDescOp::create(builder, loc, tdesc({8, 16}, f32), address,
                                   {i, builder.getIndexAttr(16)},
                                   {j, builder.getIndexAttr(1)});
  // Appending through the mutable range must also update the stored counts. If they stayed at {1,
  // 1, 1}, the new `j` would be taken for the stride operand, as groups are located purely by
  // adding up the counts.
  op.getShapeMutable().append(ValueRange{j});
  EXPECT_EQ(ArrayRef<int32_t>(op.getProperties().operandSegmentSizes),
            ArrayRef<int32_t>({1, 2, 1}));
  op.getStridesMutable().erase(0);
  EXPECT_EQ(ArrayRef<int32_t>(op.getProperties().operandSegmentSizes),
            ArrayRef<int32_t>({1, 2, 0}));
  // With counts {1, 2, 0}, the shape group starts after the source at 1 and the stride group
  // starts at 1 + 2 = 3 with nothing in it.
  EXPECT_EQ(op.getODSOperandIndexAndLength(2), std::make_pair(3u, 0u));
  EXPECT_EQ(op.getODSOperandIndexAndLength(1), std::make_pair(1u, 2u));
  // The lists no longer agree with the operands: reported, and the mixed
  // lists do not read past the operands.
  EXPECT_EQ(op.getMixedSizes().size(), 2u);
  // The length follows const_strides, which still has two entries although the operand for its
  // dynamic one is gone.
  EXPECT_EQ(op.getMixedStrides().size(), 2u);
  std::vector<std::string> messages = diagnostics(
      [&] { EXPECT_TRUE(failed(mlir::verify(op.getOperation()))); });
  // The strides disagree as well, with one dynamic entry and no operand, but only the shape is
  // reported: verification stops at the first mismatch.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "'kordo.create_nd_tdesc' op expected 1 `shape` "
                         "operands for the dynamic entries of `const_shape`, "
                         "but got 2");
}

TEST_F(OpsTest, CreateLoneListSurvivesPrinting) {
  // The properties are filled in by hand so that one list is present without the other. The counts
  // have to be set too, because this builder takes the properties as given.
  CreateNdDescOp::Properties props;
  props.const_strides = builder.getDenseI64ArrayAttr({1});
  props.operandSegmentSizes = {1, 0, 0};
  auto op = CreateNdDescOp::create(builder, loc, TypeRange{tdesc({8})},
                                   ValueRange{address}, props);
  std::vector<std::string> messages = diagnostics(
      [&] { EXPECT_TRUE(failed(mlir::verify(op.getOperation()))); });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "'kordo.create_nd_tdesc' op Expecting const_shape "
                         "and const_strides to be both present or both "
                         "absent.");
  std::string text;
  llvm::raw_string_ostream os(text);
  // Without assumeVerified the printer would verify the operation first and fall back to the
  // generic form when that fails, so the custom printer under test would not run.
  op->print(os, OpPrintingFlags().assumeVerified());
  EXPECT_NE(text.find("{const_strides = array<i64: 1>} : ui64"),
            std::string::npos)
      << text;
  // A lone strides list goes into the attribute dictionary, and the shape and strides clause is
  // left out, so no information is lost in the printed text.
  EXPECT_EQ(text.find("shape :"), std::string::npos) << text;
}

TEST_F(OpsTest, CreateMessageEndsWithNewline) {
  // The descriptor's default f16 against the f32 memref is the mismatch being reported. The
  // comparison is exact, so the trailing newline is part of the expected message.
  auto op = CreateNdDescOp::create(builder, loc, tdesc({8, 16}), memref);
  std::vector<std::string> messages = diagnostics(
      [&] { EXPECT_TRUE(failed(mlir::verify(op.getOperation()))); });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "'kordo.create_nd_tdesc' op TensorDesc should have "
                         "the same element type with the source if it is a "
                         "memref.\n");
}

TEST_F(OpsTest, CreateCountsFromDictionary) {
  CreateNdDescOp::Properties props;
  auto dict = [&](StringRef name, Attribute value) {
    return DictionaryAttr::get(&ctx, {builder.getNamedAttr(name, value)});
  };
  // Starts an error at `loc` when called. The conversions call it to report a failure, so a
  // successful one leaves no diagnostic behind.
  auto noError = [&]() { return emitError(loc); };
  // The snake_case key is accepted on input as another spelling of the counts. Output uses the
  // camelCase key alone, as the checks after the conversion back show.
  ASSERT_TRUE(succeeded(CreateNdDescOp::setPropertiesFromAttr(
      props,
      dict("operand_segment_sizes", builder.getDenseI32ArrayAttr({1, 2, 3})),
      noError)));
  EXPECT_EQ(ArrayRef<int32_t>(props.operandSegmentSizes),
            ArrayRef<int32_t>({1, 2, 3}));
  auto asDict =
      cast<DictionaryAttr>(CreateNdDescOp::getPropertiesAsAttr(&ctx, props));
  EXPECT_EQ(asDict.get("operandSegmentSizes"),
            builder.getDenseI32ArrayAttr({1, 2, 3}));
  EXPECT_FALSE(asDict.get("operand_segment_sizes"));

  // Two counts cannot fill the three groups. The conversion fails before it writes anything, so
  // `props` still holds {1, 2, 3} from the earlier success.
  std::vector<std::string> messages = diagnostics([&] {
    EXPECT_TRUE(failed(CreateNdDescOp::setPropertiesFromAttr(
        props,
        dict("operandSegmentSizes", builder.getDenseI32ArrayAttr({1, 2})),
        noError)));
  });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "for `operandSegmentSizes`: size mismatch in "
                         "attribute conversion: 2 vs 3");
  EXPECT_EQ(ArrayRef<int32_t>(props.operandSegmentSizes),
            ArrayRef<int32_t>({1, 2, 3}));
}

using OpsDeathTest = OpsTest;

// The builder that takes a list of named attributes has no way to return a failure, so counts that
// cannot be converted, one instead of three, end the process. The suite name ends in DeathTest,
// which makes GoogleTest run it ahead of the other suites.
TEST_F(OpsDeathTest, GenericBuilderStopsOnBadCounts) {
  // In this style the child process runs the test binary afresh instead of continuing from a plain
  // fork, which is unreliable when the context has worker threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        CreateNdDescOp::create(
            builder, loc, TypeRange{tdesc({8})}, ValueRange{address},
            {builder.getNamedAttr("operandSegmentSizes",
                                  builder.getDenseI32ArrayAttr({1}))});
      },
      "Property conversion failed.");
}

TEST_F(OpsTest, LoadFromMixedOffsets) {
  auto layout = LayoutAttr::get(&ctx, {1, 16}, {1, 1});
  auto hint = CachePolicyAttr::get(&ctx, CachePolicy::CACHED);
  // The descriptor is built over the address with static sizes and strides, so its f16 elements
  // need no matching source type and no index operands are added.
  auto td = CreateNdDescOp::create(
      builder, loc, tdesc({8, 16}), address,
      {builder.getIndexAttr(8), builder.getIndexAttr(16)},
      {builder.getIndexAttr(16), builder.getIndexAttr(1)});
  // A null attribute means the property is absent. The offsets {i, 4} split into const_offsets
  // {kDynamic, 4} and the single operand `i`.
  auto load = LoadNdOp::create(
      builder, loc, VectorType::get({8, 16}, builder.getF16Type()), td,
      {i, builder.getIndexAttr(4)}, UnitAttr(), DenseI64ArrayAttr(), hint,
      CachePolicyAttr(), CachePolicyAttr(), layout);
  ASSERT_TRUE(succeeded(mlir::verify(load.getOperation())));
  EXPECT_EQ(load.getConstOffsets(), ArrayRef<int64_t>({kDynamic, 4}));
  ASSERT_EQ(load.getOffsets().size(), 1u);
  EXPECT_EQ(load.getOffsets()[0], i);
  SmallVector<OpFoldResult> offsets = load.getMixedOffsets();
  ASSERT_EQ(offsets.size(), 2u);
  EXPECT_EQ(dyn_cast<Value>(offsets[0]), i);
  EXPECT_EQ(getConstantIntValue(offsets[1]), 4);
  EXPECT_EQ(load.getL1Hint(), CachePolicy::CACHED);
  EXPECT_FALSE(load.getL2Hint().has_value());
  EXPECT_FALSE(load.getPacked());
  EXPECT_FALSE(load.getTranspose().has_value());

  // The anchor layout is the `layout` property.
  auto anchor = cast<AnchorLayoutInterface>(load.getOperation());
  EXPECT_EQ(anchor.getAnchorLayout(), layout);
  // Passing a null layout clears the property, so the interface can remove a layout as well as set
  // one.
  anchor.setAnchorLayout(DistributeLayoutAttr());
  EXPECT_FALSE(load.getLayoutAttr());
  EXPECT_FALSE(anchor.getAnchorLayout());
  anchor.setAnchorLayout(layout);
  EXPECT_EQ(load.getLayoutAttr(), layout);

  // One read of the default resource, tied to no value.
  EXPECT_EQ(effectKinds(load), std::vector<std::string>{"read"});
}

TEST_F(OpsTest, LoadFromIntegerOffsetsKeepsAttributeForms) {
  auto td = CreateNdDescOp::create(
      builder, loc, tdesc({16, 16}), address,
      {builder.getIndexAttr(16), builder.getIndexAttr(16)},
      {builder.getIndexAttr(16), builder.getIndexAttr(1)});
  // The packed result folds pairs of rows into a trailing dimension of 2. The 16x16 descriptor
  // holds 256 elements, and so does 8x16x2.
  auto packedTy = VectorType::get({8, 16, 2}, builder.getF16Type());
  auto hint = CachePolicyAttr::get(&ctx, CachePolicy::STREAMING);
  // `packed` is given as an attribute, like the other optional properties.
  auto load =
      LoadNdOp::create(builder, loc, packedTy, td, ValueRange{i},
                       ArrayRef<int64_t>{kDynamic, 16}, builder.getUnitAttr(),
                       DenseI64ArrayAttr(), CachePolicyAttr(), hint,
                       CachePolicyAttr(), DistributeLayoutAttr());
  ASSERT_TRUE(succeeded(mlir::verify(load.getOperation())));
  EXPECT_TRUE(load.getPacked());
  EXPECT_EQ(load.getConstOffsets(), ArrayRef<int64_t>({kDynamic, 16}));
  EXPECT_EQ(load.getL2Hint(), CachePolicy::STREAMING);
  EXPECT_FALSE(load.getL1Hint().has_value());

  ImplicitLocOpBuilder implicit(loc, builder);
  // This overload takes the result type as a TypeRange. The offsets are all static, so the operand
  // range is empty and const_offsets alone carries {0, 0}.
  auto plain = LoadNdOp::create(
      implicit, TypeRange{VectorType::get({16, 16}, builder.getF16Type())}, td,
      ValueRange{}, ArrayRef<int64_t>{0, 0}, UnitAttr(), DenseI64ArrayAttr(),
      CachePolicyAttr(), CachePolicyAttr(), CachePolicyAttr(),
      DistributeLayoutAttr());
  ASSERT_TRUE(succeeded(mlir::verify(plain.getOperation())));
  EXPECT_FALSE(plain.getPacked());
  // The accessor returns a bool, while the property itself is an attribute handle that stays null
  // when `packed` is absent.
  EXPECT_FALSE(plain.getProperties().packed);
}

TEST_F(OpsTest, AccessPropertiesPrintAsTheirDictionary) {
  // Every combination of the optional properties prints as the framework
  // prints the dictionary of those not elided: " <{...}>", or nothing.
  auto td = CreateNdDescOp::create(builder, loc, tdesc({8, 16}), memref);
  auto layout =
      LayoutAttr::get(&ctx, ArrayRef<int>{1, 16}, ArrayRef<int>{1, 1});
  auto hint = [&](CachePolicy policy) {
    return CachePolicyAttr::get(&ctx, policy);
  };
  // Compares the text between the offset list and the type with the framework's printing of the
  // same dictionary. With nothing to show, the expected text is still one space, so the closing
  // bracket is followed by two spaces before the colon.
  auto check = [&](Operation *op, DictionaryAttr props) {
    std::string text, expected = " ";
    llvm::raw_string_ostream os(text);
    // Local scope prints attributes in full instead of through aliases, so the text can match a
    // dictionary printed on its own. The combinations are not checked for validity, hence
    // assumeVerified.
    op->print(os, OpPrintingFlags().assumeVerified().useLocalScope());
    NamedAttrList shown(props);
    // The offsets already appear in the bracketed list, so the printer leaves them out of the
    // dictionary.
    shown.erase("const_offsets");
    if (!shown.empty()) {
      llvm::raw_string_ostream dict(expected);
      dict << '<' << shown.getDictionary(&ctx) << '>';
    }
    // The first bracket closes the offset list. Searching from the front matters because a printed
    // layout may contain brackets of its own.
    size_t open = text.find(']');
    ASSERT_NE(open, std::string::npos) << text;
    EXPECT_EQ(text.substr(open + 1, text.find(" : ", open) - open - 1),
              expected)
        << text;
  };
  // Each of the six optional properties has one bit, giving 2^6 = 64 cases. Mask 37, for example,
  // is 32 + 4 + 1 and sets the layout, l1_hint and `packed`.
  for (unsigned mask = 0; mask < 64; ++mask) {
    LoadNdOp::Properties props;
    props.const_offsets = builder.getDenseI64ArrayAttr({0, 0});
    if (mask & 1)
      props.packed = builder.getUnitAttr();
    if (mask & 2)
      props.transpose = builder.getDenseI64ArrayAttr({1, 0});
    if (mask & 4)
      props.l1_hint = hint(CachePolicy::CACHED);
    if (mask & 8)
      props.l2_hint = hint(CachePolicy::UNCACHED);
    if (mask & 16)
      props.l3_hint = hint(CachePolicy::STREAMING);
    if (mask & 32)
      props.layout = layout;
    auto load = LoadNdOp::create(builder, loc, TypeRange{vec.getType()},
                                 ValueRange{td}, props);
    // `check` uses a fatal assertion that leaves only the lambda, so the loop goes on after a
    // failure; the trace tells which mask it belonged to.
    SCOPED_TRACE("load_nd " + std::to_string(mask));
    check(load, dyn_cast_if_present<DictionaryAttr>(
                    LoadNdOp::getPropertiesAsAttr(&ctx, props)));
  }
  // Stores and prefetches share four optional properties, so 16 masks cover both. Mask 9 is 8 + 1
  // and sets the layout and l1_hint.
  for (unsigned mask = 0; mask < 16; ++mask) {
    StoreNdOp::Properties store;
    store.const_offsets = builder.getDenseI64ArrayAttr({0, 0});
    if (mask & 1)
      store.l1_hint = hint(CachePolicy::WRITE_BACK);
    if (mask & 2)
      store.l2_hint = hint(CachePolicy::UNCACHED);
    if (mask & 4)
      store.l3_hint = hint(CachePolicy::WRITE_THROUGH);
    if (mask & 8)
      store.layout = layout;
    // The prefetch reuses the attributes chosen for the store, including the write policies. That
    // is enough here, where the operations are printed but not verified.
    PrefetchNdOp::Properties prefetch;
    prefetch.const_offsets = store.const_offsets;
    prefetch.l1_hint = store.l1_hint;
    prefetch.l2_hint = store.l2_hint;
    prefetch.l3_hint = store.l3_hint;
    prefetch.layout = store.layout;
    SCOPED_TRACE("store_nd and prefetch_nd " + std::to_string(mask));
    check(StoreNdOp::create(builder, loc, TypeRange{}, ValueRange{vec, td},
                            store),
          dyn_cast_if_present<DictionaryAttr>(
              StoreNdOp::getPropertiesAsAttr(&ctx, store)));
    check(PrefetchNdOp::create(builder, loc, TypeRange{}, ValueRange{td},
                               prefetch),
          dyn_cast_if_present<DictionaryAttr>(
              PrefetchNdOp::getPropertiesAsAttr(&ctx, prefetch)));
  }
}

TEST_F(OpsTest, StoreAndPrefetchFromMixedOffsets) {
  auto td = CreateNdDescOp::create(
      builder, loc, tdesc({8, 16}), address,
      {builder.getIndexAttr(8), builder.getIndexAttr(16)},
      {builder.getIndexAttr(16), builder.getIndexAttr(1)});
  ImplicitLocOpBuilder implicit(loc, builder);
  // The operands are the vector, the descriptor and `j`, three in all. The static 0 stays in
  // const_offsets as {0, kDynamic}.
  auto store = StoreNdOp::create(
      implicit, vec, td, {builder.getIndexAttr(0), j},
      CachePolicyAttr::get(&ctx, CachePolicy::WRITE_BACK), CachePolicyAttr(),
      CachePolicyAttr(), DistributeLayoutAttr());
  ASSERT_TRUE(succeeded(mlir::verify(store.getOperation())));
  EXPECT_EQ(store.getConstOffsets(), ArrayRef<int64_t>({0, kDynamic}));
  EXPECT_EQ(store->getNumOperands(), 3u);
  EXPECT_EQ(store.getOffsetsMutable().size(), 1u);
  EXPECT_EQ(effectKinds(store), std::vector<std::string>{"write"});

  auto prefetch = PrefetchNdOp::create(
      builder, loc, td, {i, j}, CachePolicyAttr(), CachePolicyAttr(),
      CachePolicyAttr::get(&ctx, CachePolicy::STREAMING),
      DistributeLayoutAttr());
  ASSERT_TRUE(succeeded(mlir::verify(prefetch.getOperation())));
  EXPECT_EQ(prefetch.getConstOffsets(),
            ArrayRef<int64_t>({kDynamic, kDynamic}));
  EXPECT_EQ(prefetch.getMixedOffsets().size(), 2u);
  EXPECT_EQ(prefetch.getL3Hint(), CachePolicy::STREAMING);
  EXPECT_FALSE(isa<MemoryEffectOpInterface>(prefetch.getOperation()));

  // The typed builder stores what it is given; the verifier catches a list
  // that disagrees with the operands, and the accessors stay in bounds.
  auto bad = PrefetchNdOp::create(builder, loc, td, ValueRange{},
                                  ArrayRef<int64_t>{kDynamic, 0},
                                  CachePolicyAttr(), CachePolicyAttr(),
                                  CachePolicyAttr(), DistributeLayoutAttr());
  EXPECT_EQ(bad.getMixedOffsets().size(), 2u);
  std::vector<std::string> messages = diagnostics(
      [&] { EXPECT_TRUE(failed(mlir::verify(bad.getOperation()))); });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "'kordo.prefetch_nd' op expected 1 `offsets` "
                         "operands for the dynamic entries of "
                         "`const_offsets`, but got 0");
  // Printing it does not read past the operands either.
  std::string text;
  llvm::raw_string_ostream os(text);
  bad->print(os, OpPrintingFlags().assumeVerified());
  EXPECT_NE(text.find("kordo.prefetch_nd"), std::string::npos);
}

TEST_F(OpsTest, LenientAndStrictPropertyConversion) {
  auto dict = DictionaryAttr::get(
      &ctx,
      {builder.getNamedAttr("bogus", builder.getUnitAttr()),
       builder.getNamedAttr(
           "l1_hint", CachePolicyAttr::get(&ctx, CachePolicy::UNCACHED))});
  LoadNdOp::Properties props;
  // The lenient conversion skips the unknown key without a message and still picks up l1_hint. The
  // strict one below gets the same dictionary and fails on that key.
  std::vector<std::string> messages = diagnostics([&] {
    EXPECT_TRUE(succeeded(LoadNdOp::setPropertiesFromAttr(
        props, dict, [&]() { return emitError(loc); })));
  });
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(props.l1_hint, CachePolicyAttr::get(&ctx, CachePolicy::UNCACHED));
  EXPECT_FALSE(props.const_offsets);

  LoadNdOp::Properties strict;
  messages = diagnostics([&] {
    EXPECT_TRUE(failed(LoadNdOp::setPropertiesFromParsedAttr(
        strict, dict, [&]() { return emitError(loc); })));
  });
  // The framework writes the key as a string attribute, quoted.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "unknown key '\"bogus\"' when parsing properties dictionary");

  // The offsets are written in their list, so the strict conversion does not
  // know them as a key.
  auto withOffsets = DictionaryAttr::get(
      &ctx, {builder.getNamedAttr("const_offsets",
                                  builder.getDenseI64ArrayAttr({0}))});
  PrefetchNdOp::Properties prefetch;
  messages = diagnostics([&] {
    EXPECT_TRUE(failed(PrefetchNdOp::setPropertiesFromParsedAttr(
        prefetch, withOffsets, [&]() { return emitError(loc); })));
  });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "unknown key '\"const_offsets\"' when parsing "
                         "properties dictionary");

  // A value of the wrong kind fails; members before it keep their values.
  auto bad = DictionaryAttr::get(
      &ctx,
      {builder.getNamedAttr("const_offsets", builder.getDenseI64ArrayAttr({1})),
       builder.getNamedAttr("l2_hint", builder.getI32IntegerAttr(2))});
  // The integer attribute 2 is not accepted in place of a CachePolicyAttr. The failed conversion
  // is not rolled back, so a caller should not use the properties after a failure.
  StoreNdOp::Properties store;
  messages = diagnostics([&] {
    EXPECT_TRUE(failed(StoreNdOp::setPropertiesFromAttr(
        store, bad, [&]() { return emitError(loc); })));
  });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "Invalid attribute `l2_hint` in property conversion: 2 : i32");
  EXPECT_EQ(store.const_offsets, builder.getDenseI64ArrayAttr({1}));

  // Nothing set: no dictionary at all.
  EXPECT_FALSE(
      PrefetchNdOp::getPropertiesAsAttr(&ctx, PrefetchNdOp::Properties()));
}

// One prefetch gets its layout from the builder and the other through the interface setter.
// Attributes are uniqued within a context, so equal values share one handle, and comparing or
// hashing handles gives the same result for both routes.
TEST_F(OpsTest, PropertiesCompareAndHashByHandle) {
  auto layout = LayoutAttr::get(&ctx, {1, 16}, {1, 1});
  auto td = CreateNdDescOp::create(
      builder, loc, tdesc({8, 16}), address,
      {builder.getIndexAttr(8), builder.getIndexAttr(16)},
      {builder.getIndexAttr(16), builder.getIndexAttr(1)});
  auto a = PrefetchNdOp::create(builder, loc, td, {i, j}, CachePolicyAttr(),
                                CachePolicyAttr(), CachePolicyAttr(), layout);
  auto b = PrefetchNdOp::create(builder, loc, td, {i, j}, CachePolicyAttr(),
                                CachePolicyAttr(), CachePolicyAttr(),
                                DistributeLayoutAttr());
  cast<AnchorLayoutInterface>(b.getOperation()).setAnchorLayout(layout);
  EXPECT_TRUE(a.getProperties() == b.getProperties());
  EXPECT_EQ(PrefetchNdOp::computePropertiesHash(a.getProperties()),
            PrefetchNdOp::computePropertiesHash(b.getProperties()));
}

TEST_F(OpsTest, ReadOldFormatSegmentSizes) {
  {
    // The reader hands out the listed attributes in order. The two null ones leave the optional
    // lists absent, and the third supplies the counts as an array attribute.
    FakeBytecodeReader reader(
        &ctx, 5,
        {Attribute(), Attribute(), builder.getDenseI32ArrayAttr({1, 2})});
    OperationState state(loc, CreateNdDescOp::getOperationName());
    ASSERT_TRUE(succeeded(CreateNdDescOp::readProperties(reader, state)));
    // The state keeps its properties as untyped storage, so the cast must name the properties of
    // the same operation that readProperties was called on.
    auto &props = *state.getRawProperties().as<CreateNdDescOp::Properties *>();
    // A shorter array fills the leading counts.
    EXPECT_EQ(ArrayRef<int32_t>(props.operandSegmentSizes),
              ArrayRef<int32_t>({1, 2, 0}));
  }
  // Four counts do not fit the three groups and are rejected. Too few are accepted on this path,
  // {1, 2} becoming {1, 2, 0}, whereas the dictionary conversion in CreateCountsFromDictionary
  // refuses two.
  FakeBytecodeReader reader(
      &ctx, 5,
      {Attribute(), Attribute(), builder.getDenseI32ArrayAttr({1, 0, 0, 0})});
  OperationState state(loc, CreateNdDescOp::getOperationName());
  std::vector<std::string> messages = diagnostics([&] {
    EXPECT_TRUE(failed(CreateNdDescOp::readProperties(reader, state)));
  });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "size mismatch for operand/result_segment_size");
}

TEST_F(OpsTest, ReadPropertiesOfWrongKind) {
  // The offsets are read first and are valid, so the failure comes from the next attribute, where
  // a cache policy is expected and an integer is found.
  FakeBytecodeReader reader(
      &ctx, 6,
      {builder.getDenseI64ArrayAttr({0, 0}), builder.getI64IntegerAttr(1)});
  OperationState state(loc, LoadNdOp::getOperationName());
  std::vector<std::string> messages = diagnostics(
      [&] { EXPECT_TRUE(failed(LoadNdOp::readProperties(reader, state))); });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "expected mlir::kordo::CachePolicyAttr, but got: 1 : i64");

  // The three null hints are accepted because those properties are optional. Reading therefore
  // reaches the fifth attribute, the layout, where a unit attribute does not implement the
  // required interface.
  FakeBytecodeReader layoutReader(&ctx, 6,
                                  {builder.getDenseI64ArrayAttr({0}),
                                   Attribute(), Attribute(), Attribute(),
                                   builder.getUnitAttr()});
  OperationState prefetch(loc, PrefetchNdOp::getOperationName());
  messages = diagnostics([&] {
    EXPECT_TRUE(failed(PrefetchNdOp::readProperties(layoutReader, prefetch)));
  });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "expected mlir::kordo::DistributeLayoutAttr, but got: unit");
}

} // namespace
