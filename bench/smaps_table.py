#!/usr/bin/env python3
"""Sums a process's resident memory by mapping from copies of /proc/PID/smaps
(as bench_memory.h writes them with VORLAK_BENCH_SMAPS), and prints one table
with a column per file given and, with two or more, the last minus the first.

Rows: each mapped file by its name (all its mappings together), the main heap,
the main thread's stack, shared memory, and the anonymous mappings by kind:
the C library's thread arenas (64 MB reserved, read-write at the start), thread
stacks (read-write behind a guard page), executable (JIT) code, and the other
anonymous mappings by size (large ones are single allocations: textures,
pictures, buffers).

Usage: bench/smaps_table.py [--min-kb N] A.smaps [B.smaps ...]
"""
import os
import re
import sys

HEADER = re.compile(r"^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \S+\s*(.*)$")
ARENA_KB = 65536


def readMappings(path):
    """The mappings of one smaps file: start, end, permissions, name, and Rss in kB."""
    mappings = []
    with open(path) as file:
        for line in file:
            header = HEADER.match(line)
            if header:
                start, end = int(header.group(1), 16), int(header.group(2), 16)
                mappings.append({"start": start, "end": end, "perms": header.group(3),
                                 "name": header.group(4).strip(), "rss": 0})
            elif line.startswith("Rss:") and mappings:
                mappings[-1]["rss"] = int(line.split()[1])
    return mappings


def anonymousKind(mappings, index):
    mapping = mappings[index]
    sizeKb = (mapping["end"] - mapping["start"]) // 1024
    previous = mappings[index - 1] if index > 0 else None
    following = mappings[index + 1] if index + 1 < len(mappings) else None
    if "x" in mapping["perms"]:
        return "anon executable (JIT code)"
    if mapping["perms"].startswith("rw"):
        # An arena: its read-write start and its reserved rest make 64 MB.
        if (following and following["name"] == "" and following["perms"].startswith("---")
                and following["start"] == mapping["end"]
                and (following["end"] - mapping["start"]) // 1024 == ARENA_KB):
            return "anon malloc arenas of threads"
        if sizeKb == ARENA_KB and mapping["start"] % (ARENA_KB * 1024) == 0:
            return "anon malloc arenas of threads"
        if (previous and previous["name"] == "" and previous["perms"].startswith("---")
                and previous["end"] == mapping["start"] and (previous["end"] - previous["start"]) <= 65536
                and sizeKb >= 1024):
            return "anon thread stacks"
    if mapping["perms"].startswith("---"):
        return "anon reserved"
    if sizeKb >= 2048:
        return "anon >= 2 MB each"
    if sizeKb >= 512:
        return "anon 512 KB to 2 MB each"
    if sizeKb >= 132:
        return "anon 132 to 512 KB each"
    return "anon < 132 KB each"


def sumByRow(path):
    mappings = readMappings(path)
    rows = {}
    for index, mapping in enumerate(mappings):
        name = mapping["name"]
        if name == "":
            row = anonymousKind(mappings, index)
        elif name.startswith("/memfd:") or name.startswith("/dev/shm") or name.startswith("/SYSV"):
            row = "shared memory " + os.path.basename(name.split(" ")[0])
        elif name.startswith("["):
            row = name
        else:
            row = os.path.basename(name.replace(" (deleted)", ""))
        rows[row] = rows.get(row, 0) + mapping["rss"]
    return rows


def main(arguments):
    minimumKb = 100
    if len(arguments) > 1 and arguments[0] == "--min-kb":
        minimumKb = int(arguments[1])
        arguments = arguments[2:]
    if not arguments:
        sys.stderr.write(__doc__)
        return 2
    tables = [sumByRow(path) for path in arguments]
    names = sorted(set().union(*tables), key=lambda row: -max(table.get(row, 0) for table in tables))
    difference = len(tables) > 1
    titles = [os.path.basename(path).replace(".smaps", "") for path in arguments]
    print("| mapping | " + " | ".join(titles) + (" | difference |" if difference else " |"))
    print("|---" * (len(titles) + 1 + difference) + "|")
    rest = [0] * len(tables)
    for name in names:
        values = [table.get(name, 0) for table in tables]
        if max(values) < minimumKb and (not difference or abs(values[-1] - values[0]) < minimumKb):
            rest = [r + v for r, v in zip(rest, values)]
            continue
        cells = ["%.2f" % (v / 1024) for v in values]
        if difference:
            cells.append("%+.2f" % ((values[-1] - values[0]) / 1024))
        print("| %s | %s |" % (name, " | ".join(cells)))
    cells = ["%.2f" % (v / 1024) for v in rest]
    if difference:
        cells.append("%+.2f" % ((rest[-1] - rest[0]) / 1024))
    print("| the rest (rows under %d KB) | %s |" % (minimumKb, " | ".join(cells)))
    totals = [sum(table.values()) for table in tables]
    cells = ["%.2f" % (v / 1024) for v in totals]
    if difference:
        cells.append("%+.2f" % ((totals[-1] - totals[0]) / 1024))
    print("| total resident, MB | %s |" % " | ".join(cells))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
