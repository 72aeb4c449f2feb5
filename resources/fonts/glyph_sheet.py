#!/usr/bin/env python3
"""Writes a PNG sheet of every mapped glyph of the given fonts, for a person
to look over.

Usage: glyph_sheet.py <sheet.png> <font file>...

Each font gets a heading and a grid of cells: the glyph drawn by FreeType
(through Pillow) above its code point. A variable font is shown at its default
location and again at the far corner of its axes.
"""

import sys

from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFont

CELL_W, CELL_H, GLYPH_SIZE, COLUMNS = 72, 84, 44, 16


def font_rows(path):
    """(label, Pillow font, code points) for each way the font is shown."""
    tt = TTFont(path)
    code_points = sorted(cp for cp in tt.getBestCmap() if cp != 0x20)
    family = tt["name"].getDebugName(16) or tt["name"].getDebugName(1)
    rows = [(f"{path.split('/')[-1]}: {family}", ImageFont.truetype(path, GLYPH_SIZE), code_points)]
    if "fvar" in tt:
        corner = ImageFont.truetype(path, GLYPH_SIZE)
        corner.set_variation_by_axes([axis.maxValue for axis in tt["fvar"].axes])
        tags = ", ".join(f"{axis.axisTag} {axis.maxValue:g}" for axis in tt["fvar"].axes)
        rows.append((f"{path.split('/')[-1]} at {tags}", corner, code_points))
    return rows


def main(argv):
    if len(argv) < 3:
        sys.stderr.write("usage: glyph_sheet.py <sheet.png> <font file>...\n")
        return 2

    sections = [row for path in argv[2:] for row in font_rows(path)]
    heading_h = 28
    height = sum(heading_h + CELL_H * ((len(cps) + COLUMNS - 1) // COLUMNS) for _, _, cps in sections) + 10
    sheet = Image.new("RGB", (CELL_W * COLUMNS + 20, height), "white")
    draw = ImageDraw.Draw(sheet)
    caption = ImageFont.load_default()

    y = 10
    for label, font, code_points in sections:
        draw.text((10, y + 6), label, fill="black", font=caption)
        y += heading_h
        for i, cp in enumerate(code_points):
            x0 = 10 + (i % COLUMNS) * CELL_W
            y0 = y + (i // COLUMNS) * CELL_H
            draw.rectangle([x0, y0, x0 + CELL_W - 4, y0 + CELL_H - 4], outline=(200, 200, 200))
            draw.text((x0 + CELL_W / 2 - 2, y0 + 34), chr(cp), fill="black", font=font, anchor="ms")
            draw.line([x0 + 4, y0 + 34, x0 + CELL_W - 8, y0 + 34], fill=(230, 170, 170))
            draw.text((x0 + 4, y0 + CELL_H - 18), f"U+{cp:04X}", fill=(90, 90, 90), font=caption)
        y += CELL_H * ((len(code_points) + COLUMNS - 1) // COLUMNS)

    sheet.save(argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
