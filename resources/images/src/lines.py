#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Tarvelo developers
"""Writes the three line pictures of steps 1 and 2 (91 x 28, 24-bit BMP), given to the pixel.

Usage: lines.py OUTDIR
Black (0, 0, 0) line on white (255, 255, 255); rows and columns count from 0 at the top left.
"""
import pathlib
import sys

from PIL import Image

WIDTH, HEIGHT = 91, 28
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)

# Each picture: list of (row, first column, last column), both ends included.
DASHES = [(5, 11), (14, 21), (24, 29), (32, 37), (40, 44),
          (47, 52), (55, 60), (63, 67), (70, 74), (77, 84)]
PICTURES = {
    "line_dashed.bmp": [(row, a, b) for row in (11, 12) for a, b in DASHES],
    "line_thick.bmp": [(13, 5, 86), (14, 4, 87), (15, 5, 86)],
    "line_thin.bmp": [(11, 5, 84), (12, 5, 84)],
}


def draw(runs):
    img = Image.new("RGB", (WIDTH, HEIGHT), WHITE)
    px = img.load()
    for row, first, last in runs:
        for col in range(first, last + 1):
            px[col, row] = BLACK
    return img


def main() -> None:
    out = pathlib.Path(sys.argv[1])
    for name, runs in PICTURES.items():
        draw(runs).save(out / name, "BMP")


if __name__ == "__main__":
    main()
