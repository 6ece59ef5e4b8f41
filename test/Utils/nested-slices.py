#!/usr/bin/env python3
"""Writes a module whose attribute t.a is a chain of DEPTH nested slices.

  nested-slices.py --depth N                  text, the slices nested in place
  nested-slices.py --depth N --aliases        text, one alias per level
  nested-slices.py --depth N --aliases --nested M
      text, one alias per level, then M more slices nested in place around
      the last alias
  nested-slices.py --depth N --bytecode FILE  bytecode: FILE, written by
      kordo-opt -emit-bytecode from the text of depth 1, with the text of the
      slice replaced by that of depth N

Bytecode keeps a kordo attribute as its text, so the chain is read back by
the same parser as in a text file. A chain too deep to print cannot be
written by kordo-opt; the bytecode form is therefore patched: the entry's
text in the attribute section and its size in the offset section.
"""
import argparse
import sys

ROOT = "#kordo.layout<inst_data = [8, 16]>"


def chain(depth):
    return "#kordo.slice<" * depth + ROOT + ", dims = []>" * depth


def module(attr, aliases=""):
    return aliases + "module attributes {t.a = %s} {\n}\n" % attr


def alias_module(depth, nested=0):
    lines = ["#s0 = %s\n" % ROOT]
    for d in range(1, depth + 1):
        lines.append("#s%d = #kordo.slice<#s%d, dims = []>\n" % (d, d - 1))
    attr = "#kordo.slice<" * nested + "#s%d" % depth + ", dims = []>" * nested
    return module(attr, "".join(lines))


# The bytecode's variable-width integers: the count of trailing zero bits of
# the first byte, plus one, is the number of bytes; the value is the rest.
def read_varint(data, pos):
    first = data[pos]
    if first == 0:
        return int.from_bytes(data[pos + 1:pos + 9], "little"), pos + 9
    n = (first & -first).bit_length()
    value = int.from_bytes(data[pos:pos + n], "little") >> n
    return value, pos + n


def write_varint(value):
    for n in range(1, 9):
        if value < 1 << (7 * n):
            return ((value << n) | (1 << (n - 1))).to_bytes(n, "little")
    return b"\0" + value.to_bytes(8, "little")


ATTR_TYPE = 2
ATTR_TYPE_OFFSET = 3


def patch_bytecode(data, old, new):
    magic = b"ML\xefR"
    if not data.startswith(magic):
        sys.exit("not bytecode")
    pos = len(magic)
    _, pos = read_varint(data, pos)  # version
    pos = data.index(b"\0", pos) + 1  # producer
    header = data[:pos]
    sections = []
    while pos < len(data):
        code = data[pos]
        if code & 0x80:
            sys.exit("aligned sections are not handled")
        length, pos = read_varint(data, pos + 1)
        sections.append([code, data[pos:pos + length]])
        pos += length

    entries = dict(sections)
    old_entry = old.encode() + b"\0"
    new_entry = new.encode() + b"\0"
    attrs = entries[ATTR_TYPE]
    start = attrs.index(old_entry)

    # Rewrite the offset section with the new size of the entry: it lists,
    # dialect by dialect, each entry's size and whether it is custom-encoded.
    offsets = entries[ATTR_TYPE_OFFSET]
    out = bytearray()
    num_attrs, p = read_varint(offsets, 0)
    num_types, p = read_varint(offsets, p)
    out += write_varint(num_attrs) + write_varint(num_types)
    at = 0
    remaining = num_attrs + num_types
    while remaining:
        dialect, p = read_varint(offsets, p)
        count, p = read_varint(offsets, p)
        out += write_varint(dialect) + write_varint(count)
        for _ in range(count):
            entry, p = read_varint(offsets, p)
            size = entry >> 1
            if at == start and size == len(old_entry) and not entry & 1:
                entry = len(new_entry) << 1
            out += write_varint(entry)
            at += size
        remaining -= count

    for s in sections:
        if s[0] == ATTR_TYPE:
            s[1] = attrs[:start] + new_entry + attrs[start + len(old_entry):]
        elif s[0] == ATTR_TYPE_OFFSET:
            s[1] = bytes(out)
    result = bytearray(header)
    for code, body in sections:
        result += bytes([code]) + write_varint(len(body)) + body
    return bytes(result)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--depth", type=int, required=True)
    ap.add_argument("--aliases", action="store_true")
    ap.add_argument("--nested", type=int, default=0)
    ap.add_argument("--bytecode")
    args = ap.parse_args()
    if args.bytecode:
        with open(args.bytecode, "rb") as f:
            data = f.read()
        sys.stdout.buffer.write(patch_bytecode(data, chain(1),
                                               chain(args.depth)))
    elif args.aliases:
        sys.stdout.write(alias_module(args.depth, args.nested))
    else:
        sys.stdout.write(module(chain(args.depth)))


if __name__ == "__main__":
    main()
