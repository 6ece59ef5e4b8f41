//===- SharedMemOpsTest.cpp - shared-local-memory matrices ------*- C++ -*-===//
#include "Kordo/IR/Kordo.h"
#include "Tavo/TavoDialect.h"
#include "TestSupport.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/Dialect/GPU/IR/GPUDialect.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/ImplicitLocOpBuilder.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Interfaces/SideEffectInterfaces.h"
#include "llvm/ADT/StringExtras.h"

#include "gtest/gtest.h"

using namespace mlir;
using namespace mlir::kordo;
using namespace kordo_test;

namespace {

// The sentinel that marks a dynamic entry in `const_offsets`: the smallest 64-bit integer,
// -9223372036854775808. When such an entry has no operand behind it, this raw number is what the
// printer shows, and OffsetsThatDisagreeWithOperands expects it.
constexpr int64_t kDynamic = ShapedType::kDynamic;

// Gives each test its own context, module and function body, plus two index values. Tests add
// further values as block arguments, so no defining operations are needed and an operand's printed
// name follows from the order in which it was requested.
class SharedMemOpsTest : public ::testing::Test {
protected:
  // `builder` and `loc` are initialised from the address of `ctx`, which works because `ctx` is
  // declared before them. The dialects are loaded before any text is parsed, since the tests'
  // types and attributes use the kordo, gpu and tavo prefixes.
  SharedMemOpsTest() : builder(&ctx), loc(UnknownLoc::get(&ctx)) {
    ctx.loadDialect<KordoDialect, func::FuncDialect, gpu::GPUDialect,
                    tavo::TavoDialect>();
    module = ModuleOp::create(loc);
    body = addTestFunction(*module, builder);
    // These two must stay the first arguments added: expected texts print `i` as %arg0 and `j` as
    // %arg1, and the first value a test asks for as %arg2.
    i = arg(builder.getIndexType());
    j = arg(builder.getIndexType());
  }

  // A parse failure is recorded with the offending text but does not stop the test; the null type
  // is still returned to the caller.
  Type type(StringRef text) {
    Type parsed = parseType(text, &ctx);
    EXPECT_TRUE(parsed) << text.str();
    return parsed;
  }

  /// A new value of the given type.
  Value arg(Type t) { return body->addArgument(t, loc); }
  // Every call appends a new block argument, so two calls with the same text give two distinct
  // values.
  Value arg(StringRef text) { return arg(type(text)); }

  // The cast requires the parsed type to match `T`, a memory descriptor by default, because the
  // matrix builders take a typed descriptor and not a plain Value.
  template <typename T = MemDescType> TypedValue<T> typedArg(StringRef text) {
    return cast<TypedValue<T>>(arg(text));
  }

  // Empty text stands for "no layout" and gives a null attribute, which lets the case tables write
  // "" in that column. Other text must parse to a layout attribute, as `cast` does not accept
  // anything else.
  DistributeLayoutAttr layout(StringRef text) {
    if (text.empty())
      return {};
    return cast<DistributeLayoutAttr>(parseAttribute(text, &ctx));
  }

