#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
/** The one-character symbol that the embedded numbers face (font ids 3 to 5)
    draws for a unit text, or the unit unchanged when it has none. Variants 1
    and 2 are the narrower and narrowest designs of the seven metric units;
    every other variant value is variant 0. Exact, case-sensitive match.

    Threading: any thread (also the visualisers' drawing on the render thread). */
String getUnitGlyph (const String& unit, int variant);

/** The text between typographic double quotes: “text”. */
String addTypographicQuotes (const String& text);

/** The scale at which a snapshot image of the component covers whole
    physical pixels of the display it is on: ⌈width on the native window ×
    the display's scale⌉ / width, the display being the one that holds most
    of the component (the later one on a tie). 0 for a null component, one
    without a native window, or when no display is found. The component must
    have a non-zero width. Message thread. */
float getSnapshotScale (Component* component);
} // namespace juce
