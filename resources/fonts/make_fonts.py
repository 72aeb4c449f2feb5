#!/usr/bin/env python3
"""Draws the three fonts compiled into the plug-in.

Usage: make_fonts.py <output folder>

Writes TwkNumbersCompressed.ttf (the numbers and symbols face: digits, the
signs value texts use, the unit symbols and the interface glyphs),
PluginSymbols.otf (a small CFF symbols face) and CustomEmbedFont.ttf (a
variable TrueType face with width and weight axes). Every glyph is a set of
straight strokes, filled polygons and rings on a coarse grid, so the shapes
stay clean at the small sizes the editor draws them. The output is the same
for the same script: no time stamps from the clock.
"""

import math
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables.TupleVariation import TupleVariation

UPM = 1000
ASCENT = 800
DESCENT = -200
CAP = 700            # cap and digit height
FIXED_TIME = 0       # head.created / head.modified: keeps the files reproducible

# ---------------------------------------------------------------------------
# Shapes. A shape is a list of closed contours; each contour is a list of
# (x, y) points. Outer contours run clockwise, holes anticlockwise.

def _area(contour):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(contour, contour[1:] + contour[:1])) / 2


def clockwise(contour):
    return contour if _area(contour) < 0 else list(reversed(contour))


def anticlockwise(contour):
    return list(reversed(clockwise(contour)))


def segment(p0, p1, width):
    """A straight stroke with square ends that reach half a width past both points."""
    (x0, y0), (x1, y1) = p0, p1
    length = math.hypot(x1 - x0, y1 - y0) or 1.0
    ux, uy = (x1 - x0) / length * width / 2, (y1 - y0) / length * width / 2
    nx, ny = -uy, ux
    return clockwise([(x0 - ux + nx, y0 - uy + ny), (x1 + ux + nx, y1 + uy + ny),
                      (x1 + ux - nx, y1 + uy - ny), (x0 - ux - nx, y0 - uy - ny)])


def polyline(points, width):
    return [segment(a, b, width) for a, b in zip(points, points[1:])]


def polygon(points):
    return [clockwise(list(points))]


def rect(x0, y0, x1, y1):
    return polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


def ring(cx, cy, radius, width, steps=32):
    outer = [(cx + (radius + width / 2) * math.cos(2 * math.pi * i / steps),
              cy + (radius + width / 2) * math.sin(2 * math.pi * i / steps)) for i in range(steps)]
    inner = [(cx + (radius - width / 2) * math.cos(2 * math.pi * i / steps),
              cy + (radius - width / 2) * math.sin(2 * math.pi * i / steps)) for i in range(steps)]
    return [clockwise(outer), anticlockwise(inner)]


def disc(cx, cy, radius, steps=24):
    return polygon([(cx + radius * math.cos(2 * math.pi * i / steps),
                     cy + radius * math.sin(2 * math.pi * i / steps)) for i in range(steps)])


def arc(cx, cy, radius, start_deg, end_deg, width, steps=16):
    pts = [(cx + radius * math.cos(math.radians(start_deg + (end_deg - start_deg) * i / steps)),
            cy + radius * math.sin(math.radians(start_deg + (end_deg - start_deg) * i / steps)))
           for i in range(steps + 1)]
    return polyline(pts, width)


def scaled(shape, sx, sy=1.0, dx=0.0, dy=0.0):
    return [[(x * sx + dx, y * sy + dy) for x, y in contour] for contour in shape]


# ---------------------------------------------------------------------------
# A stroke alphabet on a 4 x 7 grid (x 0..4, y 0..7); each glyph is a list of
# polylines. The grid is scaled to the face's width and stroke weight.

