//===- BlockOpsCases.cpp - benchmark cases of the descriptor ops ----------===//
#include "IRCases.h"

#include "Kordo/IR/KordoLayout.h"

#include <string>

using kordo_bench::IRCase;

namespace {

// Signature text that buildModule pastes between the parentheses of `func.func @bench(...)` for
// every case of this table, so the names here are the ones the bodies may use. A case need not use
// them all: %v feeds the stores, %a and %h the dynamic create case, and %s only the memref.cast of
// create_nd_tdesc_layout. The type of %s matches an 8x16 window of %m: rows of a 64x64 memref
// start 64 elements apart, hence strided<[64, 1]>.
constexpr const char *kArgs =
    "%m: memref<64x64xf16>, %i: index, %j: index, %v: vector<8x16xf16>, "
    "%a: ui64, %h: index, %s: memref<8x16xf16, strided<[64, 1]>>";

// A prologue: buildModule emits it once, ahead of the N copies of the body, so one descriptor is
// shared by all of them and its creation is not repeated per operation. The bodies refer to it as
// %t, so that name has to stay in step with them.
constexpr const char *kTdesc =
    "%t = kordo.create_nd_tdesc %m : memref<64x64xf16> -> "
    "!kordo.tensor_desc<8x16xf16>";

// Descriptors that carry a layout, as real kernels write them, beside a
// memref of the same rank that carries a strided layout.
#define KORDO_LANE_LAYOUT                                                      \
  "#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>"
// Removing dim 0 of the rank-3 layout leaves lane_layout [1, 16] and lane_data [1, 1], the same
// values as KORDO_LANE_LAYOUT. The slice cases thus differ from the plain layout cases in how the
// layout is spelled, not in the distribution it describes.
#define KORDO_SHALLOW_SLICE                                                    \
  "#kordo.slice<#kordo.layout<lane_layout = [1, 1, 16], lane_data = [1, 1, "   \
  "1]>, dims = [0]>"
// Four levels over a six-dimensional root, each removing its first dim.
#define KORDO_DEEP_SLICE                                                       \
  "#kordo.slice<#kordo.slice<#kordo.slice<#kordo.slice<#kordo.layout<"         \
  "lane_layout = [1, 1, 1, 1, 1, 16], lane_data = [1, 1, 1, 1, 1, 1]>, "       \
  "dims = [0]>, dims = [0]>, dims = [0]>, dims = [0]>"
// Relies on the joining of adjacent string literals, so `layout` must be a literal or a macro that
// expands to one; a const char * variable would not compile.
#define KORDO_TDESC_OF(layout) "!kordo.tensor_desc<8x16xf16, " layout ">"
#define KORDO_TDESC_LAYOUT KORDO_TDESC_OF(KORDO_LANE_LAYOUT)
// Has to agree with the result type of the subview in KORDO_SUBVIEW: static offsets [0, 0] need no
// offset in the type, and unit steps keep the source strides 64 and 1. With the offsets %i and %j,
// as in create_nd_tdesc_lists, the type needs `offset: ?` instead.
#define KORDO_STRIDED "memref<8x16xf16, strided<[64, 1]>>"
// The strided memref made once from %m, as the descriptor is: both sides
// then read from an operation's result.
#define KORDO_SUBVIEW                                                          \
  "%sv = memref.subview %m[0, 0] [8, 16] [1, 1] : memref<64x64xf16> "          \
  "to " KORDO_STRIDED

// Defines %t just as kTdesc does, but with the descriptor type given by the caller. The type
// spelled in the case's body must be the same one, or the module does not parse.
#define KORDO_CREATE_OF(type)                                                  \
  "%t = kordo.create_nd_tdesc %m : memref<64x64xf16> -> " type

/// A chain of `depth` slices over a rank-3 lane layout: the innermost
/// removes dim 0, the others nothing, so that every depth leaves a rank-2
/// layout that distributes 8x16.
std::string sliceChain(int64_t depth) {
  // The text is built from the outside in: depth - 1 openers, the innermost slice with its layout,
  // then depth - 1 closers. Depth 3 gives slice<slice<slice<layout, dims = [0]>, dims = []>, dims
  // = []>.
  std::string text;
  // Starts at 1 because the innermost slice, added below, already counts as one level; depth 1
  // therefore adds no wrapper.
  for (int64_t d = 1; d < depth; ++d)
    text += "#kordo.slice<";
  // Lane layout [1, 1, 16] loses its first entry here and becomes [1, 16], the rank of the 8x16
  // data.
  text += "#kordo.slice<#kordo.layout<lane_layout = [1, 1, 16], lane_data = "
          "[1, 1, 1]>, dims = [0]>";
  // Must run as often as the loop of openers, or the angle brackets do not balance.
  for (int64_t d = 1; d < depth; ++d)
    text += ", dims = []>";
  return text;
}

// Both sides of the chain case are aliases that every operation shares.
const std::string kChainAtLimit =
    "#chain = " + sliceChain(mlir::kordo::kMaxSliceDepth);
// kCases stores the c_str() of this string and of kChainAtLimit. Both must be defined above the
// table, since objects of one source file are initialized in order, and must stay unmodified for
// as long as the table is used.
const std::string kChainOfOne = "#chain = " + sliceChain(1);

// Shared by both sides of the chain case, so that their modules differ only in what #chain stands
// for. The alias comes from each side's preamble, which buildModule writes before the function.
constexpr const char *kLoadWithChain =
    "kordo.load_nd %t[%i, %j] <{layout = #chain}> : "
    "!kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>";

// Each entry gives the case name, the arguments, whether the operation has a result, the kordo
// side, the side it is compared with and, optionally, the phases to run. A side is its operation
// name, prologue, body and optional preamble. The result flag must match both bodies: when true,
// copy 0 is written as `%r0 = kordo.load_nd ...`, and naming a result of a store or prefetch would
// not parse. Mistakes in these strings surface only when a benchmark parses its module.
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
    {"load_nd_tdesc_layout",
     kArgs,
     true,
     {"kordo.load_nd", KORDO_CREATE_OF(KORDO_TDESC_LAYOUT),
      "kordo.load_nd %t[%i, %j] : " KORDO_TDESC_LAYOUT " -> vector<8x16xf16>"},
     {"vector.load", KORDO_SUBVIEW,
      "vector.load %sv[%i, %j] : " KORDO_STRIDED ", vector<8x16xf16>"}},
    {"load_nd_tdesc_slice",
     kArgs,
     true,
     {"kordo.load_nd", KORDO_CREATE_OF(KORDO_TDESC_OF(KORDO_SHALLOW_SLICE)),
      "kordo.load_nd %t[%i, %j] : " KORDO_TDESC_OF(
          KORDO_SHALLOW_SLICE) " -> vector<8x16xf16>"},
     {"vector.load", KORDO_SUBVIEW,
      "vector.load %sv[%i, %j] : " KORDO_STRIDED ", vector<8x16xf16>"}},
    {"load_nd_tdesc_deep_slice",
     kArgs,
     true,
     {"kordo.load_nd", KORDO_CREATE_OF(KORDO_TDESC_OF(KORDO_DEEP_SLICE)),
      "kordo.load_nd %t[%i, %j] : " KORDO_TDESC_OF(
          KORDO_DEEP_SLICE) " -> vector<8x16xf16>"},
     {"vector.load", KORDO_SUBVIEW,
      "vector.load %sv[%i, %j] : " KORDO_STRIDED ", vector<8x16xf16>"}},
    // Verification of operations that share one slice chain must not cost
    // more with the depth of the chain: here the second side is the same
    // operation sharing a one-level slice, not an upstream one.
    {"load_nd_chain_at_limit_vs_one",
     kArgs,
     true,
     {"kordo.load_nd", kTdesc, kLoadWithChain, kChainAtLimit.c_str()},
     {"kordo.load_nd", kTdesc, kLoadWithChain, kChainOfOne.c_str()},
     kordo_bench::kVerify},
    {"store_nd",
     kArgs,
     false,
     {"kordo.store_nd", kTdesc,
      "kordo.store_nd %v, %t[%i, %j] : vector<8x16xf16>, "
      "!kordo.tensor_desc<8x16xf16>"},
     {"vector.store", nullptr,
      "vector.store %v, %m[%i, %j] : memref<64x64xf16>, vector<8x16xf16>"}},
    {"store_nd_tdesc_layout",
     kArgs,
     false,
     {"kordo.store_nd", KORDO_CREATE_OF(KORDO_TDESC_LAYOUT),
      "kordo.store_nd %v, %t[%i, %j] : vector<8x16xf16>, " KORDO_TDESC_LAYOUT},
     {"vector.store", KORDO_SUBVIEW,
      "vector.store %v, %sv[%i, %j] : " KORDO_STRIDED ", vector<8x16xf16>"}},
    {"store_nd_tdesc_slice",
     kArgs,
     false,
     {"kordo.store_nd", KORDO_CREATE_OF(KORDO_TDESC_OF(KORDO_SHALLOW_SLICE)),
      "kordo.store_nd %v, %t[%i, %j] : vector<8x16xf16>, " KORDO_TDESC_OF(
          KORDO_SHALLOW_SLICE)},
     {"vector.store", KORDO_SUBVIEW,
      "vector.store %v, %sv[%i, %j] : " KORDO_STRIDED ", vector<8x16xf16>"}},
    {"prefetch_nd",
     kArgs,
     false,
     {"kordo.prefetch_nd", kTdesc,
      "kordo.prefetch_nd %t[%i, %j] : !kordo.tensor_desc<8x16xf16>"},
     {"memref.prefetch", nullptr,
      "memref.prefetch %m[%i, %j], read, locality<3>, data : "
      "memref<64x64xf16>"}},
    {"prefetch_nd_tdesc_layout",
     kArgs,
     false,
     {"kordo.prefetch_nd", KORDO_CREATE_OF(KORDO_TDESC_LAYOUT),
      "kordo.prefetch_nd %t[%i, %j] : " KORDO_TDESC_LAYOUT},
     {"memref.prefetch", KORDO_SUBVIEW,
      "memref.prefetch %sv[%i, %j], read, locality<3>, data : " KORDO_STRIDED}},
    {"prefetch_nd_tdesc_slice",
     kArgs,
     false,
     {"kordo.prefetch_nd", KORDO_CREATE_OF(KORDO_TDESC_OF(KORDO_SHALLOW_SLICE)),
      "kordo.prefetch_nd %t[%i, %j] : " KORDO_TDESC_OF(KORDO_SHALLOW_SLICE)},
     {"memref.prefetch", KORDO_SUBVIEW,
      "memref.prefetch %sv[%i, %j], read, locality<3>, data : " KORDO_STRIDED}},
    // One operand, one result, no attribute on either side.
    {"create_nd_tdesc",
     kArgs,
     true,
     {"kordo.create_nd_tdesc", nullptr,
      "kordo.create_nd_tdesc %m : memref<64x64xf16> -> "
      "!kordo.tensor_desc<8x16xf16>"},
     {"memref.cast", nullptr,
      "memref.cast %m : memref<64x64xf16> to memref<?x64xf16>"}},
    {"create_nd_tdesc_layout",
     kArgs,
     true,
     {"kordo.create_nd_tdesc", nullptr,
      "kordo.create_nd_tdesc %m : memref<64x64xf16> -> " KORDO_TDESC_LAYOUT},
     {"memref.cast", nullptr,
      "memref.cast %s : " KORDO_STRIDED " to memref<8x16xf16, strided<[?, "
      "1]>>"}},
    // Operands and static lists on both sides.
    {"create_nd_tdesc_lists",
     kArgs,
     true,
     {"kordo.create_nd_tdesc", nullptr,
      "kordo.create_nd_tdesc %m, shape : [%i, 64], strides : [%j, 1] : "
      "memref<64x64xf16> -> !kordo.tensor_desc<8x16xf16>"},
     {"memref.subview", nullptr,
      "memref.subview %m[%i, %j] [8, 16] [1, 1] : memref<64x64xf16> to "
      "memref<8x16xf16, strided<[64, 1], offset: ?>>"}},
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

// The returned ArrayRef only points into kCases. Registered benchmarks and the input cache hold
// addresses of its entries, so the table must keep static storage and not be copied into a
// temporary.
llvm::ArrayRef<IRCase> kordo_bench::blockOpsCases() { return kCases; }
