#!/usr/bin/env python3
"""Writes the text tests' small font: block glyphs whose advances make the
OpenType features the tests check visible.

Usage: make_test_font.py <output .ttf>

- Digits are proportional: "1" is 300 units wide, the others 600. Feature
  "tnum" swaps "1" for a 600-wide "one.tnum", so all digits are equal.
- "ss01" swaps "0" for a 400-wide "zero.ss01".
- "kern" tightens the pair "A" "V" by 100 units.
- "H" is 700 high (the capitals' height), "x" 500.
"""

import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UPM = 1000


def box(width, height):
    pen = TTGlyphPen(None)
    if width > 100 and height > 0:
        pen.moveTo((50, 0))
        pen.lineTo((50, height))
        pen.lineTo((width - 50, height))
        pen.lineTo((width - 50, 0))
        pen.closePath()
    return pen.glyph()


def main(out_path):
    glyphs = {".notdef": (500, 700), "space": (250, 0)}
    cmap = {0x20: "space"}
    digit_names = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
    for i, name in enumerate(digit_names):
        glyphs[name] = (300 if name == "one" else 600, 700)
        cmap[ord("0") + i] = name
    glyphs["one.tnum"] = (600, 700)
    glyphs["zero.ss01"] = (400, 700)
    for ch in "ABCDEFGHIJKLMNOPQRSTUVWXYZ":
        glyphs[ch] = (600, 700)
        cmap[ord(ch)] = ch
    for ch in "abcdefghijklmnopqrstuvwxyz":
        glyphs[ch + ".lc"] = (500, 500)
        cmap[ord(ch)] = ch + ".lc"

    order = [".notdef"] + sorted(n for n in glyphs if n != ".notdef")
    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf({name: box(*glyphs[name]) for name in order})
    fb.setupHorizontalMetrics({name: (glyphs[name][0], 50) for name in order})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Lumenfold Test Blocks", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, sTypoLineGap=0, usWinAscent=800, usWinDescent=200,
                sxHeight=500, sCapHeight=700)
    fb.setupPost()
    fb.addOpenTypeFeatures(
        "languagesystem DFLT dflt;\nlanguagesystem latn dflt;\n"
        "feature tnum { sub one by one.tnum; } tnum;\n"
        "feature ss01 { sub zero by zero.ss01; } ss01;\n"
        "feature kern { pos A V -100; } kern;\n")
    fb.save(out_path)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        sys.exit(2)
    main(sys.argv[1])