STROKES = {
    "0": [[(0, 0), (4, 0), (4, 7), (0, 7), (0, 0)], [(4, 7), (0, 0)]],
    "1": [[(1, 6), (2, 7), (2, 0)], [(1, 0), (3, 0)]],
    "2": [[(0, 7), (4, 7), (4, 4), (0, 3), (0, 0), (4, 0)]],
    "3": [[(0, 7), (4, 7), (4, 0), (0, 0)], [(1, 3.5), (4, 3.5)]],
    "4": [[(3, 0), (3, 7), (0, 2), (4, 2)]],
    "5": [[(4, 7), (0, 7), (0, 4), (4, 4), (4, 0), (0, 0)]],
    "6": [[(4, 7), (0, 7), (0, 0), (4, 0), (4, 4), (0, 4)]],
    "7": [[(0, 7), (4, 7), (1, 0)]],
    "8": [[(0, 0), (4, 0), (4, 7), (0, 7), (0, 0)], [(0, 3.5), (4, 3.5)]],
    "9": [[(4, 3), (0, 3), (0, 7), (4, 7), (4, 0), (0, 0)]],
    "A": [[(0, 0), (2, 7), (4, 0)], [(1, 3), (3, 3)]],
    "B": [[(0, 0), (0, 7), (3, 7), (4, 6), (4, 4.5), (3, 3.5), (0, 3.5)], [(3, 3.5), (4, 2.5), (4, 1), (3, 0), (0, 0)]],
    "C": [[(4, 7), (0, 7), (0, 0), (4, 0)]],
    "D": [[(0, 0), (0, 7), (3, 7), (4, 6), (4, 1), (3, 0), (0, 0)]],
    "E": [[(4, 7), (0, 7), (0, 0), (4, 0)], [(0, 3.5), (3, 3.5)]],
    "F": [[(4, 7), (0, 7), (0, 0)], [(0, 3.5), (3, 3.5)]],
    "G": [[(4, 7), (0, 7), (0, 0), (4, 0), (4, 3), (2, 3)]],
    "H": [[(0, 0), (0, 7)], [(4, 0), (4, 7)], [(0, 3.5), (4, 3.5)]],
    "I": [[(2, 0), (2, 7)], [(1, 0), (3, 0)], [(1, 7), (3, 7)]],
    "J": [[(4, 7), (4, 0), (0, 0), (0, 2)]],
    "K": [[(0, 0), (0, 7)], [(4, 7), (0, 3), (4, 0)]],
    "L": [[(0, 7), (0, 0), (4, 0)]],
    "M": [[(0, 0), (0, 7), (2, 3), (4, 7), (4, 0)]],
    "N": [[(0, 0), (0, 7), (4, 0), (4, 7)]],
    "O": [[(0, 0), (4, 0), (4, 7), (0, 7), (0, 0)]],
    "P": [[(0, 0), (0, 7), (4, 7), (4, 3.5), (0, 3.5)]],
    "Q": [[(0, 0), (4, 0), (4, 7), (0, 7), (0, 0)], [(2.5, 1.5), (4.5, -1)]],
    "R": [[(0, 0), (0, 7), (4, 7), (4, 3.5), (0, 3.5), (4, 0)]],
    "S": [[(4, 7), (0, 7), (0, 3.5), (4, 3.5), (4, 0), (0, 0)]],
    "T": [[(0, 7), (4, 7)], [(2, 7), (2, 0)]],
    "U": [[(0, 7), (0, 0), (4, 0), (4, 7)]],
    "V": [[(0, 7), (2, 0), (4, 7)]],
    "W": [[(0, 7), (1, 0), (2, 4), (3, 0), (4, 7)]],
    "X": [[(0, 7), (4, 0)], [(0, 0), (4, 7)]],
    "Y": [[(0, 7), (2, 3.5), (4, 7)], [(2, 3.5), (2, 0)]],
    "Z": [[(0, 7), (4, 7), (0, 0), (4, 0)]],
    "+": [[(0.5, 3.5), (3.5, 3.5)], [(2, 2), (2, 5)]],
    "-": [[(0.5, 3.5), (3.5, 3.5)]],
    "\u2212": [[(0, 3.5), (4, 3.5)]],          # minus sign
    "\u2013": [[(0, 3.5), (4, 3.5)]],          # en dash
    "=": [[(0.5, 2.5), (3.5, 2.5)], [(0.5, 4.5), (3.5, 4.5)]],
    "/": [[(0, 0), (4, 7)]],
    "%": [[(0, 0), (4, 7)], [(0, 7), (1, 7), (1, 6), (0, 6), (0, 7)], [(3, 0), (4, 0), (4, 1), (3, 1), (3, 0)]],
    "<": [[(4, 6), (0, 3.5), (4, 1)]],
    ">": [[(0, 6), (4, 3.5), (0, 1)]],
    "(": [[(3, 7.5), (1.5, 6), (1.5, 1), (3, -0.5)]],
    ")": [[(1, 7.5), (2.5, 6), (2.5, 1), (1, -0.5)]],
    "|": [[(2, -1), (2, 8)]],
    "#": [[(1, 0), (1.5, 7)], [(2.5, 0), (3, 7)], [(0, 2.5), (4, 2.5)], [(0, 4.5), (4, 4.5)]],
    "\u266F": [[(1, -0.5), (1, 7)], [(3, 0), (3, 7.5)], [(0, 2), (4, 3)], [(0, 4.5), (4, 5.5)]],   # sharp
    "\u266D": [[(0.5, 7.5), (0.5, 0), (3, 1.5), (3, 3.5), (0.5, 4)]],                                  # flat
    "\u00B0": [[(1, 7), (3, 7), (3, 5), (1, 5), (1, 7)]],
}