  // Declared first so that it is destroyed last: the module, the location and the builder all
  // refer to storage held by the context.
  MLIRContext ctx;
  OpBuilder builder;
  Location loc;
  // Owns the module and erases it when the fixture goes away, before the context does.
  OwningOpRef<ModuleOp> module;
  // Not owned here; the block has to outlive every value handed out by `arg`, since those are its
  // arguments.
  Block *body;
  Value i, j;
};

// Checks what the context knows about the three operations by name alone, without creating any of
// them: attribute names, interfaces and traits.
TEST_F(SharedMemOpsTest, Registration) {
  auto info = [&](StringRef name) {
    std::optional<RegisteredOperationName> found =
        RegisteredOperationName::lookup(name, &ctx);
    EXPECT_TRUE(found.has_value()) << name.str();
    return *found;
  };
  auto names = [&](StringRef name) { return attributeNames(info(name)); };
  // With no inherent attribute names, anything attached to this operation stays discardable, which
  // CreateMemDescBuildersAndProperties relies on for its `tag`.
  EXPECT_TRUE(names("kordo.create_mem_desc").empty());
  for (StringRef name : {"kordo.load_matrix", "kordo.store_matrix"}) {
    // The comparison covers order as well as content, so adding or renaming a property of either
    // access has to be reflected here.
    EXPECT_EQ(names(name), (std::vector<StringRef>{"const_offsets", "layout",
                                                   "subgroup_block_io"}))
        << name.str();
    RegisteredOperationName op = info(name);
    EXPECT_TRUE(op.hasInterface<BytecodeOpInterface>());
    EXPECT_TRUE(op.hasInterface<MemoryEffectOpInterface>());
    EXPECT_TRUE(op.hasInterface<AnchorLayoutInterface>());
    // Without this interface a generic query treats the access as not speculatable, so passes may
    // not hoist it past control flow. LoadMatrixBuilders checks the same thing on a real load.
    EXPECT_FALSE(op.hasInterface<ConditionallySpeculatable>());
  }

  RegisteredOperationName create = info("kordo.create_mem_desc");
  EXPECT_TRUE(create.hasInterface<ConditionallySpeculatable>());
  EXPECT_TRUE(create.hasInterface<MemoryEffectOpInterface>());
  // This trait together with the memory effect interface is what makes `isPure` hold for the
  // operation in the builder test.
  EXPECT_TRUE(create.hasTrait<OpTrait::AlwaysSpeculatableImplTrait>());
  // There are no properties to encode and no layout to anchor, so both interfaces that the matrix
  // accesses carry are absent here.
  EXPECT_FALSE(create.hasInterface<BytecodeOpInterface>());
  EXPECT_FALSE(create.hasInterface<AnchorLayoutInterface>());
  EXPECT_TRUE(create.hasTrait<OpTrait::OneTypedResult<MemDescType>::Impl>());

  // The minimum counts the fixed operands only, as offsets are variadic: a load always has its
  // descriptor, a store has the data and the descriptor.
  EXPECT_TRUE(
      info("kordo.load_matrix").hasTrait<OpTrait::AtLeastNOperands<1>::Impl>());
  EXPECT_TRUE(info("kordo.load_matrix")
                  .hasTrait<OpTrait::OneTypedResult<Type>::Impl>());
  EXPECT_TRUE(info("kordo.store_matrix")
                  .hasTrait<OpTrait::AtLeastNOperands<2>::Impl>());
  EXPECT_TRUE(info("kordo.store_matrix").hasTrait<OpTrait::ZeroResults>());
}

/// The text of the source constraint: two statically shaped ranks of the
/// element types, in shared local memory.
std::string sourceConstraintText() {
  // The order matters because the joined list is compared letter for letter with the verifier's
  // message. Width 4 appears only as signless, which is why the table below accepts i4 and rejects
  // si4.
  static const char *const elements[] = {"1-bit signless integer",
                                         "4-bit signless integer",
                                         "8-bit signless integer",
                                         "16-bit signless integer",
                                         "32-bit signless integer",
                                         "64-bit signless integer",
                                         "1-bit signed integer",
                                         "8-bit signed integer",
                                         "16-bit signed integer",
                                         "32-bit signed integer",
                                         "64-bit signed integer",
                                         "1-bit unsigned integer",
                                         "8-bit unsigned integer",
                                         "16-bit unsigned integer",
                                         "32-bit unsigned integer",
                                         "64-bit unsigned integer",
                                         "f4E2M1FN type",
                                         "f8E4M3FN type",
                                         "f8E5M2 type",
                                         "f8E8M0FNU type",
                                         "16-bit float",
                                         "32-bit float",
                                         "64-bit float",
                                         "bfloat16 type",
                                         "tf32 type"};
  std::string list = llvm::join(ArrayRef<const char *>(elements), " or ");
  // Each rank's text ends in a space, so joining two of them with " or " leaves two spaces before
  // "or", and the message reads "values , but got". Both oddities are part of the exact text. The
  // `.str()` call builds the string before the temporaries of the concatenation die.
  auto rank = [&](StringRef r) {
    return ("reside in share memory and statically " + r +
            "d shaped memref of " + list + " values ")
        .str();
  };
  return rank("1") + " or " + rank("2");
}

TEST_F(SharedMemOpsTest, CreateMemDescSourcesAndSizes) {
  // Ends with an open quote: the loop appends the case's source type and the closing quote.
  // `result` works the same way with the descriptor type, while `bits` is already the complete
  // message.
  const std::string source = "'kordo.create_mem_desc' op operand #0 must be " +
                             sourceConstraintText() + ", but got '";
  const std::string bits = "'kordo.create_mem_desc' op failed to verify that "
                           "all of {source, mem_desc} have same size in bits";
  const std::string result = "'kordo.create_mem_desc' op result #0 must be "
                             "MemDesc describing the data in SLM, but got '";
  // `message` points at one of the three strings above, and the loop compares the pointer itself
  // to decide which type, if any, must be appended.
  struct Case {
    const char *source, *memDesc;
    /// The message's leading text and whether the source type follows it;
    /// empty when the operation verifies.
    const std::string *message;
  };
  // Rejected sources mostly keep equal bit totals so that only the source constraint can fail:
  // 4x4x4xf16 and 64xf16 are both 1024 bits, 16xi2 and 32xi1 both 32. Among the size cases,
  // 16x16xf16 is 4096 bits, as are 16x8xf32 and 512xi8. tf32 counts 19 bits, so 16 of them make
  // 304, equal to 19xf16 but not to 16xf32. A rank 0 descriptor holds one element.
  // 2305843009213693952 is 2^61, and 64 times that is 2^67, which overflows and counts as a
  // mismatch.
  const Case cases[] = {
      // The kinds of shared local memory.
      {"memref<16x16xf16, 3>", "!kordo.mem_desc<16x16xf16>", nullptr},
      {"memref<16x16xf16, #kordo<memory_space slm>>",
       "!kordo.mem_desc<16x16xf16>", nullptr},
      {"memref<16x16xf16, #gpu.address_space<workgroup>>",
       "!kordo.mem_desc<16x16xf16>", nullptr},
      {"memref<256xf16, #tavo.addr_space<3>>", "!kordo.mem_desc<16x16xf16>",
       nullptr},
      // Other memory, and sources of the wrong shape or elements.
      {"memref<16x16xf16>", "!kordo.mem_desc<16x16xf16>", &source},
      {"memref<16x16xf16, 1>", "!kordo.mem_desc<16x16xf16>", &source},
      {"memref<16x16xf16, #kordo<memory_space global>>",
       "!kordo.mem_desc<16x16xf16>", &source},
      {"memref<16x16xf16, #gpu.address_space<private>>",
       "!kordo.mem_desc<16x16xf16>", &source},
      {"memref<16x16xf16, #tavo.addr_space<1>>", "!kordo.mem_desc<16x16xf16>",
       &source},
      {"memref<4x4x4xf16, 3>", "!kordo.mem_desc<64xf16>", &source},
      {"memref<f16, 3>", "!kordo.mem_desc<f16>", &source},
      {"memref<?x16xf16, 3>", "!kordo.mem_desc<16x16xf16>", &source},
      {"memref<*xf16, 3>", "!kordo.mem_desc<16x16xf16>", &source},
      {"memref<16xindex, 3>", "!kordo.mem_desc<16xindex>", &source},
      {"memref<16xi2, 3>", "!kordo.mem_desc<32xi1>", &source},
      // 4-bit integers only without a sign.
      {"memref<16xi4, 3>", "!kordo.mem_desc<8xi8>", nullptr},
      {"memref<16xsi4, 3>", "!kordo.mem_desc<8xi8>", &source},
      // The source is checked first.
      {"memref<16x16xf16>", "tensor<16x16xf16>", &source},
      {"memref<16x16xf16, 3>", "tensor<16x16xf16>", &result},
      // Bit totals: the types' own widths, in checked 64-bit arithmetic.
      {"memref<16x16xf16, 3>", "!kordo.mem_desc<16x8xf32>", nullptr},
      {"memref<16x16xf16, 3>", "!kordo.mem_desc<512xi8>", nullptr},
      {"memref<16x16xf16, 3>", "!kordo.mem_desc<16x16xf32>", &bits},
      {"memref<1xf32, 3>", "!kordo.mem_desc<f32>", nullptr},
      {"memref<32xi1, 3>", "!kordo.mem_desc<1xi32>", nullptr},
      {"memref<16xtf32, 3>", "!kordo.mem_desc<19xf16>", nullptr},
      {"memref<16xtf32, 3>", "!kordo.mem_desc<16xf32>", &bits},
      {"memref<2xf4E2M1FN, 3>", "!kordo.mem_desc<1xi8>", nullptr},
      {"memref<16x16xf16, 3>", "!kordo.mem_desc<0xf16>", &bits},
      {"memref<64xi64, 3>", "!kordo.mem_desc<64xindex>", &bits},
      {"memref<8xf32, 3>", "!kordo.mem_desc<4xvector<2xf32>>", &bits},
      {"memref<16x16xf16, 3>", "!kordo.mem_desc<4294967296x4294967296x4096xi8>",
       &bits},
      {"memref<16x16xf16, 3>", "!kordo.mem_desc<2305843009213693952xf64>",
       &bits},
      // The source's total overflows as well.
      {"memref<9223372036854775807x2xf16, 3>", "!kordo.mem_desc<2xf16>", &bits},
  };
  // One function body serves all cases; each adds its own source argument and operation, and the
  // operation is verified on its own, so a rejected case does not affect the next.
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.source) + " -> " + c.memDesc);
    Value src = arg(c.source);
    auto op = CreateMemDescOp::create(builder, loc, type(c.memDesc), src);
    std::vector<std::string> messages = verifyMessages(op);
    if (!c.message) {
      // The streamed `front()` is evaluated only when the expectation fails, that is when there is
      // at least one message, so an empty list is never indexed.
      EXPECT_TRUE(messages.empty()) << messages.front();
      continue;
    }
    std::string expected = *c.message;
    // Compares addresses, not contents. For example, the pair memref<16x16xf16> and
    // tensor<16x16xf16> points at `source`, so the expected text ends in the memref type although
    // the result type is wrong too.
    if (c.message == &source)
      expected += std::string(c.source) + "'";
    else if (c.message == &result)
      expected += std::string(c.memDesc) + "'";
    // Exactly one message is expected even where several rules are broken, because verification
    // stops at the first. The assertion also guards the index on the next line.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], expected);
  }
}

