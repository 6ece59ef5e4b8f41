//===- SyncOpsCases.cpp - benchmark cases of the barriers and the fence ---===//
//
// The fence and the barrier operations beside gpu.barrier, and each again
// beside a peer that has what it has: the fence and the barrier allocation,
// which take no operand and carry properties, beside gpu.printf of a format
// alone (`_vs_printf`); the arrival and the wait, which take the barrier and
// give nothing, beside memref.dealloc (`_vs_dealloc`). The harness gives both
// sides of a case the same result, so kordo.init_nbarrier, which has one, is
// set beside arith.addi, of its operand shape (two i8 values, one result).
//
//===----------------------------------------------------------------------===//
#include "IRCases.h"

using kordo_bench::IRCase;

namespace {

constexpr const char *kArgs =
    "%a: i8, %b: i8, %bar: !kordo.nbarrier, %m: memref<4xf32>";

const IRCase kCases[] = {
    {"fence",
     kArgs,
     false,
     {"kordo.fence", nullptr,
      "kordo.fence memory_kind = slm, fence_scope = workgroup"},
     {"gpu.barrier", nullptr, "gpu.barrier"}},
    {"fence_vs_printf",
     kArgs,
     false,
     {"kordo.fence", nullptr,
      "kordo.fence memory_kind = slm, fence_scope = workgroup"},
     {"gpu.printf", nullptr, "gpu.printf \"x\""}},
    {"alloc_nbarrier",
     kArgs,
     false,
     {"kordo.alloc_nbarrier", nullptr, "kordo.alloc_nbarrier 16"},
     {"gpu.barrier", nullptr, "gpu.barrier"}},
    {"alloc_nbarrier_vs_printf",
     kArgs,
     false,
     {"kordo.alloc_nbarrier", nullptr, "kordo.alloc_nbarrier 16"},
     {"gpu.printf", nullptr, "gpu.printf \"x\""}},
    {"nbarrier_arrive",
     kArgs,
     false,
     {"kordo.nbarrier_arrive", nullptr,
      "kordo.nbarrier_arrive %bar : !kordo.nbarrier"},
     {"gpu.barrier", nullptr, "gpu.barrier"}},
    {"nbarrier_arrive_vs_dealloc",
     kArgs,
     false,
     {"kordo.nbarrier_arrive", nullptr,
      "kordo.nbarrier_arrive %bar : !kordo.nbarrier"},
     {"memref.dealloc", nullptr, "memref.dealloc %m : memref<4xf32>"}},
    {"nbarrier_wait",
     kArgs,
     false,
     {"kordo.nbarrier_wait", nullptr,
      "kordo.nbarrier_wait %bar : !kordo.nbarrier"},
     {"gpu.barrier", nullptr, "gpu.barrier"}},
    {"nbarrier_wait_vs_dealloc",
     kArgs,
     false,
     {"kordo.nbarrier_wait", nullptr,
      "kordo.nbarrier_wait %bar : !kordo.nbarrier"},
     {"memref.dealloc", nullptr, "memref.dealloc %m : memref<4xf32>"}},
    {"init_nbarrier",
     kArgs,
     true,
     {"kordo.init_nbarrier", nullptr,
      "kordo.init_nbarrier %a, %b : i8, i8 -> !kordo.nbarrier"},
     {"arith.addi", nullptr, "arith.addi %a, %b : i8"}},
};

} // namespace

llvm::ArrayRef<IRCase> kordo_bench::syncOpsCases() { return kCases; }
