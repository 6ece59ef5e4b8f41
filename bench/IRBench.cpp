//===- IRBench.cpp - cost per operation of kordo IR beside upstream IR ----===//
//
// Each case pairs a kordo operation with an upstream operation of the same
// operand shape. A module of N copies of the operation is generated as text
// for each side, and six phases are timed on it: parse + verify, verify
// alone, print, bytecode write, bytecode read, and -canonicalize -cse on a
// copy. The benchmark names are "ir/<case>/<phase>/<N>/<side>", which
// bench/table.py pairs into ratios.
//
//===----------------------------------------------------------------------===//
#include "AllocCounter.h"
#include "Bench.h"
#include "IRCases.h"

#include "mlir/Bytecode/BytecodeReader.h"
#include "mlir/Bytecode/BytecodeWriter.h"
#include "mlir/IR/AsmState.h"
#include "mlir/IR/Block.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/OperationSupport.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"
#include "mlir/Pass/PassManager.h"
#include "mlir/Transforms/Passes.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/raw_ostream.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define KORDO_BENCH_CALLGRIND 1
#else
#define KORDO_BENCH_CALLGRIND 0
#endif

using namespace mlir;

namespace {

/// Under callgrind (run with --collect-atstart=no, and best with
/// --instr-atstart=no) only the timed parts are collected, and each
/// benchmark dumps its own counts, named after it, so that instruction
/// counts per operation can be compared without the noise of a loaded
/// machine. Everything outside a benchmark's loop (generating its inputs,
/// Google Benchmark's own work) runs uninstrumented, at a fraction of the
/// cost of the instrumented parts.
void toggleCollect() {
#if KORDO_BENCH_CALLGRIND
  CALLGRIND_TOGGLE_COLLECT;
#endif
}

void startInstrumentation() {
#if KORDO_BENCH_CALLGRIND
  CALLGRIND_START_INSTRUMENTATION;
#endif
}

void stopInstrumentation() {
#if KORDO_BENCH_CALLGRIND
  CALLGRIND_STOP_INSTRUMENTATION;
#endif
}

void dumpCounts(const std::string &what) {
#if KORDO_BENCH_CALLGRIND
  CALLGRIND_DUMP_STATS_AT(what.c_str());
#else
  (void)what;
#endif
}

using kordo_bench::IRCase;
using kordo_bench::Side;

/// Text written as a tool writes a file (kordo-opt's output is a
/// raw_fd_ostream, buffered by a block of the file system), gathered in a
/// string instead. An unbuffered stream would make every write a string
/// append of its own, a cost no tool pays.
class FileLikeStream : public llvm::raw_ostream {
public:
  explicit FileLikeStream(std::string &out) : out(out) {
    SetBufferSize(kBlockSize);
  }
  ~FileLikeStream() override { flush(); }

private:
  static constexpr size_t kBlockSize = 4096;
  void write_impl(const char *ptr, size_t size) override {
    out.append(ptr, size);
  }
  uint64_t current_pos() const override { return out.size(); }

