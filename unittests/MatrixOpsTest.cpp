//===- MatrixOpsTest.cpp - matrix and conversion ops ------------*- C++ -*-===//
#include "Kordo/IR/Kordo.h"
#include "TestSupport.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/ImplicitLocOpBuilder.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Interfaces/SideEffectInterfaces.h"

#include "gtest/gtest.h"

using namespace mlir;
using namespace mlir::kordo;
using namespace kordo_test;

namespace {

// Exercises the matrix and conversion operations of the Kordo dialect through their C++ API:
// registration, builders, verifiers, property conversion, bytecode reading and printing.
// GoogleTest makes a new fixture per test, so a test starts with its own context, module and
// function, whose block arguments serve as typed operands. Tests create operations through the
// shared builder, change or verify them, and compare the diagnostics captured from the context
// with expected text. Several tests skip the operation and work on bare property records, filled
// from dictionaries or from a fake bytecode reader that hands out a given list of attributes.
class MatrixOpsTest : public ::testing::Test {
protected:
  // The builder and location take the context by address, so they rely on ctx being initialized
  // before them. The body runs in dependency order: dialects, module, function body, then the
  // arguments and layouts that need them.
  MatrixOpsTest() : builder(&ctx), loc(UnknownLoc::get(&ctx)) {
    // Loading comes before the first use of the dialects, because a context can only create
    // operations and attributes of dialects it has loaded.
    ctx.loadDialect<KordoDialect, func::FuncDialect>();
    module = ModuleOp::create(loc);
    body = addTestFunction(*module, builder);
    f8 = Float8E4M3FNType::get(&ctx);
    e8 = Float8E8M0FNUType::get(&ctx);
    // The shapes form valid products: 8x16 times 16x16 gives the 8x16 of c, and so does 8x32 times
    // 32x16 for the mxA and mxB pair. Keep the order of these calls: c is the third argument
    // added, and the printing test looks for it as %arg2.
    a = arg({8, 16}, builder.getF16Type());
    b = arg({16, 16}, builder.getF16Type());
    c = arg({8, 16}, builder.getF32Type());
    mxA = arg({8, 32}, f8);
    mxB = arg({32, 16}, f8);
    // One scale covers a full row of mxA (8x1) or a full column of mxB (1x16).
    scaleA = arg({8, 1}, e8);
    scaleB = arg({1, 16}, e8);
    laneLayout = LayoutAttr::get(&ctx, {1, 16}, {1, 1});
    // Differs from laneLayout only in the second list. Attributes are uniqued in the context, so
    // this is enough to make the two compare unequal.
    otherLayout = LayoutAttr::get(&ctx, {1, 16}, {2, 1});
  }

  VectorType vec(ArrayRef<int64_t> shape, Type elem) {
    return VectorType::get(shape, elem);
  }
  // Appends a new block argument, so the value belongs to body and stays there for the rest of the
  // test.
  Value arg(ArrayRef<int64_t> shape, Type elem) {
    return body->addArgument(vec(shape, elem), loc);
  }

  /// The messages of verifying `op`, which must fail.
  std::vector<std::string> verifyFailure(Operation *op) {
    // The check inside the lambda is non-fatal, so the messages come back even if verification
    // unexpectedly succeeds. Callers therefore assert the number of messages before they index the
    // vector.
    return diagnosticsOf(ctx, [&] { EXPECT_TRUE(failed(mlir::verify(op))); });
  }

