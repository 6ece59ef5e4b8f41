//===- LayoutTest.cpp - distribution layout queries -------------*- C++ -*-===//
#include "Kordo/IR/Kordo.h"
#include "TestSupport.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/Bytecode/BytecodeImplementation.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "llvm/Support/FormatVariadic.h"

#include "gtest/gtest.h"

#include "AllocCounter.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace mlir;
using namespace mlir::kordo;
using namespace kordo_test;

namespace {

using Vec = std::vector<int64_t>;

// Copies the values so that gtest compares and prints them element by element. The copy also
// outlives a temporary argument: the effective queries hand back vectors that die at the end of
// the full expression, and an ArrayRef kept from one would dangle.
std::vector<int64_t> toVec(ArrayRef<int64_t> values) {
  return std::vector<int64_t>(values.begin(), values.end());
}

// gtest builds a new fixture for each test, so each test has its own context and starts with none
// of another test's attributes. MLIR attributes are uniqued per context, which lets EXPECT_EQ on
// two attributes compare identity. Both sides must therefore come from this same `ctx`.
class LayoutTest : public ::testing::Test {
protected:
  // An MLIR context starts without this dialect. It has to be loaded before a test parses or
  // builds one of its attributes, because both need the attribute kinds registered.
  LayoutTest() { ctx.getOrLoadDialect<KordoDialect>(); }

  // A failure is recorded with EXPECT, which doesn't end the test, and a null layout comes back.
  // Callers that go on to call methods on the result have to stop on null themselves, as the
  // table-driven tests do with ASSERT_TRUE.
  DistributeLayoutAttr parse(const std::string &text) {
    Attribute attr = parseAttribute(text, &ctx);
    EXPECT_TRUE(attr) << text;
    // The `_if_present` form accepts the null attribute left by a failed parse, so text that
    // doesn't parse shows up as two failed expectations rather than as an assertion inside the
    // cast.
    auto layout = dyn_cast_if_present<DistributeLayoutAttr>(attr);
    EXPECT_TRUE(layout) << text;
    return layout;
  }

  DenseI32ArrayAttr arr(ArrayRef<int32_t> values) {
    return DenseI32ArrayAttr::get(&ctx, values);
  }

  MLIRContext ctx;
};

// Checks registration by name first and then on a real instance. The range attribute is the
// negative case: it belongs to the same dialect but must not pass for a layout.
TEST_F(LayoutTest, RegisteredWithTheInterfaceWhereItBelongs) {
  struct Case {
    const char *name;
    bool isLayout;
  };
  for (Case c : {Case{"kordo.layout", true}, Case{"kordo.slice", true},
                 Case{"kordo.range", false}}) {
    auto abstract = AbstractAttribute::lookup(c.name, &ctx);
    // The optional is dereferenced on the next line, so an unregistered name has to end the test
    // here.
    ASSERT_TRUE(abstract.has_value()) << c.name;
    const AbstractAttribute &attr = abstract->get();
    // The interface map and the trait list are separate lookups, so both are asked and have to
    // agree for each name.
    EXPECT_EQ(attr.hasInterface(DistributeLayoutAttr::getInterfaceID()),
              c.isLayout)
        << c.name;
    EXPECT_EQ(attr.hasTrait<DistributeLayoutAttr::Trait>(), c.isLayout)
        << c.name;
  }
  EXPECT_FALSE(isa<DistributeLayoutAttr>(
      RangeAttr::get(&ctx, IntegerAttr::get(IndexType::get(&ctx), 0),
                     IntegerAttr::get(IndexType::get(&ctx), 1))));
}

//===----------------------------------------------------------------------===//
// Builders
//===----------------------------------------------------------------------===//

TEST_F(LayoutTest, BuildersSetOnlyTheirParameters) {
  // An empty array still counts as given: inst_data is a non-null attribute with no entries, while
  // the parameters that were not passed are null. Tests for presence have to look at the
  // attribute, not at its length.
  LayoutAttr instOnly = LayoutAttr::get(&ctx, ArrayRef<int>{});
  ASSERT_TRUE(instOnly.getInstData());
  EXPECT_TRUE(instOnly.getInstData().empty());
  EXPECT_FALSE(instOnly.getSgLayout() || instOnly.getLaneLayout() ||
               instOnly.getOrder());
  EXPECT_EQ(instOnly.getRank(), 0);

  // With three arrays the order is inst_data, lane_layout, lane_data. With two, as below, the
  // first array is lane_layout, so leaving out the leading argument shifts the meaning of the
  // others.
  LayoutAttr three = LayoutAttr::get(&ctx, ArrayRef<int>{8, 16},
                                     ArrayRef<int>{1, 16}, ArrayRef<int>{1, 1});
  EXPECT_EQ(three, parse("#kordo.layout<inst_data = [8, 16], lane_layout = "
                         "[1, 16], lane_data = [1, 1]>"));
  LayoutAttr lanes =
      LayoutAttr::get(&ctx, ArrayRef<int>{1, 16}, ArrayRef<int>{1, 1});
  EXPECT_EQ(lanes,
            parse("#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>"));
  // This overload takes attributes instead of integer arrays, and its third argument is the order,
  // not lane_data as in the three-array form above.
  LayoutAttr ordered =
      LayoutAttr::get(&ctx, arr({1, 16}), arr({1, 1}), arr({0, 1}));
  EXPECT_EQ(ordered, parse("#kordo.layout<lane_layout = [1, 16], lane_data = "
                           "[1, 1], order = [0, 1]>"));
  // Uniqued: the same parameters give the very same attribute.
  EXPECT_EQ(LayoutAttr::get(&ctx, {}, {}, arr({8, 16}), {}, {}, {}),
            LayoutAttr::get(&ctx, ArrayRef<int>{8, 16}));
}

// Contrasts getChecked, which verifies and returns null after a diagnostic, with get, which builds
// whatever it is given. Both halves use the same bad parameters, so the difference lies in the
// builder alone.
TEST_F(LayoutTest, CheckedBuildersReportAndReturnNull) {
  DiagnosticCapture diags(ctx);
  std::vector<std::string> &messages = diags.messages;
  // The checked builders call this to open a diagnostic when verification fails. There is no
  // source text behind these attributes, hence the unknown location.
  auto emitError = [&] { return mlir::emitError(UnknownLoc::get(&ctx)); };

  EXPECT_FALSE(LayoutAttr::getChecked(emitError, &ctx, ArrayRef<int>{8, 16},
                                      ArrayRef<int>{16}, ArrayRef<int>{1}));
  EXPECT_FALSE(LayoutAttr::getChecked(emitError, &ctx, arr({1, 16}), arr({1}),
                                      DenseI32ArrayAttr()));
  // The seven-parameter forms take sg_layout, sg_data, inst_data, lane_layout, lane_data and order
  // after the context. Here sg_data is left out while sg_layout is set, which breaks the rule that
  // the two come together.
  EXPECT_FALSE(LayoutAttr::getChecked(emitError, &ctx, arr({2}), {}, arr({8}),
                                      {}, {}, {}));
  // Messages are collected in call order, one for each rejected build. The exact count is asserted
  // before indexing, so a silent rejection can't lead to a read past the end.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0], "expected inst_data and lane_layout to have the "
                         "same rank, got inst_data 2, lane_layout 1");
  EXPECT_EQ(messages[1],
            "expected lane_data and lane_layout to have the same rank");
  EXPECT_EQ(messages[2], "sg_layout and sg_data must be used together");

  // The plain builders build the same parameters without verifying them or
  // reporting anything, with assertions compiled in or not.
  messages.clear();
  EXPECT_TRUE(LayoutAttr::get(&ctx, ArrayRef<int>{8, 16}, ArrayRef<int>{16},
                              ArrayRef<int>{1}));
  EXPECT_TRUE(
      LayoutAttr::get(&ctx, arr({1, 16}), arr({1}), DenseI32ArrayAttr()));
  EXPECT_EQ(LayoutAttr::get(&ctx, arr({2}), {}, arr({8}), {}, {}, {})
                .getSgLayout(),
            arr({2}));
  EXPECT_TRUE(messages.empty());

  // A valid layout comes back as the plain builder's attribute.
  EXPECT_EQ(LayoutAttr::getChecked(emitError, &ctx, ArrayRef<int>{8, 16}),
            LayoutAttr::get(&ctx, ArrayRef<int>{8, 16}));