TEST_F(SharedMemOpsTest, CreateMemDescBuildersAndProperties) {
  Value src = arg("memref<16x32xf16, 3>");
  Type mdTy = type("!kordo.mem_desc<16x32xf16>");
  ImplicitLocOpBuilder implicit(loc, builder);
  // Three ways to build the same operation: from a single result type, from a type range with an
  // implicit location, and from ranges with an attribute list. The loop below holds all three to
  // the same result.
  auto byType = CreateMemDescOp::create(builder, loc, mdTy, src);
  auto byRange = CreateMemDescOp::create(implicit, TypeRange{mdTy}, src);
  auto generic = CreateMemDescOp::create(
      builder, loc, TypeRange{mdTy}, ValueRange{src},
      {builder.getNamedAttr("tag", builder.getUnitAttr())});
  for (CreateMemDescOp op : {byType, byRange, generic}) {
    ASSERT_TRUE(op);
    EXPECT_TRUE(succeeded(mlir::verify(op)));
    EXPECT_EQ(op.getSource(), src);
    EXPECT_EQ(op.getType(), mdTy);
    EXPECT_TRUE(isPure(op));
  }
  // The attribute stays discardable: there is no property.
  EXPECT_TRUE(generic->getDiscardableAttr("tag"));
  EXPECT_FALSE(generic->getPropertiesAsAttribute());
  // The source prints as %arg2 because the fixture's two index values come first. The two spaces
  // before the dictionary belong to the expected text.
  EXPECT_NE(
      printAssumingVerified(generic).find("kordo.create_mem_desc %arg2  {tag}: "
                                          "memref<16x32xf16, 3> -> "
                                          "!kordo.mem_desc<16x32xf16>"),
      std::string::npos)
      << printAssumingVerified(generic);

  // The class accepts any dictionary and ignores it; the registered hook
  // refuses every attribute (with the framework's words).
  EmptyProperties empty;
  auto dict = DictionaryAttr::get(
      &ctx, {builder.getNamedAttr("a", builder.getUnitAttr())});
  auto emit = [&]() { return emitError(loc); };
  // Three calls but two messages: the first call succeeds silently, the second fails because a
  // unit attribute is not a dictionary, and the third goes through the registered name instead of
  // the class.
  std::vector<std::string> messages = diagnosticsOf(ctx, [&] {
    EXPECT_TRUE(
        succeeded(CreateMemDescOp::setPropertiesFromAttr(empty, dict, emit)));
    EXPECT_TRUE(failed(CreateMemDescOp::setPropertiesFromAttr(
        empty, builder.getUnitAttr(), emit)));
    EXPECT_TRUE(failed(byType->getName().setOpPropertiesFromAttribute(
        byType->getName(), byType->getPropertiesStorage(), dict, emit)));
  });
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "expected DictionaryAttr to set properties",
                          "this operation does not support properties"}));
  // The adaptor form checks attributes without needing a verified operation; with no inherent
  // attributes there is nothing for it to reject.
  EXPECT_TRUE(CreateMemDescOp::Adaptor(byType).verify(loc).succeeded());
}