  // Declared first so that it is built before the members that refer to it and destroyed after the
  // module, whose operations and types live in it.
  MLIRContext ctx;
  OpBuilder builder;
  Location loc;
  // Owns the IR: operations that a test doesn't erase itself are destroyed with the module at
  // teardown.
  OwningOpRef<ModuleOp> module;
  // Not owned; points into the module and is valid as long as the module is.
  Block *body;
  Type f8, e8;
  Value a, b, c, mxA, mxB, scaleA, scaleB;
  DistributeLayoutAttr laneLayout, otherLayout;
};

TEST_F(MatrixOpsTest, Registration) {
  struct Expected {
    StringRef name;
    // Compared element by element, so the order counts. The names are in alphabetical order, which
    // for kordo.dpas_mx isn't the order in which its builder takes the layouts.
    std::vector<StringRef> attrs;
    // The speculatable flag is checked twice below, against the interface and against the trait
    // that implements it.
    bool bytecode, speculatable, effects, anchor;
  };
  // Two rows differ from the pattern: convert_layout isn't speculatable, and truncf, which has no
  // attributes of its own, has neither the bytecode interface nor an anchor layout.
  for (const Expected &e : {
           Expected{"kordo.dpas",
                    {"layout_a", "layout_b", "layout_cd"},
                    true,
                    true,
                    true,
                    true},
           Expected{"kordo.dpas_mx",
                    {"layout_a", "layout_a_scale", "layout_b", "layout_b_scale",
                     "layout_cd", "operandSegmentSizes"},
                    true,
                    true,
                    true,
                    true},
           Expected{"kordo.convert_layout",
                    {"input_layout", "target_layout"},
                    true,
                    false,
                    true,
                    true},
           Expected{"kordo.truncf", {}, false, true, true, false},
       }) {
    std::optional<RegisteredOperationName> info =
        RegisteredOperationName::lookup(e.name, &ctx);
    // Fatal, because the lines below dereference the optional. It also ends the test before the
    // unchecked lookups after the loop could run on a missing name.
    ASSERT_TRUE(info.has_value()) << e.name.str();
    EXPECT_EQ(attributeNames(*info), e.attrs) << e.name.str();
    EXPECT_EQ(info->hasInterface<BytecodeOpInterface>(), e.bytecode)
        << e.name.str();
    EXPECT_EQ(info->hasInterface<ConditionallySpeculatable>(), e.speculatable)
        << e.name.str();
    EXPECT_EQ(info->hasTrait<OpTrait::AlwaysSpeculatableImplTrait>(),
              e.speculatable)
        << e.name.str();
    EXPECT_EQ(info->hasInterface<MemoryEffectOpInterface>(), e.effects)
        << e.name.str();
    EXPECT_EQ(info->hasInterface<AnchorLayoutInterface>(), e.anchor)
        << e.name.str();
    // None of the four infers its result type, which is why the builders in the tests below are
    // given one.
    EXPECT_FALSE(info->hasInterface<InferTypeOpInterface>()) << e.name.str();
  }
  auto info = [&](StringRef name) {
    return *RegisteredOperationName::lookup(name, &ctx);
  };
  // With a single optional operand, the operand count alone tells whether the accumulator is
  // there: two or three. Three optional operands in dpas_mx would leave that ambiguous, so it
  // carries the size of each group.
  EXPECT_TRUE(
      info("kordo.dpas").hasTrait<OpTrait::AtLeastNOperands<2>::Impl>());
  EXPECT_FALSE(
      info("kordo.dpas").hasTrait<OpTrait::AttrSizedOperandSegments>());
  EXPECT_TRUE(
      info("kordo.dpas_mx").hasTrait<OpTrait::AttrSizedOperandSegments>());
  EXPECT_TRUE(info("kordo.convert_layout")
                  .hasTrait<OpTrait::OneTypedResult<Type>::Impl>());
  EXPECT_TRUE(info("kordo.truncf")
                  .hasTrait<OpTrait::OneTypedResult<VectorType>::Impl>());
  EXPECT_TRUE(info("kordo.truncf").hasTrait<OpTrait::OneOperand>());
}

TEST_F(MatrixOpsTest, DpasBuilders) {
  ImplicitLocOpBuilder implicit(loc, builder);
  // A null Value stands for an absent accumulator and a null attribute for an unset layout;
  // neither is stored as an operand or dictionary entry.
  auto plain = DpasOp::create(builder, loc, c.getType(), a, b, Value(),
                              DistributeLayoutAttr(), DistributeLayoutAttr(),
                              DistributeLayoutAttr());
  // The implicit builder supplies the location itself. Layout B differs from the other two, so a
  // mix-up between B and its neighbors would show in the getters.
  auto full = DpasOp::create(implicit, TypeRange{c.getType()}, a, b, c,
                             laneLayout, otherLayout, laneLayout);
  for (DpasOp op : {plain, full})
    ASSERT_TRUE(succeeded(mlir::verify(op))) << op;

  EXPECT_EQ(plain->getNumOperands(), 2u);
  EXPECT_FALSE(plain.getAcc());
  EXPECT_TRUE(plain.getAccMutable().empty());
  EXPECT_FALSE(plain.getLayoutA().has_value());
  EXPECT_FALSE(plain.getLayoutCdAttr());
  // With no layout set the conversion yields a null attribute, not an empty dictionary.
  EXPECT_FALSE(DpasOp::getPropertiesAsAttr(&ctx, plain.getProperties()));

  EXPECT_EQ(full.getAcc(), c);
  EXPECT_EQ(full.getLayoutAAttr(), laneLayout);
  // This getter returns an optional, while the Attr form above returns the attribute itself, null
  // if unset.
  EXPECT_EQ(full.getLayoutB(), otherLayout);
  EXPECT_EQ(full.getLayoutCd(), laneLayout);
  DpasOpAdaptor adaptor(full);
  EXPECT_EQ(adaptor.getLayoutB(), otherLayout);
  EXPECT_TRUE(succeeded(adaptor.verify(loc)));

  // The anchor is the layout of the result, and only that one changes.
  auto anchor = cast<AnchorLayoutInterface>(full.getOperation());
  EXPECT_EQ(anchor.getAnchorLayout(), laneLayout);
  anchor.setAnchorLayout(otherLayout);
  EXPECT_EQ(full.getLayoutCdAttr(), otherLayout);
  EXPECT_EQ(full.getLayoutAAttr(), laneLayout);
  // Setting a null anchor unsets the layout instead of storing a null value in the optional.
  anchor.setAnchorLayout(DistributeLayoutAttr());
  EXPECT_FALSE(full.getLayoutCd().has_value());
  EXPECT_FALSE(
      cast<AnchorLayoutInterface>(plain.getOperation()).getAnchorLayout());

  EXPECT_TRUE(isPure(full));
  EXPECT_EQ(
      cast<ConditionallySpeculatable>(full.getOperation()).getSpeculatability(),
      Speculation::Speculatable);

  // Erasing the accumulator through its range leaves the two-operand form.
  full.getAccMutable().clear();
  EXPECT_EQ(full->getNumOperands(), 2u);
  EXPECT_FALSE(full.getAcc());
}

// The matrices, accumulator and result are fixed-length vectors of rank 1 to
// 4 of exactly the 25 element types.
TEST_F(MatrixOpsTest, DpasOperandTypes) {
  // Signedness matters, not just width: si1 and ui64 pass while si4 and ui4 fail, although
  // signless i4 passes. The rejected shapes cover rank 5, rank 0, a scalable dimension and a plain
  // scalar.
  const std::pair<const char *, bool> types[] = {
      {"vector<8xi1>", true},
      {"vector<8xi4>", true},
      {"vector<8xsi1>", true},
      {"vector<8xui64>", true},
      {"vector<8xf4E2M1FN>", true},
      {"vector<8xf8E8M0FNU>", true},
      {"vector<8xtf32>", true},
      {"vector<1x1x8x8xbf16>", true},
      {"vector<8xsi4>", false},
      {"vector<8xui4>", false},
      {"vector<8xi2>", false},
      {"vector<8xi128>", false},
      {"vector<8xindex>", false},
      {"vector<8xf8E4M3>", false},
      {"vector<8xf80>", false},
      {"vector<1x1x1x8x8xbf16>", false},
      {"vector<[8]xf16>", false},
      {"vector<f16>", false},
      {"f16", false}};
  for (auto [text, valid] : types) {
    SCOPED_TRACE(text);
    Type type = parseType(text, &ctx);
    ASSERT_TRUE(type);
    // One value serves as both A and B, and its type is also the result type, so an invalid type
    // is wrong in several places at once. Verification stops at the first, hence the single
    // message about operand #0.
    Value v = body->addArgument(type, loc);
    auto op = DpasOp::create(builder, loc, type, v, v, Value(),
                             DistributeLayoutAttr(), DistributeLayoutAttr(),
                             DistributeLayoutAttr());
    // Uses the collector that expects neither outcome, since the table mixes valid and invalid
    // types.
    std::vector<std::string> messages = verifyMessages(op);
    // Erased before the checks so that the operation is gone on every path out of the iteration,
    // including the early continue.
    op->erase();
    if (valid) {
      // The streamed message is evaluated only when the check fails, so front() isn't called on an
      // empty vector.
      EXPECT_TRUE(messages.empty()) << messages.front();
      continue;
    }
    ASSERT_EQ(messages.size(), 1u);
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test. The rest of the message, the list of element types, isn't compared.
    EXPECT_EQ(messages[0].rfind("'kordo.dpas' op operand #0 must be "
                                "fixed-length vector of ",
                                0),
              0u)
        << messages[0];
  }
}

// The generic builder sorts a flat attribute list: names the operation knows move into its
// properties, and the others stay in the discardable dictionary.
TEST_F(MatrixOpsTest, DpasGenericBuilderKeepsUnknownNamesDiscardable) {
  auto op =
      DpasOp::create(builder, loc, TypeRange{c.getType()}, ValueRange{a, b},
                     {builder.getNamedAttr("layout_b", otherLayout),
                      builder.getNamedAttr("t.a", builder.getUnitAttr())});
  EXPECT_EQ(op.getLayoutBAttr(), otherLayout);
  EXPECT_TRUE(op->hasAttr("t.a"));
  EXPECT_TRUE(op->getDiscardableAttr("t.a"));
  // Looked up as discardable, layout_b is absent, because it now lives in the properties and must
  // not be stored in both places.
  EXPECT_FALSE(op->getDiscardableAttr("layout_b"));
  NamedAttrList inherent;
  DpasOp::populateInherentAttrs(&ctx, op.getProperties(), inherent);
  // Only set layouts are listed, so the unset layout_a and layout_cd add no entry.
  ASSERT_EQ(inherent.getAttrs().size(), 1u);
  EXPECT_EQ(inherent.begin()->getName(), "layout_b");
}

TEST_F(MatrixOpsTest, DpasMxBuildersCountPresentOperands) {
  struct Case {
    bool acc, sa, sb;
    // One count per operand group, in the order A, B, accumulator, scale of A, scale of B.
    std::array<int32_t, 5> counts;
  };
  // The second case leaves a gap: with an accumulator and only the scale of B, the counts are 1,
  // 1, 1, 0, 1 and the four operands put scaleB at index 3. Only the counts tell that it isn't the
  // scale of A.
  for (const Case &k : {Case{false, false, false, {1, 1, 0, 0, 0}},
                        Case{true, false, true, {1, 1, 1, 0, 1}},
                        Case{false, true, false, {1, 1, 0, 1, 0}},
                        Case{true, true, true, {1, 1, 1, 1, 1}}}) {
    auto op = DpasMxOp::create(builder, loc, c.getType(), mxA, mxB,
                               k.acc ? c : Value(), k.sa ? scaleA : Value(),
                               k.sb ? scaleB : Value(), DistributeLayoutAttr(),
                               DistributeLayoutAttr(), DistributeLayoutAttr(),
                               DistributeLayoutAttr(), DistributeLayoutAttr());
    EXPECT_EQ(op.getProperties().operandSegmentSizes, k.counts);
    EXPECT_TRUE(succeeded(mlir::verify(op))) << op;
    // An absent group has to read back as a null value, not as the operand of a neighboring group.
    EXPECT_EQ(op.getScaleB(), k.sb ? scaleB : Value());
    EXPECT_EQ(op.getScaleA(), k.sa ? scaleA : Value());
    // Asked only when the operand is there, since an absent one has no value to take a type from.
    if (k.sb)
      EXPECT_EQ(op.getScaleBType(), scaleB.getType());
  }

  // The layouts come in declaration order and go to their own members.
  auto d = [&](int n) -> DistributeLayoutAttr {
    // Gives a different layout for each n, so a layout stored in the wrong member can't go
    // unnoticed.
    return LayoutAttr::get(&ctx, {1, n}, {1, 1});
  };
  ImplicitLocOpBuilder implicit(loc, builder);
  // The builder takes both scale layouts after layout_cd, so d(3) is the result's layout and d(4)
  // belongs to the scale of A.
  auto op = DpasMxOp::create(implicit, TypeRange{c.getType()}, mxA, mxB, c,
                             scaleA, scaleB, d(1), d(2), d(3), d(4), d(5));
  EXPECT_EQ(op.getLayoutAAttr(), d(1));
  EXPECT_EQ(op.getLayoutBAttr(), d(2));
  EXPECT_EQ(op.getLayoutCdAttr(), d(3));
  EXPECT_EQ(op.getLayoutAScaleAttr(), d(4));
  EXPECT_EQ(op.getLayoutBScale(), d(5));
  EXPECT_EQ(cast<AnchorLayoutInterface>(op.getOperation()).getAnchorLayout(),
            d(3));
  DpasMxOpAdaptor adaptor(op);
  EXPECT_EQ(adaptor.getLayoutAScale(), d(4));
  // The pair is start and length. Group 4 starts after four groups of one operand each, so at
  // 1+1+1+1 = 4.
  EXPECT_EQ(adaptor.getODSOperandIndexAndLength(4), std::make_pair(4u, 1u));
  EXPECT_TRUE(succeeded(adaptor.verify(loc)));
  EXPECT_TRUE(isPure(op));

  // Changing a group's range changes its count.
  op.getAccMutable().clear();
  EXPECT_EQ(op.getProperties().operandSegmentSizes,
            (std::array<int32_t, 5>{1, 1, 0, 1, 1}));
  // Without the accumulator the scale of A moves up: its start is now 1+1+0 = 2.
  EXPECT_EQ(op.getODSOperandIndexAndLength(3), std::make_pair(2u, 1u));
  op.getScaleAMutable().clear();
  op.getScaleBMutable().clear();
  EXPECT_EQ(op.getProperties().operandSegmentSizes,
            (std::array<int32_t, 5>{1, 1, 0, 0, 0}));
  // Appending to an empty group inserts at the place where the group would start, here 1+1+0+0 =
  // 2, and raises its count. Otherwise the getter below would still see an absent scale.
  op.getScaleBMutable().append(ValueRange{scaleB});
  EXPECT_EQ(op.getScaleB(), scaleB);
  EXPECT_EQ(op->getNumOperands(), 3u);
}

TEST_F(MatrixOpsTest, DpasMxRejectsOtherCountsForAAndB) {
  // Counts that add up to the operands but give A or B none or two: each is
  // reported before B is looked up.
  struct Case {
    // The sum equals the number of operands in each row, so a check of the total alone would pass.
    // What fails is the count of a single group.
    std::array<int32_t, 5> counts;
    std::vector<Value> operands;
    const char *message;
  };
  for (const Case &k :
       {Case{{0, 2, 0, 0, 0},
             {mxA, mxB},
             "'kordo.dpas_mx' op operand group starting at #0 requires 1 "
             "element, but found 0"},
        Case{{2, 0, 0, 0, 0},
             {mxA, mxB},
             "'kordo.dpas_mx' op operand group starting at #0 requires 1 "
             "element, but found 2"},
        Case{{1, 0, 0, 0, 1},
             {mxA, scaleB},
             "'kordo.dpas_mx' op operand group starting at #1 requires 1 "
             "element, but found 0"},
        Case{{1, 2, 0, 0, 0},
             {mxA, mxB, mxB},
             "'kordo.dpas_mx' op operand group starting at #1 requires 1 "
             "element, but found 2"}}) {
    // Passing a property record directly stores the counts as they are, with no attribute
    // conversion in between that could refuse them.
    DpasMxOp::Properties props;
    props.operandSegmentSizes = k.counts;
    auto op = DpasMxOp::create(builder, loc, TypeRange{c.getType()},
                               ValueRange(k.operands), props);
    // One message is expected even where both A and B have a wrong count, as in 0, 2: the first
    // bad group ends the verification.
    std::vector<std::string> messages = verifyFailure(op);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], k.message);
    op->erase();
  }
}

