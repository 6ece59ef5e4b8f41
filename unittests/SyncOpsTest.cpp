//===- SyncOpsTest.cpp - named barriers and the fence -----------*- C++ -*-===//
#include "Kordo/IR/Kordo.h"
#include "TestSupport.h"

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

// Exercises the barrier operations and the fence of the kordo dialect through their C++ interface:
// registration, builders, accessors, verification, printing and the reading of properties from
// bytecode. The fixture builds a context, a module and a test function whose block arguments, two
// i8 values and one barrier, serve as operands. GoogleTest constructs the fixture anew for every
// test, so nothing carries over between tests. Within a test order does matter, since operations
// are changed in place and later checks rely on the state left behind. Diagnostics are captured as
// lists of strings and compared exactly, so their wording, number and order are all part of what
// is tested.
class SyncOpsTest : public ::testing::Test {
protected:
  SyncOpsTest() : builder(&ctx), loc(UnknownLoc::get(&ctx)) {
    // Must come before NbarrierType::get and before any kordo operation is built, because MLIR can
    // create a dialect's types and operations only once that dialect is loaded in the context. The
    // builtin dialect is always present, which is why loc can be made in the initializer list.
    ctx.loadDialect<KordoDialect, func::FuncDialect>();
    module = ModuleOp::create(loc);
    barrierTy = NbarrierType::get(&ctx);
    // The argument order set here is what the indices below depend on: 0 and 1 are the i8 values,
    // 2 is the barrier.
    Block *body =
        addTestFunction(*module, builder,
                        {builder.getI8Type(), builder.getI8Type(), barrierTy});
    a = body->getArgument(0);
    b = body->getArgument(1);
    barrier = body->getArgument(2);
  }

  // Declared first so that it is constructed before builder and loc, which use it, and destroyed
  // last, after module has erased its operations.
  MLIRContext ctx;
  OpBuilder builder;
  Location loc;
  OwningOpRef<ModuleOp> module;
  Type barrierTy;
  // Plain handles to the block arguments; they own nothing and are valid only as long as the
  // function in module exists.
  Value a, b, barrier;
};

TEST_F(SyncOpsTest, Registration) {
  struct Expected {
    StringRef name;
    // In the order of registration, since the vectors are compared element by element. For the
    // fence that is scope before kind, the reverse of the printed order.
    std::vector<StringRef> attrs;
  };
  for (const Expected &e :
       {Expected{"kordo.alloc_nbarrier", {"nbarrier_num"}},
        Expected{"kordo.init_nbarrier", {}},
        Expected{"kordo.nbarrier_arrive", {}},
        Expected{"kordo.nbarrier_wait", {}},
        Expected{"kordo.fence", {"fence_scope", "memory_kind"}}}) {
    std::optional<RegisteredOperationName> info =
        RegisteredOperationName::lookup(e.name, &ctx);
    // An assertion, not an expectation, because the following lines dereference info.
    ASSERT_TRUE(info.has_value()) << e.name.str();
    EXPECT_EQ(attributeNames(*info), e.attrs) << e.name.str();
    // Bytecode where there are properties, and nothing that would let a pass
    // erase or move the operation.
    EXPECT_EQ(info->hasInterface<BytecodeOpInterface>(), !e.attrs.empty());
    EXPECT_FALSE(info->hasInterface<MemoryEffectOpInterface>());
    EXPECT_FALSE(info->hasInterface<ConditionallySpeculatable>());
    EXPECT_FALSE(info->hasInterface<AnchorLayoutInterface>());
  }
  // Dereferenced without a check: the loop above has already ended the test if this name, or
  // kordo.fence below, is not registered.
  auto init = *RegisteredOperationName::lookup("kordo.init_nbarrier", &ctx);
  EXPECT_TRUE(init.hasTrait<OpTrait::NOperands<2>::Impl>());
  EXPECT_TRUE(init.hasTrait<OpTrait::OneTypedResult<NbarrierType>::Impl>());
  auto fence = *RegisteredOperationName::lookup("kordo.fence", &ctx);
  EXPECT_TRUE(fence.hasTrait<OpTrait::ZeroOperands>());
}