  std::string &out;
};

constexpr int64_t kSizes[] = {1000, 100000};

std::string buildModule(const IRCase &c, const Side &side, int64_t n) {
  std::string body(side.body);
  std::string text;
  text.reserve(static_cast<size_t>(n) * (body.size() + 16) + 256);
  if (side.preamble) {
    text += side.preamble;
    text += "\n";
  }
  text += "func.func @bench(";
  text += c.args;
  text += ") {\n";
  if (side.prologue) {
    text += "  ";
    text += side.prologue;
    text += "\n";
  }
  for (int64_t i = 0; i < n; ++i) {
    text += "  ";
    if (c.hasResult) {
      text += "%r";
      text += std::to_string(i);
      text += " = ";
    }
    text += body;
    text += "\n";
  }
  text += "  return\n}\n";
  return text;
}

/// The inputs of one (case, side, N): the text, the parsed module and its
/// bytecode. Benchmarks are registered grouped by (case, N), so only the
/// inputs of the group being run are kept.
struct Inputs {
  std::string text;
  OwningOpRef<ModuleOp> module;
  std::string bytecode;
};

/// Released before the context goes away (releaseIRInputs).
std::map<std::tuple<const IRCase *, bool, int64_t>, std::unique_ptr<Inputs>>
    cache;

Inputs *getInputs(MLIRContext &ctx, const IRCase &c, bool kordoSide,
                  int64_t n) {
  auto key = std::make_tuple(&c, kordoSide, n);
  auto it = cache.find(key);
  if (it != cache.end())
    return it->second.get();
  for (auto e = cache.begin(); e != cache.end();) {
    if (std::get<0>(e->first) != &c || std::get<2>(e->first) != n)
      e = cache.erase(e);
    else
      ++e;
  }
  auto inputs = std::make_unique<Inputs>();
  inputs->text = buildModule(c, kordoSide ? c.kordo : c.upstream, n);
  inputs->module = parseSourceString<ModuleOp>(inputs->text, &ctx);
  if (!inputs->module)
    return nullptr;
  llvm::raw_string_ostream os(inputs->bytecode);
  if (failed(writeBytecodeToFile(inputs->module.get(), os)))
    return nullptr;
  return cache.emplace(key, std::move(inputs)).first->second.get();
}

enum class Phase {
  ParseVerify,
  Verify,
  Print,
  BytecodeWrite,
  BytecodeRead,
  CanonicalizeCse
};

unsigned phaseBit(Phase p) {
  switch (p) {
  case Phase::ParseVerify:
    return kordo_bench::kParseVerify;
  case Phase::Verify:
    return kordo_bench::kVerify;
  case Phase::Print:
    return kordo_bench::kPrint;
  case Phase::BytecodeWrite:
    return kordo_bench::kBytecodeWrite;
  case Phase::BytecodeRead:
    return kordo_bench::kBytecodeRead;
  case Phase::CanonicalizeCse:
    return kordo_bench::kCanonicalizeCse;
  }
  return 0;
}

const char *phaseName(Phase p) {
  switch (p) {
  case Phase::ParseVerify:
    return "parse_verify";
  case Phase::Verify:
    return "verify";
  case Phase::Print:
    return "print";
  case Phase::BytecodeWrite:
    return "bytecode_write";
  case Phase::BytecodeRead:
    return "bytecode_read";
  case Phase::CanonicalizeCse:
    return "canonicalize_cse";
  }
  return "";
}

/// Counts the allocations of the timed part of a benchmark: the ones made
/// while the timer was paused (to destroy what an iteration built) are
/// taken off.
class TimedAllocations {
public:
  void pause(benchmark::State &state) {
    toggleCollect();
    state.PauseTiming();
    pausedAt = kordo_support::heapAllocations();
  }
  void resume(benchmark::State &state) {
    untimed += kordo_support::heapAllocations() - pausedAt;
    state.ResumeTiming();
    toggleCollect();
  }
  int64_t timed() const {
    return kordo_support::heapAllocations() - start - untimed;
  }

private:
  int64_t start = kordo_support::heapAllocations();
  int64_t pausedAt = 0;
  int64_t untimed = 0;
};

void runPhase(benchmark::State &state, const std::string &name,
              MLIRContext &ctx, const IRCase &c, bool kordoSide, int64_t n,
              Phase phase) {
  Inputs *in = getInputs(ctx, c, kordoSide, n);
  if (!in) {
    state.SkipWithError("the generated module does not parse");
    return;
  }
  std::string out;
  out.reserve(std::max(in->text.size(), in->bytecode.size()) * 2);
  ParserConfig noVerify(&ctx, /*verifyAfterParse=*/false);
  // Printing verifies first unless told the IR is verified; verification
  // has its own phase.
  OpPrintingFlags printFlags;
  printFlags.assumeVerified();

  // The pipeline is built and run once before the loop: the canonicalizer
  // gathers its patterns on its first run, which is no cost per operation.
  PassManager pipeline(&ctx);
  pipeline.enableVerifier(false);
  pipeline.addPass(createCanonicalizerPass());
  pipeline.addPass(createCSEPass());
  if (phase == Phase::CanonicalizeCse) {
    OwningOpRef<ModuleOp> copy = in->module->clone();
    if (failed(pipeline.run(*copy))) {
      state.SkipWithError("-canonicalize -cse failed");
      return;
    }
  }

  TimedAllocations allocs;
  // One iteration; the message of what failed, or null.
  auto runOnce = [&]() -> const char * {
    switch (phase) {
    case Phase::ParseVerify: {
      OwningOpRef<ModuleOp> m = parseSourceString<ModuleOp>(in->text, &ctx);
      if (!m)
        return "parse or verification failed";
      allocs.pause(state);
      m = OwningOpRef<ModuleOp>();
      allocs.resume(state);
      return nullptr;
    }
    case Phase::Verify:
      if (failed(verify(in->module.get())))
        return "verification failed";
      return nullptr;
    case Phase::Print: {
      out.clear();
      {
        FileLikeStream os(out);
        in->module->print(os, printFlags);
      }
      benchmark::DoNotOptimize(out.data());
      return nullptr;
    }
    case Phase::BytecodeWrite: {
      out.clear();
      llvm::raw_string_ostream os(out);
      if (failed(writeBytecodeToFile(in->module.get(), os)))
        return "bytecode write failed";
      benchmark::DoNotOptimize(out.data());
      return nullptr;
    }
    case Phase::BytecodeRead: {
      Block block;
      if (failed(readBytecodeFile(llvm::MemoryBufferRef(in->bytecode, "bench"),
                                  &block, noVerify)))
        return "bytecode read failed";
      allocs.pause(state);
      block.clear();
      allocs.resume(state);
      return nullptr;
    }
    case Phase::CanonicalizeCse: {
      allocs.pause(state);
      OwningOpRef<ModuleOp> copy = in->module->clone();
      allocs.resume(state);
      if (failed(pipeline.run(*copy)))
        return "-canonicalize -cse failed";
      allocs.pause(state);
      copy = OwningOpRef<ModuleOp>();
      allocs.resume(state);
      return nullptr;
    }
    }
    return nullptr;
  };

  startInstrumentation();
  toggleCollect();
  const char *error = nullptr;
  for (auto _ : state) {
    if ((error = runOnce()))
      break;
  }
  toggleCollect();
  dumpCounts(name + " iterations=" + std::to_string(state.iterations()) +
             " ops=" + std::to_string(n));
  stopInstrumentation();
  if (error) {
    state.SkipWithError(error);
    return;
  }
  double ops = static_cast<double>(n);
  state.counters["ns_per_op"] = benchmark::Counter(
      ops * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                      benchmark::Counter::kInvert);
  state.counters["allocs_per_op"] =
      benchmark::Counter(static_cast<double>(allocs.timed()) /
                         (ops * static_cast<double>(state.iterations())));
}

} // namespace

