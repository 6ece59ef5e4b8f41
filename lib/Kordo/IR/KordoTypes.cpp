//===- KordoTypes.cpp - descriptor types and their encodings ----*- C++ -*-===//
//
// Hand-written parts of the tensor and memory descriptor types, the block
// encoding and the memory layout attribute: the textual forms that the
// declarative format cannot express, the verifier, and the address
// arithmetic of memory layouts.
//
//===----------------------------------------------------------------------===//
#include "Kordo/IR/Kordo.h"
#include "KordoSupport.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Arith/Utils/Utils.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/STLExtras.h"

#include <cstring>
#include <numeric>

using namespace mlir;
using namespace mlir::kordo;

//===----------------------------------------------------------------------===//
// BlockTensorDescAttr
//===----------------------------------------------------------------------===//

bool BlockTensorDescAttr::hasDefaultsOnly() const {
  // A missing parameter (only the attribute-taking builder can make one)
  // counts as its default.
  MemorySpaceAttr memorySpace = getMemorySpace();
  IntegerAttr arrayLength = getArrayLength();
  BoolAttr boundaryCheck = getBoundaryCheck();
  return (!memorySpace || memorySpace.getValue() == MemorySpace::Global) &&
         (!arrayLength || arrayLength.getValue().isOne()) &&
         (!boundaryCheck || boundaryCheck.getValue());
}

//===----------------------------------------------------------------------===//
// TensorDescType
//===----------------------------------------------------------------------===//

/// Reads the dimension list (each entry followed by `x`) and the element type
/// of a descriptor body, naming the parameter that could not be read.
static LogicalResult parseShapeAndElementType(AsmParser &parser,
                                              bool allowDynamic,
                                              SmallVectorImpl<int64_t> &shape,
                                              Type &elementType) {
  SMLoc shapeLoc = parser.getCurrentLocation();
  if (parser.parseDimensionList(shape, allowDynamic, /*withTrailingX=*/true))
    return parser.emitError(shapeLoc, "failed to parse parameter 'shape'");
  SMLoc typeLoc = parser.getCurrentLocation();
  if (parser.parseType(elementType))
    return parser.emitError(typeLoc, "failed to parse parameter 'elementType'");
  return success();
}

Type TensorDescType::parse(AsmParser &parser) {
  MLIRContext *context = parser.getContext();
  if (parser.parseLess())
    return {};

  SmallVector<int64_t> shape;
  Type elementType;
  if (failed(parseShapeAndElementType(parser, /*allowDynamic=*/true, shape,
                                      elementType)))
    return {};

  // The encoding and the layout may come in either order; the last of each
  // kind wins.
  Attribute encoding, layout;
  while (succeeded(parser.parseOptionalComma())) {
    Attribute attr;
    SMLoc attrLoc = parser.getCurrentLocation();
    if (parser.parseAttribute(attr))
      return {};
    if (isa<DistributeLayoutAttr>(attr)) {
      layout = attr;
    } else if (isa<BlockTensorDescAttr>(attr)) {
      encoding = attr;
    } else {
      // Say why, or the parse would fail without any message.
      parser.emitError(attrLoc, "expected a distribution layout or a block "
                                "encoding attribute, but got ")
          << attr;
      return {};
    }
  }
  if (parser.parseGreater())
    return {};

  if (!encoding) {
    // The dialect found through the type's registration, a look-up by type
    // id rather than by the dialect's name.
    auto &dialect = static_cast<const KordoDialect &>(
        AbstractType::lookup(TypeID::get<TensorDescType>(), context)
            .getDialect());
    encoding = dialect.getDefaultEncoding();
  }
  // Verification failures are reported at the type's name.
  SMLoc nameLoc = parser.getNameLoc();
  return TensorDescType::getChecked([&] { return parser.emitError(nameLoc); },
                                    context, ArrayRef<int64_t>(shape),
                                    elementType, encoding, layout);
}

