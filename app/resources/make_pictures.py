#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Draws the splash picture (396 x 269, 256-colour palette) and the window icon (32 x 32) of
Tavolin as PNG files beside this script. Standard library only; run it again after a change."""
import os
import struct
import zlib

FONT = {  # 5 x 7 capitals, one string per row
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    " ": ["....."] * 7,
}

PALETTE = [
    (255, 255, 255),  # 0 background
    (24, 54, 104),    # 1 ink
    (222, 232, 246),  # 2 band
    (70, 130, 180),   # 3 bar
    (236, 160, 60),   # 4 accent
]


def png(path, width, height, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    palette = b"".join(bytes(c) for c in PALETTE)
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    data = (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
            + chunk(b"PLTE", palette)
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def fill(pixels, x0, y0, w, h, colour):
    for y in range(max(y0, 0), min(y0 + h, len(pixels))):
        row = pixels[y]
        for x in range(max(x0, 0), min(x0 + w, len(row))):
            row[x] = colour


def text(pixels, x, y, s, scale, colour):
    for ch in s:
        for r, line in enumerate(FONT[ch]):
            for c, cell in enumerate(line):
                if cell == "#":
                    fill(pixels, x + c * scale, y + r * scale, scale, scale, colour)
        x += 6 * scale


def splash():
    # The window shows 369 of the 396 pixels, so everything sits left of x = 360.
    w, h = 396, 269
    p = [[0] * w for _ in range(h)]
    fill(p, 0, 0, w, 96, 2)
    text(p, 34, 26, "TAVOLIN", 7, 1)
    text(p, 34, 112, "ESSAY SCORER", 3, 1)
    for i, bar in enumerate([40, 72, 110, 86, 52]):  # five score groups
        fill(p, 40 + i * 60, 250 - bar, 40, bar, 4 if i == 2 else 3)
    fill(p, 30, 250, 310, 2, 1)
    png(os.path.join(HERE, "splash.png"), w, h, p)


def icon():
    p = [[2] * 32 for _ in range(32)]
    fill(p, 0, 0, 32, 2, 1)
    fill(p, 0, 30, 32, 2, 1)
    fill(p, 0, 0, 2, 32, 1)
    fill(p, 30, 0, 2, 32, 1)
    text(p, 4, 4, "T", 2, 1)
    for i, bar in enumerate([6, 10, 8]):
        fill(p, 5 + i * 8, 28 - bar, 6, bar, 4 if i == 1 else 3)
    png(os.path.join(HERE, "tavolin.png"), 32, 32, p)


HERE = os.path.dirname(os.path.abspath(__file__))
if __name__ == "__main__":
    splash()
    icon()