TEST_F(MatrixOpsTest, DpasMxPropertyConversions) {
  auto dict = [&](ArrayRef<NamedAttribute> entries) {
    return DictionaryAttr::get(&ctx, entries);
  };
  auto counts = [&](ArrayRef<int32_t> values) {
    return builder.getDenseI32ArrayAttr(values);
  };
  // The conversions call this to start a diagnostic, which diagnosticsOf then collects from the
  // context.
  auto emit = [&]() { return emitError(loc); };

  // The older name converts alike; the current one wins over it.
  DpasMxOp::Properties props;
  // The same record is passed through the whole test, so later expectations depend on what earlier
  // calls left in it. This one sets the counts and layout_a_scale.
  ASSERT_TRUE(succeeded(DpasMxOp::setPropertiesFromAttr(
      props,
      dict({builder.getNamedAttr("operand_segment_sizes",
                                 counts({1, 1, 0, 0, 1})),
            builder.getNamedAttr("layout_a_scale", laneLayout)}),
      emit)));
  EXPECT_EQ(props.operandSegmentSizes, (std::array<int32_t, 5>{1, 1, 0, 0, 1}));
  EXPECT_EQ(props.layout_a_scale, laneLayout);
  ASSERT_TRUE(succeeded(DpasMxOp::setPropertiesFromAttr(
      props,
      dict(
          {builder.getNamedAttr("operandSegmentSizes", counts({1, 1, 1, 0, 0})),
           builder.getNamedAttr("operand_segment_sizes",
                                counts({1, 1, 0, 1, 0}))}),
      emit)));
  EXPECT_EQ(props.operandSegmentSizes, (std::array<int32_t, 5>{1, 1, 1, 0, 0}));
  // Absent keys leave the members as they were.
  EXPECT_EQ(props.layout_a_scale, laneLayout);

  // A wrong count fails after the layouts were converted.
  std::vector<std::string> messages = diagnosticsOf(ctx, [&] {
    // A failed conversion isn't rolled back. layout_b keeps its new value, while the counts stay
    // at 1, 1, 1, 0, 0 because two entries can't fill five.
    EXPECT_TRUE(failed(DpasMxOp::setPropertiesFromAttr(
        props,
        dict({builder.getNamedAttr("layout_b", otherLayout),
              builder.getNamedAttr("operandSegmentSizes", counts({1, 1}))}),
        emit)));
  });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "for `operandSegmentSizes`: size mismatch in "
                         "attribute conversion: 2 vs 5");
  EXPECT_EQ(props.layout_b, otherLayout);
  EXPECT_EQ(props.operandSegmentSizes, (std::array<int32_t, 5>{1, 1, 1, 0, 0}));
  messages = diagnosticsOf(ctx, [&] {
    // An array attribute is the wrong kind for a layout, and the message prints the value that was
    // refused.
    EXPECT_TRUE(failed(DpasMxOp::setPropertiesFromAttr(
        props, dict({builder.getNamedAttr("layout_cd", counts({1}))}), emit)));
  });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "Invalid attribute `layout_cd` in property conversion: "
            "array<i32: 1>");

  // The counts are always in the dictionary and among the inherent
  // attributes, after the set layouts.
  auto asDict = cast<DictionaryAttr>(
      DpasMxOp::getPropertiesAsAttr(&ctx, DpasMxOp::Properties()));
  // Unlike kordo.dpas with nothing set, an empty record here still gives a dictionary, since the
  // counts have no unset state and start as zeros.
  ASSERT_EQ(asDict.size(), 1u);
  EXPECT_EQ(asDict.get("operandSegmentSizes"), counts({0, 0, 0, 0, 0}));
  NamedAttrList inherent;
  DpasMxOp::populateInherentAttrs(&ctx, props, inherent);
  std::vector<StringRef> names;
  for (NamedAttribute entry : inherent)
    names.push_back(entry.getName().getValue());
  // layout_a_scale comes from the first conversion and layout_b from the one that failed on its
  // counts; the three unset layouts are left out.
  EXPECT_EQ(names, (std::vector<StringRef>{"layout_a_scale", "layout_b",
                                           "operandSegmentSizes"}));

  // Inherent attributes by name.
  for (StringRef name : {"operandSegmentSizes", "operand_segment_sizes"})
    EXPECT_EQ(DpasMxOp::getInherentAttr(&ctx, props, name),
              std::optional<Attribute>(counts({1, 1, 1, 0, 0})));
  // A known but unset name gives an optional that holds a null attribute. An unknown name, as in
  // the next check, gives an empty optional, so callers can tell the two apart.
  EXPECT_EQ(DpasMxOp::getInherentAttr(&ctx, props, "layout_cd"),
            std::optional<Attribute>(Attribute()));
  EXPECT_FALSE(DpasMxOp::getInherentAttr(&ctx, props, "layout").has_value());
  DpasMxOp::setInherentAttr(props, "operand_segment_sizes",
                            counts({1, 1, 0, 0, 0}));
  EXPECT_EQ(props.operandSegmentSizes, (std::array<int32_t, 5>{1, 1, 0, 0, 0}));
  // This setter has no way to report an error. Counts of the wrong size are ignored and leave the
  // old ones in place, whereas a layout of the wrong kind, below, resets the member to null.
  DpasMxOp::setInherentAttr(props, "operandSegmentSizes", counts({1, 1, 1}));
  EXPECT_EQ(props.operandSegmentSizes, (std::array<int32_t, 5>{1, 1, 0, 0, 0}));
  DpasMxOp::setInherentAttr(props, "layout_b", builder.getUnitAttr());
  EXPECT_FALSE(props.layout_b);

  // Inherent attributes in a list are checked in the order of their names.
  NamedAttrList list;
  // Both entries are invalid and layout_b_scale is added first, yet the error names layout_a. The
  // first failure ends the check.
  list.append("layout_b_scale", builder.getUnitAttr());
  list.append("layout_a", builder.getUnitAttr());
  messages = diagnosticsOf(ctx, [&] {
    // The registered name is needed because it holds the attribute names that the check looks up.
    EXPECT_TRUE(failed(DpasMxOp::verifyInherentAttrs(
        *RegisteredOperationName::lookup("kordo.dpas_mx", &ctx), list, emit)));
  });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "attribute 'layout_a' failed to satisfy constraint: "
                         "DistributeLayoutAttr instance");
}