namespace {
/// Text gathered for the framework's stream of a dialect type and written in
/// one piece before anything that the printer writes itself (an alias, a
/// type). That stream is an unbuffered string where each write is an append
/// of its own, and raw_ostream's formatting of an integer is several.
class PendingText {
public:
  explicit PendingText(AsmPrinter &printer) : printer(printer) {}
  ~PendingText() { flush(); }

  void flush() {
    if (size)
      printer.getStream().write(text, size);
    size = 0;
  }

  PendingText &operator<<(StringRef piece) {
    if (size + piece.size() > sizeof(text)) {
      flush();
      if (piece.size() > sizeof(text)) {
        printer.getStream() << piece;
        return *this;
      }
    }
    // An empty piece may have no data at all, which memcpy must not see.
    if (!piece.empty())
      std::memcpy(text + size, piece.data(), piece.size());
    size += piece.size();
    return *this;
  }
  PendingText &operator<<(char c) {
    if (size == sizeof(text))
      flush();
    text[size++] = c;
    return *this;
  }
  /// Decimal, as raw_ostream writes it.
  PendingText &operator<<(int64_t value) {
    // Layouts and shapes hold small numbers mostly.
    if (value >= 0 && value < 100 && size + 2 <= sizeof(text)) {
      if (value >= 10)
        text[size++] = static_cast<char>('0' + value / 10);
      text[size++] = static_cast<char>('0' + value % 10);
      return *this;
    }
    char digits[21];
    char *end = digits + sizeof(digits), *at = end;
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value)
                                   : static_cast<uint64_t>(value);
    do {
      *--at = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude);
    if (value < 0)
      *--at = '-';
    return *this << StringRef(at, end - at);
  }

private:
  AsmPrinter &printer;
  char text[256];
  size_t size = 0;
};

/// Text written straight into the stream of an operation's printer, as the
/// framework's printers of builtin types write theirs: the stream of a tool
/// is buffered, and the writes below are copies into its buffer.
class StreamText {
public:
  explicit StreamText(raw_ostream &os) : os(os) {}

  void flush() {}

  StreamText &operator<<(StringRef piece) {
    os << piece;
    return *this;
  }
  StreamText &operator<<(char c) {
    os << c;
    return *this;
  }
  /// Decimal, as raw_ostream writes it; small numbers, the most common in
  /// layouts and shapes, without its out-of-line formatting.
  StreamText &operator<<(int64_t value) {
    if (value >= 0 && value < 100) {
      if (value >= 10)
        os << static_cast<char>('0' + value / 10);
      os << static_cast<char>('0' + value % 10);
    } else {
      os << value;
    }
    return *this;
  }

private:
  raw_ostream &os;
};
} // namespace

/// A dense array inside a bracketed body, as printStrippedAttrOrType writes
/// it: its alias when it has one, else the short form.
template <typename Text, typename ArrayAttrT>
static void writeArray(AsmPrinter &printer, Text &out, ArrayAttrT array) {
  out.flush();
  if (succeeded(printer.printAlias(array)))
    return;
  out << '[';
  StringRef separator;
  for (auto v : array.asArrayRef()) {
    out << separator << static_cast<int64_t>(v);
    separator = ", ";
  }
  out << ']';
}

template <typename Text>
static void writeLayout(AsmPrinter &printer, Text &out, Attribute layout);

/// What LayoutAttr::print writes: each set array with its name, in
/// declaration order.
template <typename Text>
static void writeLayoutBody(AsmPrinter &printer, Text &out, LayoutAttr layout) {
  out << '<';
  bool first = true;
  auto entry = [&](StringRef prefix, DenseI32ArrayAttr value) {
    if (!value)
      return;
    if (!first)
      out << ", ";
    first = false;
    out << prefix;
    writeArray(printer, out, value);
  };
  entry("sg_layout = ", layout.getSgLayout());
  entry("sg_data = ", layout.getSgData());
  entry("inst_data = ", layout.getInstData());
  entry("lane_layout = ", layout.getLaneLayout());
  entry("lane_data = ", layout.getLaneData());
  entry("order = ", layout.getOrder());
  out << '>';
}

