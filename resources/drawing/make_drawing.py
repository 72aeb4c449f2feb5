#!/usr/bin/env python3
"""Draws the editor's static artwork as the drawing description, and the
translated text layers as the translations file.

Usage: make_drawing.py <font.ttf> <cjk-font.ttf> <NXDrawing.json.gz> <0047_i18n.gz> [<NXDrawing.json>]

The artwork is described below in editor canvas units (789 by 432, origin top
left, y down): panel boxes, header bands, separators, pane shadows, the control
faces and every label, the labels turned into outlines of the given font
(DejaVu Sans Condensed Bold, which also has the Arabic letters, shaped with
HarfBuzz) or, for Korean, Japanese and Chinese, of the CJK font (WenQuanYi Micro
Hei). Arabic labels are laid out right to left, and the group labels
move to the other side of their panels. Every element has a light ("default") style and
most have a dark one. Parameter art ("param-bgs", "param-labels") is in the
control's own coordinates (origin at the control's top-left corner); value art
("param-string-translations", "hud-controls") starts at its own top-left
corner, since the controls centre it in their faces.

The rectangles follow the product's layout: the controls pane (0, 0, 391, 380),
the centre strip (391, 0, 62, 432) with the goniometer's square (395, 58,
54, 54), the visualiser pane (453, 0, 336, 432),
the main toolbar (0, 380, 391, 30), the banner toolbar (0, 410, 391, 22), and
the control bounds of the parameter table (CONTROLS below); a test checks them
against the product's own tables.

Both outputs are single gzip members with a zero time stamp and are written
only from this script, so the same script and font always give the same bytes.
The optional fifth argument writes the drawing description as readable JSON.

The translations file also carries, under "texts", every text the editor
draws at run time in each language (translations.py).
"""

import gzip
import hashlib
import json
import math
import os
import sys

from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import translations  # noqa: E402  (beside this script)

TOP_LEVEL_KEYS = ("bg", "bg-adv", "clump-labels", "clump-labels-adv", "param-labels", "param-bgs",
                  "param-string-translations", "hud-controls", "flags", "md5")

# ---------------------------------------------------------------------------
# Colours, 0xAARRGGBB: (light, dark).

CANVAS = (0xFFE6E6E2, 0xFF1A1C20)
PANEL = (0xFFF4F4F1, 0xFF25282D)
PANEL_EDGE = (0xFFCDCDC7, 0xFF383C43)
HEADER = (0xFFE9E9E4, 0xFF2D3137)
STRIP = (0xFFD6D6D0, 0xFF141619)
# The goniometer draws white on the strip (its trace, dots and crosshair):
# under it the strip is as dark in the light theme as the visualiser pane,
# and stays the strip's own dark in the dark theme.
SCOPE = (0xFF2B2F36, 0xFF141619)
SKETCH = (0xFF2B2F36, 0xFF111316)
ADVANCED = (0xFFEDEDE9, 0xFF1F2226)
MAIN_TOOLBAR = (0xFFDEDED9, 0xFF202327)
BANNER = (0xFFCFCFC9, 0xFF17181B)
SEPARATOR = (0xFFD2D2CC, 0xFF363A41)
FACE = (0xFFE2E2DD, 0xFF30343A)
FACE_EDGE = (0xFFC4C4BE, 0xFF42474F)
GROOVE = (0xFFCFCFC9, 0xFF17191D)
GROUP_TEXT = (0xFF3A3D42, 0xFFD9DCE1)
LABEL_TEXT = (0xFF6A6D72, 0xFF989CA4)
VALUE_TEXT = (0xFF2E3136, 0xFFDCDFE4)
HUD_TEXT = 0xFF7A7E85  # the HUD has no dark art: one grey for both strips
DIVIDER = 0x33000000      # between the panes, the same in both themes
SHADOW = 0xFF000000

# ---------------------------------------------------------------------------
# The control bounds of the parameter table: index -> (x, y, width, height on
# the canvas, face x, y, width, height inside it, corner radius, label anchor x, y).

