#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Tarvelo developers
"""Writes cubes.jpg (379 x 232), the picture of step 5: five solid green cubes of falling size
in oblique projection on a dark violet tiled texture with paler lilac swirls and white sparkles.

Usage: cubes.py OUTDIR

Each cube fills exactly its box (first and last column, first and last row, all included):
the widest column, the top row and the bottom row of its outline lie on the box edges.
The picture is drawn SCALE times larger and reduced, so slanted edges are smooth.
"""
import math
import pathlib
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

WIDTH, HEIGHT = 379, 232
SCALE = 4

# (left, right, top, bottom, edge of the front square); the rest of each box is the
# receding depth: width = front + depth across, height = front + depth up.
CUBES = [
    (8, 107, 13, 110, 70),
    (121, 187, 45, 109, 47),
    (195, 238, 70, 112, 31),
    (260, 296, 78, 113, 26),
    (317, 346, 87, 114, 21),
]

GREEN_TOP = (112, 214, 96)
GREEN_FRONT = (36, 164, 48)
GREEN_SIDE = (14, 102, 30)
GREEN_EDGE = (6, 56, 16)
EDGE = 0.7                          # width of the dark edge lines, in picture pixels

VIOLET = (58, 22, 86)
LILAC = (150, 112, 196)
TILE_W, TILE_H = 64, 58             # texture tile, in picture pixels


# ---------------------------------------------------------------- texture

def spiral(draw, cx, cy, r_out, turns, start, width, colour, clockwise):
    """An Archimedean spiral from the centre outwards, as a thick polyline (SCALE units)."""
    steps = int(90 * turns)
    points = []
    for i in range(steps + 1):
        t = i / steps
        a = start + (1 if clockwise else -1) * t * turns * 2 * math.pi
        r = r_out * t
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    draw.line(points, fill=colour, width=width, joint="curve")
    return points[-1]


