#!/usr/bin/env python3
"""Writes the sample content tree: the policy document, the cross-promotion documents and their pictures.

Pictures are simple flat drawings written as PNG (zlib) and, when cwebp is present, as WebP beside them.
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


def gradient_png(width, height):
    """A full-screen background: a vertical blue gradient, built row by row (fast at screen size)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        rows.extend(bytes((24, 40 + 100 * y // height, 80 + 140 * y // height, 255)) * width)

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


def icon(width, height, hue_index):
    palette = [(231, 76, 60), (230, 126, 34), (241, 196, 15), (46, 204, 113), (26, 188, 156),
               (52, 152, 219), (155, 89, 182), (52, 73, 94), (236, 100, 165), (127, 140, 141),
               (192, 57, 43), (39, 174, 96), (41, 128, 185), (142, 68, 173), (211, 84, 0),
               (22, 160, 133)]
    base = palette[hue_index % len(palette)]
    box = rounded_box(width, height, base)
    cx, cy, rr = width / 2, height / 2, width / 4

    def pixel(x, y):
        p = box(x, y)
        if p[3] and (x - cx) ** 2 + (y - cy) ** 2 < rr * rr:
            return (255, 255, 255, 255)
        if p[3] and (x - cx) ** 2 + (y - cy) ** 2 < (rr + 6) ** 2:
            return (30, 30, 30, 255)
        return p
    return pixel


def badge(width, height):
    cx, cy = width / 2, height / 2

    def pixel(x, y):
        d2 = (x - cx) ** 2 + (y - cy) ** 2
        if d2 > (width / 2 - 1) ** 2:
            return (0, 0, 0, 0)
        # A tick mark across the green disc.
        on_tick = abs((y - cy) - (x - cx) * 0.8 - 4) < 4 and x > cx - 2 or \
            abs((y - cy) + (x - cx) * 1.2 - 4) < 4 and x <= cx and x > cx - width / 4
        return (255, 255, 255, 255) if on_tick else (39, 174, 96, 255)
    return pixel


def write_picture(folder, name, width, height, pixel, webp):
    png = os.path.join(folder, name + ".png")
    with open(png, "wb") as f:
        f.write(pixel if isinstance(pixel, bytes) else png_bytes(width, height, pixel))
    if webp:
        subprocess.run(["cwebp", "-quiet", "-lossless", png, "-o", os.path.join(folder, name + ".webp")],
                       check=True)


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
    args = ap.parse_args()

    if args.picture:
        w, h = (int(v) for v in args.size.split("x"))
        with open(args.picture, "wb") as f:
            f.write(png_bytes(w, h, rounded_box(w, h, (52, 152, 219))))
        return

    webp = shutil.which("cwebp") is not None
    root = args.dir
    img = os.path.join(root, "moregame", "img")
    os.makedirs(img, exist_ok=True)
    os.makedirs(os.path.join(root, "policy_ver_check"), exist_ok=True)

    with open(os.path.join(root, "policy_ver_check", "policy.json"), "w") as f:
        json.dump({"version": args.policy_version, "chkday": args.chkday}, f, indent=1)

    # Backgrounds at screen size, so the page draws every picture at its own size (fit scale 1).
    write_picture(img, "bg_row", 1280, 720, gradient_png(1280, 720), webp)
    write_picture(img, "bg_col", 720, 1280, gradient_png(720, 1280), webp)
    write_picture(img, "gotit", 64, 64, badge(64, 64), webp)
    write_picture(img, "iconback", 200, 200, rounded_box(200, 200, (250, 250, 250), (200, 200, 200)), webp)
    write_picture(img, "more", 260, 90, rounded_box(260, 90, (41, 128, 185)), webp)
    write_picture(img, "start", 260, 90, rounded_box(260, 90, (39, 174, 96)), webp)
    write_picture(img, "close", 80, 80, rounded_box(80, 80, (192, 57, 43), radius=40), webp)

    games = []
    for i in range(args.icons):
        name = "icon_%02d" % i
        write_picture(img, name, 160, 160, icon(160, 160, i), webp)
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