CONTROLS = {
    0: ((396, 247, 52, 52), (3, 3, 46, 46), 23, (49, 49)),
    1: ((0, 36, 97, 176), (0, 18, 97, 140), 4, (93.5, 172)),
    2: ((97, 36, 98, 112), (0, 18, 98, 76), 4, (94, 108)),
    3: ((97, 148, 98, 32), (3, 3, 92, 26), 3, (94, 28)),
    4: ((97, 180, 98, 32), (3, 3, 92, 26), 3, (94, 28)),
    5: ((293, 36, 98, 176), (0, 18, 98, 140), 4, (94.5, 172)),
    6: ((195, 36, 98, 112), (0, 18, 98, 76), 4, (94, 108)),
    7: ((195, 148, 98, 32), (3, 3, 92, 26), 3, (94, 28)),
    8: ((195, 180, 98, 32), (3, 3, 92, 26), 3, (94, 28)),
    9: ((0, 212, 249, 68), (25, 0, 199, 58), 4, (245.5, 64)),
    10: ((249, 212, 142, 68), (17, 15, 108, 26), 13, (138.5, 64)),
    11: ((0, 316, 103, 64), (12, 13, 79, 26), 4, (99.5, 60)),
    12: ((103, 316, 184, 64), (25, 0, 134, 54), 4, (180, 60)),
    13: ((287, 316, 104, 64), (12, 13, 80, 26), 4, (100.5, 60)),
    14: ((361, 280, 30, 36), (3, 3, 24, 30), 2, (27, 32)),
    15: ((453, 0, 112, 76), (10, 16, 92, 27), 6, (108.5, 72)),
    16: ((565, 0, 112, 76), (10, 16, 92, 27), 6, (108, 72)),
    17: ((677, 0, 112, 76), (10, 16, 92, 27), 6, (108.5, 72)),
    18: ((598, 76, 46, 36), (3, 3, 40, 30), 2, (43, 32)),
    19: ((453, 112, 168, 74), (25, 0, 118, 74), 4, (164.5, 70)),
    20: ((621, 112, 168, 74), (25, 0, 118, 74), 4, (164.5, 70)),
    21: ((598, 186, 46, 36), (3, 3, 40, 30), 2, (43, 32)),
    22: ((453, 222, 168, 80), (25, 0, 118, 70), 4, (164.5, 31)),
    24: ((453, 302, 114, 108), (17, 29, 80, 26), 13, (110.5, 104.5)),
    25: ((621, 222, 168, 80), (25, 0, 118, 70), 4, (164.5, 31)),
    27: ((621, 302, 114, 108), (17, 29, 80, 26), 13, (110, 104.5)),
    28: ((0, 0, 195, 36), (2, 1, 17, 34), 6, (191.5, 32)),
    29: ((195, 0, 196, 36), (177, 1, 17, 34), 6, (192.5, 32)),
    30: ((0, 280, 391, 36), (2, 1, 17, 34), 6, (388, 32)),
    31: ((579, 410, 42, 21), (3, 3, 36, 15), 0, (38.5, 18)),
    32: ((621, 410, 42, 21), (3, 3, 36, 15), 0, (38.5, 18)),
}
# The high ends of the two tilt ranges (23, 26) share their low end's bounds,
# and the low end draws the pair's art: they have none of their own.

# ---------------------------------------------------------------------------
# Texts per language. English is embedded; the others go to the translations file.

LANGUAGES = ("en",) + translations.LANGUAGES

# The goniometer's square in the centre strip (the sketch's layer 2).
GONIOMETER = (395, 58, 54, 54)

# The panels of the normal and the advanced pane: x, y, width, height.
# Panels are rounded by this radius and outlined by a hairline on their edge.
PANEL_RADIUS = 6
NORMAL_BOXES = {"mid": (3, 3, 189, 206), "side": (198, 3, 190, 206), "width": (3, 215, 385, 62), "mono": (3, 283, 385, 94)}
ADVANCED_BOXES = {"io": (456, 3, 330, 70), "pan": (456, 79, 330, 104), "tilt": (456, 189, 330, 218)}

