//===- BlockOpsCases.cpp - benchmark cases of the descriptor ops ----------===//
#include "IRCases.h"

using kordo_bench::IRCase;

namespace {

constexpr const char *kArgs =
    "%m: memref<64x64xf16>, %i: index, %j: index, %v: vector<8x16xf16>, "
    "%a: ui64, %h: index";

constexpr const char *kTdesc =
    "%t = kordo.create_nd_tdesc %m : memref<64x64xf16> -> "
    "!kordo.tensor_desc<8x16xf16>";

const IRCase kCases[] = {
    {"load_nd",
     kArgs,
     true,
     {"kordo.load_nd", kTdesc,
      "kordo.load_nd %t[%i, %j] : !kordo.tensor_desc<8x16xf16> -> "
      "vector<8x16xf16>"},
     {"vector.load", nullptr,
      "vector.load %m[%i, %j] : memref<64x64xf16>, vector<8x16xf16>"}},
    {"load_nd_props",
     kArgs,
     true,
     {"kordo.load_nd", kTdesc,
      "kordo.load_nd %t[%i, %j] <{l1_hint = #kordo.cache_hint<cached>, "
      "l2_hint = #kordo.cache_hint<uncached>}> : "
      "!kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>"},
     {"vector.load", nullptr,
      "vector.load %m[%i, %j] {alignment = 16 : i64, nontemporal = true} : "
      "memref<64x64xf16>, vector<8x16xf16>"}},
    {"load_nd_layout",
     kArgs,
     true,
     {"kordo.load_nd", kTdesc,
      "kordo.load_nd %t[%i, %j] <{layout = #kordo.layout<inst_data = [8, "
      "16], lane_layout = [1, 16], lane_data = [1, 1]>}> : "
      "!kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>"},
     {"vector.load", nullptr,
      "vector.load %m[%i, %j] {alignment = 16 : i64, nontemporal = true} : "
      "memref<64x64xf16>, vector<8x16xf16>"}},
    {"store_nd",
     kArgs,
     false,
     {"kordo.store_nd", kTdesc,
      "kordo.store_nd %v, %t[%i, %j] : vector<8x16xf16>, "
      "!kordo.tensor_desc<8x16xf16>"},
     {"vector.store", nullptr,
      "vector.store %v, %m[%i, %j] : memref<64x64xf16>, vector<8x16xf16>"}},
    {"prefetch_nd",
     kArgs,
     false,
     {"kordo.prefetch_nd", kTdesc,
      "kordo.prefetch_nd %t[%i, %j] : !kordo.tensor_desc<8x16xf16>"},
     {"memref.prefetch", nullptr,
      "memref.prefetch %m[%i, %j], read, locality<3>, data : "
      "memref<64x64xf16>"}},
    {"create_nd_tdesc",
     kArgs,
     true,
     {"kordo.create_nd_tdesc", nullptr,
      "kordo.create_nd_tdesc %m : memref<64x64xf16> -> "
      "!kordo.tensor_desc<8x16xf16>"},
     {"memref.reinterpret_cast", nullptr,
      "memref.reinterpret_cast %m to offset: [0], sizes: [8, 16], strides: "
      "[64, 1] : memref<64x64xf16> to memref<8x16xf16, strided<[64, 1]>>"}},
    {"create_nd_tdesc_dyn",
     kArgs,
     true,
     {"kordo.create_nd_tdesc", nullptr,
      "kordo.create_nd_tdesc %a, shape : [%h, 64], strides : [64, 1] : ui64 "
      "-> !kordo.tensor_desc<8x16xf16>"},
     {"memref.reinterpret_cast", nullptr,
      "memref.reinterpret_cast %m to offset: [0], sizes: [%h, 64], strides: "
      "[64, 1] : memref<64x64xf16> to memref<?x64xf16, strided<[64, 1]>>"}},
};

} // namespace

llvm::ArrayRef<IRCase> kordo_bench::blockOpsCases() { return kCases; }
