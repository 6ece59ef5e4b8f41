#!/usr/bin/env python3
"""Checks the generated Markdown reference against kordo-opt.

  reference-examples.py --opt KORDO_OPT PAGE...

Every fenced `mlir` block of the pages is a module on its own that must
parse and verify without a diagnostic, print a text that parses again and
prints the same, and pass kordo-opt's --verify-roundtrip (the generic form
and bytecode). In a dialect page (one with an "## Operations" section) each
operation, attribute and type shows exactly one "Syntax:" block and at least
one such example; in an interface page (one under "# AttributeInterface
definitions" or "# OpInterface definitions") each interface shows at least
one. A page of neither kind fails. Failures are reported with the page, the
line and the entry they belong to.
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

ENTRY_SECTIONS = ("Operations", "Attributes", "Types")
# The top headings of an interface page, under which each `## ` heading is
# one interface.
INTERFACE_PARTS = ("AttributeInterface definitions", "OpInterface definitions",
                   "TypeInterface definitions")


class Block:
    def __init__(self, page, line, entry, text):
        self.page, self.line, self.entry, self.text = page, line, entry, text

    def where(self):
        return "%s:%d (%s)" % (os.path.basename(self.page), self.line,
                               self.entry or "no entry")


def read_page(path):
    """The page's fenced mlir blocks, its entries (an operation, attribute or
    type of a dialect page, an interface of an interface page) and its kind,
    "dialect", "interfaces" or None."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    blocks, entries = [], []
    part = section = entry = None
    in_entry = False  # whether the lines belong to the last entry
    fence = None  # (language, first line number, lines) inside a fence
    for number, line in enumerate(lines, 1):
        if fence is not None:
            if line.strip() == "```":
                language, start, body = fence
                if language == "mlir":
                    blocks.append(Block(path, start, entry, "\n".join(body) + "\n"))
                if in_entry:
                    entries[-1]["mlir" if language == "mlir" else "other"] += 1
                fence = None
            else:
                fence[2].append(line)
            continue
        if line.lstrip().startswith("```"):
            fence = (line.strip()[3:].strip(), number + 1, [])
        elif line.startswith("# "):
            part, section, entry, in_entry = line[2:], None, None, False
        elif line.startswith("## "):
            section, entry, in_entry = line[3:], None, False
            if part in INTERFACE_PARTS:
                # `## Name (`Record`)`: the interface is the entry.
                entry, in_entry = section.split(" ")[0], True
                entries.append({"name": entry, "line": number, "syntax": 0,
                                "mlir": 0, "other": 0})
        elif line.startswith("### ") and part not in INTERFACE_PARTS:
            entry = line[4:]
            in_entry = section in ENTRY_SECTIONS
            if in_entry:
                entries.append({"name": entry, "line": number, "syntax": 0,
                                "mlir": 0, "other": 0})
        elif line.startswith("Syntax:") and in_entry:
            entries[-1]["syntax"] += 1
    if fence is not None:
        sys.exit("%s:%d: unterminated code block" % (path, fence[1] - 1))
    if "## Operations" in lines:
        return blocks, entries, "dialect"
    if any("# " + p in lines for p in INTERFACE_PARTS):
        return blocks, entries, "interfaces"
    return blocks, entries, None


def run(opt, args, stdin_text=None, path=None):
    cmd = [opt] + args + ([path] if path else [])
    proc = subprocess.run(cmd, input=stdin_text, capture_output=True,
                          text=True)
    return proc.returncode, proc.stdout, proc.stderr


def check_block(opt, block, tmpdir, index):
    """The problems of one example, as a list of texts."""
    path = os.path.join(tmpdir, "example-%d.mlir" % index)
    with open(path, "w", encoding="utf-8") as f:
        f.write(block.text)
    rc, printed, err = run(opt, [], path=path)
    if rc != 0 or err:
        return ["does not parse and verify cleanly:\n" + err]
    problems = []
    rc, reprinted, err = run(opt, [], stdin_text=printed)
    if rc != 0 or err:
        problems.append("its printed form does not parse again:\n" + err +
                        "printed form:\n" + printed)
    elif reprinted != printed:
        problems.append("its printed form prints differently:\n--- first\n" +
                        printed + "--- second\n" + reprinted)
    rc, _, err = run(opt, ["--verify-roundtrip"], path=path)
    if rc != 0:
        problems.append("fails --verify-roundtrip:\n" + err)
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--opt", required=True)
    ap.add_argument("pages", nargs="+")
    args = ap.parse_args()

    failures = []
    blocks = []
    for page in args.pages:
        page_blocks, entries, kind = read_page(page)
        blocks += page_blocks
        if kind is None:
            failures.append("%s: neither a dialect page nor an interface page"
                            % page)
            continue
        if not entries:
            failures.append("%s: no %s" % (page, "operation, attribute or type"
                                           if kind == "dialect" else
                                           "interface"))
        for e in entries:
            where = "%s:%d (%s)" % (os.path.basename(page), e["line"], e["name"])
            if kind == "dialect" and e["syntax"] != 1:
                failures.append("%s: %d syntax blocks, expected one" %
                                (where, e["syntax"]))
            if not e["mlir"]:
                failures.append("%s: no fenced mlir example" % where)

    with tempfile.TemporaryDirectory() as tmpdir, \
            concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        results = pool.map(lambda ib: check_block(args.opt, ib[1], tmpdir, ib[0]),
                           enumerate(blocks))
        for block, problems in zip(blocks, results):
            for problem in problems:
                failures.append("%s: the example\n%s%s" %
                                (block.where(), block.text, problem))

    for failure in failures:
        print("error: " + failure.rstrip("\n") + "\n", file=sys.stderr)
    if failures:
        return 1
    print("%d examples checked" % len(blocks))
    return 0


if __name__ == "__main__":
    sys.exit(main())