GROUP_LABELS = {  # normal pane: text, x, baseline, alignment
    "mid": ("MID", 24, 23, "left"),
    "side": ("SIDE", 368, 23, "right"),
    "mono": ("MONO BELOW", 24, 303, "left"),
}
ADVANCED_GROUP_LABELS = {
    "pan": ("PAN", 460, 104, "left"),
    "tilt": ("TILT RANGE", 460, 214, "left"),
    "gain": ("TRIM", 572, 424, "right"),
}
PARAMETER_LABELS = {
    1: "GAIN", 2: "TILT", 5: "GAIN", 6: "TILT", 9: "WIDTH", 10: "MODE", 11: "STRENGTH", 12: "FREQUENCY",
    13: "BASS MAKEUP", 15: "INPUT", 16: "OUTPUT", 17: "CHANNELS", 19: "MID PAN", 20: "SIDE PAN",
    24: "LOUDNESS", 27: "LOUDNESS",
}
VALUE_LABELS = {
    0: ("OFF", "ON"), 3: ("SOLO", "SOLO"), 4: ("MUTE", "MUTE"), 7: ("SOLO", "SOLO"), 8: ("MUTE", "MUTE"),
    10: ("Standard", "Natural", "Shuffler A", "Shuffler B", "Shuffler C", "M/S Blend"),
    14: ("L", "L"), 15: ("Left | Right", "Mid | Side"), 16: ("Left | Right", "Mid | Side"),
    17: ("Left | Right", "Right | Left"), 18: ("LINK", "LINK"), 21: ("LINK", "LINK"),
    24: ("Auto", "Standard", "Treble", "Bass"), 27: ("Auto", "Standard", "Treble", "Bass"),
}
# The values whose face the control fills with its accent colour: their text
# is drawn in a colour that reads on that fill, per theme, since the dark
# theme's fills are light for some switches. The others sit on the panel.
FILLED_VALUES = {3: (1,), 4: (1,), 7: (1,), 8: (1,), 14: (1,), 18: (1,), 21: (1,), 10: (0, 1, 2, 3, 4, 5)}
ON_DARK_FILL = 0xFFF4F5F7
ON_LIGHT_FILL = 0xFF1E2126
FILLED_TEXT = {i: (ON_DARK_FILL, ON_LIGHT_FILL if i in (14, 18, 21) else ON_DARK_FILL) for i in FILLED_VALUES}
HUD_LABELS = (("L/R", "M/S"), ("L/R", "M/S"))  # per HUD cell (input, output mode), per value

def translate(text, language):
    return text if language == "en" else translations.ARTWORK[text][language]


# ---------------------------------------------------------------------------
# Paths as Skia points and verbs: 0 move, 1 line, 2 quadratic, 4 cubic, 5 close.

def num(v):
    r = round(v, 2)
    return int(r) if r == int(r) else r


class Path:
    def __init__(self):
        self.pts, self.verbs = [], []

    def move(self, x, y):
        self.pts.append([num(x), num(y)])
        self.verbs.append(0)
        return self

    def line(self, x, y):
        self.pts.append([num(x), num(y)])
        self.verbs.append(1)
        return self

    def quad(self, x1, y1, x2, y2):
        self.pts += [[num(x1), num(y1)], [num(x2), num(y2)]]
        self.verbs.append(2)
        return self

    def cubic(self, x1, y1, x2, y2, x3, y3):
        self.pts += [[num(x1), num(y1)], [num(x2), num(y2)], [num(x3), num(y3)]]
        self.verbs.append(4)
        return self

    def close(self):
        self.verbs.append(5)
        return self


def rect_path(x, y, w, h):
    return Path().move(x, y).line(x + w, y).line(x + w, y + h).line(x, y + h).close()


KAPPA = 0.5522847498  # cubic control distance of a quarter circle, per unit radius


def rounded_path(x, y, w, h, r, corners=(True, True, True, True)):
    """A rounded rectangle; `corners` says which of top-left, top-right,
    bottom-right and bottom-left are rounded."""
    r = min(r, w / 2, h / 2)
    tl, tr, br, bl = (r if c else 0 for c in corners)
    k = KAPPA
    p = Path().move(x + tl, y).line(x + w - tr, y)
    if tr:
        p.cubic(x + w - tr + tr * k, y, x + w, y + tr - tr * k, x + w, y + tr)
    p.line(x + w, y + h - br)
    if br:
        p.cubic(x + w, y + h - br + br * k, x + w - br + br * k, y + h, x + w - br, y + h)
    p.line(x + bl, y + h)
    if bl:
        p.cubic(x + bl - bl * k, y + h, x, y + h - bl + bl * k, x, y + h - bl)
    p.line(x, y + tl)
    if tl:
        p.cubic(x, y + tl - tl * k, x + tl - tl * k, y, x + tl, y)
    return p.close()


def line_path(x0, y0, x1, y1):
    return Path().move(x0, y0).line(x1, y1)


# ---------------------------------------------------------------------------
# Elements.

def element(path, light, dark=None, bounds=None, tag="?"):
    e = {"default": light}
    if dark is not None:
        e["dark"] = dark
    e["sk_pts"], e["sk_verbs"] = path.pts, path.verbs
    if bounds is None:
        xs = [p[0] for p in path.pts] or [0]
        ys = [p[1] for p in path.pts] or [0]
        bounds = (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))
    e["bounds"] = [num(v) for v in bounds]
    e["tag"] = tag
    return e