/// What SliceAttr::print writes for a slice with a parent and dims: the
/// parent in full form, then the dims.
template <typename Text>
static void writeSliceBody(AsmPrinter &printer, Text &out, SliceAttr slice) {
  out << '<';
  writeLayout(printer, out, slice.getParent());
  out << ", dims = ";
  writeArray(printer, out, slice.getDims());
  out << '>';
}

/// Whether the text writers take `layout`; what only an unverified builder
/// makes goes to the framework's printer as it is.
static bool isWrittenLayout(Attribute layout) {
  if (auto slice = dyn_cast<SliceAttr>(layout))
    return slice.getParent() && slice.getDims();
  return isa<LayoutAttr>(layout);
}

/// A distribution layout in full attribute form, as the printer writes it:
/// its alias when it has one (layouts are worth an alias to a dialect that
/// prints many of them), else the text of the printers of LayoutAttr and
/// SliceAttr.
template <typename Text>
static void writeLayout(AsmPrinter &printer, Text &out, Attribute layout) {
  out.flush();
  if (succeeded(printer.printAlias(layout)))
    return;
  if (!isWrittenLayout(layout)) {
    printer << layout;
    return;
  }
  if (auto slice = dyn_cast<SliceAttr>(layout)) {
    out << "#kordo.slice";
    writeSliceBody(printer, out, slice);
    return;
  }
  out << "#kordo.layout";
  writeLayoutBody(printer, out, cast<LayoutAttr>(layout));
}

/// The dimensions, each followed by `x`, a dynamic one as `?`.
template <typename Text>
static void writeDims(Text &out, ArrayRef<int64_t> shape) {
  for (int64_t dim : shape) {
    if (ShapedType::isDynamic(dim))
      out << '?';
    else
      out << dim;
    out << 'x';
  }
}

/// The body of a tensor descriptor type, from `<` to `>`.
template <typename Text>
static void writeTensorDescBody(AsmPrinter &printer, Text &out,
                                TensorDescType type) {
  out << '<';
  writeDims(out, type.getShape());
  out.flush();
  printer << type.getElementType();
  // Left out only when it is the very encoding that the parser supplies:
  // another with the same values (an i32 array length of 1) would come back
  // as a different type.
  Attribute encoding = type.getEncoding();
  if (encoding &&
      encoding != static_cast<const KordoDialect &>(type.getDialect())
                      .getDefaultEncoding())
    printer << ", " << encoding;
  if (Attribute layout = type.getLayout()) {
    out << ", ";
    writeLayout(printer, out, layout);
  }
  out << '>';
}

/// The body of a memory descriptor type, from `<` to `>`.
template <typename Text>
static void writeMemDescBody(AsmPrinter &printer, Text &out, MemDescType type) {
  out << '<';
  writeDims(out, type.getShape());
  out.flush();
  printer << type.getElementType();
  if (MemLayoutAttr layout = type.getMemLayout())
    printer << ", " << layout;
  out << '>';
}

/// About how long the text of a distribution layout is, for a reservation.
static size_t estimateLayoutText(Attribute layout) {
  size_t size = 0;
  while (auto slice = dyn_cast_if_present<SliceAttr>(layout)) {
    DenseI64ArrayAttr dims = slice.getDims();
    size += 24 + 4 * (dims ? dims.size() : 0);
    layout = slice.getParent();
  }
  size += 16;
  if (auto plain = dyn_cast_if_present<LayoutAttr>(layout))
    for (DenseI32ArrayAttr array :
         {plain.getSgLayout(), plain.getSgData(), plain.getInstData(),
          plain.getLaneLayout(), plain.getLaneData(), plain.getOrder()})
      if (array)
        size += 16 + 4 * array.size();
  return size;
}

