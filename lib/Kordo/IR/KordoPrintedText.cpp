//===- KordoPrintedText.cpp - reading the printers' own text ----*- C++ -*-===//
//
// Descriptor types and layouts are read most often in the very form that the
// dialect's printers write. Read through the framework's token parser, a
// descriptor type that carries a layout costs several times a builtin type
// of the same structure: the nested `#kordo.layout` is scanned and dispatched
// as a symbol of its own, every keyword is matched against the lexer's
// keyword table and every integer goes through arbitrary precision.
//
// The readers here take the text of a symbol's body as the framework hands it
// to the dialect, accept that printed form only (the printers' spacing, no
// aliases, no comments, integers without leading zeros, the common element
// types), and build what the parsers build from it. Anything else, and
// anything that would not verify, is left to the parsers, which then read it
// with their messages: a reader never reports an error. They keep no state.
//
//===----------------------------------------------------------------------===//
#include "KordoPrintedText.h"
#include "KordoSupport.h"

#include "Kordo/IR/Kordo.h"

#include "mlir/IR/Builders.h"

#include <limits>

using namespace mlir;
using namespace mlir::kordo;

namespace {

/// Slices nested deeper than this are left to the parser, which counts its
/// depth against kMaxSliceDepth. Real slices nest a handful of levels.
constexpr unsigned kMaxReadSliceDepth = 16;

class PrintedTextReader {
public:
  PrintedTextReader(MLIRContext *context, StringRef text)
      : context(context), cur(text.begin()), end(text.end()) {}

  bool atEnd() const { return cur == end; }

  /// Steps over `literal` when the text goes on with it. The literals are
  /// short and known where they are used: compared in place, without a
  /// call.
  template <size_t N> bool consume(const char (&literal)[N]) {
    constexpr size_t length = N - 1;
    if (static_cast<size_t>(end - cur) < length)
      return false;
    for (size_t i = 0; i < length; ++i)
      if (cur[i] != literal[i])
        return false;
    cur += length;
    return true;
  }

  /// `[` entries `]` with entries separated by `, `, each within the range
  /// of T.
  template <typename T> bool readArray(SmallVectorImpl<T> &values) {
    if (!consume("["))
      return false;
    if (consume("]"))
      return true;
    do {
      std::optional<int64_t> value = readInteger();
      if (!value || *value < std::numeric_limits<T>::min() ||
          *value > std::numeric_limits<T>::max())
        return false;
      values.push_back(static_cast<T>(*value));
    } while (consume(", "));
    return consume("]");
  }

  /// The body of a layout after its mnemonic: `<` entries `>`.
  LayoutAttr readLayoutBody() {
    if (!consume("<"))
      return {};
    // In the order of the parameters.
    DenseI32ArrayAttr values[6];
    if (!consume(">")) {
      do {
        int index = readLayoutParamName();
        // A repeated name is the parser's to report.
        if (index < 0 || values[index])
          return {};
        SmallVector<int32_t, 8> entries;
        if (!consume(" = ") || !readArray(entries))
          return {};
        values[index] = DenseI32ArrayAttr::get(context, entries);
      } while (consume(", "));
      if (!consume(">"))
        return {};
    }
    if (!kordo::detail::isValidLayout(values[0], values[1], values[2],
                                      values[3], values[4], values[5]))
      return {};
    return LayoutAttr::get(context, values[0], values[1], values[2], values[3],
                           values[4], values[5]);
  }

  /// The body of a slice after its mnemonic: `<` layout `, dims = ` array
  /// `>`.
  SliceAttr readSliceBody(unsigned depth) {
    if (depth >= kMaxReadSliceDepth || !consume("<"))
      return {};
    DistributeLayoutAttr parent = readNestedLayout(depth + 1);
    SmallVector<int64_t, 8> dims;
    if (!parent || !consume(", dims = ") || !readArray(dims) || !consume(">"))
      return {};
    auto dimsAttr = DenseI64ArrayAttr::get(context, dims);
    if (!kordo::detail::isValidSlice(parent, dimsAttr))
      return {};
    return SliceAttr::get(context, parent, dimsAttr);
  }

  /// A layout or a slice in full attribute form.
  DistributeLayoutAttr readNestedLayout(unsigned depth) {
    if (!consume("#kordo."))
      return {};
    if (consume("layout"))
      return readLayoutBody();
    if (consume("slice"))
      return readSliceBody(depth);
    return {};
  }