TEST_F(MatrixOpsTest, PropertiesCompareAndHashByAttribute) {
  auto x =
      DpasMxOp::create(builder, loc, c.getType(), mxA, mxB, c, Value(), Value(),
                       laneLayout, DistributeLayoutAttr(), otherLayout,
                       DistributeLayoutAttr(), DistributeLayoutAttr());
  auto y = DpasMxOp::create(builder, loc, c.getType(), mxA, mxB, c, Value(),
                            Value(), laneLayout, DistributeLayoutAttr(),
                            DistributeLayoutAttr(), DistributeLayoutAttr(),
                            DistributeLayoutAttr());
  // Brings y to the same layouts as x by way of the setter, so equality can depend only on the
  // stored values and not on how they got there.
  cast<AnchorLayoutInterface>(y.getOperation()).setAnchorLayout(otherLayout);
  EXPECT_TRUE(x.getProperties() == y.getProperties());
  EXPECT_EQ(DpasMxOp::computePropertiesHash(x.getProperties()),
            DpasMxOp::computePropertiesHash(y.getProperties()));
  // The counts take part.
  y.getAccMutable().clear();
  // The layouts still match; only the accumulator count differs, 1 in x against 0 in y.
  EXPECT_FALSE(x.getProperties() == y.getProperties());
  EXPECT_NE(DpasMxOp::computePropertiesHash(x.getProperties()),
            DpasMxOp::computePropertiesHash(y.getProperties()));

  // Records with nothing set are equal.
  EXPECT_EQ(DpasOp::computePropertiesHash(DpasOp::Properties()),
            DpasOp::computePropertiesHash(DpasOp::Properties()));
  EXPECT_TRUE(DpasOp::Properties() == DpasOp::Properties());
}

