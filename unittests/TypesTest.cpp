//===- TypesTest.cpp - descriptor types and memory-space test ---*- C++ -*-===//
#include "Kordo/IR/Kordo.h"
#include "Tavo/TavoDialect.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/Dialect/GPU/IR/GPUDialect.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/OpImplementation.h"
#include "mlir/Parser/Parser.h"
#include "llvm/ADT/DenseMap.h"

#include "gtest/gtest.h"

#include <optional>
#include <string>

using namespace mlir;
using namespace mlir::kordo;

namespace {

// Builds descriptor types, encodings and layouts through their C++ builders and from text, then
// compares the two, what they print, what their helpers compute and what they report when refused.
// Tests other than the alias one run on a fixture whose context loads the dialects and owns the
// uniqued types and attributes, so equality compares identity. A derived fixture adds a block into
// which the offset helpers emit index arithmetic, which a small interpreter then runs on known
// numbers. The alias test makes a fresh context for each case, because an interface added to a
// dialect stays there.
class KordoTypes : public ::testing::Test {
protected:
  KordoTypes() {
    // Parsing `!kordo`, `#tavo`, `#gpu` and `func.func` text needs these dialects in the context,
    // and so does building their types. Arith is left to the offsets fixture, whose tests are the
    // ones that emit arithmetic.
    ctx.loadDialect<KordoDialect, tavo::TavoDialect, gpu::GPUDialect,
                    func::FuncDialect>();
  }

  Type type(StringRef text) {
    // A failed parse is recorded but does not stop the test: the null type goes back to the
    // caller. The text in the failure message tells which row of a table was at fault.
    Type t = parseType(text, &ctx);
    EXPECT_TRUE(t) << text.str();
    return t;
  }
  Attribute attr(StringRef text) {
    // As with types, null comes back after a failed parse. Callers that `cast` the result, as for
    // the lane layouts below, rely on the text being valid, since `cast` does not accept null.
    Attribute a = parseAttribute(text, &ctx);
    EXPECT_TRUE(a) << text.str();
    return a;
  }
  MemDescType memDesc(StringRef text) {
    // `dyn_cast_if_present` passes a null from type() through as null, so bad text and text of
    // some other type end the same way: a null descriptor and a recorded failure. Bad text records
    // two, one from each helper.
    auto t = dyn_cast_if_present<MemDescType>(type(text));
    EXPECT_TRUE(t) << text.str();
    return t;
  }

