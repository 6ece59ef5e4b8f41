//===- MatrixOpsCases.cpp - benchmark cases of the matrix ops ---===//
#include "IRCases.h"

using kordo_bench::IRCase;

namespace {

constexpr const char *kArgs =
    "%a: vector<8x16xf16>, %b: vector<16x16xf16>, %c: vector<8x16xf32>, "
    "%ma: vector<8x32xf8E4M3FN>, %mb: vector<32x16xf8E4M3FN>, "
    "%sa: vector<8x1xf8E8M0FNU>, %sb: vector<1x16xf8E8M0FNU>, "
    "%v: vector<32x64xf32>";

// C += A x B over the same A, B and C as dpas.
constexpr const char *kContract =
    "vector.contract {indexing_maps = [affine_map<(m, n, k) -> (m, k)>, "
    "affine_map<(m, n, k) -> (k, n)>, affine_map<(m, n, k) -> (m, n)>], "
    "iterator_types = [\"parallel\", \"parallel\", \"reduction\"], kind = "
    "#vector.kind<add>} %a, %b, %c : vector<8x16xf16>, vector<16x16xf16> "
    "into vector<8x16xf32>";

// The same over the A, B and C of dpas_mx: no upstream contraction takes
// block scales.
constexpr const char *kContractF8 =
    "vector.contract {indexing_maps = [affine_map<(m, n, k) -> (m, k)>, "
    "affine_map<(m, n, k) -> (k, n)>, affine_map<(m, n, k) -> (m, n)>], "
    "iterator_types = [\"parallel\", \"parallel\", \"reduction\"], kind = "
    "#vector.kind<add>} %ma, %mb, %c : vector<8x32xf8E4M3FN>, "
    "vector<32x16xf8E4M3FN> into vector<8x16xf32>";

const IRCase kCases[] = {
    {"dpas",
     kArgs,
     true,
     {"kordo.dpas", nullptr,
      "kordo.dpas %a, %b, %c : vector<8x16xf16>, vector<16x16xf16>, "
      "vector<8x16xf32> -> vector<8x16xf32>"},
     {"vector.contract", nullptr, kContract}},
    {"dpas_layout",
     kArgs,
     true,
     {"kordo.dpas", nullptr,
      "kordo.dpas %a, %b, %c {layout_a = #kordo.layout<lane_layout = [1, "
      "16], lane_data = [1, 1]>, layout_b = #kordo.layout<lane_layout = [1, "
      "16], lane_data = [2, 1]>, layout_cd = #kordo.layout<lane_layout = [1, "
      "16], lane_data = [1, 1]>} : vector<8x16xf16>, vector<16x16xf16>, "
      "vector<8x16xf32> -> vector<8x16xf32>"},
     {"vector.contract", nullptr, kContract}},
    {"dpas_mx",
     kArgs,
     true,
     {"kordo.dpas_mx", nullptr,
      "kordo.dpas_mx %ma, %mb, %c scale_a = %sa scale_b = %sb : "
      "(vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<8x16xf32>, "
      "vector<8x1xf8E8M0FNU>, vector<1x16xf8E8M0FNU>) -> vector<8x16xf32>"},
     {"vector.contract", nullptr, kContractF8}},
    {"truncf",
     kArgs,
     true,
     {"kordo.truncf", nullptr,
      "kordo.truncf %v : vector<32x64xf32> -> vector<32x64xf16>"},
     {"arith.truncf", nullptr,
      "arith.truncf %v : vector<32x64xf32> to vector<32x64xf16>"}},
    // No upstream cast keeps the type or takes layouts: the nearest is a
    // one-operand cast of the same vector to the same shape with two
    // properties set.
    {"convert_layout",
     kArgs,
     true,
     {"kordo.convert_layout", nullptr,
      "kordo.convert_layout %v <{input_layout = #kordo.layout<sg_layout = "
      "[2, 4], sg_data = [16, 16]>, target_layout = #kordo.layout<sg_layout "
      "= [4, 2], sg_data = [8, 32]>}> : vector<32x64xf32>"},
     {"arith.truncf", nullptr,
      "arith.truncf %v to_nearest_even fastmath<contract> : "
      "vector<32x64xf32> to vector<32x64xf16>"}},
};

} // namespace

llvm::ArrayRef<IRCase> kordo_bench::matrixOpsCases() { return kCases; }
