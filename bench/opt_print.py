#!/usr/bin/env python3
"""Measures the print phase of the IR cases with kordo-opt itself, as a tool
pays it, and sets the figures beside the recorded ones of kordo-bench.

    opt_print.py --bench BUILD/bin/kordo-bench --opt BUILD/bin/kordo-opt

kordo-bench writes the module of each case (both sides) with no operation and
with N of them. Each module is printed by kordo-opt into a file under
callgrind, which collects only inside the construction of the AsmState and
Operation::print, with --mlir-print-assume-verified so that no verification
is counted. The instructions per operation are (count at N - count at 0) / N.
The last columns are the kordo instructions per operation recorded by the
cost guard (bench/instruction-ratios.txt, which the README's table shows) and
how far they are from kordo-opt's.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
RECORDED = os.path.join(HERE, "instruction-ratios.txt")
TOGGLES = ["mlir::AsmState::AsmState(mlir::Operation*, *",
           "mlir::Operation::print(llvm::raw_ostream&, mlir::AsmState&)"]


def count(valgrind, opt, module, work):
    """Instructions collected while kordo-opt prints `module`."""
    name = os.path.basename(module)
    out = os.path.join(work, name + ".callgrind")
    cmd = [valgrind, "--tool=callgrind", "--collect-atstart=no",
           "--callgrind-out-file=" + out]
    cmd += ["--toggle-collect=" + t for t in TOGGLES]
    cmd += [opt, "--mlir-print-assume-verified", module,
            "-o", os.path.join(work, name + ".out")]
    run = subprocess.run(cmd, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("opt_print: kordo-opt failed on %s:\n%s" % (module,
                                                             run.stderr))
    with open(out) as f:
        for line in f:
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1])
    sys.exit("opt_print: no count in " + out)


def load_recorded():
    recorded = {}
    if os.path.exists(RECORDED):
        with open(RECORDED) as f:
            for line in f:
                fields = line.split()
                if len(fields) == 5 and fields[1] == "print":
                    recorded[fields[0]] = (float(fields[2]), float(fields[4]))
    return recorded


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--bench", required=True, help="the kordo-bench binary")
    ap.add_argument("--opt", required=True, help="the kordo-opt binary")
    ap.add_argument("--size", type=int, default=4000,
                    help="operations in the measured module (default 4000)")
    ap.add_argument("--filter", default="",
                    help="only the cases whose name this regex searches")
    ap.add_argument("--jobs", type=int,
                    default=max(1, min(8, (os.cpu_count() or 2) // 2)))
    args = ap.parse_args()

    valgrind = shutil.which("valgrind")
    if not valgrind:
        sys.exit("opt_print: valgrind is needed")
    work = tempfile.mkdtemp(prefix="kordo-opt-print-")
    try:
        env = dict(os.environ, KORDO_BENCH_WRITE_MODULES=work,
                   KORDO_BENCH_MODULE_SIZES="0,%d" % args.size)
        subprocess.run([args.bench], env=env, check=True)
        modules = sorted(f for f in os.listdir(work) if f.endswith(".mlir"))
        cases = []
        for f in modules:
            case, side, n, _ = f.rsplit(".", 3)
            if side == "kordo" and n == "0" and re.search(args.filter, case):
                cases.append(case)
        runs = [(case, side, n) for case in cases
                for side in ("kordo", "upstream") for n in (0, args.size)]
        with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            counts = dict(zip(runs, pool.map(
                lambda r: count(valgrind, args.opt, os.path.join(
                    work, "%s.%s.%d.mlir" % r), work), runs)))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    recorded = load_recorded()
    header = ("case", "kordo", "peer", "ratio", "recorded kordo",
              "recorded ratio", "kordo vs recorded")
    rows = []
    for case in cases:
        per_op = [(counts[(case, side, args.size)] - counts[(case, side, 0)])
                  / args.size for side in ("kordo", "upstream")]
        k, u = per_op
        row = [case, "%.0f" % k, "%.0f" % u, "%.2f" % (k / u)]
        if case in recorded:
            rk, rr = recorded[case]
            row += ["%.0f" % rk, "%.2f" % rr, "%+.1f%%" % (100 * (rk / k - 1))]
        else:
            row += ["-", "-", "-"]
        rows.append(row)
    widths = [max(len(r[i]) for r in [header] + rows)
              for i in range(len(header))]
    def fmt(r):
        return "| " + " | ".join(
            c.ljust(w) if i == 0 else c.rjust(w)
            for i, (c, w) in enumerate(zip(r, widths))) + " |"
    print(fmt(header))
    print("|" + "|".join(("-" * (w + 2)) if i == 0 else ("-" * (w + 1) + ":")
                         for i, w in enumerate(widths)) + "|")
    for r in rows:
        print(fmt(r))
    return 0


if __name__ == "__main__":
    sys.exit(main())
