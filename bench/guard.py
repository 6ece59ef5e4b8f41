#!/usr/bin/env python3
"""Counts the instructions per operation of the IR benchmarks at N = 1,000
under callgrind and holds each kordo/upstream ratio to its recorded value.

    guard.py --bench BUILD/bin/kordo-bench            check (the test does this)
    guard.py --bench BUILD/bin/kordo-bench --record   record the ratios
    guard.py --bench BUILD/bin/kordo-bench --table    print the table only

A check fails when a ratio exceeds its recorded value by more than 10%. A
measured pair without a recorded value (a case added since the last
recording) is listed and does not fail the check; `--record` records it with
the others. The recorded values live in bench/instruction-ratios.txt.

Instruction counts do not move with the load of the machine, so the cases
run in several callgrind processes at once (--jobs of them), each over one
of a fixed number of shares of the cases: what earlier cases leave in the
process's context moves the counts of later ones a little, so the shares do
not depend on how many run at once. kordo-bench runs only the measured parts
instrumented.
Arguments after `--` go to kordo-bench, e.g. -- --benchmark_filter='ir/load_nd/'
(only its N = 1,000 benchmarks are run).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import table  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
RECORDED = os.path.join(HERE, "instruction-ratios.txt")
TOLERANCE = 0.10
SIZE = 1000
# The cases are split into this many callgrind processes, whatever --jobs.
SHARES = 8
NAME = re.compile(r"^ir/([^/]+)/([^/]+)/%d/(kordo|upstream)(/|$)" % SIZE)


def list_cases(bench, extra):
    """{case: [benchmark names]} of the N = 1,000 IR benchmarks (those that
    a --benchmark_filter among `extra` selects), in the order they run."""
    env = dict(os.environ, KORDO_BENCH_ITERATIONS="1")
    out = subprocess.run(
        [bench, "--benchmark_list_tests", "--benchmark_filter=^ir/", *extra],
        env=env, capture_output=True, text=True, check=True).stdout
    cases = {}
    for line in out.splitlines():
        m = NAME.match(line.strip())
        if m:
            name = "ir/%s/%s/%d/%s" % (m.group(1), m.group(2), SIZE,
                                      m.group(3))
            cases.setdefault(m.group(1), []).append(name)
    return cases


def run_callgrind(bench, cases, jobs, work):
    """Runs the benchmarks in SHARES callgrind processes, each over a share
    of the cases, at most `jobs` at a time; returns the dump dirs."""
    valgrind = shutil.which("valgrind")
    if not valgrind:
        sys.exit("guard: valgrind is needed (scripts/install-deps.sh "
                 "installs it; or apt-get install valgrind)")
    names = list(cases)
    shares = [s for s in (names[i::SHARES] for i in range(SHARES)) if s]
    env = dict(os.environ, KORDO_BENCH_ITERATIONS="1")
    pending = list(enumerate(shares))
    running, done, failed = [], [], False
    while pending or running:
        while pending and len(running) < jobs:
            i, share = pending.pop(0)
            out = os.path.join(work, "share%d" % i)
            os.makedirs(out)
            pattern = "^(%s)(/|$)" % "|".join(
                re.escape(name) for case in share for name in cases[case])
            cmd = [valgrind, "--tool=callgrind", "--instr-atstart=no",
                   "--collect-atstart=no", "--dump-line=no",
                   "--callgrind-out-file=%s/callgrind.out" % out,
                   bench, "--benchmark_filter=" + pattern]
            log = open(os.path.join(out, "log.txt"), "w")
            running.append((out, log, subprocess.Popen(
                cmd, env=env, stdout=log, stderr=subprocess.STDOUT)))
        out, log, proc = running.pop(0)
        if proc.wait() != 0:
            failed = True
            print("guard: kordo-bench failed under callgrind; see %s/log.txt"
                  % out, file=sys.stderr)
        log.close()
        done.append(out)
    if failed:
        sys.exit(1)
    return done


def measure(bench, extra, jobs, work):
    """{benchmark name: instr/op} of the IR benchmarks at N = 1,000."""
    cases = list_cases(bench, extra)
    if not cases:
        sys.exit("guard: no IR benchmark at N = %d" % SIZE)
    runs = {}
    for d in run_callgrind(bench, cases, jobs, work):
        runs.update(table.load_callgrind(d))
    if not runs:
        sys.exit("guard: kordo-bench wrote no instruction counts; it must be "
                 "built with valgrind's headers installed")
    return runs


def load_recorded(path):
    recorded = {}
    if not os.path.exists(path):
        return recorded
    with open(path) as f:
        for line in f:
            fields = line.split()
            if not fields or fields[0].startswith("#"):
                continue
            recorded[(fields[0], fields[1])] = float(fields[4])
    return recorded


def write_recorded(path, pairs):
    def key(item):
        (case, phase), _ = item
        return (case, table.PHASES.index(phase)
                if phase in table.PHASES else 99, phase)
    with open(path, "w") as f:
        f.write("# Instructions per operation of the IR benchmarks at N = "
                "1,000 under callgrind,\n# kordo beside its upstream peer, "
                "and their ratio. Written by\n#   bash scripts/bench-guard.sh "
                "--record\n# The guard (ctest kordo-bench-guard) fails when "
                "a ratio exceeds its\n# value here by more than 10%.\n"
                "# case phase kordo upstream ratio\n")
        for (case, phase), (k, u) in sorted(pairs.items(), key=key):
            f.write("%s %s %.0f %.0f %.4f\n" % (case, phase, k, u, k / u))


def check(pairs, recorded, filtered):
    worse, new = [], []
    for (case, phase), (k, u) in sorted(pairs.items()):
        ratio = k / u
        limit = recorded.get((case, phase))
        if limit is None:
            new.append((case, phase, ratio))
        elif ratio > limit * (1 + TOLERANCE):
            worse.append((case, phase, ratio, limit))
    gone = sorted(set(recorded) - set(pairs))
    for case, phase, ratio in new:
        print("not recorded: %s %s at %.2f (bash scripts/bench-guard.sh "
              "--record records it)" % (case, phase, ratio))
    for case, phase in gone:
        print("recorded but not measured: %s %s" % (case, phase))
    for case, phase, ratio, limit in worse:
        print("REGRESSION: %s %s: kordo/upstream %.3f, recorded %.3f "
              "(+%.0f%%, limit +%.0f%%)" % (case, phase, ratio, limit,
                                          100 * (ratio / limit - 1),
                                          100 * TOLERANCE))
    print("%d ratios checked, %d over their recorded value by more than "
          "%.0f%%, %d not recorded" % (len(pairs) - len(new), len(worse),
                                      100 * TOLERANCE, len(new)))
    # Without a filter every recorded pair must be measured: a case whose
    # module no longer parses, or whose operation is gone, is a failure.
    return not worse and (filtered or not gone)


def main():
    argv = sys.argv[1:]
    extra = []
    if "--" in argv:
        extra = argv[argv.index("--") + 1:]
        argv = argv[:argv.index("--")]
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--bench", required=True, help="the kordo-bench binary")
    ap.add_argument("--record", action="store_true",
                    help="write the measured ratios to the recorded table")
    ap.add_argument("--table", action="store_true",
                    help="print the instructions table and check nothing")
    ap.add_argument("--recorded", default=RECORDED)
    ap.add_argument("--jobs", type=int,
                    default=max(1, min(8, (os.cpu_count() or 2) // 2)),
                    help="callgrind processes (default: half the CPUs, "
                    "at most 8)")
    ap.add_argument("--keep", help="keep the callgrind dumps in this folder")
    args = ap.parse_args(argv)

    start = time.time()
    work = args.keep or tempfile.mkdtemp(prefix="kordo-guard-")
    if args.keep:
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
    try:
        runs = measure(args.bench, extra, max(1, args.jobs), work)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    elapsed = time.time() - start

    if args.table:
        table.instructions_table(runs)
        return 0
    # {(case, phase): (kordo instr/op, upstream instr/op)}
    pairs = {(case, phase): (k, u)
             for case, phase, n, k, u in table.ir_pairs(runs) if n == SIZE}
    if args.record:
        write_recorded(args.recorded, pairs)
        print("recorded %d ratios in %s (%.0f s)" % (len(pairs),
                                                   args.recorded, elapsed))
        return 0
    filtered = any(a.startswith("--benchmark_filter") for a in extra)
    ok = check(pairs, load_recorded(args.recorded), filtered)
    print("guard: %s in %.0f s" % ("passed" if ok else "FAILED", elapsed))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