  // Owns the storage behind the type and attribute handles that tests hold, so it must outlive
  // their use. As a base-class member it is destroyed after the builder and block of the derived
  // fixture.
  MLIRContext ctx;
};

//===----------------------------------------------------------------------===//
// Registration and builders
//===----------------------------------------------------------------------===//

TEST_F(KordoTypes, RegistersTypesAndAttributes) {
  // Names are looked up in the context with the dialect prefix included, so this holds only once
  // the constructor has loaded the dialect and it has registered its kinds.
  for (StringRef name :
       {"kordo.tensor_desc", "kordo.nbarrier", "kordo.mem_desc"})
    EXPECT_TRUE(AbstractType::lookup(name, &ctx).has_value()) << name.str();
  for (StringRef name : {"kordo.block_tdesc_attr", "kordo.mem_layout"})
    EXPECT_TRUE(AbstractAttribute::lookup(name, &ctx).has_value())
        << name.str();

  Type f16 = Float16Type::get(&ctx);
  auto tdesc = TensorDescType::get({8, 16}, f16);
  auto mdesc = MemDescType::get(&ctx, {8, 16}, f16, MemLayoutAttr());
  // hasTrait looks at what the registered abstract type implements, while the isa checks below go
  // through the interface cast that generic code uses. The barrier, which has no shape, is the
  // counterexample.
  EXPECT_TRUE(tdesc.getAbstractType().hasTrait<ShapedType::Trait>());
  EXPECT_TRUE(mdesc.getAbstractType().hasTrait<ShapedType::Trait>());
  EXPECT_FALSE(
      NbarrierType::get(&ctx).getAbstractType().hasTrait<ShapedType::Trait>());
  EXPECT_TRUE(isa<ShapedType>(tdesc));
  EXPECT_TRUE(isa<ShapedType>(mdesc));
  // Not a builtin tensor, although the class derives from the tensor base.
  EXPECT_FALSE(isa<TensorType>(Type(tdesc)));
}

TEST_F(KordoTypes, BlockEncodingBuilders) {
  // Given only a context, the builder fills in all three parameters: global memory, array length 1
  // as a 64-bit integer, boundary check on. The empty `<>` text must yield that same uniqued
  // attribute, so parsing has to fill in the same defaults.
  auto defaults = BlockTensorDescAttr::get(&ctx);
  EXPECT_EQ(defaults.getMemorySpace().getValue(), MemorySpace::Global);
  EXPECT_TRUE(defaults.getArrayLength().getType().isSignlessInteger(64));
  EXPECT_EQ(defaults.getArrayLength().getInt(), 1);
  EXPECT_TRUE(defaults.getBoundaryCheck().getValue());
  EXPECT_TRUE(defaults.hasDefaultsOnly());
  EXPECT_EQ(defaults, attr("#kordo.block_tdesc_attr<>"));

  // The array length is stored as given: -1 is kept, neither refused nor clamped.
  auto custom = BlockTensorDescAttr::get(&ctx, MemorySpace::SLM, -1, false);
  EXPECT_EQ(custom.getMemorySpace().getValue(), MemorySpace::SLM);
  EXPECT_EQ(custom.getArrayLength().getInt(), -1);
  EXPECT_FALSE(custom.getBoundaryCheck().getValue());
  EXPECT_FALSE(custom.hasDefaultsOnly());

  // Judged by value: a 32-bit 1 is default, but a different attribute.
  auto narrow =
      BlockTensorDescAttr::get(&ctx, defaults.getMemorySpace(),
                               IntegerAttr::get(IntegerType::get(&ctx, 32), 1),
                               defaults.getBoundaryCheck());
  EXPECT_TRUE(narrow.hasDefaultsOnly());
  EXPECT_NE(narrow, defaults);
  // A descriptor keeps such an encoding through printing and parsing.
  auto narrowDesc = TensorDescType::get(&ctx, {8}, Float32Type::get(&ctx),
                                        narrow, Attribute());
  std::string narrowText;
  llvm::raw_string_ostream narrowOs(narrowText);
  Type(narrowDesc).print(narrowOs);
  // Only array_length shows, because the other two parameters equal their defaults. It shows
  // although its value is 1, since leaving it out would read back as the 64-bit default, a
  // different type. The `: i32` suffix carries the width; a 64-bit length, such as `array_length =
  // 2` further down, has none.
  EXPECT_EQ(narrowText, "!kordo.tensor_desc<8xf32, "
                        "#kordo.block_tdesc_attr<array_length = 1 : i32>>");
  EXPECT_EQ(type(narrowText), Type(narrowDesc));

  // The memory space is written bare; one without a keyword falls back to
  // its full form instead of leaving the value out.
  auto print = [](Attribute a) {
    std::string out;
    llvm::raw_string_ostream stream(out);
    a.print(stream);
    return out;
  };
  EXPECT_EQ(print(BlockTensorDescAttr::get(&ctx, MemorySpace::SLM)),
            "#kordo.block_tdesc_attr<memory_space = slm>");
  EXPECT_EQ(print(BlockTensorDescAttr::get(&ctx, static_cast<MemorySpace>(1))),
            "#kordo.block_tdesc_attr<memory_space = #kordo<memory_space >>");
  // Outside an encoding the attribute takes its full dialect form. The bare `slm` above works
  // because the parameter name before it says what is being read.
  EXPECT_EQ(print(MemorySpaceAttr::get(&ctx, MemorySpace::SLM)),
            "#kordo<memory_space slm>");
  EXPECT_EQ(print(FenceScopeAttr::get(&ctx, FenceScope::GPU)),
            "#kordo<fence_scope gpu>");

  // Missing parameters (only this builder makes them) count as defaults and
  // print like any null attribute.
  auto empty = BlockTensorDescAttr::get(&ctx, MemorySpaceAttr(), IntegerAttr(),
                                        BoolAttr());
  EXPECT_TRUE(empty.hasDefaultsOnly());
  std::string text;
  llvm::raw_string_ostream os(text);
  Attribute(empty).print(os);
  EXPECT_EQ(text, "#kordo.block_tdesc_attr<memory_space = <<NULL ATTRIBUTE>>, "
                  "array_length = <<NULL ATTRIBUTE>>, boundary_check = "
                  "<<NULL ATTRIBUTE>>>");
  // The stream is still bound to this string, so emptying the string is all it takes to collect a
  // second text.
  text.clear();
  // A descriptor leaves out an encoding equal to the default one, yet it prints this one although
  // hasDefaultsOnly holds for it, as it did for the 32-bit one above. The omission therefore must
  // not be decided by hasDefaultsOnly, or the text would read back as another type.
  Type(TensorDescType::get(&ctx, {8}, Float32Type::get(&ctx), empty,
                           Attribute()))
      .print(os);
  EXPECT_EQ(text, "!kordo.tensor_desc<8xf32, #kordo.block_tdesc_attr<"
                  "memory_space = <<NULL ATTRIBUTE>>, array_length = "
                  "<<NULL ATTRIBUTE>>, boundary_check = <<NULL ATTRIBUTE>>>>");
}

TEST_F(KordoTypes, TensorDescBuilders) {
  Type f32 = Float32Type::get(&ctx);
  // This overload takes plain values and builds the block encoding itself. Neither the dynamic
  // extent nor the array length of -1 is refused, and with no layout argument the layout stays
  // null.
  auto tdesc = TensorDescType::get({ShapedType::kDynamic}, f32,
                                   /*array_length=*/-1,
                                   /*boundary_check=*/false, MemorySpace::SLM);
  // The encoding parameter is a plain attribute, so it needs a cast before its fields can be read.
  // The 64-bit width matters: the same number in another width would make a different type.
  auto encoding = cast<BlockTensorDescAttr>(tdesc.getEncoding());
  EXPECT_EQ(encoding.getArrayLength().getInt(), -1);
  EXPECT_TRUE(encoding.getArrayLength().getType().isSignlessInteger(64));
  EXPECT_FALSE(encoding.getBoundaryCheck().getValue());
  EXPECT_EQ(encoding.getMemorySpace().getValue(), MemorySpace::SLM);
  EXPECT_EQ(tdesc.getShape()[0], ShapedType::kDynamic);
  // getLayout returns whatever attribute was stored, getLayoutAttr only a distribution layout.
  // Both are null here; they part ways with the unit attribute at the end of this test.
  EXPECT_FALSE(tdesc.getLayout());
  EXPECT_FALSE(tdesc.getLayoutAttr());

  // Uniqued on all four parameters.
  EXPECT_EQ(tdesc, TensorDescType::get(&ctx, {ShapedType::kDynamic}, f32,
                                       encoding, Attribute()));
  // Shape and element type agree, so the encoding alone has to keep these two types apart.
  EXPECT_NE(tdesc, TensorDescType::get({ShapedType::kDynamic}, f32));
  // Text that names no encoding gets the default one. If parsing stored null instead, it would not
  // meet the type that the builder makes from shape and element type.
  EXPECT_EQ(TensorDescType::get({8, 16}, f32),
            type("!kordo.tensor_desc<8x16xf32>"));

  auto layout = cast<LayoutAttr>(
      attr("#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>"));
  // The values 1, true and Global spell out the defaults because the layout comes last in the
  // argument list. 8x16 fits the layout: 16 lanes with one element each cover the 16 columns.
  auto withLayout =
      TensorDescType::get({8, 16}, f32, 1, true, MemorySpace::Global, layout);
  EXPECT_EQ(withLayout.getLayoutAttr(), layout);
  // A layout of another kind is kept but is no distribution layout.
  auto withOther = TensorDescType::get(
      &ctx, {8, 16}, f32, BlockTensorDescAttr::get(&ctx), UnitAttr::get(&ctx));
  EXPECT_TRUE(withOther.getLayout());
  EXPECT_FALSE(withOther.getLayoutAttr());
}

TEST_F(KordoTypes, TensorDescGetCheckedReports) {
  Type f32 = Float32Type::get(&ctx);
  auto encoding = BlockTensorDescAttr::get(&ctx);
  auto slm = BlockTensorDescAttr::get(&ctx, MemorySpace::SLM);
  Attribute rank1 = attr("#kordo.layout<lane_layout = [16], lane_data = [1]>");
  Attribute rank2 =
      attr("#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>");
  struct Case {
    SmallVector<int64_t> shape;
    Type elementType;
    Attribute encoding, layout;
    const char *message; // null when the type verifies
  };
  // rank2 puts 16 lanes with one element each on the last dimension: 15 columns cannot be spread
  // over them and are refused, while 32 is a multiple of 16 and passes. rank1 describes one
  // dimension, so it fails on a 2-D shape whatever the extents. SLM is refused for 8x16 but
  // accepted for the 1-D shape of 64.
  const Case cases[] = {
      {{}, f32, encoding, {}, "expected non-zero rank tensor"},
      {{8, 16}, f32, slm, {}, "SLM is only supported for 1D block tensor"},
      {{64}, f32, slm, {}, nullptr},
      {{8},
       IndexType::get(&ctx),
       encoding,
       {},
       "unsupported element type 'index': expected integer or float"},
      {{8, 16},
       f32,
       encoding,
       rank1,
       "expected layout rank to match tensor rank"},
      {{8, 15},
       f32,
       encoding,
       rank2,
       "cannot distribute [8, 15] using #kordo.layout<lane_layout = [1, "
       "16], lane_data = [1, 1]>"},
      {{8, 32}, f32, encoding, rank2, nullptr},
      // A layout that is no distribution layout is not checked.
      {{8, 15}, f32, encoding, UnitAttr::get(&ctx), nullptr},
  };
  for (const Case &c : cases) {
    std::string message;
    // The handler writes into `message` by reference, so it is declared after it and goes away
    // first, at the end of each row. Returning success marks the diagnostic as handled, which
    // keeps it from being printed. Each report overwrites the one before.
    ScopedDiagnosticHandler handler(&ctx, [&](Diagnostic &diag) {
      message = diag.str();
      return success();
    });
    // getChecked verifies before it creates anything. On a violation it reports through the
    // emitter passed in and returns a null type instead of asserting.
    auto result = TensorDescType::getChecked(
        [&] { return emitError(UnknownLoc::get(&ctx)); }, &ctx,
        ArrayRef<int64_t>(c.shape), c.elementType, c.encoding, c.layout);
    if (c.message) {
      EXPECT_FALSE(result) << c.message;
      EXPECT_EQ(message, c.message);
      // The plain builder builds it unverified, reporting nothing.
      message.clear();
      auto plain = TensorDescType::get(&ctx, ArrayRef<int64_t>(c.shape),
                                       c.elementType, c.encoding, c.layout);
      // Reading a parameter back shows that a real type came out. The message was emptied first so
      // that the earlier report cannot be taken for a new one.
      EXPECT_EQ(plain.getElementType(), c.elementType);
      EXPECT_EQ(message, "");
    } else {
      EXPECT_TRUE(result) << message;
      EXPECT_EQ(message, "");
    }
  }
}

TEST_F(KordoTypes, TensorDescCloneKeepsEncodingAndLayout) {
  auto tdesc = cast<TensorDescType>(
      type("!kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length "
           "= 2>, #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>>"));
  Type f32 = Float32Type::get(&ctx);

  // Each overload replaces one property and carries the rest over. The new shape still fits the
  // lane layout, 32 being a multiple of 16.
  TensorDescType reshaped = tdesc.clone({16, 32});
  EXPECT_EQ(reshaped.getShape(), ArrayRef<int64_t>({16, 32}));
  EXPECT_EQ(reshaped.getElementType(), tdesc.getElementType());
  EXPECT_EQ(reshaped.getEncoding(), tdesc.getEncoding());
  EXPECT_EQ(reshaped.getLayout(), tdesc.getLayout());

  TensorDescType retyped = tdesc.clone(f32);
  EXPECT_EQ(retyped.getShape(), tdesc.getShape());
  EXPECT_EQ(retyped.getElementType(), f32);
  EXPECT_EQ(retyped.getLayout(), tdesc.getLayout());

  // Through the shaped-type interface, as generic code would call it.
  ShapedType shaped = cast<ShapedType>(tdesc);
  // cloneWith takes both a shape and an element type. Comparing the result with a type built from
  // the original encoding and layout shows in one step that both came along.
  Type viaInterface = shaped.cloneWith(ArrayRef<int64_t>{4, 16}, f32);
  EXPECT_EQ(viaInterface,
            TensorDescType::get(&ctx, {4, 16}, f32, tdesc.getEncoding(),
                                tdesc.getLayout()));
  // Without a new shape the interface keeps 8x16 and must arrive at the same uniqued type as the
  // class's own clone.
  EXPECT_EQ(shaped.clone(f32), retyped);
  EXPECT_EQ(shaped.getRank(), 2);
  // 8 * 16 = 128, from the original shape: cloning returns new types and leaves this one alone.
  EXPECT_EQ(shaped.getNumElements(), 128);

  // The shape queries read the descriptor's own shape.
  auto dynamic = cast<TensorDescType>(type("!kordo.tensor_desc<?x16xf32>"));
  // The `?` is stored as the dynamic marker, so dimension 0 alone counts as dynamic and the static
  // extent 16 can still be read.
  EXPECT_EQ(dynamic.getRank(), 2);
  EXPECT_EQ(tdesc.getNumElements(), 128);
  EXPECT_TRUE(dynamic.isDynamicDim(0));
  EXPECT_FALSE(dynamic.hasStaticShape());
  EXPECT_EQ(dynamic.getNumDynamicDims(), 1);
  EXPECT_EQ(dynamic.getDimSize(1), 16);
  // The width of one f16 element; the array length of 2 in the encoding has no part in it.
  EXPECT_EQ(tdesc.getElementTypeBitWidth(), 16u);
  EXPECT_TRUE(tdesc.hasRank());
}

TEST_F(KordoTypes, MemDescCloneKeepsLayout) {
  MemDescType mdesc = memDesc(
      "!kordo.mem_desc<32x64xf16, #kordo.mem_layout<stride = [1, 32]>>");
  Type f32 = Float32Type::get(&ctx);
  // The stride [1, 32] was written for a 32x64 matrix and is carried over to 8x8 unchanged:
  // cloning does not recompute the layout.
  MemDescType clone = mdesc.cloneWith(ArrayRef<int64_t>{8, 8}, f32);
  EXPECT_EQ(clone.getShape(), ArrayRef<int64_t>({8, 8}));
  EXPECT_EQ(clone.getElementType(), f32);
  EXPECT_EQ(clone.getMemLayout(), mdesc.getMemLayout());
  EXPECT_EQ(cast<ShapedType>(mdesc).clone(f32),
            MemDescType::get(&ctx, {32, 64}, f32, mdesc.getMemLayout()));
  EXPECT_TRUE(cast<ShapedType>(mdesc).hasRank());
  // 32 * 64 = 2048. The stride in the layout does not enter the count.
  EXPECT_EQ(mdesc.getNumElements(), 2048);
  // The barrier type has no parameters, so a context holds one instance of it, and building and
  // parsing must both reach it.
  EXPECT_EQ(NbarrierType::get(&ctx), type("!kordo.nbarrier"));

  // Only the builder can store a dynamic extent; it prints as `?`.
  std::string text;
  llvm::raw_string_ostream os(text);
  Type(MemDescType::get(&ctx, {ShapedType::kDynamic, 4}, f32, {})).print(os);
  EXPECT_EQ(text, "!kordo.mem_desc<?x4xf32>");
}

//===----------------------------------------------------------------------===//
// Memory layout helpers
//===----------------------------------------------------------------------===//

using Ints = SmallVector<int64_t>;

TEST_F(KordoTypes, MemDescLayoutHelpers) {
  // Expected results of the three layout queries on one descriptor. strideShape has two entries
  // per dimension: the first half steps from block to block, the second half steps within a block.
  // It is empty for a layout that cannot be used.
  struct Case {
    const char *type;
    std::optional<Ints> strides; // nullopt: getStrideAttr is null
    Ints block;
    Ints strideShape;
  };
  // With blocks of 16x16 and strides [1, 32], dimension 0 is the fastest. Within a block the steps
  // are 1 and 16. A block holds 16 * 16 = 256 elements, so the next block along dimension 0 is 256
  // away; 32 / 16 = 2 blocks lie there, so the next along dimension 1 is 512 away. That gives
  // {256, 512, 1, 16}. Without blocking the whole 32x64 shape is one block, and both outer steps
  // are 2048.
  const Case cases[] = {
      {"!kordo.mem_desc<32x64xf16>",
       Ints{64, 1},
       {32, 64},
       {2048, 2048, 64, 1}},
      {"!kordo.mem_desc<32x64xf16, #kordo.mem_layout<block = [16, 16], "
       "stride = [1, 32]>>",
       Ints{1, 32},
       {16, 16},
       {256, 512, 1, 16}},
      {"!kordo.mem_desc<32x64xf16, #kordo.mem_layout<block = [8, 16]>>",
       Ints{64, 1},
       {8, 16},
       {512, 128, 16, 1}},
      {"!kordo.mem_desc<128xf32>", Ints{1}, {128}, {128, 1}},
      // The default strides of rank 3 step by the next extent only.
      {"!kordo.mem_desc<4x8x16xf32>",
       Ints{8, 16, 1},
       {4, 8, 16},
       {0, 0, 512, 16, 64, 1}},
      // An empty block entry is no blocking.
      {"!kordo.mem_desc<32x64xf16, #kordo.mem_layout<block = []>>",
       Ints{64, 1},
       {32, 64},
       {2048, 2048, 64, 1}},
      // Equal strides keep their dimension order.
      {"!kordo.mem_desc<4x8xf16, #kordo.mem_layout<stride = [1, 1]>>",
       Ints{1, 1},
       {4, 8},
       {32, 0, 1, 4}},
      // Integers of other widths and signedness are read by value.
      {"!kordo.mem_desc<4x8xf16, #kordo.mem_layout<block = [2 : i32, 4 : "
       "ui8], stride = [8 : i16, 1 : index]>>",
       Ints{8, 1},
       {2, 4},
       {16, 8, 4, 1}},
      // Unusable layouts: the helpers give empty or null results.
      {"!kordo.mem_desc<f32>", Ints{}, {}, {}},
      {"!kordo.mem_desc<4x8xf16, #kordo.mem_layout<stride = 4>>",
       std::nullopt,
       {4, 8},
       {}},
      {"!kordo.mem_desc<4x8xf16, #kordo.mem_layout<stride = [1, \"a\"]>>",
       std::nullopt,
       {4, 8},
       {}},
      {"!kordo.mem_desc<4x8xf16, #kordo.mem_layout<stride = [1, "
       "99999999999999999999 : i128]>>",
       std::nullopt,
       {4, 8},
       {}},
      {"!kordo.mem_desc<4x8xf16, #kordo.mem_layout<stride = [0, 1]>>",
       Ints{0, 1},
       {4, 8},
       {}},
      {"!kordo.mem_desc<4x8xf16, #kordo.mem_layout<stride = [1]>>",
       Ints{1},
       {4, 8},
       {}},
      {"!kordo.mem_desc<4x8xf16, #kordo.mem_layout<block = 4>>",
       Ints{8, 1},
       {},
       {}},
      {"!kordo.mem_desc<4x8xf16, #kordo.mem_layout<block = [2, 2.0]>>",
       Ints{8, 1},
       {},
       {}},
      {"!kordo.mem_desc<4x8xf16, #kordo.mem_layout<block = [0, 8]>>",
       Ints{8, 1},
       {0, 8},
       {}},
      {"!kordo.mem_desc<4x8xf16, #kordo.mem_layout<block = [-2, 8]>>",
       Ints{8, 1},
       {-2, 8},
       {}},
      {"!kordo.mem_desc<4x8xf16, #kordo.mem_layout<block = [4]>>",
       Ints{8, 1},
       {4},
       {}},
      {"!kordo.mem_desc<0x8xf16>", Ints{8, 1}, {0, 8}, {}},
      // Products that overflow 64 bits.
      {"!kordo.mem_desc<4x8xf16, #kordo.mem_layout<block = "
       "[4611686018427387904, 4]>>",
       Ints{8, 1},
       {4611686018427387904, 4},
       {}},
  };
  for (const Case &c : cases) {
    // Puts the descriptor text into the failures reported in this iteration, as the checks
    // themselves show values only.
    SCOPED_TRACE(c.type);
    MemDescType mdesc = memDesc(c.type);
    // memDesc has already recorded the failure, so the remaining rows can still run.
    if (!mdesc)
      continue;
    ArrayAttr strideAttr = mdesc.getStrideAttr();
    // Fatal, because the branch below dereferences c.strides, which must not happen when it is
    // empty.
    ASSERT_EQ(static_cast<bool>(strideAttr), c.strides.has_value());
    if (strideAttr) {
      Ints strides;
      // Strides may have different integer types, such as i16 and index in one row. Sign-extending
      // the stored value works whatever the signedness, where getInt accepts signless and index
      // types only.
      for (Attribute stride : strideAttr)
        strides.push_back(cast<IntegerAttr>(stride).getValue().getSExtValue());
      EXPECT_EQ(strides, *c.strides);
    }
    EXPECT_EQ(mdesc.getBlockShape(), c.block);
    // The zeros of the rank 3 row match a block count taken from the strides: 8 / 1 = 8 elements
    // over a block extent of 16 divides to 0, and 512 * 0 stays 0 for the slower dimensions.
    EXPECT_EQ(mdesc.getStrideShape(), c.strideShape);
  }
}

// Evaluates the index arithmetic that the offset helpers emit into `block`,
// with the block arguments bound to `args`. Fails the test on anything else.
std::optional<int64_t> evaluate(Block &block, Value result,
                                ArrayRef<int64_t> args) {
  // Holds the number of each value computed so far. Looking up a value that is not in the map
  // gives 0, so operands are expected to come from this block.
  llvm::DenseMap<Value, int64_t> values;
  for (auto [arg, value] : llvm::zip_equal(block.getArguments(), args))
    values[arg] = value;
  // One forward pass is enough: within a block an operation comes after those that define its
  // operands.
  for (Operation &op : block) {
    // Constants go first, since they have no operands and would fail the two-operand test below.
    if (auto constant = dyn_cast<arith::ConstantIndexOp>(op)) {
      values[constant] = constant.value();
      continue;
    }
    if (op.getNumOperands() != 2 || op.getNumResults() != 1) {
      ADD_FAILURE() << "unexpected operation "
                    << op.getName().getStringRef().str();
      // ADD_FAILURE records a failure but does not return. The empty result also differs from the
      // number that the caller expects.
      return std::nullopt;
    }
    int64_t lhs = values.lookup(op.getOperand(0));
    int64_t rhs = values.lookup(op.getOperand(1));
    int64_t value;
    // C++ division and remainder round toward zero, as divsi and remsi do: 19 and 8 give 2 and 3
    // either way.
    if (isa<arith::DivSIOp>(op))
      value = lhs / rhs;
    else if (isa<arith::RemSIOp>(op))
      value = lhs % rhs;
    else if (isa<arith::MulIOp>(op))
      value = lhs * rhs;
    else if (isa<arith::AddIOp>(op))
      value = lhs + rhs;
    else {
      ADD_FAILURE() << "unexpected operation "
                    << op.getName().getStringRef().str();
      return std::nullopt;
    }
    values[op.getResult(0)] = value;
  }
  return values.lookup(result);
}

// The names of the operations in `block`, joined by blanks, without the
// dialect prefix; constants show their value.
std::string listOps(Block &block) {
  std::string text;
  for (Operation &op : block) {
    // The blank goes before each name but the first, so an empty block gives the empty string that
    // the tables use for nothing emitted.
    if (!text.empty())
      text += ' ';
    // Operands are not shown: `8 divsi` says that a constant 8 comes before the division, not that
    // it is the divisor. evaluate() checks the wiring through the number that comes out.
    if (auto constant = dyn_cast<arith::ConstantIndexOp>(op))
      text += std::to_string(constant.value());
    else
      text += op.getName().stripDialect().str();
  }
  return text;
}

// Gives the offset helpers somewhere to emit: a block outside any function, with two index
// arguments for a row and a column. The tests empty it after each row of their tables.
class KordoOffsets : public KordoTypes {
protected:
  KordoOffsets() : builder(&ctx) {
    // Arithmetic operations cannot be created before their dialect is loaded, and the base fixture
    // does not load it.
    ctx.loadDialect<arith::ArithDialect>();
    Type index = builder.getIndexType();
    // Argument 0 is what `r` selects in offsets(), argument 1 what `c` selects; evaluate() binds
    // its numbers in the same order.
    block.addArgument(index, builder.getUnknownLoc());
    block.addArgument(index, builder.getUnknownLoc());
    // The end of the block stays a valid insertion point when clear() erases the operations, so
    // setting it once is enough.
    builder.setInsertionPointToEnd(&block);
  }
  // Operations go before the arguments they use.
  ~KordoOffsets() override { clear(); }

