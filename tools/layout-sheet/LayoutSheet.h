#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace juce
{
/** The editor's static artwork as a person would see it behind the controls:
    both panes (normal on top, advanced below) of the 789 by 432 canvas, each
    drawn by a layout component for `language` and `theme`, with every
    control's background, label and current value art from the drawing
    description at its place (default values; the HUD cells at their first
    value). `scale` physical pixels per canvas unit. Message thread; needs
    JUCE's GUI set up. Allocates. */
Image drawLayoutSheet (std::int32_t language, std::int32_t theme, float scale);
} // namespace juce