TEST_F(MatrixOpsTest, DpasMxReadsOldSegmentArrays) {
  // Five absent layouts, then the counts as an array (bytecode before 6).
  auto read = [&](Attribute counts, DpasMxOp::Properties &props) {
    // The reader reports version 5 and hands out its attributes in order, so the position in the
    // list decides which member receives which attribute.
    FakeBytecodeReader reader(&ctx, 5,
                              {Attribute(), Attribute(), Attribute(),
                               Attribute(), Attribute(), counts});
    // The state owns the property record that the read creates, so the record has to be copied out
    // before the lambda returns.
    OperationState state(loc, DpasMxOp::getOperationName());
    LogicalResult result = DpasMxOp::readProperties(reader, state);
    // Runs after a failed read too, which relies on readProperties creating the record before it
    // reads the first attribute.
    props = *state.getRawProperties().as<DpasMxOp::Properties *>();
    return result;
  };
  DpasMxOp::Properties props;
  // An array shorter than five is accepted and the remaining counts are zero: 1, 1, 1 becomes 1,
  // 1, 1, 0, 0.
  ASSERT_TRUE(succeeded(read(builder.getDenseI32ArrayAttr({1, 1, 1}), props)));
  EXPECT_EQ(props.operandSegmentSizes, (std::array<int32_t, 5>{1, 1, 1, 0, 0}));

  std::vector<std::string> messages = diagnosticsOf(ctx, [&] {
    // Six entries don't fit the five groups. This is an error even though the last ones are zero.
    EXPECT_TRUE(
        failed(read(builder.getDenseI32ArrayAttr({1, 1, 0, 0, 0, 0}), props)));
  });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "size mismatch for operand/result_segment_size");

  // The array is required, and of its kind.
  messages = diagnosticsOf(
      ctx, [&] { EXPECT_TRUE(failed(read(Attribute(), props))); });
  // The null attribute that is fine for the five optional layouts is an error in the position of
  // the counts.
  EXPECT_EQ(messages, std::vector<std::string>{"attribute missing"});
  messages = diagnosticsOf(ctx, [&] {
    EXPECT_TRUE(failed(read(builder.getDenseI64ArrayAttr({1, 1}), props)));
  });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "expected mlir::detail::DenseArrayAttrImpl<int32_t>, "
                         "but got: array<i64: 1, 1>");

  // A layout member of another kind stops the read.
  FakeBytecodeReader reader(&ctx, 6,
                            {laneLayout, builder.getI32IntegerAttr(3)});
  // Two attributes are enough for the reader here, because the read stops at the second one and
  // asks for no more.
  OperationState state(loc, DpasMxOp::getOperationName());
  messages = diagnosticsOf(ctx, [&] {
    EXPECT_TRUE(failed(DpasMxOp::readProperties(reader, state)));
  });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "expected mlir::kordo::DistributeLayoutAttr, but got: 3 : i32");
  // Members read before the failure keep their values, so a failed read leaves a partly filled
  // record.
  EXPECT_EQ(state.getRawProperties().as<DpasMxOp::Properties *>()->layout_a,
            laneLayout);
}

