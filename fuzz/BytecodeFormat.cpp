//===- BytecodeFormat.cpp - what the fuzz targets read of bytecode --------===//
#include "BytecodeFormat.h"
#include "FuzzCommon.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/BuiltinTypes.h"
#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/ADT/bit.h"
#include "llvm/Support/MathExtras.h"

#include <cstring>

using namespace mlir;

namespace kordo_fuzz::bytecode {

bool readVarInt(const uint8_t *&p, const uint8_t *end, uint64_t &value) {
  if (p == end)
    return false;
  uint8_t first = *p;
  if (first & 1) {
    value = first >> 1;
    ++p;
    return true;
  }
  if (first == 0) {
    if (end - p < 9)
      return false;
    value = 0;
    for (int i = 0; i < 8; ++i)
      value |= uint64_t(p[1 + i]) << (8 * i);
    p += 9;
    return true;
  }
  unsigned total = llvm::countr_zero(first) + 1;
  if (unsigned(end - p) < total)
    return false;
  uint64_t raw = 0;
  for (unsigned i = 0; i < total; ++i)
    raw |= uint64_t(p[i]) << (8 * i);
  value = raw >> total;
  p += total;
  return true;
}

void writeVarInt(std::vector<uint8_t> &out, uint64_t value) {
  for (unsigned total = 1; total <= 8; ++total) {
    if (value < (uint64_t(1) << (7 * total))) {
      uint64_t encoded = (value << total) | (uint64_t(1) << (total - 1));
      for (unsigned i = 0; i < total; ++i)
        out.push_back(uint8_t(encoded >> (8 * i)));
      return;
    }
  }
  out.push_back(0);
  for (int i = 0; i < 8; ++i)
    out.push_back(uint8_t(value >> (8 * i)));
}

bool parseFraming(const uint8_t *data, size_t size, Framing &framing) {
  const uint8_t *p = data, *end = data + size;
  if (size < sizeof(kMagic) || std::memcmp(data, kMagic, sizeof(kMagic)))
    return false;
  p += sizeof(kMagic);
  if (!readVarInt(p, end, framing.version))
    return false;
  const uint8_t *nul = static_cast<const uint8_t *>(std::memchr(p, 0, end - p));
  if (!nul)
    return false;
  p = nul + 1;
  framing.header.assign(data, p);
  while (p != end) {
    Section section;
    section.code = *p & 0x7F;
    section.aligned = *p & 0x80;
    ++p;
    uint64_t length;
    if (!readVarInt(p, end, length))
      return false;
    section.alignment = 1;
    if (section.aligned) {
      if (!readVarInt(p, end, section.alignment) || section.alignment == 0 ||
          section.alignment > kBytecodeAlign ||
          !llvm::isPowerOf2_64(section.alignment))
        return false;
      while ((p - data) % section.alignment) {
        if (p == end || *p != kPaddingByte)
          return false;
        ++p;
      }
    }
    if (uint64_t(end - p) < length)
      return false;
    section.data.assign(p, p + length);
    p += length;
    framing.sections.push_back(std::move(section));
  }
  return true;
}

std::vector<uint8_t> writeFraming(const Framing &framing) {
  std::vector<uint8_t> out = framing.header;
  for (const Section &section : framing.sections) {
    out.push_back(section.code | (section.aligned ? 0x80 : 0));
    writeVarInt(out, section.data.size());
    if (section.aligned) {
      writeVarInt(out, section.alignment);
      while (out.size() % section.alignment)
        out.push_back(kPaddingByte);
    }
    out.insert(out.end(), section.data.begin(), section.data.end());
  }
  return out;
}

Section *findSection(Framing &framing, uint8_t code) {
  for (Section &section : framing.sections)
    if (section.code == code)
      return &section;
  return nullptr;
}

TableStatus parseEntryTable(const std::vector<uint8_t> &offsets,
                            uint64_t entriesSize, EntryTable &table) {
  const uint8_t *p = offsets.data(), *end = p + offsets.size();
  if (!readVarInt(p, end, table.numAttrs) ||
      !readVarInt(p, end, table.numTypes))
    return TableStatus::Malformed;
  // Every entry takes at least a byte here.
  if (table.numAttrs > offsets.size() ||
      table.numTypes > offsets.size() - table.numAttrs)
    return TableStatus::Inconsistent;
  // As the reader does: attribute groups until the declared number of
  // attributes is reached, then type groups likewise. A group that goes
  // past that number is where the reader writes past its table.
  uint64_t offset = 0;
  for (bool types : {false, true}) {
    uint64_t left = types ? table.numTypes : table.numAttrs;
    while (left != 0) {
      EntryTable::Group group;
      group.types = types;
      uint64_t count;
      if (!readVarInt(p, end, group.dialect) || !readVarInt(p, end, count))
        return TableStatus::Malformed;
      if (count > left)
        return TableStatus::Inconsistent;
      for (uint64_t i = 0; i < count; ++i) {
        uint64_t value;
        if (!readVarInt(p, end, value))
          return TableStatus::Malformed;
        // Compared this way round, a sum of sizes from the input cannot
        // wrap around to an offset inside the section.
        uint64_t size = value >> 1;
        if (size > entriesSize - offset)
          return TableStatus::Malformed;
        offset += size;
        group.sizes.push_back(size);
        group.custom.push_back(value & 1);
      }
      left -= count;
      table.groups.push_back(std::move(group));
    }
  }
  table.trailing = p != end;
  return TableStatus::Valid;
}

std::vector<uint8_t> writeEntryTable(const EntryTable &table) {
  std::vector<uint8_t> out;
  writeVarInt(out, table.numAttrs);
  writeVarInt(out, table.numTypes);
  for (const EntryTable::Group &group : table.groups) {
    writeVarInt(out, group.dialect);
    writeVarInt(out, group.sizes.size());
    for (size_t i = 0; i < group.sizes.size(); ++i)
      writeVarInt(out, (group.sizes[i] << 1) | (group.custom[i] ? 1 : 0));
  }
  return out;
}

namespace {

// The builtin dialect's codes for the entries the check looks into.
enum BuiltinAttrCode : uint64_t {
  kDenseArray = 17,
  kDenseIntOrFPElements = 18
};
enum BuiltinTypeCode : uint64_t {
  kInteger = 0,
  kIndex = 1,
  kBFloat16 = 3,
  kFloat16 = 4,
  kFloat32 = 5,
  kFloat64 = 6,
  kFloat80 = 7,
  kFloat128 = 8,
  kComplex = 9,
  kRankedTensor = 13,
  kRankedTensorWithEncoding = 14,
  kVector = 19,
};

struct Entry {
  uint64_t dialect;
  bool custom;
  llvm::ArrayRef<uint8_t> data;
};

// What the check reads of one file.
struct Reading {
  Framing framing;
  std::vector<llvm::StringRef> strings;
  std::vector<bool> builtin; // per dialect
  std::vector<Entry> attrs, types;

