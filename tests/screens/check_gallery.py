#!/usr/bin/env python3
"""Runs the screen gallery and checks that every screen and the sheet came out, none of them blank."""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

root, build = sys.argv[1], sys.argv[2]
NAMES = ["intro", "menu-gift", "menu", "options", "shop", "reward", "reward-none", "game-service", "exit", "play",
         "mid-stroke", "round-banner", "hint", "dead-end", "result", "pause", "play-shop", "review", "exit-question",
         "retry-question", "go-on", "challenge", "challenge-result", "tutorial-1", "tutorial-2", "tutorial-3",
         "agreement", "more-games", "editor"]


def colours(path):
    """How many distinct colours a sample of the picture's rows holds (a blank screen has one)."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6), path
            bpp = 4 if ctype == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = width * bpp
    seen, prev = set(), bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                cur[i] = (cur[i] + a) & 255
            elif kind == 2:
                cur[i] = (cur[i] + b) & 255
            elif kind == 3:
                cur[i] = (cur[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        if y % 64 == 0:
            for x in range(0, width, 8):
                seen.add(bytes(cur[x * bpp:x * bpp + 3]))
        prev = cur
    return width, height, len(seen)


with tempfile.TemporaryDirectory() as out:
    done = subprocess.run([os.path.join(root, "scripts", "screens"), "--build", build, "--out", out])
    failures = [] if done.returncode == 0 else ["scripts/screens exit %d" % done.returncode]
    for name in NAMES:
        path = os.path.join(out, name + ".png")
        if not os.path.exists(path):
            failures.append(name + ": missing")
            continue
        w, h, n = colours(path)
        if (w, h) != (720, 1280) or n < 8:
            failures.append("%s: %dx%d with %d colours" % (name, w, h, n))
    if not os.path.exists(os.path.join(out, "sheet.png")) or colours(os.path.join(out, "sheet.png"))[2] < 8:
        failures.append("sheet.png missing or blank")
for f in failures:
    print("gallery: " + f)
sys.exit(1 if failures else 0)