// Null entries still take up a position: the layout in the middle has to land in layout_b with its
// neighbors unset. There are no counts to read for this operation.
TEST_F(MatrixOpsTest, DpasReadsOptionalLayouts) {
  FakeBytecodeReader reader(&ctx, 6, {Attribute(), otherLayout, Attribute()});
  OperationState state(loc, DpasOp::getOperationName());
  ASSERT_TRUE(succeeded(DpasOp::readProperties(reader, state)));
  auto &props = *state.getRawProperties().as<DpasOp::Properties *>();
  EXPECT_FALSE(props.layout_a);
  EXPECT_EQ(props.layout_b, otherLayout);
  EXPECT_FALSE(props.layout_cd);
}

using MatrixOpsDeathTest = MatrixOpsTest;

// The generic builder returns an operation and can't report failure, so counts that don't convert,
// two entries for five groups, end the process. The DeathTest suffix makes GoogleTest run this
// suite before the others.
TEST_F(MatrixOpsDeathTest, DpasMxGenericBuilderStopsOnBadCounts) {
  // This style runs the test binary again for the child process instead of only forking, which
  // matters when the process may already have threads, as with an MLIR context.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        DpasMxOp::create(
            builder, loc, TypeRange{c.getType()}, ValueRange{mxA, mxB},
            {builder.getNamedAttr("operandSegmentSizes",
                                  builder.getDenseI32ArrayAttr({1, 1}))});
      },
      "Property conversion failed.");
}