def tile():
    """One tile of the texture, SCALE times larger: violet mottle, two lilac swirls
    joined by a tendril, a few sparkles. Motifs crossing the tile edge are wrapped."""
    rnd = random.Random(5)
    w, h = TILE_W * SCALE, TILE_H * SCALE
    base = Image.new("RGB", (w, h), VIOLET)
    # soft mottle: noise blurred, blended in
    cells = Image.new("L", (TILE_W // 4, TILE_H // 4))
    cells.putdata([rnd.randint(0, 255) for _ in range(cells.width * cells.height)])
    around = Image.new("L", (cells.width * 3, cells.height * 3))   # wrapped, so no seams
    for i in range(3):
        for j in range(3):
            around.paste(cells, (i * cells.width, j * cells.height))
    around = around.resize((3 * w, 3 * h), Image.BICUBIC).filter(ImageFilter.GaussianBlur(6))
    noise = around.crop((w, h, 2 * w, 2 * h))
    dark = Image.new("RGB", (w, h), (40, 12, 64))
    light = Image.new("RGB", (w, h), (78, 34, 110))
    base = Image.composite(light, dark, noise)

    swirls = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(swirls)
    s = SCALE
    for ox in (-w, 0, w):             # draw three times across each edge for a seamless tile
        for oy in (-h, 0, h):
            spiral(d, ox + 20 * s, oy + 20 * s, 14 * s, 2.2, 0.3, 2 * s, 255, True)
            spiral(d, ox + 48 * s, oy + 42 * s, 10 * s, 1.8, 2.5, 2 * s, 255, False)
            d.arc([ox + 26 * s, oy + 24 * s, ox + 52 * s, oy + 50 * s], 190, 300,
                  fill=200, width=int(1.5 * s))
            d.arc([ox + 2 * s, oy + 38 * s, ox + 26 * s, oy + 62 * s], 280, 20,
                  fill=170, width=int(1.2 * s))
            for cx, cy, r in ((40 * s, 12 * s, 2.2 * s), (8 * s, 50 * s, 1.6 * s),
                              (58 * s, 24 * s, 1.4 * s)):
                d.ellipse([ox + cx - r, oy + cy - r, ox + cx + r, oy + cy + r], fill=190)
    swirls = swirls.filter(ImageFilter.GaussianBlur(s * 0.4))
    glow = swirls.filter(ImageFilter.GaussianBlur(s * 2.5))
    base = Image.composite(Image.new("RGB", (w, h), (96, 58, 138)), base,
                           glow.point(lambda v: v * 0.5))
    base = Image.composite(Image.new("RGB", (w, h), LILAC), base, swirls)
    return base


def texture():
    t = tile()
    big = Image.new("RGB", (WIDTH * SCALE, HEIGHT * SCALE))
    for y in range(0, big.height, t.height):
        for x in range(0, big.width, t.width):
            big.paste(t, (x, y))
    return big


def sparkles(img):
    """Small white four-pointed sparkles at fixed random places (picture-wide)."""
    rnd = random.Random(11)
    d = ImageDraw.Draw(img)
    s = SCALE
    for _ in range(70):
        x = rnd.uniform(2, WIDTH - 2) * s
        y = rnd.uniform(2, HEIGHT - 2) * s
        arm = rnd.choice((1.0, 1.5, 1.5, 2.5, 3.5)) * s
        core = 0.55 * s
        glint = (255, 255, 255) if arm > 2 * s else (236, 228, 255)
        d.polygon([(x - arm, y), (x - core / 2, y - core / 2), (x, y - arm),
                   (x + core / 2, y - core / 2), (x + arm, y), (x + core / 2, y + core / 2),
                   (x, y + arm), (x - core / 2, y + core / 2)], fill=glint)
        d.ellipse([x - core, y - core, x + core, y + core], fill=(255, 255, 255))


# ---------------------------------------------------------------- cubes

def inset(points, d):
    """The convex polygon `points` (clockwise on screen) moved inwards by `d`."""
    n = len(points)
    lines = []
    for i in range(n):
        (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
        length = math.hypot(x1 - x0, y1 - y0)
        nx, ny = -(y1 - y0) / length, (x1 - x0) / length     # inward normal, clockwise
        lines.append(((x0 + nx * d, y0 + ny * d), (x1 - x0, y1 - y0)))
    out = []
    for i in range(n):
        (p, r), (q, s) = lines[i - 1], lines[i]
        cross = r[0] * s[1] - r[1] * s[0]
        t = ((q[0] - p[0]) * s[1] - (q[1] - p[1]) * s[0]) / cross
        out.append((p[0] + t * r[0], p[1] + t * r[1]))
    return out


def cube_faces(left, right, top, bottom, front):
    """Front, top and right faces in SCALE units, each clockwise. The box edges are the
    outer edges of its border pixels."""
    x0, x1 = left, right + 1
    y0, y1 = top, bottom + 1
    dx, dy = (x1 - x0) - front, (y1 - y0) - front
    fl, fr, ft, fb = x0, x0 + front, y1 - front, y1
    faces = {
        "front": [(fl, ft), (fr, ft), (fr, fb), (fl, fb)],
        "top": [(fl, ft), (fl + dx, ft - dy), (fr + dx, ft - dy), (fr, ft)],
        "side": [(fr, ft), (fr + dx, ft - dy), (fr + dx, fb - dy), (fr, fb)],
    }
    return {k: [(x * SCALE, y * SCALE) for x, y in v] for k, v in faces.items()}


def shaded_face(size, polygon, colour, light_from, strength):
    """Face colour with a gentle linear shading across it."""
    xs = [p[0] for p in polygon]
    ys = [p[1] for p in polygon]
    box = (min(xs), min(ys), max(xs), max(ys))
    g = Image.linear_gradient("L")
    if light_from == "top":
        g = g.resize((int(box[2] - box[0]) + 1, int(box[3] - box[1]) + 1))
    else:
        g = g.rotate(90).resize((int(box[2] - box[0]) + 1, int(box[3] - box[1]) + 1))
    layer = Image.new("RGB", size, colour)
    darker = Image.new("RGB", size, tuple(round(c * (1 - strength)) for c in colour))
    ramp = Image.new("L", size, 0)
    ramp.paste(g, (int(box[0]), int(box[1])))
    return Image.composite(darker, layer, ramp)


def draw_cube(img, box):
    faces = cube_faces(*box)
    mask = Image.new("L", img.size, 0)
    md = ImageDraw.Draw(mask)
    for poly in faces.values():
        md.polygon(poly, fill=255)
    img.paste(Image.new("RGB", img.size, GREEN_EDGE), (0, 0), mask)
    for name, colour, light, strength in (("front", GREEN_FRONT, "top", 0.18),
                                          ("top", GREEN_TOP, "left", 0.12),
                                          ("side", GREEN_SIDE, "top", 0.22)):
        face = Image.new("L", img.size, 0)
        ImageDraw.Draw(face).polygon(inset(faces[name], EDGE * SCALE / 2), fill=255)
        img.paste(shaded_face(img.size, faces[name], colour, light, strength), (0, 0), face)


def main() -> None:
    img = texture()
    sparkles(img)
    for box in CUBES:
        draw_cube(img, box)
    small = img.resize((WIDTH, HEIGHT), Image.BOX)
    small.save(pathlib.Path(sys.argv[1]) / "cubes.jpg", "JPEG", quality=94, subsampling=0,
               optimize=True)
    # Twice the size, for screens scaled above 100 %.
    double = img.resize((2 * WIDTH, 2 * HEIGHT), Image.BOX)
    double.save(pathlib.Path(sys.argv[1]) / "cubes@2x.jpg", "JPEG", quality=90, subsampling=0,
                optimize=True)


if __name__ == "__main__":
    main()
