//===- BytecodeFuzzer.cpp - fuzz target for the bytecode form ---*- C++ -*-===//
//
// Reads the input as bytecode and verifies it. A valid module must read back
// from each of its printed forms to the same text; an invalid one is printed
// as a diagnostic would show it.
//
// The mutator keeps the file's framing (header, section codes, lengths and
// alignment padding) and the attribute and type tables intact, and mutates
// the entries that are stored as their textual form: those of dialects
// without a bytecode encoding of their own, among them kordo's (builtin
// entries stored as text are left alone, see mutateTextualEntry). Everything
// else mostly exercises the framework's reader, whose unchecked counts
// (strings, lists, regions) stop the process in the framework and bury
// anything else. To mutate raw bytes anyway, set KORDO_FUZZ_RAW_BYTECODE=1;
// to mutate the whole contents of chosen sections, set KORDO_FUZZ_SECTIONS to
// a comma-separated list of section codes (e.g. "2,8" for the attribute and
// type entries and the operation properties).
//
//===----------------------------------------------------------------------===//
#include "FuzzCommon.h"

#include "llvm/ADT/bit.h"
#include "llvm/Support/MathExtras.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

using namespace mlir;

extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize);

namespace {

// Padding in the framing is computed from file offsets, which matches the
// reader's buffer aligned to this.
constexpr unsigned kBufferAlign = kordo_fuzz::kBytecodeAlign;
constexpr uint8_t kPaddingByte = 0xCB;
constexpr uint8_t kMagic[] = {'M', 'L', 0xEF, 'R'};

constexpr uint8_t kAttrTypeSection = 2;
constexpr uint8_t kAttrTypeOffsetSection = 3;

// The sections named by KORDO_FUZZ_SECTIONS, none when it is not set.
const std::vector<bool> &rawSections() {
  static const std::vector<bool> codes = [] {
    std::vector<bool> codes(128, false);
    const char *list = std::getenv("KORDO_FUZZ_SECTIONS");
    for (llvm::StringRef rest = list ? list : ""; !rest.empty();) {
      auto [item, tail] = rest.split(',');
      unsigned value;
      if (!item.trim().getAsInteger(10, value) && value < codes.size())
        codes[value] = true;
      rest = tail;
    }
    return codes;
  }();
  return codes;
}

struct Section {
  uint8_t code;
  bool aligned;
  uint64_t alignment;
  std::vector<uint8_t> data;
};

struct Framing {
  std::vector<uint8_t> header; // magic, version and producer
  std::vector<Section> sections;
};

// Variable-length integers: the number of trailing zero bits of the first
// byte gives the number of bytes that follow; a zero first byte is followed
// by the full 8 bytes.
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
  uint64_t version;
  if (!readVarInt(p, end, version))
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
          section.alignment > kBufferAlign ||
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

// The offset section lists, per dialect, the sizes of that dialect's
// attribute and type entries, which lie back to back in the attribute and type
// section; the low bit of each size says whether the entry has a custom
// encoding rather than its textual form.
struct EntryTable {
  uint64_t numAttrs = 0, numTypes = 0;
  struct Group {
    uint64_t dialect;
    std::vector<uint64_t> sizes;
    std::vector<bool> custom;
  };
  std::vector<Group> groups;
};

bool parseEntryTable(const std::vector<uint8_t> &section, EntryTable &table) {
  const uint8_t *p = section.data(), *end = p + section.size();
  if (!readVarInt(p, end, table.numAttrs) ||
      !readVarInt(p, end, table.numTypes))
    return false;
  uint64_t total = table.numAttrs + table.numTypes, seen = 0;
  if (total < table.numAttrs || total > section.size())
    return false;
  while (seen < total) {
    EntryTable::Group group;
    uint64_t count;
    if (!readVarInt(p, end, group.dialect) || !readVarInt(p, end, count) ||
        count > total - seen)
      return false;
    for (uint64_t i = 0; i < count; ++i) {
      uint64_t value;
      if (!readVarInt(p, end, value))
        return false;
      group.sizes.push_back(value >> 1);
      group.custom.push_back(value & 1);
    }
    seen += count;
    table.groups.push_back(std::move(group));
  }
  return p == end;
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

// Mutates `data[0, length)` in place within `room` bytes; returns the length.
size_t mutateBytes(std::vector<uint8_t> &data, size_t length, size_t room,
                   std::minstd_rand &rng) {
  if (length == 0) {
    data.assign(1, uint8_t(rng()));
    length = 1;
  }
  room = std::max(room, length);
  data.resize(room);
  length = LLVMFuzzerMutate(data.data(), length, room);
  data.resize(length);
  return length;
}

Section *findSection(Framing &framing, uint8_t code) {
  for (Section &section : framing.sections)
    if (section.code == code)
      return &section;
  return nullptr;
}

// Mutates one textual attribute or type entry; false if there is none.
bool mutateTextualEntry(Framing &framing, size_t room, std::minstd_rand &rng) {
  Section *entries = findSection(framing, kAttrTypeSection);
  Section *offsets = findSection(framing, kAttrTypeOffsetSection);
  EntryTable table;
  if (!entries || !offsets || !parseEntryTable(offsets->data, table))
    return false;
  struct Textual {
    uint64_t *size;
    uint64_t offset;
  };
  std::vector<Textual> textual;
  uint64_t offset = 0;
  for (EntryTable::Group &group : table.groups) {
    for (size_t i = 0; i < group.sizes.size(); ++i) {
      // Sizes come from the input: compared this way round, a sum of them
      // cannot wrap around to an offset inside the section.
      uint64_t size = group.sizes[i];
      if (size > entries->data.size() - offset)
        return false;
      // Only the entries of dialects other than the builtin one start with a
      // sigil. A builtin type built from a mutated builtin attribute (a
      // memref from an affine map of the wrong rank) is not checked by the
      // framework's reader, and its textual form then fails to parse.
      if (!group.custom[i] && size > 1 &&
          (entries->data[offset] == '#' || entries->data[offset] == '!'))
        textual.push_back({&group.sizes[i], offset});
      offset += size;
    }
  }
  if (textual.empty())
    return false;
  Textual chosen = textual[rng() % textual.size()];
  // The entry is the text and a terminating nul; the text may not hold one,
  // and keeps its sigil so that it stays out of the builtin dialect.
  auto first = entries->data.begin() + chosen.offset;
  uint8_t sigil = *first;
  std::vector<uint8_t> text(first, first + *chosen.size - 1);
  mutateBytes(text, text.size(), text.size() + room, rng);
  text.erase(std::remove(text.begin(), text.end(), 0), text.end());
  if (text.empty() || text.front() != sigil)
    text.insert(text.begin(), sigil);
  text.push_back(0);
  entries->data.erase(first, first + *chosen.size);
  entries->data.insert(entries->data.begin() + chosen.offset, text.begin(),
                       text.end());
  *chosen.size = text.size();
  offsets->data = writeEntryTable(table);
  return true;
}

// Mutates the whole contents of one of the sections named by
// KORDO_FUZZ_SECTIONS; false if the input has none.
bool mutateRawSection(Framing &framing, size_t size, size_t maxSize,
                      std::minstd_rand &rng) {
  std::vector<Section *> candidates;
  for (Section &section : framing.sections)
    if (rawSections()[section.code])
      candidates.push_back(&section);
  if (candidates.empty())
    return false;
  Section &section = *candidates[rng() % candidates.size()];
  // Room for the section to grow, less what its length and padding may need.
  size_t others = size - section.data.size() + 16 + kBufferAlign;
  size_t room = maxSize > others ? maxSize - others : 0;
  mutateBytes(section.data, section.data.size(), room, rng);
  return true;
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size,
                                          size_t maxSize, unsigned seed) {
  static const bool raw = std::getenv("KORDO_FUZZ_RAW_BYTECODE") != nullptr;
  static const bool sections = std::getenv("KORDO_FUZZ_SECTIONS") != nullptr;
  Framing framing;
  if (raw || !parseFraming(data, size, framing))
    return LLVMFuzzerMutate(data, size, maxSize);
  std::minstd_rand rng(seed);
  // Room for one entry to grow, less what the sizes and padding may need.
  size_t slack = 64 + 2 * kBufferAlign;
  size_t room = maxSize > size + slack ? maxSize - size - slack : 0;
  bool mutated = sections ? mutateRawSection(framing, size, maxSize, rng)
                          : mutateTextualEntry(framing, room, rng);
  if (!mutated)
    return LLVMFuzzerMutate(data, size, maxSize);
  std::vector<uint8_t> out = writeFraming(framing);
  if (out.size() > maxSize)
    return size;
  std::copy(out.begin(), out.end(), data);
  return out.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Unregistered dialects would only let the framework's reader build what
  // its textual parser rejects (memory spaces, operation names).
  kordo_fuzz::FuzzContext context(/*allowUnregistered=*/false);
  // Sections may ask for an alignment: readBytecode gives the reader a buffer
  // whose start does not depend on where the fuzzer keeps its copy.
  OwningOpRef<ModuleOp> module = kordo_fuzz::readBytecode(
      context.get(),
      llvm::StringRef(reinterpret_cast<const char *>(data), size));
  if (!module)
    return 0;
  kordo_fuzz::checkModule(*module);
  return 0;
}
