//===- KordoLayoutAlgorithms.cpp - coordinates, transforms ------*- C++ -*-===//
//
// Distributed coordinates (emitted and integer), dimension transforms and
// comparisons of LayoutAttr and SliceAttr.
//
//===----------------------------------------------------------------------===//
#include "Kordo/IR/Kordo.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Utils/IndexingUtils.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallSet.h"
#include "llvm/Support/ErrorHandling.h"
#include "llvm/Support/MathExtras.h"

#include <algorithm>
#include <limits>

using namespace mlir;
using namespace mlir::kordo;

namespace {
// Six inline entries: layouts of up to six dims need no heap for their lists.
using IntList = SmallVector<int64_t, 6>;

IntList widen(DenseI32ArrayAttr array) {
  IntList result;
  if (array)
    result.append(array.asArrayRef().begin(), array.asArrayRef().end());
  return result;
}

/// A non-empty list becomes an array of its low 32 bits; an empty one makes
/// the parameter absent.
DenseI32ArrayAttr rebuild(MLIRContext *ctx, ArrayRef<int64_t> values) {
  if (values.empty())
    return {};
  SmallVector<int32_t, 12> narrowed;
  for (int64_t v : values)
    narrowed.push_back(static_cast<int32_t>(v));
  return DenseI32ArrayAttr::get(ctx, narrowed);
}

// Entries come from unchecked text: wrap rather than overflow.
int64_t wrapMul(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) *
                              static_cast<uint64_t>(b));
}
int64_t wrapProduct(ArrayRef<int64_t> values) {
  int64_t product = 1;
  for (int64_t v : values)
    product = wrapMul(product, v);
  return product;
}
/// Truncating division that answers 0 for a zero divisor and wraps the one
/// quotient that does not fit.
int64_t safeDiv(int64_t a, int64_t b) {
  if (b == 0)
    return 0;
  if (b == -1)
    return static_cast<int64_t>(0 - static_cast<uint64_t>(a));
  return a / b;
}

/// Whether `order` names each of the dims 0 .. rank-1 exactly once.
/// Checked here rather than with isPermutationVector, which allocates from
/// three entries up; layout queries ask this on every call.
bool isPermutationOfRank(ArrayRef<int64_t> order, size_t rank) {
  if (order.size() != rank)
    return false;
  SmallVector<bool, 8> seen(rank, false);
  for (int64_t d : order) {
    if (d < 0 || static_cast<uint64_t>(d) >= rank || seen[d])
      return false;
    seen[d] = true;
  }
  return true;
}

bool allPositive(ArrayRef<int64_t> values) {
  return llvm::all_of(values, [](int64_t v) { return v > 0; });
}

/// The effective counts of the subgroup level, or else of the lane level.
IntList levelCounts(DistributeLayoutAttr layout, bool subgroups) {
  return subgroups ? layout.getEffectiveSgLayoutAsInt()
                   : layout.getEffectiveLaneLayoutAsInt();
}
/// The effective data sizes of the same level.
IntList levelData(DistributeLayoutAttr layout, bool subgroups) {
  return subgroups ? layout.getEffectiveSgDataAsInt()
                   : layout.getEffectiveLaneDataAsInt();
}
} // namespace

//===----------------------------------------------------------------------===//
// Distributed coordinates
//===----------------------------------------------------------------------===//

