//===- SyncOpsCases.cpp - benchmark cases of the barriers and the fence ---===//
//
// The fence and the barrier operations beside gpu.barrier. The harness
// gives both sides of a case the same result, so kordo.init_nbarrier, which
// has one, is set beside arith.addi, of its operand shape (two i8 values,
// one result).
//
//===----------------------------------------------------------------------===//
#include "IRCases.h"

using kordo_bench::IRCase;

namespace {

constexpr const char *kArgs = "%a: i8, %b: i8, %bar: !kordo.nbarrier";

const IRCase kCases[] = {
    {"fence",
     kArgs,
     false,
     {"kordo.fence", nullptr,
      "kordo.fence memory_kind = slm, fence_scope = workgroup"},
     {"gpu.barrier", nullptr, "gpu.barrier"}},
    {"alloc_nbarrier",
     kArgs,
     false,
     {"kordo.alloc_nbarrier", nullptr, "kordo.alloc_nbarrier 16"},
     {"gpu.barrier", nullptr, "gpu.barrier"}},
    {"nbarrier_arrive",
     kArgs,
     false,
     {"kordo.nbarrier_arrive", nullptr,
      "kordo.nbarrier_arrive %bar : !kordo.nbarrier"},
     {"gpu.barrier", nullptr, "gpu.barrier"}},
    {"nbarrier_wait",
     kArgs,
     false,
     {"kordo.nbarrier_wait", nullptr,
      "kordo.nbarrier_wait %bar : !kordo.nbarrier"},
     {"gpu.barrier", nullptr, "gpu.barrier"}},
    {"init_nbarrier",
     kArgs,
     true,
     {"kordo.init_nbarrier", nullptr,
      "kordo.init_nbarrier %a, %b : i8, i8 -> !kordo.nbarrier"},
     {"arith.addi", nullptr, "arith.addi %a, %b : i8"}},
};

} // namespace

llvm::ArrayRef<IRCase> kordo_bench::syncOpsCases() { return kCases; }
