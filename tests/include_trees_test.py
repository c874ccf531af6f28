#!/usr/bin/env python3
"""Compiles, with the very flags each folder of game/ and engine/ is built with, a probe that asks for
one header of every other folder, and fails when a folder can see one its floor may not include (or
cannot see one it may). The floors come from tools/floors_check.py.

usage: include_trees_test.py BUILD_DIR SOURCE_ROOT
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile

# Beside game/: the front ends, which no floor may see.
FRONT_ENDS = ["desktop", "android"]


def load_floors(root):
    sys.path.insert(0, os.path.join(root, "tools"))
    import floors_check  # noqa: E402

    return floors_check


def header_of(root, folder):
    """Root-relative path of one header in the folder."""
    path = os.path.join(root, folder)
    names = sorted(n for n in os.listdir(path) if n.endswith(".h"))
    return f"{folder}/{names[0]}" if names else None


def may_see(floors, source, target):
    if target in FRONT_ENDS:
        return False
    if source in floors.PLAIN and target == "engine":
        return False
    if source == target:
        return True
    return floors.floor_of(target) < floors.floor_of(source)


def probe_command(entry, probe):
    """The entry's compile command, made to check the probe's syntax only."""
    words = shlex.split(entry["command"])
    out, skip = [], False
    for w in words:
        if skip:
            skip = False
            continue
        if w in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if w in ("-MD", "-MMD") or w == entry["file"]:
            continue
        out.append(w)
    return out + ["-fsyntax-only", "-x", "c++", probe]


def main(argv):
    build, root = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    floors = load_floors(root)
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)

    folders = [name for level in floors.FLOORS for name in level]
    where = {name: ("engine" if name == "engine" else f"game/{name}") for name in folders}
    targets = {name: header_of(root, where[name]) for name in folders}
    targets.update({name: header_of(root, name) for name in FRONT_ENDS})
    missing = [name for name, h in targets.items() if h is None]
    if missing:
        print(f"no header to probe in {missing}")
        return 1

    faults = []
    checked = 0
    with tempfile.TemporaryDirectory() as tmp:
        for source in folders:
            prefix = os.path.join(root, where[source]) + os.sep
            entry = next((e for e in entries if e["file"].startswith(prefix)
                          and os.path.dirname(e["file"]) + os.sep == prefix), None)
            if entry is None:
                faults.append(f"{where[source]}: no compile command in {build}")
                continue
            probe = os.path.join(tmp, f"{source}_probe.cpp")
            with open(probe, "w", encoding="utf-8") as p:
                for target, header in sorted(targets.items()):
                    want = 1 if may_see(floors, source, target) else 0
                    p.write(f'#if __has_include("{header}") != {want}\n')
                    p.write(f'#error "{where[source]} {"cannot" if want else "can"} see {header}"\n')
                    p.write("#endif\n")
            run = subprocess.run(probe_command(entry, probe), cwd=entry["directory"], capture_output=True, text=True)
            checked += 1
            if run.returncode != 0:
                faults.append(run.stderr.strip())
    for fault in faults:
        print(fault)
    print(f"{checked} folders probed, {len(faults)} with faults")
    return 1 if faults or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