namespace mlir::kordo {
namespace {
/// The distribution unit of every dim of `shape`, or failure outside the
/// domain of the coordinate computation: arrays shorter than the shape,
/// non-positive counts or sizes, or a dim that is no multiple of its unit.
FailureOr<IntList> distributionUnits(size_t numIds,
                                     ArrayRef<int64_t> distribution,
                                     ArrayRef<int64_t> subShape,
                                     ArrayRef<int64_t> shape) {
  size_t rank = shape.size();
  if (numIds < rank || distribution.size() < rank || subShape.size() < rank)
    return failure();
  IntList units;
  for (size_t i = 0; i < rank; ++i) {
    if (distribution[i] <= 0 || subShape[i] <= 0 || shape[i] <= 0)
      return failure();
    // Both factors are 32-bit values, so the product fits.
    int64_t unit = std::min(distribution[i] * subShape[i], shape[i]);
    if (shape[i] % unit != 0)
      return failure();
    units.push_back(unit);
  }
  return units;
}

SmallVector<SmallVector<Value>>
genCoordinates(OpBuilder &builder, Location loc, SmallVector<Value, 6> ids,
               ArrayRef<int64_t> distribution, ArrayRef<int64_t> subShape,
               ArrayRef<int64_t> shape, ArrayRef<int64_t> units) {
  size_t rank = shape.size();
  SmallVector<Value, 6> offsets;
  for (size_t i = 0, e = std::min(ids.size(), subShape.size()); i < e; ++i) {
    Value size = builder.createOrFold<arith::ConstantIndexOp>(loc, subShape[i]);
    offsets.push_back(builder.createOrFold<arith::MulIOp>(loc, ids[i], size));
  }

  SmallVector<SmallVector<Value>> result;
  for (SmallVector<int64_t> origin : StaticTileOffsetRange(shape, units)) {
    SmallVector<Value, 6> bases, sums;
    for (size_t i = 0; i < rank; ++i)
      bases.push_back(arith::ConstantIndexOp::create(builder, loc, origin[i]));
    for (size_t i = 0; i < rank; ++i)
      sums.push_back(
          builder.createOrFold<arith::AddIOp>(loc, bases[i], offsets[i]));
    SmallVector<Value> coords;
    for (size_t i = 0; i < rank; ++i) {
      Value extent = arith::ConstantIndexOp::create(builder, loc, shape[i]);
      coords.push_back(
          builder.createOrFold<arith::RemUIOp>(loc, sums[i], extent));
    }
    result.push_back(std::move(coords));
  }
  return result;
}

SmallVector<SmallVector<int64_t>>
genStaticCoordinates(ArrayRef<int64_t> ids, ArrayRef<int64_t> distribution,
                     ArrayRef<int64_t> subShape, ArrayRef<int64_t> shape) {
  FailureOr<IntList> units =
      distributionUnits(ids.size(), distribution, subShape, shape);
  if (failed(units))
    return {};
  size_t rank = shape.size();
  IntList offsets;
  for (size_t i = 0; i < rank; ++i)
    offsets.push_back(wrapMul(subShape[i], ids[i]));
  // One entry per unit block. The count only sizes the reservation, so a
  // product past the cap (or past int64) reserves the cap and grows from there.
  constexpr uint64_t kMaxReserved = 4096;
  uint64_t blocks = 1;
  for (size_t i = 0; i < rank && blocks <= kMaxReserved; ++i) {
    // Both are positive here. A product is only formed from two factors at
    // most the cap, so it cannot overflow.
    uint64_t perDim = llvm::divideCeil(static_cast<uint64_t>(shape[i]),
                                       static_cast<uint64_t>((*units)[i]));
    blocks = perDim > kMaxReserved ? perDim : blocks * perDim;
  }
  SmallVector<SmallVector<int64_t>> result;
  result.reserve(std::min(blocks, kMaxReserved));
  for (SmallVector<int64_t> origin : StaticTileOffsetRange(shape, *units)) {
    SmallVector<int64_t> coords;
    for (size_t i = 0; i < rank; ++i) {
      int64_t sum = static_cast<int64_t>(static_cast<uint64_t>(offsets[i]) +
                                         static_cast<uint64_t>(origin[i]));
      coords.push_back(sum % shape[i]);
    }
    result.push_back(std::move(coords));
  }
  return result;
}

/// The array that a linear id is split over, and the order of the split,
/// of the emitted form; failure when the order names no permutation of the
/// array's dims or a count is not positive (no id can be split by it).
LogicalResult getDelinearization(LayoutAttr layout, IntList &counts,
                                 IntList &order) {
  counts = layout.getSgLayout() ? widen(layout.getSgLayout())
                                : widen(layout.getLaneLayout());
  DenseI32ArrayAttr explicitOrder = layout.getOrder();
  if (explicitOrder && !explicitOrder.empty()) {
    order = widen(explicitOrder);
  } else {
    order.clear();
    for (int64_t d = static_cast<int64_t>(counts.size()) - 1; d >= 0; --d)
      order.push_back(d);
  }
  return success(isPermutationOfRank(order, counts.size()) &&
                 allPositive(counts));
}

/// Splits `id` over `counts`, fastest dim first as `order` says; empty when
/// the order is no permutation or a count is not positive.
IntList delinearizeStatic(int64_t id, ArrayRef<int64_t> counts,
                          ArrayRef<int64_t> order) {
  if (!isPermutationOfRank(order, counts.size()) || !allPositive(counts))
    return {};
  IntList ids(counts.size(), 0);
  for (int64_t k : order) {
    ids[k] = id % counts[k];
    id /= counts[k];
  }
  return ids;
}
} // namespace
} // namespace mlir::kordo

FailureOr<SmallVector<Value>>
LayoutAttr::delinearizeId(OpBuilder &builder, Location loc, Value linearId) {
  // Checked before anything is created: a count below 1 would become a
  // remainder and a quotient by a constant.
  IntList counts, order;
  if (failed(getDelinearization(*this, counts, order)))
    return failure();
  size_t n = counts.size();
  SmallVector<Value> result(n);
  Value remaining = linearId;
  for (size_t i = 0; i < n; ++i) {
    int64_t k = order[i];
    Value count = builder.createOrFold<arith::ConstantIndexOp>(loc, counts[k]);
    result[k] = builder.createOrFold<arith::RemUIOp>(loc, remaining, count);
    if (i + 1 < n)
      remaining = builder.createOrFold<arith::DivUIOp>(loc, remaining, count);
  }
  return result;
}

FailureOr<SmallVector<SmallVector<Value>>>
LayoutAttr::computeDistributedCoords(OpBuilder &builder, Location loc, Value id,
                                     ArrayRef<int64_t> shape) {
  bool workgroup = bool(getSgLayout());
  IntList distribution = levelCounts(*this, workgroup);
  IntList subShape = levelData(*this, workgroup);
  // Everything is checked before the first operation is created.
  IntList counts, order;
  if (failed(getDelinearization(*this, counts, order)))
    return failure();
  FailureOr<IntList> units =
      distributionUnits(counts.size(), distribution, subShape, shape);
  if (failed(units))
    return failure();
  FailureOr<SmallVector<Value>> ids = delinearizeId(builder, loc, id);
  if (failed(ids))
    return failure();
  return genCoordinates(builder, loc, SmallVector<Value, 6>(*ids), distribution,
                        subShape, shape, *units);
}