/// The parameter checks of both accesses, given the data type (the loaded
/// or stored value), the descriptor, the flag and the layout.
TEST_F(SharedMemOpsTest, MatrixParameterChecks) {
  // Sixteen lanes along dimension 1, each taking one element at a time. An 8x16 value distributes
  // evenly over it; an 8x10 value does not, as 10 is not a multiple of 16.
  const char *const lane16 = "#kordo.layout<lane_layout = [1, 16], "
                             "lane_data = [1, 1]>";
  // One table serves both operations because these messages carry no operation name, unlike the
  // constraint failures in the other tests. If the wording for loads and stores ever differed, the
  // table would need a column for each.
  struct Case {
    const char *data, *memDesc;
    bool flag;
    const char *layout;
    const char *message; // empty when the operation verifies
  };
  // Some cases traced. Lane data [2, 1] is refused because lanes would take two rows at once,
  // while [1, 2] with 8x32 data passes. Stride [1, 32] fails since dimension 1, split over 16
  // lanes, steps by 32 and not 1. Data 64x16 exceeds 32x32 in its first dimension, but 512
  // elements of rank 1 are not compared with a rank 2 descriptor. The entry 18446744073709551616
  // is 2^64 and does not fit 64 bits. In the last case both entries are malformed, yet without the
  // flag they are not read.
  const Case cases[] = {
      // A scalar is checked for the flag only.
      {"f16", "!kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [8, 16]>>",
       true, "",
       "subgroup_block_io are only allowed when result is a VectorType."},
      {"f16", "!kordo.mem_desc<32x32xf16>", false, lane16, ""},
      {"f16", "!kordo.mem_desc<f16>", false,
       "#kordo.layout<lane_layout = [16], lane_data = [1]>", ""},
      // The flag with a layout: lane data, lane layout against the block
      // shape, and unit strides of the distributed dimensions.
      {"vector<8x16xf16>",
       "!kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1, 16]>>", true,
       lane16, ""},
      {"vector<8x16xf16>",
       "!kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1, 16]>>", true,
       "#kordo.layout<lane_layout = [1, 16], lane_data = [2, 1]>",
       "With subgroup_block_io, accessed data must be contiguous and "
       "coalesced."},
      {"vector<8x32xf16>",
       "!kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1, 16]>>", true,
       "#kordo.layout<lane_layout = [1, 16], lane_data = [1, 2]>", ""},
      {"vector<8x16xf16>", "!kordo.mem_desc<32x32xf16>", true, lane16,
       "With subgroup_block_io, the block shape must match the lane layout."},
      {"vector<8x16xf16>",
       "!kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1, 16], stride "
       "= [1, 32]>>",
       true, lane16,
       "With subgroup_block_io, the distributed dimensions must be "
       "contiguous."},
      // The layout distributes the data, with or without the flag.
      {"vector<8x10xf16>", "!kordo.mem_desc<32x32xf16>", false, lane16,
       "Value shape is not distributable with the layout"},
      {"vector<8x10xf16>",
       "!kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1, 16]>>", true,
       lane16, "Value shape is not distributable with the layout"},
      // Shapes are compared at equal ranks only.
      {"vector<64x16xf16>", "!kordo.mem_desc<32x32xf16>", false, "",
       "data shape must not exceed mem_desc shape."},
      {"vector<512xf16>", "!kordo.mem_desc<32x32xf16>", false, "", ""},
      // The flag needs a block shape of the descriptor's own.
      {"vector<8x16xf16>", "!kordo.mem_desc<32x32xf16>", true, "",
       "mem_desc must have block attribute when subgroup_block_io is set."},
      {"vector<8x16xf16>",
       "!kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = []>>", true, "",
       "mem_desc must have block attribute when subgroup_block_io is set."},
      {"vector<8x16xf16>",
       "!kordo.mem_desc<32x32xf16, #kordo.mem_layout<stride = [32, 1]>>", true,
       "", "mem_desc must have block attribute when subgroup_block_io is set."},
      {"vector<8x16xf16>",
       "!kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [8, 16]>>", true,
       "", ""},
      // Lists that nothing ties to the layout's rank are read within their
      // bounds: a layout of higher rank, short or missing entries, rank 0.
      {"vector<2x16x4xf16>",
       "!kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1, 16]>>", true,
       "#kordo.layout<lane_layout = [1, 16, 1], lane_data = [1, 1, 1]>",
       "With subgroup_block_io, the block shape [1, 16] has no entry for "
       "dimension 2 of the lane layout [1, 16, 1]."},
      {"vector<8x16xf16>",
       "!kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1]>>", true,
       lane16,
       "With subgroup_block_io, the block shape [1] has no entry for "
       "dimension 1 of the lane layout [1, 16]."},
      {"vector<8x16xf16>",
       "!kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1, 16], stride "
       "= [1]>>",
       true, lane16,
       "With subgroup_block_io, the strides [1] have no entry for dimension 1 "
       "of the lane layout [1, 16]."},
      {"vector<16xf16>", "!kordo.mem_desc<f16>", true,
       "#kordo.layout<lane_layout = [16], lane_data = [1]>",
       "With subgroup_block_io, the block shape [] has no entry for dimension "
       "0 of the lane layout [16]."},
      {"vector<16xf16>",
       "!kordo.mem_desc<f16, #kordo.mem_layout<block = [16]>>", true,
       "#kordo.layout<lane_layout = [16], lane_data = [1]>",
       "With subgroup_block_io, the strides [] have no entry for dimension 0 "
       "of the lane layout [16]."},
      {"vector<16xf16>", "!kordo.mem_desc<f16>", true, "",
       "mem_desc must have block attribute when subgroup_block_io is set."},
      // Entries that are not arrays of 64-bit integers, where they are read.
      {"vector<8x16xf16>",
       "!kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = 16>>", true, "",
       "mem_desc's memory layout entry \"block\" must be an array of 64-bit "
       "integers."},
      {"vector<8x16xf16>",
       "!kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1.0, 16]>>", true,
       lane16,
       "mem_desc's memory layout entry \"block\" must be an array of 64-bit "
       "integers."},
      {"vector<8x16xf16>",
       "!kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1, 16], stride "
       "= 1>>",
       true, lane16,
       "mem_desc's memory layout entry \"stride\" must be an array of 64-bit "
       "integers."},
      {"vector<8x16xf16>",
       "!kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1, 16], stride "
       "= [1, 18446744073709551616 : i128]>>",
       true, lane16,
       "mem_desc's memory layout entry \"stride\" must be an array of 64-bit "
       "integers."},
      {"vector<8x16xf16>",
       "!kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = 16, stride = "
       "\"s\">>",
       false, lane16, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.data) + " " + c.memDesc +
                 (c.flag ? " subgroup_block_io " : " ") + c.layout);
    Type dataTy = type(c.data);
    auto md = typedArg(c.memDesc);
    // A unit attribute means set by being present, so false has to become a null attribute.
    UnitAttr flag = c.flag ? builder.getUnitAttr() : UnitAttr();
    // The two static zero offsets are used for every descriptor, including those of rank 0 and 1,
    // and those cases still verify: the number of offsets is not checked against the descriptor's
    // rank.
    auto load =
        LoadMatrixOp::create(builder, loc, dataTy, md, ValueRange{},
                             ArrayRef<int64_t>{0, 0}, flag, layout(c.layout));
    // Takes a value of the same type that the load returns, so both operations run the same
    // parameter checks on the same data type.
    auto store =
        StoreMatrixOp::create(builder, loc, arg(dataTy), md, ValueRange{},
                              ArrayRef<int64_t>{0, 0}, flag, layout(c.layout));
    for (Operation *op : {load.getOperation(), store.getOperation()}) {
      std::vector<std::string> messages = verifyMessages(op);
      // Tests for an empty string, not a null pointer; every case supplies a message text.
      if (!*c.message) {
        EXPECT_TRUE(messages.empty()) << messages.front();
        continue;
      }
      ASSERT_EQ(messages.size(), 1u);
      // The expected text is the same for both operations, so the name is streamed to tell which
      // one failed.
      EXPECT_EQ(messages[0], c.message) << op->getName().getStringRef().str();
    }
  }
}

