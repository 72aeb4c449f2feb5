#!/usr/bin/env python3
"""Installs one text font file, written atomically, after checking it.

Usage: install_text_font.py <font file> <output file>

The font must be a variable font with weight, width and slant axes: the
editor's text faces are instances of it. The bytes are installed as they are
(WOFF2 included: FreeType reads it directly).
"""

import os
import shutil
import sys

from fontTools.ttLib import TTFont

REQUIRED_AXES = {"wght", "wdth", "slnt"}


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: install_text_font.py <font file> <output file>\n")
        return 2
    font = TTFont(argv[1], lazy=True)
    axes = {axis.axisTag for axis in font["fvar"].axes} if "fvar" in font else set()
    if not REQUIRED_AXES <= axes:
        sys.stderr.write(f"install_text_font.py: {argv[1]} lacks the axes {sorted(REQUIRED_AXES - axes)}\n")
        return 1
    shutil.copyfile(argv[1], argv[2] + ".tmp")
    os.replace(argv[2] + ".tmp", argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
