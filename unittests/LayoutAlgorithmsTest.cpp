//===- LayoutAlgorithmsTest.cpp - coordinates, transforms, comparisons ----===//
#include "Kordo/IR/Kordo.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/Matchers.h"

#include "gtest/gtest.h"

#include <random>
#include <string>
#include <vector>

using namespace mlir;
using namespace mlir::kordo;

namespace {

using Vec = std::vector<int64_t>;
using Coords = std::vector<Vec>;

// Copies the library's nested SmallVectors into plain vectors, so that results compare with the
// tables' brace lists and GoogleTest prints them. The order is kept, and an empty inner list stays
// as one entry.
Coords toCoords(const SmallVector<SmallVector<int64_t>> &lists) {
  Coords result;
  for (const SmallVector<int64_t> &list : lists)
    result.emplace_back(list.begin(), list.end());
  return result;
}

// Gives a null attribute the text "<null>", so a transform that returns nothing shows up as a
// readable mismatch instead of a crash while printing.
std::string str(Attribute attr) {
  std::string text;
  llvm::raw_string_ostream os(text);
  if (attr)
    attr.print(os);
  else
    os << "<null>";
  return text;
}

// Holds the context shared by the integer, transform and comparison tests. arith is loaded next to
// kordo because the derived EmittedTest creates arith operations, and an operation can be created
// only once its dialect is loaded.
class LayoutAlgorithmsTest : public ::testing::Test {
protected:
  LayoutAlgorithmsTest() {
    ctx.getOrLoadDialect<KordoDialect>();
    ctx.getOrLoadDialect<arith::ArithDialect>();
  }

  // Reports a failed parse but still returns the null layout, because an ASSERT cannot leave a
  // function that returns a value. The table-driven tests therefore assert the result again before
  // they call a method on it.
  DistributeLayoutAttr parse(const std::string &text) {
    auto layout =
        dyn_cast_if_present<DistributeLayoutAttr>(parseAttribute(text, &ctx));
    EXPECT_TRUE(layout) << text;
    return layout;
  }

  /// The layout of `text` with only the given parameters (no verification,
  /// so that the transforms' raw results can be named).
  DistributeLayoutAttr layout(const std::string &body) {
    return parse("#kordo.layout<" + body + ">");
  }

  MLIRContext ctx;
};

// Compares printed text, so a failure shows both layouts in the syntax they were written in. Two
// null attributes print alike and would pass, which is why the expected side is always a layout
// that was built or parsed.
#define EXPECT_ATTR_EQ(actual, expected) EXPECT_EQ(str(actual), str(expected))

//===----------------------------------------------------------------------===//
// Integer coordinates
//===----------------------------------------------------------------------===//

struct StaticCase {
  const char *text;
  // Linear subgroup or lane number. It may exceed the product of the counts, in which case it
  // wraps around.
  int64_t id;
  Vec shape;
  // Block origins in row-major order; the comparison depends on that order. An empty list means
  // that no coordinates exist, while {{}} means one origin of rank 0.
  Coords expected;
};

// The first row by hand: with the last dim fastest, id 5 in [2, 4] is (1, 1), so its offset is
// (16, 16). The counts times the data give a unit of [32, 64], which repeats twice in each dim of
// [64, 128]; adding 0 or 32 and 0 or 64 to the offset gives the four origins.
const StaticCase staticCases[] = {
    {"#kordo.layout<sg_layout = [2, 4], sg_data = [16, 16]>",
     5,
     {64, 128},
     {{16, 16}, {16, 80}, {48, 16}, {48, 80}}},
    // Rows wrap around and repeat.
    {"#kordo.layout<sg_layout = [2, 4], sg_data = [16, 16]>",
     5,
     {16, 64},
     {{0, 16}}},
    {"#kordo.layout<sg_layout = [2, 4], sg_data = [16, 16]>",
     1,
     {16, 64},
     {{0, 16}}},
    {"#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>",
     3,
     {8, 16},
     {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}}},
    // An instruction block is held whole: the same for every id.
    {"#kordo.layout<inst_data = [8, 16], lane_layout = [1, 16], lane_data = "
     "[1, 1]>",
     11,
     {16, 32},
     {{0, 0}, {8, 0}}},
    // Dim 0 fastest: id 5 is (1, 2).
    {"#kordo.layout<sg_layout = [2, 4], sg_data = [16, 16], order = [0, 1]>",
     5,
     {32, 64},
     {{16, 32}}},
    // Rank 0: one origin with no coordinates.
    {"#kordo.layout<sg_layout = [], sg_data = []>", 3, {}, {{}}},
    // A shape of fewer dims than the layout uses the leading ones.
    {"#kordo.layout<lane_layout = [2, 16], lane_data = [1, 1]>",
     17,
     {4},
     {{1}, {3}}},
    {"#kordo.slice<#kordo.layout<sg_layout = [2, 4], sg_data = [16, 16]>, dims "
     "= [0]>",
     5,
     {128},
     {{16}, {80}}},
    {"#kordo.slice<#kordo.slice<#kordo.layout<sg_layout = [2, 4, 2], sg_data "
     "= [8, 8, 8]>, dims = [0]>, dims = [1]>",
     7,
     {64},
     {{24}, {56}}},
    {"#kordo.slice<#kordo.layout<lane_layout = [4, 8], lane_data = [1, 2], "
     "order = [0, 1]>, dims = [0]>",
     6,
     {32},
     {{2}, {18}}},
    // Outside the domain: no coordinates.
    {"#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1], order = [1, "
     "1]>",
     0,
     {8, 16},
     {}},
    {"#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1], order = [0, "
     "2]>",
     0,
     {8, 16},
     {}},
    {"#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>",
     0,
     {8, 24},
     {}},
    {"#kordo.layout<lane_layout = [0, 16], lane_data = [1, 1]>",
     0,
     {8, 16},
     {}},
    {"#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>",
     0,
     {8, 16, 2},
     {}},
    {"#kordo.layout<inst_data = [8, 16]>", 0, {8, 16}, {}},
    {"#kordo.layout<sg_layout = [2], sg_data = [4]>",
     0,
     {std::numeric_limits<int64_t>::min()},
     {}},
};

TEST_F(LayoutAlgorithmsTest, StaticCoordinates) {
  for (const StaticCase &c : staticCases) {
    SCOPED_TRACE(std::string(c.text) + " id " + std::to_string(c.id));
    DistributeLayoutAttr layout = parse(c.text);
    ASSERT_TRUE(layout);
    EXPECT_EQ(toCoords(layout.computeStaticDistributedCoords(c.id, c.shape)),
              c.expected);
  }
}

TEST_F(LayoutAlgorithmsTest, StaticCoordinatesOfManyBlocks) {
  // More blocks than are reserved up front, in total and in one dim.
  DistributeLayoutAttr layout =
      parse("#kordo.layout<lane_layout = [1, 1], lane_data = [1, 1]>");
  // With one lane and 1x1 data, id 0 owns every element. The first two shapes put 5000 blocks in
  // one dim, and 70x70 reaches 4900 blocks with neither dim large on its own.
  for (Vec shape : {Vec{3, 5000}, Vec{5000, 3}, Vec{70, 70}}) {
    SCOPED_TRACE(std::to_string(shape[0]) + "x" + std::to_string(shape[1]));
    Coords coords = toCoords(layout.computeStaticDistributedCoords(0, shape));
    ASSERT_EQ(coords.size(), static_cast<size_t>(shape[0] * shape[1]));
    EXPECT_EQ(coords.front(), (Vec{0, 0}));
    // Entry shape[1] is the first one of the second row, so this pins the row-major order: for
    // 3x5000, entry 5000 is (1, 0).
    EXPECT_EQ(coords[shape[1]], (Vec{1, 0}));
    EXPECT_EQ(coords.back(), (Vec{shape[0] - 1, shape[1] - 1}));
  }
}

/// The coordinates that an id owns, found by looking at every element of the
/// tile: an element is a block origin of the id when each of its coordinates
/// is congruent to the id's offset modulo the distribution unit.
Coords bruteForceCoords(int64_t id, const Vec &counts, const Vec &order,
                        const Vec &removed, const Vec &distribution,
                        const Vec &subShape, const Vec &shape) {
  // The per-dim ids: the tuple whose linear index, with order[0] fastest, is
  // the id (ids beyond the total wrap around).
  int64_t total = 1;
  for (int64_t c : counts)
    total *= c;
  // rootIds runs through every tuple of per-dim ids, starting at zero; found keeps the one that
  // belongs to the requested id.
  Vec rootIds(counts.size(), 0), found;
  for (int64_t linear = 0; linear < total; ++linear) {
    // Linearises the tuple with order[0] as the fastest dim. For counts [2, 4] and order [1, 0],
    // the tuple (1, 1) gives 1 * 1 + 1 * 4 = 5.
    int64_t index = 0, stride = 1;
    for (int64_t k : order) {
      index += rootIds[k] * stride;
      stride *= counts[k];
    }
    // As order is a permutation, each index below total comes from one tuple, so exactly one
    // matches. The search replaces the division steps a direct computation would use, which keeps
    // this model independent of them.
    if (index == id % total)
      found = rootIds;
    // Counts up like an odometer: a dim that reaches its count returns to 0 and carries into the
    // next one. Any order that visits all tuples would do, since the match depends on index alone.
    for (int64_t k : order) { // next tuple, in any fixed enumeration
      if (++rootIds[k] < counts[k])
        break;
      rootIds[k] = 0;
    }
  }
  Vec ids;
  // Only now are the removed dims left out. The id was split over every root dim first, because a
  // slice hides dims without changing how many subgroups or lanes exist.
  for (size_t d = 0; d < found.size(); ++d)
    if (std::find(removed.begin(), removed.end(), d) == removed.end())
      ids.push_back(found[d]);

  Coords result;
  size_t rank = shape.size();
  Vec element(rank, 0);
  int64_t elements = 1;
  for (int64_t s : shape)
    elements *= s;
  for (int64_t e = 0; e < elements; ++e) {
    bool owned = true;
    for (size_t i = 0; i < rank; ++i) {
      // A dim smaller than one full distribution wraps at its own size. With 4 subgroups of 16 on
      // a dim of 32 the unit is 32 and not 64, so subgroup 3, at offset 48, starts at 16 and
      // repeats subgroup 1.
      int64_t unit = std::min(distribution[i] * subShape[i], shape[i]);
      owned &= element[i] % unit == (ids[i] * subShape[i]) % unit;
    }
    if (owned)
      result.push_back(element);
    // Advances the last dim first, so origins are collected in row-major order, the order in which
    // the library's result is compared.
    for (size_t i = rank; i-- > 0;) { // row-major successor
      if (++element[i] < shape[i])
        break;
      element[i] = 0;
    }
  }
  return result;
}