TEST_F(SharedMemOpsTest, LoadMatrixBuilders) {
  auto md = typedArg("!kordo.mem_desc<32x32xf16>");
  Type vecTy = type("vector<8x16xf16>");
  DistributeLayoutAttr lane = layout("#kordo.layout<lane_layout = [1, 16], "
                                     "lane_data = [1, 1]>");

  // Attributes become static entries, values dynamic ones; a constant given
  // as a value stays dynamic.
  auto mixed = LoadMatrixOp::create(
      builder, loc, vecTy, md,
      {builder.getIndexAttr(4), i, builder.getIndexAttr(-8)}, lane);
  ASSERT_TRUE(succeeded(mlir::verify(mixed)));
  EXPECT_EQ(mixed.getConstOffsets(), ArrayRef<int64_t>({4, kDynamic, -8}));
  ASSERT_EQ(mixed.getOffsets().size(), 1u);
  EXPECT_EQ(mixed.getOffsets()[0], i);
  EXPECT_FALSE(mixed.getSubgroupBlockIo());
  EXPECT_EQ(mixed.getLayoutAttr(), lane);
  EXPECT_EQ(mixed.getLayout(), std::optional<DistributeLayoutAttr>(lane));
  // Puts the two halves back together: static entries return as attributes and each sentinel takes
  // the next operand, so the original order 4, `i`, -8 comes back.
  SmallVector<OpFoldResult> offsets = mixed.getMixedOffsets();
  ASSERT_EQ(offsets.size(), 3u);
  EXPECT_EQ(getConstantIntValue(offsets[0]), 4);
  EXPECT_EQ(dyn_cast<Value>(offsets[1]), i);
  EXPECT_EQ(getConstantIntValue(offsets[2]), -8);

  ImplicitLocOpBuilder implicit(loc, builder);
  // Both offsets are values, so the list holds nothing but sentinels. The null layout must read
  // back as an empty optional.
  auto values =
      LoadMatrixOp::create(implicit, vecTy, md, ArrayRef<OpFoldResult>{i, j},
                           DistributeLayoutAttr());
  EXPECT_EQ(values.getConstOffsets(), ArrayRef<int64_t>({kDynamic, kDynamic}));
  EXPECT_FALSE(values.getLayout().has_value());
  auto none =
      LoadMatrixOp::create(builder, loc, vecTy, md, ArrayRef<OpFoldResult>{},
                           DistributeLayoutAttr());
  // No offsets: an empty list, not an absent one.
  ASSERT_TRUE(none.getConstOffsetsAttr());
  EXPECT_TRUE(none.getConstOffsets().empty());
  EXPECT_TRUE(succeeded(mlir::verify(none)));

  // The forms with an offsets list keep the flag an attribute.
  auto flagged = LoadMatrixOp::create(
      builder, loc, TypeRange{vecTy}, md, ValueRange{j},
      ArrayRef<int64_t>{kDynamic, 0}, builder.getUnitAttr(), lane);
  EXPECT_TRUE(flagged.getSubgroupBlockIo());
  EXPECT_EQ(flagged.getOffsetsMutable().size(), 1u);
  // Operand group 1 is the offsets: it starts at operand 1, right after the descriptor, and has
  // length 1.
  EXPECT_EQ(flagged.getODSOperandIndexAndLength(1), std::make_pair(1u, 1u));
  // Clearing the flag through the boolean setter removes the unit attribute, so the raw property
  // becomes null instead of holding a false value.
  flagged.setSubgroupBlockIo(false);
  EXPECT_FALSE(flagged.getProperties().subgroup_block_io);
  auto byAttr = LoadMatrixOp::create(builder, loc, vecTy, md, ValueRange{},
                                     builder.getDenseI64ArrayAttr({1, 2}),
                                     UnitAttr(), DistributeLayoutAttr());
  EXPECT_EQ(byAttr.getConstOffsets(), ArrayRef<int64_t>({1, 2}));
  EXPECT_FALSE(byAttr.getLayoutAttr());

  // One read of the default resource, tied to no value.
  EXPECT_EQ(effectKinds(mixed), std::vector<std::string>{"read"});
  EXPECT_FALSE(isSpeculatable(mixed));

  // The anchor layout is `layout`.
  auto anchor = cast<AnchorLayoutInterface>(mixed.getOperation());
  EXPECT_EQ(anchor.getAnchorLayout(), lane);
  anchor.setAnchorLayout(DistributeLayoutAttr());
  EXPECT_FALSE(mixed.getLayoutAttr());
  anchor.setAnchorLayout(lane);
  EXPECT_EQ(mixed.getLayoutAttr(), lane);
}