  /// The body of a descriptor type after its mnemonic, with the default
  /// encoding: `<` dims element-type [`, ` layout] `>`.
  TensorDescType readTensorDescBody(Attribute defaultEncoding) {
    if (!consume("<"))
      return {};
    SmallVector<int64_t, 4> shape;
    while (true) {
      if (consume("?x")) {
        shape.push_back(ShapedType::kDynamic);
        continue;
      }
      if (cur == end || !llvm::isDigit(*cur))
        break;
      std::optional<int64_t> dim = readInteger();
      if (!dim || !consume("x"))
        return {};
      shape.push_back(*dim);
    }
    Type elementType = readElementType();
    if (!elementType)
      return {};
    Attribute layout;
    if (consume(", ") && !(layout = readNestedLayout(0)))
      return {};
    if (!consume(">") || !kordo::detail::isValidTensorDesc(
                             shape, elementType, defaultEncoding, layout))
      return {};
    return TensorDescType::get(context, shape, elementType, defaultEncoding,
                               layout);
  }

private:
  /// The position of the layout parameter named next among sg_layout,
  /// sg_data, inst_data, lane_layout, lane_data and order, stepping over the
  /// name; -1 for any other text.
  int readLayoutParamName() {
    if (consume("sg_"))
      return consume("layout") ? 0 : consume("data") ? 1 : -1;
    if (consume("inst_data"))
      return 2;
    if (consume("lane_"))
      return consume("layout") ? 3 : consume("data") ? 4 : -1;
    return consume("order") ? 5 : -1;
  }

  /// A decimal integer as the printers write it: an optional `-`, then `0`
  /// or digits without a leading zero, no more than fit in 64 bits safely.
  std::optional<int64_t> readInteger() {
    bool negative = consume("-");
    const char *digits = cur;
    while (cur != end && llvm::isDigit(*cur) && cur - digits <= 18)
      ++cur;
    size_t length = cur - digits;
    if (length == 0 || length > 18 || (length > 1 && *digits == '0'))
      return std::nullopt;
    int64_t value = 0;
    for (const char *digit = digits; digit != cur; ++digit)
      value = value * 10 + (*digit - '0');
    return negative ? -value : value;
  }

  /// The element types that descriptors commonly hold, ending where the
  /// element type does; anything else is the parser's.
  Type readElementType() {
    const char *nameEnd = cur;
    while (nameEnd != end && *nameEnd != ',' && *nameEnd != '>')
      ++nameEnd;
    if (nameEnd == end)
      return {};
    StringRef name(cur, nameEnd - cur);
    Type type;
    Builder builder(context);
    if (name == "f16")
      type = builder.getF16Type();
    else if (name == "bf16")
      type = builder.getBF16Type();
    else if (name == "f32")
      type = builder.getF32Type();
    else if (name == "f64")
      type = builder.getF64Type();
    else if (name == "tf32")
      type = builder.getTF32Type();
    else
      type = readIntegerType(name);
    if (type)
      cur = nameEnd;
    return type;
  }

  /// `i`, `si` or `ui` and a width of 1 to 64 without a leading zero.
  Type readIntegerType(StringRef name) {
    IntegerType::SignednessSemantics signedness = IntegerType::Signless;
    if (name.consume_front("si"))
      signedness = IntegerType::Signed;
    else if (name.consume_front("ui"))
      signedness = IntegerType::Unsigned;
    else if (!name.consume_front("i"))
      return {};
    unsigned width;
    if (name.empty() || name.front() == '0' || name.size() > 2 ||
        !llvm::all_of(name, llvm::isDigit) || name.getAsInteger(10, width) ||
        width > 64)
      return {};
    return IntegerType::get(context, width, signedness);
  }

  MLIRContext *context;
  const char *cur, *end;
};

} // namespace

Type mlir::kordo::detail::readPrintedType(const KordoDialect &dialect,
                                          StringRef spec) {
  // Read by its mnemonic, the parser would lex the token after the type,
  // which the framework lexes again once the hook returns.
  if (spec == "nbarrier")
    return NbarrierType::get(dialect.getContext());
  PrintedTextReader reader(dialect.getContext(), spec);
  if (!reader.consume("tensor_desc"))
    return {};
  TensorDescType type = reader.readTensorDescBody(dialect.getDefaultEncoding());
  return type && reader.atEnd() ? type : Type();
}

Attribute mlir::kordo::detail::readPrintedAttribute(MLIRContext *context,
                                                    StringRef spec) {
  PrintedTextReader reader(context, spec);
  Attribute attr;
  if (reader.consume("layout"))
    attr = reader.readLayoutBody();
  else if (reader.consume("slice"))
    attr = reader.readSliceBody(0);
  return attr && reader.atEnd() ? attr : Attribute();
}