/// The arrays the integer coordinates distribute by: the subgroup level of a
/// workgroup layout, otherwise the lane level, whose unit is the instruction
/// block when there is one. An instruction block is held whole, so every id
/// then gets the same blocks (`id` becomes 0).
static void selectStaticLevel(DistributeLayoutAttr layout, bool workgroup,
                              IntList &distribution, IntList &subShape,
                              int64_t &id) {
  distribution = levelCounts(layout, workgroup);
  subShape = levelData(layout, workgroup);
  if (workgroup)
    return;
  IntList inst = layout.getEffectiveInstDataAsInt();
  if (!inst.empty()) {
    subShape = std::move(inst);
    id = 0;
  }
}

/// The integer coordinates of `layout`, whose root is `root` and which lacks
/// the root dims `removed`: the id is split over all of the root's dims,
/// and the ids of the removed ones are left out.
static SmallVector<SmallVector<int64_t>>
staticCoordinates(DistributeLayoutAttr layout, LayoutAttr root,
                  ArrayRef<int64_t> removed, int64_t id,
                  ArrayRef<int64_t> shape) {
  IntList distribution, subShape;
  selectStaticLevel(layout, bool(root.getSgLayout()), distribution, subShape,
                    id);
  IntList rootCounts = root.getSgLayout() ? widen(root.getSgLayout())
                                          : widen(root.getLaneLayout());
  IntList rootIds =
      delinearizeStatic(id, rootCounts, root.getEffectiveOrderAsInt());
  if (rootIds.size() != rootCounts.size())
    return {};
  IntList ids = KordoDialect::slice(ArrayRef<int64_t>(rootIds), removed);
  return genStaticCoordinates(ids, distribution, subShape, shape);
}

SmallVector<SmallVector<int64_t>>
LayoutAttr::computeStaticDistributedCoords(int64_t id,
                                           ArrayRef<int64_t> shape) {
  return staticCoordinates(*this, *this, {}, id, shape);
}

FailureOr<SmallVector<Value>>
SliceAttr::delinearizeId(OpBuilder &builder, Location loc, Value linearId) {
  return getRootLayout().delinearizeId(builder, loc, linearId);
}

FailureOr<SmallVector<SmallVector<Value>>>
SliceAttr::computeDistributedCoords(OpBuilder &builder, Location loc, Value id,
                                    ArrayRef<int64_t> shape) {
  LayoutAttr root = getRootLayout();
  bool workgroup = bool(root.getSgLayout());
  IntList distribution = levelCounts(*this, workgroup);
  IntList subShape = levelData(*this, workgroup);
  if (subShape.empty())
    return failure();
  IntList counts, order;
  if (failed(getDelinearization(root, counts, order)))
    return failure();
  ArrayRef<int64_t> removed = getFlatDims();
  size_t numIds = counts.size() - llvm::count_if(removed, [&](int64_t d) {
                    return d < static_cast<int64_t>(counts.size());
                  });
  FailureOr<IntList> units =
      distributionUnits(numIds, distribution, subShape, shape);
  if (failed(units))
    return failure();
  FailureOr<SmallVector<Value>> rootIds = root.delinearizeId(builder, loc, id);
  if (failed(rootIds))
    return failure();
  // The ids of the removed dims stay in the IR, unused.
  SmallVector<Value> ids =
      KordoDialect::slice(ArrayRef<Value>(*rootIds), removed);
  return genCoordinates(builder, loc, SmallVector<Value, 6>(ids), distribution,
                        subShape, shape, *units);
}

SmallVector<SmallVector<int64_t>>
SliceAttr::computeStaticDistributedCoords(int64_t id, ArrayRef<int64_t> shape) {
  return staticCoordinates(*this, getRootLayout(), getFlatDims(), id, shape);
}

//===----------------------------------------------------------------------===//
// Transforms of LayoutAttr
//===----------------------------------------------------------------------===//

namespace {
/// Sets the entries at `dims` of each list to 1, skipping positions that a
/// list does not have.
void setUnitEntries(ArrayRef<int64_t> dims, MutableArrayRef<IntList> lists) {
  for (int64_t d : dims)
    for (IntList &list : lists)
      if (d >= 0 && d < static_cast<int64_t>(list.size()))
        list[d] = 1;
}

bool inRange(int64_t d, const IntList &list) {
  return d >= 0 && d < static_cast<int64_t>(list.size());
}
} // namespace

DistributeLayoutAttr
LayoutAttr::setUnitDimData(SmallVector<int64_t, 6> dims) const {
  IntList lists[] = {widen(getSgData()), widen(getInstData()),
                     widen(getLaneData())};
  setUnitEntries(dims, lists);
  MLIRContext *ctx = getContext();
  return LayoutAttr::get(ctx, getSgLayout(), rebuild(ctx, lists[0]),
                         rebuild(ctx, lists[1]), getLaneLayout(),
                         rebuild(ctx, lists[2]), getOrder());
}

