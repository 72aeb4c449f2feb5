#pragma once

#include "ui/render/NXFColorPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

namespace juce
{
/** The plug-in's one JUCE look-and-feel. So far it holds the colour palette
    and theme that every component's colour look-up falls back to; JUCE's
    colour table of the look-and-feel is kept equal to the palette.

    Threading: construction, setTheme and JUCE's colour table on the message
    thread; `palette` colours and `theme` are read from any thread. */
class NXFLookAndFeel : public LookAndFeel_V4
{
public:
    /** Installs the base list and the light theme list: 23 ids, theme 2. */
    NXFLookAndFeel();
    ~NXFLookAndFeel() override;

    /** Without a theme the base list (colours no theme changes); with one the
        theme list, dark for 1 and light for every other value. */
    static std::vector<NXFColorPalette::Entry> buildPalette (std::optional<std::int32_t> themeValue);

    /** Stores the theme and the theme list's colours into `palette` (ids
        outside it are skipped) and JUCE's colour table. Repaints nothing. */
    void setTheme (std::int32_t themeValue);

    /** The opaque accent colour of a parameter's control in the current
        theme: the descriptor's dark colour in theme 1, its light colour in
        every other. Throws std::out_of_range ("array::at") for an index
        outside 0..32. Parameter controls call it through their look-and-feel
        interface with their own index. */
    std::uint32_t getControlColour (std::int32_t parameterIndex) const;

    /** A colour component as a byte: 0 at or below 0 (and for NaN), 255 at or
        above 1, else the nearest byte with halves to even. */
    static std::uint8_t colourComponentToByte (float component) noexcept;

    std::atomic<std::int32_t> theme { 0 };
    std::atomic<std::int32_t> uiScalePercent { 0 };
    NXFColorPalette palette;

private:
    void copyPaletteIntoColourTable();
};
} // namespace juce