# Punctuation drawn as small filled blocks: (x0, y0, x1, y1) on the grid.
BLOCKS = {
    ".": [(1.4, 0), (2.6, 1.2)],
    ",": [(1.4, 0), (2.6, 1.2)],
    ":": [(1.4, 0), (2.6, 1.2), (1.4, 4), (2.6, 5.2)],
}


def stroke_glyph(char, cell_width, weight, x_offset, unit_height=CAP / 7.0):
    sx = (cell_width - weight) / 4.0
    # Strokes have square ends half a weight long: the grid is inset by that
    # much so the ends sit on the baseline and the cap height.
    sy = (unit_height * 7.0 - weight) / 7.0
    shape = []
    for line in STROKES.get(char, []):
        pts = [(x_offset + weight / 2 + x * sx, weight / 2 + y * sy) for x, y in line]
        shape += polyline(pts, weight)
    for i in range(0, len(BLOCKS.get(char, [])), 2):
        (gx0, gy0), (gx1, gy1) = BLOCKS[char][i], BLOCKS[char][i + 1]
        shape += rect(x_offset + gx0 * sx, gy0 * sy, x_offset + weight + gx1 * sx, weight + gy1 * sy)
    if char == ",":
        shape += polyline([(x_offset + weight / 2 + 2.6 * sx, weight / 2), (x_offset + weight / 2 + 1.4 * sx, -1.2 * sy)], weight * 0.8)
    return shape


# ---------------------------------------------------------------------------
# Interface and unit glyphs (the numbers face's private-use code points).
# Each function returns the shape in a 1000-unit em on a 0..700 box.

def text_in_box(text, height=420, width=900, weight=80, y=0):
    """A short unit word made of the stroke alphabet, scaled to fit the box."""
    n = len(text)
    cell = min(width / n, height * 0.75)
    shape = []
    for i, ch in enumerate(text.upper()):
        shape += scaled(stroke_glyph(ch, cell * 0.86, weight, 0, height / 7.0), 1, 1, i * cell, y)
    return shape


def gear():
    shape = ring(350, 350, 200, 90)
    for k in range(8):
        a = 2 * math.pi * k / 8
        shape.append(segment((350 + 245 * math.cos(a), 350 + 245 * math.sin(a)),
                         (350 + 320 * math.cos(a), 350 + 320 * math.sin(a)), 110))
    return shape