def filled(path, colours, tag="?", stroke=None, bounds=None):
    """A solid fill in the light and dark colour, optionally with a hairline
    stroke in a light and dark colour."""
    styles = []
    for i in range(2):
        style = {"fill": ["f", colours[i]]}
        if stroke is not None:
            style["stroke"] = [stroke[i], 1]
        styles.append(style)
    return element(path, styles[0], styles[1], bounds, tag)


def separator(x0, y0, x1, y1):
    return element(line_path(x0, y0, x1, y1), {"fill": ["f", 0], "stroke": [SEPARATOR[0], 1]},
                   {"fill": ["f", 0], "stroke": [SEPARATOR[1], 1]}, tag="separator")


def shadow(path, radius, opacity, clip):
    """A blurred shadow of `path`, only inside `clip`; the same in both themes."""
    return element(path, {"fill": ["f", 0], "shadow": [radius, opacity, list(clip), SHADOW]}, tag="shadow")


# ---------------------------------------------------------------------------
# Text as outlines.

class OutlinePen(BasePen):
    """Collects a glyph's outline into a Path, mapping font units to canvas units."""

    def __init__(self, glyph_set, path, x, baseline, scale, squeeze):
        super().__init__(glyph_set)
        self.path, self.x, self.baseline, self.scale, self.squeeze = path, x, baseline, scale, squeeze

    def map(self, pt):
        return self.x + pt[0] * self.scale * self.squeeze, self.baseline - pt[1] * self.scale

    def _moveTo(self, pt):
        self.path.move(*self.map(pt))

    def _lineTo(self, pt):
        self.path.line(*self.map(pt))

    def _qCurveToOne(self, pt1, pt2):
        self.path.quad(*self.map(pt1), *self.map(pt2))

    def _curveToOne(self, pt1, pt2, pt3):
        self.path.cubic(*self.map(pt1), *self.map(pt2), *self.map(pt3))

    def _closePath(self):
        self.path.close()


def is_right_to_left(c):
    return 0x0590 <= ord(c) <= 0x08FF or 0xFB1D <= ord(c) <= 0xFEFC


def is_left_to_right(c):
    return c.isalnum() and not is_right_to_left(c)


def visual_runs(text):
    """The text of a right-to-left label as runs in drawing order (left to
    right), each with its direction: a run of Latin letters and digits (with
    the neutral characters between them) keeps its own order, everything else
    reads right to left. Enough for labels; not a full bidi algorithm."""
    kinds = ["L" if is_left_to_right(c) else "R" if is_right_to_left(c) else "N" for c in text]
    for i, kind in enumerate(kinds):
        if kind == "N":
            before = next((k for k in reversed(kinds[:i]) if k != "N"), "R")
            after = next((k for k in kinds[i + 1:] if k != "N"), "R")
            kinds[i] = "L" if before == after == "L" else "R"
    runs = []
    for c, kind in zip(text, kinds):
        if runs and runs[-1][1] == kind:
            runs[-1][0] += c
        else:
            runs.append([c, kind])
    return [(run, kind) for run, kind in reversed(runs)]


# A label may be squeezed and made smaller to fit its box, down to this share
# of its natural width; one that would need more is refused.
MOST_SHRINK = 0.45