  // Starts a fresh count for the slice builders, whose messages are indexed from 0 below.
  messages.clear();
  // Held as the interface type because a slice's parent may be a layout or another slice.
  DistributeLayoutAttr root = LayoutAttr::get(&ctx, ArrayRef<int>{8, 16});
  EXPECT_FALSE(
      SliceAttr::getChecked(emitError, &ctx, root, DenseI64ArrayAttr()));
  // The message has to name the offending entry, -2, and not the first entry of the list.
  EXPECT_FALSE(SliceAttr::getChecked(emitError, &ctx, root,
                                     DenseI64ArrayAttr::get(&ctx, {1, -2, 1})));
  // Empty dims are valid and differ from the null dims rejected above. This call adds no message,
  // which the count of two confirms.
  EXPECT_TRUE(SliceAttr::getChecked(emitError, &ctx, root,
                                    DenseI64ArrayAttr::get(&ctx, {})));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "expected dims attribute");
  EXPECT_EQ(messages[1], "invalid dim (-2) in slice attribute.");
  messages.clear();
  EXPECT_EQ(SliceAttr::get(&ctx, root, DenseI64ArrayAttr::get(&ctx, {1, -2, 1}))
                .getParent(),
            root);
  EXPECT_TRUE(messages.empty());
}

// Range bounds carry their own type, and the type's signedness decides what the bits mean. The
// table covers widths up to 128 bits and bounds of mixed types, with the exact message for each
// rejected pair.
TEST_F(LayoutTest, RangeBoundsCompareByTheirType) {
  DiagnosticCapture diags(ctx);
  std::vector<std::string> &messages = diags.messages;
  auto emitError = [&] { return mlir::emitError(UnknownLoc::get(&ctx)); };
  auto intAttr = [&](Type type, APInt value) {
    return IntegerAttr::get(type, value);
  };
  Type i64 = IntegerType::get(&ctx, 64);
  Type ui64 = IntegerType::get(&ctx, 64, IntegerType::Unsigned);
  Type si8 = IntegerType::get(&ctx, 8, IntegerType::Signed);
  Type i128 = IntegerType::get(&ctx, 128);
  Type index = IndexType::get(&ctx);

  struct Case {
    IntegerAttr start, end;
    const char *message; // null when valid
  };
  // The end must be strictly greater, so 4 to 4 fails. In the i128 row the bounds are 2^100 and
  // 2^64, neither of which fits in 64 bits, so both the comparison and the printed number need the
  // full width. In the last row the 8-bit end has all bits set and must be read as -1, not 255; as
  // 255 it would wrongly pass against a start of 7.
  const Case cases[] = {
      {intAttr(i64, APInt(64, -8, true)), intAttr(i64, APInt(64, -2, true)),
       nullptr},
      {intAttr(i64, APInt(64, 4)), intAttr(i64, APInt(64, 4)),
       "'end' : 4 must be greater than 'start' : 4"},
      // 2^64 - 1 as an unsigned 64-bit bound is large, not -1.
      {intAttr(ui64, APInt(64, 0)), intAttr(ui64, APInt::getMaxValue(64)),
       nullptr},
      {intAttr(ui64, APInt::getMaxValue(64)), intAttr(ui64, APInt(64, 1)),
       "'end' : 1 must be greater than 'start' : 18446744073709551615"},
      {intAttr(si8, APInt(8, -5, true)), intAttr(si8, APInt(8, 3)), nullptr},
      {intAttr(i128, APInt::getOneBitSet(128, 100)),
       intAttr(i128, APInt::getOneBitSet(128, 64)),
       "'end' : 18446744073709551616 must be greater than 'start' : "
       "1267650600228229401496703205376"},
      // Bounds of different types compare by value.
      {intAttr(index, APInt(64, 0)), intAttr(si8, APInt(8, 4)), nullptr},
      {intAttr(ui64, APInt(64, 7)), intAttr(si8, APInt(8, -1, true)),
       "'end' : -1 must be greater than 'start' : 7"},
  };
  for (const Case &c : cases) {
    // Cleared for each case, since the checks below expect exactly one message or none from this
    // case's build.
    messages.clear();
    RangeAttr range = RangeAttr::getChecked(emitError, &ctx, c.start, c.end);
    if (!c.message) {
      EXPECT_TRUE(range);
      EXPECT_TRUE(messages.empty());
      continue;
    }
    EXPECT_FALSE(range);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], c.message);
    // The plain builder builds it unverified, reporting nothing.
    messages.clear();
    // Equality here also shows that the bound keeps its own type and width, because an IntegerAttr
    // is uniqued by type and value together.
    EXPECT_EQ(RangeAttr::get(&ctx, c.start, c.end).getEnd(), c.end);
    EXPECT_TRUE(messages.empty());
  }
  RangeAttr plain = RangeAttr::get(&ctx, cases[0].start, cases[0].end);
  EXPECT_EQ(plain.getStart(), cases[0].start);
  EXPECT_EQ(plain.getEnd(), cases[0].end);
}

// Needs no fixture: slice is a static function over plain arrays. Dims {3, 1, 1, 9} over four
// values remove positions 1 and 3 and leave {10, 30}, so dims may be unsorted, may repeat, and are
// ignored when they lie past the end.
TEST(KordoDialectSlice, KeepsPositionsNotInDims) {
  SmallVector<int64_t> values = {10, 20, 30, 40};
  EXPECT_EQ(toVec(KordoDialect::slice(ArrayRef<int64_t>(values),
                                      ArrayRef<int64_t>{3, 1, 1, 9})),
            Vec({10, 30}));
  EXPECT_EQ(toVec(KordoDialect::slice(ArrayRef<int64_t>(values),
                                      ArrayRef<int64_t>{})),
            Vec({10, 20, 30, 40}));
  // The same template is used with IR values. An empty input has to stay empty even though dims
  // names position 0.
  SmallVector<Value> none;
  EXPECT_TRUE(
      KordoDialect::slice(ArrayRef<Value>(none), ArrayRef<int64_t>{0}).empty());
}

//===----------------------------------------------------------------------===//
// Queries
//===----------------------------------------------------------------------===//

struct QueryCase {
  // Doubles as the trace label, so a failing row is identified by its own text.
  const char *text;
  // In the rows below, a present sg_layout gives workgroup level and its absence gives subgroup
  // level. Lane level additionally needs inst_data to be absent, so a layout with just lane arrays
  // is at subgroup and lane level at once.
  bool workgroup, subgroup, lane;
  // The subgroup count is the product of sg_layout, or 0 without one. For [2, 4, 8] it is 64, and
  // a slice keeps 64 even though its rank drops.
  int64_t rank, numSubgroups;
  // An empty vector here stands both for an absent array and for one with no entries, since the
  // integer queries don't tell them apart. Without a stored order, the expected order is the dims
  // reversed: rank 3 gives {2, 1, 0}.
  Vec sgLayout, sgData, instData, laneLayout, laneData, order;
};

// A macro rather than a constant, because the text is joined with neighbouring string literals at
// compile time. The sg_layout and sg_data entries all differ, so a result shows which dimension
// was taken out.
#define ROOT3                                                                  \
  "#kordo.layout<sg_layout = [2, 4, 8], sg_data = [16, 32, 64], "              \
  "lane_layout = [1, 2, 8], lane_data = [1, 1, 2], order = [0, 2, 1]>"