def undo_arrow(mirror=False):
    shape = arc(350, 300, 220, 200, -20, 80)
    shape += polygon([(40, 330), (250, 330), (145, 160)])
    if mirror:
        shape = scaled(shape, -1, 1, 700)
    return shape


def triangle_left():
    return polygon([(150, 350), (550, 650), (550, 50)])


def triangle_right():
    return polygon([(550, 350), (150, 650), (150, 50)])


def chevron_down():
    return polyline([(100, 520), (350, 220), (600, 520)], 110)


def chevron_right():
    return polyline([(220, 620), (500, 350), (220, 80)], 110)


def cross():
    return polyline([(120, 120), (580, 580)], 100) + polyline([(120, 580), (580, 120)], 100)


def plus():
    return polyline([(350, 80), (350, 620)], 100) + polyline([(80, 350), (620, 350)], 100)


def minus():
    return polyline([(80, 350), (620, 350)], 100)


def star():
    pts = []
    for k in range(10):
        r = 330 if k % 2 == 0 else 140
        a = math.pi / 2 + math.pi * k / 5
        pts.append((350 + r * math.cos(a), 340 + r * math.sin(a)))
    return polygon(pts)


def book():
    return (polyline([(60, 600), (330, 540), (330, 60), (60, 120), (60, 600)], 70)
            + polyline([(640, 600), (370, 540), (370, 60), (640, 120), (640, 600)], 70))


def globe():
    return ring(350, 350, 280, 70) + polyline([(70, 350), (630, 350)], 60) + polyline([(350, 70), (350, 630)], 60) \
        + arc(350, 350, 150, 90, 270, 50) + arc(350, 350, 150, -90, 90, 50)


def link():
    return ring(240, 350, 140, 70) + ring(460, 350, 140, 70)


def pulse():
    return polyline([(40, 350), (200, 350), (280, 600), (420, 100), (500, 350), (660, 350)], 80)


def reset_meters():
    return rect(80, 80, 200, 450) + rect(290, 80, 410, 600) + rect(500, 80, 620, 350) + polyline([(40, 40), (660, 40)], 60)


def midi_socket():
    shape = ring(350, 350, 280, 70)
    for k in range(5):
        a = math.pi + math.pi * k / 4
        shape += disc(350 + 170 * math.cos(a), 380 + 170 * math.sin(a), 45)
    return shape


def copy_sheets():
    return polyline([(80, 180), (80, 620), (440, 620)], 70) + polyline([(220, 60), (620, 60), (620, 500), (220, 500), (220, 60)], 70)


def paste_sheets():
    return polyline([(120, 60), (580, 60), (580, 560), (120, 560), (120, 60)], 70) + rect(250, 520, 450, 650)


def advanced_sliders():
    return (polyline([(100, 80), (100, 620)], 50) + rect(40, 400, 160, 480)
            + polyline([(350, 80), (350, 620)], 50) + rect(290, 200, 410, 280)
            + polyline([(600, 80), (600, 620)], 50) + rect(540, 480, 660, 560))


def current_settings():
    # A page with an arrow leaving its top-right corner.
    return (polyline([(360, 620), (80, 620), (80, 80), (620, 80), (620, 340)], 70)
            + polyline([(300, 400), (560, 660)], 70) + polygon([(660, 680), (660, 440), (420, 680)]))


def plugin_options():
    return rect(80, 110, 620, 200) + rect(80, 305, 620, 395) + rect(80, 500, 620, 590)


def prerelease_badge():
    return ring(350, 350, 290, 60) + rect(315, 300, 385, 560) + disc(350, 190, 45)


def small_a_b(letter):
    return ring(350, 350, 290, 60) + scaled(text_in_box(letter, height=360, width=260, weight=80), 1, 1, 220, 170)


