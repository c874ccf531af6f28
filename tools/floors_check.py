#!/usr/bin/env python3
"""Counts the folder-to-folder includes of game/ and fails on an include that points up a floor,
between two folders of one floor, or into a folder that stands on no floor.

usage: floors_check.py [SOURCE_ROOT] [--list]
"""
import os
import re
import sys

# From the ground up; folders on one line stand on one floor and include none of each other.
FLOORS = [
    ["engine"],
    ["puzzle"],
    ["platform"],
    ["player"],
    ["board"],
    ["ui"],
    ["play", "menu", "editor", "promo", "agree"],
    ["app"],
]
# game/puzzle is plain C++: no engine header, not even through a lower floor.
PLAIN = {"puzzle"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:game/)?[^"]+)"')


def floor_of(folder):
    for level, names in enumerate(FLOORS):
        if folder in names:
            return level
    return None


def folder_of_include(path):
    parts = path.split("/")
    if parts[0] == "engine":
        return "engine"
    if parts[0] == "game" and len(parts) > 2:
        return parts[1]
    return None


def main(argv):
    root = next((a for a in argv[1:] if not a.startswith("--")), os.path.join(os.path.dirname(__file__), ".."))
    listing = "--list" in argv
    game = os.path.join(root, "game")
    edges = {}
    faults = []
    for dirpath, _, files in os.walk(game):
        rel = os.path.relpath(dirpath, game)
        source = rel.split(os.sep)[0]
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            shown = os.path.relpath(path, root)
            if floor_of(source) is None:
                faults.append(f"{shown}: folder game/{source} stands on no floor")
                continue
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = folder_of_include(m.group(1))
                    if target is None or target == source:
                        continue
                    edges[(source, target)] = edges.get((source, target), 0) + 1
                    where = f"{shown}:{number}: {m.group(1)}"
                    if floor_of(target) is None:
                        faults.append(f"{where}: game/{target} stands on no floor")
                    elif source in PLAIN and target == "engine":
                        faults.append(f"{where}: game/{source} is plain C++ and includes no engine header")
                    elif floor_of(target) > floor_of(source):
                        faults.append(f"{where}: includes upward (game/{source} -> {target})")
                    elif floor_of(target) == floor_of(source):
                        faults.append(f"{where}: includes a folder of its own floor (game/{source} -> {target})")
    if listing:
        for (a, b), n in sorted(edges.items()):
            print(f"{a} -> {b}: {n}")
    for fault in faults:
        print(fault)
    print(f"{len(edges)} folder-to-folder edges, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
