#!/usr/bin/env python3
"""Writes the sample content tree: the policy document, the cross-promotion documents and their pictures.

The pictures are drawn in the game's own style by the asset generator (bw-assetgen --sample-content)
and kept as PNG and, when cwebp is present, as WebP beside them.
Addresses inside the documents start with "{BASE}", which the server replaces with its own address.
"""
import argparse
import json
import os
import shutil
import struct
import subprocess
import zlib


def png_bytes(width, height, pixel):
    """A PNG of width x height RGBA pixels; pixel(x, y) gives (r, g, b, a)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def rounded_box(width, height, fill, border=(255, 255, 255), radius=None):
    r = radius if radius is not None else min(width, height) // 6

    def pixel(x, y):
        dx = max(r - x, x - (width - 1 - r), 0)
        dy = max(r - y, y - (height - 1 - r), 0)
        d2 = dx * dx + dy * dy
        if d2 > r * r:
            return (0, 0, 0, 0)
        edge = d2 > (r - 4) * (r - 4) if r > 4 else False
        if edge or x < 3 or y < 3 or x > width - 4 or y > height - 4:
            return border + (255,)
        return fill + (255,)
    return pixel


ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def default_assetgen():
    build = os.environ.get("BW_BUILD_DIR", os.path.join(ROOT, "build"))
    return os.path.join(build, "tools", "assetgen", "bw-assetgen")


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("dir", help="the tree to write (made if missing)")
    ap.add_argument("--own-id", default="com.quovana.brindlewick", help="the game that shows the page")
    ap.add_argument("--icons", type=int, default=16)
    ap.add_argument("--rate", type=int, default=100, help="the show chance after the logo, percent")
    ap.add_argument("--policy-version", type=int, default=20220101)
    ap.add_argument("--chkday", type=int, default=7)
    ap.add_argument("--picture", metavar="FILE.png", help="only write one plain PNG here and stop")
    ap.add_argument("--size", default="32x32", help="its size, WxH")
    ap.add_argument("--assetgen", metavar="BW-ASSETGEN", default=None,
                    help="the asset generator that draws the pictures (default: the build's)")
    args = ap.parse_args()

    if args.picture:
        w, h = (int(v) for v in args.size.split("x"))
        with open(args.picture, "wb") as f:
            f.write(png_bytes(w, h, rounded_box(w, h, (52, 152, 219))))
        return

    webp = shutil.which("cwebp") is not None
    assetgen = args.assetgen or default_assetgen()
    if not os.access(assetgen, os.X_OK):
        raise SystemExit("make_sample: no asset generator at %s; build first (scripts/build)" % assetgen)
    root = args.dir
    img = os.path.join(root, "moregame", "img")
    os.makedirs(img, exist_ok=True)
    os.makedirs(os.path.join(root, "policy_ver_check"), exist_ok=True)

    with open(os.path.join(root, "policy_ver_check", "policy.json"), "w") as f:
        json.dump({"version": args.policy_version, "chkday": args.chkday}, f, indent=1)

    # Backgrounds at screen size, so the page draws every picture at its own size (fit scale 1).
    subprocess.run([assetgen, "--sample-content", img, "--sample-games", str(args.icons)], check=True)
    if webp:
        for name in sorted(os.listdir(img)):
            if name.endswith(".png"):
                subprocess.run(["cwebp", "-quiet", "-lossless", os.path.join(img, name), "-o",
                                os.path.join(img, name[:-4] + ".webp")], check=True)

    games = []
    for i in range(args.icons):
        name = "icon_%02d" % i
        games.append({
            "AOS_ALLOW_CONTRY_CODE": "all",
            "AOS_DENY_CONTRY_CODE": "empty",
            "AOS_PACKAGE": "com.quovana.sample%02d" % i,
            "IOS_ALLOW_CONTRY_CODE": "all",
            "IOS_DENY_CONTRY_CODE": "empty",
            "iOS_APPID": "10000%02d" % i,
            "IMG_URL": "{BASE}/moregame/img/" + name,
        })
    # This game itself is in the list too; it is never shown on its own page.
    games.append(dict(games[0], AOS_PACKAGE=args.own_id, IMG_URL="{BASE}/moregame/img/icon_00"))

    category = {
        "DENY_APPID": "empty",
        "RATE": args.rate,
        "BG_IMG_URL_ROW": "{BASE}/moregame/img/bg_row",
        "BG_IMG_URL_COL": "{BASE}/moregame/img/bg_col",
        "GOTIT_IMG_URL": "{BASE}/moregame/img/gotit",
        "ICONBACK_IMG_URL": "{BASE}/moregame/img/iconback",
        "MORE_IMG_URL": "{BASE}/moregame/img/more",
        "START_IMG_URL": "{BASE}/moregame/img/start",
        "X_IMG_URL": "{BASE}/moregame/img/close",
        "PACKAGE": games,
    }
    with open(os.path.join(root, "moregame", "puzzle.json"), "w") as f:
        json.dump(category, f, indent=1)
    with open(os.path.join(root, "moregame", "main.json"), "w") as f:
        json.dump({"CATEGORYS": {"puzzle": "{BASE}/moregame/puzzle.json"},
                   "APPS": {args.own_id: "puzzle"}}, f, indent=1)


if __name__ == "__main__":
    main()