// Rows are positional and follow the fields of QueryCase. For a slice of ROOT3 with dims [1],
// sg_layout [2, 4, 8] becomes {2, 8}. The order [0, 2, 1] loses its entry 1, and 2 is lowered by
// the one removed dim below it, giving {0, 1}. The last row applies the same arithmetic to an
// order that isn't a permutation: both 1s go and 7 becomes 6.
const QueryCase queryCases[] = {
    {"#kordo.layout<sg_layout = [2, 4], sg_data = [16, 16], lane_layout = [1, "
     "16], lane_data = [1, 1], order = [1, 0]>",
     true,
     false,
     false,
     2,
     8,
     {2, 4},
     {16, 16},
     {},
     {1, 16},
     {1, 1},
     {1, 0}},
    {"#kordo.layout<inst_data = [8, 16], lane_layout = [1, 16], lane_data = "
     "[1, 1]>",
     false,
     true,
     false,
     2,
     0,
     {},
     {},
     {8, 16},
     {1, 16},
     {1, 1},
     {1, 0}},
    {"#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1], order = [0, "
     "1]>",
     false,
     true,
     true,
     2,
     0,
     {},
     {},
     {},
     {1, 16},
     {1, 1},
     {0, 1}},
    {"#kordo.layout<inst_data = [8, 16, 2]>",
     false,
     true,
     false,
     3,
     0,
     {},
     {},
     {8, 16, 2},
     {},
     {},
     {2, 1, 0}},
    {"#kordo.layout<>", false, true, true, 0, 0, {}, {}, {}, {}, {}, {}},
    // Only sg_layout, inst_data and lane_layout give the rank.
    {"#kordo.layout<sg_data = [8, 8]>",
     false,
     true,
     true,
     0,
     0,
     {},
     {8, 8},
     {},
     {},
     {},
     {}},
    // A present but empty sg_layout is at workgroup level and counts 0.
    {"#kordo.layout<sg_layout = [], sg_data = []>",
     true,
     false,
     false,
     0,
     0,
     {},
     {},
     {},
     {},
     {},
     {}},
    {"#kordo.layout<sg_layout = [1, 2, 1, 2, 1, 3], sg_data = [1, 1, 1, 1, 1, "
     "1]>",
     true,
     false,
     false,
     6,
     12,
     {1, 2, 1, 2, 1, 3},
     {1, 1, 1, 1, 1, 1},
     {},
     {},
     {},
     {5, 4, 3, 2, 1, 0}},
    // Slices answer for the root with the removed dims taken out; the
    // subgroup count is the parent's.
    {"#kordo.slice<" ROOT3 ", dims = [1]>",
     true,
     false,
     false,
     2,
     64,
     {2, 8},
     {16, 64},
     {},
     {1, 8},
     {1, 2},
     {0, 1}},
    {"#kordo.slice<" ROOT3 ", dims = []>",
     true,
     false,
     false,
     3,
     64,
     {2, 4, 8},
     {16, 32, 64},
     {},
     {1, 2, 8},
     {1, 1, 2},
     {0, 2, 1}},
    {"#kordo.slice<" ROOT3 ", dims = [2, 0]>",
     true,
     false,
     false,
     1,
     64,
     {4},
     {32},
     {},
     {2},
     {1},
     {0}},
    // Slice of a slice: the inner removes root dim 1, the outer position 1
    // of what is left (root dim 2).
    {"#kordo.slice<#kordo.slice<" ROOT3 ", dims = [1]>, dims = [1]>",
     true,
     false,
     false,
     1,
     64,
     {2},
     {16},
     {},
     {1},
     {1},
     {0}},
    {"#kordo.slice<#kordo.slice<#kordo.layout<sg_layout = [2, 4, 8], sg_data = "
     "[16, 32, 64]>, dims = [0]>, dims = [0]>",
     true,
     false,
     false,
     1,
     64,
     {8},
     {64},
     {},
     {},
     {},
     {0}},
    // dims that name no root dimension change nothing.
    {"#kordo.slice<#kordo.layout<inst_data = [8, 16], lane_layout = [1, 16], "
     "lane_data = [1, 1]>, dims = [5]>",
     false,
     true,
     false,
     2,
     0,
     {},
     {},
     {8, 16},
     {1, 16},
     {1, 1},
     {1, 0}},
    {"#kordo.slice<#kordo.layout<inst_data = [8, 16], lane_layout = [1, 16], "
     "lane_data = [1, 1]>, dims = [1, 0]>",
     false,
     true,
     false,
     0,
     0,
     {},
     {},
     {},
     {},
     {},
     {}},
    {"#kordo.slice<#kordo.layout<lane_layout = [2, 16], lane_data = [1, 1]>, "
     "dims = [0]>",
     false,
     true,
     true,
     1,
     0,
     {},
     {},
     {},
     {16},
     {1},
     {0}},
    // An order that is no permutation is carried, not indexed with.
    {"#kordo.slice<#kordo.layout<lane_layout = [2, 16, 4], lane_data = [1, 1, "
     "1], order = [7, 1, 1]>, dims = [1]>",
     false,
     true,
     true,
     2,
     0,
     {},
     {},
     {},
     {2, 4},
     {1, 1},
     {6}},
};

TEST_F(LayoutTest, QueriesOverLayoutsAndSlices) {
  for (const QueryCase &c : queryCases) {
    SCOPED_TRACE(c.text);
    DistributeLayoutAttr layout = parse(c.text);
    // The calls below go through the attribute, so a row that failed to parse must not reach them.
    // ASSERT ends the whole table here, while a failed EXPECT lets later rows run.
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout.isForWorkgroup(), c.workgroup);
    EXPECT_EQ(layout.isForSubgroup(), c.subgroup);
    EXPECT_EQ(layout.isForLane(), c.lane);
    EXPECT_EQ(layout.getRank(), c.rank);
    EXPECT_EQ(layout.getNumSubgroups(), c.numSubgroups);
    EXPECT_EQ(toVec(layout.getEffectiveSgLayoutAsInt()), c.sgLayout);
    EXPECT_EQ(toVec(layout.getEffectiveSgDataAsInt()), c.sgData);
    EXPECT_EQ(toVec(layout.getEffectiveInstDataAsInt()), c.instData);
    EXPECT_EQ(toVec(layout.getEffectiveLaneLayoutAsInt()), c.laneLayout);
    EXPECT_EQ(toVec(layout.getEffectiveLaneDataAsInt()), c.laneData);
    EXPECT_EQ(toVec(layout.getEffectiveOrderAsInt()), c.order);
  }
}

// getOrder and getEffectiveOrderAsInt answer differently on a slice. The first hands out the
// root's attribute untouched, {0, 2, 1} for three dims, and the second the renumbered {0, 1} for
// the two kept dims.
TEST_F(LayoutTest, SliceOrderIsTheRootsStoredOrder) {
  auto slice = cast<SliceAttr>(parse("#kordo.slice<" ROOT3 ", dims = [1]>"));
  DistributeLayoutAttr asLayout = slice;
  EXPECT_EQ(asLayout.getOrder(), DenseI32ArrayAttr::get(&ctx, {0, 2, 1}));
  auto noOrder = parse("#kordo.slice<#kordo.layout<inst_data = [8]>, dims = "
                       "[0]>");
  // Without a stored order the answer is null. The reversed default that the effective query
  // supplies is not reported here.
  EXPECT_FALSE(noOrder.getOrder());
}

// Flattening rewrites a chain as one slice directly on the root layout, with dims expressed as
// root dims.
TEST_F(LayoutTest, FlattenGivesOneSliceOfTheRoot) {
  auto root = cast<LayoutAttr>(parse(ROOT3));
  auto inner = cast<SliceAttr>(parse("#kordo.slice<" ROOT3 ", dims = [1]>"));
  auto outer = cast<SliceAttr>(
      parse("#kordo.slice<#kordo.slice<" ROOT3 ", dims = [1]>, dims = [1]>"));
  // Building a slice of a slice keeps the nesting; it is flatten that collapses it.
  EXPECT_EQ(outer.getParent(), inner);
  SliceAttr flat = outer.flatten();
  EXPECT_EQ(flat.getParent(), root);
  // The inner slice removes root dim 1 and leaves root dims 0 and 2. Position 1 among those is
  // root dim 2, so the flat form removes {1, 2}.
  EXPECT_EQ(toVec(flat.getDims().asArrayRef()), Vec({1, 2}));
  // A flat slice flattens to itself, and since attributes are uniqued that means the identical
  // attribute.
  EXPECT_EQ(flat.flatten(), flat);

  auto unordered =
      cast<SliceAttr>(parse("#kordo.slice<" ROOT3 ", dims = [2, 0, 7]>"));
  // The flat dims come out in ascending order and without 7, which names no dim of a
  // three-dimensional root.
  EXPECT_EQ(toVec(unordered.flatten().getDims().asArrayRef()), Vec({0, 2}));
}

//===----------------------------------------------------------------------===//
// Drops
//===----------------------------------------------------------------------===//

struct DropCase {
  // Serves as the input text and as the trace label. The expected results are texts too, parsed in
  // the same context and compared by identity.
  const char *text;
  const char *withoutSg;   // null: no result
  const char *withoutInst; // null: no result
};

