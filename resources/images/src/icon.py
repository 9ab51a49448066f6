#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Tarvelo developers
"""Writes the program's icon: a row of upright book spines (green, grey-blue, teal, orange,
olive, pink) with the space above and below them transparent.

Usage: icon.py OUTDIR
  OUTDIR/icon.png                                  the 48 x 48 window icon
  OUTDIR/hicolor/NxN/apps/APP_ID.png               the desktop's sizes, each drawn for its size
  OUTDIR/hicolor/scalable/apps/APP_ID.svg          the same drawing as a vector picture

Every size is drawn pixel by pixel in a small set of colours, on its own pixel grid, so that
no size is a blurred copy of another; every pixel is either fully opaque or fully
transparent. The drawing is laid out on a 48-unit square: at 48 px one unit is one pixel.
Small sizes show fewer books, each at least four pixels wide, and drop the details that
would not fit (the bands below 32 px, the title labels below 48 px).
"""
import pathlib
import sys

from PIL import Image

APP_ID = "io.github.tarvelo.Tarvelo"
SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
UNITS = 48
BASE = 41           # lowest row of every book, in units
# (colour, top row in units, band colour, label?) for each book from left to right
BOOKS = [
    ((46, 160, 67), 8, (230, 200, 60), True),      # green
    ((104, 124, 160), 11, (235, 235, 245), False),  # grey-blue
    ((0, 140, 140), 6, (230, 200, 60), True),       # teal
    ((240, 140, 30), 9, (120, 50, 10), False),      # orange
    ((128, 128, 0), 7, (230, 200, 60), True),       # olive
    ((236, 118, 170), 10, (250, 235, 240), False),  # pink
]
# the books shown where fewer fit, in their order on the shelf
FEWER_BOOKS = {3: [0, 2, 3], 4: [0, 2, 3, 5], 5: [0, 1, 2, 3, 5]}
OUTLINE_FACTOR = 0.35
# brightness across the inside of a spine, left to right: the spine looks rounded
COLUMN_SHADE = [1.35, 1.15, 1.0, 0.85, 0.7]
LABEL_INK = (120, 110, 100)
LABEL_PAPER = (246, 240, 220)


def shade(colour, factor):
    if factor <= 1:
        return tuple(round(c * factor) for c in colour)
    return tuple(round(c + (255 - c) * (factor - 1)) for c in colour)


def column_shade(i, inner):
    """Brightness of inner column i of `inner`, the five-step profile stretched to fit."""
    if inner == len(COLUMN_SHADE):
        return COLUMN_SHADE[i]
    pos = (i + 0.5) * len(COLUMN_SHADE) / inner - 0.5
    lo = max(0, min(len(COLUMN_SHADE) - 2, int(pos)))
    t = min(1.0, max(0.0, pos - lo))
    return COLUMN_SHADE[lo] * (1 - t) + COLUMN_SHADE[lo + 1] * t


def draw(size):
    """The icon drawn for `size` x `size` pixels."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    px = img.load()
    unit = size / UNITS
    count = min(len(BOOKS), (size - 2) // 4)
    books = [BOOKS[i] for i in FEWER_BOOKS.get(count, range(len(BOOKS)))]
    width = (size - 2) // count if count < len(BOOKS) else round(7 * unit)
    left0 = (size - count * width) // 2
    line = max(1, round(unit))                      # outline and band thickness
    base = round((BASE + 1) * unit) - 1
    for n, (colour, top_units, band, label) in enumerate(books):
        left = left0 + n * width
        right = left + width - 1
        top = round(top_units * unit)
        edge = shade(colour, OUTLINE_FACTOR) + (255,)
        inner = width - 2 * line
        for y in range(top, base + 1):
            for x in range(left, right + 1):
                # rounded top corners
                if y < top + line and (x < left + line or x > right - line):
                    continue
                if x < left + line or x > right - line or y < top + line or y > base - line:
                    px[x, y] = edge
                else:
                    px[x, y] = shade(colour, column_shade(x - left - line, inner)) + (255,)
        if size >= 32:
            # two bands near the top and two near the foot of the spine
            for offset in (top_units + 3, top_units + 5, BASE - 5, BASE - 3):
                y0 = round(offset * unit)
                for y in range(y0, y0 + line):
                    for x in range(left + line, right - line + 1):
                        f = column_shade(x - left - line, inner) * 0.9 + 0.1
                        px[x, y] = shade(band, f) + (255,)
        if label and size >= 48:
            # a pale title label in the middle of the spine, with two lines of writing
            mid = top_units + (BASE - top_units) // 2
            xs = range(left + 2 * line, right - 2 * line + 1)
            for y in range(round((mid - 3) * unit), round((mid + 3) * unit)):
                for x in xs:
                    px[x, y] = LABEL_PAPER + (255,)
            for row in (mid - 1, mid + 1):
                for y in range(round(row * unit), round(row * unit) + line):
                    for x in xs:
                        px[x, y] = LABEL_INK + (255,)
    return img


def svg_of(img):
    """The picture as an SVG of one rectangle per run of equal pixels in a row."""
    w, h = img.size
    px = img.load()
    rects = []
    for y in range(h):
        x = 0
        while x < w:
            c = px[x, y]
            run = 1
            while x + run < w and px[x + run, y] == c:
                run += 1
            if c[3]:
                rects.append(f'<rect x="{x}" y="{y}" width="{run}" height="1" '
                             f'fill="#{c[0]:02x}{c[1]:02x}{c[2]:02x}"/>')
            x += run
    body = "\n".join(rects)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}" shape-rendering="crispEdges">\n{body}\n</svg>\n')


def main() -> None:
    out = pathlib.Path(sys.argv[1])
    draw(48).save(out / "icon.png", "PNG", optimize=True)
    for size in SIZES:
        folder = out / "hicolor" / f"{size}x{size}" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        draw(size).save(folder / f"{APP_ID}.png", "PNG", optimize=True)
    folder = out / "hicolor" / "scalable" / "apps"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / f"{APP_ID}.svg").write_text(svg_of(draw(48)), encoding="utf-8")


if __name__ == "__main__":
    main()
