#!/usr/bin/env python3
"""Generates the fuzzers' seed corpus and dictionary from the tests.

The layout target's seeds are the layouts and slices that the lit and unit
tests write out, each followed by a few sets of argument bytes.

Every `// -----` case of every lit test (and every example) becomes a text
seed on its own, with its comment lines dropped. Each case that kordo-opt
reads also gives its generic form as a text seed and its bytecode as a
bytecode seed; a case that parses but fails to verify gives its bytecode
too, so that the verifiers are reachable from bytecode.

The dictionary holds the dialect's operation names, attribute and type
mnemonics, enumeration keywords, parameter and property names (from the .td
files) and the words and punctuation of the tests.

usage: gen-seeds.py --kordo-opt PATH --root SOURCE_DIR --out DIR
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys

SPLIT = re.compile(r"^// -----.*$", re.M)
COMMENT_LINE = re.compile(r"^\s*//.*\n?", re.M)
IDENT = r"[a-z_][a-z0-9_]*"

# Syntax that surrounds the dialect's own words in the tests.
BASE_TOKENS = [
    "<", ">", "[", "]", "(", ")", "{", "}", "<{", "}>", ",", ":", "=", "->",
    "?", "x", "%", "^", "@", "#", "!", "\"", "-", "0", "1", "-1", "16", "32",
    "#kordo.", "!kordo.", "kordo.", "\"kordo.", "#kordo<", "!kordo<",
    "module", "func.func", "return", "attributes", "index", "i1", "i8",
    "i16", "i32", "i64", "f16", "bf16", "f32", "f64", "f8E4M3FN", "f8E5M2",
    "vector<", "memref<", "tensor<", "array<i64", "array<i32", "dense<",
    "true", "false", "unit", "strided<", "affine_map<", "#tavo.addr_space<",
    "arith.constant", "loc(", "%0", "%arg0", ": index", "t.a",
]


def split_cases(text):
    for case in SPLIT.split(text):
        case = COMMENT_LINE.sub("", case).strip("\n")
        if case.strip():
            yield case + "\n"


def run_opt(opt, args, data, report_crash=True):
    try:
        proc = subprocess.run([opt, "-", "-allow-unregistered-dialect", *args],
                              input=data,
                              capture_output=True, timeout=120)
    except subprocess.TimeoutExpired:
        return None
    if proc.returncode != 0:
        if report_crash and (proc.returncode < 0
                             or b"ERROR: AddressSanitizer" in proc.stderr
                             or b"runtime error" in proc.stderr):
            sys.stderr.write("gen-seeds: kordo-opt %s crashed on:\n%s\n%s\n"
                             % (" ".join(args), data.decode(errors="replace"),
                                proc.stderr.decode(errors="replace")))
        return None
    return proc.stdout


def derived_seeds(opt, case):
    """Returns (generic text or None, bytecode or None) for one case."""
    data = case.encode()
    generic = run_opt(opt, ["-mlir-print-op-generic"], data)
    if generic is not None:
        return generic, run_opt(opt, ["-emit-bytecode"], data)
    # Parses but does not verify: still worth reading from bytecode. Writing
    # unverified IR is allowed to crash (the generated property writers
    # dereference a required attribute that was left out); such a case gives
    # no bytecode seed.
    return None, run_opt(
        opt, ["--mlir-very-unsafe-disable-verifier-on-parsing",
              "-emit-bytecode"], data, report_crash=False)


def dict_escape(token):
    out = []
    for b in token.encode():
        c = chr(b)
        if c in "\\\"":
            out.append("\\" + c)
        elif 0x20 <= b < 0x7f:
            out.append(c)
        else:
            out.append("\\x%02X" % b)
    return '"' + "".join(out) + '"'


def td_tokens(td_text):
    tokens = set()
    # Operation names: the first template argument of a def deriving from an
    # operation class, e.g. `def Kordo_LoadNdOp : Kordo_Op<"load_nd", ...>`.
    for m in re.finditer(r"def\s+\w+\s*:\s*\w*Op\w*\s*<\s*\"(%s)\"" % IDENT,
                         td_text):
        tokens.update({"kordo." + m.group(1), "\"kordo." + m.group(1) + "\""})
    # Attribute and type mnemonics.
    for m in re.finditer(r"Kordo_Attr\s*<\s*\"\w+\"\s*,\s*\"(%s)\"" % IDENT,
                         td_text):
        tokens.update({"#kordo." + m.group(1) + "<", m.group(1)})
    for m in re.finditer(r"Kordo_Type\s*<\s*\"\w+\"\s*,\s*\"(%s)\"" % IDENT,
                         td_text):
        tokens.update({"!kordo." + m.group(1), "!kordo." + m.group(1) + "<"})
    for m in re.finditer(r"EnumAttr\s*<\s*Kordo_Dialect\s*,\s*\w+\s*,\s*"
                         r"\"(%s)\"" % IDENT, td_text):
        tokens.update({"#kordo." + m.group(1) + "<",
                       "#kordo<" + m.group(1) + " ", m.group(1)})
    for m in re.finditer(r"let\s+mnemonic\s*=\s*\"(%s)\"" % IDENT, td_text):
        tokens.add(m.group(1))
    # Enumeration keywords.
    for m in re.finditer(r"EnumAttrCase\s*<\s*\"\w+\"\s*,\s*-?\d+\s*,\s*"
                         r"\"(%s)\"" % IDENT, td_text):
        tokens.add(m.group(1))
    # Keywords and punctuation of declarative assembly formats.
    for fmt in re.findall(r"assemblyFormat\s*=\s*(\"[^\"]*\"|\[\{.*?\}\])",
                          td_text, re.S):
        tokens.update(t for t in re.findall(r"`([^`]+)`", fmt) if t.strip())
    # Parameter, operand and property names, as written in dictionaries.
    for name in re.findall(r":\s*\$(%s)" % IDENT, td_text):
        tokens.update({name, name + " = "})
    return tokens


def test_tokens(case):
    tokens = set()
    tokens.update(re.findall(r"[#!\"]?kordo[.<]%s" % IDENT, case))
    tokens.update(re.findall(r"\b(%s)\s*=" % r"[a-z_][a-z0-9_.]*", case))
    tokens.update(w for w in re.findall(r"\b[a-z_][a-z0-9_]{2,}\b", case))
    return tokens


# A layout or slice in the tests' text: the mnemonic and a balanced body.
LAYOUT_START = re.compile(r"#kordo\.(layout|slice)<")
# Argument bytes for the layout seeds: none (all zeros), small values, and
# a spread of values up to the edges of the integer range.
LAYOUT_ARGS = [b"", bytes(range(0, 96, 1)), bytes(range(255, 0, -3))]


def layouts_in(text):
    """The complete layouts and slices written in `text` that read without
    aliases, each once."""
    found = []
    for m in LAYOUT_START.finditer(text):
        depth, i = 0, m.end() - 1
        while i < len(text):
            c = text[i]
            if c == "<":
                depth += 1
            elif c == ">":
                depth -= 1
                if depth == 0:
                    break
            elif c in "\"\n":
                break
            i += 1
        if depth != 0 or i >= len(text):
            continue
        layout = text[m.start():i + 1]
        # An alias means nothing without its definition.
        if re.search(r"#(?!kordo\.)", layout):
            continue
        if layout not in found:
            found.append(layout)
    return found


def layout_seeds(root):
    """The layout target's seeds: each layout of the lit and unit tests, on
    a line of its own, followed by argument bytes."""
    layouts = []
    for sub, suffix in (("test", ".mlir"), ("unittests", ".cpp")):
        top = os.path.join(root, sub)
        for dirpath, dirnames, filenames in os.walk(top):
            # The fuzz inputs kept under the tests are not tests.
            if os.path.relpath(dirpath, root).startswith(
                    os.path.join("test", "fuzz")):
                dirnames[:] = []
                continue
            dirnames.sort()
            for f in sorted(filenames):
                if f.endswith(suffix):
                    with open(os.path.join(dirpath, f), encoding="utf-8",
                              errors="replace") as fh:
                        for layout in layouts_in(fh.read()):
                            if layout not in layouts:
                                layouts.append(layout)
    seeds = []
    for i, layout in enumerate(layouts):
        for j, args in enumerate(LAYOUT_ARGS):
            seeds.append(("layout-%d.%d" % (i, j),
                          layout.encode() + b"\n" + args))
        # With the next layout as the second one to compare with.
        if i + 1 < len(layouts):
            seeds.append(("layout-%d.pair" % i,
                          (layout + "\n" + layouts[i + 1] + "\n").encode() +
                          LAYOUT_ARGS[1]))
    return seeds


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--kordo-opt", required=True)
    ap.add_argument("--root", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("-j", type=int, default=min(8, os.cpu_count() or 1))
    args = ap.parse_args()

    sources = []
    for sub in ("test", "examples"):
        top = os.path.join(args.root, sub)
        for dirpath, dirnames, filenames in os.walk(top):
            # The fuzz regression inputs are replayed as they are.
            if os.path.relpath(dirpath, args.root).startswith(
                    os.path.join("test", "fuzz")):
                dirnames[:] = []
                continue
            dirnames.sort()
            sources += [os.path.join(dirpath, f) for f in sorted(filenames)
                        if f.endswith(".mlir")]

    cases = {}  # text -> name; identical cases are kept once
    for path in sources:
        stem = os.path.relpath(path, args.root)[:-len(".mlir")]
        stem = stem.replace(os.sep, "-")
        with open(path, encoding="utf-8") as f:
            for i, case in enumerate(split_cases(f.read())):
                cases.setdefault(case, "%s.%d" % (stem, i))

    text_dir = os.path.join(args.out, "text")
    bc_dir = os.path.join(args.out, "bytecode")
    layout_dir = os.path.join(args.out, "layout")
    for d in (text_dir, bc_dir, layout_dir):
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)

    tokens = set(BASE_TOKENS)
    td_root = os.path.join(args.root, "include")
    for dirpath, _, filenames in os.walk(td_root):
        for f in filenames:
            if f.endswith(".td"):
                with open(os.path.join(dirpath, f), encoding="utf-8") as fh:
                    tokens |= td_tokens(fh.read())

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.j) as pool:
        derived = dict(zip(cases, pool.map(
            lambda c: derived_seeds(args.kordo_opt, c), cases)))

    counts = [0, 0, 0]
    for case, name in cases.items():
        tokens |= test_tokens(case)
        with open(os.path.join(text_dir, name), "w", encoding="utf-8") as f:
            f.write(case)
        counts[0] += 1
        generic, bytecode = derived[case]
        if generic is not None:
            with open(os.path.join(text_dir, name + ".generic"), "wb") as f:
                f.write(generic)
            counts[1] += 1
        if bytecode is not None:
            with open(os.path.join(bc_dir, name + ".mlirbc"), "wb") as f:
                f.write(bytecode)
            counts[2] += 1

    with open(os.path.join(args.out, "kordo.dict"), "w") as f:
        f.write("# Generated by fuzz/gen-seeds.py from the tests and the "
                ".td files.\n")
        for i, tok in enumerate(sorted(t for t in tokens if t)):
            f.write("kw%d=%s\n" % (i, dict_escape(tok)))

    layouts = layout_seeds(args.root)
    for name, data in layouts:
        with open(os.path.join(layout_dir, name), "wb") as f:
            f.write(data)

    summary = ("%d cases, %d generic forms, %d bytecode seeds, "
               "%d dictionary words, %d layout seeds"
               % (*counts, len(tokens), len(layouts)))
    with open(os.path.join(args.out, "stamp"), "w") as f:
        f.write(summary + "\n")
    print("fuzz seeds: " + summary)


if __name__ == "__main__":
    main()