TEST_F(SharedMemOpsTest, StoreMatrixBuilders) {
  auto md = typedArg("!kordo.mem_desc<32x32xf16>");
  Value vec = arg("vector<16xf16>");
  auto mixed = StoreMatrixOp::create(
      builder, loc, vec, md,
      {builder.getIndexAttr(4), i, builder.getIndexAttr(8)},
      DistributeLayoutAttr());
  ASSERT_TRUE(succeeded(mlir::verify(mixed)));
  EXPECT_EQ(mixed.getConstOffsets(), ArrayRef<int64_t>({4, kDynamic, 8}));
  EXPECT_EQ(mixed.getData(), vec);
  EXPECT_EQ(mixed.getMemDesc(), md);
  EXPECT_EQ(mixed.getOffsetsMutable().size(), 1u);
  // The data and the descriptor come first, so the offsets are group 2 and start at operand 2, one
  // later than in a load.
  EXPECT_EQ(mixed.getODSOperandIndexAndLength(2), std::make_pair(2u, 1u));
  EXPECT_FALSE(mixed.getSubgroupBlockIo());

  ImplicitLocOpBuilder implicit(loc, builder);
  auto values = StoreMatrixOp::create(
      implicit, vec, md, ArrayRef<OpFoldResult>{i, j}, DistributeLayoutAttr());
  EXPECT_EQ(values.getConstOffsets(), ArrayRef<int64_t>({kDynamic, kDynamic}));
  EXPECT_EQ(values.getMixedOffsets().size(), 2u);

  auto flagged = StoreMatrixOp::create(
      builder, loc, vec, md, ValueRange{}, ArrayRef<int64_t>{0, 0},
      builder.getUnitAttr(), DistributeLayoutAttr());
  EXPECT_TRUE(flagged.getSubgroupBlockIo());
  // A null offsets list is accepted by the builder and left unset. It differs from an empty list,
  // which LoadMatrixBuilders shows to be valid: the attribute itself is required.
  auto null = StoreMatrixOp::create(builder, loc, vec, md, ValueRange{},
                                    DenseI64ArrayAttr(), UnitAttr(),
                                    DistributeLayoutAttr());
  EXPECT_FALSE(null.getProperties().const_offsets);
  std::vector<std::string> messages = verifyMessages(null);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "'kordo.store_matrix' op requires attribute 'const_offsets'");
  // The adaptor finds the missing attribute as well and reports it with the same text, prefix
  // included.
  messages = diagnosticsOf(ctx, [&] {
    EXPECT_TRUE(failed(StoreMatrixOp::Adaptor(null).verify(loc)));
  });
  EXPECT_EQ(messages, std::vector<std::string>{
                          "'kordo.store_matrix' op requires attribute "
                          "'const_offsets'"});

  // A result type given to the builder: see expectWrongResultCount.
  expectWrongResultCount(
      [&] {
        // One result type is passed although the operation is registered with the ZeroResults
        // trait; creation sits in a callable so that the helper decides when it runs.
        return StoreMatrixOp::create(builder, loc, TypeRange{vec.getType()},
                                     vec, md, ValueRange{},
                                     ArrayRef<int64_t>{0, 0}, UnitAttr(),
                                     DistributeLayoutAttr());
      },
      "'kordo.store_matrix' op requires zero results");

  EXPECT_EQ(effectKinds(mixed), std::vector<std::string>{"write"});
}

/// Builders that take the list and the operands apart, setters and operand
/// edits can leave dynamic entries without operands or operands without
/// entries. The verifier reports it first; the printer and the mixed list
/// stay within the operands.
TEST_F(SharedMemOpsTest, OffsetsThatDisagreeWithOperands) {
  auto md = typedArg("!kordo.mem_desc<32x32xf16>");
  Value vec = arg("vector<16xf16>");
  // One sentinel and no operand: the verifier wants 1 and finds 0.
  auto load = LoadMatrixOp::create(builder, loc, vec.getType(), md,
                                   ValueRange{}, ArrayRef<int64_t>{kDynamic, 0},
                                   UnitAttr(), DistributeLayoutAttr());
  // Starts out consistent with two values; replacing the list afterwards leaves three sentinels
  // for the two operands, as the setter does not touch operands.
  auto store = StoreMatrixOp::create(builder, loc, vec, md, {i, j},
                                     DistributeLayoutAttr());
  store.setConstOffsets({kDynamic, kDynamic, kDynamic});
  auto edited =
      LoadMatrixOp::create(builder, loc, vec.getType(), md,
                           ArrayRef<OpFoldResult>{i}, DistributeLayoutAttr());
  // The reverse mismatch: the operand count grows to 2 while the list still has a single sentinel.
  edited.getOffsetsMutable().append(ValueRange{j});

  struct Case {
    Operation *op;
    const char *message, *printed;
    size_t mixed;
  };
  // Expected prints show both directions. A sentinel with no operand left prints as its raw
  // number, as in the load's [-9223372036854775808, 0], and an operand with no entry is left out,
  // so `edited` prints only [%arg0].
  const Case cases[] = {
      {load,
       "'kordo.load_matrix' op expected 1 `offsets` operands for the "
       "dynamic entries of `const_offsets`, but got 0",
       "kordo.load_matrix %arg2[-9223372036854775808, 0] :", 2},
      {store,
       "'kordo.store_matrix' op expected 3 `offsets` operands for the "
       "dynamic entries of `const_offsets`, but got 2",
       "kordo.store_matrix %arg3, %arg2[%arg0, %arg1, -9223372036854775808] :",
       3},
      {edited,
       "'kordo.load_matrix' op expected 1 `offsets` operands for the "
       "dynamic entries of `const_offsets`, but got 2",
       "kordo.load_matrix %arg2[%arg0] :", 1},
  };
  for (const Case &c : cases) {
    std::vector<std::string> messages = verifyMessages(c.op);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], c.message);
    EXPECT_NE(printAssumingVerified(c.op).find(c.printed), std::string::npos)
        << printAssumingVerified(c.op);
  }
  // The length follows `const_offsets`, not the operands: 2 entries for no operands, 3 for two,
  // and 1 for two.
  EXPECT_EQ(load.getMixedOffsets().size(), 2u);
  EXPECT_EQ(store.getMixedOffsets().size(), 3u);
  EXPECT_EQ(edited.getMixedOffsets().size(), 1u);
}