TEST_F(SyncOpsTest, AllocNbarrier) {
  // Carries loc itself, so creates through it take no location argument. It begins at the
  // insertion point that builder has now.
  ImplicitLocOpBuilder implicit(loc, builder);
  auto byValue = AllocNbarrierOp::create(builder, loc, uint64_t(16));
  auto byAttr =
      AllocNbarrierOp::create(implicit, builder.getI64IntegerAttr(16));
  EXPECT_TRUE(succeeded(mlir::verify(byValue)));
  // Attributes are uniqued in the context, so the number 16 and a ready-made i64 attribute of 16
  // end up as the same property.
  EXPECT_TRUE(byValue.getProperties() == byAttr.getProperties());

  // The number is 64 bits without sign: all ones is -1 as an attribute.
  auto allOnes = AllocNbarrierOp::create(builder, loc, UINT64_MAX);
  EXPECT_EQ(allOnes.getNbarrierNumAttr(), builder.getI64IntegerAttr(-1));
  EXPECT_EQ(allOnes.getNbarrierNum(), UINT64_MAX);
  allOnes.setNbarrierNum(3);
  EXPECT_EQ(allOnes.getNbarrierNumAttr(), builder.getI64IntegerAttr(3));
  EXPECT_EQ(printAssumingVerified(allOnes), "kordo.alloc_nbarrier 3");

  // A value of another kind clears the property.
  allOnes->setInherentAttr(allOnes.getNbarrierNumAttrName(),
                           builder.getStringAttr("3"));
  // The property can hold only an IntegerAttr, so the string "3" is dropped, not converted. From
  // here on allOnes has no number, and the adaptor check further down needs it in that state.
  EXPECT_FALSE(allOnes.getProperties().nbarrier_num);
  EXPECT_EQ(verifyMessages(allOnes),
            std::vector<std::string>{
                "'kordo.alloc_nbarrier' op requires attribute 'nbarrier_num'"});
  // Printed anyway, it shows the missing number instead of failing.
  EXPECT_EQ(printAssumingVerified(allOnes),
            "kordo.alloc_nbarrier <<NULL ATTRIBUTE>>");

  // The adaptor checks presence, then the integer type.
  auto wide = AllocNbarrierOp::create(builder, loc, TypeRange{},
                                      builder.getI32IntegerAttr(16));
  // The i32 attribute in wide was accepted when built, because the property takes an integer
  // attribute of any width; only verification rejects it. The third call must succeed silently,
  // which leaves exactly two messages, in call order.
  std::vector<std::string> messages = diagnosticsOf(ctx, [&] {
    EXPECT_TRUE(failed(AllocNbarrierOp::Adaptor(allOnes).verify(loc)));
    EXPECT_TRUE(failed(AllocNbarrierOp::Adaptor(wide).verify(loc)));
    EXPECT_TRUE(succeeded(AllocNbarrierOp::Adaptor(byAttr).verify(loc)));
  });
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "'kordo.alloc_nbarrier' op requires attribute "
                          "'nbarrier_num'",
                          "'kordo.alloc_nbarrier' op attribute 'nbarrier_num' "
                          "failed to satisfy constraint: 64-bit signless "
                          "integer attribute"}));
  // The operation's verifier must give the same text as the adaptor did. This has to run before
  // messages is reused for the bytecode cases.
  EXPECT_EQ(verifyMessages(wide), std::vector<std::string>{messages[1]});

  // A result type given to the builder: see expectWrongResultCount.
  expectWrongResultCount(
      [&] {
        return AllocNbarrierOp::create(builder, loc, TypeRange{barrierTy},
                                       uint64_t(1));
      },
      "'kordo.alloc_nbarrier' op requires zero results");

  // Bytecode: one required integer attribute.
  for (Attribute stored : {Attribute(builder.getI64IntegerAttr(7)),
                           Attribute(builder.getStringAttr("7"))}) {
    FakeBytecodeReader reader(&ctx, 6, {stored});
    // No operation is created: readProperties fills property storage held by state, and the
    // success branch looks at it there.
    OperationState state(loc, AllocNbarrierOp::getOperationName());
    messages = diagnosticsOf(ctx, [&] {
      // Success is expected for the integer 7 and failure for the string "7".
      EXPECT_EQ(succeeded(AllocNbarrierOp::readProperties(reader, state)),
                isa<IntegerAttr>(stored));
    });
    if (isa<IntegerAttr>(stored))
      EXPECT_EQ(state.getRawProperties()
                    .as<AllocNbarrierOp::Properties *>()
                    ->nbarrier_num,
                stored);
    else
      EXPECT_EQ(messages, std::vector<std::string>{
                              "expected mlir::IntegerAttr, but got: \"7\""});
  }
}