/// The framework prints a dialect type into a string of its own, which grows
/// piece by piece: a layout's text would have it reallocate several times. A
/// type without one needs one allocation at most.
static void reserveTensorDescText(AsmPrinter &printer, TensorDescType type) {
  if (Attribute layout = type.getLayout())
    printer.getStream().reserveExtraSpace(32 + estimateLayoutText(layout));
}

void TensorDescType::print(AsmPrinter &printer) const {
  reserveTensorDescText(printer, *this);
  PendingText out(printer);
  writeTensorDescBody(printer, out, *this);
}

void mlir::kordo::detail::printLayoutBody(AsmPrinter &printer,
                                          LayoutAttr layout) {
  PendingText out(printer);
  writeLayoutBody(printer, out, layout);
}

void mlir::kordo::detail::printSliceBody(AsmPrinter &printer, SliceAttr slice) {
  PendingText out(printer);
  writeSliceBody(printer, out, slice);
}

void mlir::kordo::detail::printLayoutAttribute(AsmPrinter &printer,
                                               Attribute layout) {
  if (!isWrittenLayout(layout)) {
    // What the generated printer writes.
    printer << SliceAttr::getMnemonic();
    cast<SliceAttr>(layout).print(printer);
    return;
  }
  PendingText out(printer);
  if (auto slice = dyn_cast<SliceAttr>(layout)) {
    out << SliceAttr::getMnemonic();
    writeSliceBody(printer, out, slice);
  } else {
    out << LayoutAttr::getMnemonic();
    writeLayoutBody(printer, out, cast<LayoutAttr>(layout));
  }
}

void mlir::kordo::detail::printLayoutInline(AsmPrinter &printer,
                                            Attribute layout) {
  StreamText out(printer.getStream());
  writeLayout(printer, out, layout);
}

bool mlir::kordo::detail::printDescriptorType(AsmPrinter &printer, Type type) {
  if (auto tdesc = dyn_cast<TensorDescType>(type)) {
    reserveTensorDescText(printer, tdesc);
    PendingText out(printer);
    out << TensorDescType::getMnemonic();
    writeTensorDescBody(printer, out, tdesc);
    return true;
  }
  if (auto mdesc = dyn_cast<MemDescType>(type)) {
    PendingText out(printer);
    out << MemDescType::getMnemonic();
    writeMemDescBody(printer, out, mdesc);
    return true;
  }
  return false;
}

void mlir::kordo::detail::printTypeInline(AsmPrinter &printer, Type type) {
  // What printType does first.
  if (succeeded(printer.printAlias(type)))
    return;
  // The framework would print the body into a string of its own, then
  // write the dialect's prefix and the string into the stream.
  StreamText out(printer.getStream());
  if (auto tdesc = dyn_cast<TensorDescType>(type)) {
    out << "!kordo.tensor_desc";
    writeTensorDescBody(printer, out, tdesc);
  } else if (auto mdesc = dyn_cast<MemDescType>(type)) {
    out << "!kordo.mem_desc";
    writeMemDescBody(printer, out, mdesc);
  } else {
    out << "!kordo.nbarrier";
  }
}

/// The checks of TensorDescType::verify, for a real diagnostic or a
/// discarded one.
template <typename EmitErrorFn>
static LogicalResult
verifyTensorDescParams(EmitErrorFn &&emitError, ArrayRef<int64_t> shape,
                       Type elementType, Attribute encoding, Attribute layout) {
  size_t rank = shape.size();
  if (rank == 0)
    return emitError() << "expected non-zero rank tensor";

  if (auto blockAttr = dyn_cast_if_present<BlockTensorDescAttr>(encoding)) {
    MemorySpaceAttr memorySpace = blockAttr.getMemorySpace();
    if (rank != 1 && memorySpace && memorySpace.getValue() == MemorySpace::SLM)
      return emitError() << "SLM is only supported for 1D block tensor";
  }

  if (!elementType || !elementType.isIntOrFloat())
    return emitError() << "unsupported element type " << elementType
                       << ": expected integer or float";

  std::optional<int64_t> layoutRank = kordo::detail::getLayoutRank(layout);
  if (!layoutRank)
    return success();
  if (*layoutRank != static_cast<int64_t>(rank))
    return emitError() << "expected layout rank to match tensor rank";
  if (!kordo::detail::isDistributableShape(layout, shape)) {
    auto diag = emitError() << "cannot distribute [";
    llvm::interleave(
        shape, [&](int64_t dim) { diag << dim; }, [&] { diag << ", "; });
    diag << "] using " << layout;
    return diag;
  }
  return success();
}