// Dropping the subgroup pair also drops the order when no lane_layout remains, as in the first
// row, and keeps it when one does, as in the second. Dropping inst_data leaves the order in place.
// When no array would remain the result is null, which holds for the empty layout as well. In the
// nested slice, dims [1] and then [0] remove root dims 1 and 0, hence [0, 1] in both results.
const DropCase dropCases[] = {
    {"#kordo.layout<sg_layout = [2], sg_data = [8], inst_data = [4], order = "
     "[0]>",
     "#kordo.layout<inst_data = [4]>",
     "#kordo.layout<sg_layout = [2], sg_data = [8], order = [0]>"},
    {"#kordo.layout<sg_layout = [2], sg_data = [8], lane_layout = [4], "
     "lane_data = [1], order = [0]>",
     "#kordo.layout<lane_layout = [4], lane_data = [1], order = [0]>",
     "#kordo.layout<sg_layout = [2], sg_data = [8], lane_layout = [4], "
     "lane_data = [1], order = [0]>"},
    {"#kordo.layout<sg_layout = [2], sg_data = [8]>", nullptr,
     "#kordo.layout<sg_layout = [2], sg_data = [8]>"},
    {"#kordo.layout<inst_data = [8, 16]>", "#kordo.layout<inst_data = [8, 16]>",
     nullptr},
    {"#kordo.layout<inst_data = [8, 16], lane_layout = [1, 16], lane_data = "
     "[1, 1]>",
     "#kordo.layout<inst_data = [8, 16], lane_layout = [1, 16], lane_data = "
     "[1, 1]>",
     "#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>"},
    {"#kordo.layout<>", nullptr, nullptr},
    // A slice's result slices the reduced root by the flattened dims.
    {"#kordo.slice<#kordo.slice<#kordo.layout<sg_layout = [2, 4, 8], sg_data "
     "= [16, 32, 64], inst_data = [8, 8, 8], lane_layout = [1, 2, 8], "
     "lane_data = [1, 1, 2]>, dims = [1]>, dims = [0]>",
     "#kordo.slice<#kordo.layout<inst_data = [8, 8, 8], lane_layout = [1, 2, "
     "8], lane_data = [1, 1, 2]>, dims = [0, 1]>",
     "#kordo.slice<#kordo.layout<sg_layout = [2, 4, 8], sg_data = [16, 32, "
     "64], lane_layout = [1, 2, 8], lane_data = [1, 1, 2]>, dims = [0, 1]>"},
    {"#kordo.slice<#kordo.layout<inst_data = [8, 16]>, dims = [0]>",
     "#kordo.slice<#kordo.layout<inst_data = [8, 16]>, dims = [0]>", nullptr},
    {"#kordo.slice<#kordo.layout<sg_layout = [2, 2], sg_data = [4, 4]>, dims "
     "= [1]>",
     nullptr,
     "#kordo.slice<#kordo.layout<sg_layout = [2, 2], sg_data = [4, 4]>, dims "
     "= [1]>"},
};

TEST_F(LayoutTest, DropsOfLevels) {
  for (const DropCase &c : dropCases) {
    SCOPED_TRACE(c.text);
    DistributeLayoutAttr layout = parse(c.text);
    ASSERT_TRUE(layout);
    // Attributes are immutable, so both drops start from the same full layout and the second isn't
    // affected by the first.
    DistributeLayoutAttr withoutSg = layout.dropSgLayoutAndData();
    DistributeLayoutAttr withoutInst = layout.dropInstData();
    // A null expected text asks for a null result, so it must not be handed to parse.
    if (c.withoutSg)
      EXPECT_EQ(withoutSg, parse(c.withoutSg));
    else
      EXPECT_FALSE(withoutSg);
    if (c.withoutInst)
      EXPECT_EQ(withoutInst, parse(c.withoutInst));
    else
      EXPECT_FALSE(withoutInst);
  }
}

//===----------------------------------------------------------------------===//
// Distribution
//===----------------------------------------------------------------------===//

constexpr int64_t kDynamic = std::numeric_limits<int64_t>::min();

struct DistributionCase {
  const char *text;
  Vec shape;
  // nullopt means that the computation must fail, which differs from succeeding with an empty
  // shape.
  std::optional<Vec> distributed; // computeDistributedShape
  // Kept apart from `distributed` because the two answers can differ. With just inst_data = [8,
  // 16], shape {16, 32} has no distributed shape but is distributable. With inst_data = [0, 16]
  // and lanes, {32, 32} gives {32, 2} but is not distributable.
  bool distributable;
};

// At each level a dim has to be a multiple of layout times data. For sg_layout [2, 4] and sg_data
// [16, 16] that is 32 and 64, so {32, 64} gives {16, 16}, and 48 fails. For 16 lanes with data 1,
// a dim of 32 gives 2 per lane. The last dim of the nested slices has layout 8 and data 4: 32 is a
// multiple and gives 4, 4 is held whole, and 16 is neither.
const DistributionCase distributionCases[] = {
    {"#kordo.layout<sg_layout = [2, 4], sg_data = [16, 16]>",
     {32, 64},
     Vec{16, 16},
     true},
    // 16 is no multiple of 32, but each subgroup holds the whole dim.
    {"#kordo.layout<sg_layout = [2, 4], sg_data = [16, 16]>",
     {16, 64},
     Vec{16, 16},
     true},
    {"#kordo.layout<sg_layout = [2, 4], sg_data = [16, 16]>",
     {48, 64},
     std::nullopt,
     false},
    {"#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>",
     {8, 16},
     Vec{8, 1},
     true},
    {"#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>",
     {8, 8},
     std::nullopt,
     false},
    {"#kordo.layout<inst_data = [8, 16], lane_layout = [1, 16], lane_data = "
     "[1, 1]>",
     {32, 32},
     Vec{32, 2},
     true},
    {"#kordo.layout<inst_data = [8, 16], lane_layout = [1, 16], lane_data = "
     "[1, 1]>",
     {32, 24},
     std::nullopt,
     false},
    {"#kordo.layout<inst_data = [8, 16]>", {16, 32}, std::nullopt, true},
    {"#kordo.layout<inst_data = [8, 16]>", {8, 24}, std::nullopt, false},
    {"#kordo.layout<sg_layout = [2, 2], sg_data = [32, 32], inst_data = [8, "
     "16], lane_layout = [1, 16], lane_data = [1, 1]>",
     {64, 64},
     Vec{32, 32},
     true},
    {"#kordo.layout<sg_layout = [2, 2], sg_data = [32, 32], inst_data = [8, "
     "16], lane_layout = [1, 16], lane_data = [1, 1]>",
     {64, 48},
     std::nullopt,
     false},
    // No data at the level: nothing distributes, not even the empty shape.
    {"#kordo.layout<>", {}, std::nullopt, false},
    {"#kordo.layout<sg_data = [8]>", {}, std::nullopt, false},
    {"#kordo.layout<order = [0, 1]>", {8, 8}, std::nullopt, false},
    // The dynamic sentinel is a multiple of powers of two only.
    {"#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>",
     {kDynamic, 16},
     Vec{kDynamic, 1},
     true},
    {"#kordo.layout<lane_layout = [3, 16], lane_data = [1, 1]>",
     {kDynamic, 16},
     std::nullopt,
     false},
    // Divisors that are zero or negative do not distribute anything.
    {"#kordo.layout<lane_layout = [0, 16], lane_data = [1, 1]>",
     {8, 16},
     std::nullopt,
     false},
    {"#kordo.layout<lane_layout = [1, 16], lane_data = [0, 1]>",
     {8, 16},
     std::nullopt,
     false},
    {"#kordo.layout<lane_layout = [-1, 16], lane_data = [1, 1]>",
     {kDynamic, 16},
     std::nullopt,
     false},
    {"#kordo.layout<lane_layout = [1, 16], lane_data = [-1, 1]>",
     {kDynamic, 16},
     std::nullopt,
     false},
    {"#kordo.layout<sg_layout = [0, -1], sg_data = [0, 0]>",
     {8, 8},
     std::nullopt,
     false},
    {"#kordo.layout<inst_data = [0, 16], lane_layout = [1, 16], lane_data = "
     "[1, 1]>",
     {32, 32},
     Vec{32, 2},
     false},
    {"#kordo.layout<inst_data = [-8, 16]>",
     {kDynamic, 32},
     std::nullopt,
     false},
    // A shape of another rank than the level's arrays.
    {"#kordo.layout<sg_layout = [2, 4], sg_data = [16, 16]>",
     {32},
     std::nullopt,
     false},
    {"#kordo.layout<sg_layout = [2, 4], sg_data = [16, 16]>",
     {32, 64, 8},
     std::nullopt,
     false},
    {"#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>",
     {},
     std::nullopt,
     false},
    {"#kordo.layout<inst_data = [8, 16]>", {8, 16, 4}, std::nullopt, false},
    // Slices distribute their kept dims.
    {"#kordo.slice<#kordo.layout<sg_layout = [2, 4], sg_data = [16, 16]>, "
     "dims = [0]>",
     {64},
     Vec{16},
     true},
    {"#kordo.slice<#kordo.layout<sg_layout = [2, 4], sg_data = [16, 16]>, "
     "dims = [0]>",
     {32},
     std::nullopt,
     false},
    {"#kordo.slice<#kordo.layout<sg_layout = [2, 4], sg_data = [16, 16]>, "
     "dims = [0]>",
     {32, 64},
     std::nullopt,
     false},
    {"#kordo.slice<#kordo.slice<#kordo.layout<sg_layout = [2, 4, 8], sg_data "
     "= [16, 8, 4], inst_data = [8, 4, 2], lane_layout = [1, 2, 2], lane_data "
     "= [1, 1, 1]>, dims = [1]>, dims = [0]>",
     {32},
     Vec{4},
     true},
    {"#kordo.slice<#kordo.slice<#kordo.layout<sg_layout = [2, 4, 8], sg_data "
     "= [16, 8, 4], inst_data = [8, 4, 2], lane_layout = [1, 2, 2], lane_data "
     "= [1, 1, 1]>, dims = [1]>, dims = [0]>",
     {4},
     Vec{4},
     true},
    {"#kordo.slice<#kordo.slice<#kordo.layout<sg_layout = [2, 4, 8], sg_data "
     "= [16, 8, 4], inst_data = [8, 4, 2], lane_layout = [1, 2, 2], lane_data "
     "= [1, 1, 1]>, dims = [1]>, dims = [0]>",
     {16},
     std::nullopt,
     false},
    {"#kordo.slice<#kordo.layout<lane_layout = [2, 16], lane_data = [1, 0]>, "
     "dims = [0]>",
     {16},
     std::nullopt,
     false},
};

