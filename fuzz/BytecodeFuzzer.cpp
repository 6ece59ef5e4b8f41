//===- BytecodeFuzzer.cpp - fuzz target for the bytecode form ---*- C++ -*-===//
//
// Reads the input as bytecode and verifies it. A valid module must read back
// from each of its printed forms to the same text; an invalid one is printed
// as a diagnostic would show it.
//
// The mutator keeps the file's framing (header, section codes, lengths and
// alignment padding) intact and mutates the contents of the sections that
// carry the dialect's data: the strings, the attribute and type entries (the
// dialect's attributes and types are stored as their textual form) and the
// operation properties. Mutating the rest only exercises the framework's
// reader, whose structural checks are not ours to fix; set
// KORDO_FUZZ_RAW_BYTECODE=1 to mutate raw bytes anyway.
//
//===----------------------------------------------------------------------===//
#include "FuzzCommon.h"

#include "mlir/Bytecode/BytecodeReader.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"
#include "llvm/Support/MemoryBuffer.h"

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

// The reader's buffer is aligned to this, so that padding computed from file
// offsets matches what the reader computes from addresses.
constexpr unsigned kBufferAlign = 64;
constexpr uint8_t kPaddingByte = 0xCB;
constexpr uint8_t kMagic[] = {'M', 'L', 0xEF, 'R'};

// Section codes whose contents the mutator changes.
constexpr uint8_t kStringSection = 0;
constexpr uint8_t kAttrTypeSection = 2;
constexpr uint8_t kPropertiesSection = 8;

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

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size,
                                          size_t maxSize, unsigned seed) {
  static const bool raw = std::getenv("KORDO_FUZZ_RAW_BYTECODE") != nullptr;
  Framing framing;
  if (raw || !parseFraming(data, size, framing))
    return LLVMFuzzerMutate(data, size, maxSize);
  std::vector<size_t> candidates;
  for (size_t i = 0; i < framing.sections.size(); ++i) {
    uint8_t code = framing.sections[i].code;
    if (code == kStringSection || code == kAttrTypeSection ||
        code == kPropertiesSection)
      candidates.push_back(i);
  }
  if (candidates.empty())
    return LLVMFuzzerMutate(data, size, maxSize);
  std::minstd_rand rng(seed);
  Section &section = framing.sections[candidates[rng() % candidates.size()]];
  // Room for the section to grow, less what its length and padding may need.
  size_t others = size - section.data.size() + 16 + kBufferAlign;
  size_t room = maxSize > others ? maxSize - others : 0;
  size_t length = section.data.size();
  if (length == 0) {
    section.data.push_back(uint8_t(rng()));
    length = 1;
  }
  room = std::max(room, length);
  section.data.resize(room);
  section.data.resize(LLVMFuzzerMutate(section.data.data(), length, room));
  std::vector<uint8_t> out = writeFraming(framing);
  if (out.size() > maxSize)
    return size;
  std::copy(out.begin(), out.end(), data);
  return out.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  kordo_fuzz::FuzzContext context;
  // Sections may ask for an alignment; give the reader a buffer whose start
  // does not depend on where the fuzzer keeps its copy.
  std::unique_ptr<llvm::WritableMemoryBuffer> buffer =
      llvm::WritableMemoryBuffer::getNewUninitMemBuffer(
          size, "input", llvm::Align(kBufferAlign));
  std::copy(data, data + size, buffer->getBufferStart());
  Block block;
  ParserConfig config(&context.get(), /*verifyAfterParse=*/false);
  if (failed(readBytecodeFile(buffer->getMemBufferRef(), &block, config)))
    return 0;
  OwningOpRef<ModuleOp> module =
      detail::constructContainerOpForParserIfNecessary<ModuleOp>(
          &block, &context.get(), UnknownLoc::get(&context.get()));
  if (!module)
    return 0;
  if (failed(verify(*module))) {
    kordo_fuzz::printInvalid(*module);
    return 0;
  }
  if (kordo_fuzz::hasDuplicateDictionaryKeys(*module)) {
    (void)kordo_fuzz::printModule(*module);
    return 0;
  }
  kordo_fuzz::checkRoundTrips(*module);
  return 0;
}