DistributeLayoutAttr
LayoutAttr::setUnitDimLayout(SmallVector<int64_t, 6> dims) const {
  IntList lists[] = {widen(getSgLayout()), widen(getLaneLayout())};
  setUnitEntries(dims, lists);
  MLIRContext *ctx = getContext();
  return LayoutAttr::get(ctx, rebuild(ctx, lists[0]), getSgData(),
                         getInstData(), rebuild(ctx, lists[1]), getLaneData(),
                         getOrder());
}

DistributeLayoutAttr LayoutAttr::setDimData(int64_t dim, int64_t sgData,
                                            int64_t instData,
                                            int64_t laneData) {
  IntList lists[] = {widen(getSgData()), widen(getInstData()),
                     widen(getLaneData())};
  int64_t values[] = {sgData, instData, laneData};
  for (auto [list, value] : llvm::zip_equal(lists, values))
    if (value != -1 && inRange(dim, list))
      list[dim] = value;
  MLIRContext *ctx = getContext();
  return LayoutAttr::get(ctx, getSgLayout(), rebuild(ctx, lists[0]),
                         rebuild(ctx, lists[1]), getLaneLayout(),
                         rebuild(ctx, lists[2]), getOrder());
}

DistributeLayoutAttr LayoutAttr::dropDims(SmallVector<int64_t, 6> dims) {
  IntList sgLayout = widen(getSgLayout()), sgData = widen(getSgData()),
          instData = widen(getInstData()), laneLayout = widen(getLaneLayout()),
          laneData = widen(getLaneData());
  // A dim given twice is dropped once.
  llvm::sort(dims);
  dims.erase(llvm::unique(dims), dims.end());
  auto eraseAt = [](IntList &list, int64_t d) {
    if (inRange(d, list))
      list.erase(list.begin() + d);
  };
  for (int64_t d : llvm::reverse(dims)) {
    if (!sgLayout.empty()) {
      eraseAt(sgLayout, d);
      eraseAt(sgData, d);
    }
    if (!instData.empty())
      eraseAt(instData, d);
    if (!laneLayout.empty()) {
      eraseAt(laneLayout, d);
      eraseAt(laneData, d);
    }
  }

  IntList order;
  if (getOrder() && !getOrder().empty()) {
    for (int64_t o : getEffectiveOrderAsInt()) {
      if (llvm::is_contained(dims, o))
        continue;
      order.push_back(o -
                      llvm::count_if(dims, [&](int64_t d) { return d < o; }));
    }
    if ((sgLayout.empty() && laneLayout.empty()) || order.size() == 1)
      order.clear();
  }
  MLIRContext *ctx = getContext();
  return LayoutAttr::get(ctx, rebuild(ctx, sgLayout), rebuild(ctx, sgData),
                         rebuild(ctx, instData), rebuild(ctx, laneLayout),
                         rebuild(ctx, laneData), rebuild(ctx, order));
}

DistributeLayoutAttr LayoutAttr::collapseDims(SmallVector<int64_t, 6> dims) {
  // Merging one dim, or none, changes nothing.
  if (dims.size() <= 1)
    return *this;
  IntList order = getEffectiveOrderAsInt();
  bool explicitOrder = getOrder() && !getOrder().empty();
  IntList sorted(dims.begin(), dims.end());
  llvm::sort(sorted);
  for (size_t i = 1; i < sorted.size(); ++i) {
    int64_t p = sorted[i - 1], c = sorted[i];
    if (explicitOrder) {
      if (!inRange(p, order) || !inRange(c, order) || order[c] != order[p] + 1)
        llvm::report_fatal_error(
            "dimensions being collapsed must be adjacent in order");
    } else if (p == std::numeric_limits<int64_t>::max() || c != p + 1) {
      llvm::report_fatal_error("dimensions being collapsed must be adjacent");
    }
  }
  int64_t first = sorted.front();

  auto collapse = [&](IntList &list) {
    int64_t product = 1;
    for (int64_t d : dims)
      if (inRange(d, list))
        product = wrapMul(product, list[d]);
    for (int64_t d : llvm::reverse(sorted))
      if (inRange(d, list))
        list.erase(list.begin() + d);
    int64_t at = std::clamp<int64_t>(first, 0, list.size());
    list.insert(list.begin() + at, product);
  };
  IntList sgLayout = widen(getSgLayout()), sgData = widen(getSgData()),
          instData = widen(getInstData()), laneLayout = widen(getLaneLayout()),
          laneData = widen(getLaneData());
  if (!sgLayout.empty()) {
    collapse(sgLayout);
    collapse(sgData);
  }
  if (!instData.empty())
    collapse(instData);
  if (!laneLayout.empty()) {
    collapse(laneLayout);
    collapse(laneData);
  }

  IntList newOrder;
  if (explicitOrder) {
    for (int64_t d : llvm::reverse(ArrayRef<int64_t>(sorted).drop_front()))
      order.erase(order.begin() + d);
    // Positions sorted by their order value, equal values kept in place
    // (an insertion sort: stable and free of heap buffers).
    for (int64_t pos = 0, e = order.size(); pos < e; ++pos) {
      auto *at = newOrder.end();
      while (at != newOrder.begin() && order[*(at - 1)] > order[pos])
        --at;
      newOrder.insert(at, pos);
    }
  }
  MLIRContext *ctx = getContext();
  return LayoutAttr::get(ctx, rebuild(ctx, sgLayout), rebuild(ctx, sgData),
                         rebuild(ctx, instData), rebuild(ctx, laneLayout),
                         rebuild(ctx, laneData), rebuild(ctx, newOrder));
}