TEST_F(MatrixOpsTest, ConvertLayoutBuilders) {
  auto op = ConvertLayoutOp::create(builder, loc, c.getType(), c, laneLayout,
                                    otherLayout);
  ASSERT_TRUE(succeeded(mlir::verify(op)));
  EXPECT_EQ(op.getInputLayout(), laneLayout);
  EXPECT_EQ(op.getTargetLayoutAttr(), otherLayout);
  EXPECT_EQ(op.getType(), c.getType());
  ConvertLayoutOpAdaptor adaptor(op);
  EXPECT_EQ(adaptor.getTargetLayout(), otherLayout);
  EXPECT_TRUE(succeeded(adaptor.verify(loc)));

  // The anchor is the target layout.
  auto anchor = cast<AnchorLayoutInterface>(op.getOperation());
  EXPECT_EQ(anchor.getAnchorLayout(), otherLayout);
  anchor.setAnchorLayout(laneLayout);
  EXPECT_EQ(op.getTargetLayout(), laneLayout);
  EXPECT_EQ(op.getInputLayout(), laneLayout);

  // A read, then a write, of the default resource, tied to no value.
  EXPECT_EQ(effectKinds(op), std::vector<std::string>({"read", "write"}));
  // The operation counts as impure on both grounds: it has memory effects, and it doesn't
  // implement the speculation interface.
  EXPECT_FALSE(isPure(op));
  EXPECT_FALSE(isa<ConditionallySpeculatable>(op.getOperation()));

  // The builders check nothing; the verifier does.
  ImplicitLocOpBuilder implicit(loc, builder);
  // The result type has the same 8x16 shape as the source but f16 elements instead of f32, so only
  // the element type breaks the rule.
  auto otherType = ConvertLayoutOp::create(implicit, TypeRange{a.getType()}, c,
                                           laneLayout, otherLayout);
  std::vector<std::string> messages = verifyFailure(otherType);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "'kordo.convert_layout' op failed to verify that all "
                         "of {source, result} have same type");
  // A null layout passes through the builder and is reported only on verification.
  auto noTarget = ConvertLayoutOp::create(builder, loc, c.getType(), c,
                                          laneLayout, DistributeLayoutAttr());
  messages = verifyFailure(noTarget);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "'kordo.convert_layout' op requires attribute 'target_layout'");
  // The adaptor checks the required attribute on its own and gives the same message as the full
  // verifier.
  messages = diagnosticsOf(ctx, [&] {
    EXPECT_TRUE(failed(ConvertLayoutOpAdaptor(noTarget).verify(loc)));
  });
  EXPECT_EQ(messages, std::vector<std::string>{"'kordo.convert_layout' op "
                                               "requires attribute "
                                               "'target_layout'"});
  // The hand-written verifier, called on its own, reports the unset layout
  // instead of querying it.
  auto noInput = ConvertLayoutOp::create(builder, loc, c.getType(), c,
                                         DistributeLayoutAttr(), otherLayout);
  // Calling the member directly skips the generated checks. Through mlir::verify a missing layout
  // would already fail with the "requires attribute" message, and this code wouldn't be reached.
  messages = diagnosticsOf(ctx, [&] { EXPECT_TRUE(failed(noInput.verify())); });
  EXPECT_EQ(messages, std::vector<std::string>{
                          "'kordo.convert_layout' op expected input layout."});
  messages =
      diagnosticsOf(ctx, [&] { EXPECT_TRUE(failed(noTarget.verify())); });
  EXPECT_EQ(messages, std::vector<std::string>{
                          "'kordo.convert_layout' op expected target layout."});
}

TEST_F(MatrixOpsTest, ConvertLayoutPropertiesPrintAsTheirDictionary) {
  // Whatever is set prints as the framework prints the dictionary: " <{...}>"
  // after the operand, or only the blank.
  for (unsigned mask = 0; mask < 4; ++mask) {
    // Bit 0 of the mask selects the input layout and bit 1 the target, so the four rounds cover
    // none, either one and both.
    ConvertLayoutOp::Properties props;
    if (mask & 1)
      props.input_layout = laneLayout;
    if (mask & 2)
      props.target_layout = otherLayout;
    auto op = ConvertLayoutOp::create(builder, loc, TypeRange{c.getType()},
                                      ValueRange{c}, props);
    std::string text, expected = " ";
    llvm::raw_string_ostream os(text);
    // Three of the four operations lack a required layout. assumeVerified keeps the printer from
    // verifying them first and falling back to the generic form, which would look different.
    op->print(os, OpPrintingFlags().assumeVerified().useLocalScope());
    // The dictionary is null when nothing is set, so the cast has to accept null; the expected
    // text then stays a single blank.
    if (auto dict = dyn_cast_if_present<DictionaryAttr>(
            ConvertLayoutOp::getPropertiesAsAttr(&ctx, props)))
      llvm::raw_string_ostream(expected) << '<' << dict << '>';
    // Skips the five characters of %arg2, the name of operand c. The compared piece runs from
    // there to the " : " in front of the type.
    size_t start = text.find("%arg2") + 5;
    EXPECT_EQ(text.substr(start, text.find(" : ") - start), expected) << text;
    op->erase();
  }
}

// The strict conversion demands both layouts and refuses unknown keys, while the lenient one at
// the end does neither.
TEST_F(MatrixOpsTest, ConvertLayoutStrictConversion) {
  auto emit = [&]() { return emitError(loc); };
  struct Case {
    std::vector<NamedAttribute> entries;
    const char *message;
  };
  NamedAttribute input = builder.getNamedAttr("input_layout", laneLayout);
  NamedAttribute target = builder.getNamedAttr("target_layout", otherLayout);
  NamedAttribute bogus = builder.getNamedAttr("bogus", builder.getUnitAttr());
  // The rows also fix the order of the checks. With both a missing target and the unknown key, the
  // missing target is reported; the unknown key comes up only once both layouts are present.
  for (const Case &k : {
           Case{{},
                "expected key entry for input_layout in DictionaryAttr to "
                "set Properties."},
           Case{{input, bogus},
                "expected key entry for target_layout in "
                "DictionaryAttr to set Properties."},
           Case{{input, target, bogus},
                "unknown key '\"bogus\"' when parsing properties dictionary"},
           Case{{input,
                 builder.getNamedAttr("target_layout", builder.getUnitAttr())},
                "Invalid attribute `target_layout` in property conversion: "
                "unit"},
       }) {
    // A new record for each row, so that a layout set by one case can't hide a missing one in the
    // next.
    ConvertLayoutOp::Properties props;
    std::vector<std::string> messages = diagnosticsOf(ctx, [&] {
      EXPECT_TRUE(failed(ConvertLayoutOp::setPropertiesFromParsedAttr(
          props, DictionaryAttr::get(&ctx, k.entries), emit)));
    });
    EXPECT_EQ(messages, std::vector<std::string>{k.message});
  }
  // The lenient conversion ignores the unknown key and the missing layout.
  ConvertLayoutOp::Properties props;
  EXPECT_TRUE(succeeded(ConvertLayoutOp::setPropertiesFromAttr(
      props, DictionaryAttr::get(&ctx, {bogus, target}), emit)));
  EXPECT_FALSE(props.input_layout);
  EXPECT_EQ(props.target_layout, otherLayout);
}

