//===- GenericBuilderTest.cpp - the generic builder of every op -*- C++ -*-===//
//
// The builder from result types, operands and named attributes that every
// operation shares: attributes naming properties become them, other keys stay
// discardable, and an attribute of the wrong kind for a property stops the
// process with "Property conversion failed." and nothing before it.
//
//===----------------------------------------------------------------------===//
#include "Kordo/IR/Kordo.h"
#include "TestSupport.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"

#include "gmock/gmock.h"
#include "gtest/gtest.h"

using namespace mlir;
using namespace mlir::kordo;
using namespace kordo_test;

namespace {

using CreateFn = Operation *(*)(OpBuilder &, Location, TypeRange, ValueRange,
                                ArrayRef<NamedAttribute>);

/// The generic `create` of one operation class.
template <typename OpTy>
Operation *createGeneric(OpBuilder &builder, Location loc, TypeRange types,
                         ValueRange operands,
                         ArrayRef<NamedAttribute> attributes) {
  // Each operation class has a create that returns its own wrapper type; getOperation() drops that
  // type, so every instantiation fits the one CreateFn pointer type.
  return OpTy::create(builder, loc, types, operands, attributes).getOperation();
}

// One row per operation: function supplies a parsed operation to copy and create rebuilds it.
// property and wrongKind are both set or both null, and a row with nulls is left out of the death
// test.
struct GenericCase {
  // Becomes the last part of the test's name through caseName, so GoogleTest needs it to be unique
  // in the table and made of letters, digits and underscores only.
  const char *name;
  CreateFn create;
  /// A function whose body holds one valid operation of the class.
  const char *function;
  /// A property and an attribute of the wrong kind for it; none for the
  /// operations without properties.
  const char *property;
  // Attribute text that must parse on its own, since the failure under test is the conversion into
  // the property and not the parse: for nbarrier_num the string "16" parses and is still the wrong
  // kind.
  const char *wrongKind;
};

// GoogleTest finds this overload by argument-dependent lookup; without it a parameter would be
// printed as the raw bytes of the struct, mostly pointer values.
void PrintTo(const GenericCase &c, std::ostream *os) { *os << c.name; }

// clang-format off
const GenericCase kCases[] = {
  {"create_nd_tdesc", createGeneric<CreateNdDescOp>,
   "func.func @f(%m: memref<24x32xf32>) {\n"
   "  %0 = kordo.create_nd_tdesc %m : memref<24x32xf32> -> !kordo.tensor_desc<8x16xf32>\n"
   "  return\n}",
   "const_shape", "\"8x16\""},
  {"load_nd", createGeneric<LoadNdOp>,
   "func.func @f(%td: !kordo.tensor_desc<8x16xf16>) {\n"
   "  %0 = kordo.load_nd %td[0, 0] <{l1_hint = #kordo.cache_hint<cached>}> : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>\n"
   "  return\n}",
   "l1_hint", "1 : i64"},
  {"store_nd", createGeneric<StoreNdOp>,
   "func.func @f(%td: !kordo.tensor_desc<8x16xf16>, %v: vector<8x16xf16>) {\n"
   "  kordo.store_nd %v, %td[0, 0] : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>\n"
   "  return\n}",
   "l2_hint", "\"cached\""},
  {"prefetch_nd", createGeneric<PrefetchNdOp>,
   "func.func @f(%td: !kordo.tensor_desc<8x16xf16>) {\n"
   "  kordo.prefetch_nd %td[0, 0] : !kordo.tensor_desc<8x16xf16>\n"
   "  return\n}",
   "const_offsets", "array<i32: 0, 0>"},
  {"dpas", createGeneric<DpasOp>,
   "func.func @f(%a: vector<8x16xf16>, %b: vector<16x16xf16>) {\n"
   "  %0 = kordo.dpas %a, %b : vector<8x16xf16>, vector<16x16xf16> -> vector<8x16xf32>\n"
   "  return\n}",
   "layout_a", "1 : i64"},
  {"dpas_mx", createGeneric<DpasMxOp>,
   "func.func @f(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>) {\n"
   "  %0 = kordo.dpas_mx %a, %b : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x16xf32>\n"
   "  return\n}",
   "layout_b_scale", "unit"},
  {"convert_layout", createGeneric<ConvertLayoutOp>,
   "func.func @f(%v: vector<16x16xf16>) {\n"
   "  %0 = kordo.convert_layout %v <{input_layout = #kordo.layout<inst_data = [8, 16]>, target_layout = #kordo.layout<inst_data = [16, 16]>}> : vector<16x16xf16>\n"
   "  return\n}",
   "input_layout", "1 : i64"},
  {"truncf", createGeneric<TruncfOp>,
   "func.func @f(%v: vector<4xf32>) {\n"
   "  %0 = kordo.truncf %v : vector<4xf32> -> vector<4xf16>\n"
   "  return\n}",
   nullptr, nullptr},
  {"load", createGeneric<LoadGatherOp>,
   "func.func @f(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {\n"
   "  %0 = kordo.load %m[%o], %k : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>\n"
   "  return\n}",
   "chunk_size", "\"8\""},
  {"store", createGeneric<StoreScatterOp>,
   "func.func @f(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>, %v: vector<16xf32>) {\n"
   "  kordo.store %v, %m[%o], %k : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>\n"
   "  return\n}",
   "chunk_size", "\"8\""},
  {"prefetch", createGeneric<PrefetchOp>,
   "func.func @f(%m: memref<256xf32>, %o: vector<16xindex>) {\n"
   "  kordo.prefetch %m[%o] : memref<256xf32>, vector<16xindex>\n"
   "  return\n}",
   "l1_hint", "unit"},
  {"atomic_rmw", createGeneric<AtomicRMWOp>,
   "func.func @f(%td: !kordo.tensor_desc<16xf32>, %k: vector<16xi1>, %v: vector<16xf32>) {\n"
   "  %0 = kordo.atomic_rmw addf %td, %k, %v : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>\n"
   "  return\n}",
   "kind", "\"addf\""},
  {"create_mem_desc", createGeneric<CreateMemDescOp>,
   "func.func @f(%a: memref<16x32xf16, 3>) {\n"
   "  %0 = kordo.create_mem_desc %a : memref<16x32xf16, 3> -> !kordo.mem_desc<16x32xf16>\n"
   "  return\n}",
   nullptr, nullptr},
  {"load_matrix", createGeneric<LoadMatrixOp>,
   "func.func @f(%md: !kordo.mem_desc<32x32xf16>) {\n"
   "  %0 = kordo.load_matrix %md[0, 0] : !kordo.mem_desc<32x32xf16> -> vector<8x16xf16>\n"
   "  return\n}",
   "const_offsets", "0 : i64"},
  {"store_matrix", createGeneric<StoreMatrixOp>,
   "func.func @f(%md: !kordo.mem_desc<16x16xf16>, %v: vector<8xf16>) {\n"
   "  kordo.store_matrix %v, %md[0, 0] : vector<8xf16>, !kordo.mem_desc<16x16xf16>\n"
   "  return\n}",
   "layout", "unit"},
  {"alloc_nbarrier", createGeneric<AllocNbarrierOp>,
   "func.func @f() {\n"
   "  kordo.alloc_nbarrier 16\n"
   "  return\n}",
   "nbarrier_num", "\"16\""},
  {"init_nbarrier", createGeneric<InitNbarrierOp>,
   "func.func @f(%a: i8, %b: i8) {\n"
   "  %0 = kordo.init_nbarrier %a, %b : i8, i8 -> !kordo.nbarrier\n"
   "  return\n}",
   nullptr, nullptr},
  {"nbarrier_arrive", createGeneric<NbarrierArriveOp>,
   "func.func @f(%b: !kordo.nbarrier) {\n"
   "  kordo.nbarrier_arrive %b : !kordo.nbarrier\n"
   "  return\n}",
   nullptr, nullptr},
  {"nbarrier_wait", createGeneric<NbarrierWaitOp>,
   "func.func @f(%b: !kordo.nbarrier) {\n"
   "  kordo.nbarrier_wait %b : !kordo.nbarrier\n"
   "  return\n}",
   nullptr, nullptr},
  {"fence", createGeneric<FenceOp>,
   "func.func @f() {\n"
   "  kordo.fence memory_kind = global, fence_scope = workgroup\n"
   "  return\n}",
   "memory_kind", "#kordo<fence_scope gpu>"},
};
// clang-format on

/// Parses the case's function and takes its operation's result types,
/// operands and attributes (the properties among them) as the generic builder
/// is given them.
class GenericBuilderTest : public ::testing::TestWithParam<GenericCase> {
protected:
  // Runs before each test body, and again in a death test's child process. A failed ASSERT here
  // makes GoogleTest skip the body, so the tests can use original without a null check.
  void SetUp() override {
    ctx.loadDialect<KordoDialect, func::FuncDialect>();
    module = parseSourceString<ModuleOp>(GetParam().function, &ctx);
    ASSERT_TRUE(module) << GetParam().function;
    // Keeps the last kordo operation met, which is the only one in each table row. getDialect() is
    // null for an unregistered operation, hence the check before the namespace is read.
    module->walk([&](Operation *op) {
      if (op->getDialect() && op->getDialect()->getNamespace() == "kordo")
        original = op;
    });
    ASSERT_TRUE(original);
    // getAttrDictionary() merges the properties with the discardable attributes, so a property
    // that is set arrives here under its name, in the form the generic builder has to turn back
    // into a property.
    attributes.assign(original->getAttrDictionary().begin(),
                      original->getAttrDictionary().end());
  }

