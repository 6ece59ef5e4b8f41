//===- BytecodeFormat.h - bytecode the fuzz targets read --------*- C++ -*-===//
//
// The framing and the tables of MLIR's bytecode (version 6 and earlier), as
// far as the bytecode target's mutator edits them and as both targets check
// them before the framework's reader sees them. The reader trusts some of
// their counts and sizes; the check stands in for what it fails to compare.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_FUZZ_BYTECODEFORMAT_H
#define KORDO_FUZZ_BYTECODEFORMAT_H

#include "mlir/IR/MLIRContext.h"
#include "llvm/ADT/StringRef.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kordo_fuzz::bytecode {

constexpr uint8_t kMagic[] = {'M', 'L', 0xEF, 'R'};
constexpr uint8_t kPaddingByte = 0xCB;

enum SectionCode : uint8_t {
  kStringSection = 0,
  kDialectSection = 1,
  kAttrTypeSection = 2,
  kAttrTypeOffsetSection = 3,
  kIRSection = 4,
  kDialectVersionsSection = 7,
  kNumSections = 9,
};

/// Variable-length integers: the number of trailing zero bits of the first
/// byte gives the number of bytes that follow; a zero first byte is followed
/// by the full 8 bytes. False if `[p, end)` ends first.
bool readVarInt(const uint8_t *&p, const uint8_t *end, uint64_t &value);
void writeVarInt(std::vector<uint8_t> &out, uint64_t value);

struct Section {
  uint8_t code;
  bool aligned;
  uint64_t alignment;
  std::vector<uint8_t> data;
};

struct Framing {
  std::vector<uint8_t> header; // magic, version and producer
  uint64_t version = 0;
  std::vector<Section> sections;
};

/// Splits `data` into its header and sections; padding is checked against
/// file offsets, which match the reader's addresses in the buffer that
/// readBytecode gives it (larger alignments than that buffer's are refused).
/// False if it does not split.
bool parseFraming(const uint8_t *data, size_t size, Framing &framing);
std::vector<uint8_t> writeFraming(const Framing &framing);

Section *findSection(Framing &framing, uint8_t code);

/// The offset section lists, per dialect, the sizes of that dialect's
/// attribute entries and then those of its type entries, which lie back to
/// back in the attribute and type section; the low bit of each size says
/// whether the entry has a custom encoding rather than its textual form.
struct EntryTable {
  uint64_t numAttrs = 0, numTypes = 0;
  struct Group {
    bool types; // attribute entries otherwise
    uint64_t dialect;
    std::vector<uint64_t> sizes;
    std::vector<bool> custom;
  };
  std::vector<Group> groups;
  /// Bytes after the last group, which the reader does not look at.
  bool trailing = false;
};

enum class TableStatus {
  Valid,
  /// Ends too early or lists an entry past the end of the entry section: the
  /// reader rejects it.
  Malformed,
  /// Declares counts that its groups do not add up to, or more entries than
  /// it has room to list: the reader sizes its tables by the declared counts
  /// and then fills in what the groups list, past their end (or asks for as
  /// much memory as the counts say).
  Inconsistent,
};

TableStatus parseEntryTable(const std::vector<uint8_t> &offsets,
                            uint64_t entriesSize, EntryTable &table);
std::vector<uint8_t> writeEntryTable(const EntryTable &table);

/// Whether bytecode `bytes` may hold what MLIR 22's bytecode reader reads
/// or writes out of bounds: attribute or type groups that do not add up to
/// the declared counts (the reader writes past its tables, which an
/// uninstrumented libMLIR does unseen and corrupts the heap for later
/// inputs), or a builtin dense array or dense elements attribute whose data
/// does not hold what its count or shape needs (the builder is not checked,
/// and printing reads past the data). An entry kept as text that may hold a
/// dense array of index elements counts too (see mayHoldDenseArrayOfIndex).
/// Errs on the side of true: it is also true when the framing, the string or
/// dialect section or the offset table do not parse as the reader parses
/// them, which the reader then rejects anyway. False for input that is not
/// bytecode. `context` resolves element types kept as text.
bool mayTripBytecodeReader(llvm::StringRef bytes, mlir::MLIRContext &context);

} // namespace kordo_fuzz::bytecode

#endif // KORDO_FUZZ_BYTECODEFORMAT_H
