//===- ScatterOpsCases.cpp - benchmark cases of the per-lane memory ops ---===//
#include "IRCases.h"

using kordo_bench::IRCase;

namespace {

// One argument list serves both sides of each case, so an operand may matter to one side alone:
// %td goes to kordo.atomic_rmw, while %i and %s go to upstream operations. %v is the stored value
// in the scatter but the pass-through value in the gather. The op texts repeat these types, so a
// changed shape or element type must be changed there too.
constexpr const char *kArgs =
    "%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>, "
    "%v: vector<16xf32>, %i: index, %s: f32, %td: !kordo.tensor_desc<16xf32>";

// The flag after the arguments is true where both operations give a result, as for the loads, and
// false for store and prefetch. The null in each side means no setup operation comes first,
// because the operands are all arguments. In load_props and load_layout the gather carries an
// alignment, so that each side has one property set.
const IRCase kCases[] = {
    {"load",
     kArgs,
     true,
     {"kordo.load", nullptr,
      "kordo.load %m[%o], %k : memref<256xf32>, vector<16xindex>, "
      "vector<16xi1> -> vector<16xf32>"},
     {"vector.gather", nullptr,
      "vector.gather %m[%i][%o], %k, %v : memref<256xf32>, vector<16xindex>, "
      "vector<16xi1>, vector<16xf32> into vector<16xf32>"}},
    {"load_props",
     kArgs,
     true,
     {"kordo.load", nullptr,
      "kordo.load %m[%o], %k <{l1_hint = #kordo.cache_hint<cached>}> : "
      "memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>"},
     {"vector.gather", nullptr,
      "vector.gather %m[%i][%o], %k, %v {alignment = 16 : i64} : "
      "memref<256xf32>, vector<16xindex>, vector<16xi1>, vector<16xf32> into "
      "vector<16xf32>"}},
    {"load_layout",
     kArgs,
     true,
     {"kordo.load", nullptr,
      "kordo.load %m[%o], %k <{layout = #kordo.layout<lane_layout = [16], "
      "lane_data = [1]>}> : memref<256xf32>, vector<16xindex>, vector<16xi1> "
      "-> vector<16xf32>"},
     {"vector.gather", nullptr,
      "vector.gather %m[%i][%o], %k, %v {alignment = 16 : i64} : "
      "memref<256xf32>, vector<16xindex>, vector<16xi1>, vector<16xf32> into "
      "vector<16xf32>"}},
    {"store",
     kArgs,
     false,
     {"kordo.store", nullptr,
      "kordo.store %v, %m[%o], %k : vector<16xf32>, memref<256xf32>, "
      "vector<16xindex>, vector<16xi1>"},
     {"vector.scatter", nullptr,
      "vector.scatter %m[%i][%o], %k, %v : memref<256xf32>, "
      "vector<16xindex>, vector<16xi1>, vector<16xf32>"}},
    {"prefetch",
     kArgs,
     false,
     {"kordo.prefetch", nullptr,
      "kordo.prefetch %m[%o] : memref<256xf32>, vector<16xindex>"},
     {"memref.prefetch", nullptr,
      "memref.prefetch %m[%i], read, locality<3>, data : memref<256xf32>"}},
    // Upstream has no per-lane vector atomic among the dialects used here;
    // the memref atomic has the same kind property, written the same way, and
    // as many operands.
    {"atomic_rmw",
     kArgs,
     true,
     {"kordo.atomic_rmw", nullptr,
      "kordo.atomic_rmw addf %td, %k, %v : !kordo.tensor_desc<16xf32>, "
      "vector<16xi1>, vector<16xf32> -> vector<16xf32>"},
     {"memref.atomic_rmw", nullptr,
      "memref.atomic_rmw addf %s, %m[%i] : (f32, memref<256xf32>) -> f32"}},
};

} // namespace

// The returned view owns nothing and stays valid because the table has static storage; its length
// follows the array, so a new case needs no count updated.
llvm::ArrayRef<IRCase> kordo_bench::scatterOpsCases() { return kCases; }
