//===- DialectTest.cpp - registration and enumerations ----------*- C++ -*-===//
#include "Kordo/IR/Kordo.h"
#include "TestSupport.h"

#include "mlir/Bytecode/BytecodeOpInterface.h"
#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/IR/DialectRegistry.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/Interfaces/SideEffectInterfaces.h"
#include "mlir/Interfaces/ViewLikeInterface.h"

#include <iterator>

#include "gtest/gtest.h"

using namespace mlir;
using namespace mlir::kordo;
using namespace kordo_test;

namespace {

// Asking for a loaded dialect never loads one, so the first check shows that a fresh context has
// no arith. Only then can the last check credit its presence to loading KordoDialect.
TEST(KordoDialect, LoadingAlsoLoadsArith) {
  MLIRContext ctx;
  EXPECT_EQ(ctx.getLoadedDialect("arith"), nullptr);
  auto *dialect = ctx.getOrLoadDialect<KordoDialect>();
  ASSERT_NE(dialect, nullptr);
  EXPECT_EQ(dialect->getNamespace(), "kordo");
  EXPECT_NE(ctx.getLoadedDialect<arith::ArithDialect>(), nullptr);
}

// The string overload of getOrLoadDialect can only create a dialect that the context's registry
// knows, so this covers registration. The other tests use the typed overload, which needs no
// registry.
TEST(KordoDialect, LoadsThroughRegistry) {
  DialectRegistry registry;
  registry.insert<KordoDialect>();
  MLIRContext ctx(registry);
  EXPECT_NE(ctx.getOrLoadDialect("kordo"), nullptr);
}

TEST(KordoDialect, RegistersNames) {
  MLIRContext ctx;
  ctx.getOrLoadDialect<KordoDialect>();
  // The lookup goes by the full name with the dialect prefix and finds only what a loaded dialect
  // has registered, hence the load just before.
  for (StringRef name :
       {"kordo.tensor_desc", "kordo.nbarrier", "kordo.mem_desc"})
    EXPECT_TRUE(AbstractType::lookup(name, &ctx).has_value()) << name.str();
  for (StringRef name :
       {"kordo.block_tdesc_attr", "kordo.memory_space", "kordo.cache_hint",
        "kordo.fence_scope", "kordo.layout", "kordo.slice", "kordo.range",
        "kordo.mem_layout"})
    EXPECT_TRUE(AbstractAttribute::lookup(name, &ctx).has_value())
        << name.str();
  // Nothing of the dialect's namespace beyond what it defines.
  EXPECT_FALSE(AbstractType::lookup("kordo.layout", &ctx).has_value());
  // Types and attributes are looked up in separate tables, so a name registered as one kind must
  // stay absent from the other.
  EXPECT_FALSE(AbstractAttribute::lookup("kordo.nbarrier", &ctx).has_value());
}

TEST(KordoDialect, RegistersTheTwentyOperations) {
  MLIRContext ctx;
  ctx.getOrLoadDialect<KordoDialect>();
  // One bit per interface, so that a row can combine them: Bytecode | Effects | Anchor is 1 + 4 +
  // 8 = 13. A row with 0 expects none of the five.
  enum : unsigned {
    Bytecode = 1,
    Speculatable = 2,
    Effects = 4,
    Anchor = 8,
    ViewLike = 16
  };
  // One row per operation. The attribute names are compared as a whole list, so their order counts
  // as well as their content, and an interface whose bit is missing must be absent from the
  // operation.
  struct Expected {
    StringRef name;
    std::vector<StringRef> attrs;
    unsigned interfaces;
  };
  const Expected table[] = {
      {"kordo.alloc_nbarrier", {"nbarrier_num"}, Bytecode},
      {"kordo.atomic_rmw",
       {"kind", "layout"},
       Bytecode | Speculatable | Effects | Anchor},
      {"kordo.convert_layout",
       {"input_layout", "target_layout"},
       Bytecode | Effects | Anchor},
      {"kordo.create_mem_desc", {}, Speculatable | Effects},
      {"kordo.create_nd_tdesc",
       {"const_shape", "const_strides", "operandSegmentSizes"},
       Bytecode | Speculatable | Effects | ViewLike},
      {"kordo.dpas_mx",
       {"layout_a", "layout_a_scale", "layout_b", "layout_b_scale", "layout_cd",
        "operandSegmentSizes"},
       Bytecode | Speculatable | Effects | Anchor},
      {"kordo.dpas",
       {"layout_a", "layout_b", "layout_cd"},
       Bytecode | Speculatable | Effects | Anchor},
      {"kordo.fence", {"fence_scope", "memory_kind"}, Bytecode},
      {"kordo.init_nbarrier", {}, 0},
      {"kordo.load",
       {"chunk_size", "l1_hint", "l2_hint", "l3_hint", "layout"},
       Bytecode | Effects | Anchor},
      {"kordo.load_matrix",
       {"const_offsets", "layout", "subgroup_block_io"},
       Bytecode | Effects | Anchor},
      {"kordo.load_nd",
       {"const_offsets", "l1_hint", "l2_hint", "l3_hint", "layout", "packed",
        "transpose"},
       Bytecode | Effects | Anchor},
      {"kordo.nbarrier_arrive", {}, 0},
      {"kordo.nbarrier_wait", {}, 0},
      {"kordo.prefetch_nd",
       {"const_offsets", "l1_hint", "l2_hint", "l3_hint", "layout"},
       Bytecode | Anchor},
      {"kordo.prefetch",
       {"l1_hint", "l2_hint", "l3_hint", "layout", "offset_align_byte"},
       Bytecode | Anchor},
      {"kordo.store_matrix",
       {"const_offsets", "layout", "subgroup_block_io"},
       Bytecode | Effects | Anchor},
      {"kordo.store_nd",
       {"const_offsets", "l1_hint", "l2_hint", "l3_hint", "layout"},
       Bytecode | Effects | Anchor},
      {"kordo.store",
       {"chunk_size", "l1_hint", "l2_hint", "l3_hint", "layout"},
       Bytecode | Effects | Anchor},
      {"kordo.truncf", {}, Speculatable | Effects},
  };
  // The context also holds the operations of builtin and arith, so only the kordo namespace is
  // counted, each match adding 1. The count catches an operation that has no row, and the loop
  // below catches a row that has no operation. A new operation therefore needs a new row here.
  size_t registered = 0;
  for (RegisteredOperationName op : ctx.getRegisteredOperations())
    registered += op.getDialectNamespace() == "kordo";
  EXPECT_EQ(registered, std::size(table));
  for (const Expected &e : table) {
    SCOPED_TRACE(e.name.str());
    std::optional<RegisteredOperationName> info =
        RegisteredOperationName::lookup(e.name, &ctx);
    // This must be fatal, because the checks below dereference the result.
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(attributeNames(*info), e.attrs);
    // The cast to bool matters for the bits above 1. For Anchor the mask yields 8, and comparing
    // true with 8 would fail although the interface is there.
    EXPECT_EQ(info->hasInterface<BytecodeOpInterface>(),
              bool(e.interfaces & Bytecode));
    EXPECT_EQ(info->hasInterface<ConditionallySpeculatable>(),
              bool(e.interfaces & Speculatable));
    EXPECT_EQ(info->hasInterface<MemoryEffectOpInterface>(),
              bool(e.interfaces & Effects));
    EXPECT_EQ(info->hasInterface<AnchorLayoutInterface>(),
              bool(e.interfaces & Anchor));
    EXPECT_EQ(info->hasInterface<ViewLikeOpInterface>(),
              bool(e.interfaces & ViewLike));
    // Every speculatable operation is always speculatable.
    EXPECT_EQ(info->hasTrait<OpTrait::AlwaysSpeculatableImplTrait>(),
              bool(e.interfaces & Speculatable));
  }
}

// The type has no parameters, so a context holds one instance of it, and equality of types is
// identity of their storage.
TEST(KordoDialect, NbarrierIsASingleton) {
  MLIRContext ctx;
  ctx.getOrLoadDialect<KordoDialect>();
  EXPECT_EQ(NbarrierType::get(&ctx), NbarrierType::get(&ctx));
}

// The value is a plain number rather than an enumerator, so that a case can also hold numbers
// outside the enum.
struct EnumCase {
  unsigned value;
  const char *keyword; // empty when the value has none
};

// Each value is taken to its keyword, then number and keyword are taken back to the value. The
// cases 6 and ~0u lie just past the last value and at the end of the unsigned range. Both must
// give an empty keyword and no enumerator.
TEST(KordoEnums, CachePolicyBothWays) {
  const EnumCase cases[] = {{0, "cached"},     {1, "uncached"},
                            {2, "streaming"},  {3, "read_invalidate"},
                            {4, "write_back"}, {5, "write_through"},
                            {6, ""},           {~0u, ""}};
  for (const EnumCase &c : cases) {
    EXPECT_EQ(stringifyCachePolicy(static_cast<CachePolicy>(c.value)),
              c.keyword);
    std::optional<CachePolicy> byNumber = symbolizeCachePolicy(c.value);
    EXPECT_EQ(byNumber.has_value(), *c.keyword != '\0') << c.value;
    if (*c.keyword) {
      EXPECT_EQ(static_cast<unsigned>(*byNumber), c.value);
      // The same function name is overloaded: a number selects the lookup by value, a string the
      // lookup by keyword.
      std::optional<CachePolicy> byName = symbolizeCachePolicy(c.keyword);
      ASSERT_TRUE(byName.has_value());
      EXPECT_EQ(static_cast<unsigned>(*byName), c.value);
    }
  }
  // Exact, case-sensitive match on the whole text.
  EXPECT_FALSE(symbolizeCachePolicy("Cached").has_value());
  EXPECT_FALSE(symbolizeCachePolicy("cached ").has_value());
}

// The values in use are 0 and 3 with a gap between them. The cases 1 and 2 make sure that a number
// inside the range but without a keyword is refused, which a simple bounds check would let
// through.
TEST(KordoEnums, MemorySpaceBothWays) {
  const EnumCase cases[] = {
      {0, "global"}, {1, ""}, {2, ""}, {3, "slm"}, {4, ""}};
  for (const EnumCase &c : cases) {
    EXPECT_EQ(stringifyMemorySpace(static_cast<MemorySpace>(c.value)),
              c.keyword);
    EXPECT_EQ(symbolizeMemorySpace(c.value).has_value(), *c.keyword != '\0');
  }
  EXPECT_EQ(symbolizeMemorySpace("global"), MemorySpace::Global);
  EXPECT_EQ(symbolizeMemorySpace("slm"), MemorySpace::SLM);
  EXPECT_FALSE(symbolizeMemorySpace("shared").has_value());
}

TEST(KordoEnums, FenceScopeBothWays) {
  const EnumCase cases[] = {{0, "workgroup"}, {1, "gpu"}, {2, ""}};
  for (const EnumCase &c : cases) {
    EXPECT_EQ(stringifyFenceScope(static_cast<FenceScope>(c.value)), c.keyword);
    EXPECT_EQ(symbolizeFenceScope(c.value).has_value(), *c.keyword != '\0');
  }
  EXPECT_EQ(symbolizeFenceScope("workgroup"), FenceScope::Workgroup);
  EXPECT_EQ(symbolizeFenceScope("gpu"), FenceScope::GPU);
}

// Two requests for the same value in one context must return the same attribute, while different
// values must stay apart. The last two checks read the stored enumerator back.
TEST(KordoEnums, AttributesAreUniquedByValue) {
  MLIRContext ctx;
  ctx.getOrLoadDialect<KordoDialect>();
  EXPECT_EQ(MemorySpaceAttr::get(&ctx, MemorySpace::SLM),
            MemorySpaceAttr::get(&ctx, MemorySpace::SLM));
  EXPECT_NE(MemorySpaceAttr::get(&ctx, MemorySpace::SLM),
            MemorySpaceAttr::get(&ctx, MemorySpace::Global));
  EXPECT_EQ(CachePolicyAttr::get(&ctx, CachePolicy::WRITE_BACK).getValue(),
            CachePolicy::WRITE_BACK);
  EXPECT_EQ(FenceScopeAttr::get(&ctx, FenceScope::GPU).getValue(),
            FenceScope::GPU);
}

} // namespace
