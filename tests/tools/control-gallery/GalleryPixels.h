#pragma once

#include "product/ControlFields.h"
#include "product/ParameterTable.h"
#include "tools/control-gallery/ControlGallery.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cmath>
#include <cstdlib>

/** The pixel checks of the gallery's pictures, on one control of a state's
    canvas whose origin is at `origin` in the picture: the raster sheets and
    the window's OpenGL frame are read the same way. */
namespace GalleryPixels
{
inline int distance (juce::Colour a, std::array<float, 3> rgb)
{
    return std::abs (a.getRed() - static_cast<int> (std::lround (rgb[0] * 255.0f)))
           + std::abs (a.getGreen() - static_cast<int> (std::lround (rgb[1] * 255.0f)))
           + std::abs (a.getBlue() - static_cast<int> (std::lround (rgb[2] * 255.0f)));
}

inline int distance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

/** How near the top-left hover mark's vertical arm, a few pixels below its
    corner, comes to the accent colour: in the hovered picture, and at the same
    pixel in the plain one. */
struct MarkDistance
{
    int hovered = 1 << 30, plain = 0;
};

inline MarkDistance hoverMarkDistance (const juce::Image& plain, juce::Point<int> plainOrigin, const juce::Image& hovered,
                                       juce::Point<int> hoveredOrigin, std::uint32_t index, std::int32_t theme)
{
    const ParameterDescriptor& d = kParameterDescriptors.at (index);
    const Rect m = ControlFields::markerArea (d);
    const auto accent = ControlFields::accentColour (d, theme);
    const int x = static_cast<int> (d.bounds.x + m.x), y = static_cast<int> (d.bounds.y + m.y) + 3;
    MarkDistance result;
    for (int dx = -1; dx <= 0; ++dx)
    {
        const int near = distance (hovered.getPixelAt (hoveredOrigin.x + x + dx, hoveredOrigin.y + y), accent);
        if (near < result.hovered)
        {
            result.hovered = near;
            result.plain = distance (plain.getPixelAt (plainOrigin.x + x + dx, plainOrigin.y + y), accent);
        }
    }
    return result;
}

/** Pixels that differ between two pictures of one control, in the 3-pixel
    bands along its left and right edges and inside, 8 pixels clear of them. */
struct BandChanges
{
    int left = 0, right = 0, middle = 0;
};

inline BandChanges bandChanges (const juce::Image& a, juce::Point<int> aOrigin, const juce::Image& b, juce::Point<int> bOrigin,
                                std::uint32_t index)
{
    const Rect& bounds = kParameterDescriptors.at (index).bounds;
    const int x0 = static_cast<int> (bounds.x), y0 = static_cast<int> (bounds.y);
    const int w = static_cast<int> (bounds.width), h = static_cast<int> (bounds.height);
    const auto differs = [&] (int x, int y) {
        return a.getPixelAt (aOrigin.x + x, aOrigin.y + y) != b.getPixelAt (bOrigin.x + x, bOrigin.y + y) ? 1 : 0;
    };
    BandChanges changes;
    for (int y = y0 + 8; y < y0 + h - 8; ++y)
    {
        for (int x = x0; x < x0 + 3; ++x)
            changes.left += differs (x, y);
        for (int x = x0 + w - 3; x < x0 + w; ++x)
            changes.right += differs (x, y);
        for (int x = x0 + 8; x < x0 + w - 8; ++x)
            changes.middle += differs (x, y);
    }
    return changes;
}

/** How far the pixels of a control stand out from the gallery's background, summed. */
inline long long ink (const juce::Image& image, juce::Point<int> origin, std::uint32_t index, std::int32_t theme)
{
    const Rect& bounds = kParameterDescriptors.at (index).bounds;
    const juce::Colour background (ControlGallery::backgroundColour (theme));
    const int x0 = origin.x + static_cast<int> (bounds.x), y0 = origin.y + static_cast<int> (bounds.y);
    long long sum = 0;
    for (int y = y0; y < y0 + static_cast<int> (bounds.height); ++y)
        for (int x = x0; x < x0 + static_cast<int> (bounds.width); ++x)
            sum += distance (image.getPixelAt (x, y), background);
    return sum;
}
} // namespace GalleryPixels