namespace {
enum class SplitFrom { Outer, Inner };

/// Spreads `value` over as many entries as `bounds` has, each at most its
/// bound, visiting the entries outer-first or inner-first.
IntList split(int64_t value, ArrayRef<int64_t> bounds, SplitFrom from) {
  size_t k = bounds.size();
  IntList result(k, 1);
  int64_t remaining = value;
  for (size_t step = 0; step < k && remaining != 1; ++step) {
    size_t i = from == SplitFrom::Outer ? step : k - 1 - step;
    int64_t take = std::min(remaining, bounds[i]);
    result[i] = take;
    if (take == 0)
      break;
    remaining = safeDiv(remaining, take);
  }
  return result;
}
} // namespace

DistributeLayoutAttr LayoutAttr::expandDim(int64_t dim,
                                           ArrayRef<int64_t> shape) {
  IntList sgLayout = widen(getSgLayout()), sgData = widen(getSgData()),
          instData = widen(getInstData()), laneLayout = widen(getLaneLayout()),
          laneData = widen(getLaneData());
  // A dim that some array lacks has nothing to split.
  for (const IntList *list :
       {&sgLayout, &sgData, &instData, &laneLayout, &laneData})
    if (!list->empty() && !inRange(dim, *list))
      return *this;
  auto at = [&](const IntList &list) -> int64_t {
    return list.empty() ? 1 : list[dim];
  };
  int64_t sl = at(sgLayout), sd = at(sgData), id = at(instData),
          ll = at(laneLayout), ld = at(laneData);
  size_t k = shape.size();

  IntList newSL, newSD, newID, newLL, newLD;
  if (!sgLayout.empty())
    newSL = split(sl, shape, SplitFrom::Outer);
  bool full = !sgData.empty() && sd == wrapProduct(shape);
  IntList perSg(shape.begin(), shape.end());
  if (!sgLayout.empty() && !full)
    for (size_t i = 0; i < k; ++i)
      perSg[i] = safeDiv(shape[i], newSL[i]);
  if (!sgData.empty())
    newSD = split(sd, perSg, SplitFrom::Inner);
  if (!laneLayout.empty())
    newLL = split(ll, perSg, SplitFrom::Outer);
  if (!laneData.empty()) {
    IntList perLane = perSg;
    if (!laneLayout.empty())
      for (size_t i = 0; i < k; ++i)
        perLane[i] = safeDiv(perSg[i], newLL[i]);
    newLD = split(ld, perLane, SplitFrom::Inner);
  }
  if (!instData.empty()) {
    if (laneLayout.empty() || laneData.empty()) {
      newID = split(id, perSg, SplitFrom::Inner);
    } else {
      IntList unit, ratio;
      for (size_t i = 0; i < k; ++i) {
        unit.push_back(wrapMul(newLD[i], newLL[i]));
        ratio.push_back(safeDiv(perSg[i], unit[i]));
      }
      IntList blocks = split(safeDiv(id, ld * ll), ratio, SplitFrom::Inner);
      for (size_t i = 0; i < k; ++i)
        newID.push_back(wrapMul(blocks[i], unit[i]));
    }
  }

  auto replace = [&](IntList &list, const IntList &parts) {
    if (list.empty())
      return;
    list.erase(list.begin() + dim);
    list.insert(list.begin() + dim, parts.begin(), parts.end());
  };
  replace(sgLayout, newSL);
  replace(sgData, newSD);
  replace(instData, newID);
  replace(laneLayout, newLL);
  replace(laneData, newLD);

  IntList order;
  if (getOrder() && !getOrder().empty()) {
    int64_t grow = static_cast<int64_t>(k) - 1;
    for (int64_t o : widen(getOrder())) {
      if (o == dim) {
        for (int64_t d = dim + grow; d >= dim; --d)
          order.push_back(d);
      } else {
        order.push_back(o > dim ? o + grow : o);
      }
    }
  }
  MLIRContext *ctx = getContext();
  return LayoutAttr::get(ctx, rebuild(ctx, sgLayout), rebuild(ctx, sgData),
                         rebuild(ctx, instData), rebuild(ctx, laneLayout),
                         rebuild(ctx, laneData), rebuild(ctx, order));
}