  // Turns a short spec into offsets, one per character: `r5` becomes the first argument and the
  // index attribute 5. Constants are limited to single digits, as each character stands alone. The
  // float gives the tables an offset that the helpers must refuse.
  SmallVector<OpFoldResult> offsets(StringRef spec) {
    SmallVector<OpFoldResult> result;
    for (char kind : spec) {
      if (kind == 'r' || kind == 'c')
        result.push_back(block.getArgument(kind == 'r' ? 0 : 1));
      else if (kind == 'f')
        result.push_back(builder.getF32FloatAttr(1.0));
      else
        result.push_back(builder.getIndexAttr(kind - '0'));
    }
    return result;
  }
  void clear() {
    // Back to front, so that users go before what they use; erasing an operation whose results
    // still have uses asserts. The destructor needs this as well when a fatal check leaves a loop
    // before its own clear().
    while (!block.empty())
      block.back().erase();
  }

  OpBuilder builder;
  Block block;
};

// One descriptor and one set of offsets, with the operations expected in the block and the number
// they must compute. A row without a value has empty `ops`: a refused request leaves nothing
// behind in the block.
struct OffsetCase {
  const char *type;
  // Which offsets to pass: 'r' and 'c' are the two index arguments, a
  // digit an integer attribute, 'f' a float attribute.
  const char *offsets;
  const char *ops;              // the emitted operations; "" when none
  std::optional<int64_t> value; // at r = 19, c = 37; nullopt: no result
};

TEST_F(KordoOffsets, LinearOffsets) {
  // Blocks of 8x16 at r = 19, c = 37: the row splits into block 19 / 8 = 2 and remainder 3, the
  // column into block 37 / 16 = 2 and remainder 5. With steps 512, 128, 16 and 1 the sum is 1024 +
  // 256 + 48 + 5 = 1333. The operations show the same: four splits, then a sum that starts at
  // constant 0 and adds one product per step. The unblocked column-major row multiplies by 32, the
  // extent of dimension 0, where its layout says 100.
  const OffsetCase cases[] = {
      // addi(c * 1, addi(r * 64, 0))
      {"!kordo.mem_desc<32x64xf16>", "rc", "0 64 muli addi 1 muli addi",
       19 * 64 + 37},
      {"!kordo.mem_desc<32x64xf16, #kordo.mem_layout<block = [8, 16]>>", "rc",
       "8 divsi 8 remsi 16 divsi 16 remsi "
       "0 512 muli addi 128 muli addi 16 muli addi 1 muli addi",
       2 * 512 + 2 * 128 + 3 * 16 + 5},
      {"!kordo.mem_desc<32x64xf16, #kordo.mem_layout<block = [16, 16], "
       "stride = [1, 32]>>",
       "rc",
       "16 divsi 16 remsi 16 divsi 16 remsi "
       "0 256 muli addi 512 muli addi 1 muli addi 16 muli addi",
       1 * 256 + 2 * 512 + 3 * 1 + 5 * 16},
      // Unblocked column-major: only the order of the strides counts.
      {"!kordo.mem_desc<32x64xf16, #kordo.mem_layout<stride = [1, 100]>>", "rc",
       "0 1 muli addi 32 muli addi", 19 + 37 * 32},
      // An empty block list is unblocked.
      {"!kordo.mem_desc<32x64xf16, #kordo.mem_layout<block = []>>", "rc",
       "0 64 muli addi 1 muli addi", 19 * 64 + 37},
      // Constant offsets get a constant at each use.
      {"!kordo.mem_desc<32x64xf16>", "r5", "0 64 muli addi 5 1 muli addi",
       19 * 64 + 5},
      {"!kordo.mem_desc<f32>", "", "0", 0},
      // Nothing is emitted for what the helpers cannot handle.
      {"!kordo.mem_desc<32x64xf16>", "r", "", std::nullopt},
      {"!kordo.mem_desc<32x64xf16>", "rcr", "", std::nullopt},
      {"!kordo.mem_desc<32x64xf16>", "rf", "", std::nullopt},
      {"!kordo.mem_desc<32x64xf16, #kordo.mem_layout<block = [0, 16]>>", "rc",
       "", std::nullopt},
      {"!kordo.mem_desc<32x64xf16, #kordo.mem_layout<stride = [1, 0]>>", "rc",
       "", std::nullopt},
      {"!kordo.mem_desc<32x64xf16, #kordo.mem_layout<stride = 1>>", "rc", "",
       std::nullopt},
      {"!kordo.mem_desc<32x64xf16, #kordo.mem_layout<block = [8]>>", "rc", "",
       std::nullopt},
  };
  for (const OffsetCase &c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.offsets);
    MemDescType mdesc = memDesc(c.type);
    // The fixture's builder makes the helper append to `block`, which is empty at this point, so
    // the list checked next holds this call's operations alone.
    Value result = mdesc.getLinearOffsets(builder, builder.getUnknownLoc(),
                                          offsets(c.offsets));
    EXPECT_EQ(listOps(block), c.ops);
    ASSERT_EQ(static_cast<bool>(result), c.value.has_value());
    // A rank 0 descriptor still gives a result, the constant 0 with no addition, which is why the
    // sum is looked for below and not assumed.
    if (result) {
      EXPECT_TRUE(result.getType().isIndex());
      // Compares optionals: an evaluation that failed gives nullopt, which does not equal the
      // expected number.
      EXPECT_EQ(evaluate(block, result, {19, 37}), c.value);
      // The sum is the last operation, with no overflow flags.
      if (auto sum = result.getDefiningOp<arith::AddIOp>())
        EXPECT_EQ(sum.getOverflowFlags(), arith::IntegerOverflowFlags::none);
    }
    // The next row's operations must not be listed or evaluated together with these.
    clear();
  }
}

