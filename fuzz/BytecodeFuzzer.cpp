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
// Inputs on which the framework's reader writes or reads out of bounds
// without a diagnostic are skipped before it sees them (see
// mayTripBytecodeReader): a heap it corrupts unseen breaks later inputs in
// the same process, whose findings then do not reproduce alone.
//
//===----------------------------------------------------------------------===//
#include "BytecodeFormat.h"
#include "FuzzCommon.h"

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

using namespace kordo_fuzz::bytecode;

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

// Mutates one textual attribute or type entry; false if there is none.
bool mutateTextualEntry(Framing &framing, size_t room, std::minstd_rand &rng) {
  Section *entries = findSection(framing, kAttrTypeSection);
  Section *offsets = findSection(framing, kAttrTypeOffsetSection);
  // Sizes change here, counts never: a table whose groups do not add up to
  // its counts is left to the byte mutator (and skipped by the targets).
  EntryTable table;
  if (!entries || !offsets ||
      parseEntryTable(offsets->data, entries->data.size(), table) !=
          TableStatus::Valid ||
      table.trailing)
    return false;
  struct Textual {
    uint64_t *size;
    uint64_t offset;
  };
  std::vector<Textual> textual;
  uint64_t offset = 0;
  for (EntryTable::Group &group : table.groups) {
    for (size_t i = 0; i < group.sizes.size(); ++i) {
      uint64_t size = group.sizes[i];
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
  size_t others = size - section.data.size() + 16 + kordo_fuzz::kBytecodeAlign;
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
  size_t slack = 64 + 2 * kordo_fuzz::kBytecodeAlign;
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
  llvm::StringRef bytes(reinterpret_cast<const char *>(data), size);
  if (mayTripBytecodeReader(bytes, context.get()))
    return 0;
  // Sections may ask for an alignment: readBytecode gives the reader a buffer
  // whose start does not depend on where the fuzzer keeps its copy.
  OwningOpRef<ModuleOp> module = kordo_fuzz::readBytecode(context.get(), bytes);
  if (!module)
    return 0;
  kordo_fuzz::checkModule(*module);
  return 0;
}