// Writes the bracketed form that the attribute parser reads, such as [2, 4], and [] for an empty
// list. It also labels failures.
std::string list(const Vec &v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i)
    s += (i ? ", " : "") + std::to_string(v[i]);
  return s + "]";
}

/// The parameters of one distribution level: subgroups or lanes.
std::string levelText(bool workgroup, const Vec &counts, const Vec &data) {
  // The lane and the subgroup form carry the same numbers, so the random tests exercise both
  // levels with one model. Neither form has an order; a caller appends one when it wants it.
  return workgroup
             ? "sg_layout = " + list(counts) + ", sg_data = " + list(data)
             : "lane_layout = " + list(counts) + ", lane_data = " + list(data);
}

TEST_F(LayoutAlgorithmsTest, StaticCoordinatesMatchABruteForceModel) {
  // A fixed seed makes a failing round repeat on the next run with the same standard library.
  std::mt19937 rng(20261221);
  // Both bounds are included, so pick(0, 1) is a coin toss and pick(0, 2) == 0 holds one time in
  // three.
  auto pick = [&](int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
  };
  int checked = 0;
  for (int round = 0; round < 400; ++round) {
    size_t rootRank = pick(1, 3);
    bool workgroup = pick(0, 1);
    Vec counts, data;
    for (size_t i = 0; i < rootRank; ++i) {
      counts.push_back(pick(1, 4));
      data.push_back(pick(1, 3));
    }
    Vec order(rootRank);
    for (size_t i = 0; i < rootRank; ++i)
      order[i] = i;
    // Without an explicit order the text says nothing about it, and the model uses the reversed
    // dims, last dim fastest. That checks the library's default as well as the orders that are
    // written out.
    bool explicitOrder = pick(0, 1);
    if (explicitOrder)
      std::shuffle(order.begin(), order.end(), rng);
    else
      std::reverse(order.begin(), order.end());
    std::string text = levelText(workgroup, counts, data);
    if (explicitOrder)
      text += ", order = " + list(order);
    text = "#kordo.layout<" + text + ">";

    // Slice away up to rank-1 dims, sometimes through two slices.
    Vec removed;
    // Stops removing while one dim is left, so no slice has rank 0. The dims are visited upwards,
    // which keeps removed sorted; the nested form below relies on that.
    for (size_t d = 0; d < rootRank; ++d)
      if (removed.size() + 1 < rootRank && pick(0, 2) == 0)
        removed.push_back(d);
    if (!removed.empty()) {
      // Both forms remove the same root dims, so the model needs only the flat list. For removed =
      // [0, 2], the inner slice takes dim 2 and the outer one takes dim 0.
      if (removed.size() == 2 && pick(0, 1)) {
        // Remove the larger first, then the smaller (its position is kept).
        text = "#kordo.slice<#kordo.slice<" + text + ", dims = [" +
               std::to_string(removed[1]) + "]>, dims = [" +
               std::to_string(removed[0]) + "]>";
      } else {
        text = "#kordo.slice<" + text + ", dims = " + list(removed) + ">";
      }
    }
    Vec distribution, subShape, shape;
    for (size_t d = 0; d < rootRank; ++d) {
      if (std::find(removed.begin(), removed.end(), d) != removed.end())
        continue;
      // These three vectors cover the kept dims only, in root order, while counts and order go on
      // describing the whole root. bruteForceCoords needs both views.
      distribution.push_back(counts[d]);
      subShape.push_back(data[d]);
      // The size covered by one round over all ids of this dim. Two times in three the shape is
      // one to three such rounds; otherwise it is anything from 1 up to a single round.
      int64_t whole = counts[d] * data[d];
      // A multiple of the unit, or a dim smaller than it (ids wrap).
      shape.push_back(pick(0, 2) ? whole * pick(1, 3) : pick(1, whole));
    }
    DistributeLayoutAttr layout = parse(text);
    ASSERT_TRUE(layout);
    int64_t total = 1;
    for (int64_t c : counts)
      total *= c;
    // Runs two ids past the end, so ids total and total + 1 have to repeat the coordinates of ids
    // 0 and 1 modulo total.
    for (int64_t id = 0; id < total + 2; ++id) {
      SCOPED_TRACE(text + " shape " + list(shape) + " id " +
                   std::to_string(id));
      Coords expected = bruteForceCoords(id, counts, order, removed,
                                         distribution, subShape, shape);
      // Every id owns at least one block here, because its offset is reduced modulo a unit no
      // larger than the dim. The check keeps two empty lists from counting as a match.
      ASSERT_FALSE(expected.empty());
      ASSERT_EQ(toCoords(layout.computeStaticDistributedCoords(id, shape)),
                expected);
      ++checked;
    }
  }
  // Each of the 400 rounds checks at least three ids, so a complete run makes 1200 checks or more.
  // A lower count would mean that the loops were cut down by an edit.
  EXPECT_GT(checked, 1000);
}

//===----------------------------------------------------------------------===//
// Emitted coordinates
//===----------------------------------------------------------------------===//

class EmittedTest : public LayoutAlgorithmsTest {
protected:
  EmittedTest()
      : loc(UnknownLoc::get(&ctx)), module(ModuleOp::create(loc)),
        builder(module->getBodyRegion()) {}

  /// The integer behind a value that folding turned into a constant.
  static std::optional<int64_t> constant(Value v) {
    // Yields nothing when the value is not produced by an integer or index constant. The tests use
    // that both ways: to read a folded coordinate and to tell a constant operand from a computed
    // one.
    APInt value;
    if (!matchPattern(v, m_ConstantInt(&value)))
      return std::nullopt;
    return value.getSExtValue();
  }

  // Lists the operations in block order, counting everything emitted since the test began. A
  // second call therefore repeats the names of the first and then adds the new ones.
  std::vector<std::string> opNames() {
    std::vector<std::string> names;
    for (Operation &op : module->getBody()->without_terminator())
      names.push_back(op.getName().getStringRef().str());
    return names;
  }

  Location loc;
  // Owns the operations the tests emit. It is initialised after loc, which it needs, and before
  // builder, which points into its body, so the order of these three members matters.
  OwningOpRef<ModuleOp> module;
  OpBuilder builder;
};

// Runs the emitting method on constant ids, where each arith operation folds, and compares the
// result with the integer method. The two have to agree on the coordinates and on the order of the
// origins.
TEST_F(EmittedTest, ConstantIdsFoldToTheIntegerCoordinates) {
  const std::pair<const char *, Vec> cases[] = {
      {"#kordo.layout<sg_layout = [2, 4], sg_data = [16, 16]>", {64, 128}},
      {"#kordo.layout<sg_layout = [2, 4], sg_data = [16, 16]>", {16, 64}},
      {"#kordo.layout<sg_layout = [2, 4], sg_data = [16, 16], order = [0, 1]>",
       {32, 64}},
      {"#kordo.layout<lane_layout = [2, 8], lane_data = [1, 2]>", {4, 32}},
      {"#kordo.layout<sg_layout = [2, 2, 2], sg_data = [2, 4, 8], order = [1, "
       "2, 0]>",
       {8, 8, 32}},
      {"#kordo.slice<#kordo.layout<sg_layout = [2, 4], sg_data = [16, 16]>, "
       "dims = [0]>",
       {128}},
      {"#kordo.slice<#kordo.slice<#kordo.layout<lane_layout = [2, 4, 2], "
       "lane_data = [1, 2, 1], order = [2, 0, 1]>, dims = [1]>, dims = [0]>",
       {4}},
  };
  for (const auto &[text, shape] : cases) {
    DistributeLayoutAttr layout = parse(text);
    ASSERT_TRUE(layout);
    // Most layouts here have 8 subgroups, so ids 8 and 9 wrap. In [2, 4], id 9 gives 9 mod 4 = 1
    // and 9 / 4 = 2, then 2 mod 2 = 0, which is (0, 1), the same as id 1.
    for (int64_t id = 0; id < 10; ++id) {
      SCOPED_TRACE(std::string(text) + " id " + std::to_string(id));
      Value idValue = arith::ConstantIndexOp::create(builder, loc, id);
      FailureOr<SmallVector<SmallVector<Value>>> emitted =
          layout.computeDistributedCoords(builder, loc, idValue, shape);
      ASSERT_TRUE(succeeded(emitted));
      Coords folded;
      for (const SmallVector<Value> &coords : *emitted) {
        Vec values;
        for (Value v : coords) {
          std::optional<int64_t> c = constant(v);
          // A coordinate that is not a constant means some step did not fold, and there would be
          // no integer to compare.
          ASSERT_TRUE(c.has_value());
          values.push_back(*c);
        }
        folded.push_back(values);
      }
      EXPECT_EQ(folded,
                toCoords(layout.computeStaticDistributedCoords(id, shape)));
    }
  }
}