TEST_F(SyncOpsTest, BarrierValues) {
  ImplicitLocOpBuilder implicit(loc, builder);
  auto init = InitNbarrierOp::create(builder, loc, barrierTy, a, b);
  // The operands are swapped compared with init, so the check of getFirstValue below shows that
  // this overload also keeps the order given.
  auto initRange = InitNbarrierOp::create(implicit, TypeRange{barrierTy}, b, a);
  for (InitNbarrierOp op : {init, initRange}) {
    EXPECT_TRUE(succeeded(mlir::verify(op)));
    EXPECT_EQ(op.getResult().getType(), barrierTy);
  }
  EXPECT_EQ(init.getFirstValue(), a);
  EXPECT_EQ(init.getSecondValue(), b);
  EXPECT_EQ(initRange.getFirstValue(), b);
  // The caller gives the result type; another one is reported.
  auto notBarrier = InitNbarrierOp::create(builder, loc, a.getType(), a, b);
  // The builder accepts the i8 result type without complaint; the mismatch appears only on
  // verification.
  EXPECT_EQ(verifyMessages(notBarrier),
            std::vector<std::string>{
                "'kordo.init_nbarrier' op result #0 must be !kordo.nbarrier a "
                "custom Kordo type representing a barrier., but got 'i8'"});

  // An operation with a single result converts to that result, so init can be passed where a Value
  // is expected.
  auto arrive = NbarrierArriveOp::create(builder, loc, init);
  auto wait = NbarrierWaitOp::create(implicit, init);
  EXPECT_EQ(arrive.getBarrier(), init.getResult());
  EXPECT_EQ(wait.getBarrier(), init.getResult());
  EXPECT_TRUE(succeeded(mlir::verify(arrive)));
  EXPECT_TRUE(succeeded(mlir::verify(wait)));
  expectWrongResultCount(
      [&] {
        return NbarrierWaitOp::create(builder, loc, TypeRange{barrierTy},
                                      barrier);
      },
      "'kordo.nbarrier_wait' op requires zero results");
  // Every operand is just a Value in C++, so an i8 compiles here and is caught by the verifier,
  // which names the operand by its index.
  auto arriveOnInt = NbarrierArriveOp::create(builder, loc, a);
  EXPECT_EQ(verifyMessages(arriveOnInt),
            std::vector<std::string>{
                "'kordo.nbarrier_arrive' op operand #0 must be !kordo.nbarrier "
                "a custom Kordo type representing a barrier., but got 'i8'"});

  // Without properties: any attribute stays discardable, and the registered
  // conversion refuses (with the framework's words).
  auto generic = NbarrierArriveOp::create(
      builder, loc, TypeRange{}, ValueRange{barrier},
      {builder.getNamedAttr("tag", builder.getUnitAttr())});
  EXPECT_TRUE(generic->getDiscardableAttr("tag"));
  // The attribute is null even though "tag" is set, since discardable attributes are not part of
  // the properties.
  EXPECT_FALSE(generic->getPropertiesAsAttribute());
  for (Operation *op : {init.getOperation(), wait.getOperation()}) {
    std::vector<std::string> messages = diagnosticsOf(ctx, [&] {
      // Called through the registered name, as generic code would do it. Even an empty dictionary
      // is refused.
      EXPECT_TRUE(failed(op->getName().setOpPropertiesFromAttribute(
          op->getName(), op->getPropertiesStorage(), DictionaryAttr::get(&ctx),
          [&]() { return emitError(loc); })));
    });
    EXPECT_EQ(messages, std::vector<std::string>{
                            "this operation does not support properties"});
  }
}

