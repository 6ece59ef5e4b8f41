//===- LayoutFuzzer.cpp - fuzz target for the layout API --------*- C++ -*-===//
//
// The input is a distribution layout or a slice in text on its first line,
// optionally a second layout on the next line (one that starts with
// `#kordo.`), and then bytes from which the arguments are taken. Every query,
// transform, comparison and coordinate computation of DistributeLayoutAttr
// is called on the layout, on the second one and on what the drops and
// transforms return, with those arguments. Besides crashes and sanitizer
// reports, the target stops on answers that disagree with a second way of
// computing them: the default distribution test of the interface against
// each class's own, a slice's removed dims against a walk of its chain, a
// slice against its flattened form, and the printed layout against itself
// read back.
//
// The arguments keep to the documented contract of the API where breaking
// it is meant to stop the process or to cost without bound: collapseDims is
// not asked to merge dims that are not adjacent, and shapes, id counts and
// coordinate counts stay small.
//
//===----------------------------------------------------------------------===//
#include "Kordo/IR/Kordo.h"
#include "Kordo/InitAllDialects.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/IR/Block.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/MathExtras.h"
#include "llvm/Support/raw_ostream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

using namespace mlir;
using namespace mlir::kordo;

namespace kordo_fuzz {
namespace {

using IntList = SmallVector<int64_t, 6>;

[[noreturn]] void fail(const Twine &what, Attribute layout) {
  llvm::errs() << "kordo-fuzz: " << what << "\n";
  if (layout)
    llvm::errs() << "---- layout\n" << layout << "\n";
  llvm::errs().flush();
  std::abort();
}

/// The arguments, read from the input's bytes; zeros once they run out, so
/// that every input has arguments.
class Arguments {
public:
  explicit Arguments(llvm::StringRef bytes) : bytes(bytes) {}

  uint8_t byte() {
    if (bytes.empty())
      return 0;
    uint8_t b = static_cast<uint8_t>(bytes.front());
    bytes = bytes.drop_front();
    return b;
  }

  /// Mostly small values, now and then one at an edge of the integer range.
  int64_t integer() {
    static constexpr int64_t kEdges[] = {std::numeric_limits<int64_t>::min(),
                                         std::numeric_limits<int64_t>::max(),
                                         std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<int32_t>::max(),
                                         int64_t(1) << 32,
                                         -1,
                                         1024,
                                         4096};
    uint8_t b = byte();
    if (b >= 248)
      return kEdges[b - 248];
    return static_cast<int64_t>(b % 24) - 2;
  }

  IntList list(size_t maxSize = 7) {
    IntList result(byte() % (maxSize + 1));
    for (int64_t &v : result)
      v = integer();
    return result;
  }

  /// A shape with at most `maxElements` elements in all, so that the
  /// coordinate computations, whose results grow with it, stay quick.
  IntList shape(int64_t maxElements) {
    IntList result(byte() % 5);
    int64_t elements = 1;
    for (int64_t &v : result) {
      v = static_cast<int64_t>(byte() % 66) - 1;
      int64_t size = v > 0 ? v : 1;
      if (elements * size > maxElements)
        v = 1;
      else
        elements *= size;
    }
    return result;
  }

