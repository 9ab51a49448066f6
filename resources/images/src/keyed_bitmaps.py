#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Tarvelo developers
"""Writes the 24-bit BMP pictures whose white background the program draws transparent:
title.bmp (98 x 33), arrow_up.bmp (23 x 39), arrow_right.bmp (37 x 22) and attention.bmp (184 x 56).

Usage: keyed_bitmaps.py OUTDIR

Every shape is drawn SCALE times larger and reduced, so its edges are smooth. The smoothed edge
pixels are blended with the grey of the panels the pictures stand on rather than with white, so
no pale halo shows once white is keyed out; pixels barely touched by a shape stay pure white, and
no pixel of a shape is ever pure white.
"""
import pathlib
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SCALE = 8
WHITE = (255, 255, 255)
PANEL = (240, 240, 240)          # face colour of the panels behind the pictures
KEY_BELOW = 0.12                 # coverage under this is left as background
FONTS = pathlib.Path("/usr/share/fonts/truetype")


# ---------------------------------------------------------------- helpers

def text_mask(text, font_file, box, size, spacing=0.0):
    """Coverage mask (mode L, size SCALE*size) with `text` stretched to fill `box`
    (left, top, right, bottom in picture pixels, right and bottom excluded); `spacing` is
    extra room between letters as a fraction of the font size."""
    em = 400
    font = ImageFont.truetype(str(FONTS / font_file), em)
    sheet = Image.new("L", (em * (len(text) + 2), em * 2), 0)
    draw = ImageDraw.Draw(sheet)
    x = em // 2
    for letter in text:
        draw.text((x, em // 2), letter, font=font, fill=255)
        x += font.getlength(letter) + spacing * em
    glyphs = sheet.crop(sheet.getbbox())
    x0, y0, x1, y1 = (v * SCALE for v in box)
    mask = Image.new("L", (size[0] * SCALE, size[1] * SCALE), 0)
    mask.paste(glyphs.resize((x1 - x0, y1 - y0), Image.LANCZOS), (x0, y0))
    return mask


def shifted(mask, dx, dy):
    """`mask` moved by (dx, dy) picture pixels."""
    return ImageChops.offset(mask, dx * SCALE, dy * SCALE)


def grown(mask, pixels):
    """`mask` widened on every side by about `pixels` picture pixels (any fraction)."""
    steps = max(1, round(pixels * SCALE / 2))
    for _ in range(steps):
        mask = mask.filter(ImageFilter.MaxFilter(5))
    return mask


def vertical_gradient(size, stops):
    """RGB picture of SCALE*size shading through `stops` [(fraction of height, colour)]."""
    w, h = size[0] * SCALE, size[1] * SCALE
    column = Image.new("RGB", (1, h))
    px = column.load()
    for y in range(h):
        t = (y + 0.5) / h
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t0 <= t <= t1:
                u = (t - t0) / (t1 - t0) if t1 > t0 else 0
                px[0, y] = tuple(round(a + (b - a) * u) for a, b in zip(c0, c1))
                break
        else:
            px[0, y] = stops[0][1] if t < stops[0][0] else stops[-1][1]
    return column.resize((w, h))


def linear_gradient(size, start, end, c0, c1):
    """RGB picture of SCALE*size shading from c0 at `start` to c1 at `end` (picture pixels)."""
    w, h = size[0] * SCALE, size[1] * SCALE
    sx, sy = (v * SCALE for v in start)
    ex, ey = (v * SCALE for v in end)
    vx, vy = ex - sx, ey - sy
    length2 = vx * vx + vy * vy
    img = Image.new("RGB", (w, h))
    px = img.load()
    for y in range(h):
        for x in range(w):
            t = ((x - sx) * vx + (y - sy) * vy) / length2
            t = 0.0 if t < 0 else 1.0 if t > 1 else t
            px[x, y] = tuple(round(a + (b - a) * t) for a, b in zip(c0, c1))
    return img


# The pictures are written at their size (1) and at twice it (2), for screens scaled above
# 100 %; main() sets it before each round.
ZOOM = 1


def flatten(size, layers):
    """Paints `layers` [(colour or RGB picture, mask)] bottom first over the panel grey,
    reduces to picture size (times ZOOM) and keys the untouched background to pure white."""
    w, h = size[0] * SCALE, size[1] * SCALE
    size = (size[0] * ZOOM, size[1] * ZOOM)
    canvas = Image.new("RGB", (w, h), PANEL)
    union = Image.new("L", (w, h), 0)
    for paint, mask in layers:
        if not isinstance(paint, Image.Image):
            paint = Image.new("RGB", (w, h), paint)
        canvas.paste(paint, (0, 0), mask)
        union = ImageChops.lighter(union, mask)
    small = canvas.resize(size, Image.BOX)
    cover = union.resize(size, Image.BOX)
    out = Image.new("RGB", size, WHITE)
    po, ps, pc = out.load(), small.load(), cover.load()
    for y in range(size[1]):
        for x in range(size[0]):
            if pc[x, y] >= KEY_BELOW * 255:
                colour = ps[x, y]
                po[x, y] = (254, 254, 254) if colour == WHITE else colour
    return out


def polygon_mask(size, points):
    """Coverage mask of a polygon given in picture pixels (continuous coordinates)."""
    mask = Image.new("L", (size[0] * SCALE, size[1] * SCALE), 0)
    ImageDraw.Draw(mask).polygon([(x * SCALE, y * SCALE) for x, y in points], fill=255)
    return mask


# ---------------------------------------------------------------- pictures

def title():
    size = (98, 33)
    letters = text_mask("Задание:", "liberation/LiberationSans-Bold.ttf", (1, 4, 94, 29), size)
    body = vertical_gradient(size, [(0.18, (255, 246, 60)), (0.55, (255, 196, 0)),
                                    (0.85, (246, 120, 0))])
    edge = (214, 96, 0)
    return flatten(size, [
        ((176, 176, 176), shifted(grown(letters, 0.5), 2, 2)),
        (edge, grown(letters, 0.5)),
        (body, letters),
    ])


ARROW_LIGHT = (150, 205, 255)
ARROW_DARK = (0, 30, 150)
ARROW_EDGE = (0, 20, 90)
SHADOW = (150, 150, 150)


def arrow(size, points, tail, head):
    body = polygon_mask(size, points)
    return flatten(size, [
        (SHADOW, shifted(body, 2, 2)),
        (ARROW_EDGE, body),
        (linear_gradient(size, tail, head, ARROW_LIGHT, ARROW_DARK), erode(body, 0.8)),
    ])


def erode(mask, pixels):
    steps = max(1, round(pixels * SCALE / 2))
    for _ in range(steps):
        mask = mask.filter(ImageFilter.MinFilter(5))
    return mask


def arrow_up():
    # Head 21 wide over rows 0.5-14, shaft 9 wide down to row 36.5; shadow 2 down and right.
    pts = [(10.5, 0.5), (20.5, 14.0), (15.0, 14.0), (15.0, 36.5),
           (6.0, 36.5), (6.0, 14.0), (0.5, 14.0)]
    return arrow((23, 39), pts, tail=(10.5, 36.5), head=(10.5, 2.0))


def arrow_right():
    # Head 19 high over columns 21.5-34.5, shaft 9 high from column 0.5; shadow 2 down and right.
    pts = [(34.5, 10.0), (21.5, 19.5), (21.5, 14.5), (0.5, 14.5),
           (0.5, 5.5), (21.5, 5.5), (21.5, 0.5)]
    return arrow((37, 22), pts, tail=(0.5, 10.0), head=(33.0, 10.0))


def attention():
    size = (184, 56)
    letters = text_mask("ВНИМАНИЕ", "liberation/LiberationSansNarrow-Bold.ttf",
                        (4, 4, 177, 48), size, spacing=0.12)
    heavy = grown(letters, 0.4)
    outline = grown(heavy, 1.6)
    body = vertical_gradient(size, [(0.1, (40, 70, 235)), (0.9, (0, 0, 160))])
    return flatten(size, [
        ((120, 0, 0), shifted(outline, 3, 4)),
        ((140, 200, 255), outline),
        ((0, 30, 140), grown(heavy, 0.5)),
        (body, heavy),
    ])


def main() -> None:
    global ZOOM
    out = pathlib.Path(sys.argv[1])
    for zoom, suffix in ((1, ".bmp"), (2, "@2x.bmp")):
        ZOOM = zoom
        for name, make in (("title", title), ("arrow_up", arrow_up),
                           ("arrow_right", arrow_right), ("attention", attention)):
            make().save(out / (name + suffix), "BMP")


if __name__ == "__main__":
    main()