class Typesetter:
    def __init__(self, font_path):
        # A collection (.ttc) gives its first face.
        self.font = TTFont(font_path, fontNumber=0) if font_path.endswith(".ttc") else TTFont(font_path)
        self.glyphs = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        self.upm = self.font["head"].unitsPerEm
        self.metrics = self.font["hmtx"].metrics
        self.order = self.font.getGlyphOrder()
        self.font_path = font_path
        self.shaper = None

    def names(self, text):
        missing = [c for c in text if ord(c) not in self.cmap]
        if missing:
            raise SystemExit(f"make_drawing.py: {os.path.basename(self.font_path)} has no glyph for {missing!r}")
        return [self.cmap[ord(c)] for c in text]

    def shaped(self, text):
        """Glyph names and advances (font units) in drawing order. Texts with
        right-to-left letters are shaped by HarfBuzz (joining forms, ligatures),
        run by run; other texts map characters to glyphs one by one."""
        if not any(is_right_to_left(c) for c in text):
            return [(n, self.metrics[n][0]) for n in self.names(text)]
        self.names(text)  # reports missing letters by name
        if self.shaper is None:
            import gi
            gi.require_version("HarfBuzz", "0.0")
            from gi.repository import HarfBuzz
            face = HarfBuzz.face_create(HarfBuzz.blob_create_from_file(self.font_path), 0)
            font = HarfBuzz.font_create(face)
            HarfBuzz.font_set_scale(font, self.upm, self.upm)
            self.shaper = (HarfBuzz, font)
        hb, font = self.shaper
        glyphs = []
        for run, kind in visual_runs(text):
            buffer = hb.buffer_create()
            hb.buffer_add_utf8(buffer, run.encode("utf-8"), 0, -1)
            hb.buffer_guess_segment_properties(buffer)
            hb.buffer_set_direction(buffer, hb.direction_t.RTL if kind == "R" else hb.direction_t.LTR)
            hb.shape(font, buffer, [])
            for info, position in zip(hb.buffer_get_glyph_infos(buffer), hb.buffer_get_glyph_positions(buffer)):
                glyphs.append((self.order[info.codepoint], position.x_advance))
        return glyphs

    def width(self, text, size, squeeze=1.0):
        return sum(advance for _, advance in self.shaped(text)) * size / self.upm * squeeze

    def text(self, text, x, baseline, size, align="left", max_width=None, tracking=0.0):
        """The outline of `text` in one path, its box and the size used:
        `x` is the left edge, the centre or the right edge by `align`; a text
        wider than `max_width` is squeezed (down to 70 %) and then made smaller."""
        squeeze = 1.0
        glyphs = self.shaped(text)
        width = self.width(text, size) + tracking * (len(glyphs) - 1)
        if max_width is not None and width * MOST_SHRINK > max_width:
            raise SystemExit(f"make_drawing.py: {text!r} needs {width:.1f} units and would be unreadable in {max_width:.1f}:"
                             " write a shorter label")
        if max_width is not None and width > max_width:
            squeeze = max(0.7, max_width / width)
            width = self.width(text, size, squeeze) + tracking * (len(glyphs) - 1)
            if width > max_width:
                size *= max_width / width
                width = max_width
        left = x if align == "left" else x - width / 2 if align == "centre" else x - width
        scale = size / self.upm
        path = Path()
        pen_x = left
        for name, advance in glyphs:
            self.glyphs[name].draw(OutlinePen(self.glyphs, path, pen_x, baseline, scale, squeeze))
            pen_x += advance * scale * squeeze + tracking
        cap = size * 0.73
        return path, (num(left), num(baseline - cap), num(width), num(cap)), size


def text_element(setter, text, x, baseline, size, colours, align="left", max_width=None, tracking=0.0):
    path, box, _ = setter.text(text, x, baseline, size, align, max_width, tracking)
    if isinstance(colours, int):
        return element(path, {"fill": ["f", colours]}, None, box, "text")
    return element(path, {"fill": ["f", colours[0]]}, {"fill": ["f", colours[1]]}, box, "text")


# ---------------------------------------------------------------------------
# The layers.

def normal_background():
    controls = (0, 0, 391, 380)
    strip = (391, 0, 62, 432)
    sketch = (453, 0, 336, 432)
    main_toolbar = (0, 380, 391, 30)
    banner = (0, 410, 391, 22)
    boxes = NORMAL_BOXES
    layer = [
        filled(rect_path(0, 0, 789, 432), CANVAS, "background", bounds=(0, 0, 789, 432)),
        filled(rect_path(*controls), CANVAS, "controls"),
        filled(rect_path(*sketch), SKETCH, "sketch"),
        filled(rect_path(*strip), STRIP, "strip"),
        filled(rounded_path(*GONIOMETER, 3), SCOPE, "goniometer"),
        filled(rect_path(*main_toolbar), MAIN_TOOLBAR, "toolbar"),
        filled(rect_path(*banner), BANNER, "banner"),
    ]
    for key in ("mid", "side", "width", "mono"):
        layer.append(filled(rounded_path(*boxes[key], PANEL_RADIUS), PANEL, "panel", stroke=PANEL_EDGE))
    # Header bands of the groups that carry an on/off switch.
    for key in ("mid", "side", "mono"):
        x, y, w, _ = boxes[key]
        layer.append(filled(rounded_path(x + 0.5, y + 0.5, w - 1, 31, 5.5, (True, True, False, False)), HEADER, "header"))
        layer.append(separator(x + 0.5, y + 32, x + w - 0.5, y + 32))
    # Between the gain and the tilt columns, and under the tilt rows.
    layer += [
        separator(97, 40, 97, 205), separator(294, 40, 294, 205),
        separator(100, 148, 192, 148), separator(198, 148, 290, 148),
        separator(249, 220, 249, 272), separator(103, 320, 103, 372), separator(287, 320, 287, 372),
        separator(8, 410, 383, 410),
    ]
    layer += meter_grooves()
    # The centre strip casts a soft shadow on both panes; the toolbar a short one on the controls.
    layer.append(shadow(rect_path(*strip), 4, 0.3, (381, 0, 10, 432)))
    layer.append(shadow(rect_path(*strip), 4, 0.3, (453, 0, 10, 432)))
    layer.append(shadow(rect_path(*main_toolbar), 1.5, 0.5, (0, 376, 391, 4)))
    # The lines between the panes look the same in both themes.
    for x in (391, 453):
        layer.append(element(line_path(x + 0.5, 0, x + 0.5, 432), {"fill": ["f", 0], "stroke": [DIVIDER, 1]}, tag="divider"))
    return layer