TEST_F(LayoutTest, DistributionOverLayoutsAndSlices) {
  for (const DistributionCase &c : distributionCases) {
    SCOPED_TRACE(c.text);
    DistributeLayoutAttr layout = parse(c.text);
    ASSERT_TRUE(layout);
    // The table stores std::vector, so the shape is copied into the small vector type that is
    // passed to both queries.
    SmallVector<int64_t, 6> shape(c.shape.begin(), c.shape.end());
    FailureOr<SmallVector<int64_t>> distributed =
        layout.computeDistributedShape(shape);
    if (c.distributed) {
      // Asserted before the dereference on the next line, because a failed FailureOr holds no
      // vector to read.
      ASSERT_TRUE(succeeded(distributed));
      EXPECT_EQ(toVec(*distributed), *c.distributed);
    } else {
      EXPECT_TRUE(failed(distributed));
    }
    // Checked for each row, whatever the first query answered, since success of one doesn't imply
    // success of the other.
    EXPECT_EQ(layout.isDistributable(shape), c.distributable);
  }
}

TEST_F(LayoutTest, UnverifiedLayoutsDistributeSafely) {
  // Built without verification: array lengths that disagree with each other
  // must give an answer, never a read past an array.
  const LayoutAttr layouts[] = {
      LayoutAttr::get(&ctx, {}, {}, arr({8}), arr({1, 16}), arr({1, 1}), {}),
      LayoutAttr::get(&ctx, {}, {}, {}, arr({1, 16}), arr({1}), {}),
      LayoutAttr::get(&ctx, arr({2, 4}), arr({16}), {}, {}, {}, {}),
      LayoutAttr::get(&ctx, arr({2}), arr({16, 16}), {}, {}, {}, {}),
      LayoutAttr::get(&ctx, arr({2, 2}), arr({16, 16}), arr({8}), {}, {}, {}),
  };
  // Each of these layouts pairs an array of one entry with an array of two. The index is printed
  // on failure because these attributes have no table text to identify them.
  for (auto [i, layout] : llvm::enumerate(layouts)) {
    // Ranks 2 and 1 are both tried, so each layout meets a shape that matches its longer array and
    // one that matches its shorter. Neither may be enough for a positive answer.
    EXPECT_FALSE(layout.isDistributable({32, 32})) << i;
    EXPECT_FALSE(layout.isDistributable({32})) << i;
  }
}

//===----------------------------------------------------------------------===//
// Equality and slice test
//===----------------------------------------------------------------------===//

TEST_F(LayoutTest, EqualityAndSliceOf) {
  const char *root =
      "#kordo.layout<sg_layout = [2, 4, 8], sg_data = [16, 32, 64]>";
  // Builds the text of a slice around any layout text. The dims are passed as written, so [0, 1]
  // and [1, 0] give different attributes that should still compare as equal slices.
  auto slice = [&](const char *inner, const char *dims) {
    return parse(std::string("#kordo.slice<") + inner + ", dims = " + dims +
                 ">");
  };
  DistributeLayoutAttr l = parse(root);
  // Built rather than parsed, to show that equality depends on the parameters and not on how the
  // attribute came about.
  DistributeLayoutAttr built =
      LayoutAttr::get(&ctx, arr({2, 4, 8}), arr({16, 32, 64}), {}, {}, {}, {});
  DistributeLayoutAttr s01 = slice(root, "[0, 1]");
  DistributeLayoutAttr s10 = slice(root, "[1, 0]");
  DistributeLayoutAttr s1 = slice(root, "[1]");
  // Removes root dim 1 first, then position 0 of the remaining dims 0 and 2, which is root dim 0.
  // The removed set is {0, 1}, the same as for `s01`.
  DistributeLayoutAttr s1of1 = parse(std::string("#kordo.slice<#kordo.slice<") +
                                     root + ", dims = [1]>, dims = [0]>");
  // Differs from the root in the last sg_data entry alone, 32 instead of 64.
  DistributeLayoutAttr other =
      parse("#kordo.layout<sg_layout = [2, 4, 8], sg_data = [16, 32, 32]>");

  EXPECT_TRUE(l.isEqualTo(built));
  EXPECT_FALSE(l.isEqualTo(other));
  // A layout and a slice are unequal in both directions. Each class has its own answer, so the
  // pair is tested from either side.
  EXPECT_FALSE(l.isEqualTo(s1));
  EXPECT_FALSE(s1.isEqualTo(l));
  // Slices are equal when they remove the same set of root dims from the same root. The order of
  // the dims and the nesting don't matter, as the next line shows with a chain.
  EXPECT_TRUE(s01.isEqualTo(s10));
  EXPECT_TRUE(s1of1.isEqualTo(s01));
  EXPECT_FALSE(s1.isEqualTo(s01));
  // Null is an accepted argument and equals nothing that exists.
  EXPECT_FALSE(l.isEqualTo(DistributeLayoutAttr()));
  EXPECT_FALSE(s1.isEqualTo(DistributeLayoutAttr()));

  EXPECT_FALSE(l.isSliceOf(s1));
  // Unlike a slice, a plain layout isn't a slice of itself.
  EXPECT_FALSE(l.isSliceOf(l));
  EXPECT_TRUE(s01.isSliceOf(l));
  // The relation compares removed sets over a shared root: {0, 1} contains {1}, so removing more
  // is a slice of removing less. The reverse, tested below, is false.
  EXPECT_TRUE(s01.isSliceOf(s1));
  EXPECT_TRUE(s01.isSliceOf(s01));
  EXPECT_TRUE(s1of1.isSliceOf(s1));
  EXPECT_FALSE(s1.isSliceOf(s01));
  EXPECT_FALSE(s1.isSliceOf(other));
  // The dims match but the roots don't, so equal dims alone aren't enough.
  EXPECT_FALSE(s1.isSliceOf(slice(
      "#kordo.layout<sg_layout = [2, 4, 8], sg_data = [16, 32, 32]>", "[1]")));
}

//===----------------------------------------------------------------------===//
// Bytecode readers of layout-valued properties
//===----------------------------------------------------------------------===//