# code point -> (shape function, advance width)
def numbers_symbol_glyphs():
    unit_words = {0x00: "dB/Oct", 0x01: "kHz", 0x02: "Hz", 0x03: "dB", 0x04: "%", 0x05: "s", 0x06: "ms"}
    glyphs = {}
    # Three sets of unit symbols: the common set is full height; the two
    # narrow sets are for the compact number displays.
    for base, height, weight in ((0xE800, 560, 85), (0xEB00, 480, 80), (0xEC00, 400, 75)):
        for offset, word in unit_words.items():
            shape = text_in_box(word, height=height, width=260 * len(word), weight=weight * 0.7)
            width = max(x for contour in shape for x, _ in contour) + 80
            glyphs[base + offset] = (shape, int(width))
    for cp, word in ((0xE808, "BPM"), (0xE809, "x")):
        shape = text_in_box(word, height=560, width=260 * len(word), weight=60)
        glyphs[cp] = (shape, int(max(x for contour in shape for x, _ in contour) + 80))

    icons = {
        0xE104: gear(),              # preferences / row menu
        0xE110: undo_arrow(),        # undo
        0xE111: undo_arrow(True),    # redo
        0xE113: chevron_down(),      # section open
        0xE114: chevron_right(),     # section closed
        0xE118: advanced_sliders(),  # advanced controls
        0xE11B: book(),              # manual
        0xE11C: globe(),             # language
        0xE11D: link(),              # copy settings as a URL
        0xE11E: pulse(),             # diagnostics
        0xE11F: reset_meters(),      # reset meters
        0xE120: midi_socket(),       # MIDI learn
        0xE1A4: cross(),             # dismiss
        0xE207: small_a_b("A"),      # copy A to B
        0xE208: small_a_b("B"),      # copy B to A
        0xE238: chevron_right(),     # sub-menu arrow
        0xE23A: minus(),             # zoom out
        0xE23B: plus(),              # zoom in / new preset
        0xE80A: triangle_left(),     # previous preset
        0xE80B: triangle_right(),    # next preset
        0xE80C: triangle_left(),     # choice arrow left
        0xE80D: triangle_right(),    # choice arrow right
        0xE906: cross(),             # close
        0xE907: star(),              # default preset marker
        0x2714: polyline([(60, 360), (260, 120), (640, 620)], 110),   # check mark
    }
    for cp, shape in icons.items():
        glyphs[cp] = (shape, 700)
    return glyphs


# ---------------------------------------------------------------------------
# Building the faces.

def tt_glyph(shape):
    pen = TTGlyphPen(None)
    for contour in shape:
        pen.moveTo(tuple(round(v) for v in contour[0]))
        for point in contour[1:]:
            pen.lineTo(tuple(round(v) for v in point))
        pen.closePath()
    return pen.glyph()


def notdef_shape(width):
    return [clockwise([(50, 0), (width - 50, 0), (width - 50, CAP), (50, CAP)]),
            anticlockwise([(120, 70), (width - 120, 70), (width - 120, CAP - 70), (120, CAP - 70)])]


def glyph_name(cp):
    return f"uni{cp:04X}"


def set_names(fb, family, style, postscript, typographic_family=None, typographic_style=None):
    names = {
        "copyright": "Copyright the Lumenfold authors",
        "familyName": family,
        "styleName": style,
        "uniqueFontIdentifier": postscript + ";1.000",
        "fullName": f"{typographic_family or family} {typographic_style or style}",
        "version": "Version 1.000",
        "psName": postscript,
    }
    if typographic_family:
        names["typographicFamily"] = typographic_family
        names["typographicSubfamily"] = typographic_style
    fb.setupNameTable(names)


def finish_common(fb, advances):
    fb.setupHorizontalMetrics({name: (adv, 0) for name, adv in advances.items()})
    fb.setupHorizontalHeader(ascent=ASCENT, descent=DESCENT)
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=DESCENT, sTypoLineGap=0,
                usWinAscent=ASCENT, usWinDescent=-DESCENT, sxHeight=500, sCapHeight=CAP, achVendID="LMFD")
    fb.setupPost()
    fb.font["head"].created = FIXED_TIME
    fb.font["head"].modified = FIXED_TIME