void kordo_bench::releaseIRInputs() { cache.clear(); }

bool kordo_bench::writeIRModules(MLIRContext &ctx, const std::string &dir,
                                 llvm::ArrayRef<int64_t> sizes) {
  for (llvm::ArrayRef<IRCase> family :
       {kordo_bench::blockOpsCases(), kordo_bench::matrixOpsCases(),
        kordo_bench::scatterOpsCases(), kordo_bench::sharedMemOpsCases(),
        kordo_bench::syncOpsCases()})
    for (const IRCase &c : family) {
      if (!(c.phases & kordo_bench::kPrint) ||
          !ctx.isOperationRegistered(c.kordo.opName))
        continue;
      for (bool kordoSide : {true, false})
        for (int64_t n : sizes) {
          std::string path = dir + "/" + c.name + "." +
                             (kordoSide ? "kordo" : "upstream") + "." +
                             std::to_string(n) + ".mlir";
          std::error_code error;
          llvm::raw_fd_ostream os(path, error);
          if (error) {
            llvm::errs() << path << ": " << error.message() << "\n";
            return false;
          }
          os << buildModule(c, kordoSide ? c.kordo : c.upstream, n);
        }
    }
  return true;
}

void kordo_bench::registerIRBenchmarks(MLIRContext &ctx) {
  // A fixed iteration count, for runs under callgrind.
  int64_t iterations = 0;
  if (const char *fixed = std::getenv("KORDO_BENCH_ITERATIONS"))
    iterations = std::atoll(fixed);
  const Phase phases[] = {Phase::ParseVerify,  Phase::Verify,
                          Phase::Print,        Phase::BytecodeWrite,
                          Phase::BytecodeRead, Phase::CanonicalizeCse};
  // The families' tables are static: the benchmarks keep pointers to them.
  for (llvm::ArrayRef<IRCase> family :
       {kordo_bench::blockOpsCases(), kordo_bench::matrixOpsCases(),
        kordo_bench::scatterOpsCases(), kordo_bench::sharedMemOpsCases(),
        kordo_bench::syncOpsCases()})
    for (const IRCase &c : family) {
      bool haveKordo = ctx.isOperationRegistered(c.kordo.opName);
      if (!haveKordo)
        llvm::errs() << "note: " << c.kordo.opName
                     << " is not registered; case '" << c.name
                     << "' runs its upstream side only\n";
      for (int64_t n : kSizes) {
        for (Phase p : phases) {
          if (!(c.phases & phaseBit(p)))
            continue;
          // The two sides run next to each other so that a change of machine
          // load affects both alike.
          for (bool kordoSide : {true, false}) {
            if (kordoSide && !haveKordo)
              continue;
            std::string name = std::string("ir/") + c.name + "/" +
                               phaseName(p) + "/" + std::to_string(n) + "/" +
                               (kordoSide ? "kordo" : "upstream");
            const IRCase *cp = &c;
            auto *b = benchmark::RegisterBenchmark(
                name.c_str(),
                [&ctx, name, cp, kordoSide, n, p](benchmark::State &state) {
                  runPhase(state, name, ctx, *cp, kordoSide, n, p);
                });
            b->Unit(benchmark::kMicrosecond);
            kordo_bench::addMinStatistic(b);
            if (iterations > 0)
              b->Iterations(iterations);
          }
        }
      }
    }
}