  LayoutKind kind() { return static_cast<LayoutKind>(byte() % 4); }

private:
  llvm::StringRef bytes;
};

/// A slice's removed root dims, found as the chain describes them: each
/// level removes positions among the dims still kept below it.
IntList walkChain(SliceAttr slice) {
  SmallVector<ArrayRef<int64_t>> lists;
  Attribute parent = slice;
  while (auto level = dyn_cast<SliceAttr>(parent)) {
    lists.push_back(level.getDims() ? level.getDims().asArrayRef()
                                    : ArrayRef<int64_t>());
    parent = level.getParent();
  }
  auto root = cast<LayoutAttr>(parent);
  SmallVector<int64_t> full;
  for (int64_t d = 0, n = root.getRank(); d < n; ++d)
    full.push_back(d);
  SmallVector<int64_t> kept = full;
  for (ArrayRef<int64_t> list : llvm::reverse(lists))
    kept = KordoDialect::slice(ArrayRef<int64_t>(kept), list);
  return IntList(
      KordoDialect::slice(ArrayRef<int64_t>(full), ArrayRef<int64_t>(kept)));
}

/// Whether collapseDims would stop the process: the dims, carried to the
/// root through the chain, are not adjacent (in the root's order, when it
/// has one).
bool collapseWouldStop(DistributeLayoutAttr layout, ArrayRef<int64_t> dims) {
  IntList mapped(dims);
  Attribute current = layout;
  while (auto slice = dyn_cast<SliceAttr>(current)) {
    // A dim d of the slice stands for the (d+1)-th non-negative integer
    // that is no slice dim.
    IntList sliced;
    for (int64_t s :
         slice.getDims() ? slice.getDims().asArrayRef() : ArrayRef<int64_t>())
      if (s >= 0)
        sliced.push_back(s);
    llvm::sort(sliced);
    sliced.erase(llvm::unique(sliced), sliced.end());
    for (int64_t &d : mapped) {
      if (d < 0)
        continue;
      for (int64_t s : sliced) {
        if (s > d || d == std::numeric_limits<int64_t>::max())
          break;
        ++d;
      }
    }
    current = slice.getParent();
  }
  auto root = cast<LayoutAttr>(current);
  if (mapped.size() <= 1)
    return false;
  IntList order(root.getEffectiveOrderAsInt());
  bool explicitOrder = root.getOrder() && !root.getOrder().empty();
  llvm::sort(mapped);
  auto inRange = [&](int64_t d) {
    return d >= 0 && d < static_cast<int64_t>(order.size());
  };
  for (size_t i = 1; i < mapped.size(); ++i) {
    int64_t p = mapped[i - 1], c = mapped[i];
    if (explicitOrder
            ? (!inRange(p) || !inRange(c) || order[c] != order[p] + 1)
            : (p == std::numeric_limits<int64_t>::max() || c != p + 1))
      return true;
  }
  return false;
}

LayoutAttr rootOf(DistributeLayoutAttr layout) {
  if (auto slice = dyn_cast<SliceAttr>(layout))
    return slice.getRootLayout();
  return cast<LayoutAttr>(layout);
}

/// The number of ids that isCompatibleWith compares at `kind`.
int64_t idsCompared(DistributeLayoutAttr layout, LayoutKind kind) {
  LayoutAttr root = rootOf(layout);
  DenseI32ArrayAttr counts =
      kind == LayoutKind::Subgroup ? root.getSgLayout() : root.getLaneLayout();
  uint64_t product = 1;
  if (counts)
    for (int32_t c : counts.asArrayRef())
      product *= static_cast<uint64_t>(static_cast<int64_t>(c));
  return static_cast<int64_t>(product);
}

/// The elements of one block when isCompatibleWith compares lanes block by
/// block: the product of the lane data, or 0 when an entry is not positive.
uint64_t blockElements(DistributeLayoutAttr layout) {
  uint64_t product = 1;
  for (int64_t d : layout.getEffectiveLaneDataAsInt()) {
    if (d <= 0)
      return 0;
    // Saturated, so that a product past 64 bits cannot wrap below the
    // bound the caller compares with.
    product = std::min<uint64_t>(
        llvm::SaturatingMultiply(product, static_cast<uint64_t>(d)), uint64_t(1)
                                                                         << 40);
  }
  return product;
}

template <typename T> bool same(ArrayRef<T> a, ArrayRef<T> b) { return a == b; }

/// The answers that a slice and its flattened form must share.
void checkFlattened(SliceAttr slice) {
  IntList chain = walkChain(slice);
  if (!same<int64_t>(slice.getFlatDims(), chain))
    fail("a slice's removed dims differ from those of its chain", slice);
  SliceAttr flat = slice.flatten();
  if (!same<int64_t>(flat.getFlatDims(), slice.getFlatDims()) ||
      flat.getRootLayout() != slice.getRootLayout() ||
      flat.getRank() != slice.getRank() ||
      flat.getEffectiveSgLayoutAsInt() != slice.getEffectiveSgLayoutAsInt() ||
      flat.getEffectiveLaneDataAsInt() != slice.getEffectiveLaneDataAsInt() ||
      flat.getEffectiveOrderAsInt() != slice.getEffectiveOrderAsInt() ||
      !slice.isEqualTo(flat) || !flat.isEqualTo(slice) ||
      !slice.isSliceOf(flat) || !slice.isSliceOf(slice.getRootLayout()))
    fail("a slice and its flattened form disagree", slice);
}

/// Calls every query, comparison and coordinate computation on `layout`.
void query(DistributeLayoutAttr layout, DistributeLayoutAttr other,
           Arguments &args, Block &block, OpBuilder &builder) {
  (void)layout.isForWorkgroup();
  (void)layout.isForSubgroup();
  (void)layout.isForLane();
  (void)layout.getRank();
  (void)layout.getNumSubgroups();
  (void)layout.getOrder();
  (void)layout.getEffectiveSgLayoutAsInt();
  (void)layout.getEffectiveSgDataAsInt();
  (void)layout.getEffectiveInstDataAsInt();
  (void)layout.getEffectiveLaneLayoutAsInt();
  (void)layout.getEffectiveLaneDataAsInt();
  (void)layout.getEffectiveOrderAsInt();

  IntList shape = args.shape(4096);
  (void)layout.computeDistributedShape(shape);
  bool distributable = layout.isDistributable(shape);
  if (distributable != mlir::kordo::detail::isDistributableImpl(layout, shape))
    fail("isDistributable differs from the interface's default answer", layout);
  if (succeeded(layout.computeDistributedShape(shape)) !=
      succeeded(
          mlir::kordo::detail::computeDistributedShapeImpl(layout, shape)))
    fail("computeDistributedShape differs from the default answer", layout);

  (void)layout.computeStaticDistributedCoords(args.integer(), shape);

  (void)layout.isEqualTo(other);
  (void)layout.isSliceOf(other);
  (void)layout.isTransposeOf(other, args.list(), args.kind());
  LayoutKind kind = args.kind();
  // Every id of the root is compared, each block element by element.
  if (idsCompared(layout, kind) <= 64 && blockElements(layout) <= 64 &&
      blockElements(other) <= 64)
    (void)layout.isCompatibleWith(other, SmallVector<int64_t>(shape), kind);

  Location loc = builder.getUnknownLoc();
  Value id = block.getArgument(0);
  (void)layout.delinearizeId(builder, loc, id);
  (void)layout.computeDistributedCoords(builder, loc, id, args.shape(256));
  block.clear();

  if (auto slice = dyn_cast<SliceAttr>(layout)) {
    checkFlattened(slice);
    (void)slice.getDepth();
    (void)slice.dropSliceDims(args.list());
    (void)getPermForParentLayout(slice.getDims() ? slice.getDims().asArrayRef()
                                                 : ArrayRef<int64_t>(),
                                 args.list());
  }
}

/// The drops and transforms of `layout`, each result queried in turn.
void transform(DistributeLayoutAttr layout, DistributeLayoutAttr other,
               Arguments &args, Block &block, OpBuilder &builder) {
  SmallVector<DistributeLayoutAttr> results;
  results.push_back(layout.dropSgLayoutAndData());
  results.push_back(layout.dropInstData());
  results.push_back(layout.setUnitDimData(args.list()));
  results.push_back(layout.setUnitDimLayout(args.list()));
  int64_t dim = args.integer();
  int64_t sgData = args.integer(), instData = args.integer();
  results.push_back(layout.setDimData(dim, sgData, instData, args.integer()));
  results.push_back(layout.dropDims(args.list()));
  IntList collapse = args.list();
  if (!collapseWouldStop(layout, collapse))
    results.push_back(layout.collapseDims(collapse));
  dim = args.integer();
  results.push_back(layout.expandDim(dim, args.list()));
  results.push_back(layout.transposeDims(args.list()));
  for (DistributeLayoutAttr result : results)
    if (result)
      query(result, other, args, block, builder);
}

/// The text of `attr` must read back as `attr`.
void checkRoundTrip(MLIRContext &context, DistributeLayoutAttr layout) {
  std::string text;
  llvm::raw_string_ostream os(text);
  os << layout;
  if (parseAttribute(text, &context) != layout)
    fail("the printed layout reads back as another attribute: " + text, layout);
}

DistributeLayoutAttr parseLayout(MLIRContext &context, llvm::StringRef text) {
  size_t numRead = 0;
  Attribute attr = parseAttribute(text, &context, Type(), &numRead);
  // Text left after the attribute is no layout of this input.
  if (!attr || !llvm::StringRef(text).drop_front(numRead).trim().empty())
    return {};
  return dyn_cast<DistributeLayoutAttr>(attr);
}

} // namespace
} // namespace kordo_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace kordo_fuzz;
  llvm::StringRef input(reinterpret_cast<const char *>(data), size);
  auto [first, rest] = input.split('\n');
  llvm::StringRef second;
  if (rest.starts_with("#kordo."))
    std::tie(second, rest) = rest.split('\n');

  // A fresh context for every input: what one input uniques cannot change
  // what the next one does. Diagnostics are the expected answer to bad text.
  // The dialects are those kordo-opt registers; only the ones the text names
  // are loaded.
  DialectRegistry registry;
  mlir::kordo::registerAllDialects(registry);
  MLIRContext context(registry, MLIRContext::Threading::DISABLED);
  context.loadDialect<KordoDialect>();
  ScopedDiagnosticHandler silence(&context,
                                  [](Diagnostic &) { return success(); });

  // The parser needs a nul-terminated copy of the text.
  DistributeLayoutAttr layout = parseLayout(context, first.str());
  if (!layout)
    return 0;
  DistributeLayoutAttr other = parseLayout(context, second.str());
  if (!other)
    other = layout;
  checkRoundTrip(context, layout);
  checkRoundTrip(context, other);

  Arguments args(rest);
  Block block;
  block.addArgument(IndexType::get(&context), UnknownLoc::get(&context));
  OpBuilder builder(&context);
  builder.setInsertionPointToEnd(&block);
  for (DistributeLayoutAttr subject : {layout, other}) {
    query(subject, subject == layout ? other : layout, args, block, builder);
    transform(subject, subject == layout ? other : layout, args, block,
              builder);
  }
  (void)KordoDialect::slice(ArrayRef<int64_t>(args.list()),
                            ArrayRef<int64_t>(args.list()));
  (void)getPermForParentLayout(args.list(), args.list());
  return 0;
}