def numbers_face(out_path):
    digit_cell, digit_weight = 440, 82
    glyphs = {".notdef": (notdef_shape(500), 500), "space": ([], 220)}
    cmap = {0x20: "space", 0x2009: "space"}

    def add(cp, shape, advance, name=None):
        name = name or glyph_name(cp)
        glyphs[name] = (shape, advance)
        if cp is not None:
            cmap[cp] = name
        return name

    for ch in STROKES.keys() | BLOCKS.keys():
        cp = ord(ch)
        narrow = ch in ".,:|"
        cell = 220 if narrow else digit_cell
        add(cp, stroke_glyph(ch, cell - 60 if not narrow else 200, digit_weight, 30 if not narrow else 10), cell)
    for ch in "ABCDEFGHIJKLMNOPQRSTUVWXYZ":
        cmap[ord(ch.lower())] = glyph_name(ord(ch))
    add(0x221E, ring(160, 350, 110, 70) + ring(380, 350, 110, 70), 540)   # infinity
    for cp, (shape, advance) in numbers_symbol_glyphs().items():
        add(cp, shape, advance)

    # Stylistic set 1: the narrow figures of the compact displays.
    narrow_names = []
    for ch in "0123456789":
        name = add(None, stroke_glyph(ch, digit_cell * 0.78 - 50, digit_weight * 0.9, 25), int(digit_cell * 0.78),
                   name=glyph_name(ord(ch)) + ".ss01")
        narrow_names.append((glyph_name(ord(ch)), name))

    order = [".notdef", "space"] + sorted(n for n in glyphs if n not in (".notdef", "space"))
    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf({name: tt_glyph(glyphs[name][0]) for name in order})
    finish_common(fb, {name: glyphs[name][1] for name in order})
    set_names(fb, "Twk Symbols", "Regular", "TwkNumbersCompressed", "Twk Numbers", "Compressed Regular")
    subs = "\n".join(f"    sub {a} by {b};" for a, b in narrow_names)
    fb.addOpenTypeFeatures(f"languagesystem DFLT dflt;\nlanguagesystem latn dflt;\n"
                           f"feature ss01 {{\n{subs}\n}} ss01;\n"
                           f"feature tnum {{\n    sub {narrow_names[0][1]} by {narrow_names[0][0]};\n}} tnum;\n")
    fb.save(out_path)


def plugin_symbols_face(out_path):
    # Mid, side, left, right and the stereo link, for the panel's small labels.
    shapes = {
        0xE000: ring(350, 350, 250, 80) + scaled(text_in_box("M", 300, 200, 70), 1, 1, 250, 200),
        0xE001: ring(350, 350, 250, 80) + scaled(text_in_box("S", 300, 200, 70), 1, 1, 250, 200),
        0xE002: ring(350, 350, 250, 80) + scaled(text_in_box("L", 300, 200, 70), 1, 1, 250, 200),
        0xE003: ring(350, 350, 250, 80) + scaled(text_in_box("R", 300, 200, 70), 1, 1, 250, 200),
        0xE004: link(),
        0xE005: ring(250, 350, 200, 60) + ring(450, 350, 200, 60),
        # The task buttons' glyphs, under plain letters.
        ord("A"): current_settings(),   # the current settings as a web address
        ord("D"): plugin_options(),     # the editor menu
        ord("G"): prerelease_badge(),   # a prerelease build
    }
    order = [".notdef", "space"] + [glyph_name(cp) for cp in sorted(shapes)]
    all_shapes = {".notdef": notdef_shape(500), "space": []}
    all_shapes.update({glyph_name(cp): shape for cp, shape in shapes.items()})
    advances = {".notdef": 500, "space": 250}
    advances.update({glyph_name(cp): 700 for cp in shapes})

    charstrings = {}
    for name in order:
        pen = T2CharStringPen(advances[name], None)
        for contour in all_shapes[name]:
            # CFF outer contours run anticlockwise.
            contour = list(reversed(contour))
            pen.moveTo(tuple(round(v) for v in contour[0]))
            for point in contour[1:]:
                pen.lineTo(tuple(round(v) for v in point))
            pen.closePath()
        charstrings[name] = pen.getCharString()

    fb = FontBuilder(UPM, isTTF=False)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({0x20: "space", **{cp: glyph_name(cp) for cp in shapes}})
    fb.setupCFF("LumenfoldSymbols-Regular", {"FullName": "Lumenfold Symbols Regular"}, charstrings, {})
    finish_common(fb, advances)
    set_names(fb, "Lumenfold Symbols", "Regular", "LumenfoldSymbols-Regular")
    fb.save(out_path)


