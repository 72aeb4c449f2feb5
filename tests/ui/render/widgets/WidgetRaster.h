#pragma once

// Widgets painted as the render thread paints them, into a dark raster (their
// texts are light), so tests can say where a painter drew.

#include "tests/ui/render/text/InkRaster.h"
#include "ui/render/NXFSkiaComponent.h"

#include <memory>

namespace widget_test
{
using ink_test::InkBox;
using ink_test::InkRaster;

constexpr std::uint32_t darkBackground = 0xFF000000u;

/** Runs `component`'s painter on the raster's canvas for a component of its
    current bounds, at the raster's origin. */
inline void paintWidget (InkRaster& raster, juce::NXFSkiaComponent& component)
{
    auto& scaffold = *component.scaffold;
    scaffold.bounds = { component.getX(), component.getY(), component.getWidth(), component.getHeight() };
    if (const auto painter = std::atomic_load (&scaffold.painter))
        painter->paint (raster.canvas);
}

inline float centreX (const InkBox& box)
{
    return 0.5f * static_cast<float> (box.left + box.right);
}

inline float centreY (const InkBox& box)
{
    return 0.5f * static_cast<float> (box.top + box.bottom);
}
} // namespace widget_test