TEST_F(EmittedTest, WhichOperationsRemain) {
  Block *body = module->getBody();
  // A block argument has no known value, so only identities such as x * 1 and 0 + x can fold. What
  // is left shows the exact sequence the library emits for an id known only at run time.
  Value id = body->addArgument(builder.getIndexType(), loc);
  DistributeLayoutAttr layout =
      parse("#kordo.layout<lane_layout = [16], lane_data = [1]>");
  FailureOr<SmallVector<Value>> ids = layout.delinearizeId(builder, loc, id);
  ASSERT_TRUE(succeeded(ids));
  ASSERT_EQ(ids->size(), 1u);
  // One dim: a constant and a remainder, no division.
  EXPECT_EQ(opNames(),
            (std::vector<std::string>{"arith.constant", "arith.remui"}));

  FailureOr<SmallVector<SmallVector<Value>>> coords =
      layout.computeDistributedCoords(builder, loc, id, {32});
  ASSERT_TRUE(succeeded(coords));
  // The unit is 16 * 1 = 16 and the shape is 32, which gives the two origins 0 and 16 listed
  // below.
  ASSERT_EQ(coords->size(), 2u);
  // Delinearization again, the id offset (x * 1 folds to x), then for each
  // origin its own constants, whether or not equal ones exist; 0 + x folds.
  EXPECT_EQ(opNames(),
            (std::vector<std::string>{
                "arith.constant", "arith.remui",                   // ids
                "arith.constant", "arith.remui",                   // ids
                "arith.constant",                                  // size 1
                "arith.constant", "arith.constant", "arith.remui", // origin 0
                "arith.constant", "arith.addi", "arith.constant",  // origin 16
                "arith.remui"}));
}

TEST_F(EmittedTest, EachStepHasItsOwnConstant) {
  Value id = module->getBody()->addArgument(builder.getIndexType(), loc);
  // With the last dim fastest, the expected steps are id mod 4, then id / 4, then that quotient
  // mod 2. The first remainder and the division share one constant, and the slowest dim needs no
  // division after it.
  FailureOr<SmallVector<Value>> ids =
      parse("#kordo.layout<sg_layout = [2, 4], sg_data = [8, 8]>")
          .delinearizeId(builder, loc, id);
  ASSERT_TRUE(succeeded(ids));
  EXPECT_EQ(opNames(), (std::vector<std::string>{
                           "arith.constant", "arith.remui", "arith.divui",
                           "arith.constant", "arith.remui"}));
  // The fastest dim (1) is split off first, by its own count.
  auto first = (*ids)[1].getDefiningOp<arith::RemUIOp>();
  ASSERT_TRUE(first);
  EXPECT_EQ(first.getLhs(), id);
  EXPECT_EQ(constant(first.getRhs()), 4);
  auto second = (*ids)[0].getDefiningOp<arith::RemUIOp>();
  ASSERT_TRUE(second);
  // Dim 0 works on the quotient and still takes a remainder, which makes ids of 8 and more wrap
  // instead of leaving the layout.
  EXPECT_TRUE(second.getLhs().getDefiningOp<arith::DivUIOp>());
  EXPECT_EQ(constant(second.getRhs()), 2);
}

TEST_F(EmittedTest, PresentEmptySgLayoutIsTheLevelUsed) {
  // Unverified: the lanes alone would distribute [8, 16].
  auto array = [&](ArrayRef<int32_t> values) {
    // Builds the arrays directly, because an array that is present but empty has to be told apart
    // from one that is absent, which is passed as {}.
    return DenseI32ArrayAttr::get(&ctx, values);
  };
  DistributeLayoutAttr layout = LayoutAttr::get(
      &ctx, array({}), array({}), {}, array({1, 16}), array({1, 1}), {});
  Value id = module->getBody()->addArgument(builder.getIndexType(), loc);
  // The level in use has rank 0, so a shape of rank 2 does not fit it. The lanes, which would fit,
  // must not be used in its place: the static form returns an empty list and the emitting form
  // fails.
  EXPECT_TRUE(layout.computeStaticDistributedCoords(3, {8, 16}).empty());
  EXPECT_TRUE(
      failed(layout.computeDistributedCoords(builder, loc, id, {8, 16})));
  EXPECT_EQ(toCoords(layout.computeStaticDistributedCoords(3, {})), Coords{{}});
  FailureOr<SmallVector<SmallVector<Value>>> none =
      layout.computeDistributedCoords(builder, loc, id, {});
  ASSERT_TRUE(succeeded(none));
  // Rank 0 succeeds with a single origin that has no coordinates, so there is no id to split and
  // nothing is emitted.
  ASSERT_EQ(none->size(), 1u);
  EXPECT_TRUE(none->front().empty());
  EXPECT_TRUE(opNames().empty());
}

TEST_F(EmittedTest, TwoDimensionalSequence) {
  Value id = module->getBody()->addArgument(builder.getIndexType(), loc);
  // unit [8, 16] of shape [16, 16]: origins (0, 0) and (8, 0).
  FailureOr<SmallVector<SmallVector<Value>>> coords =
      parse("#kordo.layout<sg_layout = [2, 2], sg_data = [4, 8]>")
          .computeDistributedCoords(builder, loc, id, {16, 16});
  ASSERT_TRUE(succeeded(coords));
  ASSERT_EQ(coords->size(), 2u);
  const char *c = "arith.constant", *rem = "arith.remui";
  // The 22 names fall into 5 for the ids, 4 for the offsets, 6 for the first origin and 7 for the
  // second. The extra one is the addition of 8 in the rows; every sum with 0 folds away but leaves
  // its constant behind.
  EXPECT_EQ(opNames(), (std::vector<std::string>{
                           c,
                           rem,
                           "arith.divui",
                           c,
                           rem, // ids, dim 1 first
                           c,
                           "arith.muli",
                           c,
                           "arith.muli", // offsets, dim by dim
                           c,
                           c,
                           c,
                           rem,
                           c,
                           rem, // origin (0, 0): sums fold
                           c,
                           c,
                           "arith.addi",
                           c,
                           rem,
                           c,
                           rem // origin (8, 0)
                       }));
  // Row of the second origin: (8 + id0 * 4) mod 16.
  auto row = (*coords)[1][0].getDefiningOp<arith::RemUIOp>();
  ASSERT_TRUE(row);
  EXPECT_EQ(constant(row.getRhs()), 16);
  auto sum = row.getLhs().getDefiningOp<arith::AddIOp>();
  ASSERT_TRUE(sum);
  Value base = sum.getLhs(), offset = sum.getRhs();
  // Addition commutes, and the check accepts the constant on either side, so it does not depend on
  // how operands are ordered when the sum is built.
  if (constant(offset))
    std::swap(base, offset);
  EXPECT_EQ(constant(base), 8);
  auto product = offset.getDefiningOp<arith::MulIOp>();
  ASSERT_TRUE(product);
  EXPECT_EQ(constant(product.getRhs()), 4);
  // The column of both origins is id1 * 8 itself (0 + x folds).
  auto column = (*coords)[0][1].getDefiningOp<arith::RemUIOp>();
  ASSERT_TRUE(column);
  EXPECT_TRUE(column.getLhs().getDefiningOp<arith::MulIOp>());
}

TEST_F(EmittedTest, SliceKeepsTheIdsOfRemovedDims) {
  Value id = module->getBody()->addArgument(builder.getIndexType(), loc);
  // Worked by hand for lane 11 of [2, 8]: 11 / 8 = 1 and 1 mod 2 = 1, so the kept dim 0 gets
  // coordinate 1. The remainder 11 mod 8 = 3 belongs to the removed dim.
  FailureOr<SmallVector<SmallVector<Value>>> coords =
      parse("#kordo.slice<#kordo.layout<lane_layout = [2, 8], lane_data = "
            "[1, 1]>, dims = [1]>")
          .computeDistributedCoords(builder, loc, id, {2});
  ASSERT_TRUE(succeeded(coords));
  // The unit of the kept dim is 2 * 1, equal to the shape, so only the origin 0 exists.
  ASSERT_EQ(coords->size(), 1u);
  ASSERT_EQ((*coords)[0].size(), 1u);
  const char *c = "arith.constant", *rem = "arith.remui";
  // Both root dims are split; the id of dim 1 stays unused in the IR.
  EXPECT_EQ(opNames(), (std::vector<std::string>{c, rem, "arith.divui", c, rem,
                                                 c, c, c, rem}));
  auto coord = (*coords)[0][0].getDefiningOp<arith::RemUIOp>();
  ASSERT_TRUE(coord);
  // id0 = (id / 8) mod 2; its offset id0 * 1 folds to id0.
  auto id0 = coord.getLhs().getDefiningOp<arith::RemUIOp>();
  ASSERT_TRUE(id0);
  EXPECT_TRUE(id0.getLhs().getDefiningOp<arith::DivUIOp>());
  EXPECT_EQ(constant(id0.getRhs()), 2);
}