def advanced_background():
    pane = (453, 0, 336, 432)
    boxes = ADVANCED_BOXES
    layer = [filled(rect_path(*pane), ADVANCED, "background")]
    for key in ("io", "pan", "tilt"):
        layer.append(filled(rounded_path(*boxes[key], PANEL_RADIUS), PANEL, "panel", stroke=PANEL_EDGE))
    layer += [separator(621, 112, 621, 180), separator(621, 222, 621, 402), separator(456, 409.5, 786, 409.5)]
    return layer


def group_labels(setter, labels, language):
    """A right-to-left language reads a panel from its right edge: its group
    label moves to the mirror place in the panel (the trim label, which sits
    beside its controls rather than in a panel, stays)."""
    layer = []
    boxes = {**NORMAL_BOXES, **ADVANCED_BOXES}
    for key, (text, x, baseline, align) in labels.items():
        if language in translations.RIGHT_TO_LEFT and key in boxes:
            box_x, _, box_w, _ = boxes[key]
            x = RIGHT_TO_LEFT_GROUP_X.get(key, 2 * box_x + box_w - x)
            align = "right" if align == "left" else "left"
        text = translate(text, language)
        spacing = tracking(language, 0.6)
        path, _, _ = setter.text(text, x, baseline, 10, align, 150, spacing)
        dx, dy = move_inside_panel(path.pts, boxes.get(key))
        layer.append(text_element(setter, text, num(x + dx), num(baseline + dy), 10, GROUP_TEXT, align, max_width=150,
                                  tracking=spacing))
    return layer


# The mirror place of the mono group's label is taken by the listen switch
# (parameter 14, from x 361): the label ends before it.
RIGHT_TO_LEFT_GROUP_X = {"mono": 354}


def tracking(language, latin):
    """Letter spacing: Arabic letters join and CJK characters are evenly set
    already, so only the alphabetic scripts get the extra spacing."""
    return 0.0 if language in translations.RIGHT_TO_LEFT or language in translations.CJK else latin


SLIDERS = (1, 2, 5, 6, 9, 12, 19, 20, 22, 25)


# The gain sliders whose track carries the level meters. The visualiser panel
# draws the meters before the controls, so these sliders' plates leave the
# track open: two 8-pixel bars 4 pixels either side of the track's centre
# line, with 3 pixels to spare on each side. The groove the bars run in is
# part of the pane's background, under the panel.
METERED_SLIDERS = (1, 5)
METER_SLOT_HALF_WIDTH = 11


def meter_slot(index):
    """The open track of a metered slider, in the control's coordinates."""
    _, (fx, fy, fw, fh), _, _ = CONTROLS[index]
    centre = fx + fw / 2
    return (centre - METER_SLOT_HALF_WIDTH, fy, 2 * METER_SLOT_HALF_WIDTH, fh)


def meter_grooves():
    grooves = []
    for index in METERED_SLIDERS:
        (cx, cy, _, _), _, _, _ = CONTROLS[index]
        sx, sy, sw, sh = meter_slot(index)
        grooves.append(filled(rounded_path(cx + sx, cy + sy, sw, sh, 3), GROOVE, "groove", stroke=FACE_EDGE))
    return grooves


