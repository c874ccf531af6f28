#!/usr/bin/env python3
"""Writes the sample content tree: the policy document, the cross-promotion documents and their pictures.

Pictures are drawn here (buttons and icons with their words) and written as PNG (zlib) and, when
cwebp is present, as WebP beside them.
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


# A 5 x 7 bitmap face for the words on the sample's buttons and icons (the page stands for the
# company's own content, whose pictures carry their words).
FONT = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01111 10000 10000 10000 10000 10000 01111", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01111 10000 10000 10111 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "11111 00100 00100 00100 00100 00100 11111", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 11001 10101 10011 10001 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    " ": "00000 00000 00000 00000 00000 00000 00000", "!": "00100 00100 00100 00100 00100 00000 00100",
}


class Canvas:
    """Straight RGBA pixels, top row first, with the few shapes the sample pictures need."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.w, self.h = width, height
        self.px = bytearray(bytes(fill) * (width * height))

    def blend(self, x, y, rgb, a):
        if a <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        i = (y * self.w + x) * 4
        da = self.px[i + 3] / 255.0
        oa = a + da * (1 - a)
        for k in range(3):
            self.px[i + k] = int((rgb[k] * a + self.px[i + k] * da * (1 - a)) / oa + 0.5) if oa else 0
        self.px[i + 3] = int(oa * 255 + 0.5)

    def rounded(self, x0, y0, w, h, r, rgb, alpha=1.0, shade=0.0):
        """A rounded rectangle, edges smoothed; `shade` darkens it towards the bottom."""
        for y in range(max(0, int(y0)), min(self.h, int(y0 + h + 1))):
            if y + 0.5 < y0 or y + 0.5 > y0 + h:
                continue
            t = (y - y0) / max(1.0, h)
            col = tuple(int(c * (1 - shade * t)) for c in rgb)
            dy = max(y0 + r - y - 0.5, y + 0.5 - (y0 + h - r), 0)
            xs = [x for x in range(max(0, int(x0)), min(self.w, int(x0 + w + 1))) if x0 <= x + 0.5 <= x0 + w]
            if not xs:
                continue
            if dy == 0 and alpha >= 1.0:
                # The straight middle of the row is covered whole: written at once.
                a, b = max(xs[0], int(x0 + r) + 1), min(xs[-1], int(x0 + w - r) - 1)
                if b > a:
                    i = (y * self.w + a) * 4
                    self.px[i:i + (b - a) * 4] = bytes(col + (255,)) * (b - a)
                    xs = [x for x in xs if x < a or x >= b]
            for x in xs:
                dx = max(x0 + r - x - 0.5, x + 0.5 - (x0 + w - r), 0)
                cover = min(1.0, max(0.0, r + 0.5 - (dx * dx + dy * dy) ** 0.5))
                self.blend(x, y, col, cover * alpha)

    def disc(self, cx, cy, r, rgb, alpha=1.0):
        for y in range(max(0, int(cy - r - 1)), min(self.h, int(cy + r + 2))):
            for x in range(max(0, int(cx - r - 1)), min(self.w, int(cx + r + 2))):
                d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
                self.blend(x, y, rgb, min(1.0, max(0.0, r + 0.5 - d)) * alpha)

    def stroke(self, points, width, rgb):
        """A thick polyline with round joins."""
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            steps = int(max(abs(bx - ax), abs(by - ay))) + 1
            for i in range(steps + 1):
                t = i / steps
                self.disc(ax + (bx - ax) * t, ay + (by - ay) * t, width / 2, rgb)

    def words(self, text, cx, cy, cell, rgb, shadow=True):
        """Text in the bitmap face, each dot a `cell`-sized rounded square, centred on (cx, cy)."""
        text = text.upper()
        width = len(text) * 6 * cell - cell
        x0, y0 = cx - width / 2, cy - 3.5 * cell
        for layer in ((1, (0, 0, 0), 0.25), (0, rgb, 1.0)) if shadow else ((0, rgb, 1.0),):
            off, col, alpha = layer
            for n, ch in enumerate(text):
                rows = FONT.get(ch, FONT[" "]).split()
                for r, row in enumerate(rows):
                    for c, bit in enumerate(row):
                        if bit == "1":
                            self.rounded(x0 + (n * 6 + c) * cell + off * cell * 0.3, y0 + r * cell + off * cell * 0.4,
                                         cell * 1.2, cell * 1.2, cell * 0.3, col, alpha)

    def png(self):
        rows = bytearray()
        for y in range(self.h):
            rows.append(0)
            rows.extend(self.px[y * self.w * 4:(y + 1) * self.w * 4])

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                + chunk(b"IEND", b""))


PALETTE = [(231, 76, 60), (230, 126, 34), (241, 196, 15), (46, 204, 113), (26, 188, 156), (52, 152, 219),
           (155, 89, 182), (52, 73, 94), (236, 100, 165), (127, 140, 141), (192, 57, 43), (39, 174, 96),
           (41, 128, 185), (142, 68, 173), (211, 84, 0), (22, 160, 133)]
