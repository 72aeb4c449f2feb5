#pragma once

#include "platform/skia/SkFont.h"
#include "platform/skia/SkFontArguments.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace juce
{
/** How a text is drawn: its face (a font id, 0..13), size, fill colour,
    horizontal alignment in a box and an optional outline drawn under the
    fill. Every painter, paragraph run and shaped text line takes one.

    A small value: copies share the typeface, so styles travel to the render
    thread inside painter data. Construct on any thread. */
struct NXFTextStyle
{
    /** An axis tag with a value, for styles that move the face's variation axes. */
    using AxisCoordinate = SkFontArguments::VariationPosition::Coordinate;

    NXFTextStyle() : NXFTextStyle (0, 0xFF111111u, 1, 0xFF111111u, 0, 24.0f) {}

    /** Looks up the font id's typeface; with `extraAxes`, a clone of it at those
        axis values (the others keep the face's). The font has subpixel
        anti-aliased edges, no hinting and subpixel positioning. */
    NXFTextStyle (std::int32_t fontId, std::uint32_t colour, std::int32_t alignment, std::uint32_t outlineColour,
                  std::int32_t outlineWidth, float size, const std::vector<AxisCoordinate>& extraAxes = {});

    std::int32_t fontId = 0;
    SkFont font;
    float size = 24.0f;
    std::uint32_t colour = 0xFF111111u;      // 0xAARRGGBB, not premultiplied
    std::int32_t alignment = 1;              // 0 left, 1 centre, 2 right
    std::uint32_t outlineColour = 0xFF111111u;
    std::int32_t outlineWidth = 0;           // stroke width; 0 draws no outline
};
} // namespace juce