TEST_F(SyncOpsTest, Fence) {
  auto slm = MemorySpaceAttr::get(&ctx, MemorySpace::SLM);
  auto gpu = FenceScopeAttr::get(&ctx, FenceScope::GPU);
  ImplicitLocOpBuilder implicit(loc, builder);
  auto byValue =
      FenceOp::create(builder, loc, MemorySpace::SLM, FenceScope::GPU);
  auto byAttr = FenceOp::create(implicit, slm, gpu);
  EXPECT_TRUE(succeeded(mlir::verify(byValue)));
  EXPECT_TRUE(byValue.getProperties() == byAttr.getProperties());
  EXPECT_EQ(printAssumingVerified(byValue),
            "kordo.fence memory_kind = slm, fence_scope = gpu");
  // Compared before the setters below change byValue; byAttr keeps slm and gpu.
  EXPECT_EQ(printAssumingVerified(byAttr), printAssumingVerified(byValue));
  EXPECT_EQ(byValue.getMemoryKind(), MemorySpace::SLM);
  byValue.setMemoryKind(MemorySpace::Global);
  byValue.setFenceScope(FenceScope::Workgroup);
  EXPECT_EQ(printAssumingVerified(byValue),
            "kordo.fence memory_kind = global, fence_scope = workgroup");

  // Presence is tested scope first, by the verifier and the adaptor; an
  // operation lacking a property still prints.
  auto none =
      FenceOp::create(builder, loc, MemorySpaceAttr(), FenceScopeAttr());
  auto scopeOnly = FenceOp::create(builder, loc, MemorySpaceAttr(), gpu);
  auto kindOnly = FenceOp::create(builder, loc, slm, FenceScopeAttr());
  const std::string scope = "'kordo.fence' op requires attribute 'fence_scope'";
  const std::string kind = "'kordo.fence' op requires attribute 'memory_kind'";
  // Both properties are missing, yet one message is expected: verification stops at the first
  // failure.
  EXPECT_EQ(verifyMessages(none), std::vector<std::string>{scope});
  EXPECT_EQ(verifyMessages(scopeOnly), std::vector<std::string>{kind});
  EXPECT_EQ(verifyMessages(kindOnly), std::vector<std::string>{scope});
  std::vector<std::string> messages = diagnosticsOf(ctx, [&] {
    EXPECT_TRUE(failed(FenceOp::Adaptor(none).verify(loc)));
    EXPECT_TRUE(failed(FenceOp::Adaptor(scopeOnly).verify(loc)));
  });
  EXPECT_EQ(messages, (std::vector<std::string>{scope, kind}));
  EXPECT_EQ(printAssumingVerified(none),
            "kordo.fence memory_kind = <<NULL ATTRIBUTE>>, "
            "fence_scope = <<NULL ATTRIBUTE>>");
  EXPECT_EQ(printAssumingVerified(kindOnly),
            "kordo.fence memory_kind = slm, fence_scope = <<NULL ATTRIBUTE>>");

  // The two descriptions, as the attribute dictionary's check prints them.
  NamedAttrList attrs;
  // An i64 is no memory space, so this fails although fence_scope is absent as well: the check
  // looks at the attributes that are present and does not demand the others.
  attrs.append("memory_kind", builder.getI64IntegerAttr(1));
  messages = diagnosticsOf(ctx, [&] {
    EXPECT_TRUE(failed(FenceOp::verifyInherentAttrs(
        byAttr->getName(), attrs, [&]() { return emitError(loc); })));
    // The bad memory_kind is still in the list, but the second message is about fence_scope. So
    // the scope is checked first, and the check ends there.
    attrs.append("fence_scope", slm);
    EXPECT_TRUE(failed(FenceOp::verifyInherentAttrs(
        byAttr->getName(), attrs, [&]() { return emitError(loc); })));
  });
  // Line breaks and indentation inside the descriptions count too; reflowing either description
  // changes these strings.
  EXPECT_EQ(messages,
            (std::vector<std::string>{
                "attribute 'memory_kind' failed to satisfy constraint: "
                "Describe the location of data described by a `TensorDesc`:\n"
                "                 Global device memory (`Global`) or Shared "
                "local memory (`SLM`).",
                "attribute 'fence_scope' failed to satisfy constraint: "
                "Describes the scope of fence.\n"
                "                    \"workgroup\" means that the scope is "
                "within each work group.\n"
                "                    \"gpu\" means the scope is across work "
                "groups within the gpu."}));

  // Bytecode: the scope, then the memory kind, each of its own kind.
  struct Read {
    std::deque<Attribute> attrs;
    // Empty when the read is expected to succeed.
    const char *message;
  };
  // With {slm, slm} the scope is refused at once; with {gpu, gpu} the scope passes and the kind is
  // refused; with {gpu} the attributes run out before the kind is read.
  const Read reads[] = {
      {{gpu, slm}, ""},
      {{slm, slm},
       "expected mlir::kordo::FenceScopeAttr, but got: "
       "#kordo<memory_space slm>"},
      {{gpu, gpu},
       "expected mlir::kordo::MemorySpaceAttr, but got: "
       "#kordo<fence_scope gpu>"},
      {{gpu}, "attribute missing"},
  };
  for (const Read &r : reads) {
    FakeBytecodeReader reader(&ctx, 6, r.attrs);
    OperationState state(loc, FenceOp::getOperationName());
    messages = diagnosticsOf(ctx, [&] {
      EXPECT_EQ(succeeded(FenceOp::readProperties(reader, state)), !*r.message);
    });
    // Failing rows stop here, because their properties may be unset or only partly filled.
    if (*r.message) {
      EXPECT_EQ(messages, std::vector<std::string>{r.message});
      continue;
    }
    auto &props = *state.getRawProperties().as<FenceOp::Properties *>();
    EXPECT_EQ(props.fence_scope, gpu);
    EXPECT_EQ(props.memory_kind, slm);
  }

  // The lenient conversion reads the scope first.
  FenceOp::Properties props;
  messages = diagnosticsOf(ctx, [&] {
    EXPECT_TRUE(failed(FenceOp::setPropertiesFromAttr(
        props,
        DictionaryAttr::get(&ctx, {builder.getNamedAttr("fence_scope", gpu),
                                   builder.getNamedAttr("memory_kind", gpu)}),
        [&]() { return emitError(loc); })));
  });
  EXPECT_EQ(messages, std::vector<std::string>{
                          "Invalid attribute `memory_kind` in property "
                          "conversion: #kordo<fence_scope gpu>"});
  // The scope stays stored after the failure: the conversion writes each property as it goes and
  // does not roll back, so props can be half filled when it fails.
  EXPECT_EQ(props.fence_scope, gpu);
}

} // namespace
