//===- KordoLayout.cpp - distribution layouts -------------------*- C++ -*-===//
//
// Verification and queries of LayoutAttr, SliceAttr and RangeAttr, and the
// shared distribution bodies of the DistributeLayoutAttr interface.
//
//===----------------------------------------------------------------------===//
#include "Kordo/IR/Kordo.h"

#include "llvm/ADT/APSInt.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/STLExtras.h"

using namespace mlir;
using namespace mlir::kordo;

namespace {
/// The entries of an optional array widened to 64 bits; empty when absent.
SmallVector<int64_t> widen(DenseI32ArrayAttr array) {
  SmallVector<int64_t> result;
  if (array)
    result.append(array.asArrayRef().begin(), array.asArrayRef().end());
  return result;
}

ArrayRef<int64_t> dimsOf(DenseI64ArrayAttr dims) {
  return dims ? dims.asArrayRef() : ArrayRef<int64_t>();
}
} // namespace

//===----------------------------------------------------------------------===//
// LayoutAttr
//===----------------------------------------------------------------------===//

LogicalResult
LayoutAttr::verify(function_ref<InFlightDiagnostic()> emitError,
                   DenseI32ArrayAttr sg_layout, DenseI32ArrayAttr sg_data,
                   DenseI32ArrayAttr inst_data, DenseI32ArrayAttr lane_layout,
                   DenseI32ArrayAttr lane_data, DenseI32ArrayAttr order) {
  // Only presence and lengths are checked; entries may take any value.
  if (sg_layout) {
    if (inst_data && inst_data.size() != sg_layout.size())
      return emitError()
             << "expected sg_layout and inst_data to have the same rank";
    if (lane_layout && lane_layout.size() != sg_layout.size())
      return emitError()
             << "expected sg_layout and lane_layout to have the same rank";
  } else if (!inst_data && !lane_layout) {
    return success();
  }

  if (inst_data && lane_layout && inst_data.size() != lane_layout.size())
    return emitError() << "expected inst_data and lane_layout to have the "
                          "same rank, got inst_data "
                       << inst_data.size() << ", lane_layout "
                       << lane_layout.size();

  if (bool(sg_layout) != bool(sg_data))
    return emitError() << "sg_layout and sg_data must be used together";
  if (sg_layout && sg_layout.size() != sg_data.size())
    return emitError()
           << "expected sg_data and sg_layout to have the same rank";

  if (bool(lane_layout) != bool(lane_data))
    return emitError() << "lane_layout and lane_data must be used together";
  if (lane_layout && lane_layout.size() != lane_data.size())
    return emitError()
           << "expected lane_data and lane_layout to have the same rank";

  if (order) {
    if (sg_layout) {
      if (order.size() != sg_layout.size())
        return emitError()
               << "expected order and sg_layout to have the same rank";
      if (!lane_layout)
        return success();
    } else if (!lane_layout) {
      return emitError() << "expected sg_layout/lane_layout being used with "
                            "order";
    }
    if (order.size() != lane_layout.size())
      return emitError()
             << "expected order and lane_layout to have the same rank";
  }
  return success();
}

bool LayoutAttr::isForWorkgroup() const { return bool(getSgLayout()); }
bool LayoutAttr::isForSubgroup() const { return !getSgLayout(); }
bool LayoutAttr::isForLane() const { return !getSgLayout() && !getInstData(); }

int64_t LayoutAttr::getRank() const {
  if (DenseI32ArrayAttr sgLayout = getSgLayout())
    return sgLayout.size();
  if (DenseI32ArrayAttr instData = getInstData())
    return instData.size();
  if (DenseI32ArrayAttr laneLayout = getLaneLayout())
    return laneLayout.size();
  return 0;
}

int64_t LayoutAttr::getNumSubgroups() const {
  DenseI32ArrayAttr sgLayout = getSgLayout();
  if (!sgLayout || sgLayout.empty())
    return 0;
  // Entries come from unchecked text; wrap instead of overflowing.
  uint64_t product = 1;
  for (int32_t entry : sgLayout.asArrayRef())
    product *= static_cast<uint64_t>(static_cast<int64_t>(entry));
  return static_cast<int64_t>(product);
}

