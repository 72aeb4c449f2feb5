#pragma once

#include "platform/skia/SkPoint.h"
#include "platform/skia/SkRect.h"
#include "platform/skia/SkShaper.h"
#include "ui/render/NXFTextRun.h"

#include <cstdint>
#include <string>
#include <vector>

class SkCanvas;

namespace juce
{
/** Single lines of text: shaped once into a run (HarfBuzz through the
    shaper, with bidi, script, language and font fallback), then drawn at a
    baseline any number of times. Multi-line and mixed-style text is a
    paragraph (NXFParagraph) instead.

    Threading: any thread; a run is written by one thread and then only read. */

/** Shapes `text` in `style` into the run's blob. The run's bounds become the
    box from the largest cap height of the line's fonts down to the baseline,
    as wide as the pen advance, placed at `origin` (the baseline's start).
    Every face but id 5 shapes with tabular figures and kerning; id 5 with
    stylistic set 1. A text that cannot be shaped (an iterator the shaper
    needs could not be made, which is reported on standard output) leaves no
    blob and an empty box at the origin. Allocates. */
void shapeTextBlob (NXFTextRun& run, const std::string& text, const NXFTextStyle& style, SkPoint origin);

/** The OpenType features a line in `fontId` is shaped with: stylistic set 1
    over its first 100 bytes for id 5; tabular figures over the first 100
    bytes and kerning over the first 1000 for every other id. */
std::vector<SkShaper::Feature> shapingFeatures (std::int32_t fontId);

/** Draws a shaped run and returns its box moved to where it was drawn. With
    a non-empty box (boxMin to boxMax) the run is first placed in it: left,
    right or centred by its style's alignment (0, 2, other) and centred
    vertically on its bounds; with an empty box it is drawn at `position`
    unchanged. The blob goes to (position + bounds left, position + bounds
    bottom): first its outline when the style has one, then the fill. */
SkRect drawShapedTextLine (const NXFTextRun& run, SkCanvas* canvas, SkPoint position, SkPoint boxMin, SkPoint boxMax);

/** Shapes and draws one line of `text` (UTF-8; null draws nothing) in the
    box (left, top, right, bottom): horizontally by the style's alignment;
    vertically with the baseline on the bottom edge for `verticalAlignment`
    2, else with the cap-height box centred (baseline at top + h/2 + cap
    height/2). Allocates. */
void drawTextLine (SkCanvas* canvas, const char* text, const NXFTextStyle& style, int verticalAlignment, float left, float top,
                   float right, float bottom);
} // namespace juce