LogicalResult
TensorDescType::verify(function_ref<InFlightDiagnostic()> emitError,
                       ArrayRef<int64_t> shape, Type elementType,
                       Attribute encoding, Attribute layout) {
  return verifyTensorDescParams(emitError, shape, elementType, encoding,
                                layout);
}

bool mlir::kordo::detail::isValidTensorDesc(ArrayRef<int64_t> shape,
                                            Type elementType,
                                            Attribute encoding,
                                            Attribute layout) {
  return succeeded(verifyTensorDescParams([] { return DiscardedDiagnostic(); },
                                          shape, elementType, encoding,
                                          layout));
}

TensorDescType TensorDescType::cloneWith(std::optional<ArrayRef<int64_t>> shape,
                                         Type elementType) const {
  return TensorDescType::get(getContext(), shape.value_or(getShape()),
                             elementType, getEncoding(), getLayout());
}

DistributeLayoutAttr TensorDescType::getLayoutAttr() const {
  return dyn_cast_if_present<DistributeLayoutAttr>(getLayout());
}

//===----------------------------------------------------------------------===//
// MemLayoutAttr
//===----------------------------------------------------------------------===//

Attribute MemLayoutAttr::parse(AsmParser &parser, Type) {
  MLIRContext *context = parser.getContext();
  SMLoc loc = parser.getCurrentLocation();
  if (parser.parseLess())
    return {};

  SmallVector<NamedAttribute> entries;
  llvm::SmallDenseSet<StringRef> seen;
  auto parseEntry = [&]() -> ParseResult {
    StringRef name;
    if (failed(parser.parseKeyword(&name)))
      return parser.emitError(loc, "expected valid attribute name");
    if (!seen.insert(name).second)
      return parser.emitError(loc, "duplicate key '")
             << name << "' in mem layout attribute";
    Attribute value;
    if (parser.parseEqual() || parser.parseAttribute(value))
      return failure();
    entries.emplace_back(StringAttr::get(context, name), value);
    return success();
  };
  if (parser.parseCommaSeparatedList(parseEntry) || parser.parseGreater())
    return {};
  return MemLayoutAttr::get(context, DictionaryAttr::get(context, entries));
}

void MemLayoutAttr::print(AsmPrinter &printer) const {
  printer << '<';
  if (DictionaryAttr attrs = getAttrs())
    llvm::interleaveComma(attrs, printer, [&](NamedAttribute entry) {
      printer.printKeywordOrString(entry.getName().getValue());
      printer << " = ";
      printer.printAttribute(entry.getValue());
    });
  printer << '>';
}

//===----------------------------------------------------------------------===//
// MemDescType
//===----------------------------------------------------------------------===//

Type MemDescType::parse(AsmParser &parser) {
  MLIRContext *context = parser.getContext();
  if (parser.parseLess())
    return {};

  SmallVector<int64_t> shape;
  Type elementType;
  if (failed(parseShapeAndElementType(parser, /*allowDynamic=*/false, shape,
                                      elementType)))
    return {};

  MemLayoutAttr layout;
  if (succeeded(parser.parseOptionalComma()) &&
      parser.parseAttribute<MemLayoutAttr>(layout))
    return {};
  if (parser.parseGreater())
    return {};
  return MemDescType::get(context, shape, elementType, layout);
}

void MemDescType::print(AsmPrinter &printer) const {
  PendingText out(printer);
  writeMemDescBody(printer, out, *this);
}