TEST_F(KordoOffsets, BlockedOffsets) {
  // `ops` and `values` run in different orders: the operations come dimension by dimension, while
  // the result lists the block numbers of the dimensions first and the remainders after them.
  struct Case {
    const char *offsets;
    Ints blockShape;
    const char *ops;
    Ints values; // at r = 19, c = 37
  };
  // Blocks of 8x16 give {2, 2, 3, 5}: 19 / 8 and 37 / 16, then 19 % 8 and 37 % 16. A constant
  // offset is split by emitted operations too: 7 over 4 gives 1 and 3, with both constants written
  // out for each use. A block extent of zero or below refuses the whole request, even when the
  // dimension before it could be split.
  const Case cases[] = {
      {"rc",
       {8, 16},
       "8 divsi 8 remsi 16 divsi 16 remsi",
       {19 / 8, 37 / 16, 19 % 8, 37 % 16}},
      // Only the positions that both lists have.
      {"rc", {8}, "8 divsi 8 remsi", {19 / 8, 19 % 8}},
      {"r", {8, 16}, "8 divsi 8 remsi", {19 / 8, 19 % 8}},
      {"7", {4}, "7 4 divsi 7 4 remsi", {1, 3}},
      {"", {4}, "", {}},
      {"rc", {8, 0}, "", {}},
      {"rc", {-8, 16}, "", {}},
      {"f", {4}, "", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.offsets);
    SmallVector<OpFoldResult> result = getBlockedOffsets(
        builder, builder.getUnknownLoc(), offsets(c.offsets), c.blockShape);
    EXPECT_EQ(listOps(block), c.ops);
    // Fatal, because zip_equal below requires equal lengths.
    ASSERT_EQ(result.size(), c.values.size());
    for (auto [ofr, expected] : llvm::zip_equal(result, c.values)) {
      // A result is an SSA value even when offset and block extent are both constants, as the
      // helper does not fold them; an attribute fails here.
      auto value = dyn_cast<Value>(ofr);
      ASSERT_TRUE(value);
      EXPECT_EQ(evaluate(block, value, {19, 37}), expected);
    }
    clear();
  }
}

