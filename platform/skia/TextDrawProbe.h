#pragma once

#include "SkMatrix.h"
#include "SkRect.h"

class SkTextBlob;

/** Where drawn text lands, for the tests that check a layout for texts that
    run into each other or past their place. While a probe is installed,
    SkCanvas::drawTextBlob tells it of every blob it is about to draw: the
    blob, the bounds of its glyph outlines (its ink) where it is drawn, the
    canvas's transform from there to its device pixels, and the bounds of the
    canvas's clip in device pixels.

    Not part of Skia's interface: nothing in the product installs a probe, and
    without one a text draw pays one atomic load.

    Threading: install and remove a probe while nothing draws text; the probe
    hears of each draw on the thread drawing it, so one that several threads
    draw through guards itself. */
class TextDrawProbe
{
public:
    struct Drawn
    {
        const SkTextBlob* blob = nullptr;
        SkRect ink {};        // the glyph outlines' bounds, in the canvas's local coordinates
        SkMatrix toDevice;    // the canvas's transform
        SkIRect clip {};      // the pixels the clip lets through, in device pixels
    };

    virtual ~TextDrawProbe() = default;
    virtual void textDrawn (const Drawn& drawn) = 0;

    /** Makes `probe` (or none, for nullptr) the one that hears of text draws. */
    static void install (TextDrawProbe* probe) noexcept;
    static TextDrawProbe* installed() noexcept;
};
