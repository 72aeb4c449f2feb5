#pragma once

#include "platform/skia/SkPoint.h"
#include "ui/render/NXFTextRun.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class SkCanvas;

namespace juce
{
/** A line of styled text made of shaped runs set side by side, drawn scaled
    and aligned in a box. The parameter controls' painters and the text button
    keep their texts as lines (their TextLine); owners hold each line through
    a unique pointer.

    Threading: built on the message thread with `ready` false, then `ready`
    is set and the render thread only reads it. */
struct NXFTextLine
{
    /** Draws nothing unless `ready`. Scales by `scale` and places the joined
        bounds of the runs in the box at `origin`, boxWidth by boxHeight: left for
        alignment 1, right for 2, centred otherwise, and always centred
        vertically; an opacity other than exactly 1 draws through a layer. */
    void draw (SkCanvas* canvas, SkPoint origin, float boxWidth, float boxHeight, float scale) const;

    std::atomic<bool> ready { false };
    float opacity = 1.0f;
    float width = 0.0f;                  // the accumulated advance of the runs
    std::vector<NXFTextRun> runs;
    std::int32_t alignment = 0;          // 1 left, 2 right, any other value centred
};

/** Appends `text` in `style` as a new run shaped to start where the line's
    last run ended, and returns the line's accumulated advance. Allocates;
    allocation failures propagate. */
float addRun (NXFTextLine& line, const std::string& text, const NXFTextStyle& style);
} // namespace juce