TEST_F(SharedMemOpsTest, MatrixPropertyConversions) {
  DistributeLayoutAttr lane = layout("#kordo.layout<lane_layout = [1, 16], "
                                     "lane_data = [1, 1]>");
  auto dict = [&](ArrayRef<NamedAttribute> entries) {
    return DictionaryAttr::get(&ctx, entries);
  };
  auto offsets = builder.getNamedAttr("const_offsets",
                                      builder.getDenseI64ArrayAttr({0, 1}));
  auto emit = [&]() { return emitError(loc); };

  // Lenient: unknown keys are ignored, a wrong kind stops the conversion
  // after the members before it.
  LoadMatrixOp::Properties props;
  // Inspected after a failed conversion: members are converted in the order `const_offsets`,
  // `layout`, `subgroup_block_io`, so a bad layout leaves the first one set and the last one
  // untouched.
  StoreMatrixOp::Properties stopped;
  std::vector<std::string> messages = diagnosticsOf(ctx, [&] {
    EXPECT_TRUE(succeeded(LoadMatrixOp::setPropertiesFromAttr(
        props,
        dict({offsets, builder.getNamedAttr("junk", builder.getUnitAttr())}),
        emit)));
    EXPECT_TRUE(failed(StoreMatrixOp::setPropertiesFromAttr(
        stopped,
        dict(
            {offsets, builder.getNamedAttr("layout", offsets.getValue()),
             builder.getNamedAttr("subgroup_block_io", builder.getUnitAttr())}),
        emit)));
  });
  // A single message from the two conversions shows that the unknown `junk` key in the first one
  // is dropped without a diagnostic.
  EXPECT_EQ(messages,
            (std::vector<std::string>{"Invalid attribute `layout` in property "
                                      "conversion: array<i64: 0, 1>"}));
  EXPECT_EQ(props.const_offsets, offsets.getValue());
  EXPECT_EQ(stopped.const_offsets, offsets.getValue());
  EXPECT_FALSE(stopped.subgroup_block_io);

  // Strict: only the two flags, read before unknown keys are looked for.
  struct Strict {
    std::vector<NamedAttribute> entries;
    const char *message;
  };
  // The offsets are an unknown key here because the parsed form writes them in brackets after the
  // descriptor, not in the dictionary. In the second case the unknown key `a` comes first, yet the
  // bad `layout` is what gets reported. A boolean true is not accepted in place of a unit
  // attribute.
  const Strict strict[] = {
      {{offsets},
       "unknown key '\"const_offsets\"' when parsing properties dictionary"},
      {{builder.getNamedAttr("a", builder.getUnitAttr()),
        builder.getNamedAttr("layout", builder.getI64IntegerAttr(2))},
       "Invalid attribute `layout` in property conversion: 2 : i64"},
      {{builder.getNamedAttr("subgroup_block_io", builder.getBoolAttr(true))},
       "Invalid attribute `subgroup_block_io` in property conversion: true"},
      {{builder.getNamedAttr("layout", lane),
        builder.getNamedAttr("subgroup_block_io", builder.getUnitAttr())},
       ""},
  };
  for (const Strict &c : strict) {
    StoreMatrixOp::Properties storeProps;
    LoadMatrixOp::Properties loadProps;
    // The return values are dropped because the diagnostics carry the outcome. Both operations run
    // inside one capture, so a failing case yields its message twice.
    std::vector<std::string> seen = diagnosticsOf(ctx, [&] {
      (void)StoreMatrixOp::setPropertiesFromParsedAttr(storeProps,
                                                       dict(c.entries), emit);
      (void)LoadMatrixOp::setPropertiesFromParsedAttr(loadProps,
                                                      dict(c.entries), emit);
    });
    if (!*c.message) {
      EXPECT_TRUE(seen.empty());
      EXPECT_EQ(storeProps.layout, lane);
      EXPECT_TRUE(loadProps.subgroup_block_io);
      continue;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{c.message, c.message}));
  }

  // Nothing set: no dictionary. Inherent attributes by name; a value of the
  // wrong kind clears the member.
  EXPECT_FALSE(LoadMatrixOp::getPropertiesAsAttr(&ctx, {}));
  StoreMatrixOp::Properties inherent;
  StoreMatrixOp::setInherentAttr(inherent, "layout", lane);
  StoreMatrixOp::setInherentAttr(inherent, "subgroup_block_io",
                                 builder.getUnitAttr());
  // Three different answers: a set member returns its attribute, a known but unset member returns
  // an optional holding a null attribute, and an unknown name returns an empty optional. Callers
  // need the difference to tell an inherent attribute from a discardable one.
  EXPECT_EQ(StoreMatrixOp::getInherentAttr(&ctx, inherent, "layout"),
            std::optional<Attribute>(lane));
  EXPECT_EQ(StoreMatrixOp::getInherentAttr(&ctx, inherent, "const_offsets"),
            std::optional<Attribute>(Attribute()));
  EXPECT_FALSE(StoreMatrixOp::getInherentAttr(&ctx, inherent, "junk"));
  StoreMatrixOp::setInherentAttr(inherent, "layout", builder.getUnitAttr());
  EXPECT_FALSE(inherent.layout);

  // The attribute dictionary's inherent entries are checked in name order.
  NamedAttrList attrs;
  // Both values have the wrong kind and the flag is appended first. Still only `layout` is
  // reported, since it sorts before `subgroup_block_io` and checking stops at the first failure.
  attrs.append("subgroup_block_io", builder.getI32IntegerAttr(1));
  attrs.append("layout", builder.getI32IntegerAttr(1));
  messages = diagnosticsOf(ctx, [&] {
    EXPECT_TRUE(failed(LoadMatrixOp::verifyInherentAttrs(
        OperationName("kordo.load_matrix", &ctx), attrs, emit)));
  });
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "attribute 'layout' failed to satisfy constraint: "
                          "DistributeLayoutAttr instance"}));

  // Records compare and hash by their attributes, a layout by its attribute.
  StoreMatrixOp::Properties a, b;
  a.const_offsets = b.const_offsets = builder.getDenseI64ArrayAttr({0});
  a.layout = lane;
  // Goes through a plain Attribute and back so that the interface object is built anew. Equality
  // and hash must depend on the underlying attribute, not on how the wrapper was obtained.
  b.layout = cast<DistributeLayoutAttr>(Attribute(lane));
  EXPECT_TRUE(a == b);
  EXPECT_EQ(StoreMatrixOp::computePropertiesHash(a),
            StoreMatrixOp::computePropertiesHash(b));
  // A difference in one member is enough to make the records unequal. Nothing is expected of the
  // hashes here, as unequal records may share one.
  b.subgroup_block_io = builder.getUnitAttr();
  EXPECT_FALSE(a == b);
}

