#!/usr/bin/python3
"""Writes icon.png, the 48 x 48 window icon: a row of six upright book spines (green,
grey-blue, teal, orange, olive, pink) with the space above and below them transparent.

Usage: icon.py OUTDIR
Drawn pixel by pixel in a small set of colours; every pixel is either fully opaque or fully
transparent.
"""
import pathlib
import sys

from PIL import Image

SIZE = 48
LEFT = 3            # first column of the first book
WIDTH = 7           # columns per book, outline included
BASE = 41           # lowest row of every book
# (colour, top row, band colour, label?) for each book from left to right
BOOKS = [
    ((46, 160, 67), 8, (230, 200, 60), True),      # green
    ((104, 124, 160), 11, (235, 235, 245), False),  # grey-blue
    ((0, 140, 140), 6, (230, 200, 60), True),       # teal
    ((240, 140, 30), 9, (120, 50, 10), False),      # orange
    ((128, 128, 0), 7, (230, 200, 60), True),       # olive
    ((236, 118, 170), 10, (250, 235, 240), False),  # pink
]
OUTLINE_FACTOR = 0.35
# brightness of the five inner columns, left to right: the spine looks rounded
COLUMN_SHADE = [1.35, 1.15, 1.0, 0.85, 0.7]


def shade(colour, factor):
    if factor <= 1:
        return tuple(round(c * factor) for c in colour)
    return tuple(round(c + (255 - c) * (factor - 1)) for c in colour)


def draw_book(px, left, colour, top, band, label):
    right = left + WIDTH - 1
    edge = shade(colour, OUTLINE_FACTOR)
    for y in range(top, BASE + 1):
        for x in range(left, right + 1):
            corner = (y == top) and x in (left, right)
            if corner:
                continue                      # rounded top corners
            if x in (left, right) or y in (top, BASE):
                px[x, y] = edge + (255,)
            else:
                px[x, y] = shade(colour, COLUMN_SHADE[x - left - 1]) + (255,)
    height = BASE - top
    # two bands near the top and two near the foot of the spine
    for y in (top + 3, top + 5, BASE - 5, BASE - 3):
        for x in range(left + 1, right):
            px[x, y] = shade(band, COLUMN_SHADE[x - left - 1] * 0.9 + 0.1) + (255,)
    if label:
        # a pale title label in the middle of the spine
        mid = top + height // 2
        for y in range(mid - 3, mid + 3):
            for x in range(left + 2, right - 1):
                px[x, y] = (246, 240, 220, 255)
        for x in range(left + 2, right - 1):
            px[x, mid - 1] = (120, 110, 100, 255)
            px[x, mid + 1] = (120, 110, 100, 255)


def main() -> None:
    img = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    px = img.load()
    for i, (colour, top, band, label) in enumerate(BOOKS):
        draw_book(px, LEFT + i * WIDTH, colour, top, band, label)
    img.save(pathlib.Path(sys.argv[1]) / "icon.png", "PNG", optimize=True)


if __name__ == "__main__":
    main()