//===----------------------------------------------------------------------===//
// Shared local memory
//===----------------------------------------------------------------------===//

TEST_F(KordoTypes, IsSharedMemory) {
  struct Case {
    const char *memref;
    bool shared;
  };
  // An integer memory space counts by its value: 3 is shared in the widths and signedness tried, 1
  // and -3 are not. Of the attributes, `slm`, the tavo space 3 and the gpu workgroup space are
  // shared. A missing space or a string is not, even if the string says slm. The last row puts a
  // strided layout before the space, which must not change the answer.
  const Case cases[] = {
      {"memref<4xf32>", false},
      {"memref<4xf32, 3>", true},
      {"memref<4xf32, 1>", false},
      {"memref<4xf32, 3 : i32>", true},
      {"memref<4xf32, 3 : ui8>", true},
      {"memref<4xf32, -3 : i64>", false},
      {"memref<4xf32, #kordo<memory_space slm>>", true},
      {"memref<4xf32, #kordo<memory_space global>>", false},
      {"memref<4xf32, #tavo.addr_space<3>>", true},
      {"memref<4xf32, #tavo.addr_space<1>>", false},
      {"memref<4xf32, #gpu.address_space<workgroup>>", true},
      {"memref<4xf32, #gpu.address_space<private>>", false},
      {"memref<4xf32, #gpu.address_space<global>>", false},
      {"memref<4xf32, \"slm\">", false},
      {"memref<2x2xf16, strided<[2, 1]>, 3>", true},
  };
  for (const Case &c : cases) {
    auto memref = dyn_cast_if_present<MemRefType>(type(c.memref));
    // Fatal, since isSharedMemory needs a memref to look at.
    ASSERT_TRUE(memref) << c.memref;
    EXPECT_EQ(KordoDialect::isSharedMemory(memref), c.shared) << c.memref;
  }
}

//===----------------------------------------------------------------------===//
// Printing and reading descriptors with layouts
//===----------------------------------------------------------------------===//

TEST_F(KordoTypes, DescriptorWritesItsLayoutAsTheLayoutPrintsAlone) {
  // The descriptor writes its layout itself; the text must be what the
  // layout's own printer writes, for layouts no verifier has seen too.
  auto i32s = [&](ArrayRef<int32_t> values) {
    return DenseI32ArrayAttr::get(&ctx, values);
  };
  auto root = cast<LayoutAttr>(
      attr("#kordo.layout<sg_layout = [2, 4], sg_data = [16, 16], inst_data "
           "= [8, 16], lane_layout = [1, 16], lane_data = [1, 1], order = [0, "
           "1]>"));
  // Null and empty fields differ: `{}` leaves a field out of the text, `i32s({})` writes it as
  // `[]`. The built slice has negative and repeated dims, which parsing refuses, so it has to come
  // from the builder. The smallest 32-bit value is written as a subtraction because 2147483648
  // does not fit an int.
  Attribute layouts[] = {
      root,
      attr("#kordo.layout<>"),
      attr("#kordo.layout<sg_layout = [], sg_data = []>"),
      LayoutAttr::get(&ctx, i32s({-2147483647 - 1, 2147483647}), {}, {},
                      i32s({0, -1}), i32s({}), i32s({100, 9, 10})),
      attr("#kordo.slice<#kordo.slice<#kordo.layout<lane_layout = [1, 1, "
           "16], lane_data = [1, 1, 1]>, dims = [0]>, dims = []>"),
      SliceAttr::get(&ctx, root, DenseI64ArrayAttr::get(&ctx, {-5, 7, 7})),
      // Not a layout: the generic builder takes any attribute.
      IntegerAttr::get(IntegerType::get(&ctx, 8), -3),
  };
  auto print = [](auto value) {
    std::string text;
    llvm::raw_string_ostream os(text);
    value.print(os);
    return text;
  };
  Type f16 = Float16Type::get(&ctx);
  for (Attribute layout : layouts) {
    // The encoding is the default one, which the descriptor leaves out, so in the expected text
    // the layout directly follows the element type.
    auto desc = TensorDescType::get(&ctx, {8, ShapedType::kDynamic}, f16,
                                    BlockTensorDescAttr::get(&ctx), layout);
    EXPECT_EQ(print(Type(desc)),
              "!kordo.tensor_desc<8x?xf16, " + print(layout) + ">");
  }
}