def parameter_background(index):
    """The control's face plate; sliders keep clear of their group box's edge."""
    _, (fx, fy, fw, fh), radius, _ = CONTROLS[index]
    inset = 3.5 if index in SLIDERS else 0.5
    x, y, w, h = fx + inset, fy + inset, fw - 2 * inset, fh - 2 * inset
    if index in METERED_SLIDERS:
        # The plate in two halves either side of the open track.
        sx, _, sw, _ = meter_slot(index)
        plate = rounded_path(x, y, sx - x, h, radius, (True, False, False, True))
        right = rounded_path(sx + sw, y, x + w - sx - sw, h, radius, (False, True, True, False))
        plate.pts += right.pts
        plate.verbs += right.verbs
    else:
        plate = rounded_path(x, y, w, h, radius)
    return [filled(plate, FACE, "face", stroke=FACE_EDGE, bounds=(fx, fy, fw, fh))]


def parameter_label(setter, index, language):
    if index not in PARAMETER_LABELS:
        return []
    (cx, cy, _, _), _, _, (ax, ay) = CONTROLS[index]
    text = translate(PARAMETER_LABELS[index], language)
    spacing = tracking(language, 0.3)
    path, _, _ = setter.text(text, ax, ay, 7.5, "right", ax - 2, spacing)
    # The labels sit on a line (their panel's edge or a separator): letters
    # that reach below it (Arabic mostly) would be cut by it, so such a label
    # is lifted by their depth. At the panel's edge, a letter that reaches
    # past the edge's inner side (at the right edge or in a rounded corner)
    # would run into the outline and read as cut off: the label moves inside
    # by as much.
    lift = min(0.0, ay + 0.5 - max((y for _, y in path.pts), default=ay))
    points = [[x + cx, y + cy + lift] for x, y in path.pts]
    dx, dy = move_inside_panel(points, panel_holding(cx + ax, cy + ay - 1))
    return [text_element(setter, text, num(ax + dx), num(ay + lift + dy), 7.5, LABEL_TEXT, "right", max_width=ax - 2,
                         tracking=spacing)]


# How far a label's letters keep from the inner side of its panel's outline:
# along the sides a unit and a half, which still shows as a gap at 80 %;
# along the bottom none (English capitals end on that line).
LABEL_SIDE_CLEARANCE = 1.5


def panel_holding(x, y):
    """The panel box (x, y, width, height) that holds the point, or None."""
    for box in list(NORMAL_BOXES.values()) + list(ADVANCED_BOXES.values()):
        bx, by, bw, bh = box
        if bx <= x <= bx + bw and by <= y <= by + bh:
            return box
    return None


def inside_limits(box, y):
    """The leftmost and rightmost x a label's letter may reach at height y in
    the panel box: the inner side of the outline (a hairline on the edge),
    less the side clearance, following the rounded corners; None above or
    below the inner side."""
    bx, by, bw, bh = box
    if y < by + 0.5 or y > by + bh - 0.5:
        return None
    inner = PANEL_RADIUS - 0.5
    # How far above the top corners' centres or below the bottom ones' y lies.
    depth = max(by + PANEL_RADIUS - y, y - (by + bh - PANEL_RADIUS), 0.0)
    cut = inner - math.sqrt(max(0.0, inner * inner - depth * depth))
    return bx + 0.5 + cut + LABEL_SIDE_CLEARANCE, bx + bw - 0.5 - cut - LABEL_SIDE_CLEARANCE


def move_inside_panel(points, box):
    """The shift (dx, dy) that brings every point inside the panel box's
    limits: up first, until the lowest point is on the inner side of the
    bottom edge, then sideways. No shift outside a panel."""
    if box is None or not points:
        return 0.0, 0.0
    bottom = box[1] + box[3] - 0.5
    dy = min(0.0, bottom - max(y for _, y in points))
    dx = 0.0
    for x, y in points:
        limits = inside_limits(box, y + dy)
        if limits is None:
            continue
        if x + dx > limits[1]:
            dx = limits[1] - x
    for x, y in points:
        limits = inside_limits(box, y + dy)
        if limits is not None and x + dx < limits[0]:
            dx = limits[0] - x
    return dx, dy