TEST_F(LayoutTest, BytecodeReadersOfLayouts) {
  // Installed before the reads so that the text of each reader error can be compared, including
  // that a successful read reports nothing.
  DiagnosticCapture diags(ctx);
  std::vector<std::string> &messages = diags.messages;
  DistributeLayoutAttr layout = parse("#kordo.layout<inst_data = [8, 16]>");
  DistributeLayoutAttr slice =
      parse("#kordo.slice<#kordo.layout<inst_data = [8, 16]>, dims = [0]>");
  Attribute integer = IntegerAttr::get(IntegerType::get(&ctx, 32), 7);
  // The message prints the offending attribute, so this text is tied to the value 7 and the type
  // i32 of `integer` above.
  const std::string wrongKind =
      "expected mlir::kordo::DistributeLayoutAttr, but got: 7 : i32";

  struct Case {
    // A null attribute stands for a property that was not stored.
    Attribute stored;
    // Makes the reader itself fail, as distinct from reading an absent or wrongly typed attribute.
    bool readFails;
    bool optionalOk, requiredOk;
    std::vector<std::string> optionalMessages, requiredMessages;
  };
  // A missing attribute is fine for the optional read and an error for the required one. A wrong
  // kind fails both with the same text. When the reader fails, the optional read passes on its
  // message, while the required read reports the attribute as missing.
  const Case cases[] = {
      {layout, false, true, true, {}, {}},
      {slice, false, true, true, {}, {}},
      {Attribute(), false, true, false, {}, {"attribute missing"}},
      {integer, false, false, false, {wrongKind}, {wrongKind}},
      {layout, true, false, false, {"unreadable"}, {"attribute missing"}},
  };
  for (const Case &c : cases) {
    // The same attribute for the optional and for the required read.
    FakeBytecodeReader reader(&ctx, 6, {c.stored, c.stored}, c.readFails);

    messages.clear();
    DistributeLayoutAttr optional;
    EXPECT_EQ(succeeded(reader.readOptionalAttribute(optional)), c.optionalOk);
    EXPECT_EQ(messages, c.optionalMessages);
    // After a failed read the output has to be null. For the integer row this shows that the
    // rejected attribute doesn't leak out through the variable.
    EXPECT_EQ(Attribute(optional), c.optionalOk ? c.stored : Attribute());

    messages.clear();
    // A new variable for the second read, so a value left by the optional read can't hide a
    // required read that stores nothing.
    DistributeLayoutAttr required;
    EXPECT_EQ(succeeded(reader.readAttribute(required)), c.requiredOk);
    EXPECT_EQ(messages, c.requiredMessages);
    EXPECT_EQ(Attribute(required), c.requiredOk ? c.stored : Attribute());
  }
}

//===----------------------------------------------------------------------===//
// Heap use of the queries
//===----------------------------------------------------------------------===//

/// Runs every query of the interface once and folds the answers into a value
/// so that nothing is optimized away.
int64_t runQueries(DistributeLayoutAttr layout, ArrayRef<int64_t> shape) {
  // The total has no meaning by itself; it is compared between two runs over the same input. It
  // must therefore depend on nothing but the arguments.
  int64_t sum = 0;
  sum += layout.isForWorkgroup() + layout.isForSubgroup() + layout.isForLane();
  sum += layout.getRank() + layout.getNumSubgroups();
  sum += bool(layout.getOrder());
  sum += layout.getEffectiveSgLayoutAsInt().size();
  sum += layout.getEffectiveSgDataAsInt().size();
  sum += layout.getEffectiveInstDataAsInt().size();
  sum += layout.getEffectiveLaneLayoutAsInt().size();
  sum += layout.getEffectiveLaneDataAsInt().size();
  sum += layout.getEffectiveOrderAsInt().size();
  // A drop may have no result, so the null test is what gets counted. This also keeps the call
  // valid for the empty layout.
  sum += bool(layout.dropSgLayoutAndData());
  sum += bool(layout.dropInstData());
  // Room for six dims inline, so this copy doesn't add heap use of its own to the measurement as
  // long as shapes have at most six entries.
  SmallVector<int64_t, 6> copy(shape);
  FailureOr<SmallVector<int64_t>> distributed =
      layout.computeDistributedShape(copy);
  // The size is read only on success, because a failed result holds no vector.
  sum += succeeded(distributed) ? distributed->size() : 0;
  sum += layout.isDistributable(copy);
  sum += layout.isEqualTo(layout) + layout.isSliceOf(layout);
  // Flattening belongs to slices and isn't part of the layout interface, so plain layouts skip it.
  if (auto slice = dyn_cast<SliceAttr>(layout))
    sum += slice.flatten().getDims().size();
  return sum;
}

// Six int64_t values are what the small vectors here hold inline. The test pins that limit from
// both sides: no allocation at six dims, and some at seven.
TEST_F(LayoutTest, QueriesOfSixDimensionsUseNoHeap) {
  const char *root6 =
      "#kordo.layout<sg_layout = [1, 2, 1, 2, 1, 2], sg_data = [4, 4, 4, 4, "
      "4, 4], inst_data = [2, 2, 2, 2, 2, 2], lane_layout = [1, 1, 1, 1, 2, "
      "1], lane_data = [2, 2, 2, 2, 1, 2], order = [5, 4, 3, 2, 1, 0]>";
  // Each shape has the rank of its layout. The chain removes root dims 1 and 3, then position 0 of
  // the remaining 0, 2, 4 and 5, so it keeps 2, 4 and 5 and takes a shape of three dims.
  std::vector<std::pair<DistributeLayoutAttr, Vec>> layouts = {
      {parse(root6), {4, 8, 4, 8, 4, 8}},
      {parse(std::string("#kordo.slice<") + root6 + ", dims = []>"),
       {4, 8, 4, 8, 4, 8}},
      {parse(std::string("#kordo.slice<#kordo.slice<") + root6 +
             ", dims = [1, 3]>, dims = [0]>"),
       {4, 8, 8}},
      {parse("#kordo.layout<inst_data = [8, 16], lane_layout = [1, 16], "
             "lane_data = [1, 1]>"),
       {32, 32}},
      {parse("#kordo.layout<>"), {}},
  };
  // The first round creates the uniqued results of drops and flattening.
  int64_t warm = 0;
  for (auto &[layout, shape] : layouts)
    warm += runQueries(layout, shape);

  // Read after the warm-up. Creating an attribute for the first time has to allocate its storage
  // in the context, while asking for the same one again is a lookup.
  int64_t before = kordo_support::heapAllocations();
  int64_t again = 0;
  for (auto &[layout, shape] : layouts)
    again += runQueries(layout, shape);
  // The difference is stored before any expectation runs, so heap use by gtest can't enter the
  // window.
  int64_t allocations = kordo_support::heapAllocations() - before;
  EXPECT_EQ(again, warm);
  EXPECT_EQ(allocations, 0);

  // The counter sees both kinds of heap use: a small vector outgrowing its
  // inline storage and operator new.
  before = kordo_support::heapAllocations();
  // Six values fill the inline storage without allocating. The seventh moves them to the heap,
  // which accounts for exactly one allocation.
  SmallVector<int64_t> seven = {1, 2, 3, 4, 5, 6};
  seven.push_back(7);
  EXPECT_EQ(kordo_support::heapAllocations() - before, 1);
  before = kordo_support::heapAllocations();
  auto boxed = std::make_unique<int64_t>(seven.back());
  EXPECT_EQ(kordo_support::heapAllocations() - before, 1);
  EXPECT_EQ(*boxed, 7);
  // ... also inside the library: seven dims no longer fit inline.
  DistributeLayoutAttr seven7 =
      parse("#kordo.layout<inst_data = [1, 1, 1, 1, 1, 1, 1]>");
  // Read after the parse above, which allocates by itself. The window then holds just the query.
  before = kordo_support::heapAllocations();
  EXPECT_EQ(seven7.getEffectiveInstDataAsInt().size(), 7u);
  // Asks for some allocation rather than an exact number, because how often the query allocates
  // for seven dims isn't part of what is pinned here.
  EXPECT_GT(kordo_support::heapAllocations() - before, 0);
}