/// Reads the properties of `OpTy` from `attrs`; the messages reported.
template <typename OpTy>
std::vector<std::string> readMatrixProperties(MLIRContext &ctx,
                                              std::deque<Attribute> attrs,
                                              typename OpTy::Properties &out) {
  // The reader serves the given attributes in place of a real bytecode stream. The list is taken
  // by value and moved in, so the caller's copy stays whole.
  FakeBytecodeReader reader(&ctx, 6, std::move(attrs));
  OperationState state(UnknownLoc::get(&ctx), OpTy::getOperationName());
  std::vector<std::string> messages = diagnosticsOf(ctx, [&] {
    // The record belongs to `state` and dies with it, so it is copied out before returning. On
    // failure `out` keeps what the caller put there.
    if (succeeded(OpTy::readProperties(reader, state)))
      out =
          *state.getRawProperties().template as<typename OpTy::Properties *>();
  });
  return messages;
}

TEST_F(SharedMemOpsTest, MatrixBytecodeReads) {
  DistributeLayoutAttr lane = layout("#kordo.layout<lane_layout = [1, 16], "
                                     "lane_data = [1, 1]>");
  Attribute offsets = builder.getDenseI64ArrayAttr({0, kDynamic});
  struct Case {
    // Listed in the order in which the properties are read: `const_offsets`, `layout`,
    // `subgroup_block_io`. A null entry stands for an optional attribute that is absent.
    std::deque<Attribute> attrs;
    const char *message; // empty when the read succeeds
  };
  // Every failing case has exactly one entry of the wrong kind, and the message names the expected
  // C++ type followed by the attribute found. The second case shows that layout and flag may both
  // be missing.
  const Case cases[] = {
      {{offsets, lane, builder.getUnitAttr()}, ""},
      {{offsets, Attribute(), Attribute()}, ""},
      {{builder.getI64IntegerAttr(0), Attribute(), Attribute()},
       "expected mlir::detail::DenseArrayAttrImpl<int64_t>, but got: 0 : i64"},
      {{offsets, builder.getUnitAttr(), Attribute()},
       "expected mlir::kordo::DistributeLayoutAttr, but got: unit"},
      {{offsets, Attribute(), builder.getBoolAttr(true)},
       "expected mlir::UnitAttr, but got: true"},
  };
  for (const Case &c : cases) {
    LoadMatrixOp::Properties load;
    StoreMatrixOp::Properties store;
    // Each read receives a fresh copy of `c.attrs`, so the store starts again from the first
    // attribute after the load has been read.
    std::vector<std::string> loadMessages =
        readMatrixProperties<LoadMatrixOp>(ctx, c.attrs, load);
    std::vector<std::string> storeMessages =
        readMatrixProperties<StoreMatrixOp>(ctx, c.attrs, store);
    if (*c.message) {
      EXPECT_EQ(loadMessages, std::vector<std::string>{c.message});
      EXPECT_EQ(storeMessages, std::vector<std::string>{c.message});
      continue;
    }
    EXPECT_TRUE(loadMessages.empty() && storeMessages.empty());
    EXPECT_EQ(load.const_offsets, offsets);
    // Converting to a plain Attribute lets the typed members be compared with the list entries,
    // and makes an absent member equal to the null entry in the second case.
    EXPECT_EQ(Attribute(load.layout), c.attrs[1]);
    EXPECT_EQ(Attribute(load.subgroup_block_io), c.attrs[2]);
    EXPECT_EQ(Attribute(store.layout), c.attrs[1]);
    EXPECT_EQ(Attribute(store.subgroup_block_io), c.attrs[2]);
  }
}

} // namespace