TEST_F(EmittedTest, DelinearizationAndItsFailures) {
  Block *body = module->getBody();
  Value id = body->addArgument(builder.getIndexType(), loc);
  // Slices split over every root dim.
  DistributeLayoutAttr slice = parse(
      "#kordo.slice<#kordo.layout<sg_layout = [2, 4, 8], sg_data = [1, 1, "
      "1]>, dims = [1]>");
  // The ids are those of the root, one for each of its three dims, although the slice itself has
  // rank 2. A caller has to pick out the kept dims.
  FailureOr<SmallVector<Value>> ids = slice.delinearizeId(builder, loc, id);
  ASSERT_TRUE(succeeded(ids));
  EXPECT_EQ(ids->size(), 3u);

  // Rank 0: nothing to split.
  ids = parse("#kordo.layout<>").delinearizeId(builder, loc, id);
  ASSERT_TRUE(succeeded(ids));
  EXPECT_TRUE(ids->empty());

  // Failures emit nothing.
  size_t before = body->getOperations().size();
  // The rows cover an order that is no permutation, a dim of 24 that a unit of 16 does not divide,
  // a shape of higher rank than the layout, a count of 0, and layouts with inst_data only, which
  // have no counts to split an id by.
  const std::pair<const char *, Vec> failing[] = {
      {"#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1], order = [1, "
       "1]>",
       {8, 16}},
      {"#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1], order = [0, "
       "5]>",
       {8, 16}},
      {"#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>", {8, 24}},
      {"#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>", {8, 16, 1}},
      {"#kordo.layout<lane_layout = [0, 16], lane_data = [1, 1]>", {8, 16}},
      {"#kordo.layout<inst_data = [8, 16]>", {8, 16}},
      {"#kordo.slice<#kordo.layout<inst_data = [8, 16]>, dims = [0]>", {16}},
      {"#kordo.slice<#kordo.layout<lane_layout = [2, 16], lane_data = [1, 1], "
       "order = [0, 0]>, dims = [0]>",
       {16}},
  };
  for (const auto &[text, shape] : failing) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(
        failed(parse(text).computeDistributedCoords(builder, loc, id, shape)));
  }
  EXPECT_TRUE(failed(parse("#kordo.layout<lane_layout = [1, 16], lane_data = "
                           "[1, 1], order = [1, 1]>")
                         .delinearizeId(builder, loc, id)));
  // Counts that no id can be split by, as a client may build them: no
  // remainder or quotient by a constant 0 or -2 is emitted.
  auto counts = [&](ArrayRef<int32_t> values) {
    return DenseI32ArrayAttr::get(&ctx, values);
  };
  // Built through get instead of the parser, which lets entries through that text might not. In
  // the last case the 0 sits in the root dim that the slice keeps.
  const DistributeLayoutAttr badCounts[] = {
      LayoutAttr::get(&ctx, counts({0, 4}), counts({8, 8}), {}, {}, {}, {}),
      LayoutAttr::get(&ctx, {}, {}, {}, counts({1, -2}), counts({1, 1}), {}),
      SliceAttr::get(
          &ctx,
          LayoutAttr::get(&ctx, counts({2, 0}), counts({8, 8}), {}, {}, {}, {}),
          builder.getDenseI64ArrayAttr({0})),
  };
  for (auto [i, layout] : llvm::enumerate(badCounts)) {
    SCOPED_TRACE(testing::Message() << "bad counts, case " << i);
    EXPECT_TRUE(failed(layout.delinearizeId(builder, loc, id)));
  }
  // One comparison covers every failure above: each has to be found before the first operation is
  // created, as otherwise a caller would be left with dead operations in its block.
  EXPECT_EQ(body->getOperations().size(), before);
}

//===----------------------------------------------------------------------===//
// Transforms
//===----------------------------------------------------------------------===//

#define A                                                                      \
  "sg_layout = [2, 4], sg_data = [16, 8], lane_layout = [1, 16], lane_data = " \
  "[1, 1]"

TEST_F(LayoutAlgorithmsTest, UnitAndDataTransforms) {
  DistributeLayoutAttr a = layout(A);
  // Sets the data of dim 1 to 1 at each level that is present: sg_data goes from 8 to 1, lane_data
  // is 1 already, and the counts stay as they are.
  EXPECT_ATTR_EQ(a.setUnitDimData({1}),
                 layout("sg_layout = [2, 4], sg_data = [16, 1], lane_layout = "
                        "[1, 16], lane_data = [1, 1]"));
  // The counterpart for counts: sg_layout goes from 2 to 1 in dim 0 while the data stays. Dim 5
  // does not exist in a layout of rank 2 and is skipped, as -1 is in the next call.
  EXPECT_ATTR_EQ(a.setUnitDimLayout({0, 5}),
                 layout("sg_layout = [1, 4], sg_data = [16, 8], lane_layout = "
                        "[1, 16], lane_data = [1, 1]"));
  EXPECT_ATTR_EQ(a.setUnitDimData({-1}), a);
  DistributeLayoutAttr lanes =
      layout("inst_data = [8, 16], lane_layout = [1, 16], lane_data = [1, 1]");
  // After the dim come the new values for sg_data, inst_data and lane_data, and -1 leaves an array
  // alone. Only inst_data changes here, from 8 to 4.
  EXPECT_ATTR_EQ(lanes.setDimData(0, -1, 4, -1),
                 layout("inst_data = [4, 16], lane_layout = [1, 16], "
                        "lane_data = [1, 1]"));
  // This layout has no inst_data, so the 4 has nowhere to go and no array is created for it.
  EXPECT_ATTR_EQ(a.setDimData(0, -1, 4, -1), a);
  // Only -1 means "keep". Another negative value such as -7 is written as given, and the 4 for the
  // absent inst_data is ignored again.
  EXPECT_ATTR_EQ(a.setDimData(1, 2, 4, -7),
                 layout("sg_layout = [2, 4], sg_data = [16, 2], lane_layout = "
                        "[1, 16], lane_data = [1, -7]"));
  // A present but empty array comes out absent when rebuilt.
  DenseI32ArrayAttr empty = DenseI32ArrayAttr::get(&ctx, {});
  // Only sg_data is rebuilt by this call and becomes absent; sg_layout is not touched and stays
  // present and empty, so the two arrays differ afterwards.
  EXPECT_ATTR_EQ(layout("sg_layout = [], sg_data = []").setUnitDimData({0}),
                 LayoutAttr::get(&ctx, empty, {}, {}, {}, {}, {}));
}

TEST_F(LayoutAlgorithmsTest, DropAndCollapse) {
  DistributeLayoutAttr l3 =
      layout("sg_layout = [2, 4, 1], sg_data = [8, 4, 32], order = [2, 0, 1]");
  // Dropping dim 1 takes its entry out of the order [2, 0, 1], leaving [2, 0]; the remaining dims
  // are then renumbered, 2 becoming 1, which gives [1, 0].
  EXPECT_ATTR_EQ(l3.dropDims({1}),
                 layout("sg_layout = [2, 1], sg_data = [8, 32], order = [1, "
                        "0]"));
  // With a single dim left the expected layout has no order at all.
  EXPECT_ATTR_EQ(l3.dropDims({0, 1}),
                 layout("sg_layout = [1], sg_data = [32]"));
  EXPECT_ATTR_EQ(l3.dropDims({1, 1}), l3.dropDims({1}));

  DistributeLayoutAttr plain =
      layout("sg_layout = [2, 4, 1], sg_data = [8, 4, 32]");
  // Counts and data are multiplied separately: 2 * 4 = 8 subgroups and 8 * 4 = 32 elements. Dim 2
  // moves down to dim 1.
  EXPECT_ATTR_EQ(plain.collapseDims({0, 1}),
                 layout("sg_layout = [8, 1], sg_data = [32, 32]"));
  EXPECT_ATTR_EQ(plain.collapseDims({1, 2}),
                 layout("sg_layout = [2, 4], sg_data = [8, 128]"));
  EXPECT_ATTR_EQ(
      layout("sg_layout = [2, 4], sg_data = [8, 4]").collapseDims({0, 1}),
      layout("sg_layout = [8], sg_data = [32]"));
  DistributeLayoutAttr ordered =
      layout("sg_layout = [2, 4, 1], sg_data = [8, 4, 32], order = [1, 2, 0]");
  // The merged dim keeps one entry in the order, and the later dim is renumbered from 2 to 1, so
  // three entries become [1, 0].
  EXPECT_ATTR_EQ(ordered.collapseDims({0, 1}),
                 layout("sg_layout = [8, 1], sg_data = [32, 32], order = [1, "
                        "0]"));
  // The dims may be named in any sequence: {2, 1} merges the same pair as {1, 2}, with 2 * 3 = 6
  // subgroups. The order loses one entry and dim 3 becomes dim 2.
  EXPECT_ATTR_EQ(
      layout("sg_layout = [1, 2, 3, 4], sg_data = [1, 1, 1, 1], order = [3, "
             "1, 2, 0]")
          .collapseDims({2, 1}),
      layout("sg_layout = [1, 6, 4], sg_data = [1, 1, 1], order = [2, 1, 0]"));
  // One dim merges nothing: the layout, order included, is unchanged.
  EXPECT_ATTR_EQ(ordered.collapseDims({1}), ordered);
  // Each array that is present is merged by its own product: 16 * 2 = 32, 4 * 2 = 8 and 2 * 1 = 2.
  EXPECT_ATTR_EQ(
      layout("inst_data = [8, 16, 2], lane_layout = [1, 4, 2], lane_data = "
             "[1, 2, 1]")
          .collapseDims({1, 2}),
      layout("inst_data = [8, 32], lane_layout = [1, 8], lane_data = [1, 2]"));
}

