#!/usr/bin/env python3
"""Subsets the browser build's faces (web/fonts.txt) to the characters the game can show in the
languages that use each face: the language's texts (resources/tex/CODE.txt), printable ASCII (numbers,
the editor's labels, identifiers), Latin-1 and every currency symbol (prices come from the store).

Writes OUT/fonts/web/<family without spaces>.ttf (OUT: the resource tree the page's packages are made
from) and its licence as LICENCES/fonts/web/<same>.LICENSE.txt (LICENCES: the site, where it lies beside
the packaged font's address; by default OUT).
"""
import argparse
import os
import subprocess
import sys
import tempfile
import unicodedata


def read_list(path):
    """family | file | face index | languages | Debian package, one face a line; # starts a comment."""
    faces = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            cols = [c.strip() for c in line.split("|")]
            if len(cols) != 5 or not cols[2].isdigit():
                sys.exit("%s:%d: want family | file | index | languages | package" % (path, number))
            family, file, index, languages, package = cols
            faces.append({"family": family, "file": file, "index": int(index), "package": package,
                          "languages": languages.split()})
    return faces


def common_characters():
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars |= {chr(c) for c in range(0xA0, 0x100)}
    chars |= {chr(c) for c in range(0x110000) if unicodedata.category(chr(c)) == "Sc"}
    return chars


def text_characters(tex_dir, language):
    with open(os.path.join(tex_dir, language + ".txt"), encoding="utf-8") as f:
        return {c for c in f.read() if c not in "\r\n"}


def file_name(family):
    return family.replace(" ", "") + ".ttf"


def licence_text(package):
    for name in ("copyright",):
        path = os.path.join("/usr/share/doc", package, name)
        if os.path.isfile(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                return f.read()
    sys.exit("subset_fonts: no licence for %s (is the package installed? scripts/deps installs it)" % package)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--list", required=True, help="web/fonts.txt")
    ap.add_argument("--tex", required=True, help="the folder of the language texts (CODE.txt)")
    ap.add_argument("--out", required=True, help="the resource folder to write fonts/web/ into")
    ap.add_argument("--licences", help="the folder to write fonts/web/*.LICENSE.txt into (default: --out)")
    ap.add_argument("--python", default="/usr/bin/python3", help="a Python with fontTools (Debian's)")
    args = ap.parse_args()

    faces = read_list(args.list)
    languages = sorted(os.path.splitext(n)[0] for n in os.listdir(args.tex) if n.endswith(".txt"))
    common = common_characters()
    out_dir = os.path.join(args.out, "fonts", "web")
    licence_dir = os.path.join(args.licences or args.out, "fonts", "web")
    os.makedirs(out_dir, exist_ok=True)
    os.makedirs(licence_dir, exist_ok=True)
    for face in faces:
        uses = languages if face["languages"] == ["all"] else face["languages"]
        unknown = sorted(set(uses) - set(languages))
        if unknown:
            sys.exit("subset_fonts: %s names languages without texts: %s" % (face["family"], " ".join(unknown)))
        chars = set(common)
        for lang in uses:
            chars |= text_characters(args.tex, lang)
        name = file_name(face["family"])
        with tempfile.NamedTemporaryFile("w", suffix=".txt", encoding="utf-8", delete=False) as t:
            t.write("".join(sorted(chars)))
            chars_file = t.name
        target = os.path.join(out_dir, name)
        try:
            # The subsetter's default layout features include the shaping ones Thai and Devanagari need.
            done = subprocess.run([args.python, "-m", "fontTools.subset", face["file"],
                                   "--font-number=%d" % face["index"], "--text-file=" + chars_file,
                                   "--notdef-outline", "--output-file=" + target + ".tmp"],
                                  capture_output=True, text=True)
            if done.returncode != 0:
                sys.exit("subset_fonts: %s failed:\n%s" % (face["family"], done.stderr))
        finally:
            os.unlink(chars_file)
        os.replace(target + ".tmp", target)
        with open(os.path.join(licence_dir, name[:-4] + ".LICENSE.txt"), "w", encoding="utf-8") as f:
            f.write("%s, from Debian's %s (%s), subset to the game's characters.\n\n"
                    % (face["family"], face["package"], face["file"]))
            f.write(licence_text(face["package"]))


if __name__ == "__main__":
    main()
