//===- SharedMemOpsCases.cpp - benchmark cases of the shared-memory ops ---===//
//
// The matrix accesses beside vector.load and vector.store on the same
// workgroup-memory buffer. The descriptor beside memref.view, which also
// gives a raw shared buffer a typed shape, takes no properties and checks
// the source's memory space, like kordo.create_mem_desc;
// memref.reinterpret_cast would add three static lists and their segment
// counts to every phase of the upstream side.
//
//===----------------------------------------------------------------------===//
#include "IRCases.h"

using kordo_bench::IRCase;

namespace {

// Workgroup memory as it is most often written, the builtin address space 3.
#define KORDO_SHARED(shape) "memref<" shape ", 3>"

constexpr const char *kArgs =
    "%s: " KORDO_SHARED("64x64xf16") ", %raw: " KORDO_SHARED(
        "8192xi8") ", %i: index, %j: index, %v: vector<8x16xf16>";

constexpr const char *kMemDesc =
    "%md = kordo.create_mem_desc %s : " KORDO_SHARED(
        "64x64xf16") " -> !kordo.mem_desc<64x64xf16>";

const IRCase kCases[] = {
    {"load_matrix",
     kArgs,
     true,
     {"kordo.load_matrix", kMemDesc,
      "kordo.load_matrix %md[%i, %j] : !kordo.mem_desc<64x64xf16>, index, "
      "index -> vector<8x16xf16>"},
     {"vector.load", nullptr,
      "vector.load %s[%i, %j] : " KORDO_SHARED(
          "64x64xf16") ", vector<8x16xf16>"}},
    {"load_matrix_layout",
     kArgs,
     true,
     {"kordo.load_matrix", kMemDesc,
      "kordo.load_matrix %md[%i, %j] <{layout = #kordo.layout<lane_layout = "
      "[1, 16], lane_data = [1, 1]>}>: !kordo.mem_desc<64x64xf16>, index, "
      "index -> vector<8x16xf16>"},
     {"vector.load", nullptr,
      "vector.load %s[%i, %j] {alignment = 16 : i64, nontemporal = true} "
      ": " KORDO_SHARED("64x64xf16") ", vector<8x16xf16>"}},
    {"store_matrix",
     kArgs,
     false,
     {"kordo.store_matrix", kMemDesc,
      "kordo.store_matrix %v, %md[%i, %j] : vector<8x16xf16>, "
      "!kordo.mem_desc<64x64xf16>, index, index"},
     {"vector.store", nullptr,
      "vector.store %v, %s[%i, %j] : " KORDO_SHARED(
          "64x64xf16") ", vector<8x16xf16>"}},
    {"create_mem_desc",
     kArgs,
     true,
     {"kordo.create_mem_desc", nullptr,
      "kordo.create_mem_desc %raw : " KORDO_SHARED(
          "8192xi8") " -> !kordo.mem_desc<64x64xf16>"},
     {"memref.view", nullptr,
      "memref.view %raw[%i][] : " KORDO_SHARED("8192xi8") " to " KORDO_SHARED(
          "64x64xf16")}},
};

} // namespace

llvm::ArrayRef<IRCase> kordo_bench::sharedMemOpsCases() { return kCases; }