TEST_F(LayoutAlgorithmsTest, CollapsingNonAdjacentDimsStops) {
  // The child process starts the binary anew instead of forking this one, whose context may
  // already have worker threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Dims 0 and 2 have dim 1 between them. This is a fatal error and not a null result, so a caller
  // has to check adjacency before it merges dims.
  EXPECT_DEATH(layout("sg_layout = [2, 4, 1], sg_data = [8, 4, 32]")
                   .collapseDims({0, 2}),
               "dimensions being collapsed must be adjacent");
  // Repeated dims do not follow each other either, however large.
  EXPECT_DEATH(layout("sg_layout = [2, 4], sg_data = [8, 4]")
                   .collapseDims({std::numeric_limits<int64_t>::max(),
                                  std::numeric_limits<int64_t>::max()}),
               "dimensions being collapsed must be adjacent");
  // Adjacent dims are not enough once an order is written out. The message differs from the one
  // above by its last two words, which shows that the order caused the stop.
  EXPECT_DEATH(layout("sg_layout = [2, 4], sg_data = [8, 4], order = [1, 0]")
                   .collapseDims({0, 1}),
               "dimensions being collapsed must be adjacent in order");
  // Through a slice the order of the parent decides: dims 0 and 1 are adjacent in the slice and in
  // the parent, yet the parent's order stops the merge.
  EXPECT_DEATH(parse("#kordo.slice<#kordo.layout<sg_layout = [2, 4, 1], "
                     "sg_data = [8, 4, 32], order = [2, 0, 1]>, dims = [2]>")
                   .collapseDims({0, 1}),
               "dimensions being collapsed must be adjacent in order");
}

TEST_F(LayoutAlgorithmsTest, ExpandDim) {
  // The counts fill the outer new dim first, so 8 becomes 4 * 2. sg_data fills the inner one
  // first, so 16 fits inside 32 and becomes 1 * 16. Each product equals the entry it replaces.
  EXPECT_ATTR_EQ(
      layout("sg_layout = [8], sg_data = [16]").expandDim(0, {4, 32}),
      layout("sg_layout = [4, 2], sg_data = [1, 16]"));
  // Here the data is larger than the inner dim: 128 fills all 32 of it, and the remaining 128 / 32
  // = 4 goes to the outer dim.
  EXPECT_ATTR_EQ(
      layout("sg_layout = [8], sg_data = [128]").expandDim(0, {4, 32}),
      layout("sg_layout = [4, 2], sg_data = [4, 32]"));
  // inst_data and lane_layout fill the outer dim first. 32 becomes 8 * 4, and the 16 lanes then
  // become 8 * 2, as the outer block of 8 has room for no more than 8 of them.
  EXPECT_ATTR_EQ(layout("inst_data = [32], lane_layout = [16], lane_data = [1]")
                     .expandDim(0, {8, 16}),
                 layout("inst_data = [8, 4], lane_layout = [8, 2], lane_data = "
                        "[1, 1]"));
  // Each level is bounded by the one around it. sg_data 64 becomes 4 * 16, so inst_data 16 can
  // take only 4 of the outer dim and becomes 4 * 4, and so do the 16 lanes. In the order, dim 1 is
  // replaced by 2 and 1, inner dim first.
  EXPECT_ATTR_EQ(
      layout("sg_layout = [2, 4], sg_data = [32, 64], inst_data = [8, 16], "
             "lane_layout = [1, 16], lane_data = [1, 1], order = [1, 0]")
          .expandDim(1, {16, 16}),
      layout("sg_layout = [2, 4, 1], sg_data = [32, 4, 16], inst_data = [8, "
             "4, 4], lane_layout = [1, 4, 4], lane_data = [1, 1, 1], order = "
             "[2, 1, 0]"));
  // Zero and negative entries give some layout, never a trap.
  EXPECT_TRUE(layout("sg_layout = [0], sg_data = [-1], inst_data = [0], "
                     "lane_layout = [-1], lane_data = [0]")
                  .expandDim(0, {std::numeric_limits<int64_t>::min(), 0}));
  DistributeLayoutAttr a = layout(A);
  // A dim that the layout does not have leaves it unchanged.
  EXPECT_ATTR_EQ(a.expandDim(7, {2, 2}), a);
}

TEST_F(LayoutAlgorithmsTest, TransposeDims) {
  DistributeLayoutAttr a = layout(A);
  // A layout without an order counts with its last dim fastest. That dim is now dim 0, so the
  // default no longer describes it, and the order [0, 1] has to be written out.
  EXPECT_ATTR_EQ(a.transposeDims({1, 0}),
                 layout("sg_layout = [4, 2], sg_data = [8, 16], lane_layout = "
                        "[16, 1], lane_data = [1, 1], order = [0, 1]"));
  // The order's entries are dims and are renamed by the permutation.
  EXPECT_ATTR_EQ(
      layout("sg_layout = [2, 4, 1], sg_data = [8, 4, 32], order = [2, 0, 1]")
          .transposeDims({0, 2, 1}),
      layout("sg_layout = [2, 1, 4], sg_data = [8, 32, 4], order = [1, 0, "
             "2]"));
  // The default order of rank 3 is [2, 1, 0]. New dim i is old dim perm[i], so old dim 2 is now
  // dim 1 and old dim 1 is now dim 2, which gives [1, 2, 0].
  EXPECT_ATTR_EQ(
      layout("sg_layout = [2, 4, 1], sg_data = [8, 4, 32]")
          .transposeDims({0, 2, 1}),
      layout("sg_layout = [2, 1, 4], sg_data = [8, 32, 4], order = [1, 2, "
             "0]"));
  // Without subgroups or lanes there are no ids to number, and no order is added.
  EXPECT_ATTR_EQ(layout("inst_data = [8, 16]").transposeDims({1, 0}),
                 layout("inst_data = [16, 8]"));
  EXPECT_ATTR_EQ(a.transposeDims({}), layout(""));
  // Transposing back restores the layout's coordinates.
  DistributeLayoutAttr there = a.transposeDims({1, 0});
  DistributeLayoutAttr back = there.transposeDims({1, 0});
  // The round trip ends with the default order spelled out, so the text differs from the start
  // although the meaning is the same. The coordinates are compared for that reason.
  EXPECT_ATTR_EQ(back, layout(A ", order = [1, 0]"));
  EXPECT_EQ(toCoords(back.computeStaticDistributedCoords(5, {64, 64})),
            toCoords(a.computeStaticDistributedCoords(5, {64, 64})));
  // Subgroup 5 of the transposed layout holds the transposed blocks.
  Coords original = toCoords(a.computeStaticDistributedCoords(5, {64, 64}));
  Coords transposed =
      toCoords(there.computeStaticDistributedCoords(5, {64, 64}));
  for (Vec &c : original)
    std::swap(c[0], c[1]);
  // Swapping the coordinates leaves the origins in column-major sequence, while the transposed
  // layout lists its own row by row. Sorting both compares which blocks are held and not when they
  // are listed.
  std::sort(original.begin(), original.end());
  std::sort(transposed.begin(), transposed.end());
  EXPECT_EQ(transposed, original);
}

TEST(LayoutPermutations, ParentPermutationKeepsSlicedDimsInPlace) {
  struct Case {
    // perm speaks in the slice's dims and expected in the parent's. With dims 0 and 2 sliced away,
    // the kept parent dims are 1, 3 and 4; perm {2, 0, 1} reads them as 4, 1, 3, and putting 0 and
    // 2 back in their places gives {0, 4, 2, 1, 3}.
    Vec sliceDims, perm, expected;
  };
  const Case cases[] = {
      {{0}, {0}, {0, 1}},
      {{1}, {0, 1}, {0, 1, 2}},
      {{0}, {1, 0}, {0, 2, 1}},
      {{1}, {1, 0}, {2, 1, 0}},
      {{2}, {1, 0}, {1, 0, 2}},
      {{0, 2}, {2, 0, 1}, {0, 4, 2, 1, 3}},
      {{}, {2, 0, 1}, {2, 0, 1}},
      // Slice dims that no parent of the slice's rank can have.
      {{std::numeric_limits<int64_t>::max()}, {1, 0}, {1, 0}},
      {{0, 100}, {1, 0}, {0, 2, 1}},
      {{-1, 1}, {0}, {0, 1}},
  };
  // The parent's rank is not passed in, so the result has one entry per kept dim plus one per
  // slice dim that can exist. A slice dim such as 100 next to two kept dims adds none.
  for (const Case &c : cases) {
    SmallVector<int64_t> perm = getPermForParentLayout(c.sliceDims, c.perm);
    EXPECT_EQ(Vec(perm.begin(), perm.end()), c.expected)
        << list(c.sliceDims) << " " << list(c.perm);
  }
}

