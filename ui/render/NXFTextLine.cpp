/*
 * Shapes runs end to end on one baseline, then draws them as a single block placed by their joined
 * bounds. addRun takes the line's width as the next pen position, so runs must be added in
 * left-to-right order. draw returns early until ready is set.
 */
#include "ui/render/NXFTextLine.h"

#include "platform/skia/SkCanvas.h"
#include "ui/render/NXFShapedText.h"
#include "ui/render/UnitToByte.h"

#include <cmath>

namespace juce
{
float addRun (NXFTextLine& line, const std::string& text, const NXFTextStyle& style)
{
    NXFTextRun run;
    shapeTextBlob (run, text, style, { line.width, 0.0f });
    line.width += run.bounds.width();
    line.runs.push_back (std::move (run));
    return line.width;
}

void NXFTextLine::draw (SkCanvas* canvas, SkPoint origin, float boxWidth, float boxHeight, float scale) const
{
    if (! ready.load() || canvas == nullptr)
        return;

    SkRect joined = SkRect::MakeEmpty();
    bool first = true;
    for (const auto& run : runs)
    {
        // Starting from the first run's bounds keeps the point (0, 0) out of the union.
        if (first)
            joined = run.bounds;
        else
            joined = SkRect::MakeLTRB (std::fmin (joined.fLeft, run.bounds.fLeft), std::fmin (joined.fTop, run.bounds.fTop),
                                       std::fmax (joined.fRight, run.bounds.fRight), std::fmax (joined.fBottom, run.bounds.fBottom));
        first = false;
    }

    const auto left = joined.fLeft, top = joined.fTop, joinedWidth = joined.width(), joinedHeight = joined.height();
    // x is where unscaled zero lands, so left is scaled too: with origin 0, box 100, scale 2 and
    // bounds 0 to 30, centring gives 20 and right alignment 40.
    float x = origin.fX + boxWidth / 2.0f - (left + joinedWidth / 2.0f) * scale;
    if (alignment == 1)
        x = origin.fX - left * scale;
    else if (alignment == 2)
        x = origin.fX + boxWidth - (left + joinedWidth) * scale;
    const float y = origin.fY + boxHeight / 2.0f - (top + joinedHeight / 2.0f) * scale;

    canvas->save();
    canvas->translate (x, y);
    canvas->scale (scale, scale);
    // A single layer fades the whole line at once, so overlapping parts don't show through each
    // other.
    const bool layered = opacity != 1.0f;
    if (layered)
        canvas->saveLayerAlpha (nullptr, unitToByte (opacity));
    for (const auto& run : runs)
        drawShapedTextLine (run, canvas, { 0.0f, 0.0f }, {}, {});
    if (layered)
        canvas->restore();
    canvas->restore();
}
} // namespace juce