TEST_F(LayoutTest, TransposesUseNoHeap) {
  // Permutation checks of three dims and more once went to the heap.
  DistributeLayoutAttr six = parse(
      "#kordo.layout<sg_layout = [1, 2, 1, 2, 1, 2], sg_data = [4, 4, 4, 4, "
      "4, 4], lane_layout = [1, 1, 1, 1, 2, 1], lane_data = [2, 2, 2, 2, 1, "
      "2], order = [5, 4, 3, 2, 1, 0]>");
  DistributeLayoutAttr three =
      parse("#kordo.layout<sg_layout = [2, 1, 4], sg_data = [8, 16, 4], "
            "lane_layout = [1, 2, 4], lane_data = [2, 1, 1], order = [0, 2, "
            "1]>");
  // Both permutations are held in inline storage and declared before the window opens.
  const SmallVector<int64_t, 6> perm6 = {1, 0, 3, 5, 4, 2};
  const SmallVector<int64_t, 3> perm3 = {2, 0, 1};
  // The first calls create the uniqued results.
  DistributeLayoutAttr six2 = six.transposeDims(perm6);
  DistributeLayoutAttr three2 = three.transposeDims(perm3);

  // From here to the second reading, results go into plain variables. The expectations follow
  // afterwards so that they can't disturb the count.
  int64_t before = kordo_support::heapAllocations();
  DistributeLayoutAttr six2Again = six.transposeDims(perm6);
  bool sixBack = six2.isTransposeOf(six, perm6, LayoutKind::Subgroup);
  bool lane = three2.isTransposeOf(three, perm3, LayoutKind::Lane);
  bool subgroup = three2.isTransposeOf(three, perm3, LayoutKind::Subgroup);
  // The lane_layout entries 1, 2 and 4 all differ, so a layout permuted by {2, 0, 1} can't also
  // match the original under the identity.
  bool notByIdentity = three2.isTransposeOf(three, {0, 1, 2}, LayoutKind::Lane);
  // {2, 0, 2} names 2 twice and 1 not at all, so it is no permutation and the answer has to be
  // false, again without heap use.
  bool repeated = three2.isTransposeOf(three, {2, 0, 2}, LayoutKind::Lane);
  int64_t allocations = kordo_support::heapAllocations() - before;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(six2Again, six2);
  EXPECT_TRUE(sixBack);
  EXPECT_TRUE(lane);
  EXPECT_TRUE(subgroup);
  EXPECT_FALSE(notByIdentity);
  EXPECT_FALSE(repeated);
}

//===----------------------------------------------------------------------===//
// Slices answer from what their storage derives
//===----------------------------------------------------------------------===//

/// Layouts and slices of every shape, verified or not: each array absent or
/// of 0 to 3 entries from -1 to 4, chains of 1 to 5 slices whose dims may
/// repeat, be negative or name no dim.
class RandomLayouts {
public:
  // Keeps a reference to the context, which must outlive this object. The seed fixes the sequence
  // of draws, so a failing case comes back on the next run with the same standard library.
  RandomLayouts(MLIRContext &ctx, unsigned seed) : ctx(ctx), rng(seed) {}

  /// Any layout, or (`plausible`) one whose arrays share a rank and hold
  /// powers of two, as those that distribute something do.
  LayoutAttr layout(bool plausible = false) {
    // Drawn in both modes but used as the array length in plausible mode alone; otherwise each
    // array picks its own length, and the lengths may disagree.
    size_t rank = 1 + pick(3);
    auto array = [&]() -> DenseI32ArrayAttr {
      // An array is absent in one of two draws in plausible mode and in one of four otherwise.
      // Absent means a null attribute, which is distinct from the empty array that a length of 0
      // gives.
      if (pick(plausible ? 2 : 4) == 0)
        return {};
      SmallVector<int32_t> values(plausible ? rank : pick(4));
      // Plausible values are 1, 2 or 4; the others run from -1 to 4. The draw is unsigned, so it
      // is cast before 1 is subtracted: a draw of 0 has to become -1 and not wrap.
      for (int32_t &v : values)
        v = plausible ? 1 << pick(3) : static_cast<int32_t>(pick(6)) - 1;
      return DenseI32ArrayAttr::get(&ctx, values);
    };
    // Initializers in one declaration run from left to right, whereas the order of function
    // arguments is not fixed. Drawing here keeps each array tied to its place in the random
    // sequence.
    DenseI32ArrayAttr sgLayout = array(), sgData = array(), instData = array(),
                      laneLayout = array(), laneData = array(), order = array();
    // Uses the unverified builder on purpose of its input: most combinations drawn here, such as
    // arrays of different lengths, would be rejected by the checked one.
    return LayoutAttr::get(&ctx, sgLayout, sgData, instData, laneLayout,
                           laneData, order);
  }

  // Wraps the root `depth` times, so the first slice made is the innermost. A depth of 0 returns
  // the root itself, which is then no slice.
  DistributeLayoutAttr chain(LayoutAttr root, int64_t depth) {
    DistributeLayoutAttr current = root;
    for (int64_t level = 0; level < depth; ++level) {
      // Zero to two dims per level, each from -1 to 4. Repeats, negative dims and dims beyond the
      // rank are all possible, and the unverified builder below accepts them.
      SmallVector<int64_t> dims(pick(3));
      for (int64_t &d : dims)
        d = static_cast<int64_t>(pick(6)) - 1;
      current =
          SliceAttr::get(&ctx, current, DenseI64ArrayAttr::get(&ctx, dims));
    }
    return current;
  }

  // The rank, 0 to 3, is drawn independently of any layout, so mismatched ranks occur. Plausible
  // sizes are powers of two from 1 to 64; the others run from -2 to 12.
  Vec shape(bool plausible = false) {
    Vec values(pick(4));
    for (int64_t &v : values)
      v = plausible ? int64_t(1) << pick(7)
                    : static_cast<int64_t>(pick(15)) - 2;
    return values;
  }

  // Returns a value from 0 to n - 1. `n` must be at least 1, since 0 would wrap to the largest
  // unsigned value. Each call advances the shared generator, so adding or reordering draws changes
  // every later case of a test.
  unsigned pick(unsigned n) {
    return std::uniform_int_distribution<unsigned>(0, n - 1)(rng);
  }

private:
  MLIRContext &ctx;
  std::mt19937 rng;
};

/// The root dims that a chain removes, found the way the chain reads: each
/// level removes positions among the dims still kept below it.
Vec removedByChain(SliceAttr slice, LayoutAttr &root) {
  // Filled from the outermost slice inward. The ArrayRefs point into attribute storage owned by
  // the context, so they stay valid after the loop variable moves on.
  SmallVector<ArrayRef<int64_t>> levels;
  Attribute parent = slice;
  while (auto level = dyn_cast<SliceAttr>(parent)) {
    levels.push_back(level.getDims().asArrayRef());
    parent = level.getParent();
  }
  // Sets the caller's `root` as a second result. The walk stops at the first parent that isn't a
  // slice, and the cast requires that to be a layout.
  root = cast<LayoutAttr>(parent);
  SmallVector<int64_t> all, kept;
  for (int64_t d = 0; d < root.getRank(); ++d)
    all.push_back(d);
  kept = all;
  // Goes from the innermost level outward, because each level's dims count positions in what the
  // level below it kept. With three root dims, [1] leaves {0, 2}, and an outer [1] then leaves
  // {0}.
  for (ArrayRef<int64_t> dims : llvm::reverse(levels))
    kept = KordoDialect::slice(ArrayRef<int64_t>(kept), dims);
  // Takes the kept dims out of the full list. This works because each entry of `all` equals its
  // own position, so the kept dims serve directly as positions. For kept {0} of three it returns
  // {1, 2}, ascending and without repeats.
  return toVec(
      KordoDialect::slice(ArrayRef<int64_t>(all), ArrayRef<int64_t>(kept)));
}

