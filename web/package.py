#!/usr/bin/env python3
"""Splits the resource tree into the page's packages and writes them with emscripten's file_packager.

boot:      what the intro and the main menu read in English (fetched before the game starts);
lang-XX:   one language's own pictures, texts' fonts and data (fetched only for that language);
main:      everything else (fetched once the game runs).
Writes res-NAME.data and res-NAME.js per package and packages.json (see web/README.md).
"""
import argparse
import json
import os
import re
import subprocess
import sys

# Files the intro reads besides the menu's pictures (the logo, the skeletons, sounds, texts, fonts).
BOOT_PREFIXES = ("fonts/", "sound/", "spine/", "tex/", "common/")
BOOT_FILES = {"CI_quovana.png", "data/playerInfomation.json", "data/menu_pictures.txt"}
# A build's own files in the resource folder, never shipped.
SKIP = re.compile(r"(^|/)(CMakeFiles|cmake_install\.cmake|CTestTestfile\.cmake|Makefile)(/|$)")


def languages(resources):
    texts = os.path.join(resources, "tex")
    return sorted(f[:-4] for f in os.listdir(texts) if f.endswith(".txt"))


def font_languages(fonts_list):
    """fonts/web/<file> -> the languages that use it, from web/fonts.txt (family | file | index | languages)."""
    result = {}
    if not fonts_list or not os.path.exists(fonts_list):
        return result
    with open(fonts_list, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = [x.strip() for x in line.split("|")]
            if len(fields) < 4:
                continue
            name = "fonts/web/" + fields[0].replace(" ", "") + ".ttf"
            result[name] = set(fields[3].split())
    return result


def classify(rel, langs, menu_pictures, fonts):
    """The package a file goes in: "boot", "main" or "lang-XX"."""
    if rel in fonts:
        used = fonts[rel]
        # A face shared by several languages must be there before any of them starts.
        if "all" in used or "en" in used or len(used) > 1:
            return "boot"
        return "lang-" + sorted(used)[0]
    if rel == "data/thbrk.tri":
        return "lang-th"
    # The terms agreement shows before anything else, and only on Korean devices.
    if rel.startswith("agree/") and "ko" in langs:
        return "lang-ko"
    m = re.search(r"_([a-z]{2,3})\.(webp|png|jpg)$", rel)
    if m and m.group(1) in langs and m.group(1) != "en":
        return "lang-" + m.group(1)
    if rel.startswith("tex/") and rel[4:-4] in langs and rel[4:-4] != "en":
        return "lang-" + rel[4:-4]
    if rel in BOOT_FILES or rel in menu_pictures or rel.startswith(BOOT_PREFIXES):
        return "boot"
    return "main"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--resources", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--packager", required=True, help="emscripten's tools/file_packager.py")
    ap.add_argument("--fonts", help="web/fonts.txt")
    ap.add_argument("--mount", default="/res")
    a = ap.parse_args()
    a.resources = os.path.abspath(a.resources)

    langs = set(languages(a.resources))
    menu_list = os.path.join(a.resources, "data", "menu_pictures.txt")
    menu_pictures = set()
    if os.path.exists(menu_list):
        with open(menu_list, encoding="utf-8") as f:
            menu_pictures = {line.strip() for line in f if line.strip()}
    fonts = font_languages(a.fonts)

    packages = {}
    for top, dirs, files in os.walk(a.resources):
        dirs.sort()
        for name in sorted(files):
            full = os.path.join(top, name)
            rel = os.path.relpath(full, a.resources).replace(os.sep, "/")
            if SKIP.search(rel):
                continue
            packages.setdefault(classify(rel, langs, menu_pictures, fonts), []).append(rel)

    os.makedirs(a.out, exist_ok=True)
    manifest = {"mount": a.mount, "packages": {}}
    for pkg, files in sorted(packages.items()):
        data = "res-%s.data" % pkg
        script = "res-%s.js" % pkg
        # One "src@dst" per file, handed over in a file: the lists run to thousands of names.
        args = [sys.executable, a.packager, data, "--js-output=" + script,
                "--preload"] + ["%s@%s/%s" % (os.path.join(a.resources, f), a.mount, f) for f in files]
        run = subprocess.run(args, cwd=a.out, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            sys.exit("package %s: %s" % (pkg, run.stderr.strip()))
        size = os.path.getsize(os.path.join(a.out, data))
        manifest["packages"][pkg] = {"script": script, "data": data, "bytes": size, "files": len(files)}
    with open(os.path.join(a.out, "packages.json"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=1, sort_keys=True)
        f.write("\n")
    for pkg, info in sorted(manifest["packages"].items()):
        print("%-10s %5d files %9d bytes" % (pkg, info["files"], info["bytes"]))


if __name__ == "__main__":
    main()
