#!/usr/bin/env python3
"""Turns the JSON output of kordo-bench into tables.

It also reads the per-benchmark dumps that kordo-bench writes under
callgrind and tables instructions per operation, for bench/guard.py (which
scripts/bench.sh --instructions runs).

IR benchmarks are named ir/<case>/<phase>/<N>/<side>; each kordo run is
paired with the upstream run of the same case, phase and N. Layout
benchmarks are named layout/<query>/<layout> and listed per call.
With repetitions the least of them is used (other load on the machine
only adds time), or the median when there is no minimum.
"""
import glob
import json
import re
import sys

RATIO_LIMIT = 1.2
# Layout queries that create operations: their allocations are those.
EMITTING = {"delinearizeId", "computeDistributedCoords"}


def load(path):
    with open(path) as f:
        data = json.load(f)
    runs = {}
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            print(f"error in {b['name']}: {b.get('error_message', '')}",
                  file=sys.stderr)
            continue
        kind = b.get("run_type")
        name = b.get("run_name", b["name"])
        rank = {"min": 0, "median": 1}.get(
            b.get("aggregate_name"), 2 if kind != "aggregate" else 3)
        if rank == 3:
            continue
        if name in runs and runs[name][0] <= rank:
            continue
        runs[name] = (rank, b)
    runs = {name: b for name, (rank, b) in runs.items()}
    return data.get("context", {}), runs


PHASES = ["parse_verify", "verify", "print", "bytecode_write", "bytecode_read",
          "canonicalize_cse"]


def ir_pairs(runs):
    """Yields (case, phase, N, kordo, upstream) for each IR benchmark run on
    both sides, in the order of the runs."""
    for name, k in runs.items():
        parts = name.split("/")
        if parts[0] != "ir" or len(parts) != 5 or parts[4] != "kordo":
            continue
        u = runs.get("/".join(parts[:4] + ["upstream"]))
        if u is not None:
            yield parts[1], parts[2], int(parts[3]), k, u


def ratio_cell(case, phase, n, k, u, over):
    """The ratio of `k` to `u` as a cell, marked (and noted in `over`) when
    it passes the limit."""
    ratio = k / u if u else float("inf")
    if ratio <= RATIO_LIMIT:
        return f"{ratio:.2f}"
    over.append((case, phase, n, ratio))
    return f"{ratio:.2f} *"


def ir_table(runs):
    rows = list(ir_pairs(runs))
    if not rows:
        print("no kordo/upstream pairs were measured")
        return []
    header = ("case", "phase", "N", "kordo ns/op", "upstream ns/op",
              "ratio", "kordo allocs/op", "upstream allocs/op")
    lines = []
    over = []
    for case, phase, n, k, u in rows:
        kn, un = k["ns_per_op"], u["ns_per_op"]
        lines.append((case, phase, str(n), f"{kn:.0f}", f"{un:.0f}",
                      ratio_cell(case, phase, n, kn, un, over),
                      f"{k['allocs_per_op']:.2f}",
                      f"{u['allocs_per_op']:.2f}"))
    print_table(header, lines)
    return over


def layout_table(runs):
    lines = []
    for name, b in runs.items():
        parts = name.split("/")
        if parts[0] != "layout":
            continue
        lines.append(("/".join(parts[1:2]), "/".join(parts[2:]),
                      f"{b['ns_per_call']:.1f}",
                      f"{b['allocs_per_call']:.2f}"))
    if not lines:
        return []
    print_table(("query", "layout", "ns/call", "allocs/call"), lines)
    # The emitted forms allocate the operations they create.
    return [l for l in lines if float(l[3]) > 0 and l[0] not in EMITTING]


def print_table(header, lines):
    widths = [max(len(str(r[i])) for r in [header] + lines)
              for i in range(len(header))]
    def fmt(r):
        return "| " + " | ".join(
            str(c).rjust(w) if i >= 2 else str(c).ljust(w)
            for i, (c, w) in enumerate(zip(r, widths))) + " |"
    print(fmt(header))
    print("|" + "|".join(("-" * (w + 1) + ":") if i >= 2 else
                         ("-" * (w + 2)) for i, w in enumerate(widths)) + "|")
    for r in lines:
        print(fmt(r))
    print()


def load_callgrind(directory):
    runs = {}
    for path in glob.glob(f"{directory}/*"):
        desc = total = None
        with open(path) as f:
            for line in f:
                m = re.match(r"desc: Trigger: Client Request: (\S+) "
                             r"iterations=(\d+) ops=(\d+)", line)
                if m:
                    desc = m
                elif line.startswith("totals:"):
                    total = int(line.split()[1])
        if desc and total is not None:
            iterations, ops = int(desc.group(2)), int(desc.group(3))
            if iterations * ops == 0:
                # A benchmark that failed before its first iteration.
                print(f"no iteration counted for {desc.group(1)}",
                      file=sys.stderr)
                continue
            runs[desc.group(1)] = total / (iterations * ops)
    return runs


def instructions_table(runs):
    def key(row):
        case, phase, n = row[:3]
        return (case, n, PHASES.index(phase) if phase in PHASES else 9)
    lines = []
    over = []
    for case, phase, n, k, u in sorted(ir_pairs(runs), key=key):
        lines.append((case, phase, str(n), f"{k:.0f}", f"{u:.0f}",
                      ratio_cell(case, phase, n, k, u, over)))
    print_table(("case", "phase", "N", "kordo instr/op", "upstream instr/op",
                 "ratio"), lines)
    for case, phase, n, ratio in over:
        print(f"* {case} {phase} at N={n}: kordo executes {ratio:.2f} times "
              f"the instructions of its peer (limit {RATIO_LIMIT})")


def main():
    if len(sys.argv) != 2:
        print("usage: table.py RESULTS.json", file=sys.stderr)
        return 2
    context, runs = load(sys.argv[1])
    print(f"kordo-bench, {context.get('num_cpus', '?')} CPUs at "
          f"{context.get('mhz_per_cpu', '?')} MHz, heap counter: "
          f"{context.get('heap_counter', '?')}")
    print()
    over = ir_table(runs)
    allocating = layout_table(runs)
    for case, phase, n, ratio in over:
        print(f"* {case} {phase} at N={n}: kordo costs {ratio:.2f} times "
              f"its peer (limit {RATIO_LIMIT})")
    for l in allocating:
        print(f"* layout query {l[0]} on {l[1]} allocates "
              f"{l[3]} times per call")
    return 0


if __name__ == "__main__":
    sys.exit(main())