/// Gives aliases, as any dialect may, to the attributes and types of the
/// kinds it is made with; each alias is named after what it stands for.
class AliasesOfKinds : public OpAsmDialectInterface {
public:
  // Bits, so that a case can combine kinds with `|`, and 0 gives no aliases. One bit, Arrays,
  // covers both the 32-bit and the 64-bit dense arrays.
  enum Kind : unsigned {
    TensorDesc = 1 << 0,
    MemDesc = 1 << 1,
    Barrier = 1 << 2,
    Slice = 1 << 3,
    Layout = 1 << 4,
    Arrays = 1 << 5,
    F16 = 1 << 6,
    Encoding = 1 << 7,
    MemLayout = 1 << 8,
  };
  // addInterface passes the dialect first and forwards its own arguments after it, which is how
  // the kinds of a case arrive here.
  AliasesOfKinds(Dialect *dialect, unsigned kinds)
      : OpAsmDialectInterface(dialect), kinds(kinds) {}

  // The printer asks for a name, which goes to `os`. Arrays carry their values in it: [1, 1, 16]
  // becomes `a_1_1_16`, so that different arrays do not compete for one name.
  AliasResult getAlias(Attribute attr, raw_ostream &os) const override {
    if (auto array = dyn_cast<DenseI32ArrayAttr>(attr))
      return named(Arrays, os, "a", array.asArrayRef());
    // The prefix differs from that of 32-bit arrays, because with equal values the two are still
    // different attributes.
    if (auto array = dyn_cast<DenseI64ArrayAttr>(attr))
      return named(Arrays, os, "d", array.asArrayRef());
    if (isa<SliceAttr>(attr))
      return named(Slice, os, "slice");
    if (isa<LayoutAttr>(attr))
      return named(Layout, os, "layout");
    if (isa<BlockTensorDescAttr>(attr))
      return named(Encoding, os, "enc");
    if (isa<MemLayoutAttr>(attr))
      return named(MemLayout, os, "ml");
    return AliasResult::NoAlias;
  }
  AliasResult getAlias(Type type, raw_ostream &os) const override {
    if (isa<TensorDescType>(type))
      return named(TensorDesc, os, "td");
    if (isa<MemDescType>(type))
      return named(MemDesc, os, "md");
    if (isa<NbarrierType>(type))
      return named(Barrier, os, "bar");
    // A builtin type, yet this dialect can name it: the printer asks the interfaces of the loaded
    // dialects about whatever it prints, not only about their own types.
    if (type.isF16())
      return named(F16, os, "h");
    return AliasResult::NoAlias;
  }

private:
  // `T` cannot be deduced from a default argument, so it falls back to int for the kinds that pass
  // no values.
  template <typename T = int>
  AliasResult named(Kind kind, raw_ostream &os, StringRef name,
                    ArrayRef<T> values = {}) const {
    // Leaves before writing, so that text reaches the stream only together with a result that
    // announces an alias.
    if (!(kinds & kind))
      return AliasResult::NoAlias;
    os << name;
    for (T v : values)
      os << '_' << v;
    // A final alias settles the name: interfaces of other dialects are not asked to override it.
    return AliasResult::FinalAlias;
  }

  unsigned kinds;
};

TEST(KordoPrinting, OperationsWriteDescriptorsAsTheFrameworkDoes) {
  // The operations write descriptor types and layouts themselves, and the
  // descriptors and layouts write their nested parts; with or without
  // aliases, the text must be what the framework's printing of each part
  // writes. In the first module the descriptors are used by operations only,
  // so that only what the operations print finds their aliases; the second
  // declares a function of them, which the framework prints.
  constexpr const char *kOperations = R"mlir(
func.func @f(%m: memref<64x64xf16>, %raw: memref<8192xi8, 3>, %i: index, %v: vector<8x16xf16>, %b: !kordo.nbarrier) {
  %t = kordo.create_nd_tdesc %m : memref<64x64xf16> -> !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 2>, #kordo.slice<#kordo.layout<lane_layout = [1, 1, 16], lane_data = [1, 1, 1]>, dims = [0]>>
  kordo.prefetch_nd %t[%i, 0] <{layout = #kordo.slice<#kordo.layout<lane_layout = [1, 1, 16], lane_data = [1, 1, 1]>, dims = [0]>}> : !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 2>, #kordo.slice<#kordo.layout<lane_layout = [1, 1, 16], lane_data = [1, 1, 1]>, dims = [0]>>
  %md = kordo.create_mem_desc %raw : memref<8192xi8, 3> -> !kordo.mem_desc<64x64xf16, #kordo.mem_layout<stride = [1, 64]>>
  kordo.store_matrix %v, %md[%i, %i] : vector<8x16xf16>, !kordo.mem_desc<64x64xf16, #kordo.mem_layout<stride = [1, 64]>>, index, index
  kordo.nbarrier_wait %b : !kordo.nbarrier
  return
}
)mlir";
  constexpr const char *kDeclaration = R"mlir(
func.func private @decl(!kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 2>, #kordo.slice<#kordo.layout<lane_layout = [1, 1, 16], lane_data = [1, 1, 1]>, dims = [0]>>, !kordo.mem_desc<64x64xf16, #kordo.mem_layout<stride = [1, 64]>>, !kordo.nbarrier)
)mlir";
  using K = AliasesOfKinds;
  // The expected text is put together from these pieces, so the same two modules serve every
  // choice of aliases. Where a type has an alias, its piece is the short name and the long form
  // moves to `definitions`.
  struct Case {
    unsigned kinds;
    /// The descriptor types and the layout as printed; the definitions of
    /// the aliases that the module prints first.
    const char *tensorDesc, *memDesc, *barrier, *layout, *definitions;
  };
  // Aliases apply at each level of nesting. Naming the slice shortens it inside the descriptor and
  // in the prefetch's layout alike; naming only the inner layout leaves `#kordo.slice<#layout,
  // dims = [0]>` around it. With arrays aliased, lane_layout becomes `#a_1_1_16` and dims `#d_0`,
  // but the stride of the memory layout stays a list, as it is a generic array attribute and no
  // dense one.
  const Case cases[] = {
      {0,
       "!kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = "
       "2>, #kordo.slice<#kordo.layout<lane_layout = [1, 1, 16], lane_data = "
       "[1, 1, 1]>, dims = [0]>>",
       "!kordo.mem_desc<64x64xf16, #kordo.mem_layout<stride = [1, 64]>>",
       "!kordo.nbarrier",
       "#kordo.slice<#kordo.layout<lane_layout = [1, 1, 16], lane_data = [1, "
       "1, 1]>, dims = [0]>",
       ""},
      {K::TensorDesc | K::MemDesc | K::Barrier, "!td", "!md", "!bar",
       "#kordo.slice<#kordo.layout<lane_layout = [1, 1, 16], lane_data = [1, "
       "1, 1]>, dims = [0]>",
       "!bar = !kordo.nbarrier\n"
       "!md = !kordo.mem_desc<64x64xf16, #kordo.mem_layout<stride = [1, "
       "64]>>\n"
       "!td = !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<"
       "array_length = 2>, #kordo.slice<#kordo.layout<lane_layout = [1, 1, "
       "16], lane_data = [1, 1, 1]>, dims = [0]>>\n"},
      {K::Slice,
       "!kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = "
       "2>, #slice>",
       "!kordo.mem_desc<64x64xf16, #kordo.mem_layout<stride = [1, 64]>>",
       "!kordo.nbarrier", "#slice",
       "#slice = #kordo.slice<#kordo.layout<lane_layout = [1, 1, 16], "
       "lane_data = [1, 1, 1]>, dims = [0]>\n"},
      {K::Layout | K::Encoding | K::MemLayout,
       "!kordo.tensor_desc<8x16xf16, #enc, #kordo.slice<#layout, dims = [0]>>",
       "!kordo.mem_desc<64x64xf16, #ml>", "!kordo.nbarrier",
       "#kordo.slice<#layout, dims = [0]>",
       "#enc = #kordo.block_tdesc_attr<array_length = 2>\n"
       "#layout = #kordo.layout<lane_layout = [1, 1, 16], lane_data = [1, 1, "
       "1]>\n"
       "#ml = #kordo.mem_layout<stride = [1, 64]>\n"},
      {K::Arrays | K::F16,
       "!kordo.tensor_desc<8x16x!h, #kordo.block_tdesc_attr<array_length = "
       "2>, #kordo.slice<#kordo.layout<lane_layout = #a_1_1_16, lane_data = "
       "#a_1_1_1>, dims = #d_0>>",
       "!kordo.mem_desc<64x64x!h, #kordo.mem_layout<stride = [1, 64]>>",
       "!kordo.nbarrier",
       "#kordo.slice<#kordo.layout<lane_layout = #a_1_1_16, lane_data = "
       "#a_1_1_1>, dims = #d_0>",
       "!h = f16\n#a_1_1_1 = array<i32: 1, 1, 1>\n#a_1_1_16 = array<i32: 1, "
       "1, 16>\n#d_0 = array<i64: 0>\n"},
  };
  for (const Case &c : cases) {
    // A context for each case, because the aliases of one case must not show up in the next and an
    // added interface stays with its dialect.
    DialectRegistry registry;
    registry.insert<KordoDialect, func::FuncDialect>();
    MLIRContext ctx(registry);
    // Registration alone gives no dialect instance, so the dialect is loaded first to have
    // something to add the interface to. This comes before any parsing or printing in the context.
    ctx.getOrLoadDialect<KordoDialect>()->addInterface<AliasesOfKinds>(c.kinds);
    auto print = [&](const char *source) {
      // Released when the lambda returns, before the context it was parsed in. Source that does
      // not parse leaves the text empty, which the comparison then reports as well.
      OwningOpRef<ModuleOp> module = parseSourceString<ModuleOp>(source, &ctx);
      EXPECT_TRUE(module);
      std::string text;
      llvm::raw_string_ostream os(text);
      if (module)
        module->print(os);
      return text;
    };
    std::string td = c.tensorDesc, md = c.memDesc, bar = c.barrier;
    // Unlike the descriptors, f16 also occurs in the memref and vector types of the module, so its
    // alias has to go into the expected text in several places.
    std::string f16 = c.kinds & K::F16 ? "!h" : "f16";
    // The whole output is compared, so a definition that is missing, superfluous or out of place
    // fails too. Names such as `%t` come back as numbers, because the parser does not keep them.
    EXPECT_EQ(print(kOperations),
              std::string(c.definitions) +
                  "module {\n  func.func @f(%arg0: memref<64x64x" + f16 +
                  ">, %arg1: memref<8192xi8, 3>, %arg2: index, %arg3: "
                  "vector<8x16x" +
                  f16 + ">, %arg4: " + bar +
                  ") {\n    %0 = kordo.create_nd_tdesc %arg0 : memref<64x64x" +
                  f16 + "> -> " + td +
                  "\n    kordo.prefetch_nd %0[%arg2, 0] <{layout = " +
                  c.layout + "}> : " + td +
                  "\n    %1 = kordo.create_mem_desc %arg1 : memref<8192xi8, "
                  "3> -> " +
                  md +
                  "\n    kordo.store_matrix %arg3, %1[%arg2, %arg2] : "
                  "vector<8x16x" +
                  f16 + ">, " + md +
                  ", index, index\n    kordo.nbarrier_wait %arg4 : " + bar +
                  "\n    return\n  }\n}\n")
        << "aliased kinds " << c.kinds;
    // Searches for the declaration line alone; the alias definitions ahead of it are not compared
    // here.
    EXPECT_NE(print(kDeclaration)
                  .find("func.func private @decl(" + td + ", " + md + ", " +
                        bar + ")\n"),
              std::string::npos)
        << "aliased kinds " << c.kinds;
  }
}

