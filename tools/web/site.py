#!/usr/bin/env python3
"""Puts the browser build's site together in one folder for any static web server.

Copies the given folders in order (later ones win), adds the web app's icons and the page's favicon
from the generated icon, fills the service worker with the build's version and file list, and writes a .gz
sibling beside each file that gzip makes clearly smaller (tools/web/serve.py sends those).
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import sys

COMPRESS = {".js", ".wasm", ".data", ".html", ".json", ".webmanifest", ".txt", ".ttf", ".otf", ".css"}
NOT_CACHED = {"sw.js"}


def site_files(out):
    files = []
    for dirpath, _, names in os.walk(out):
        for name in names:
            rel = os.path.relpath(os.path.join(dirpath, name), out).replace(os.sep, "/")
            if not rel.endswith(".gz"):
                files.append(rel)
    return sorted(files)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--from", dest="sources", action="append", required=True, help="a folder of site files")
    ap.add_argument("--icons", required=True, help="the generated icon folder (<size>.png)")
    ap.add_argument("--out", required=True)
    ap.add_argument("--min-saving", type=float, default=0.1, help="keep a .gz only when it saves this share")
    args = ap.parse_args()

    if os.path.exists(args.out):
        shutil.rmtree(args.out)
    os.makedirs(args.out)
    for src in args.sources:
        shutil.copytree(src, args.out, dirs_exist_ok=True, ignore=shutil.ignore_patterns("*.gz"))
    os.makedirs(os.path.join(args.out, "icons"), exist_ok=True)
    for size in (192, 512):
        shutil.copyfile(os.path.join(args.icons, "%d.png" % size), os.path.join(args.out, "icons", "%d.png" % size))
    shutil.copyfile(os.path.join(args.icons, "64.png"), os.path.join(args.out, "favicon.png"))
    if not os.path.isfile(os.path.join(args.out, "index.html")):
        sys.exit("site: no index.html among %s" % " ".join(args.sources))

    cached = [f for f in site_files(args.out) if f not in NOT_CACHED]
    digest = hashlib.sha256()
    for rel in cached:
        digest.update(rel.encode() + b"\0")
        with open(os.path.join(args.out, rel), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    build = digest.hexdigest()[:16]
    sw_path = os.path.join(args.out, "sw.js")
    with open(sw_path, encoding="utf-8") as f:
        sw = f.read()
    for marker, value in (("/*BUILD*/ 'unbuilt'", json.dumps(build)), ("/*FILES*/ []", json.dumps(cached))):
        if marker not in sw:
            sys.exit("site: sw.js has no %s to fill" % marker)
        sw = sw.replace(marker, value)
    with open(sw_path, "w", encoding="utf-8") as f:
        f.write(sw)

    for rel in site_files(args.out):
        if os.path.splitext(rel)[1].lower() not in COMPRESS:
            continue
        path = os.path.join(args.out, rel)
        with open(path, "rb") as f:
            data = f.read()
        packed = gzip.compress(data, compresslevel=9, mtime=0)
        if len(packed) <= len(data) * (1 - args.min_saving):
            with open(path + ".gz", "wb") as f:
                f.write(packed)
    print("site: %s, build %s, %d files" % (args.out, build, len(cached)))


if __name__ == "__main__":
    main()