TEST_F(LayoutAlgorithmsTest, SliceTransforms) {
  auto slice = [&](const std::string &parent, const char *dims) {
    return parse("#kordo.slice<#kordo.layout<" + parent + ">, dims = " + dims +
                 ">");
  };
  // Dim 0 is sliced away, so dim 0 of this slice is dim 1 of the parent. Each transform has to map
  // its dims this way, change the parent and wrap the result in a slice again.
  DistributeLayoutAttr sa = slice(A, "[0]");
  EXPECT_ATTR_EQ(sa.setUnitDimData({0}),
                 slice("sg_layout = [2, 4], sg_data = [16, 1], lane_layout = "
                       "[1, 16], lane_data = [1, 1]",
                       "[0]"));
  // Parent dim 1 holds 4 subgroups and 16 lanes, and both counts become 1.
  EXPECT_ATTR_EQ(sa.setUnitDimLayout({0}),
                 slice("sg_layout = [2, 1], sg_data = [16, 8], lane_layout = "
                       "[1, 1], lane_data = [1, 1]",
                       "[0]"));
  EXPECT_ATTR_EQ(sa.setDimData(0, 4, -1, 2),
                 slice("sg_layout = [2, 4], sg_data = [16, 4], lane_layout = "
                       "[1, 16], lane_data = [1, 2]",
                       "[0]"));
  // A rank-1 slice has only the identity permutation: the parent stays.
  EXPECT_ATTR_EQ(sa.transposeDims({0}), slice(A ", order = [1, 0]", "[0]"));
  // The sliced dim 1 sits between the two kept ones, so swapping those is the parent permutation
  // {2, 1, 0}. The sliced dim stays in the middle, and the default order [2, 1, 0] is renamed to
  // [0, 1, 2].
  EXPECT_ATTR_EQ(
      slice("sg_layout = [2, 4, 8], sg_data = [1, 2, 4]", "[1]")
          .transposeDims({1, 0}),
      slice("sg_layout = [8, 4, 2], sg_data = [4, 2, 1], order = [0, 1, 2]",
            "[1]"));

  DistributeLayoutAttr s3 = slice(
      "sg_layout = [2, 4, 1], sg_data = [8, 4, 32], order = [2, 0, 1]", "[2]");
  // Dropping parent dim 0 moves the later dims down by one, and the slice's own list has to
  // follow: sliced dim 2 becomes dim 1. Left at 2 it would name no dim, and the removed one would
  // reappear.
  EXPECT_ATTR_EQ(
      s3.dropDims({0}),
      slice("sg_layout = [4, 1], sg_data = [4, 32], order = [1, 0]", "[1]"));
  // Slice dims 0 and 1 are parent dims 1 and 2, which merge to 4 * 1 = 4 and 4 * 32 = 128. The
  // sliced dim 0 lies before them and keeps its number.
  EXPECT_ATTR_EQ(slice("sg_layout = [2, 4, 1], sg_data = [8, 4, 32]", "[0]")
                     .collapseDims({0, 1}),
                 slice("sg_layout = [2, 4], sg_data = [8, 128]", "[0]"));
  // Parent dim 0 turns into two dims, so the sliced dim behind it moves from 1 to 2. The count 2
  // becomes 2 * 1, and the data 16 becomes 2 * 8.
  EXPECT_ATTR_EQ(slice("sg_layout = [2, 8], sg_data = [16, 16]", "[1]")
                     .expandDim(0, {4, 8}),
                 slice("sg_layout = [2, 1, 8], sg_data = [2, 8, 16]", "[2]"));

  // Slice-space dim 3 of a slice without parent dims 0 and 2 is parent dim 5.
  EXPECT_ATTR_EQ(
      slice("inst_data = [2, 2, 2, 2, 2, 2, 2]", "[0, 2]").setUnitDimData({3}),
      slice("inst_data = [2, 2, 2, 2, 2, 1, 2]", "[0, 2]"));
  EXPECT_ATTR_EQ(slice("inst_data = [2, 2, 2]", "[1]").setUnitDimData({0, 1}),
                 slice("inst_data = [1, 2, 1]", "[1]"));

  // Through a slice of a slice, down to the root.
  DistributeLayoutAttr nested =
      parse("#kordo.slice<#kordo.slice<#kordo.layout<sg_layout = [2, 4, 8], "
            "sg_data = [2, 4, 8]>, dims = [0]>, dims = [0]>");
  // Dim 0 of the outer slice is dim 1 of the inner one, which is dim 2 of the root, so the last
  // sg_data entry changes from 8 to 1. Both slice lists stay as they were.
  EXPECT_ATTR_EQ(nested.setUnitDimData({0}),
                 parse("#kordo.slice<#kordo.slice<#kordo.layout<sg_layout = "
                       "[2, 4, 8], sg_data = [2, 4, 1]>, dims = [0]>, dims = "
                       "[0]>"));
}

TEST_F(LayoutAlgorithmsTest, SliceDimsThatNameNoParentDim) {
  constexpr int64_t far = std::numeric_limits<int64_t>::max();
  // Slice dims beyond the parent verify; they remove nothing.
  auto slice = [&](const char *dims) {
    return parse(std::string("#kordo.slice<#kordo.layout<sg_layout = [2, 4], "
                             "sg_data = [16, 8]>, dims = ") +
                 dims + ">");
  };
  auto sliceOf = [&](const std::string &parent, ArrayRef<int64_t> dims) {
    return SliceAttr::get(&ctx, layout(parent),
                          DenseI64ArrayAttr::get(&ctx, dims));
  };
  DistributeLayoutAttr s = slice("[9223372036854775807]");
  // The far slice dim hides nothing, so dim 1 of the slice is dim 1 of the parent, without a
  // shift.
  EXPECT_ATTR_EQ(s.setUnitDimData({1}),
                 sliceOf("sg_layout = [2, 4], sg_data = [16, 1]", {far}));
  EXPECT_ATTR_EQ(s.setDimData(0, 4, -1, -1),
                 sliceOf("sg_layout = [2, 4], sg_data = [4, 8]", {far}));
  // Dropping a dim below the slice dim lowers it by one even when it names no parent dim.
  EXPECT_ATTR_EQ(s.dropDims({0}),
                 sliceOf("sg_layout = [4], sg_data = [8]", {far - 1}));
  // Moving the slice dim past the new dims would overflow: it stays.
  EXPECT_ATTR_EQ(s.expandDim(1, {4, 8}),
                 sliceOf("sg_layout = [2, 4, 1], sg_data = [16, 1, 8]", {far}));
  EXPECT_ATTR_EQ(s.transposeDims({1, 0}),
                 sliceOf("sg_layout = [4, 2], sg_data = [8, 16], order = [0, "
                         "1]",
                         {far}));
  // A far dim given to a slice maps to a far parent dim, which is ignored.
  DistributeLayoutAttr s1 = slice("[1]");
  EXPECT_ATTR_EQ(s1.setUnitDimData({int64_t(1) << 40}), s1);
  EXPECT_ATTR_EQ(s1.setUnitDimLayout({far}), s1);
  EXPECT_ATTR_EQ(s1.setDimData(far, 1, 1, 1), s1);
  // The largest value cannot be moved past the sliced dims without overflowing; it has to be
  // ignored and the layout returned unchanged.
  EXPECT_ATTR_EQ(slice("[0, 9223372036854775807]").setUnitDimData({far}),
                 slice("[0, 9223372036854775807]"));
}

TEST_F(LayoutAlgorithmsTest, DropSliceDims) {
  auto s = cast<SliceAttr>(
      parse("#kordo.slice<#kordo.layout<inst_data = [1, 2, 3]>, dims = [0, "
            "2]>"));
  auto dims = [](SliceAttr slice) {
    ArrayRef<int64_t> d = slice.getDims().asArrayRef();
    return Vec(d.begin(), d.end());
  };
  // The call shortens the list of hidden dims, so dim 2 becomes visible again. Nothing is taken
  // out of the parent, unlike in dropDims.
  EXPECT_EQ(dims(s.dropSliceDims({2})), Vec({0}));
  SliceAttr none = s.dropSliceDims({0, 2});
  // The list is still present when its last entry goes. Code that reads getDims() may therefore
  // rely on an array, even for a slice that hides nothing.
  ASSERT_TRUE(none.getDims());
  EXPECT_TRUE(none.getDims().empty());
  EXPECT_EQ(s.dropSliceDims({}), s);
  // 5 is not in the list, so there is nothing to take out and both entries remain.
  EXPECT_EQ(dims(s.dropSliceDims({5})), Vec({0, 2}));
  EXPECT_EQ(s.dropSliceDims({2}).getParent(), s.getParent());
}

//===----------------------------------------------------------------------===//
// Comparisons
//===----------------------------------------------------------------------===//