def embed_face(out_path):
    # One outline set whose points move with the two axes: wider cells along
    # "wdth", heavier strokes along "wght". The same strokes at every location
    # keep the point structure identical, as variations require.
    chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.%"

    def outline(ch, width_axis, weight_axis):
        cell = 380 + 260 * width_axis
        weight = 50 + 130 * weight_axis
        return stroke_glyph(ch, cell - 60, weight, 30), cell

    order = [".notdef", "space"] + [glyph_name(ord(c)) for c in chars]
    base = {".notdef": (notdef_shape(500), 500), "space": ([], 250)}
    for c in chars:
        base[glyph_name(ord(c))] = outline(c, 0, 0)

    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({0x20: "space", **{ord(c): glyph_name(ord(c)) for c in chars}})
    fb.setupGlyf({name: tt_glyph(base[name][0]) for name in order})
    finish_common(fb, {name: base[name][1] for name in order})
    set_names(fb, "MutatorMathTest", "Regular", "MutatorMathTest-Regular")

    axes = [("wdth", 0, 0, 1000, "Width"), ("wght", 0, 0, 1000, "Weight")]
    instances = [
        dict(location=dict(wdth=0, wght=0), stylename="Condensed Light"),
        dict(location=dict(wdth=0, wght=500), stylename="Condensed Medium"),
        dict(location=dict(wdth=0, wght=1000), stylename="Condensed Bold"),
        dict(location=dict(wdth=1000, wght=0), stylename="Wide Light"),
        dict(location=dict(wdth=1000, wght=500), stylename="Wide Medium"),
        dict(location=dict(wdth=1000, wght=1000), stylename="Wide Bold"),
    ]
    fb.setupFvar(axes, instances)

    glyf = fb.font["glyf"]
    variations = {}
    for c in chars:
        name = glyph_name(ord(c))
        base_shape, base_adv = base[name]
        deltas_for = []
        for axis, location in (("wdth", (1, 0)), ("wght", (0, 1))):
            shape, adv = outline(c, *location)
            glyph = tt_glyph(shape)
            coords = glyph.coordinates if glyph.numberOfContours > 0 else []
            base_coords = glyf[name].coordinates if glyf[name].numberOfContours > 0 else []
            deltas = [(x1 - x0, y1 - y0) for (x1, y1), (x0, y0) in zip(coords, base_coords)]
            deltas += [(0, 0), (adv - base_adv, 0), (0, 0), (0, 0)]   # phantom points
            deltas_for.append(TupleVariation({axis: (0, 1.0, 1.0)}, deltas))
        variations[name] = deltas_for
    fb.setupGvar(variations)
    fb.save(out_path)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_fonts.py <output folder>\n")
        return 2
    os.makedirs(argv[1], exist_ok=True)
    numbers_face(os.path.join(argv[1], "TwkNumbersCompressed.ttf"))
    plugin_symbols_face(os.path.join(argv[1], "PluginSymbols.otf"))
    embed_face(os.path.join(argv[1], "CustomEmbedFont.ttf"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