DistributeLayoutAttr LayoutAttr::transposeDims(ArrayRef<int64_t> permutation) {
  IntList sgLayout = widen(getSgLayout()), sgData = widen(getSgData()),
          instData = widen(getInstData()), laneLayout = widen(getLaneLayout()),
          laneData = widen(getLaneData());
  IntList newSL, newSD, newID, newLL, newLD;
  auto take = [](IntList &to, const IntList &from, int64_t p) {
    if (inRange(p, from))
      to.push_back(from[p]);
  };
  for (int64_t p : permutation) {
    if (!laneLayout.empty()) {
      take(newLL, laneLayout, p);
      take(newLD, laneData, p);
    }
    if (!instData.empty())
      take(newID, instData, p);
    if (!sgLayout.empty()) {
      take(newSL, sgLayout, p);
      take(newSD, sgData, p);
    }
  }

  // The order lists dims: each entry is renamed to the dim's new position.
  IntList order;
  IntList effective = getEffectiveOrderAsInt();
  if ((!newSL.empty() || !newLL.empty()) &&
      isPermutationOfRank(permutation, effective.size())) {
    IntList newPosition(permutation.size());
    for (auto [j, p] : llvm::enumerate(permutation))
      newPosition[p] = j;
    for (int64_t o : effective) {
      if (!inRange(o, newPosition)) {
        order.clear();
        break;
      }
      order.push_back(newPosition[o]);
    }
  }
  MLIRContext *ctx = getContext();
  return LayoutAttr::get(ctx, rebuild(ctx, newSL), rebuild(ctx, newSD),
                         rebuild(ctx, newID), rebuild(ctx, newLL),
                         rebuild(ctx, newLD), rebuild(ctx, order));
}

//===----------------------------------------------------------------------===//
// Transforms of SliceAttr
//===----------------------------------------------------------------------===//

namespace {
/// Maps dims of a sliced value to the parent dims that they stand for: dim
/// d is the (d+1)-th smallest non-negative integer that is no slice dim.
/// Found by stepping over the slice dims rather than by listing the kept
/// dims, whose number a far slice dim or argument would make unbounded.
SmallVector<int64_t, 6>
mapSlicedDimsToParentSpace(const SmallVector<int64_t, 6> &dims,
                           ArrayRef<int64_t> sliceDims) {
  IntList sliced;
  for (int64_t s : sliceDims)
    if (s >= 0)
      sliced.push_back(s);
  llvm::sort(sliced);
  sliced.erase(llvm::unique(sliced), sliced.end());
  SmallVector<int64_t, 6> result;
  for (int64_t d : dims) {
    // A negative dim names no parent dim; it stays out of every range.
    int64_t parent = d;
    if (d >= 0)
      for (int64_t s : sliced) {
        if (s > parent || parent == std::numeric_limits<int64_t>::max())
          break;
        ++parent;
      }
    result.push_back(parent);
  }
  return result;
}

int64_t mapSlicedDimToParentSpace(int64_t dim, ArrayRef<int64_t> sliceDims) {
  return mapSlicedDimsToParentSpace(SmallVector<int64_t, 6>{dim}, sliceDims)
      .front();
}
} // namespace

SmallVector<int64_t, 6>
mlir::kordo::getPermForParentLayout(ArrayRef<int64_t> sliceDims,
                                    ArrayRef<int64_t> permutation) {
  if (sliceDims.empty())
    return SmallVector<int64_t, 6>(permutation);
  llvm::SmallSet<int64_t, 6> sliced;
  for (int64_t d : sliceDims)
    if (d >= 0)
      sliced.insert(d);
  // The parent dims that the slice keeps, ascending.
  IntList kept;
  for (int64_t candidate = 0; kept.size() < permutation.size(); ++candidate)
    if (!sliced.contains(candidate))
      kept.push_back(candidate);
  int64_t parentRank = kept.empty() ? 0 : kept.back() + 1;
  // A parent of the slice has |permutation| + |sliced| dims: a slice dim at
  // or beyond that names none of them.
  int64_t limit = static_cast<int64_t>(permutation.size() + sliced.size());
  for (int64_t d : sliced)
    if (d < limit)
      parentRank = std::max(parentRank, d + 1);

  SmallVector<int64_t, 6> result;
  for (int64_t d = 0; d < parentRank; ++d)
    result.push_back(d);
  for (auto [j, p] : llvm::enumerate(permutation))
    // An entry outside the slice's dims is passed on for the parent to
    // reject.
    result[kept[j]] = inRange(p, kept) ? kept[p] : p;
  return result;
}

namespace {
ArrayRef<int64_t> sliceDimsOf(SliceAttr slice) {
  DenseI64ArrayAttr dims = slice.getDims();
  return dims ? dims.asArrayRef() : ArrayRef<int64_t>();
}

/// The slice dims that name dims of the parent; others have no effect on
/// the parent's dims.
IntList parentSliceDims(SliceAttr slice) {
  int64_t sliceRank = slice.getParent().getRank();
  IntList result;
  for (int64_t d : sliceDimsOf(slice))
    if (d >= 0 && d < sliceRank)
      result.push_back(d);
  return result;
}
} // namespace

DistributeLayoutAttr
SliceAttr::setUnitDimData(SmallVector<int64_t, 6> dims) const {
  DistributeLayoutAttr parent = getParent().setUnitDimData(
      mapSlicedDimsToParentSpace(dims, sliceDimsOf(*this)));
  return SliceAttr::get(getContext(), parent, getDims());
}

DistributeLayoutAttr
SliceAttr::setUnitDimLayout(SmallVector<int64_t, 6> dims) const {
  DistributeLayoutAttr parent = getParent().setUnitDimLayout(
      mapSlicedDimsToParentSpace(dims, sliceDimsOf(*this)));
  return SliceAttr::get(getContext(), parent, getDims());
}

DistributeLayoutAttr SliceAttr::setDimData(int64_t dim, int64_t sgData,
                                           int64_t instData, int64_t laneData) {
  DistributeLayoutAttr parent =
      getParent().setDimData(mapSlicedDimToParentSpace(dim, sliceDimsOf(*this)),
                             sgData, instData, laneData);
  return SliceAttr::get(getContext(), parent, getDims());
}