TEST_F(LayoutAlgorithmsTest, TransposeOf) {
  DistributeLayoutAttr self =
      layout("lane_layout = [16, 1], lane_data = [2, 1], order = [0, 1]");
  DistributeLayoutAttr other =
      layout("lane_layout = [1, 16], lane_data = [1, 2]");
  // Entry i of self has to equal entry perm[i] of other: 16 and 1 against 1 and 16, and the same
  // for the data. The order counts too: other's default [1, 0] renamed by the permutation is
  // self's [0, 1].
  EXPECT_TRUE(self.isTransposeOf(other, {1, 0}, LayoutKind::Lane));
  // The same arrays without an order mean last dim fastest, which numbers the lanes differently
  // from a transposed other.
  EXPECT_FALSE(layout("lane_layout = [16, 1], lane_data = [2, 1]")
                   .isTransposeOf(other, {1, 0}, LayoutKind::Lane));
  // A permutation of the wrong length, one that repeats a dim, a null layout and a kind outside
  // the enum are all answered with false instead of a stop.
  EXPECT_FALSE(self.isTransposeOf(other, {1, 0, 2}, LayoutKind::Lane));
  EXPECT_FALSE(self.isTransposeOf(other, {0, 0}, LayoutKind::Lane));
  EXPECT_FALSE(
      self.isTransposeOf(DistributeLayoutAttr(), {1, 0}, LayoutKind::Lane));
  EXPECT_FALSE(self.isTransposeOf(other, {1, 0}, static_cast<LayoutKind>(7)));
  // A level that either layout lacks is no transpose.
  EXPECT_FALSE(self.isTransposeOf(other, {1, 0}, LayoutKind::Subgroup));
  EXPECT_FALSE(self.isTransposeOf(other, {1, 0}, LayoutKind::InstData));
  EXPECT_FALSE(layout("inst_data = [8, 16]")
                   .isTransposeOf(layout("inst_data = [16, 8], lane_layout = "
                                         "[1, 16], lane_data = [1, 1]"),
                                  {1, 0}, LayoutKind::Lane));
  EXPECT_TRUE(layout("inst_data = [8, 16]")
                  .isTransposeOf(layout("inst_data = [16, 8]"), {1, 0},
                                 LayoutKind::InstData));
  // Absent arrays are not the same as empty ones: with no lanes on either side there is nothing
  // that could be a transpose, even at rank 0.
  EXPECT_FALSE(layout("").isTransposeOf(layout(""), {}, LayoutKind::Lane));
  EXPECT_FALSE(layout("inst_data = []")
                   .isTransposeOf(layout("inst_data = []"), {},
                                  LayoutKind::Lane));
  // Present but empty arrays give rank 0, where there is nothing to compare.
  EXPECT_TRUE(layout("sg_layout = [], sg_data = []")
                  .isTransposeOf(layout("sg_layout = [], sg_data = []"), {},
                                 LayoutKind::Subgroup));
  EXPECT_TRUE(layout("inst_data = []")
                  .isTransposeOf(layout("inst_data = []"), {},
                                 LayoutKind::InstData));
  EXPECT_FALSE(layout("inst_data = []")
                   .isTransposeOf(layout("inst_data = []"), {0},
                                  LayoutKind::InstData));
  // Every layout is its own transpose under the identity, and every
  // transform result is a transpose of its input.
  DistributeLayoutAttr l3 =
      layout("sg_layout = [2, 4, 1], sg_data = [8, 4, 32], order = [2, 0, 1]");
  EXPECT_TRUE(l3.isTransposeOf(l3, {0, 1, 2}, LayoutKind::Subgroup));
  EXPECT_TRUE(l3.transposeDims({0, 2, 1}).isTransposeOf(l3, {0, 2, 1},
                                                        LayoutKind::Subgroup));
  EXPECT_TRUE(l3.transposeDims({1, 2, 0}).isTransposeOf(l3, {1, 2, 0},
                                                        LayoutKind::Subgroup));
  // {2, 0, 1} is the inverse of {1, 2, 0}. A swap of two dims is its own inverse, so only a cycle
  // of three like this one can reveal a permutation applied in the wrong direction.
  EXPECT_FALSE(l3.transposeDims({1, 2, 0}).isTransposeOf(l3, {2, 0, 1},
                                                         LayoutKind::Subgroup));

  auto slice = [&](const char *parent, const char *dims) {
    return parse(std::string("#kordo.slice<#kordo.layout<") + parent +
                 ">, dims = " + dims + ">");
  };
  DistributeLayoutAttr s =
      slice("sg_layout = [2, 4, 8], sg_data = [1, 2, 4]", "[1]");
  EXPECT_TRUE(
      s.transposeDims({1, 0}).isTransposeOf(s, {1, 0}, LayoutKind::Subgroup));
  EXPECT_TRUE(s.isTransposeOf(s, {0, 1}, LayoutKind::Subgroup));
  // The visible dims hold the same numbers, but a slice is not matched with a plain layout, since
  // its root has 64 subgroups against 16 here.
  EXPECT_FALSE(s.isTransposeOf(layout("sg_layout = [2, 8], sg_data = [1, 4]"),
                               {0, 1}, LayoutKind::Subgroup));
  // The slice dims are compared as lists, so [0, 1] and [1, 0] differ although they hide the same
  // dims.
  EXPECT_FALSE(slice("inst_data = [1, 2, 3]", "[0, 1]")
                   .isTransposeOf(slice("inst_data = [1, 2, 3]", "[1, 0]"), {0},
                                  LayoutKind::InstData));
}

TEST_F(LayoutAlgorithmsTest, CompatibleWith) {
  DistributeLayoutAttr l116 =
      layout("lane_layout = [1, 16], lane_data = [1, 1]");
  DistributeLayoutAttr l216 =
      layout("lane_layout = [2, 16], lane_data = [1, 1]");
  // On one row, lanes 16 to 31 of the [2, 16] layout wrap onto the columns of lanes 0 to 15, which
  // is also what the 16-lane layout gives for those ids. On two rows lane 16 would hold only (1,
  // 0), so the same pair is no longer compatible.
  EXPECT_TRUE(l116.isCompatibleWith(l216, {1, 16}, LayoutKind::Lane));
  EXPECT_TRUE(l216.isCompatibleWith(l116, {1, 16}, LayoutKind::Lane));
  EXPECT_FALSE(l116.isCompatibleWith(l216, {2, 16}, LayoutKind::Lane));
  EXPECT_FALSE(l216.isCompatibleWith(l116, {2, 16}, LayoutKind::Lane));

  DistributeLayoutAttr sg = layout("sg_layout = [2, 2], sg_data = [16, 16]");
  DistributeLayoutAttr sgT =
      layout("sg_layout = [2, 2], sg_data = [16, 16], order = [0, 1]");
  // A tile of one block wraps every subgroup to the origin (0, 0), so the order cannot matter. On
  // [32, 32], subgroup 1 starts at (0, 16) in one layout and at (16, 0) in the other.
  EXPECT_TRUE(sg.isCompatibleWith(sgT, {16, 16}, LayoutKind::Subgroup));
  EXPECT_FALSE(sg.isCompatibleWith(sgT, {32, 32}, LayoutKind::Subgroup));

  // Different lane_data: compared element by element.
  EXPECT_FALSE(
      layout("lane_layout = [1, 8], lane_data = [1, 2]")
          .isCompatibleWith(layout("lane_layout = [1, 8], lane_data = [1, 1]"),
                            {1, 16}, LayoutKind::Lane));
  // A block is expanded over all its dims, even those beyond the shape:
  // each element of the first layout's lanes is listed twice.
  EXPECT_FALSE(layout("lane_layout = [1, 16, 1], lane_data = [1, 1, 2]")
                   .isCompatibleWith(layout("lane_layout = [1, 16, 1], "
                                            "lane_data = [1, 1, 1]"),
                                     {1, 16}, LayoutKind::Lane));
  // Dims beyond the shape are not used for the origins, and their data is 1, so they add no
  // elements either. Layouts of different rank can then be compatible.
  EXPECT_TRUE(
      layout("lane_layout = [1, 16, 1], lane_data = [1, 1, 1]")
          .isCompatibleWith(layout("lane_layout = [1, 16], lane_data = [1, 1]"),
                            {1, 16}, LayoutKind::Lane));
  // Writing out the default order changes nothing.
  EXPECT_TRUE(layout("lane_layout = [1, 8], lane_data = [1, 2]")
                  .isCompatibleWith(
                      layout("lane_layout = [1, 8], lane_data = [1, 2], order "
                             "= [1, 0]"),
                      {4, 16}, LayoutKind::Lane));

  // For this kind only inst_data is compared. The subgroup and lane arrays differ here, and no
  // shape is needed.
  EXPECT_TRUE(layout("inst_data = [8, 16], lane_layout = [1, 16], lane_data = "
                     "[1, 1]")
                  .isCompatibleWith(layout("sg_layout = [4, 1], sg_data = [8, "
                                           "8], inst_data = [8, 16]"),
                                    {}, LayoutKind::InstData));
  EXPECT_FALSE(
      l116.isCompatibleWith(DistributeLayoutAttr(), {1, 16}, LayoutKind::Lane));
  // A kind outside the enum answers true here, whatever the shape, whereas isTransposeOf answers
  // false for one.
  EXPECT_TRUE(l116.isCompatibleWith(l216, {3, 5}, static_cast<LayoutKind>(3)));
  // A shape that a unit does not divide has no coordinates to compare.
  EXPECT_FALSE(l116.isCompatibleWith(l216, {1, 24}, LayoutKind::Lane));
  // Equal arrays and orders answer at once, whatever the shape.
  EXPECT_TRUE(l116.isCompatibleWith(l116, {1, 24}, LayoutKind::Lane));

  // A slice compares its kept dims over all lanes of its root.
  DistributeLayoutAttr rows = parse(
      "#kordo.slice<#kordo.layout<lane_layout = [2, 16], lane_data = [1, 1]>, "
      "dims = [0]>");
  DistributeLayoutAttr flat = layout("lane_layout = [16], lane_data = [1]");
  // The root has 32 lanes, and lanes 16 to 31 hold the same columns as lanes 0 to 15 because the
  // rows are hidden. The flat layout wraps its ids at 16 and gives the same result.
  EXPECT_TRUE(rows.isCompatibleWith(flat, {16}, LayoutKind::Lane));
  EXPECT_TRUE(rows.isCompatibleWith(flat, {32}, LayoutKind::Lane));
  DistributeLayoutAttr wide = layout("lane_layout = [32], lane_data = [1]");
  // On 16 elements the 32 lanes wrap, so lane 17 holds element 1 in both layouts. On 32 elements
  // it holds 1 and 17 in the slice but only 17 in the wide layout.
  EXPECT_TRUE(rows.isCompatibleWith(wide, {16}, LayoutKind::Lane));
  EXPECT_FALSE(rows.isCompatibleWith(wide, {32}, LayoutKind::Lane));
  // 24 is neither a multiple of the slice's unit of 16 nor smaller than it, so there are no
  // coordinates to compare.
  EXPECT_FALSE(rows.isCompatibleWith(wide, {24}, LayoutKind::Lane));
}

} // namespace