SmallVector<int64_t> LayoutAttr::getEffectiveSgLayoutAsInt() const {
  return widen(getSgLayout());
}
SmallVector<int64_t> LayoutAttr::getEffectiveSgDataAsInt() const {
  return widen(getSgData());
}
SmallVector<int64_t> LayoutAttr::getEffectiveInstDataAsInt() const {
  return widen(getInstData());
}
SmallVector<int64_t> LayoutAttr::getEffectiveLaneLayoutAsInt() const {
  return widen(getLaneLayout());
}
SmallVector<int64_t> LayoutAttr::getEffectiveLaneDataAsInt() const {
  return widen(getLaneData());
}

SmallVector<int64_t> LayoutAttr::getEffectiveOrderAsInt() const {
  if (DenseI32ArrayAttr order = getOrder())
    return widen(order);
  SmallVector<int64_t> result;
  for (int64_t d = getRank() - 1; d >= 0; --d)
    result.push_back(d);
  return result;
}

DistributeLayoutAttr LayoutAttr::dropSgLayoutAndData() const {
  if (!getInstData() && !getLaneLayout())
    return {};
  DenseI32ArrayAttr order = getLaneLayout() ? getOrder() : DenseI32ArrayAttr();
  return LayoutAttr::get(getContext(), DenseI32ArrayAttr(), DenseI32ArrayAttr(),
                         getInstData(), getLaneLayout(), getLaneData(), order);
}

DistributeLayoutAttr LayoutAttr::dropInstData() const {
  if (!getSgLayout() && !getLaneLayout())
    return {};
  return LayoutAttr::get(getContext(), getSgLayout(), getSgData(),
                         DenseI32ArrayAttr(), getLaneLayout(), getLaneData(),
                         getOrder());
}

bool LayoutAttr::isSliceOf(const DistributeLayoutAttr &) const { return false; }

bool LayoutAttr::isEqualTo(const DistributeLayoutAttr &other) const {
  // Uniqued: equal parameters mean the very same attribute, and neither a
  // slice nor a null layout is this one.
  return Attribute(other) == *this;
}

//===----------------------------------------------------------------------===//
// SliceAttr
//===----------------------------------------------------------------------===//

LogicalResult SliceAttr::verify(function_ref<InFlightDiagnostic()> emitError,
                                DistributeLayoutAttr parent,
                                DenseI64ArrayAttr dims) {
  if (!dims)
    return emitError() << "expected dims attribute";
  // A set of the entries seen so far keeps a long list from costing the
  // square of its length. It holds them unsigned: the set reserves the two
  // largest keys of its type, which no non-negative int64 reaches then.
  llvm::SmallDenseSet<uint64_t, 8> seen;
  for (int64_t d : dims.asArrayRef()) {
    if (d < 0)
      return emitError() << "invalid dim (" << d << ") in slice attribute.";
    if (!seen.insert(static_cast<uint64_t>(d)).second)
      return emitError() << "repeated dim (" << d << ") in slice attribute.";
  }
  return success();
}

SliceAttr SliceAttr::flatten() const {
  SmallVector<ArrayRef<int64_t>> lists;
  lists.push_back(dimsOf(getDims()));
  Attribute parent = getParent();
  while (auto inner = dyn_cast<SliceAttr>(parent)) {
    lists.push_back(dimsOf(inner.getDims()));
    parent = inner.getParent();
  }
  auto root = cast<LayoutAttr>(parent);

  SmallVector<int64_t> full;
  for (int64_t d = 0, n = root.getRank(); d < n; ++d)
    full.push_back(d);
  // Each level removes positions among the dims still kept below it.
  SmallVector<int64_t> kept = full;
  for (ArrayRef<int64_t> list : llvm::reverse(lists))
    kept = KordoDialect::slice(ArrayRef<int64_t>(kept), list);
  SmallVector<int64_t> removed =
      KordoDialect::slice(ArrayRef<int64_t>(full), ArrayRef<int64_t>(kept));
  MLIRContext *ctx = getContext();
  return SliceAttr::get(ctx, root, DenseI64ArrayAttr::get(ctx, removed));
}