// Compares each query on a random chain with an answer worked out independently: walk the chain,
// collect the removed root dims, and slice the root's own answer by them.
TEST_F(LayoutTest, SliceChainsAnswerAsTheirRootWithoutTheRemovedDims) {
  RandomLayouts random(ctx, 16);
  for (int i = 0; i < 400; ++i) {
    LayoutAttr root = random.layout();
    // At least one level, since the cast below requires a slice.
    int64_t depth = 1 + random.pick(5);
    auto slice = cast<SliceAttr>(random.chain(root, depth));
    // Puts the printed attribute into the failure output, so a failing random case can be rebuilt
    // without replaying the sequence.
    SCOPED_TRACE(llvm::formatv("{0}", Attribute(slice)).str());
    LayoutAttr foundRoot;
    Vec removed = removedByChain(slice, foundRoot);
    // The comparisons below all use `root`, so they would mean nothing if the walk had ended at
    // another layout.
    ASSERT_EQ(foundRoot, root);
    EXPECT_EQ(slice.getRootLayout(), root);
    EXPECT_EQ(slice.getDepth(), depth);
    EXPECT_EQ(toVec(slice.getFlatDims()), removed);
    EXPECT_EQ(
        slice.flatten(),
        SliceAttr::get(&ctx, root, DenseI64ArrayAttr::get(&ctx, removed)));
    // The removed dims were picked from the root's own dims, so the difference can't go below
    // zero, whatever the chain names.
    EXPECT_EQ(slice.getRank(),
              root.getRank() - static_cast<int64_t>(removed.size()));

    // Expected value of an effective array on the slice. An empty root array stays empty and skips
    // the slicing.
    auto sliced = [&](SmallVector<int64_t> values) {
      if (values.empty())
        return Vec();
      return toVec(KordoDialect::slice(ArrayRef<int64_t>(values),
                                       ArrayRef<int64_t>(removed)));
    };
    EXPECT_EQ(toVec(slice.getEffectiveSgLayoutAsInt()),
              sliced(root.getEffectiveSgLayoutAsInt()));
    EXPECT_EQ(toVec(slice.getEffectiveSgDataAsInt()),
              sliced(root.getEffectiveSgDataAsInt()));
    EXPECT_EQ(toVec(slice.getEffectiveInstDataAsInt()),
              sliced(root.getEffectiveInstDataAsInt()));
    EXPECT_EQ(toVec(slice.getEffectiveLaneLayoutAsInt()),
              sliced(root.getEffectiveLaneLayoutAsInt()));
    EXPECT_EQ(toVec(slice.getEffectiveLaneDataAsInt()),
              sliced(root.getEffectiveLaneDataAsInt()));
    // The order holds dim numbers as values, so it isn't sliced by position like the other arrays.
    // Entries naming a removed dim are left out and the others are lowered by the number of
    // removed dims below them. With dim 1 removed, [0, 2, 1] becomes {0, 1}. Entries that name no
    // dim follow the same rule: 4 becomes 3 and -1 stays.
    Vec order;
    for (int64_t o : root.getEffectiveOrderAsInt())
      if (!llvm::is_contained(removed, o))
        order.push_back(
            o - llvm::count_if(removed, [&](int64_t d) { return d < o; }));
    EXPECT_EQ(toVec(slice.getEffectiveOrderAsInt()), order);

    // The chain is equal to its flattened form, and a slice of it.
    EXPECT_TRUE(slice.isEqualTo(slice.flatten()));
    EXPECT_TRUE(slice.flatten().isEqualTo(slice));
    EXPECT_TRUE(slice.isSliceOf(slice.flatten()));
    // Holds even when the chain removes nothing, since a slice with an empty removed set is still
    // a slice of its root.
    EXPECT_TRUE(slice.isSliceOf(root));
  }
}

TEST_F(LayoutTest, DistributionAnswersAsTheInterfacesDefaultBody) {
  // Each class answers isDistributable without building the reduced
  // layouts that the default body asks for; the answers must agree, on
  // layouts that no verifier has seen too.
  RandomLayouts random(ctx, 61);
  int distributable = 0;
  for (int i = 0; i < 6000; ++i) {
    // Alternates the two kinds of input. Arbitrary arrays exercise odd lengths and values, while
    // plausible ones make positive answers frequent enough to be compared.
    bool plausible = i % 2;
    LayoutAttr root = random.layout(plausible);
    // Picks a plain layout or a chain of one to three slices with equal odds, so both classes' own
    // answers are compared with the default body.
    DistributeLayoutAttr layout = random.pick(2)
                                      ? DistributeLayoutAttr(root)
                                      : random.chain(root, 1 + random.pick(3));
    Vec shape = random.shape(plausible);
    SCOPED_TRACE(llvm::formatv("{0} over [{1}]", Attribute(layout),
                               llvm::make_range(shape.begin(), shape.end()))
                     .str());
    SmallVector<int64_t, 6> copy(shape.begin(), shape.end());
    bool answer = layout.isDistributable(copy);
    // The detail function is the reference. A change to either side that alters an answer shows up
    // here with the layout and shape in the trace.
    EXPECT_EQ(answer, mlir::kordo::detail::isDistributableImpl(layout, copy));
    distributable += answer;
  }
  // The cases reach both answers.
  EXPECT_GT(distributable, 150);
  EXPECT_LT(distributable, 5700);
}

TEST_F(LayoutTest, QueriesOfADeepChainUseNoHeapAndMatchOneLevel) {
  const char *root3 = "#kordo.layout<sg_layout = [2, 1, 4], sg_data = [8, "
                      "16, 4], inst_data = [4, 8, 4], lane_layout = [1, 2, "
                      "4], lane_data = [4, 1, 1], order = [0, 2, 1]>";
  auto root = cast<LayoutAttr>(parse(root3));
  // The innermost slice does all the removing: it takes out dim 1. The levels added below have
  // empty dims, so the chain must answer like the single slice `one`.
  DistributeLayoutAttr deep =
      SliceAttr::get(&ctx, root, DenseI64ArrayAttr::get(&ctx, {int64_t(1)}));
  // Starts at 1 because one slice already exists, which makes the chain exactly kMaxSliceDepth
  // slices deep.
  for (int64_t level = 1; level < kMaxSliceDepth; ++level)
    deep = SliceAttr::get(&ctx, deep, DenseI64ArrayAttr::get(&ctx, {}));
  DistributeLayoutAttr one =
      parse(std::string("#kordo.slice<") + root3 + ", dims = [1]>");
  // Sized for the kept dims 0 and 2, where sg_layout times sg_data is 2 * 8 and 4 * 4, both 16.
  Vec shape = {16, 16};

  // Folds the answers so that position counts, unlike a plain sum: swapping two values changes the
  // result. It starts from 3, rank 2 plus the workgroup flag, and takes in twelve values, which
  // stays below 2^63. Another kept dim would add six more factors of 31 and overflow.
  auto queries = [&](DistributeLayoutAttr layout) {
    int64_t sum = layout.getRank() + layout.isForWorkgroup() +
                  layout.isForSubgroup() + layout.isForLane();
    for (auto values :
         {layout.getEffectiveSgLayoutAsInt(), layout.getEffectiveSgDataAsInt(),
          layout.getEffectiveInstDataAsInt(),
          layout.getEffectiveLaneLayoutAsInt(),
          layout.getEffectiveLaneDataAsInt(), layout.getEffectiveOrderAsInt()})
      for (int64_t v : values)
        sum = sum * 31 + v;
    sum += layout.isDistributable(
        SmallVector<int64_t, 6>(shape.begin(), shape.end()));
    return sum;
  };
  // The single-level slice is queried before the window opens; just the deep chain's queries are
  // counted.
  int64_t expected = queries(one);
  int64_t before = kordo_support::heapAllocations();
  int64_t answer = queries(deep);
  EXPECT_EQ(kordo_support::heapAllocations() - before, 0);
  EXPECT_EQ(answer, expected);
  EXPECT_TRUE(deep.isEqualTo(one));
}

// The depth limit belongs to the verifier. Checked builds succeed up to and including
// kMaxSliceDepth, and one more level is refused.
TEST_F(LayoutTest, ChainsStopAtTheDepthLimit) {
  DiagnosticCapture diags(ctx);
  auto emitError = [&] { return mlir::emitError(UnknownLoc::get(&ctx)); };
  auto noDims = DenseI64ArrayAttr::get(&ctx, {});
  DistributeLayoutAttr chain = LayoutAttr::get(&ctx, ArrayRef<int>{8, 16});
  for (int64_t depth = 1; depth <= kMaxSliceDepth; ++depth) {
    chain = SliceAttr::getChecked(emitError, &ctx, chain, noDims);
    // Stops at the first refused level. Without it the next round would pass a null parent on to
    // the builder.
    ASSERT_TRUE(chain) << depth;
  }
  EXPECT_EQ(cast<SliceAttr>(chain).getDepth(), kMaxSliceDepth);
  EXPECT_FALSE(SliceAttr::getChecked(emitError, &ctx, chain, noDims));
  // Exactly one message also shows that none of the levels up to the limit reported anything.
  ASSERT_EQ(diags.messages.size(), 1u);
  // The number is written out in this text, so a change to kMaxSliceDepth has to be made here too.
  EXPECT_EQ(diags.messages[0], "expected at most 256 nested slices");
  // The dims are looked at first.
  EXPECT_FALSE(SliceAttr::getChecked(emitError, &ctx, chain,
                                     DenseI64ArrayAttr::get(&ctx, {-1})));
  // This build breaks both rules, a chain at the limit and a negative dim. The message about the
  // dim shows which check comes first.
  EXPECT_EQ(diags.messages.back(), "invalid dim (-1) in slice attribute.");
  // The unverified builder goes on, and the queries with it.
  auto deeper = SliceAttr::get(&ctx, chain, noDims);
  // The depth is counted past the limit, not capped at it.
  EXPECT_EQ(deeper.getDepth(), kMaxSliceDepth + 1);
  // No level removed a dim, so the rank is still that of inst_data = [8, 16].
  EXPECT_EQ(deeper.getRank(), 2);
}

} // namespace