namespace {
//===----------------------------------------------------------------------===//
// Robustness: every method on unverified layouts with arbitrary entries
//===----------------------------------------------------------------------===//

TEST_F(EmittedTest, EveryMethodIsSafeOnArbitraryLayouts) {
  std::mt19937 rng(7);
  auto pick = [&](int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
  };
  // Later rounds also use the extremes of the entry types. Those rounds
  // skip the coordinate comparisons, whose cost grows with the id counts.
  bool extremes = false;
  // Gives up to three entries, about one in six of them from -2 to 0, so counts of zero, negative
  // data and arrays of unequal length all turn up.
  auto entries = [&]() {
    SmallVector<int32_t> values;
    for (int64_t i = 0, n = pick(0, 3); i < n; ++i) {
      if (extremes && pick(0, 5) == 0)
        values.push_back(pick(0, 1) ? std::numeric_limits<int32_t>::max()
                                    : std::numeric_limits<int32_t>::min());
      else
        values.push_back(pick(0, 5) == 0 ? pick(-2, 0) : pick(1, 4));
    }
    return values;
  };
  // Absent one time in three. Together with the empty lists from entries, this covers absent,
  // empty and filled arrays in every combination over the rounds.
  auto maybeArray = [&]() -> DenseI32ArrayAttr {
    if (pick(0, 2) == 0)
      return {};
    return DenseI32ArrayAttr::get(&ctx, entries());
  };
  auto list = [&](int64_t lo, int64_t hi) {
    SmallVector<int64_t, 6> values;
    for (int64_t i = 0, n = pick(0, 3); i < n; ++i)
      values.push_back(pick(lo, hi));
    return values;
  };
  // Dims, slice dims and permutations, far ones included in later rounds.
  auto dimList = [&](int64_t lo, int64_t hi) {
    SmallVector<int64_t, 6> values = list(lo, hi);
    const int64_t far[] = {std::numeric_limits<int64_t>::max(),
                           std::numeric_limits<int64_t>::min(),
                           int64_t(1) << 40};
    for (int64_t &v : values)
      if (extremes && pick(0, 5) == 0)
        v = far[pick(0, 2)];
    return values;
  };
  // A single id serves all rounds, and the operations emitted for it pile up in one module; the
  // test does not look at them.
  Value id = module->getBody()->addArgument(builder.getIndexType(), loc);

  for (int round = 0; round < 2500; ++round) {
    extremes = round >= 1500;
    DistributeLayoutAttr layout =
        LayoutAttr::get(&ctx, maybeArray(), maybeArray(), maybeArray(),
                        maybeArray(), maybeArray(), maybeArray());
    if (pick(0, 2) == 0)
      layout = SliceAttr::get(&ctx, layout,
                              DenseI64ArrayAttr::get(&ctx, dimList(-1, 3)));
    // Often slices a slice, and one time in five with a null list of dims, so the methods have to
    // cope with a slice that has no dims attribute.
    if (pick(0, 3) == 0)
      layout = SliceAttr::get(&ctx, layout,
                              pick(0, 4) == 0
                                  ? DenseI64ArrayAttr()
                                  : DenseI64ArrayAttr::get(&ctx, list(0, 3)));
    SmallVector<int64_t, 6> shape = list(-2, 16);
    if (pick(0, 9) == 0 && !shape.empty())
      shape[0] = std::numeric_limits<int64_t>::min();
    SmallVector<int64_t, 6> dims = dimList(-1, 4);
    SCOPED_TRACE(round);

    (void)layout.isDistributable(shape);
    (void)layout.computeDistributedShape(shape);
    (void)layout.computeStaticDistributedCoords(pick(-3, 40), shape);
    (void)layout.computeDistributedCoords(builder, loc, id, shape);
    (void)layout.delinearizeId(builder, loc, id);
    // The queries above only have to return, so their results are dropped. A transform has more to
    // keep: whatever the input, it must give a layout and not null.
    EXPECT_TRUE(layout.setUnitDimData(dims));
    EXPECT_TRUE(layout.setUnitDimLayout(dims));
    SmallVector<int64_t, 6> dim = dimList(-1, 3);
    EXPECT_TRUE(layout.setDimData(dim.empty() ? 0 : dim.front(), pick(-2, 4),
                                  -1, pick(-2, 4)));
    EXPECT_TRUE(layout.dropDims(dims));
    EXPECT_TRUE(layout.expandDim(pick(-1, 3), dimList(-2, 8)));
    EXPECT_TRUE(layout.transposeDims(dimList(-1, 3)));
    // Merging two dims stops the process when they are not adjacent, in the order as well. Only a
    // plain layout without an order is sure to pass with d and d + 1, so slices and ordered
    // layouts are left out.
    if (isa<LayoutAttr>(layout) && !layout.getOrder()) {
      int64_t d = pick(0, 2);
      EXPECT_TRUE(layout.collapseDims({d, d + 1}));
    }
    // A single dim has no neighbour to check, so this call is made on every layout, with dims that
    // do not exist among the inputs.
    EXPECT_TRUE(layout.collapseDims({pick(-1, 3)}));
    DistributeLayoutAttr other =
        LayoutAttr::get(&ctx, maybeArray(), maybeArray(), maybeArray(),
                        maybeArray(), maybeArray(), maybeArray());
    for (LayoutKind kind :
         {LayoutKind::Lane, LayoutKind::InstData, LayoutKind::Subgroup}) {
      (void)layout.isTransposeOf(other, dimList(-1, 3), kind);
      (void)layout.isTransposeOf(layout, list(0, 2), kind);
      // The remaining two kinds still run isTransposeOf in the later rounds, as it compares arrays
      // and visits no ids.
      if (extremes)
        continue;
      (void)layout.isCompatibleWith(other, shape, kind);
      (void)layout.isCompatibleWith(layout, shape, kind);
    }
    (void)layout.isEqualTo(other);
    (void)layout.isSliceOf(other);
  }
}
} // namespace

namespace {

// Transposing a shape and its layout together must keep every element with
// the same owner: subgroup or lane `id` of the transposed layout holds the
// transposed origins of what it held before. Explicit and default orders of
// rank 3 catch an order that is moved by position instead of renamed.
TEST_F(LayoutAlgorithmsTest, TransposeKeepsEveryOwner) {
  std::mt19937 rng(1221);
  auto pick = [&](int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
  };
  for (int round = 0; round < 200; ++round) {
    size_t rank = pick(2, 4);
    bool workgroup = pick(0, 1);
    Vec counts, data, shape, order(rank), perm(rank);
    for (size_t i = 0; i < rank; ++i) {
      counts.push_back(pick(1, 3));
      data.push_back(pick(1, 2));
      // One or two full units per dim, so the shape is always divisible and each id owns a block
      // before and after the transpose.
      shape.push_back(counts.back() * data.back() * pick(1, 2));
      order[i] = i;
      perm[i] = i;
    }
    std::shuffle(perm.begin(), perm.end(), rng);
    bool explicitOrder = pick(0, 1);
    // Shuffled in every round but written into the text only when explicitOrder is set; otherwise
    // the layout keeps its default and this vector is not used.
    std::shuffle(order.begin(), order.end(), rng);
    std::string text = levelText(workgroup, counts, data);
    if (explicitOrder)
      text += ", order = " + list(order);
    DistributeLayoutAttr original = layout(text);
    DistributeLayoutAttr transposed = original.transposeDims(perm);
    ASSERT_TRUE(transposed);
    Vec permutedShape(rank);
    // The same rule as in transposeDims: new dim i is old dim perm[i]. Using the inverse here
    // would still pass for a swap of two dims and fail for longer cycles.
    for (size_t i = 0; i < rank; ++i)
      permutedShape[i] = shape[perm[i]];
    int64_t total = 1;
    for (int64_t c : counts)
      total *= c;
    for (int64_t id = 0; id < total; ++id) {
      SCOPED_TRACE(text + " perm " + list(perm) + " id " + std::to_string(id));
      Coords before =
          toCoords(original.computeStaticDistributedCoords(id, shape));
      Coords after = toCoords(
          transposed.computeStaticDistributedCoords(id, permutedShape));
      // Keeps two empty lists from passing as equal.
      ASSERT_FALSE(before.empty());
      for (Vec &c : before) {
        Vec moved(rank);
        // Moves each old origin into the new dims by the rule used for the shape. With perm [2, 0,
        // 1], the origin (a, b, c) becomes (c, a, b).
        for (size_t i = 0; i < rank; ++i)
          moved[i] = c[perm[i]];
        c = moved;
      }
      // The two layouts list their origins row by row in different dims, so the sequences differ
      // even when the same blocks are held.
      std::sort(before.begin(), before.end());
      std::sort(after.begin(), after.end());
      ASSERT_EQ(after, before);
    }
  }
}

} // namespace
