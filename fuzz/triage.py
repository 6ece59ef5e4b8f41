#!/usr/bin/env python3
"""Replays fuzz findings and sorts them by where the fault lies.

For each input it runs the target once, takes the first line of the report
and the stack frames between the fault and the harness, and classes it:

  dialect    a frame of the kordo or tavo libraries is on that stack
  harness    the fault is in the fuzz targets' own code
  round-trip the harness stopped: a printed form did not read back the same
  framework  only the framework's (uninstrumented) libraries are on it
  slow       libFuzzer kept it for taking long, and it passes when replayed
  flaky      the input does not fail when replayed alone

An out-of-memory finding that passes alone is replayed once more with a
limit on single allocations (KORDO_TRIAGE_MALLOC_LIMIT_MB, default 512): in
a long-running process the limit on the resident size may have been reached
by one large allocation on top of what earlier inputs left, and the second
replay then names that allocation's stack.

Findings with the same class, headline and innermost frame are grouped.
Exits with the number of dialect, harness and round-trip groups (capped at 100).

usage: triage.py TARGET FILE...   (KORDO_TRIAGE_JOBS replays at once, default 4)
"""

import collections
import concurrent.futures
import os
import re
import subprocess
import sys

HEADLINE = re.compile(
    r"kordo-fuzz:.*|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer):.*|"
    r"runtime error:.*|LLVM ERROR:.*")
FRAME = re.compile(r"^\s+#\d+ 0x[0-9a-f]+ (?:in )?(.*)$")
HARNESS = re.compile(r"LLVMFuzzerTestOneInput|kordo_fuzz::")
OURS = re.compile(r"libMLIRKordoDialect|libMLIRTavoDialect|mlir::kordo::|"
                  r"mlir::tavo::|/lib/Kordo/|/lib/Tavo/|/include/Kordo/|"
                  r"/include/Tavo/")
RUNTIME = re.compile(r"__sanitizer|__asan|__ubsan|__lsan|fuzzer::|libc\.so|"
                     r"nptl/|signal/|stdlib/abort|operator new|malloc|free|"
                     r"report_fatal_error|mallocForGrow|compiler-rt")


def replay(target, path, *options):
    proc = subprocess.run([target, "-timeout=10", "-rss_limit_mb=2048",
                           *options, path],
                          capture_output=True, timeout=300)
    return proc.returncode, proc.stdout.decode(errors="replace") + \
        proc.stderr.decode(errors="replace")


def triage(target, path):
    status, out = replay(target, path)
    if status == 0 and os.path.basename(path).startswith("oom-"):
        limit = os.environ.get("KORDO_TRIAGE_MALLOC_LIMIT_MB", "512")
        status, out = replay(target, path, "-malloc_limit_mb=" + limit)
    if status == 0:
        if os.path.basename(path).startswith("slow-unit-"):
            return "slow", "slow input, passes when replayed alone", ""
        return "flaky", "does not fail when replayed alone", ""
    m = HEADLINE.search(out)
    headline = m.group(0).strip() if m else "exit status %d" % status
    if headline.startswith("kordo-fuzz:"):
        return "round-trip", headline, ""
    frames, harness = [], ""
    for line in out[m.start() if m else 0:].splitlines():
        f = FRAME.match(line)
        if f:
            if HARNESS.search(f.group(1)):
                harness = f.group(1)
                break
            frames.append(f.group(1).strip())
        elif frames and not line.strip():
            break  # end of the first stack
    ours = [f for f in frames if OURS.search(f)]
    inner = [f for f in frames if not RUNTIME.search(f)]
    # Prefer a frame with a function name over an address in a library.
    inner = next((f for f in inner if not f.startswith("(")),
                 inner[0] if inner else "")
    if ours:
        return "dialect", headline, ours[0]
    if not inner and harness:
        return "harness", headline, harness
    return "framework", headline, inner


def normalize(text):
    text = re.sub(r"==\d+==", "", text)
    text = re.sub(r"0x[0-9a-f]+", "0x?", text)
    text = re.sub(r"\(BuildId: [0-9a-f]+\)", "", text)
    return re.sub(r"\d+", "N", text).strip()


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    target, paths = sys.argv[1], sys.argv[2:]
    jobs = int(os.environ.get("KORDO_TRIAGE_JOBS", "4"))
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(lambda p: triage(target, p), paths))
    groups = collections.OrderedDict()
    for path, (cls, headline, frame) in zip(paths, results):
        key = (cls, normalize(headline), normalize(frame))
        groups.setdefault(key, []).append(path)
    bad = 0
    for (cls, headline, frame), paths in groups.items():
        if cls in ("dialect", "harness", "round-trip"):
            bad += 1
        print("  [%s] %d input(s): %s" % (cls, len(paths), headline))
        if frame:
            print("      at %s" % frame[:160])
        print("      e.g. %s" % paths[0])
    sys.exit(min(bad, 100))


if __name__ == "__main__":
    main()