// Both layouts are required here, so a missing attribute fails the read, unlike the optional
// layouts of the dpas operations.
TEST_F(MatrixOpsTest, ConvertLayoutReadsRequiredLayouts) {
  {
    FakeBytecodeReader reader(&ctx, 6, {laneLayout, otherLayout});
    OperationState state(loc, ConvertLayoutOp::getOperationName());
    ASSERT_TRUE(succeeded(ConvertLayoutOp::readProperties(reader, state)));
    auto &props = *state.getRawProperties().as<ConvertLayoutOp::Properties *>();
    EXPECT_EQ(props.input_layout, laneLayout);
    EXPECT_EQ(props.target_layout, otherLayout);
  }
  // The list ends after the input layout, so the read of the target finds nothing.
  FakeBytecodeReader missing(&ctx, 6, {laneLayout});
  OperationState state(loc, ConvertLayoutOp::getOperationName());
  std::vector<std::string> messages = diagnosticsOf(ctx, [&] {
    EXPECT_TRUE(failed(ConvertLayoutOp::readProperties(missing, state)));
  });
  EXPECT_EQ(messages, std::vector<std::string>{"attribute missing"});

  // The unit attribute comes first and stops the read, so the valid layout behind it doesn't help.
  FakeBytecodeReader wrong(&ctx, 6, {builder.getUnitAttr(), laneLayout});
  OperationState other(loc, ConvertLayoutOp::getOperationName());
  messages = diagnosticsOf(ctx, [&] {
    EXPECT_TRUE(failed(ConvertLayoutOp::readProperties(wrong, other)));
  });
  EXPECT_EQ(messages, std::vector<std::string>{
                          "expected mlir::kordo::DistributeLayoutAttr, but "
                          "got: unit"});
}

TEST_F(MatrixOpsTest, TruncfBuildersAndEmptyProperties) {
  Type half = vec({8, 16}, builder.getF16Type());
  ImplicitLocOpBuilder implicit(loc, builder);
  auto typed = TruncfOp::create(builder, loc, half, c);
  auto ranged = TruncfOp::create(implicit, TypeRange{half}, c);
  // The operation has no inherent attributes, so a name like "rounding" isn't interpreted and ends
  // up in the discardable dictionary.
  auto generic = TruncfOp::create(
      builder, loc, TypeRange{half}, ValueRange{c},
      {builder.getNamedAttr("rounding", builder.getUnitAttr())});
  auto withProps = TruncfOp::create(builder, loc, TypeRange{half},
                                    ValueRange{c}, EmptyProperties());
  for (TruncfOp op : {typed, ranged, generic, withProps}) {
    ASSERT_TRUE(succeeded(mlir::verify(op))) << op;
    EXPECT_EQ(op.getSource(), c);
    EXPECT_EQ(op.getType(), half);
    EXPECT_TRUE(isPure(op));
    EXPECT_TRUE(effectKinds(op).empty());
  }
  // Every attribute is discardable.
  EXPECT_TRUE(generic->getDiscardableAttr("rounding"));
  EXPECT_TRUE(succeeded(TruncfOpAdaptor(typed).verify(loc)));

  auto emit = [&]() { return emitError(loc); };
  EmptyProperties empty;
  std::vector<std::string> messages = diagnosticsOf(ctx, [&] {
    // An empty dictionary converts without a message, so the single diagnostic expected below
    // comes from the unit attribute in the second call.
    EXPECT_TRUE(succeeded(TruncfOp::setPropertiesFromAttr(
        empty, DictionaryAttr::get(&ctx, {}), emit)));
    EXPECT_TRUE(failed(
        TruncfOp::setPropertiesFromAttr(empty, builder.getUnitAttr(), emit)));
  });
  EXPECT_EQ(messages, std::vector<std::string>{"expected DictionaryAttr to set "
                                               "properties"});
  // Through the registration, any attribute is refused, in the framework's
  // words.
  OperationName name = typed->getName();
  messages = diagnosticsOf(ctx, [&] {
    // Even the empty dictionary that the static function accepted is refused on this path. The
    // null pointer is fine because an operation without properties has no storage to pass.
    EXPECT_TRUE(failed(name.setOpPropertiesFromAttribute(
        name, OpaqueProperties(nullptr), DictionaryAttr::get(&ctx, {}), emit)));
  });
  EXPECT_EQ(messages, std::vector<std::string>{
                          "this operation does not support properties"});
  EXPECT_FALSE(name.getOpPropertiesAsAttribute(typed));
  EXPECT_EQ(name.getOpPropertyByteSize(), 0);
  // With no properties there is nothing to hash, so the result is the default hash code and the
  // null pointer isn't read.
  EXPECT_EQ(name.hashOpProperties(OpaqueProperties(nullptr)),
            llvm::hash_code());
  EXPECT_TRUE(typed->getAttrDictionary().empty());
}

} // namespace