DistributeLayoutAttr SliceAttr::dropDims(SmallVector<int64_t, 6> dims) {
  SmallVector<int64_t, 6> mapped =
      mapSlicedDimsToParentSpace(dims, sliceDimsOf(*this));
  DistributeLayoutAttr parent = getParent().dropDims(mapped);
  IntList sliceDims;
  for (int64_t s : sliceDimsOf(*this))
    sliceDims.push_back(
        s - llvm::count_if(mapped, [&](int64_t m) { return m < s; }));
  return SliceAttr::get(getContext(), parent,
                        DenseI64ArrayAttr::get(getContext(), sliceDims));
}

DistributeLayoutAttr SliceAttr::collapseDims(SmallVector<int64_t, 6> dims) {
  DistributeLayoutAttr parent = getParent().collapseDims(
      mapSlicedDimsToParentSpace(dims, sliceDimsOf(*this)));
  return SliceAttr::get(getContext(), parent, getDims());
}

DistributeLayoutAttr SliceAttr::expandDim(int64_t dim,
                                          ArrayRef<int64_t> shape) {
  int64_t parentDim = mapSlicedDimToParentSpace(dim, sliceDimsOf(*this));
  DistributeLayoutAttr parent = getParent().expandDim(parentDim, shape);
  int64_t grow = static_cast<int64_t>(shape.size()) - 1;
  IntList sliceDims;
  for (int64_t s : sliceDimsOf(*this)) {
    int64_t moved;
    // A slice dim too far to move names no parent dim either way.
    if (s > parentDim && !llvm::AddOverflow(s, grow, moved))
      s = moved;
    sliceDims.push_back(s);
  }
  return SliceAttr::get(getContext(), parent,
                        DenseI64ArrayAttr::get(getContext(), sliceDims));
}

DistributeLayoutAttr SliceAttr::transposeDims(ArrayRef<int64_t> permutation) {
  DistributeLayoutAttr parent = getParent().transposeDims(
      getPermForParentLayout(parentSliceDims(*this), permutation));
  return SliceAttr::get(getContext(), parent, getDims());
}

SliceAttr SliceAttr::dropSliceDims(ArrayRef<int64_t> dims) {
  if (dims.empty())
    return *this;
  IntList remaining(sliceDimsOf(*this));
  for (int64_t d : dims) {
    auto *it = llvm::find(remaining, d);
    if (it != remaining.end())
      remaining.erase(it);
  }
  return SliceAttr::get(getContext(), getParent(),
                        DenseI64ArrayAttr::get(getContext(), remaining));
}

//===----------------------------------------------------------------------===//
// Comparisons
//===----------------------------------------------------------------------===//

namespace mlir::kordo {
namespace {
SmallVector<SmallVector<int64_t>>
expandBlockCoords(ArrayRef<SmallVector<int64_t, 6>> coordinates,
                  ArrayRef<int64_t> blockShape) {
  SmallVector<SmallVector<int64_t>> result;
  // A block with a size that is not positive holds no element.
  if (!allPositive(blockShape))
    return result;
  IntList ones(blockShape.size(), 1);
  for (const SmallVector<int64_t, 6> &c : coordinates) {
    // Every element position of the block is visited, also along block
    // dims beyond the coordinates' (those positions repeat an element). A
    // block that lacks some of the coordinates' dims cannot be placed.
    if (blockShape.size() < c.size())
      continue;
    for (SmallVector<int64_t> offset :
         StaticTileOffsetRange(blockShape, ones)) {
      SmallVector<int64_t> element;
      for (size_t i = 0; i < c.size(); ++i)
        element.push_back(c[i] + offset[i]);
      result.push_back(std::move(element));
    }
  }
  return result;
}

bool compareDistributedCoords(DistributeLayoutAttr a,
                              const DistributeLayoutAttr &b,
                              ArrayRef<int64_t> shape, LayoutKind kind,
                              int64_t count) {
  bool expand = false;
  IntList blockA, blockB;
  if (kind == LayoutKind::Lane) {
    blockA = a.getEffectiveLaneDataAsInt();
    blockB = b.getEffectiveLaneDataAsInt();
    expand = blockA != blockB;
  }
  for (int64_t id = 0; id < count; ++id) {
    SmallVector<SmallVector<int64_t>> ca =
        a.computeStaticDistributedCoords(id, shape);
    SmallVector<SmallVector<int64_t>> cb =
        b.computeStaticDistributedCoords(id, shape);
    if (expand) {
      ca = expandBlockCoords(ca, blockA);
      cb = expandBlockCoords(cb, blockB);
    }
    if (ca != cb)
      return false;
  }
  return true;
}

/// Whether both layouts can give coordinates for `shape` at all; the
/// comparison of coordinates means nothing otherwise.
bool bothDistribute(DistributeLayoutAttr a, const DistributeLayoutAttr &b,
                    ArrayRef<int64_t> shape) {
  return !a.computeStaticDistributedCoords(0, shape).empty() &&
         !b.computeStaticDistributedCoords(0, shape).empty();
}

/// Whether `a` is `b` moved by `permutation`: a[i] = b[permutation[i]].
bool matchesPermuted(ArrayRef<int64_t> a, ArrayRef<int64_t> b,
                     ArrayRef<int64_t> permutation) {
  if (a.size() != permutation.size() || b.size() != permutation.size())
    return false;
  for (auto [i, p] : llvm::enumerate(permutation))
    if (a[i] != b[p])
      return false;
  return true;
}

/// Whether order `a` lists the dims of order `b` renamed by `permutation`,
/// which moves old dim permutation[j] to position j.
bool matchesTransposedOrder(ArrayRef<int64_t> a, ArrayRef<int64_t> b,
                            ArrayRef<int64_t> permutation) {
  if (a.size() != permutation.size() || b.size() != permutation.size())
    return false;
  IntList newPosition(permutation.size());
  for (auto [j, p] : llvm::enumerate(permutation))
    newPosition[p] = j;
  for (auto [x, y] : llvm::zip_equal(a, b))
    if (!inRange(y, newPosition) || x != newPosition[y])
      return false;
  return true;
}

/// The compatibility test shared by both classes, over the effective arrays
/// of `self`; the ids compared are those of every lane or subgroup of
/// `root`, the layout at the end of `self`'s chain of parents.
bool isCompatible(DistributeLayoutAttr self, const DistributeLayoutAttr &other,
                  ArrayRef<int64_t> shape, LayoutKind kind, LayoutAttr root) {
  if (!other)
    return false;
  switch (kind) {
  case LayoutKind::InstData:
    return self.getEffectiveInstDataAsInt() ==
           other.getEffectiveInstDataAsInt();
  case LayoutKind::Lane:
  case LayoutKind::Subgroup: {
    bool subgroups = kind == LayoutKind::Subgroup;
    if (self.getEffectiveOrderAsInt() == other.getEffectiveOrderAsInt() &&
        levelCounts(self, subgroups) == levelCounts(other, subgroups) &&
        levelData(self, subgroups) == levelData(other, subgroups))
      return true;
    return bothDistribute(self, other, shape) &&
           compareDistributedCoords(self, other, shape, kind,
                                    wrapProduct(levelCounts(root, subgroups)));
  }
  }
  return true;
}
} // namespace
} // namespace mlir::kordo