MemDescType MemDescType::cloneWith(std::optional<ArrayRef<int64_t>> shape,
                                   Type elementType) const {
  return MemDescType::get(getContext(), shape.value_or(getShape()), elementType,
                          getMemLayout());
}

using mlir::kordo::detail::getInt64Value;

// The named entry of the memory layout, null when there is none.
static Attribute getLayoutEntry(MemLayoutAttr layout, StringRef name) {
  if (!layout)
    return {};
  DictionaryAttr attrs = layout.getAttrs();
  return attrs ? attrs.get(name) : Attribute();
}

ArrayAttr MemDescType::getStrideAttr() const {
  if (Attribute entry = getLayoutEntry(getMemLayout(), "stride")) {
    auto strides = dyn_cast<ArrayAttr>(entry);
    if (!strides || !llvm::all_of(strides, [](Attribute stride) {
          return getInt64Value(stride).has_value();
        }))
      return {};
    return strides;
  }
  // Each dimension steps by the extent of the next one; the last by 1.
  ArrayRef<int64_t> shape = getShape();
  Builder builder(getContext());
  if (shape.empty())
    return builder.getArrayAttr({});
  SmallVector<int64_t> strides(shape.drop_front());
  strides.push_back(1);
  return builder.getI64ArrayAttr(strides);
}

SmallVector<int64_t> MemDescType::getBlockShape() const {
  SmallVector<int64_t> shape(getShape());
  Attribute entry = getLayoutEntry(getMemLayout(), "block");
  if (!entry)
    return shape;
  auto block = dyn_cast<ArrayAttr>(entry);
  if (!block)
    return {};
  if (block.empty())
    return shape;
  SmallVector<int64_t> result;
  for (Attribute size : block) {
    std::optional<int64_t> value = getInt64Value(size);
    if (!value)
      return {};
    result.push_back(*value);
  }
  return result;
}

SmallVector<int64_t> MemDescType::getStrideShape() const {
  ArrayAttr strideAttr = getStrideAttr();
  if (!strideAttr)
    return {};
  SmallVector<int64_t> strides;
  for (Attribute stride : strideAttr)
    strides.push_back(*getInt64Value(stride));
  SmallVector<int64_t> block = getBlockShape();

  // Everything below indexes the strides and the block shape by dimension
  // and divides by both.
  size_t rank = getShape().size();
  if (rank == 0 || strides.size() != rank || block.size() != rank ||
      llvm::is_contained(strides, 0) ||
      llvm::any_of(block, [](int64_t size) { return size <= 0; }))
    return {};

  // Dimensions from the smallest stride to the largest; ties keep their
  // dimension order.
  SmallVector<size_t> perm(rank);
  std::iota(perm.begin(), perm.end(), 0);
  llvm::sort(perm, [&](size_t a, size_t b) {
    return std::make_pair(strides[a], a) < std::make_pair(strides[b], b);
  });

  // Strides inside a block: the blocks are packed in the same order.
  SmallVector<int64_t> inner(rank, 0);
  inner[perm[0]] = 1;
  for (size_t i = 1; i < rank; ++i) {
    std::optional<int64_t> next =
        checkedProduct(inner[perm[i - 1]], block[perm[i - 1]]);
    if (!next)
      return {};
    inner[perm[i]] = *next;
  }

  // How many blocks fit along a dimension within one step of the next
  // larger stride. The strides are sorted, so the dividend is never the
  // smallest value over -1.
  SmallVector<int64_t> count(rank, 0);
  for (size_t i = 1; i < rank; ++i)
    count[perm[i - 1]] =
        (strides[perm[i]] / strides[perm[i - 1]]) / block[perm[i - 1]];

  // Strides from block to block.
  SmallVector<int64_t> outer(rank, 0);
  int64_t blockSize = 1;
  for (int64_t size : block) {
    std::optional<int64_t> next = checkedProduct(blockSize, size);
    if (!next)
      return {};
    blockSize = *next;
  }
  outer[perm[0]] = blockSize;
  for (size_t i = 1; i < rank; ++i) {
    std::optional<int64_t> next =
        checkedProduct(outer[perm[i - 1]], count[perm[i - 1]]);
    if (!next)
      return {};
    outer[perm[i]] = *next;
  }

  SmallVector<int64_t> result(outer);
  result.append(inner);
  return result;
}