TEST_F(KordoTypes, ReadTextIsKeptOnlyWhenItAloneDecides) {
  // The same alias means another layout in another file: a text that holds
  // one is read again every time.
  auto readDescOf = [&](StringRef layout) {
    // The descriptor's own text, `#lay` included, is the same for each call; only the definition
    // ahead of it changes. The concatenation is turned into a string within one expression, since
    // the temporaries it refers to end with the statement.
    std::string text = ("#lay = " + layout +
                        "\nfunc.func private @f(!kordo.tensor_desc<8x16xf16, "
                        "#lay>)")
                           .str();
    OwningOpRef<ModuleOp> module = parseSourceString<ModuleOp>(text, &ctx);
    EXPECT_TRUE(module) << text;
    auto fn = cast<func::FuncOp>(module->getBody()->front());
    // The layout belongs to the context, so it may be returned although the module is released
    // here.
    return cast<TensorDescType>(fn.getArgumentTypes()[0]).getLayout();
  };
  Attribute lanes = attr("#kordo.layout<lane_layout = [1, 16], lane_data = "
                         "[1, 1]>");
  Attribute blocks = attr("#kordo.layout<inst_data = [8, 16]>");
  // Both calls share one context and one descriptor text. If the first result were remembered
  // under that text, the second call would return the lane layout instead of the one with
  // inst_data.
  EXPECT_EQ(readDescOf("#kordo.layout<lane_layout = [1, 16], lane_data = [1, "
                       "1]>"),
            lanes);
  EXPECT_EQ(readDescOf("#kordo.layout<inst_data = [8, 16]>"), blocks);

  // A text that fails is reported each time it is read.
  std::vector<std::string> messages;
  {
    // Confined to this scope, so that parse failures later in the test are printed again and not
    // collected.
    ScopedDiagnosticHandler handler(&ctx, [&](Diagnostic &diag) {
      messages.push_back(diag.str());
      return success();
    });
    const char *bad = "!kordo.tensor_desc<8x15xf16, #kordo.layout<lane_layout "
                      "= [1, 16], lane_data = [1, 1]>>";
    // 15 columns cannot be spread over 16 lanes. A reader that remembered the failure but not its
    // report would stay silent on the second read.
    EXPECT_FALSE(parseType(bad, &ctx));
    EXPECT_FALSE(parseType(bad, &ctx));
  }
  // Fatal, as both entries are indexed next. Two messages mean one for each read.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], messages[1]);

  // A text read twice, kept or not, is the same type.
  for (const char *text :
       {"!kordo.tensor_desc<8x16xf16, #kordo.layout<lane_layout = [1, 16], "
        "lane_data = [1, 1]>>",
        "!kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = "
        "1 : i32>>",
        "!kordo.tensor_desc<?x64xf32, #kordo.block_tdesc_attr<memory_space = "
        "global, array_length = 2>>"})
    EXPECT_EQ(type(text), type(text)) << text;
}

} // namespace

