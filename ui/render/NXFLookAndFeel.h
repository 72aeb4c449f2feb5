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

    std::atomic<std::int32_t> theme { 0 };
    std::atomic<std::int32_t> uiScalePercent { 0 };
    NXFColorPalette palette;

private:
    void copyPaletteIntoColourTable();
};
} // namespace juce