  Operation *create(ArrayRef<NamedAttribute> attrs) {
    // Inserts the new operation just before original. Any operands are the function's arguments,
    // which dominate that point, so the copy can be verified there; the module owns it and frees
    // it.
    OpBuilder builder(original);
    return GetParam().create(builder, original->getLoc(),
                             original->getResultTypes(),
                             original->getOperands(), attrs);
  }

  // Declared first so that it is destroyed last: module, original and attributes all refer to
  // storage of this context.
  MLIRContext ctx;
  OwningOpRef<ModuleOp> module;
  Operation *original = nullptr;
  NamedAttrList attributes;
};

TEST_P(GenericBuilderTest, KeysNamingNoPropertyStayDiscardable) {
  Builder b(&ctx);
  attributes.set("kordo_test.note", b.getStringAttr("kept"));
  Operation *op = nullptr;
  // create runs inside the callback so that a diagnostic emitted while building lands in messages,
  // which has to stay empty.
  std::vector<std::string> messages =
      diagnosticsOf(ctx, [&] { op = create(attributes); });
  ASSERT_TRUE(op);
  EXPECT_THAT(messages, ::testing::IsEmpty());
  EXPECT_EQ(op->getName(), original->getName());
  // The properties are the parsed operation's, and the other key is the only
  // discardable attribute.
  EXPECT_EQ(op->getPropertiesAsAttribute(),
            original->getPropertiesAsAttribute());
  // A size of exactly one also catches a property key left behind among the discardable
  // attributes, which comparing the properties alone would not show.
  ASSERT_EQ(op->getDiscardableAttrDictionary().size(), 1u);
  EXPECT_EQ(op->getDiscardableAttr("kordo_test.note"), b.getStringAttr("kept"));
  EXPECT_TRUE(succeeded(mlir::verify(op)));
}

using GenericBuilderDeathTest = GenericBuilderTest;

TEST_P(GenericBuilderDeathTest, WrongKindStopsWithNothingBefore) {
  const GenericCase &c = GetParam();
  Attribute wrong = parseAttribute(c.wrongKind, &ctx);
  ASSERT_TRUE(wrong) << c.wrongKind;
  // Replaces the right value that SetUp copied, or adds the key if the parsed operation left the
  // property unset. The other attributes stay right, so only this conversion can fail.
  attributes.set(c.property, wrong);
  // An MLIRContext may start worker threads, and forking a threaded process can hang the child.
  // The threadsafe style starts the binary anew and runs this test again from SetUp up to
  // EXPECT_DEATH.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // No handler is registered in the child: a diagnostic would be printed to
  // the same stream ahead of the fatal message.
  EXPECT_DEATH(create(attributes),
               ::testing::StartsWith(
                   "LLVM ERROR: Property conversion failed.\n"));
}

/// The cases of the operations with properties.
std::vector<GenericCase> casesWithProperties() {
  std::vector<GenericCase> cases;
  // Drops the five rows without a property, truncf and nbarrier_wait among them, and leaves 15 of
  // 20. The death test hands wrongKind to parseAttribute as text, so a row with nulls must not get
  // through.
  for (const GenericCase &c : kCases)
    if (c.property)
      cases.push_back(c);
  return cases;
}

std::string caseName(const ::testing::TestParamInfo<GenericCase> &info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(AllOps, GenericBuilderTest,
                         ::testing::ValuesIn(kCases), caseName);
// The alias gives this suite its own name, so it can run over fewer rows than GenericBuilderTest,
// and the DeathTest ending makes GoogleTest run it ahead of the ordinary suites.
INSTANTIATE_TEST_SUITE_P(OpsWithProperties, GenericBuilderDeathTest,
                         ::testing::ValuesIn(casesWithProperties()),
                         caseName);

} // namespace
