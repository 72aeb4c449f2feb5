#pragma once

// Reads the four level-meter bars off a picture of the editor. Each bar runs
// up from the bottom of its gain slider's track, in the open groove the
// slider's plate leaves for it; the groove's own colour, read in the same row
// beside the bars, tells bar from empty track. A bar that reaches the
// slider's thumb ends, on screen, where the thumb begins: keep the thumb
// above the levels a test reads.

#include "product/ParameterTable.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace MeterBarPixels
{
enum class Channel
{
    mid,
    side
};

enum class Stage
{
    beforeProcessing,
    afterProcessing
};

struct Bar
{
    bool empty = true;
    float top = 0.0f;    ///< canvas units
    float length = 0.0f; ///< canvas units, up from the bottom of the track
    juce::Colour colour; ///< a pixel halfway up the bar, as composited
};

/** Where a bar is drawn, in canvas units. */
struct Column
{
    float centreX = 0.0f;  ///< the bar's centre line
    float grooveX = 0.0f;  ///< empty track beside the bars, on the bar's side
    float trackTop = 0.0f;
    float trackBottom = 0.0f;
};

inline constexpr float barWidth = 8.0f;
inline constexpr float barOffset = 4.0f; // either side of the track's centre line

inline Column columnOf (Channel channel, Stage stage)
{
    const auto& d = kParameterDescriptors.at (channel == Channel::mid ? 1 : 5);
    const float centre = d.bounds.x + d.faceBounds.x + d.faceBounds.width / 2.0f;
    const float direction = stage == Stage::beforeProcessing ? -1.0f : 1.0f;
    Column c;
    c.centreX = centre + direction * barOffset;
    // Past the bars' outer edge, short of the groove's rim.
    c.grooveX = centre + direction * (barOffset + barWidth / 2.0f + 1.5f);
    c.trackTop = d.bounds.y + d.faceBounds.y;
    c.trackBottom = c.trackTop + d.faceBounds.height;
    return c;
}

inline int colourDistance (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()) });
}

/** The bar of one meter in a picture of the editor drawn at `scale` device
    pixels per canvas unit. The two rows at the track's bottom edge are left
    out, so a bar shorter than two canvas units reads as empty. */
inline Bar readBar (const juce::Image& picture, float scale, Channel channel, Stage stage)
{
    constexpr int threshold = 12;
    const Column c = columnOf (channel, stage);
    const int barX = static_cast<int> (std::floor (c.centreX * scale));
    const int grooveX = static_cast<int> (std::floor (c.grooveX * scale));
    const int bottomRow = static_cast<int> (std::floor ((c.trackBottom - 2.0f) * scale));
    const int topRow = static_cast<int> (std::floor (c.trackTop * scale));

    int row = bottomRow;
    while (row >= topRow && colourDistance (picture.getPixelAt (barX, row), picture.getPixelAt (grooveX, row)) > threshold)
        --row;

    Bar bar;
    if (row == bottomRow)
        return bar;
    bar.empty = false;
    bar.top = static_cast<float> (row + 1) / scale;
    bar.length = c.trackBottom - bar.top;
    bar.colour = picture.getPixelAt (barX, (row + 1 + bottomRow) / 2);
    return bar;
}
} // namespace MeterBarPixels