namespace {

//===----------------------------------------------------------------------===//
// Reading the printers' own text
//===----------------------------------------------------------------------===//

/// The text with a blank after every `<`: the same symbol to the parser, and
/// a form that the dialect's reader of printed text leaves to the parser.
std::string spacedOut(StringRef text) {
  std::string result;
  for (char c : text) {
    // `!kordo.nbarrier<1>` becomes `!kordo.nbarrier< 1>`. Text without a `<` comes back unchanged.
    result += c;
    if (c == '<')
      result += ' ';
  }
  return result;
}

TEST_F(KordoTypes, PrintedTextReadsAsTheParserReadsIt) {
  // The printed form is read without the token parser; every text must read
  // as the parser reads it, whether the reader takes it or leaves it.
  struct Case {
    const char *text;
    /// Printed back as it is written.
    bool printedForm;
  };
  // `false` only waives the check that the text prints back the same, as for fields out of their
  // printing order, `-0`, `007`, or an encoding written after the layout. Such a text must still
  // read like its spaced form. Some rows reach the ends of the ranges: both 32-bit limits in
  // inst_data and the largest 64-bit dim.
  const Case valid[] = {
      {"#kordo.layout<>", true},
      {"#kordo.layout<sg_layout = [2, 4], sg_data = [16, 16], inst_data = [8, "
       "16], lane_layout = [1, 16], lane_data = [1, 1], order = [0, 1]>",
       true},
      {"#kordo.layout<order = [1, 0], lane_data = [1, 1], lane_layout = [1, "
       "16]>",
       false},
      {"#kordo.layout<sg_layout = [], sg_data = []>", true},
      {"#kordo.layout<inst_data = [-2147483648, 2147483647]>", true},
      {"#kordo.layout<inst_data = [-0, 0]>", false},
      {"#kordo.layout<inst_data = [007, 0x10, true]>", false},
      {"#kordo.slice<#kordo.layout<lane_layout = [1, 1, 16], lane_data = [1, "
       "1, 1]>, dims = [0]>",
       true},
      {"#kordo.slice<#kordo.slice<#kordo.layout<lane_layout = [1, 1, 16], "
       "lane_data = [1, 1, 1]>, dims = [0]>, dims = [9223372036854775807]>",
       true},
      {"!kordo.tensor_desc<8x16xf16>", true},
      {"!kordo.tensor_desc<?x16x?xbf16>", true},
      {"!kordo.tensor_desc<0x10xf32>", false},
      {"!kordo.tensor_desc<16xi1>", true},
      {"!kordo.tensor_desc<4x8xui64>", true},
      {"!kordo.tensor_desc<2x3xsi8>", true},
      {"!kordo.tensor_desc<2xi128>", true},
      {"!kordo.tensor_desc<2xf8E4M3FN>", true},
      {"!kordo.tensor_desc<8x16xf16, #kordo.layout<lane_layout = [1, 16], "
       "lane_data = [1, 1]>>",
       true},
      {"!kordo.tensor_desc<8x16xtf32, #kordo.slice<#kordo.layout<lane_layout "
       "= [1, 1, 16], lane_data = [1, 1, 1]>, dims = [0]>>",
       true},
      {"!kordo.tensor_desc<16xf32, #kordo.block_tdesc_attr<memory_space = "
       "slm>>",
       true},
      {"!kordo.tensor_desc<8x16xf16, #kordo.layout<lane_layout = [1, 16], "
       "lane_data = [1, 1]>, #kordo.block_tdesc_attr<array_length = 2>>",
       false},
      {"!kordo.tensor_desc<8x16xf16 , #kordo.layout<lane_layout = [1, 16], "
       "lane_data = [1, 1]> >",
       false},
  };
  auto print = [](auto value) {
    std::string text;
    llvm::raw_string_ostream os(text);
    value.print(os);
    return text;
  };
  // Returns the identity and the printed text of what was read. Uniquing gives equal attributes,
  // and equal types, the same pointer within a context, so opaque pointers serve for both. The
  // text is parsed twice, once for each part of the pair.
  auto read = [&](StringRef text) -> std::pair<const void *, std::string> {
    if (text.starts_with("!"))
      return {type(text).getAsOpaquePointer(), print(type(text))};
    return {attr(text).getAsOpaquePointer(), print(attr(text))};
  };
  for (const Case &c : valid) {
    auto [printed, printedText] = read(c.text);
    // The blanks steer this read to the token parser; without them the comparison would set the
    // reader against itself.
    auto [parsed, parsedText] = read(spacedOut(c.text));
    EXPECT_EQ(printed, parsed) << c.text;
    if (c.printedForm)
      EXPECT_EQ(printedText, c.text);
  }

  // A chain deeper than the reader follows is read by the parser.
  std::string deep = "#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>";
  // Wraps the layout in 20 slices. Empty `dims` is valid and drops nothing, so the depth is the
  // only unusual thing about the text.
  for (int i = 0; i < 20; ++i)
    deep = "#kordo.slice<" + deep + ", dims = []>";
  EXPECT_EQ(attr(deep), attr(spacedOut(deep)));
  // The printer follows the chain to its end: all 20 levels come back as written.
  EXPECT_EQ(print(attr(deep)), deep);

  // Printed forms that do not verify are reported by the parser, with the
  // messages of the spelling it reads itself.
  const char *invalid[] = {
      "#kordo.layout<sg_layout = [2, 4]>",
      "#kordo.layout<lane_layout = [1], lane_layout = [1]>",
      "#kordo.layout<inst_data = [2147483648]>",
      "#kordo.slice<#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, "
      "dims = [0, 0]>",
      "#kordo.slice<#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, "
      "dims = [-1]>",
      "!kordo.tensor_desc<f16>",
      "!kordo.tensor_desc<8x16xindex>",
      "!kordo.tensor_desc<8x15xf16, #kordo.layout<lane_layout = [1, 16], "
      "lane_data = [1, 1]>>",
      "!kordo.tensor_desc<8x16xf16, #kordo.layout<lane_layout = [16], "
      "lane_data = [1]>>",
      "!kordo.tensor_desc<8x16xf16, #kordo.layout<sg_layout = [1, 16]>>",
      "!kordo.nbarrier<1>",
      "!kordo.tensor_desc<8x16xf16, #kordo.layout<lane_layout = [1, 16], "
      "lane_data = [1, 1]> x>",
  };
  for (const char *text : invalid) {
    // The first character picks the entry point, since parseType does not read attributes, nor
    // parseAttribute types.
    bool isType = StringRef(text).starts_with("!");
    auto fails = [&](const std::string &spelling) {
      return isType ? !parseType(spelling, &ctx)
                    : !parseAttribute(spelling, &ctx);
    };
    std::vector<std::string> printedMessages, parsedMessages;
    {
      // Each spelling is read under its own handler and into its own list, and the scope ends the
      // first handler before the second starts, so the messages cannot mix.
      ScopedDiagnosticHandler handler(&ctx, [&](Diagnostic &diag) {
        printedMessages.push_back(diag.str());
        return success();
      });
      EXPECT_TRUE(fails(text)) << text;
    }
    {
      ScopedDiagnosticHandler handler(&ctx, [&](Diagnostic &diag) {
        parsedMessages.push_back(diag.str());
        return success();
      });
      EXPECT_TRUE(fails(spacedOut(text))) << text;
    }
    // Two empty lists would compare equal, so a failure without any report has to be ruled out
    // first.
    EXPECT_FALSE(printedMessages.empty()) << text;
    // Diagnostic::str gives the message without its location, so the columns shifted by the added
    // blanks do not matter.
    EXPECT_EQ(printedMessages, parsedMessages) << text;
  }

  // Short lists of dims are checked for repeats pairwise, long ones through
  // a set: both name the first entry that repeats one before it.
  const std::pair<const char *, const char *> repeats[] = {
      {"dims = [3, 1, 2, 1, 3]", "repeated dim (1) in slice attribute."},
      {"dims = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 3, 2]",
       "repeated dim (3) in slice attribute."},
      {"dims = [9223372036854775807, 1, 2, 3, 4, 5, 6, 7, 8, "
       "9223372036854775807]",
       "repeated dim (9223372036854775807) in slice attribute."},
      {"dims = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -3, 9]",
       "invalid dim (-3) in slice attribute."},
  };
  // [3, 1, 2, 1, 3] repeats both 1 and 3, and the second 1 comes first, so 1 is named. In the
  // 13-entry list 3 repeats before 2 does. In the last row -3 stands before the second 9, so the
  // invalid dim is reported and not the repeat: the entries are judged in order.
  for (auto [dims, message] : repeats) {
    // The layout has two dimensions and many of the dims lie beyond them; the messages expected
    // are still those about the entries themselves.
    std::string text = "#kordo.slice<#kordo.layout<inst_data = [8, 16]>, " +
                       std::string(dims) + ">";
    std::vector<std::string> messages;
    ScopedDiagnosticHandler handler(&ctx, [&](Diagnostic &diag) {
      messages.push_back(diag.str());
      return success();
    });
    EXPECT_FALSE(parseAttribute(text, &ctx)) << text;
    ASSERT_FALSE(messages.empty()) << text;
    // Compares the first diagnostic; any that follow it are not looked at.
    EXPECT_EQ(messages.front(), message) << text;
  }

  // The named barrier type, read by its mnemonic alone.
  EXPECT_EQ(type("!kordo.nbarrier"), type("!kordo< nbarrier >"));
  // Together with the check before it, this ties the short spelling, the bracketed one with blanks
  // and the builder to a single type.
  EXPECT_EQ(type("!kordo.nbarrier"), NbarrierType::get(&ctx));
}

} // namespace
