//===- IRCases.h - the IR benchmark cases of each family --------*- C++ -*-===//
//
// Each case pairs a kordo operation with an upstream operation of the same
// operand shape. Every operation family lists its cases in a file of its
// own (BlockOpsCases.cpp, ...); IRBench.cpp runs them all.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_BENCH_IRCASES_H
#define KORDO_BENCH_IRCASES_H

#include "llvm/ADT/ArrayRef.h"

namespace kordo_bench {

/// One side of a case: the operation's name (to tell whether it is
/// registered), a line emitted once before the repeated operations, and the
/// repeated operation without its result name.
struct Side {
  const char *opName;
  const char *prologue;
  const char *body;
  /// Module-level text before the function, such as attribute aliases that
  /// the repeated operations share; none when null.
  const char *preamble = nullptr;
};

/// The phases a case runs in, as a mask.
enum Phases : unsigned {
  kParseVerify = 1u << 0,
  kVerify = 1u << 1,
  kPrint = 1u << 2,
  kBytecodeWrite = 1u << 3,
  kBytecodeRead = 1u << 4,
  /// -canonicalize -cse on a copy of the module.
  kCanonicalizeCse = 1u << 5,
  kAllPhases = (1u << 6) - 1,
};

struct IRCase {
  /// The benchmark name's case part: ir/<name>/<phase>/<N>/<side>.
  const char *name;
  /// Arguments of the enclosing function, shared by both sides.
  const char *args;
  bool hasResult;
  Side kordo;
  Side upstream;
  /// Cases that compare something else than two forms of the same IR (the
  /// cost of verification at two slice depths, say) run in fewer phases.
  unsigned phases = kAllPhases;
};

/// The cases of each family, in the order they are run.
llvm::ArrayRef<IRCase> blockOpsCases();
llvm::ArrayRef<IRCase> matrixOpsCases();
llvm::ArrayRef<IRCase> scatterOpsCases();
llvm::ArrayRef<IRCase> sharedMemOpsCases();
llvm::ArrayRef<IRCase> syncOpsCases();

} // namespace kordo_bench

#endif // KORDO_BENCH_IRCASES_H