LayoutAttr SliceAttr::getRootLayout() const {
  Attribute parent = getParent();
  while (auto inner = dyn_cast<SliceAttr>(parent))
    parent = inner.getParent();
  return cast<LayoutAttr>(parent);
}

// Removing dims changes no level, so the root answers these.
bool SliceAttr::isForWorkgroup() const {
  return getRootLayout().isForWorkgroup();
}
bool SliceAttr::isForSubgroup() const {
  return getRootLayout().isForSubgroup();
}
bool SliceAttr::isForLane() const { return getRootLayout().isForLane(); }

int64_t SliceAttr::getRank() const {
  SliceAttr flat = flatten();
  return cast<LayoutAttr>(flat.getParent()).getRank() - flat.getDims().size();
}

int64_t SliceAttr::getNumSubgroups() const {
  return getParent().getNumSubgroups();
}

DenseI32ArrayAttr SliceAttr::getOrder() const {
  return getRootLayout().getOrder();
}

namespace {
/// A root array without the dims that `slice` removes.
SmallVector<int64_t>
sliceRootArray(SliceAttr slice, DenseI32ArrayAttr (LayoutAttr::*get)() const) {
  SliceAttr flat = slice.flatten();
  SmallVector<int64_t> values =
      widen((cast<LayoutAttr>(flat.getParent()).*get)());
  if (values.empty())
    return values;
  return KordoDialect::slice(ArrayRef<int64_t>(values),
                             flat.getDims().asArrayRef());
}
} // namespace

SmallVector<int64_t> SliceAttr::getEffectiveSgLayoutAsInt() const {
  return sliceRootArray(*this, &LayoutAttr::getSgLayout);
}
SmallVector<int64_t> SliceAttr::getEffectiveSgDataAsInt() const {
  return sliceRootArray(*this, &LayoutAttr::getSgData);
}
SmallVector<int64_t> SliceAttr::getEffectiveInstDataAsInt() const {
  return sliceRootArray(*this, &LayoutAttr::getInstData);
}
SmallVector<int64_t> SliceAttr::getEffectiveLaneLayoutAsInt() const {
  return sliceRootArray(*this, &LayoutAttr::getLaneLayout);
}
SmallVector<int64_t> SliceAttr::getEffectiveLaneDataAsInt() const {
  return sliceRootArray(*this, &LayoutAttr::getLaneData);
}

SmallVector<int64_t> SliceAttr::getEffectiveOrderAsInt() const {
  SliceAttr flat = flatten();
  ArrayRef<int64_t> removed = flat.getDims().asArrayRef();
  SmallVector<int64_t> result;
  for (int64_t o :
       cast<LayoutAttr>(flat.getParent()).getEffectiveOrderAsInt()) {
    if (llvm::is_contained(removed, o))
      continue;
    result.push_back(o -
                     llvm::count_if(removed, [&](int64_t d) { return d < o; }));
  }
  return result;
}

namespace {
/// The flattened slice with its root replaced by what `drop` leaves of it;
/// null when nothing is left.
DistributeLayoutAttr dropRootLevel(SliceAttr slice,
                                   DistributeLayoutAttr (LayoutAttr::*drop)()
                                       const) {
  SliceAttr flat = slice.flatten();
  DistributeLayoutAttr reduced = (cast<LayoutAttr>(flat.getParent()).*drop)();
  if (!reduced)
    return {};
  return SliceAttr::get(slice.getContext(), reduced, flat.getDims());
}
} // namespace

DistributeLayoutAttr SliceAttr::dropSgLayoutAndData() const {
  return dropRootLevel(*this, &LayoutAttr::dropSgLayoutAndData);
}
DistributeLayoutAttr SliceAttr::dropInstData() const {
  return dropRootLevel(*this, &LayoutAttr::dropInstData);
}

bool SliceAttr::isEqualTo(const DistributeLayoutAttr &other) const {
  auto otherSlice = dyn_cast_if_present<SliceAttr>(other);
  if (!otherSlice)
    return false;
  // Flattened slices are uniqued, so equal content is identity.
  return flatten() == otherSlice.flatten();
}

