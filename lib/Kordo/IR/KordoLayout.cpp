//===- KordoLayout.cpp - distribution layouts -------------------*- C++ -*-===//
//
// Verification and queries of LayoutAttr, SliceAttr and RangeAttr, and the
// shared distribution bodies of the DistributeLayoutAttr interface.
//
//===----------------------------------------------------------------------===//
#include "Kordo/IR/Kordo.h"
#include "KordoLayoutStorage.h"
#include "KordoSupport.h"

#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/APSInt.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/ScopeExit.h"

#include <algorithm>
#include <iterator>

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

/// Reads an array parameter as the generated parsers read one (any attribute
/// when the text starts with `#`, else `[` entries `]` as the array's own
/// parser reads them, with the same calls and so the same messages), without
/// the field parser's dialect look-up per parameter and the calls around the
/// array's parser.
template <typename T>
ParseResult parseArrayParameter(AsmParser &parser,
                                mlir::detail::DenseArrayAttrImpl<T> &result) {
  using ArrayT = mlir::detail::DenseArrayAttrImpl<T>;
  SMLoc loc = parser.getCurrentLocation();
  auto parseBody = [&](Attribute &body, Type) -> ParseResult {
    if (parser.parseLSquare())
      return failure();
    SmallVector<T, 8> values;
    if (failed(parser.parseOptionalRSquare())) {
      bool read =
          succeeded(parser.parseCommaSeparatedList([&]() -> ParseResult {
            T value;
            if (parser.parseInteger(value))
              return failure();
            values.push_back(value);
            return success();
          }));
      // The closing bracket is read even after a bad entry, as the array's
      // parser does (a second message when it is not there either).
      if (parser.parseRSquare() || !read)
        return failure();
    }
    body = ArrayT::get(parser.getContext(), values);
    return success();
  };
  Attribute attr;
  if (parser.parseCustomAttributeWithFallback(attr, Type(), parseBody))
    return failure();
  result = dyn_cast<ArrayT>(attr);
  if (!result)
    return parser.emitError(loc, "invalid kind of attribute specified");
  return success();
}

/// The parameters of LayoutAttr in their order, as its text names them.
constexpr StringLiteral kLayoutParams[] = {
    "sg_layout", "sg_data", "inst_data", "lane_layout", "lane_data", "order"};
constexpr size_t kNumLayoutParams = std::size(kLayoutParams);
} // namespace

//===----------------------------------------------------------------------===//
// LayoutAttr
//===----------------------------------------------------------------------===//