  bool isBuiltin(const Entry &entry) const {
    return entry.dialect < builtin.size() && builtin[entry.dialect];
  }
};

// The string section: the count, then the sizes in reverse order, then the
// nul-terminated strings, which end at the end of the section.
bool parseStrings(const std::vector<uint8_t> &section,
                  std::vector<llvm::StringRef> &strings) {
  const uint8_t *p = section.data(), *end = p + section.size();
  uint64_t count;
  // The reader sizes its table by the count first.
  if (!readVarInt(p, end, count) || count > section.size())
    return false;
  strings.resize(count);
  uint64_t dataEnd = section.size();
  for (uint64_t i = count; i-- > 0;) {
    uint64_t size;
    // Of a size of zero, the reader drops a nul that is not there and keeps
    // a string of SIZE_MAX bytes.
    if (!readVarInt(p, end, size) || size == 0 || size > dataEnd)
      return false;
    dataEnd -= size;
    strings[i] = llvm::StringRef(
        reinterpret_cast<const char *>(section.data()) + dataEnd, size - 1);
  }
  return uint64_t(p - section.data()) == dataEnd;
}

// The names at the start of the dialect section; what follows them (the
// operation names) does not matter here.
bool parseDialects(const std::vector<uint8_t> &section, uint64_t version,
                   const std::vector<llvm::StringRef> &strings,
                   std::vector<bool> &builtin) {
  const uint8_t *p = section.data(), *end = p + section.size();
  uint64_t count;
  if (!readVarInt(p, end, count) || count > section.size())
    return false;
  for (uint64_t i = 0; i < count; ++i) {
    uint64_t name;
    if (!readVarInt(p, end, name))
      return false;
    // From version 1 on, the low bit says that a section with the dialect's
    // version follows.
    bool versioned = false;
    if (version >= 1) {
      versioned = name & 1;
      name >>= 1;
    }
    if (name >= strings.size())
      return false;
    builtin.push_back(strings[name] == "builtin");
    if (!versioned)
      continue;
    // The version is a section of its own; one that asks for an alignment
    // is refused here.
    uint64_t length;
    if (p == end || *p++ != kDialectVersionsSection ||
        !readVarInt(p, end, length) || length > uint64_t(end - p))
      return false;
    p += length;
  }
  return true;
}

// An element type as far as dense data goes.
struct Scalar {
  enum Kind { Integer, Float, Index, Other } kind = Other;
  uint64_t width = 0;
};

Scalar scalarType(const Reading &reading, uint64_t index,
                  MLIRContext &context) {
  Scalar result;
  if (index >= reading.types.size() || !reading.isBuiltin(reading.types[index]))
    return result;
  const Entry &entry = reading.types[index];
  if (!entry.custom) {
    // Builtin types without an encoding of their own (the 8-bit floats, for
    // one) are kept as text. A bare keyword holds no attribute that the
    // textual parser could trip over.
    llvm::StringRef text(reinterpret_cast<const char *>(entry.data.data()),
                         entry.data.size());
    text = text.take_until([](char c) { return c == '\0'; });
    if (text.empty() || !llvm::all_of(text, [](char c) {
          return llvm::isAlnum(c) || c == '_';
        }))
      return result;
    Type type = parseType(text, &context);
    if (auto integer = llvm::dyn_cast_or_null<IntegerType>(type))
      result = {Scalar::Integer, integer.getWidth()};
    else if (auto real = llvm::dyn_cast_or_null<FloatType>(type))
      result = {Scalar::Float, real.getWidth()};
    else if (llvm::isa_and_nonnull<IndexType>(type))
      result.kind = Scalar::Index;
    return result;
  }
  const uint8_t *p = entry.data.begin(), *end = entry.data.end();
  uint64_t code, value;
  if (!readVarInt(p, end, code))
    return result;
  switch (code) {
  case kInteger:
    // The reader keeps the width in an unsigned.
    if (readVarInt(p, end, value))
      result = {Scalar::Integer, uint32_t(value >> 2)};
    break;
  case kIndex:
    result.kind = Scalar::Index;
    break;
  case kBFloat16:
  case kFloat16:
    result = {Scalar::Float, 16};
    break;
  case kFloat32:
    result = {Scalar::Float, 32};
    break;
  case kFloat64:
    result = {Scalar::Float, 64};
    break;
  case kFloat80:
    result = {Scalar::Float, 80};
    break;
  case kFloat128:
    result = {Scalar::Float, 128};
    break;
  default:
    break;
  }
  return result;
}

// Whether type `index` is a builtin complex type, and of which type.
bool complexOf(const Reading &reading, uint64_t index, uint64_t &part) {
  if (index >= reading.types.size())
    return false;
  const Entry &entry = reading.types[index];
  const uint8_t *p = entry.data.begin(), *end = entry.data.end();
  uint64_t code;
  return entry.custom && reading.isBuiltin(entry) && readVarInt(p, end, code) &&
         code == kComplex && readVarInt(p, end, part);
}

// A blob: its size, then its bytes.
bool readBlob(const uint8_t *&p, const uint8_t *end,
              llvm::ArrayRef<uint8_t> &blob) {
  uint64_t size;
  if (!readVarInt(p, end, size) || size > uint64_t(end - p))
    return false;
  blob = llvm::ArrayRef<uint8_t>(p, size);
  p += size;
  return true;
}

// A dense array: element type, count and data. The printer reads count
// elements of the type's width rounded up to bytes (i1 takes a byte).
bool denseArrayHolds(const Reading &reading, const uint8_t *p,
                     const uint8_t *end, MLIRContext &context,
                     uint64_t inputSize) {
  uint64_t type, count;
  llvm::ArrayRef<uint8_t> data;
  if (!readVarInt(p, end, type) || !readVarInt(p, end, count) ||
      !readBlob(p, end, data))
    return false;
  Scalar element = scalarType(reading, type, context);
  // Index elements crash the printer as they do the textual parser, and
  // widths the textual form refuses are not read back either.
  if (element.kind != Scalar::Integer && element.kind != Scalar::Float)
    return false;
  uint64_t bytes;
  if (element.kind == Scalar::Integer && element.width == 1)
    bytes = 1;
  else if (element.width % 8)
    return false;
  else
    bytes = element.width / 8;
  // Zero-width elements hold no data whatever their count: no more of them
  // than the input has bytes, as a textual form could list.
  if (bytes == 0)
    return data.empty() && count <= inputSize;
  return data.size() % bytes == 0 && data.size() / bytes == count;
}

// Dense elements: a ranked tensor or vector type and the data, which holds
// one element (a splat) or all of them; i1 elements take a bit each.
bool denseElementsHold(const Reading &reading, const uint8_t *p,
                       const uint8_t *end, MLIRContext &context) {
  uint64_t typeIndex;
  llvm::ArrayRef<uint8_t> data;
  if (!readVarInt(p, end, typeIndex) || !readBlob(p, end, data) ||
      typeIndex >= reading.types.size())
    return false;
  const Entry &shaped = reading.types[typeIndex];
  if (!shaped.custom || !reading.isBuiltin(shaped))
    return false;
  const uint8_t *q = shaped.data.begin(), *qend = shaped.data.end();
  uint64_t code, rank, value;
  if (!readVarInt(q, qend, code))
    return false;
  if (code == kRankedTensorWithEncoding) {
    if (!readVarInt(q, qend, value))
      return false;
  } else if (code != kRankedTensor && code != kVector) {
    return false;
  }
  if (!readVarInt(q, qend, rank) || rank > uint64_t(qend - q))
    return false;
  // Dimensions are signed (zigzag); a dynamic one has no element count.
  uint64_t numElements = 1;
  for (uint64_t i = 0; i < rank; ++i) {
    if (!readVarInt(q, qend, value) || (value & 1))
      return false;
    uint64_t dim = value >> 1;
    if (dim != 0 && numElements > (uint64_t(1) << 62) / dim)
      return false;
    numElements *= dim;
  }
  uint64_t elementIndex;
  if (!readVarInt(q, qend, elementIndex))
    return false;

  // The width an element takes in the data.
  auto scalarBits = [](Scalar scalar) -> uint64_t {
    if (scalar.kind == Scalar::Index)
      return 64;
    if (scalar.kind == Scalar::Other || scalar.width == 0)
      return 0;
    if (scalar.kind == Scalar::Integer && scalar.width == 1)
      return 1;
    return llvm::alignTo(scalar.width, 8);
  };
  uint64_t bits, part;
  if (complexOf(reading, elementIndex, part)) {
    // Two parts of the same type; i1 parts are not packed.
    Scalar scalar = scalarType(reading, part, context);
    if (scalar.kind == Scalar::Index || scalarBits(scalar) == 1)
      return false;
    bits = 2 * scalarBits(scalar);
  } else {
    bits = scalarBits(scalarType(reading, elementIndex, context));
  }
  if (bits == 0)
    return false;

  uint64_t dataBits = data.size() * 8;
  if (bits == 1) {
    if (data.size() == 1 && (data[0] == 0 || data[0] == 0xFF))
      return true;
    return data.size() == numElements / 8 + (numElements % 8 != 0);
  }
  if (dataBits == bits)
    return true;
  return dataBits % bits == 0 && dataBits / bits == numElements;
}

} // namespace

bool mayTripBytecodeReader(llvm::StringRef bytes, MLIRContext &context) {
  const auto *data = reinterpret_cast<const uint8_t *>(bytes.data());
  if (bytes.size() < sizeof(kMagic) ||
      std::memcmp(data, kMagic, sizeof(kMagic)))
    return false;
  Reading reading;
  if (!parseFraming(data, bytes.size(), reading.framing))
    return true;
  // The reader refuses a section of an unknown code or one given twice.
  std::vector<bool> seen(kNumSections, false);
  for (const Section &section : reading.framing.sections) {
    if (section.code >= kNumSections || seen[section.code])
      return true;
    seen[section.code] = true;
  }
  Section *strings = findSection(reading.framing, kStringSection);
  Section *dialects = findSection(reading.framing, kDialectSection);
  Section *entries = findSection(reading.framing, kAttrTypeSection);
  Section *offsets = findSection(reading.framing, kAttrTypeOffsetSection);
  if (!strings || !dialects || !entries || !offsets ||
      !parseStrings(strings->data, reading.strings) ||
      !parseDialects(dialects->data, reading.framing.version, reading.strings,
                     reading.builtin))
    return true;
  EntryTable table;
  if (parseEntryTable(offsets->data, entries->data.size(), table) !=
      TableStatus::Valid)
    return true;
  uint64_t offset = 0;
  for (const EntryTable::Group &group : table.groups) {
    for (size_t i = 0; i < group.sizes.size(); ++i) {
      Entry entry{
          group.dialect, group.custom[i],
          llvm::ArrayRef<uint8_t>(entries->data).slice(offset, group.sizes[i])};
      (group.types ? reading.types : reading.attrs).push_back(entry);
      offset += group.sizes[i];
    }
  }
  for (const std::vector<Entry> *list : {&reading.attrs, &reading.types}) {
    for (const Entry &entry : *list) {
      // Entries kept as text go through the textual parser, with its crash
      // on dense arrays of index elements.
      if (!entry.custom &&
          mayHoldDenseArrayOfIndex(
              llvm::StringRef(reinterpret_cast<const char *>(entry.data.data()),
                              entry.data.size())))
        return true;
    }
  }
  for (const Entry &attr : reading.attrs) {
    if (!attr.custom || !reading.isBuiltin(attr))
      continue;
    const uint8_t *p = attr.data.begin(), *end = attr.data.end();
    uint64_t code;
    if (!readVarInt(p, end, code))
      continue;
    if (code == kDenseArray &&
        !denseArrayHolds(reading, p, end, context, bytes.size()))
      return true;
    if (code == kDenseIntOrFPElements &&
        !denseElementsHold(reading, p, end, context))
      return true;
  }
  return false;
}

} // namespace kordo_fuzz::bytecode