/// Whether a layout (a slice: its root) carries the arrays that a
/// comparison at `kind` reads. Their effective forms are empty both when they
/// are absent and, at rank 0, when they are present.
bool carriesLevel(DistributeLayoutAttr layout, LayoutKind kind) {
  auto slice = dyn_cast<SliceAttr>(layout);
  LayoutAttr root = slice ? slice.getRootLayout() : dyn_cast<LayoutAttr>(layout);
  if (!root)
    return false;
  switch (kind) {
  case LayoutKind::InstData:
    return static_cast<bool>(root.getInstData());
  case LayoutKind::Lane:
    return root.getLaneLayout() && root.getLaneData();
  case LayoutKind::Subgroup:
    return root.getSgLayout() && root.getSgData();
  }
  return false;
}

bool LayoutAttr::isTransposeOf(const DistributeLayoutAttr &other,
                               ArrayRef<int64_t> permutation, LayoutKind kind) {
  if (!other)
    return false;
  int64_t rank = getRank();
  if (rank != other.getRank() ||
      !isPermutationOfRank(permutation, static_cast<size_t>(rank)))
    return false;
  // A level that either layout lacks is no transpose, whatever the rank; at
  // rank 0 the arrays of a level that both carry match.
  if (!carriesLevel(*this, kind) || !carriesLevel(other, kind))
    return false;
  switch (kind) {
  case LayoutKind::InstData:
    return matchesPermuted(getEffectiveInstDataAsInt(),
                           other.getEffectiveInstDataAsInt(), permutation);
  case LayoutKind::Lane:
  case LayoutKind::Subgroup: {
    bool subgroups = kind == LayoutKind::Subgroup;
    return matchesPermuted(levelCounts(*this, subgroups),
                           levelCounts(other, subgroups), permutation) &&
           matchesPermuted(levelData(*this, subgroups),
                           levelData(other, subgroups), permutation) &&
           matchesTransposedOrder(getEffectiveOrderAsInt(),
                                  other.getEffectiveOrderAsInt(), permutation);
  }
  }
  return false;
}

bool SliceAttr::isTransposeOf(const DistributeLayoutAttr &other,
                              ArrayRef<int64_t> permutation, LayoutKind kind) {
  auto otherSlice = dyn_cast_if_present<SliceAttr>(other);
  if (!otherSlice || otherSlice.getDims() != getDims())
    return false;
  return getParent().isTransposeOf(
      otherSlice.getParent(),
      getPermForParentLayout(parentSliceDims(*this), permutation), kind);
}

bool LayoutAttr::isCompatibleWith(const DistributeLayoutAttr &other,
                                  SmallVector<int64_t> shape, LayoutKind kind) {
  return isCompatible(*this, other, shape, kind, *this);
}

bool SliceAttr::isCompatibleWith(const DistributeLayoutAttr &other,
                                 SmallVector<int64_t> shape, LayoutKind kind) {
  // Ids range over all lanes or subgroups of the root.
  return isCompatible(*this, other, shape, kind, getRootLayout());
}