/// The checks of LayoutAttr::verify, for a real diagnostic or a discarded one.
template <typename EmitErrorFn>
static LogicalResult
verifyLayoutParams(EmitErrorFn &&emitError, DenseI32ArrayAttr sg_layout,
                   DenseI32ArrayAttr sg_data, DenseI32ArrayAttr inst_data,
                   DenseI32ArrayAttr lane_layout, DenseI32ArrayAttr lane_data,
                   DenseI32ArrayAttr order) {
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

LogicalResult
LayoutAttr::verify(function_ref<InFlightDiagnostic()> emitError,
                   DenseI32ArrayAttr sg_layout, DenseI32ArrayAttr sg_data,
                   DenseI32ArrayAttr inst_data, DenseI32ArrayAttr lane_layout,
                   DenseI32ArrayAttr lane_data, DenseI32ArrayAttr order) {
  return verifyLayoutParams(emitError, sg_layout, sg_data, inst_data,
                            lane_layout, lane_data, order);
}

bool mlir::kordo::detail::isValidLayout(DenseI32ArrayAttr sgLayout,
                                        DenseI32ArrayAttr sgData,
                                        DenseI32ArrayAttr instData,
                                        DenseI32ArrayAttr laneLayout,
                                        DenseI32ArrayAttr laneData,
                                        DenseI32ArrayAttr order) {
  return succeeded(verifyLayoutParams([] { return DiscardedDiagnostic(); },
                                      sgLayout, sgData, instData, laneLayout,
                                      laneData, order));
}

// The grammar and the messages of the declarative `<` struct(params) `>`:
// entries in any order, each at most once, all optional.
Attribute LayoutAttr::parse(AsmParser &parser, Type) {
  SMLoc loc = parser.getCurrentLocation();
  if (parser.parseLess())
    return {};

  DenseI32ArrayAttr values[kNumLayoutParams];
  bool seen[kNumLayoutParams] = {};
  auto parseEntry = [&](StringRef key) -> bool {
    if (parser.parseEqual())
      return false;
    size_t i = 0;
    while (i < kNumLayoutParams && (seen[i] || key != kLayoutParams[i]))
      ++i;
    if (i == kNumLayoutParams) {
      parser.emitError(parser.getCurrentLocation(),
                       "duplicate or unknown struct parameter name: ")
          << key;
      return false;
    }
    seen[i] = true;
    if (failed(parseArrayParameter(parser, values[i]))) {
      parser.emitError(parser.getCurrentLocation(),
                       "failed to parse Kordo_LayoutAttr parameter '")
          << kLayoutParams[i] << "' which is to be a `DenseI32ArrayAttr`";
      return false;
    }
    return true;
  };

  StringRef key;
  if (succeeded(parser.parseOptionalKeyword(&key))) {
    if (!parseEntry(key))
      return {};
    while (succeeded(parser.parseOptionalComma())) {
      if (parser.parseKeyword(&key)) {
        parser.emitError(parser.getCurrentLocation(),
                         "expected a parameter name in struct");
        return {};
      }
      if (!parseEntry(key))
        return {};
    }
  }
  if (parser.parseGreater())
    return {};
  return parser.getChecked<LayoutAttr>(loc, parser.getContext(), values[0],
                                       values[1], values[2], values[3],
                                       values[4], values[5]);
}

void LayoutAttr::print(AsmPrinter &printer) const {
  // Gathered and written in few pieces: the stream of an attribute is a
  // string that every write appends to.
  kordo::detail::printLayoutBody(printer, *this);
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
// SliceAttr storage
//===----------------------------------------------------------------------===//

using mlir::kordo::detail::SliceAttrStorage;

SliceAttrStorage *
SliceAttrStorage::construct(AttributeStorageAllocator &allocator, KeyTy &&key) {
  auto [parent, dims] = key;
  LayoutAttr root;
  ArrayRef<int64_t> above;
  int64_t depth = 1;
  if (auto inner = dyn_cast_if_present<SliceAttr>(parent)) {
    const SliceAttrStorage *innerImpl = inner.getImpl();
    root = innerImpl->root;
    above = innerImpl->removed;
    depth = innerImpl->depth + 1;
  } else {
    root = dyn_cast_if_present<LayoutAttr>(parent);
  }

  // This level's dims are positions among the root dims that the chain
  // below keeps; those past the kept ones, negative ones and repeats remove
  // nothing more.
  SmallVector<int64_t> removed;
  if (root) {
    int64_t numKept = root.getRank() - static_cast<int64_t>(above.size());
    SmallVector<int64_t> positions;
    for (int64_t d : dimsOf(dims))
      if (d >= 0 && d < numKept)
        positions.push_back(d);
    llvm::sort(positions);
    positions.erase(llvm::unique(positions), positions.end());
    // The q-th kept root dim is q plus the number of removed dims below it;
    // the positions ascend, so one walk over the removed dims finds them all.
    SmallVector<int64_t> rootDims;
    size_t below = 0;
    for (int64_t q : positions) {
      while (below < above.size() &&
             above[below] <= q + static_cast<int64_t>(below))
        ++below;
      rootDims.push_back(q + static_cast<int64_t>(below));
    }
    std::merge(above.begin(), above.end(), rootDims.begin(), rootDims.end(),
               std::back_inserter(removed));
  }
  // A level that removes nothing shares its parent's list.
  ArrayRef<int64_t> stored =
      removed.size() == above.size()
          ? above
          : allocator.copyInto(ArrayRef<int64_t>(removed));
  return new (allocator.allocate<SliceAttrStorage>())
      SliceAttrStorage(parent, dims, root, stored, depth);
}

//===----------------------------------------------------------------------===//
// SliceAttr
//===----------------------------------------------------------------------===//

namespace {
/// The slices being parsed on this thread, and whether one of them met the
/// limit: the parse of one text runs on one thread, each nested slice one
/// call deeper.
thread_local int64_t openSlices = 0;
thread_local bool nestedTooDeep = false;
} // namespace

Attribute SliceAttr::parse(AsmParser &parser, Type) {
  SMLoc loc = parser.getCurrentLocation();
  if (parser.parseLess())
    return {};

  if (openSlices >= kMaxSliceDepth) {
    parser.emitError(parser.getCurrentLocation())
        << "expected at most " << kMaxSliceDepth << " nested slices";
    nestedTooDeep = true;
    return {};
  }
  FailureOr<DistributeLayoutAttr> parent;
  {
    ++openSlices;
    llvm::scope_exit close([] {
      if (--openSlices == 0)
        nestedTooDeep = false;
    });
    parent = FieldParser<DistributeLayoutAttr>::parse(parser);
    if (failed(parent)) {
      // The slices around the one that met the limit say nothing more.
      if (!nestedTooDeep)
        parser.emitError(parser.getCurrentLocation(),
                         "failed to parse Kordo_SliceAttr parameter 'parent' "
                         "which is to be a `kordo::DistributeLayoutAttr`");
      return {};
    }
    // A parent read through an alias may already be at the limit: say so
    // here, so that the slices around this one say nothing more either.
    if (auto inner = dyn_cast<SliceAttr>(*parent);
        inner && inner.getDepth() >= kMaxSliceDepth) {
      parser.emitError(loc) << "expected at most " << kMaxSliceDepth
                            << " nested slices";
      nestedTooDeep = true;
      return {};
    }
  }

  if (parser.parseComma() || parser.parseKeyword("dims") || parser.parseEqual())
    return {};
  DenseI64ArrayAttr dims;
  if (failed(parseArrayParameter(parser, dims))) {
    parser.emitError(parser.getCurrentLocation(),
                     "failed to parse Kordo_SliceAttr parameter 'dims' which "
                     "is to be a `DenseI64ArrayAttr`");
    return {};
  }
  if (parser.parseGreater())
    return {};
  return parser.getChecked<SliceAttr>(loc, parser.getContext(), *parent, dims);
}

void SliceAttr::print(AsmPrinter &printer) const {
  if (getParent() && getDims()) {
    // Gathered as the layout's text is.
    kordo::detail::printSliceBody(printer, *this);
    return;
  }
  // What only an unverified builder makes.
  printer << '<';
  printer.printStrippedAttrOrType(getParent());
  printer << ", dims = ";
  printer.printStrippedAttrOrType(getDims());
  printer << '>';
}

/// The checks of SliceAttr::verify, for a real diagnostic or a discarded one.
template <typename EmitErrorFn>
static LogicalResult verifySliceParams(EmitErrorFn &&emitError,
                                       DistributeLayoutAttr parent,
                                       DenseI64ArrayAttr dims) {
  if (!dims)
    return emitError() << "expected dims attribute";
  // A set of the entries seen so far keeps a long list from costing the
  // square of its length; a short one, as real slices have, is compared
  // with the entries before it. The set holds them unsigned: it reserves the
  // two largest keys of its type, which no non-negative int64 reaches then.
  ArrayRef<int64_t> entries = dims.asArrayRef();
  constexpr size_t kShortList = 8;
  llvm::SmallDenseSet<uint64_t, kShortList> seen;
  for (auto [i, d] : llvm::enumerate(entries)) {
    if (d < 0)
      return emitError() << "invalid dim (" << d << ") in slice attribute.";
    bool repeated = entries.size() <= kShortList
                        ? llvm::is_contained(entries.take_front(i), d)
                        : !seen.insert(static_cast<uint64_t>(d)).second;
    if (repeated)
      return emitError() << "repeated dim (" << d << ") in slice attribute.";
  }
  // Text can nest a chain this deep through aliases without nesting the
  // text itself.
  if (auto inner = dyn_cast_if_present<SliceAttr>(parent);
      inner && inner.getDepth() >= kMaxSliceDepth)
    return emitError() << "expected at most " << kMaxSliceDepth
                       << " nested slices";
  return success();
}

LogicalResult SliceAttr::verify(function_ref<InFlightDiagnostic()> emitError,
                                DistributeLayoutAttr parent,
                                DenseI64ArrayAttr dims) {
  return verifySliceParams(emitError, parent, dims);
}

bool mlir::kordo::detail::isValidSlice(DistributeLayoutAttr parent,
                                       DenseI64ArrayAttr dims) {
  return succeeded(
      verifySliceParams([] { return DiscardedDiagnostic(); }, parent, dims));
}

// Not generated along with a hand-written storage.
DistributeLayoutAttr SliceAttr::getParent() const { return getImpl()->parent; }
DenseI64ArrayAttr SliceAttr::getDims() const { return getImpl()->dims; }

LayoutAttr SliceAttr::getRootLayout() const { return getImpl()->root; }
ArrayRef<int64_t> SliceAttr::getFlatDims() const { return getImpl()->removed; }
int64_t SliceAttr::getDepth() const { return getImpl()->depth; }

SliceAttr SliceAttr::flatten() const {
  MLIRContext *ctx = getContext();
  return SliceAttr::get(ctx, getRootLayout(),
                        DenseI64ArrayAttr::get(ctx, getFlatDims()));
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
  return getRootLayout().getRank() - static_cast<int64_t>(getFlatDims().size());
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
  SmallVector<int64_t> values = widen((slice.getRootLayout().*get)());
  if (values.empty())
    return values;
  return KordoDialect::slice(ArrayRef<int64_t>(values), slice.getFlatDims());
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
  ArrayRef<int64_t> removed = getFlatDims();
  SmallVector<int64_t> result;
  for (int64_t o : getRootLayout().getEffectiveOrderAsInt()) {
    // The removed dims ascend: the first not below `o` tells both whether
    // `o` is removed and how many removed dims lie below it.
    const int64_t *at = llvm::lower_bound(removed, o);
    if (at != removed.end() && *at == o)
      continue;
    result.push_back(o - (at - removed.begin()));
  }
  return result;
}

namespace {
/// The flattened slice with its root replaced by what `drop` leaves of it;
/// null when nothing is left.
DistributeLayoutAttr dropRootLevel(SliceAttr slice,
                                   DistributeLayoutAttr (LayoutAttr::*drop)()
                                       const) {
  DistributeLayoutAttr reduced = (slice.getRootLayout().*drop)();
  if (!reduced)
    return {};
  MLIRContext *ctx = slice.getContext();
  return SliceAttr::get(ctx, reduced,
                        DenseI64ArrayAttr::get(ctx, slice.getFlatDims()));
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
  // What the flattened slices would compare by identity.
  return getRootLayout() == otherSlice.getRootLayout() &&
         getFlatDims() == otherSlice.getFlatDims();
}

bool SliceAttr::isSliceOf(const DistributeLayoutAttr &other) const {
  if (!other)
    return false;
  if (auto layout = dyn_cast<LayoutAttr>(other))
    return getRootLayout() == layout;
  auto otherSlice = dyn_cast<SliceAttr>(other);
  if (!otherSlice || getRootLayout() != otherSlice.getRootLayout())
    return false;
  // Both lists ascend without repeats.
  ArrayRef<int64_t> dims = getFlatDims(), otherDims = otherSlice.getFlatDims();
  return std::includes(dims.begin(), dims.end(), otherDims.begin(),
                       otherDims.end());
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

namespace {
/// Whether `units` units of `data` elements each divide every dim of
/// `shape`; when they do, `result` (if any) gets the shape that one unit
/// holds. The body of computeDistributedShape.
template <typename T>
bool distributeInto(ArrayRef<T> units, ArrayRef<T> data,
                    ArrayRef<int64_t> shape, SmallVectorImpl<int64_t> *result) {
  if (data.empty())
    return false;
  // Shapes reach here unchecked, and layouts are verified for lengths only.
  if (units.size() != shape.size() || data.size() != shape.size())
    return false;

  for (auto [i, extent] : llvm::enumerate(shape)) {
    int64_t numUnits = units[i], perUnit = data[i];
    if (numUnits <= 0 || perUnit <= 0)
      return false;
    // Both factors are 32-bit values, so the product cannot overflow.
    int64_t unit = numUnits * perUnit;
    int64_t share;
    if (extent % unit != 0) {
      // Every unit holds the whole dimension.
      if (perUnit != extent)
        return false;
      share = perUnit;
    } else {
      share = extent / numUnits;
      if (share % perUnit != 0)
        return false;
    }
    if (result)
      result->push_back(share);
  }
  return true;
}

/// The shape that one unit holds, as above.
template <typename T>
FailureOr<SmallVector<int64_t>>
distributeShape(ArrayRef<T> units, ArrayRef<T> data, ArrayRef<int64_t> shape) {
  SmallVector<int64_t> result;
  if (!distributeInto(units, data, shape, &result))
    return failure();
  return result;
}
} // namespace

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
  return distributeShape(ArrayRef<int64_t>(units), ArrayRef<int64_t>(data),
                         shape);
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

namespace {
/// What the distribution test reads of a layout or a slice: the arrays of
/// the root layout (null when absent) and the root dims that are removed.
/// Dropping a level is clearing its arrays here, where the default body
/// builds the reduced layout; a slice of the reduced root then removes only
/// the dims below the reduced root's rank, which `clipRemoved` mirrors.
struct DistributionView {
  DenseI32ArrayAttr sgLayout, sgData, instData, laneLayout, laneData;
  /// Ascending.
  ArrayRef<int64_t> removed;

  SmallVector<int64_t> effective(DenseI32ArrayAttr array) const {
    if (removed.empty())
      return widen(array);
    // What KordoDialect::slice keeps, in one walk: the removed dims ascend
    // without repeats.
    SmallVector<int64_t> result;
    const int64_t *next = removed.begin();
    for (auto [i, value] : llvm::enumerate(entriesOf(array))) {
      int64_t position = static_cast<int64_t>(i);
      while (next != removed.end() && *next < position)
        ++next;
      if (next == removed.end() || *next != position)
        result.push_back(value);
    }
    return result;
  }

  int64_t rank() const {
    if (sgLayout)
      return sgLayout.size();
    if (instData)
      return instData.size();
    if (laneLayout)
      return laneLayout.size();
    return 0;
  }

  /// Keeps the removed dims that name dims of what is left.
  void clipRemoved() {
    removed = removed.take_front(llvm::lower_bound(removed, rank()) -
                                 removed.begin());
  }

  /// Whether the current level divides `shape`; when it does, `result` (if
  /// any) gets what one unit holds.
  bool distribute(ArrayRef<int64_t> shape,
                  SmallVectorImpl<int64_t> *result) const {
    DenseI32ArrayAttr units = sgLayout ? sgLayout : laneLayout;
    DenseI32ArrayAttr data = sgLayout ? sgData : laneData;
    // Nothing removed: the arrays as they are, without copies.
    if (removed.empty())
      return distributeInto(entriesOf(units), entriesOf(data), shape, result);
    return distributeInto(ArrayRef<int64_t>(effective(units)),
                          ArrayRef<int64_t>(effective(data)), shape, result);
  }

  static ArrayRef<int32_t> entriesOf(DenseI32ArrayAttr array) {
    return array ? array.asArrayRef() : ArrayRef<int32_t>();
  }
};

/// isDistributableImpl over a view: the same steps, in the same order.
bool isDistributableView(DistributionView view, ArrayRef<int64_t> shape) {
  // The sizes at the current level: the shape itself until a level divides
  // it.
  SmallVector<int64_t> storage;
  ArrayRef<int64_t> sizes = shape;
  if (view.sgLayout) {
    SmallVector<int64_t> perSubgroup;
    if (!view.distribute(sizes, &perSubgroup))
      return false;
    storage = std::move(perSubgroup);
    sizes = storage;
    if (!view.instData && !view.laneLayout)
      return true;
    view.sgLayout = view.sgData = DenseI32ArrayAttr();
    view.clipRemoved();
  }
  if (view.instData) {
    SmallVector<int64_t> inst = view.effective(view.instData);
    if (inst.size() != sizes.size())
      return false;
    for (auto [extent, block] : llvm::zip_equal(sizes, inst))
      if (block <= 0 || extent % block != 0)
        return false;
    storage = std::move(inst);
    sizes = storage;
    // No subgroup level is left here.
    if (!view.laneLayout)
      return true;
    view.instData = DenseI32ArrayAttr();
    view.clipRemoved();
  }
  return view.distribute(sizes, /*result=*/nullptr);
}

DistributionView viewOf(LayoutAttr layout) {
  return {layout.getSgLayout(),   layout.getSgData(),   layout.getInstData(),
          layout.getLaneLayout(), layout.getLaneData(), {}};
}

DistributionView viewOf(SliceAttr slice) {
  DistributionView view = viewOf(slice.getRootLayout());
  view.removed = slice.getFlatDims();
  return view;
}
} // namespace

bool LayoutAttr::isDistributable(SmallVector<int64_t, 6> shape) const {
  return isDistributableView(viewOf(*this), shape);
}

bool SliceAttr::isDistributable(SmallVector<int64_t, 6> shape) const {
  return isDistributableView(viewOf(*this), shape);
}

bool mlir::kordo::detail::isDistributableShape(Attribute layout,
                                               ArrayRef<int64_t> shape) {
  if (auto plain = dyn_cast<LayoutAttr>(layout))
    return isDistributableView(viewOf(plain), shape);
  if (auto slice = dyn_cast<SliceAttr>(layout))
    return isDistributableView(viewOf(slice), shape);
  return cast<DistributeLayoutAttr>(layout).isDistributable(
      SmallVector<int64_t, 6>(shape));
}

std::optional<int64_t> mlir::kordo::detail::getLayoutRank(Attribute layout) {
  if (auto plain = dyn_cast_if_present<LayoutAttr>(layout))
    return plain.getRank();
  if (auto slice = dyn_cast_if_present<SliceAttr>(layout))
    return slice.getRank();
  if (auto other = dyn_cast_if_present<DistributeLayoutAttr>(layout))
    return other.getRank();
  return std::nullopt;
}
