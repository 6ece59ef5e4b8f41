#!/usr/bin/env python3
"""Checks that reference-examples.py notices a lost example.

  lost-examples.py --opt KORDO_OPT --checker CHECKER DIALECT.md INTERFACES.md

For each case of the table below, the fenced mlir blocks of some entries of
one page are removed, and the checker, run on that page, must fail and name
exactly those entries as having no example. A case whose entries have no
example to remove fails too: the table no longer says what it is meant to.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

# (page, the headings whose entries lose their examples; a heading is matched
# by its start, and None stands for every entry of the page).
CASES = [
    ("dialect", ["### `kordo.fence`"]),                  # an operation
    ("dialect", ["### RangeAttr"]),                      # an attribute
    ("dialect", ["### NbarrierType"]),                   # a type
    ("dialect", ["### `kordo.load`", "### MemDescType"]),
    ("interfaces", ["## AnchorLayoutInterface"]),        # an op interface
    ("interfaces", ["## DistributeLayoutAttr"]),         # an attr interface
    ("interfaces", None),                                # every example
]

REPORT = re.compile(r"^error: [^:]+:\d+ \((.*)\): no fenced mlir example$")


def heading_level(line):
    m = re.match(r"^(#+) ", line)
    return len(m.group(1)) if m else 0


def entry_name(heading):
    """The entry as the checker names it."""
    text = heading.lstrip("#").strip()
    # An interface is named without the record that follows it.
    return text.split(" ")[0] if heading.startswith("## ") else text


def drop_examples(lines, headings):
    """The lines without the mlir blocks of the entries that start with one
    of headings (all entries for None), and those entries' names."""
    out, dropped = [], []
    level, inside, fenced, dropping_block = 0, False, False, False
    for line in lines:
        if fenced:
            fenced = line.strip() != "```"
            if not dropping_block:
                out.append(line)
            continue
        if line.lstrip().startswith("```"):
            fenced = True
            dropping_block = inside and line.strip() == "```mlir"
            if dropping_block:
                if entry not in dropped:
                    dropped.append(entry)
                continue
            out.append(line)
            continue
        n = heading_level(line)
        if n and (not inside or n <= level):
            inside = False
            if headings is None:
                inside = n in (2, 3)
            else:
                inside = any(line.startswith(h) for h in headings)
            if inside:
                level, entry = n, entry_name(line)
        out.append(line)
    return out, dropped


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--opt", required=True)
    ap.add_argument("--checker", required=True)
    ap.add_argument("dialect")
    ap.add_argument("interfaces")
    args = ap.parse_args()
    pages = {"dialect": args.dialect, "interfaces": args.interfaces}

    failures = []
    with tempfile.TemporaryDirectory() as tmpdir:
        for index, (page, headings) in enumerate(CASES):
            case = "%s page, %s" % (page, ", ".join(headings or ["all"]))
            with open(pages[page], encoding="utf-8") as f:
                lines = f.read().split("\n")
            kept, dropped = drop_examples(lines, headings)
            if not dropped or (headings and len(dropped) != len(headings)):
                failures.append("%s: an entry has no example to remove" % case)
                continue
            path = os.path.join(tmpdir, "case-%d-%s" %
                                (index, os.path.basename(pages[page])))
            with open(path, "w", encoding="utf-8") as f:
                f.write("\n".join(kept))
            proc = subprocess.run(
                [sys.executable, args.checker, "--opt", args.opt, path],
                capture_output=True, text=True)
            reported = [m.group(1) for m in map(REPORT.match,
                                                proc.stderr.split("\n")) if m]
            if proc.returncode == 0:
                failures.append("%s: the check passes" % case)
            elif sorted(reported) != sorted(dropped):
                failures.append("%s: reported %s, expected %s\n%s" %
                                (case, reported, dropped, proc.stderr))
    for failure in failures:
        print("error: " + failure, file=sys.stderr)
    if failures:
        return 1
    print("%d cases checked" % len(CASES))
    return 0


if __name__ == "__main__":
    sys.exit(main())