bool SliceAttr::isSliceOf(const DistributeLayoutAttr &other) const {
  if (!other)
    return false;
  SliceAttr flat = flatten();
  if (auto layout = dyn_cast<LayoutAttr>(other))
    return flat.getParent() == layout;
  SliceAttr otherFlat = cast<SliceAttr>(other).flatten();
  if (flat.getParent() != otherFlat.getParent())
    return false;
  ArrayRef<int64_t> dims = flat.getDims().asArrayRef();
  return llvm::all_of(otherFlat.getDims().asArrayRef(),
                      [&](int64_t d) { return llvm::is_contained(dims, d); });
}

//===----------------------------------------------------------------------===//
// RangeAttr
//===----------------------------------------------------------------------===//

namespace {
/// A bound read with the signedness of its type; signless and index
/// integers are signed.
llvm::APSInt boundValue(IntegerAttr bound) {
  return llvm::APSInt(bound.getValue(), bound.getType().isUnsignedInteger());
}
} // namespace

LogicalResult RangeAttr::verify(function_ref<InFlightDiagnostic()> emitError,
                                IntegerAttr start, IntegerAttr end) {
  if (!start || !end)
    return emitError() << "expected both 'start' and 'end'";
  llvm::APSInt startValue = boundValue(start);
  llvm::APSInt endValue = boundValue(end);
  // Compares across widths and signedness without truncating.
  if (llvm::APSInt::compareValues(startValue, endValue) < 0)
    return success();
  return emitError() << "'end' : " << llvm::toString(endValue, 10)
                     << " must be greater than 'start' : "
                     << llvm::toString(startValue, 10);
}

//===----------------------------------------------------------------------===//
// Distribution shared by both layout classes
//===----------------------------------------------------------------------===//

FailureOr<SmallVector<int64_t>>
mlir::kordo::detail::computeDistributedShapeImpl(DistributeLayoutAttr layout,
                                                 ArrayRef<int64_t> shape) {
  SmallVector<int64_t> units, data;
  if (layout.isForWorkgroup()) {
    units = layout.getEffectiveSgLayoutAsInt();
    data = layout.getEffectiveSgDataAsInt();
  } else if (layout.isForSubgroup()) {
    units = layout.getEffectiveLaneLayoutAsInt();
    data = layout.getEffectiveLaneDataAsInt();
  } else {
    return failure();
  }
  if (data.empty())
    return failure();
  // Shapes reach here unchecked, and layouts are verified for lengths only.
  if (units.size() != shape.size() || data.size() != shape.size())
    return failure();

  SmallVector<int64_t> result(shape.size(), 0);
  for (auto [i, extent] : llvm::enumerate(shape)) {
    if (units[i] <= 0 || data[i] <= 0)
      return failure();
    // Both factors are 32-bit values, so the product cannot overflow.
    int64_t unit = units[i] * data[i];
    if (extent % unit != 0) {
      // Every unit holds the whole dimension.
      if (data[i] != extent)
        return failure();
      result[i] = data[i];
      continue;
    }
    result[i] = extent / units[i];
    if (result[i] % data[i] != 0)
      return failure();
  }
  return result;
}

bool mlir::kordo::detail::isDistributableImpl(DistributeLayoutAttr layout,
                                              ArrayRef<int64_t> shape) {
  DistributeLayoutAttr current = layout;
  SmallVector<int64_t> sizes(shape);
  if (current.isForWorkgroup()) {
    FailureOr<SmallVector<int64_t>> perSubgroup =
        current.computeDistributedShape(sizes);
    if (failed(perSubgroup))
      return false;
    sizes = std::move(*perSubgroup);
    current = current.dropSgLayoutAndData();
    if (!current)
      return true;
  }
  if (current.isForSubgroup() && !current.isForLane()) {
    SmallVector<int64_t> inst = current.getEffectiveInstDataAsInt();
    if (inst.size() != sizes.size())
      return false;
    for (auto [extent, block] : llvm::zip_equal(sizes, inst))
      if (block <= 0 || extent % block != 0)
        return false;
    sizes = std::move(inst);
    current = current.dropInstData();
    if (!current)
      return true;
  }
  return succeeded(current.computeDistributedShape(sizes));
}
