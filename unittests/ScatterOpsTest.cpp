//===- ScatterOpsTest.cpp - per-lane memory operations ----------*- C++ -*-===//
#include "Kordo/IR/Kordo.h"
#include "TestSupport.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/Dialect/Vector/IR/VectorOps.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/ImplicitLocOpBuilder.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Interfaces/SideEffectInterfaces.h"
#include "mlir/Parser/Parser.h"

#include "gtest/gtest.h"

#include <deque>
#include <optional>

using namespace mlir;
using namespace mlir::kordo;
using namespace kordo_test;

namespace {

using Messages = std::vector<std::string>;

// Fixture that gives each test its own context, module and function body. A test adds its operands
// as block arguments through `arg`, builds operations with `loadOp`, `storeOp` or `prefetchOp` or
// with the builders directly, and then verifies single operations, comparing the text of the
// diagnostics. `verifyAndErase` lets one test run many cases on the same body, since each
// operation goes away once it is judged.
class ScatterOpsTest : public ::testing::Test {
protected:
  // The builder and the location are made from `ctx` before the constructor body runs. That works
  // because a name location and its string are builtin attributes, which need no further dialect.
  ScatterOpsTest()
      : builder(&ctx), loc(NameLoc::get(builder.getStringAttr("b"))) {
    // These must be loaded before the first `type` or `create` call: parsing a dialect's type and
    // creating its operations both need the dialect in the context.
    ctx.loadDialect<KordoDialect, func::FuncDialect, arith::ArithDialect,
                    vector::VectorDialect>();
    module = ModuleOp::create(loc);
    // No test sets an insertion point on `builder`, so they all depend on where this call leaves
    // it.
    body = addTestFunction(*module, builder);
  }

  // A text that does not parse is recorded as a test failure, but the null type is still returned
  // and the caller runs on with it.
  Type type(StringRef text) {
    Type parsed = parseType(text, &ctx);
    EXPECT_TRUE(parsed) << text.str();
    return parsed;
  }

  /// A new argument of the function, of the type written `text`.
  Value arg(StringRef text, std::optional<Location> at = std::nullopt) {
    // Only the block gains an argument; the function's own type is not updated. Verify the
    // operations one by one, not the enclosing function or module, whose signature would no longer
    // match its entry block. The optional location lets a test tell operands apart by where they
    // come from.
    return body->addArgument(type(text), at.value_or(loc));
  }

  // No size gives a null attribute, which leaves the property unset. Zero and negative sizes are
  // real attributes, so "unset" and "0" stay two different inputs.
  IntegerAttr chunk(std::optional<int64_t> size) {
    return size ? builder.getI64IntegerAttr(*size) : IntegerAttr();
  }

  // The policy is not checked here, so a number outside the enumeration can be wrapped as well;
  // HintRules relies on that.
  CachePolicyAttr hint(CachePolicy policy) {
    return CachePolicyAttr::get(&ctx, policy);
  }

  /// The typed builders with every optional property defaulted to unset.
  LoadGatherOp loadOp(Type value, Value source, Value offsets, Value mask,
                      IntegerAttr chunkSize = {}, CachePolicyAttr l1 = {},
                      CachePolicyAttr l2 = {}, CachePolicyAttr l3 = {},
                      DistributeLayoutAttr layout = {}) {
    // `offsets` is a single Value here, which selects the typed builder. The builders that take a
    // list of offsets create extra operations and are called directly by their own tests.
    return LoadGatherOp::create(builder, loc, value, source, offsets, mask,
                                chunkSize, l1, l2, l3, layout);
  }
  StoreScatterOp storeOp(Value value, Value dest, Value offsets, Value mask,
                         IntegerAttr chunkSize = {}, CachePolicyAttr l1 = {},
                         CachePolicyAttr l2 = {}, CachePolicyAttr l3 = {},
                         DistributeLayoutAttr layout = {}) {
    // A store has no result, so no type is passed, and the stored value is operand 0, ahead of the
    // destination.
    return StoreScatterOp::create(builder, loc, value, dest, offsets, mask,
                                  chunkSize, l1, l2, l3, layout);
  }
  // The alignment comes before the layout in this argument list, while the properties are recorded
  // with the layout first. A load's positional arguments therefore cannot be carried over to a
  // prefetch.
  PrefetchOp prefetchOp(Value source, Value offsets, CachePolicyAttr l1 = {},
                        CachePolicyAttr l2 = {}, CachePolicyAttr l3 = {},
                        IntegerAttr alignment = {},
                        DistributeLayoutAttr layout = {}) {
    return PrefetchOp::create(builder, loc, source, offsets, l1, l2, l3,
                              alignment, layout);
  }

  /// The diagnostics of verifying `op`, which is erased afterwards.
  Messages verifyAndErase(Operation *op) {
    // The result of verification is dropped because the collected messages stand for it: an empty
    // list is read as valid.
    Messages messages = diagnosticsOf(ctx, [&] { (void)mlir::verify(op); });
    // Erasing needs an operation whose results have no uses, which holds for one just created. The
    // caller's handle dangles afterwards. The block arguments made for the operation stay in the
    // body.
    op->erase();
    return messages;
  }

