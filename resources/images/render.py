#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Tarvelo developers
"""Renders every picture source in src/ into this folder, at its exact pixel size.

- src/NAME.EXT.svg  -> NAME.EXT  (EXT: jpg, bmp or png), at the SVG's own width and
  height. An SVG whose text contains "tarvelo:greyscale" becomes a greyscale picture.
  JPEGs and BMPs are flattened onto white; PNGs keep their transparency. A drawing (jpg)
  also gets NAME@2x.png at twice the size, which the program shows on screens scaled
  above 100 % (controls/look.h).
- src/NAME.py       -> run as `/usr/bin/python3 NAME.py OUTDIR`; the script writes its own
  pictures (for bitmaps given to the pixel, or textures easier to compute than to draw).
- src/intro_pattern.py runs first: it writes the flat pattern of intro.jpg.svg from the
  answer key's coordinates, variant 0's, as the program's build/bin/trayKey prints them.

Needs Debian's librsvg2-bin and python3-pil, and the program built in build/. Run it after
changing a source:
    /usr/bin/python3 resources/images/render.py
"""
import io
import pathlib
import subprocess
import sys

from PIL import Image

here = pathlib.Path(__file__).resolve().parent
src = here / "src"


def render_svg(svg: pathlib.Path, zoom: int = 1) -> pathlib.Path:
    out = here / svg.name[: -len(".svg")]
    if zoom != 1:
        out = out.with_name(f"{out.stem}@{zoom}x.png")
    png = subprocess.run(["rsvg-convert", "--format=png", f"--zoom={zoom}", str(svg)],
                         check=True, capture_output=True).stdout
    img = Image.open(io.BytesIO(png)).convert("RGBA")
    ext = out.suffix.lower()
    if ext in (".jpg", ".bmp") or zoom != 1:
        flat = Image.new("RGBA", img.size, (255, 255, 255, 255))
        flat.alpha_composite(img)
        img = flat.convert("RGB")
        if "tarvelo:greyscale" in svg.read_text(encoding="utf-8"):
            img = img.convert("L")
    if ext == ".jpg":
        img.save(out, "JPEG", quality=92, optimize=True)
    elif ext == ".bmp":
        img.save(out, "BMP")
    elif ext == ".png":
        img.save(out, "PNG", optimize=True)
    else:
        sys.exit(f"{svg.name}: unknown picture type {ext}")
    return out


SVG_WRITERS = ["intro_pattern.py"]


def main() -> None:
    for script in SVG_WRITERS:
        subprocess.run(["/usr/bin/python3", str(src / script)], check=True, cwd=src)
        print(f"{script} run")
    for svg in sorted(src.glob("*.svg")):
        out = render_svg(svg)
        print(f"{svg.name} -> {out.name} {Image.open(out).size}")
        if out.suffix == ".jpg":
            out = render_svg(svg, 2)
            print(f"{svg.name} -> {out.name} {Image.open(out).size}")
    for script in sorted(p for p in src.glob("*.py") if p.name not in SVG_WRITERS):
        subprocess.run(["/usr/bin/python3", str(script), str(here)], check=True, cwd=src)
        print(f"{script.name} run")


if __name__ == "__main__":
    main()