# Made-up titles for the sample games, two letters of each on its icon.
TITLES = ["STAR DASH", "BLOCK TOWN", "SUN FARM", "LEAF JUMP", "SEA PUZZLE", "SKY LINK", "GEM QUEST",
          "NIGHT RUN", "CANDY POP", "ROBO WORK", "FIRE KART", "GOLF ISLE", "WAVE DIVE", "MAGE TILES",
          "FOX TRAIL", "MINT MAZE"]


def button_png(width, height, rgb, label):
    c = Canvas(width, height)
    c.rounded(3, 2, width - 6, height - 4, 24, tuple(int(v * 0.7) for v in rgb))
    c.rounded(6, 4, width - 12, height - 16, 21, rgb, shade=0.15)
    c.rounded(14, 8, width - 28, (height - 16) * 0.4, 14, (255, 255, 255), 0.22)
    cell = min((height - 30) / 8.0, (width - 30) / (6.0 * len(label)))
    c.words(label, width / 2, (height - 8) / 2 + 1, cell, (255, 255, 255))
    return c.png()


def close_png(size):
    c = Canvas(size, size)
    r = size / 2 - 3
    c.disc(size / 2, size / 2 + 2, r, (0, 0, 0), 0.25)
    c.disc(size / 2, size / 2, r, (150, 40, 32))
    c.disc(size / 2, size / 2 - 1, r - 4, (226, 84, 70))
    k = r * 0.42
    m = size / 2
    c.stroke([(m - k, m - k), (m + k, m + k)], size * 0.12, (255, 255, 255))
    c.stroke([(m + k, m - k), (m - k, m + k)], size * 0.12, (255, 255, 255))
    return c.png()


def gotit_png(size):
    c = Canvas(size, size)
    c.disc(size / 2, size / 2 + 1, size / 2 - 2, (0, 0, 0), 0.25)
    c.disc(size / 2, size / 2, size / 2 - 2, (39, 174, 96))
    s = size / 64.0
    c.stroke([(18 * s, 33 * s), (28 * s, 43 * s), (47 * s, 22 * s)], 7 * s, (255, 255, 255))
    return c.png()


def icon_png(size, index):
    """A game's icon: its colour, a shape of its own and its initials."""
    c = Canvas(size, size)
    base = PALETTE[index % len(PALETTE)]
    dark = tuple(int(v * 0.65) for v in base)
    c.rounded(4, 4, size - 8, size - 6, 30, dark)
    c.rounded(8, 6, size - 16, size - 16, 26, base, shade=0.2)
    m = size / 2
    kind = index % 4
    light = (255, 255, 255)
    if kind == 0:
        c.disc(m, m - 12, size * 0.22, light)
    elif kind == 1:
        c.rounded(m - size * 0.22, m - 12 - size * 0.22, size * 0.44, size * 0.44, 10, light)
    elif kind == 2:
        c.stroke([(m - 30, m + 4), (m, m - 42), (m + 30, m + 4), (m - 30, m + 4)], 12, light)
    else:
        for k in range(3):
            c.rounded(m - 34 + k * 24, m - 40 + (2 - k) * 10, 18, 48 - (2 - k) * 10, 6, light)
    words = TITLES[index % len(TITLES)].split()
    initials = (words[0][0] + words[-1][0]) if len(words) > 1 else words[0][:2]
    c.words(initials, m, size - 36, size / 36.0, light)
    return c.png()


def card_png(size):
    c = Canvas(size, size)
    c.rounded(6, 6, size - 12, size - 10, 34, (190, 196, 206))
    c.rounded(9, 8, size - 18, size - 19, 31, (252, 252, 253), shade=0.05)
    return c.png()


def background_png(width, height):
    """A full-screen background: a vertical blue gradient, built row by row, with the page's title."""
    rows = bytearray()
    for y in range(height):
        rows.extend(bytes((24, 40 + 100 * y // height, 80 + 140 * y // height, 255)) * width)
    c = Canvas(1, 1)
    c.w, c.h, c.px = width, height, rows
    band = min(150, height // 8)
    c.words("MORE GAMES", width / 2, 20 + band / 2, min(band / 14.0, (width - 200) / 60.0), (255, 255, 255))
    return c.png()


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
    write_picture(img, "bg_row", 1280, 720, background_png(1280, 720), webp)
    write_picture(img, "bg_col", 720, 1280, background_png(720, 1280), webp)
    write_picture(img, "gotit", 64, 64, gotit_png(64), webp)
    write_picture(img, "iconback", 200, 200, card_png(200), webp)
    write_picture(img, "more", 260, 90, button_png(260, 90, (41, 128, 185), "MORE"), webp)
    write_picture(img, "start", 260, 90, button_png(260, 90, (39, 174, 96), "PLAY"), webp)
    write_picture(img, "close", 80, 80, close_png(80), webp)

    games = []
    for i in range(args.icons):
        name = "icon_%02d" % i
        write_picture(img, name, 160, 160, icon_png(160, i), webp)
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