// Whether every offset is a value or an integer attribute, the two forms
// that become index values.
static bool areIndexOffsets(ArrayRef<OpFoldResult> offsets) {
  return llvm::all_of(offsets, [](OpFoldResult offset) {
    return isa<Value>(offset) || isa<IntegerAttr>(cast<Attribute>(offset));
  });
}

SmallVector<OpFoldResult>
mlir::kordo::getBlockedOffsets(OpBuilder &builder, Location loc,
                               ArrayRef<OpFoldResult> offsets,
                               ArrayRef<int64_t> blockShape) {
  size_t count = std::min(offsets.size(), blockShape.size());
  offsets = offsets.take_front(count);
  blockShape = blockShape.take_front(count);
  // A block size that is not positive would emit a division by zero or a
  // meaningless remainder.
  if (!areIndexOffsets(offsets) ||
      llvm::any_of(blockShape, [](int64_t size) { return size <= 0; }))
    return {};

  SmallVector<OpFoldResult> quotients, remainders;
  for (auto [offset, size] : llvm::zip_equal(offsets, blockShape)) {
    Value dividend = getValueOrCreateConstantIndexOp(builder, loc, offset);
    Value divisor = arith::ConstantIndexOp::create(builder, loc, size);
    quotients.push_back(
        arith::DivSIOp::create(builder, loc, dividend, divisor).getResult());
    dividend = getValueOrCreateConstantIndexOp(builder, loc, offset);
    divisor = arith::ConstantIndexOp::create(builder, loc, size);
    remainders.push_back(
        arith::RemSIOp::create(builder, loc, dividend, divisor).getResult());
  }
  quotients.append(remainders);
  return quotients;
}

Value MemDescType::getLinearOffsets(OpBuilder &builder, Location loc,
                                    ArrayRef<OpFoldResult> offsets) {
  ArrayRef<int64_t> shape = getShape();
  SmallVector<int64_t> block = getBlockShape();
  SmallVector<int64_t> strideShape = getStrideShape();
  size_t rank = shape.size();
  // Check everything before anything is emitted.
  if (offsets.size() != rank || !areIndexOffsets(offsets) ||
      (rank != 0 && strideShape.size() != 2 * rank))
    return {};

  SmallVector<OpFoldResult> workOffsets;
  ArrayRef<int64_t> workStrides;
  if (ArrayRef<int64_t>(block) != shape) {
    workOffsets = getBlockedOffsets(builder, loc, offsets, block);
    workStrides = strideShape;
  } else {
    // Unblocked: only the strides inside the one block matter.
    workOffsets.assign(offsets.begin(), offsets.end());
    workStrides = ArrayRef<int64_t>(strideShape).drop_front(block.size());
  }

  Value sum = arith::ConstantIndexOp::create(builder, loc, 0);
  for (auto [offset, stride] : llvm::zip_equal(workOffsets, workStrides)) {
    Value value = getValueOrCreateConstantIndexOp(builder, loc, offset);
    Value strideValue = arith::ConstantIndexOp::create(builder, loc, stride);
    Value product = arith::MulIOp::create(builder, loc, value, strideValue);
    sum = arith::AddIOp::create(builder, loc, product, sum);
  }
  return sum;
}

//===----------------------------------------------------------------------===//
// NbarrierType
//===----------------------------------------------------------------------===//

Type NbarrierType::parse(AsmParser &parser) {
  SMLoc loc = parser.getCurrentLocation();
  if (succeeded(parser.parseOptionalLess())) {
    parser.emitError(loc, "'nbarrier' takes no parameters");
    return {};
  }
  return NbarrierType::get(parser.getContext());
}

void NbarrierType::print(AsmPrinter &) const {}