def value_art(setter, text, size=11, max_width=None, colours=VALUE_TEXT):
    """Value art starts at its own top-left corner: the controls centre it."""
    path, box, used = setter.text(text, 0, 0, size, "left", max_width)
    cap = used * 0.73
    shifted = Path()
    shifted.verbs = path.verbs
    shifted.pts = [[num(x), num(y + cap)] for x, y in path.pts]
    if isinstance(colours, int):
        return [element(shifted, {"fill": ["f", colours]}, None, (0, 0, box[2], num(cap)), "value")]
    return [element(shifted, {"fill": ["f", colours[0]]}, {"fill": ["f", colours[1]]}, (0, 0, box[2], num(cap)), "value")]


def value_colours(index, value):
    return FILLED_TEXT[index] if value in FILLED_VALUES.get(index, ()) else VALUE_TEXT


def face_width(index):
    return CONTROLS[index][1][2] - 8


def build(setters):
    """`setters`: the Latin (and Arabic) typesetter and the CJK one."""
    latin, cjk = setters

    def setter_for(language):
        return cjk if language in translations.CJK else latin

    drawing = {key: None for key in TOP_LEVEL_KEYS}
    i18n = {"clump-labels": {}, "clump-labels-adv": {}, "param-labels": {}, "param-string-translations": {},
            "hud-controls": {}}

    def per_language(make):
        return {language: make(language) for language in LANGUAGES}

    def split(table):
        english = {"en": table["en"]}
        rest = {language: layer for language, layer in table.items() if language != "en"}
        return english, rest

    drawing["bg"] = normal_background()
    drawing["bg-adv"] = advanced_background()
    drawing["clump-labels"], i18n["clump-labels"] = split(per_language(lambda l: group_labels(setter_for(l), GROUP_LABELS, l)))
    drawing["clump-labels-adv"], i18n["clump-labels-adv"] = split(
        per_language(lambda l: group_labels(setter_for(l), ADVANCED_GROUP_LABELS, l)))

    drawing["param-bgs"] = {str(i): parameter_background(i) for i in sorted(CONTROLS)}
    drawing["param-labels"], i18n["param-labels"] = {}, {}
    for i in sorted(CONTROLS):
        drawing["param-labels"][str(i)], rest = split(per_language(lambda l: parameter_label(setter_for(l), i, l)))
        if any(rest.values()):
            i18n["param-labels"][str(i)] = rest

    drawing["param-string-translations"] = {}
    for i, values in sorted(VALUE_LABELS.items()):
        english, translated = {}, {}
        for v, text in enumerate(values):
            english[str(v)], translated[str(v)] = split(
                per_language(lambda l: value_art(setter_for(l), translate(text, l), 11, face_width(i), value_colours(i, v))))
        drawing["param-string-translations"][str(i)] = english
        i18n["param-string-translations"][str(i)] = translated

    drawing["hud-controls"] = {}
    for cell, values in enumerate(HUD_LABELS):
        english, translated = {}, {}
        for v, text in enumerate(values):
            english[str(v)], translated[str(v)] = split(per_language(lambda l: value_art(setter_for(l), translate(text, l), 8, 20, HUD_TEXT)))
        drawing["hud-controls"][str(cell)] = english
        i18n["hud-controls"][str(cell)] = translated

    i18n["texts"] = {english: dict(texts) for english, texts in translations.TEXTS.items()}

    drawing["flags"] = {"arm": []}
    drawing["md5"] = ""
    drawing["md5"] = hashlib.md5(compact(drawing).encode("utf-8")).hexdigest()
    return drawing, i18n


def compact(document):
    return json.dumps(document, separators=(",", ":"), ensure_ascii=False, sort_keys=True)


def write_gzip(path, name, text):
    with open(path + ".tmp", "wb") as raw:
        with gzip.GzipFile(filename=name, mode="wb", fileobj=raw, compresslevel=9, mtime=0) as z:
            z.write(text.encode("utf-8"))
    os.replace(path + ".tmp", path)


def main(argv):
    if len(argv) not in (5, 6):
        sys.stderr.write("usage: make_drawing.py <font.ttf> <cjk-font.ttf> <NXDrawing.json.gz> <0047_i18n.gz> [<NXDrawing.json>]\n")
        return 2
    translations.check()
    drawing, i18n = build((Typesetter(argv[1]), Typesetter(argv[2])))
    assert all(key in drawing for key in TOP_LEVEL_KEYS)
    write_gzip(argv[3], "NXDrawing.json", compact(drawing))
    write_gzip(argv[4], "0047_i18n.json", compact(i18n))
    if len(argv) == 6:
        with open(argv[5], "w", encoding="utf-8") as out:
            json.dump(drawing, out, indent=1, ensure_ascii=False, sort_keys=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
