#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class SkCanvas;

namespace juce
{
/** Message thread: runs a Skia drawing into a JUCE Graphics, for what JUCE
    paints itself (popup menu items, tooltips). `draw` gets a canvas over a
    cleared ARGB image of `area`'s size in the context's physical pixels,
    scaled so that it draws in `area`'s units from (0, 0); the image is then
    drawn into `area` with low resampling quality (which stays set in g's
    current state). An empty area draws nothing and does not call `draw`.

    JUCE's ARGB images keep premultiplied pixels as blue, green, red, alpha
    bytes, so the canvas draws in BGRA order over the image's own memory;
    textures (the render pipeline) are RGBA. Allocates the image. */
void drawSkiaIntoGraphics (Graphics& g, const std::function<void (SkCanvas*)>& draw, Rectangle<float> area);
} // namespace juce
