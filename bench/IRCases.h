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
};

struct IRCase {
  /// The benchmark name's case part: ir/<name>/<phase>/<N>/<side>.
  const char *name;
  /// Arguments of the enclosing function, shared by both sides.
  const char *args;
  bool hasResult;
  Side kordo;
  Side upstream;
};

/// The cases of each family, in the order they are run.
llvm::ArrayRef<IRCase> blockOpsCases();
llvm::ArrayRef<IRCase> matrixOpsCases();
llvm::ArrayRef<IRCase> scatterOpsCases();
llvm::ArrayRef<IRCase> sharedMemOpsCases();
llvm::ArrayRef<IRCase> syncOpsCases();

} // namespace kordo_bench

#endif // KORDO_BENCH_IRCASES_H