  // Declared first because `builder` and `loc` are initialized from it, and so that it is
  // destroyed last: the module must be gone before its context is.
  MLIRContext ctx;
  OpBuilder builder;
  Location loc;
  // Owns the function and every operation the tests leave in it.
  OwningOpRef<ModuleOp> module;
  // Not owned: the block belongs to the function inside `module` and lives as long as that does.
  Block *body;
};

// Pins what each operation registers with the framework, read from its registered name without
// building an operation.
TEST_F(ScatterOpsTest, Registration) {
  // One row per operation. `effects` says whether it implements the memory effect interface, and
  // `speculatable` covers both the interface and the trait that makes it always speculatable.
  struct Expected {
    StringRef name;
    std::vector<StringRef> attrs;
    bool effects, speculatable;
  };
  for (const Expected &e : {
           Expected{"kordo.load",
                    {"chunk_size", "l1_hint", "l2_hint", "l3_hint", "layout"},
                    true,
                    false},
           Expected{"kordo.store",
                    {"chunk_size", "l1_hint", "l2_hint", "l3_hint", "layout"},
                    true,
                    false},
           // The framework must assume any effect of a prefetch.
           Expected{
               "kordo.prefetch",
               {"l1_hint", "l2_hint", "l3_hint", "layout", "offset_align_byte"},
               false,
               false},
           Expected{"kordo.atomic_rmw", {"kind", "layout"}, true, true},
       }) {
    SCOPED_TRACE(e.name.str());
    // The lookup is empty for a name that is not registered, so the assertion has to come before
    // the first use of `info`.
    std::optional<RegisteredOperationName> info =
        RegisteredOperationName::lookup(e.name, &ctx);
    ASSERT_TRUE(info.has_value());
    // The vectors are compared element by element, so the order of the attribute names counts as
    // well as the set.
    EXPECT_EQ(attributeNames(*info), e.attrs);
    EXPECT_TRUE(info->hasInterface<BytecodeOpInterface>());
    EXPECT_TRUE(info->hasInterface<AnchorLayoutInterface>());
    EXPECT_EQ(info->hasInterface<MemoryEffectOpInterface>(), e.effects);
    // The interface and the trait have to agree: the atomic has both, and the load, the store and
    // the prefetch have neither.
    EXPECT_EQ(info->hasInterface<ConditionallySpeculatable>(), e.speculatable);
    EXPECT_EQ(info->hasTrait<OpTrait::AlwaysSpeculatableImplTrait>(),
              e.speculatable);
  }
  auto info = [&](StringRef name) {
    // The optional is dereferenced unchecked. This holds for the names used below because the loop
    // has already asserted that they are registered, and a failed assertion there ends the test.
    return *RegisteredOperationName::lookup(name, &ctx);
  };
  // A scalar result is legal: the result is not typed as a vector.
  EXPECT_TRUE(
      info("kordo.load").hasTrait<OpTrait::OneTypedResult<Type>::Impl>());
  EXPECT_TRUE(info("kordo.atomic_rmw")
                  .hasTrait<OpTrait::OneTypedResult<VectorType>::Impl>());
  // Four operands are value, destination, offsets and mask. A prefetch has no value and takes no
  // mask, which leaves source and offsets.
  EXPECT_TRUE(info("kordo.store").hasTrait<OpTrait::NOperands<4>::Impl>());
  EXPECT_TRUE(info("kordo.prefetch").hasTrait<OpTrait::NOperands<2>::Impl>());
  EXPECT_TRUE(info("kordo.prefetch").hasTrait<OpTrait::ZeroResults>());
}

// Checks the same properties as Registration, but through the queries a pass would make on real
// operations.
TEST_F(ScatterOpsTest, EffectsAndSpeculatability) {
  Value m = arg("memref<256xf32>"), o = arg("vector<16xindex>"),
        k = arg("vector<16xi1>"), v = arg("vector<16xf32>"),
        td = arg("!kordo.tensor_desc<16xf32>");
  auto load = loadOp(v.getType(), m, o, k);
  auto store = storeOp(v, m, o, k);
  auto prefetch = prefetchOp(m, o);
  // The atomic takes a tensor descriptor instead of a memref plus offsets, followed by the mask
  // and the value.
  auto atomic =
      AtomicRMWOp::create(builder, loc, v.getType(), arith::AtomicRMWKind::addf,
                          td, k, v, DistributeLayoutAttr());
  EXPECT_EQ(effectKinds(load), Messages({"read"}));
  EXPECT_EQ(effectKinds(store), Messages({"write"}));
  EXPECT_EQ(effectKinds(atomic), Messages({"read", "write"}));
  // With no effect interface there is nothing to ask, and the generic query then answers
  // conservatively: a prefetch is not free of effects, so it is not dropped or moved as if it were
  // pure.
  EXPECT_FALSE(isa<MemoryEffectOpInterface>(prefetch.getOperation()));
  EXPECT_FALSE(isMemoryEffectFree(prefetch));

  // Speculatability is a separate question from memory effects: the atomic reports a read and a
  // write above and still answers yes here.
  EXPECT_TRUE(isSpeculatable(atomic));
  // An operation without the speculatability interface counts as not speculatable, which is the
  // answer for the load and the prefetch.
  EXPECT_FALSE(isSpeculatable(load));
  EXPECT_FALSE(isSpeculatable(prefetch));
  for (Operation *op : {load.getOperation(), store.getOperation(),
                        prefetch.getOperation(), atomic.getOperation()})
    EXPECT_TRUE(succeeded(mlir::verify(op))) << printAssumingVerified(op);
}

// The buffer, value and atomic constraints accept exactly the 25 element
// types: as a scalar, in a vector and in a 1-D memref.
TEST_F(ScatterOpsTest, ElementTypes) {
  // Signedness and the exact float format both count. For example, `i4` is accepted while `si4`
  // and `ui4` are not, and `f8E4M3FN` is accepted while `f8E4M3` is not.
  const std::pair<const char *, bool> elements[] = {
      {"i1", true},       {"i4", true},          {"i8", true},
      {"i16", true},      {"i32", true},         {"i64", true},
      {"si1", true},      {"si8", true},         {"si16", true},
      {"si32", true},     {"si64", true},        {"ui1", true},
      {"ui8", true},      {"ui16", true},        {"ui32", true},
      {"ui64", true},     {"f4E2M1FN", true},    {"f8E4M3FN", true},
      {"f8E5M2", true},   {"f8E8M0FNU", true},   {"f16", true},
      {"f32", true},      {"f64", true},         {"bf16", true},
      {"tf32", true},     {"si4", false},        {"ui4", false},
      {"i2", false},      {"i128", false},       {"index", false},
      {"f8E4M3", false},  {"f8E5M2FNUZ", false}, {"f80", false},
      {"f6E2M3FN", false}};
  // An integer address is the source for loads and stores, because it has no element type for the
  // value to disagree with. With a memref, every element type would need a matching buffer.
  Value address = arg("i64"), i = arg("index"), b = arg("i1"),
        k = arg("vector<4xi1>"), o = arg("vector<4xindex>");
  // Whether verification passed the constraint named by `what`.
  auto accepted = [&](Operation *op, StringRef what) {
    // Only the first message is looked at, and it must begin with `what` to count as a rejection.
    // Any other failure counts as accepted. For example, a load of `vector<1x1x1x1x1x1x1x4xf32>`
    // with a mask of 4 lanes breaks the shape rule, yet it shows that rank 8 passed the type
    // constraint.
    Messages messages = verifyAndErase(op);
    return messages.empty() || messages[0].find(what.str()) != 0;
  };
  for (auto [element, valid] : elements) {
    SCOPED_TRACE(element);
    std::string name = element;
    Type scalar = type(name);
    Type vector = type("vector<4x" + name + ">");
    Value memref = arg("memref<4x" + name + ">");
    // The scalar form goes with a single index and a single mask bit, so the shape fits and the
    // element type is what decides.
    EXPECT_EQ(accepted(loadOp(scalar, address, i, b),
                       "'kordo.load' op result #0 must be"),
              valid);
    // The vector form uses four lanes in value, offsets and mask alike, again to keep the shape
    // out of the way.
    EXPECT_EQ(accepted(loadOp(vector, address, o, k),
                       "'kordo.load' op result #0 must be"),
              valid);
    EXPECT_EQ(accepted(storeOp(arg(name), address, i, b),
                       "'kordo.store' op operand #0 must be"),
              valid);
    // For a prefetch the element type is tested through the buffer, as the operation has no value.
    EXPECT_EQ(accepted(prefetchOp(memref, o),
                       "'kordo.prefetch' op operand #0 must be"),
              valid);
    // The descriptor type has its own element rule; where it holds, the
    // value is what the atomic's constraint judges.
    Type tdTy;
    (void)diagnosticsOf(ctx, [&] {
      // The parse may fail for an element the descriptor does not allow. Collecting the
      // diagnostics keeps that expected failure out of the test output, and `tdTy` stays null.
      tdTy = parseType("!kordo.tensor_desc<4x" + name + ">", &ctx);
    });
    // Without a descriptor no atomic can be built for this element, so the row is judged by the
    // load, store and prefetch checks alone.
    if (!tdTy)
      continue;
    // Operands are descriptor 0, mask 1 and value 2, so the expected prefix names operand 2. The
    // kind is `addf` for integer elements too, since it plays no part in the element type
    // constraint.
    EXPECT_EQ(accepted(AtomicRMWOp::create(builder, loc, vector,
                                           arith::AtomicRMWKind::addf,
                                           body->addArgument(tdTy, loc), k,
                                           arg("vector<4x" + name + ">"),
                                           DistributeLayoutAttr()),
                       "'kordo.atomic_rmw' op operand #2 must be"),
              valid);
  }
  // Ranks and buffers.
  for (auto [value, valid] :
       {std::pair<const char *, bool>{"vector<[4]xf32>", true},
        {"vector<1x1x1x1x1x1x1x4xf32>", true},
        {"vector<1x1x1x1x1x1x1x1x4xf32>", false},
        {"vector<f32>", false}})
    EXPECT_EQ(accepted(loadOp(type(value), address, o, k),
                       "'kordo.load' op result #0 must be"),
              valid)
        << value;
  // The integer addresses are prefetched without an alignment, which fails verification, but with
  // a message about `offset_align_byte`. `accepted` takes that as a pass of the operand
  // constraint, so `ui64` is true here although the operation as a whole is not valid.
  for (auto [buffer, valid] : {std::pair<const char *, bool>{"ui64", true},
                               {"ui32", true},
                               {"i32", true},
                               {"si64", false},
                               {"si32", false},
                               {"i16", false},
                               {"memref<?xf32>", true},
                               {"memref<4x4xf32>", false},
                               {"memref<*xf32>", false},
                               {"tensor<4xf32>", false}})
    EXPECT_EQ(accepted(prefetchOp(arg(buffer), o),
                       "'kordo.prefetch' op operand #0 must be"),
              valid)
        << buffer;
}

// How value, mask, offsets and chunk size fit together, for loads and stores
// alike. An empty message means valid.
TEST_F(ScatterOpsTest, ShapeRule) {
  // One combination of types, written as text so that the row reads like the printed form.
  struct Case {
    const char *value, *offsets, *mask;
    // Unset and 0 are separate cases, although the rule treats both as no chunk.
    std::optional<int64_t> chunkSize;
    // Holds the message without the operation name, so one row serves the load and the store.
    const char *message;
  };
  const char *maskMsg = "Mask should match value except the chunk size dim.";
  // Worked row: value 16x8 with chunk 8 drops its last dimension, which leaves 16, so a mask of 16
  // fits and a mask of 8 does not. A rank 1 value of 8 with chunk 8 leaves a single lane, hence
  // the mask `vector<1xi1>`. The offsets are not matched against the lanes: a value of 16 passes
  // with one index, with 4x4 and with 3. The overflow rows multiply 2^32 by 2^32, which is 2^64;
  // 2^32 by 2 is 2^33 and still fits.
  const Case cases[] = {
      // Scalar value.
      {"f32", "index", "i1", std::nullopt, ""},
      {"f32", "index", "i1", 1, ""},
      {"f32", "index", "i1", 0, ""},
      {"f32", "index", "i1", -5, ""},
      {"f32", "index", "i1", 2, "Expecting chunk size == 1 for scalar result"},
      {"f32", "index", "vector<16xi1>", std::nullopt,
       "Expecting scalar mask and offsets."},
      {"f32", "vector<16xindex>", "i1", std::nullopt,
       "Expecting scalar mask and offsets."},
      // The chunk size is looked at before the mask and offsets.
      {"f32", "vector<16xindex>", "vector<16xi1>", 8,
       "Expecting chunk size == 1 for scalar result"},
      // Per-lane form: the value is one lane's chunk.
      {"vector<8xf32>", "index", "i1", 8, ""},
      {"vector<2x4xf32>", "index", "i1", 8, ""},
      {"vector<1xf32>", "index", "i1", std::nullopt, ""},
      {"vector<8xf32>", "index", "i1", 4,
       "value elements must match chunk size 4"},
      {"vector<8xf32>", "index", "i1", std::nullopt,
       "value elements must match chunk size 1"},
      {"vector<16xf32>", "index", "i1", -1,
       "value elements must match chunk size -1"},
      {"vector<8xf32>", "index", "i1", INT64_MAX,
       "value elements must match chunk size 9223372036854775807"},
      // Lanes in vectors.
      {"vector<16xf32>", "vector<16xindex>", "vector<16xi1>", std::nullopt, ""},
      {"vector<16xf32>", "index", "vector<16xi1>", std::nullopt, ""},
      {"vector<16xf32>", "vector<4x4xindex>", "vector<16xi1>", std::nullopt,
       ""},
      {"vector<16xf32>", "vector<3xindex>", "vector<16xi1>", std::nullopt, ""},
      {"vector<4x4xf32>", "vector<16xindex>", "vector<4x4xi1>", std::nullopt,
       ""},
      {"vector<16xf32>", "vector<16xindex>", "i1", std::nullopt,
       "Expecting a vector type mask."},
      {"vector<16xf32>", "vector<16xindex>", "vector<8xi1>", std::nullopt,
       maskMsg},
      {"vector<4x4xf32>", "vector<16xindex>", "vector<16xi1>", std::nullopt,
       maskMsg},
      {"vector<16x8xf32>", "vector<16xindex>", "vector<16xi1>", std::nullopt,
       maskMsg},
      // With a chunk, the mask covers the leading dimensions; a value of rank
      // 2 or more is not compared with the chunk size.
      {"vector<16x8xf32>", "vector<16xindex>", "vector<16xi1>", 8, ""},
      {"vector<16x8xf32>", "vector<16xindex>", "vector<16xi1>", 4, ""},
      {"vector<2x16x8xf32>", "vector<16xindex>", "vector<2x16xi1>", 8, ""},
      {"vector<16x8xf32>", "vector<16xindex>", "vector<8xi1>", 8, maskMsg},
      {"vector<8xf32>", "vector<16xindex>", "vector<1xi1>", 8, ""},
      {"vector<8xf32>", "vector<16xindex>", "vector<2xi1>", 8, maskMsg},
      {"vector<8xf32>", "vector<16xindex>", "vector<8xi1>", 8, maskMsg},
      {"vector<8xf32>", "vector<16xindex>", "vector<8xi1>", 4,
       "value elements must match chunk size 4"},
      // A chunk size below 2 counts as none.
      {"vector<16xf32>", "vector<16xindex>", "vector<16xi1>", 0, ""},
      {"vector<16x8xf32>", "vector<16xindex>", "vector<16xi1>", -8, maskMsg},
      // Element counts are checked, not wrapped.
      {"vector<4294967296x4294967296xf32>", "index", "i1", std::nullopt,
       "value has more elements than fit in 64 bits"},
      {"vector<4294967296x4294967296xf32>", "vector<16xindex>", "vector<16xi1>",
       8, "value has more elements than fit in 64 bits"},
      {"vector<16xf32>", "vector<16xindex>", "vector<4294967296x4294967296xi1>",
       std::nullopt, "mask has more elements than fit in 64 bits"},
      {"vector<4294967296x2xf32>", "vector<16xindex>", "vector<4294967296xi1>",
       2, ""},
  };
  // The element type agrees with every value in the table, so the element type check, which comes
  // before the shape rule, never hides a shape message.
  Value m = arg("memref<?xf32>");
  for (const Case &c : cases) {
    // Names the row in a failure, as the types alone would not tell an unset chunk size from a set
    // one.
    SCOPED_TRACE(std::string(c.value) + " / " + c.offsets + " / " + c.mask +
                 " / " +
                 (c.chunkSize ? std::to_string(*c.chunkSize) : "no chunk"));
    Value offsets = arg(c.offsets), mask = arg(c.mask), value = arg(c.value);
    // Builds the exact list of messages for one operation: none for a valid row, otherwise the
    // single message with the operation's name in front.
    auto expected = [&](StringRef op) {
      if (!*c.message)
        return Messages();
      return Messages{("'" + op + "' op " + c.message).str()};
    };
    // The load needs only the type of `value`; the store below takes the value itself. Both must
    // give the same verdict.
    EXPECT_EQ(verifyAndErase(loadOp(value.getType(), m, offsets, mask,
                                    chunk(c.chunkSize))),
              expected("kordo.load"));
    EXPECT_EQ(
        verifyAndErase(storeOp(value, m, offsets, mask, chunk(c.chunkSize))),
        expected("kordo.store"));
  }
}

// Loads and prefetches accept the read hints, stores the write hints, at
// every level; a value outside the enumeration is neither.
TEST_F(ScatterOpsTest, HintRules) {
  Value m = arg("memref<256xf32>"), o = arg("vector<16xindex>"),
        k = arg("vector<16xi1>"), v = arg("vector<16xf32>");
  // The raw numbers are paired with the keywords the diagnostics print. Number 6 has no keyword,
  // so its message is expected to end in `#kordo.cache_hint<>`.
  const std::pair<unsigned, const char *> hints[] = {{0, "cached"},
                                                     {1, "uncached"},
                                                     {2, "streaming"},
                                                     {3, "read_invalidate"},
                                                     {4, "write_back"},
                                                     {5, "write_through"},
                                                     {6, ""}};
  for (const auto &[value, name] : hints) {
    StringRef keyword = name;
    // The cast makes a policy from any number, including 6, which the enumeration does not name.
    CachePolicyAttr policy = hint(static_cast<CachePolicy>(value));
    // The two sets overlap in 0 and 1 only. For example, 2 is valid for a load and a prefetch but
    // not for a store, 4 is the reverse, and 6 is in neither.
    bool read = value <= 3;
    bool write = value == 0 || value == 1 || value == 4 || value == 5;
    for (int level = 1; level <= 3; ++level) {
      SCOPED_TRACE(std::to_string(value) + " at l" + std::to_string(level));
      // Sets the policy at one level and leaves the other two null. At level 2, `at(1)` and
      // `at(3)` are null and `at(2)` is the policy, so a message naming another level would show a
      // mixed-up hint. It also shows that unset hints are accepted.
      auto at = [&](int l) { return l == level ? policy : CachePolicyAttr(); };
      auto expected = [&](StringRef op, bool valid) {
        if (valid)
          return Messages();
        return Messages{("'" + op + "' op invalid l" + Twine(level) +
                         "_hint: #kordo.cache_hint<" + keyword + ">")
                            .str()};
      };
      EXPECT_EQ(verifyAndErase(loadOp(v.getType(), m, o, k, IntegerAttr(),
                                      at(1), at(2), at(3))),
                expected("kordo.load", read));
      EXPECT_EQ(verifyAndErase(prefetchOp(m, o, at(1), at(2), at(3))),
                expected("kordo.prefetch", read));
      EXPECT_EQ(verifyAndErase(
                    storeOp(v, m, o, k, IntegerAttr(), at(1), at(2), at(3))),
                expected("kordo.store", write));
    }
  }
}

// The element-type and layout checks come before the shape rule; the
// element-type message alone has no operation prefix.
TEST_F(ScatterOpsTest, ElementTypeAndLayoutMessages) {
  // The operands are chosen to break more than one rule at once, so that the message reported
  // shows which check runs first. For instance, the 8-lane mask never fits the 16 values, but that
  // is reported only when the earlier checks pass.
  Value f16Buffer = arg("memref<256xf16>"), address = arg("i64"),
        o = arg("vector<16xindex>"), k8 = arg("vector<8xi1>"),
        v = arg("vector<16xf32>"), v10 = arg("vector<10xf32>"),
        i = arg("index");
  // A shape of 16 distributes over this layout and a shape of 10 does not; both are used below.
  auto layout = LayoutAttr::get(&ctx, ArrayRef<int>{16}, ArrayRef<int>{1});
  const Messages elementMsg = {
      "Value should have the same element type as MemRef."};
  // f32 values against an f16 buffer fail here, although the mask of 8 lanes is wrong for 16
  // values too.
  EXPECT_EQ(verifyAndErase(loadOp(v.getType(), f16Buffer, o, k8)), elementMsg);
  EXPECT_EQ(verifyAndErase(storeOp(v, f16Buffer, o, k8)), elementMsg);
  // An address skips the element types; 10 values do not distribute.
  EXPECT_EQ(verifyAndErase(
                loadOp(v10.getType(), address, o, k8, {}, {}, {}, {}, layout)),
            Messages{"'kordo.load' op Value shape is not distributable with "
                     "the layout"});
  EXPECT_EQ(
      verifyAndErase(storeOp(v10, address, o, k8, {}, {}, {}, {}, layout)),
      Messages{"'kordo.store' op Value shape is not distributable with the "
               "layout"});
  // With the layout satisfied, the shape rule speaks.
  EXPECT_EQ(verifyAndErase(
                loadOp(v.getType(), address, o, k8, {}, {}, {}, {}, layout)),
            Messages{"'kordo.load' op Mask should match value except the "
                     "chunk size dim."});

  // Prefetch: the alignment goes with addresses only, then the offsets'
  // layout; a single offset is not distributed.
  IntegerAttr alignment = builder.getI64IntegerAttr(4);
  EXPECT_EQ(verifyAndErase(prefetchOp(address, o)),
            Messages{"'kordo.prefetch' op offset_align_byte is required with "
                     "integer source."});
  EXPECT_EQ(verifyAndErase(prefetchOp(f16Buffer, o, {}, {}, {}, alignment)),
            Messages{"'kordo.prefetch' op offset_align_byte only allowed with "
                     "integer source."});
  Value o10 = arg("vector<10xindex>");
  // The alignment is supplied so that the address check passes and the layout check is reached; 10
  // offsets do not distribute over 16.
  EXPECT_EQ(
      verifyAndErase(prefetchOp(address, o10, {}, {}, {}, alignment, layout)),
      Messages{"'kordo.prefetch' op offset shape is not distributable with "
               "the layout"});
  // The same layout and alignment with a single index verify without a message, since there is no
  // vector of offsets to divide.
  EXPECT_EQ(
      verifyAndErase(prefetchOp(address, i, {}, {}, {}, alignment, layout)),
      Messages());
}

// Covers the builders that take the offsets as a list of constants and values and combine them
// into the one vector operand the operation has.
TEST_F(ScatterOpsTest, ListBuildersMakeOneOffsetsVector) {
  // The source, the destination and the operation get three different locations, so the checks can
  // tell which of them the helper operations inherit.
  auto sourceLoc = NameLoc::get(builder.getStringAttr("source"));
  auto destLoc = NameLoc::get(builder.getStringAttr("dest"));
  Value m = arg("memref<256xf32>", sourceLoc), i = arg("index"),
        k = arg("vector<3xi1>"), v = arg("vector<3xf32>");
  Value dest = arg("memref<256xf32>", destLoc);
  // Mixes both forms: 4 and 8 are attributes and must become constants, while `i` is already a
  // value and must be used as it is.
  SmallVector<OpFoldResult> offsets = {builder.getIndexAttr(4), i,
                                       builder.getIndexAttr(8)};
  auto layout = LayoutAttr::get(&ctx, ArrayRef<int>{3}, ArrayRef<int>{1});

  // The operations in front of `op`: the two index constants and the vector
  // of the three offsets, at `at`, right before it.
  auto checkOffsets = [&](Operation *op, Value offsetsOperand, Location at) {
    // An assertion here returns from the lambda only, so after a failure the test still goes on to
    // the next operation.
    auto fromElements = offsetsOperand.getDefiningOp<vector::FromElementsOp>();
    ASSERT_TRUE(fromElements);
    EXPECT_EQ(fromElements.getType(),
              VectorType::get({3}, builder.getIndexType()));
    EXPECT_EQ(fromElements.getLoc(), at);
    // The vector has to sit directly in front of the operation, with nothing created in between.
    EXPECT_EQ(fromElements->getNextNode(), op);
    ASSERT_EQ(fromElements.getElements().size(), 3u);
    EXPECT_EQ(fromElements.getElements()[1], i);
    // Positions 0 and 2 came from attributes, so each is defined by an index constant: 4 at
    // position 0 and 8 at position 2.
    for (unsigned pos : {0u, 2u}) {
      auto constant = fromElements.getElements()[pos]
                          .getDefiningOp<arith::ConstantIndexOp>();
      ASSERT_TRUE(constant);
      EXPECT_EQ(constant.value(), pos == 0 ? 4 : 8);
      EXPECT_EQ(constant.getLoc(), at);
    }
    EXPECT_TRUE(succeeded(mlir::verify(op))) << printAssumingVerified(op);
  };

  auto load = LoadGatherOp::create(builder, loc, v.getType(), m, offsets, k,
                                   IntegerAttr(), hint(CachePolicy::STREAMING),
                                   CachePolicyAttr(), CachePolicyAttr());
  // The load itself keeps the location it was given; only the constants and the vector take that
  // of the source.
  EXPECT_EQ(load.getLoc(), loc);
  EXPECT_EQ(load.getL1Hint(), CachePolicy::STREAMING);
  EXPECT_FALSE(load.getLayoutAttr());
  checkOffsets(load, load.getOffsets(), sourceLoc);

  // This builder supplies the location itself, so the calls that use it pass none. The helper
  // operations must still take the location of the source or destination, not this implicit one.
  ImplicitLocOpBuilder implicit(loc, builder);
  auto laidOut = LoadGatherOp::create(
      implicit, v.getType(), m, offsets, k, IntegerAttr(), CachePolicyAttr(),
      CachePolicyAttr(), CachePolicyAttr(), layout);
  EXPECT_EQ(laidOut.getLayoutAttr(), layout);
  checkOffsets(laidOut, laidOut.getOffsets(), sourceLoc);

  // A store has no source, so its helper operations take the location of the destination, which is
  // why `dest` is a separate argument from `m`.
  auto store = StoreScatterOp::create(
      builder, loc, v, dest, offsets, k, IntegerAttr(), CachePolicyAttr(),
      hint(CachePolicy::WRITE_BACK), CachePolicyAttr());
  EXPECT_EQ(store.getL2Hint(), CachePolicy::WRITE_BACK);
  EXPECT_FALSE(store.getLayoutAttr());
  checkOffsets(store, store.getOffsets(), destLoc);

  auto laidOutStore = StoreScatterOp::create(
      implicit, v, dest, offsets, k, IntegerAttr(), CachePolicyAttr(),
      CachePolicyAttr(), CachePolicyAttr(), layout);
  EXPECT_EQ(laidOutStore.getLayoutAttr(), layout);
  checkOffsets(laidOutStore, laidOutStore.getOffsets(), destLoc);
}

using ScatterOpsDeathTest = ScatterOpsTest;

// A vector of no offsets is no valid type: the misuse stops the process in
// every build, before anything is created.
TEST_F(ScatterOpsDeathTest, ListBuildersStopOnNoOffsets) {
  // This style starts the test program again for the child process instead of continuing from a
  // plain fork, which matters when the context may have threads running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Value m = arg("memref<256xf32>"), k = arg("vector<3xi1>"),
        v = arg("vector<3xf32>");
  // The statement runs in a child process, so the fixture in this process is unchanged by it. The
  // text is matched as a regular expression against what the child writes to standard error.
  EXPECT_DEATH(LoadGatherOp::create(builder, loc, v.getType(), m,
                                    ArrayRef<OpFoldResult>(), k, IntegerAttr(),
                                    CachePolicyAttr(), CachePolicyAttr(),
                                    CachePolicyAttr()),
               "kordo.load: the list of offsets is empty");
  EXPECT_DEATH(StoreScatterOp::create(
                   builder, loc, v, m, ArrayRef<OpFoldResult>(), k,
                   IntegerAttr(), CachePolicyAttr(), CachePolicyAttr(),
                   CachePolicyAttr(), DistributeLayoutAttr()),
               "kordo.store: the list of offsets is empty");

  // Without the vector dialect the offsets vector cannot be built.
  MLIRContext bare;
  // Loading only this dialect must leave the vector dialect unloaded, or the last check would have
  // nothing to stop on.
  bare.loadDialect<KordoDialect>();
  OpBuilder b(&bare);
  Location l = UnknownLoc::get(&bare);
  OwningOpRef<ModuleOp> mod = ModuleOp::create(l);
  // The arguments go straight on the module's own block because the func dialect is not loaded
  // here. Nothing verifies this module, so that form is enough.
  Block *blk = mod->getBody();
  b.setInsertionPointToStart(blk);
  Value bm = blk->addArgument(MemRefType::get({256}, b.getF32Type()), l);
  Value bk = blk->addArgument(VectorType::get({2}, b.getI1Type()), l);
  // The list is not empty, so the call gets past the check for missing offsets and reaches the one
  // for the dialect.
  SmallVector<OpFoldResult> two = {b.getIndexAttr(1), b.getIndexAttr(2)};
  EXPECT_DEATH(LoadGatherOp::create(b, l, VectorType::get({2}, b.getF32Type()),
                                    bm, two, bk, IntegerAttr(),
                                    CachePolicyAttr(), CachePolicyAttr(),
                                    CachePolicyAttr()),
               "kordo.load: the list builders need the vector dialect loaded");
}

// Follows each property from builder to getter, setter and adaptor, and checks that a null
// attribute and an empty optional mean the same thing, unset.
TEST_F(ScatterOpsTest, TypedBuildersAndAccessors) {
  Value m = arg("memref<256xf32>"), o = arg("vector<16xindex>"),
        k = arg("vector<16xi1>"), v = arg("vector<16x8xf32>"),
        address = arg("ui64");
  // The layout has two entries per list because the value, 16x8, has two dimensions.
  auto layout =
      LayoutAttr::get(&ctx, ArrayRef<int>{16, 1}, ArrayRef<int>{1, 1});

  // Null attributes leave their properties unset.
  auto load = LoadGatherOp::create(builder, loc, TypeRange{v.getType()}, m, o,
                                   k, chunk(8), CachePolicyAttr(),
                                   hint(CachePolicy::UNCACHED),
                                   CachePolicyAttr(), layout);
  ASSERT_TRUE(succeeded(mlir::verify(load)));
  // The getter returns the number as unsigned, although the property holds a signless 64-bit
  // attribute.
  EXPECT_EQ(load.getChunkSize(), std::optional<uint64_t>(8));
  EXPECT_FALSE(load.getL1Hint().has_value());
  EXPECT_EQ(load.getL2Hint(), CachePolicy::UNCACHED);
  EXPECT_FALSE(load.getProperties().l3_hint);
  EXPECT_EQ(load.getLayout(), std::optional<DistributeLayoutAttr>(layout));
  // Setting an empty optional removes the property and does not store a zero, as the raw property
  // shows.
  load.setChunkSize(std::nullopt);
  EXPECT_FALSE(load.getProperties().chunk_size);
  // The setter wraps the number in a 64-bit attribute again, the type that the attribute check on
  // `chunk_size` demands.
  load.setChunkSize(uint64_t(4));
  EXPECT_EQ(load.getChunkSizeAttr(), builder.getI64IntegerAttr(4));
  load.setL3Hint(CachePolicy::READ_INVALIDATE);
  EXPECT_EQ(load.getL3HintAttr(), hint(CachePolicy::READ_INVALIDATE));
  load.setL2Hint(std::nullopt);
  EXPECT_FALSE(load.getL2HintAttr());
  // The adaptor answers the same.
  LoadGatherOpAdaptor adaptor(load);
  // The adaptor is built after the setters ran, so it has to report 4 and not the 8 from creation.
  EXPECT_EQ(adaptor.getChunkSize(), std::optional<uint64_t>(4));
  EXPECT_EQ(adaptor.getL3Hint(), CachePolicy::READ_INVALIDATE);
  EXPECT_EQ(adaptor.getLayout(), std::optional<DistributeLayoutAttr>(layout));

  // The result types are an empty range because a store has no results; the builder still takes
  // the parameter.
  auto store = StoreScatterOp::create(
      builder, loc, TypeRange{}, v, m, o, k, chunk(8), CachePolicyAttr(),
      CachePolicyAttr(), CachePolicyAttr(), DistributeLayoutAttr());
  ASSERT_TRUE(succeeded(mlir::verify(store)));
  EXPECT_EQ(store->getNumOperands(), 4u);
  EXPECT_EQ(store.getValue(), v);
  EXPECT_EQ(store.getDest(), m);

  // The source is an integer address, so the alignment is required for this prefetch to verify.
  auto prefetch = prefetchOp(address, o, hint(CachePolicy::CACHED), {}, {},
                             builder.getI64IntegerAttr(64));
  ASSERT_TRUE(succeeded(mlir::verify(prefetch)));
  EXPECT_EQ(prefetch.getOffsetAlignByte(), std::optional<uint64_t>(64));
  EXPECT_EQ(prefetch.getL1Hint(), CachePolicy::CACHED);
  EXPECT_FALSE(prefetch.getLayout().has_value());
  // Done after verification on purpose of order: with an integer source and no alignment, the
  // prefetch would not verify again.
  prefetch.setOffsetAlignByte(std::nullopt);
  EXPECT_FALSE(prefetch.getOffsetAlignByteAttr());

  Value td = arg("!kordo.tensor_desc<16x8xf32>");
  // This builder takes the kind as an attribute, whereas the one in EffectsAndSpeculatability
  // takes the enumerator.
  auto atomic = AtomicRMWOp::create(
      builder, loc, TypeRange{v.getType()},
      arith::AtomicRMWKindAttr::get(&ctx, arith::AtomicRMWKind::maxnumf), td, k,
      v, DistributeLayoutAttr());
  ASSERT_TRUE(succeeded(mlir::verify(atomic)));
  EXPECT_EQ(atomic.getKind(), arith::AtomicRMWKind::maxnumf);
  EXPECT_FALSE(atomic.getLayout().has_value());
  // The new kind is only stored and read back; the operation is not verified after this.
  atomic.setKind(arith::AtomicRMWKind::ori);
  EXPECT_EQ(atomic.getKindAttr(),
            arith::AtomicRMWKindAttr::get(&ctx, arith::AtomicRMWKind::ori));
  EXPECT_EQ(AtomicRMWOpAdaptor(atomic).getKind(), arith::AtomicRMWKind::ori);

  // The anchor layout is `layout` in each of them.
  for (Operation *op : {load.getOperation(), store.getOperation(),
                        prefetch.getOperation(), atomic.getOperation()}) {
    auto anchor = cast<AnchorLayoutInterface>(op);
    // Setting the layout through the interface must reach the same property that the inherent
    // attribute `layout` reads, and a null layout must clear it again.
    anchor.setAnchorLayout(layout);
    EXPECT_EQ(anchor.getAnchorLayout(), layout);
    EXPECT_EQ(op->getInherentAttr("layout"), std::optional<Attribute>(layout));
    anchor.setAnchorLayout(DistributeLayoutAttr());
    EXPECT_FALSE(anchor.getAnchorLayout());
  }
}

// An operation without a kind never verifies; it still prints, as the empty
// string that reads back as no kind.
TEST_F(ScatterOpsTest, AtomicWithoutKindPrints) {
  Value td = arg("!kordo.tensor_desc<16xf32>"), k = arg("vector<16xi1>"),
        v = arg("vector<16xf32>");
  // The builder accepts a null kind; it is verification that turns it down.
  auto atomic =
      AtomicRMWOp::create(builder, loc, v.getType(), arith::AtomicRMWKindAttr(),
                          td, k, v, DistributeLayoutAttr());
  EXPECT_FALSE(atomic.getKindAttr());
  const Messages missing = {"'kordo.atomic_rmw' op requires attribute 'kind'"};
  // The operation is verified in place and kept, unlike in `verifyAndErase`, because it is printed
  // next.
  EXPECT_EQ(diagnosticsOf(ctx, [&] { (void)mlir::verify(atomic); }), missing);
  std::string text = printAssumingVerified(atomic);
  // Searching from the operation's name drops whatever is printed before it, such as the result,
  // so the text can follow a result name of its own. The new function declares descriptor, mask
  // and value in the same order as here, so that the printed operand names resolve.
  size_t start = text.find("kordo.atomic_rmw \"\" %");
  // Must stop the test: taking a substring from `npos` would throw.
  ASSERT_NE(start, std::string::npos) << text;

  // Parsing verifies, so the missing kind is what it reports.
  std::string source =
      "func.func @g(%arg0: !kordo.tensor_desc<16xf32>, %arg1: vector<16xi1>, "
      "%arg2: vector<16xf32>) {\n  %0 = " +
      text.substr(start) + "\n  return\n}";
  EXPECT_EQ(
      diagnosticsOf(
          ctx,
          [&] { EXPECT_FALSE(parseSourceString<ModuleOp>(source, &ctx)); }),
      missing)
      << source;
}

// Exercises the static conversions on bare property structs, without any operation: the lenient
// and the strict dictionary forms, listing, and access by name.
TEST_F(ScatterOpsTest, PropertyConversions) {
  // A dictionary attribute sorts its entries by name, so the order in which a test lists them has
  // no influence.
  auto dict = [&](ArrayRef<NamedAttribute> entries) {
    return DictionaryAttr::get(&ctx, entries);
  };
  auto emit = [&]() { return emitError(loc); };
  auto layout = LayoutAttr::get(&ctx, ArrayRef<int>{16}, ArrayRef<int>{1});

  // Lenient: unknown keys are ignored; a wrong kind fails after the members
  // before it were set, and leaves those after it.
  LoadGatherOp::Properties load;
  EXPECT_EQ(
      diagnosticsOf(
          ctx,
          [&] {
            EXPECT_TRUE(succeeded(LoadGatherOp::setPropertiesFromAttr(
                load,
                dict({builder.getNamedAttr("bogus", builder.getUnitAttr()),
                      builder.getNamedAttr("chunk_size",
                                           builder.getI64IntegerAttr(2))}),
                emit)));
          }),
      Messages());
  EXPECT_EQ(load.chunk_size, builder.getI64IntegerAttr(2));
  EXPECT_EQ(
      diagnosticsOf(ctx,
                    [&] {
                      EXPECT_TRUE(failed(LoadGatherOp::setPropertiesFromAttr(
                          load,
                          dict({builder.getNamedAttr(
                                    "chunk_size", builder.getI64IntegerAttr(4)),
                                builder.getNamedAttr(
                                    "l2_hint", builder.getStringAttr("x")),
                                builder.getNamedAttr("layout", layout)}),
                          emit)));
                    }),
      Messages{"Invalid attribute `l2_hint` in property conversion: \"x\""});
  // A failed conversion is not rolled back: the 2 from the first call has become 4, although the
  // second call reported an error.
  EXPECT_EQ(load.chunk_size, builder.getI64IntegerAttr(4));
  EXPECT_FALSE(load.layout);
  StoreScatterOp::Properties store;
  // An array is not a dictionary, so the conversion fails before it looks at a single property.
  EXPECT_EQ(diagnosticsOf(ctx,
                          [&] {
                            EXPECT_TRUE(
                                failed(StoreScatterOp::setPropertiesFromAttr(
                                    store, builder.getArrayAttr({}), emit)));
                          }),
            Messages{"expected DictionaryAttr to set properties"});

  // The strict conversion knows every property and nothing else; the
  // framework writes the key quoted.
  PrefetchOp::Properties prefetch;
  // `chunk_size` belongs to the load and the store, so it is an unknown key for a prefetch.
  EXPECT_EQ(
      diagnosticsOf(
          ctx,
          [&] {
            EXPECT_TRUE(failed(PrefetchOp::setPropertiesFromParsedAttr(
                prefetch,
                dict({builder.getNamedAttr("chunk_size",
                                           builder.getI64IntegerAttr(2)),
                      builder.getNamedAttr("offset_align_byte",
                                           builder.getI64IntegerAttr(8))}),
                emit)));
          }),
      Messages{
          "unknown key '\"chunk_size\"' when parsing properties dictionary"});
  // The known key was stored even though the conversion failed, so a caller must not take the
  // properties as untouched after an error.
  EXPECT_EQ(prefetch.offset_align_byte, builder.getI64IntegerAttr(8));

  // Record order: the layout comes before the alignment.
  prefetch.layout = layout;
  NamedAttrList inherent;
  PrefetchOp::populateInherentAttrs(&ctx, prefetch, inherent);
  // The three hints are unset and are skipped, so only the two set properties are listed.
  ASSERT_EQ(inherent.getAttrs().size(), 2u);
  EXPECT_EQ(inherent.begin()->getName(), "layout");
  EXPECT_EQ(std::next(inherent.begin())->getName(), "offset_align_byte");
  // With nothing set the result is a null attribute and not an empty dictionary.
  EXPECT_FALSE(PrefetchOp::getPropertiesAsAttr(&ctx, PrefetchOp::Properties()));

  // Inherent attributes by name: unset is present but null; a wrong kind
  // clears.
  EXPECT_EQ(PrefetchOp::getInherentAttr(&ctx, prefetch, "l1_hint"),
            std::optional<Attribute>(Attribute()));
  // An empty optional means that the operation has no such property. That differs from `l1_hint`
  // just above, which exists and holds a null attribute.
  EXPECT_FALSE(PrefetchOp::getInherentAttr(&ctx, prefetch, "chunk_size"));
  // Setting by name reports nothing when the kind of attribute is wrong, so the loss of the
  // earlier 8 shows only in the property itself.
  PrefetchOp::setInherentAttr(prefetch, "offset_align_byte",
                              builder.getStringAttr("8"));
  EXPECT_FALSE(prefetch.offset_align_byte);

  AtomicRMWOp::Properties atomic;
  // A 64-bit integer is accepted for the kind when set by name and is turned into the kind
  // attribute: 3 becomes `assign`.
  AtomicRMWOp::setInherentAttr(atomic, "kind", builder.getI64IntegerAttr(3));
  EXPECT_EQ(atomic.kind,
            arith::AtomicRMWKindAttr::get(&ctx, arith::AtomicRMWKind::assign));
  // An integer outside the kinds is no kind.
  AtomicRMWOp::setInherentAttr(atomic, "kind", builder.getI64IntegerAttr(16));
  // The kind was `assign` before the call, so null here means that the value was cleared and not
  // merely left alone.
  EXPECT_FALSE(atomic.kind);
  // The conversion from a dictionary reports a 32-bit integer as an error, where setting by name
  // clears without a message.
  EXPECT_EQ(
      diagnosticsOf(ctx,
                    [&] {
                      EXPECT_TRUE(failed(AtomicRMWOp::setPropertiesFromAttr(
                          atomic,
                          dict({builder.getNamedAttr(
                              "kind", builder.getI32IntegerAttr(1))}),
                          emit)));
                    }),
      Messages{"Invalid attribute `kind` in property conversion: 1 : i32"});
}

// The property structs accept an integer attribute of any type, so the width is enforced later,
// when an adaptor is verified.
TEST_F(ScatterOpsTest, AdaptorsCheckIntegerProperties) {
  LoadGatherOp::Properties load;
  load.chunk_size = builder.getI32IntegerAttr(8);
  StoreScatterOp::Properties store;
  // An index attribute is refused like a 32-bit one, even though the number 8 would fit.
  store.chunk_size = builder.getIntegerAttr(builder.getIndexType(), 8);
  PrefetchOp::Properties prefetch;
  prefetch.offset_align_byte = builder.getI32IntegerAttr(4);
  // Verifies an adaptor with no operation behind it. The operand list is empty, which is enough
  // because the adaptor checks attributes and not operands.
  auto messagesOf = [&](auto adaptor) {
    return diagnosticsOf(ctx,
                         [&] { EXPECT_TRUE(failed(adaptor.verify(loc))); });
  };
  EXPECT_EQ(messagesOf(LoadGatherOpAdaptor({}, DictionaryAttr(), load)),
            Messages{"'kordo.load' op attribute 'chunk_size' failed to "
                     "satisfy constraint: 64-bit signless integer attribute"});
  EXPECT_EQ(messagesOf(StoreScatterOpAdaptor({}, DictionaryAttr(), store)),
            Messages{"'kordo.store' op attribute 'chunk_size' failed to "
                     "satisfy constraint: 64-bit signless integer attribute"});
  EXPECT_EQ(messagesOf(PrefetchOpAdaptor({}, DictionaryAttr(), prefetch)),
            Messages{"'kordo.prefetch' op attribute 'offset_align_byte' "
                     "failed to satisfy constraint: 64-bit signless integer "
                     "attribute"});
  // Default properties have no kind, which gives the same message as verifying a whole operation
  // without one.
  EXPECT_EQ(messagesOf(AtomicRMWOpAdaptor({}, DictionaryAttr(),
                                          AtomicRMWOp::Properties())),
            Messages{"'kordo.atomic_rmw' op requires attribute 'kind'"});
}

// Attributes are unique within a context, so comparing handles is enough to compare contents.
TEST_F(ScatterOpsTest, PropertiesCompareAndHashByHandle) {
  Value m = arg("memref<256xf32>"), o = arg("vector<16xindex>"),
        k = arg("vector<16xi1>"), v = arg("vector<16xf32>");
  auto layout = LayoutAttr::get(&ctx, ArrayRef<int>{16}, ArrayRef<int>{1});
  // The two stores differ in the layout alone, so the comparison below turns on that one property.
  auto a = storeOp(v, m, o, k, chunk(1), {}, {}, {}, layout);
  auto b = storeOp(v, m, o, k, chunk(1));
  EXPECT_FALSE(a.getProperties() == b.getProperties());
  // Adding the layout afterwards must leave no trace of how it was set: the properties then
  // compare equal, and their hashes have to follow.
  cast<AnchorLayoutInterface>(b.getOperation()).setAnchorLayout(layout);
  EXPECT_TRUE(a.getProperties() == b.getProperties());
  EXPECT_EQ(StoreScatterOp::computePropertiesHash(a.getProperties()),
            StoreScatterOp::computePropertiesHash(b.getProperties()));
}

TEST_F(ScatterOpsTest, GenericBuilderKeepsOtherNamesDiscardable) {
  Value m = arg("memref<256xf32>"), o = arg("vector<16xindex>");
  // This builder takes one flat list of attributes and has to sort them. `l1_hint` is a property
  // and moves there, while `t.x` names none and stays in the discardable dictionary.
  auto prefetch = PrefetchOp::create(
      builder, loc, TypeRange{}, ValueRange{m, o},
      {builder.getNamedAttr("t.x", builder.getUnitAttr()),
       builder.getNamedAttr("l1_hint", hint(CachePolicy::STREAMING))});
  EXPECT_EQ(prefetch.getL1Hint(), CachePolicy::STREAMING);
  EXPECT_TRUE(prefetch->getDiscardableAttr("t.x"));
  // The hint must not be kept in both places, where the two copies could drift apart.
  EXPECT_FALSE(prefetch->getDiscardableAttr("l1_hint"));
  EXPECT_TRUE(succeeded(mlir::verify(prefetch)));
}

// Feeds attributes to the bytecode readers by hand, so that the order in which each operation
// reads its properties is fixed by the test.
TEST_F(ScatterOpsTest, ReadProperties) {
  auto layout = LayoutAttr::get(&ctx, ArrayRef<int>{16}, ArrayRef<int>{1});
  // "ok", or the diagnostics of a failed read.
  auto read = [&](auto readFn, std::deque<Attribute> attrs,
                  OperationState &state) {
    // The attributes are given in reading order, and a null one stands for a property that was not
    // set.
    FakeBytecodeReader reader(&ctx, 6, std::move(attrs));
    bool ok = true;
    Messages messages =
        diagnosticsOf(ctx, [&] { ok = succeeded(readFn(reader, state)); });
    if (ok)
      EXPECT_TRUE(messages.empty());
    // Success is returned as a word of its own, so a read that fails without a diagnostic gives an
    // empty list and cannot pass for "ok".
    return ok ? Messages{"ok"} : messages;
  };

  // Five optional attributes, the layout before the alignment.
  OperationState prefetch(loc, PrefetchOp::getOperationName());
  EXPECT_EQ(read(PrefetchOp::readProperties,
                 {hint(CachePolicy::CACHED), Attribute(), Attribute(), layout,
                  builder.getI64IntegerAttr(16)},
                 prefetch),
            Messages{"ok"});
  // Refers to storage held by the operation state, so it is valid only while `prefetch` lives.
  auto &props = *prefetch.getRawProperties().as<PrefetchOp::Properties *>();
  EXPECT_EQ(props.l1_hint, hint(CachePolicy::CACHED));
  EXPECT_FALSE(props.l2_hint);
  EXPECT_EQ(props.layout, layout);
  EXPECT_EQ(props.offset_align_byte, builder.getI64IntegerAttr(16));

  OperationState swapped(loc, PrefetchOp::getOperationName());
  // With the last two attributes exchanged, the fourth read expects a layout, meets `16 : i64` and
  // fails, which confirms that the layout is read before the alignment.
  EXPECT_EQ(read(PrefetchOp::readProperties,
                 {Attribute(), Attribute(), Attribute(),
                  builder.getI64IntegerAttr(16), layout},
                 swapped),
            Messages{"expected mlir::kordo::DistributeLayoutAttr, but got: 16 "
                     ": i64"});

  OperationState load(loc, LoadGatherOp::getOperationName());
  // One attribute is enough, because the first read already fails on its kind.
  EXPECT_EQ(read(LoadGatherOp::readProperties, {builder.getUnitAttr()}, load),
            Messages{"expected mlir::IntegerAttr, but got: unit"});
  OperationState store(loc, StoreScatterOp::getOperationName());
  // The first 2 is taken as the chunk size; the second is read as the first hint and is refused.
  EXPECT_EQ(read(StoreScatterOp::readProperties,
                 {builder.getI64IntegerAttr(2), builder.getI64IntegerAttr(2)},
                 store),
            Messages{"expected mlir::kordo::CachePolicyAttr, but got: 2 : "
                     "i64"});

  // The kind is required, and read as an atomic kind.
  OperationState atomic(loc, AtomicRMWOp::getOperationName());
  EXPECT_EQ(
      read(AtomicRMWOp::readProperties,
           {arith::AtomicRMWKindAttr::get(&ctx, arith::AtomicRMWKind::mins),
            Attribute()},
           atomic),
      Messages{"ok"});
  OperationState noKind(loc, AtomicRMWOp::getOperationName());
  // The same null that is fine for an optional property is an error for the kind, which is read
  // first.
  EXPECT_EQ(
      read(AtomicRMWOp::readProperties, {Attribute(), Attribute()}, noKind),
      Messages{"attribute missing"});
  OperationState badKind(loc, AtomicRMWOp::getOperationName());
  // The reader wants the kind attribute itself and does not convert an integer, unlike setting
  // `kind` by name.
  EXPECT_EQ(read(AtomicRMWOp::readProperties, {builder.getI64IntegerAttr(99)},
                 badKind),
            Messages{"expected mlir::arith::AtomicRMWKindAttr, but got: 99 : "
                     "i64"});
}

} // namespace
