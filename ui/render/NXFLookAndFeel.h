#pragma once

#include "ui/render/NXFColorPalette.h"
#include "ui/render/NXFControlLookAndFeelMethods.h"
#include "ui/render/NXFParagraph.h"
#include "ui/render/NXFTextStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

class SkCanvas;
struct ParameterDescriptor;

namespace juce
{
/** What a laid-out paragraph is cached under: the text and the style's font
    id, size, colour and alignment (outline and SkFont play no part). Texts
    order byte-wise, a shorter text before a longer one with its prefix. */
struct ParagraphKey
{
    std::string text; // UTF-8
    NXFTextStyle style;

    bool operator< (const ParagraphKey& other) const;
};

/** A small store of paragraphs laid out at width 300, so that repainting an
    open menu or tooltip shapes nothing. When full, the entry inserted first
    goes, however recently it was used.

    Threading: message thread only; no lock. Allocates on a miss. */
class ParagraphCache
{
public:
    explicit ParagraphCache (std::int32_t capacityToUse) : capacity (capacityToUse) {}

    /** The paragraph of (text, style), made and laid out on a miss. The
        reference stays valid until the entry is evicted. */
    NXFParagraph& get (const std::string& text, const NXFTextStyle& style);

    /** get with the plain text style: font id 0, size 14, left-aligned,
        outline 0xFF111111 of width 0. */
    NXFParagraph& get (const std::string& text, std::uint32_t colour);

    std::int32_t capacity;
    std::deque<ParagraphKey> order; // insertion order, oldest first
    std::map<ParagraphKey, NXFParagraph> entries;
};

/** The plug-in's one JUCE look-and-feel, JUCE's default while it lives. It
    holds the colour palette and theme that every component's colour look-up
    falls back to (JUCE's colour table of the look-and-feel is kept equal to
    the palette), and draws what JUCE paints itself (tooltips, popup menu
    items) with Skia, measured from cached paragraphs, with the symbol font's
    glyphs for menu icons, ticks and sub-menu arrows. It also gives the
    parameter controls their colour in the current theme.

    Threading: construction, setTheme, JUCE's colour table, the drawing and
    measuring and the paragraph caches on the message thread; `palette`
    colours, `theme` and `uiScalePercent` are read from any thread, and so is
    getControlColour. */
class NXFLookAndFeel : public LookAndFeel_V4, public NXFControlLookAndFeelMethods
{
public:
    /** Installs the base list and the light theme list: 23 ids, theme 2. */
    NXFLookAndFeel();
    ~NXFLookAndFeel() override;

    /** JUCE's font of the button height × 0.7, limited to 0.1 .. 10000. */
    Font getTextButtonFont (TextButton&, int buttonHeight) override;

    /** drawPopupItem for an ordinary item, through a Skia image of the clip bounds. */
    void drawPopupMenuItemWithOptions (Graphics&, const Rectangle<int>& area, bool isHighlighted, const PopupMenu::Item& item,
                                       const PopupMenu::Options&) override;

    /** getIdealPopupItemSize for an ordinary item; JUCE's standard height is not used. */
    void getIdealPopupMenuItemSizeWithOptions (const String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth,
                                               int& idealHeight, const PopupMenu::Options&) override;

    /** The tip's text size plus a margin, below and right of the screen
        position (clamped into the parent area divided by the UI scale), or
        above and left of it where it would pass the area's right or bottom
        edge. A UI scale of 0 or less counts as 100 %. */
    Rectangle<int> getTooltipBounds (const String& tipText, Point<int> screenPos, Rectangle<int> parentArea) override;

    /** The tooltip's background and its text at (5, 1), with Skia. */
    void drawTooltip (Graphics&, const String& text, int width, int height) override;

    /** The size a menu item asks for: 50 × 8 for a separator; otherwise its
        text's longest line + 34 plus 30 with an icon (else the options'
        minimum width), and its text height + 4 (+ 7 for a header). */
    void getIdealPopupItemSize (const String& text, bool isSeparator, const PopupMenu::Options& options, bool isHeader,
                                int& idealWidth, int& idealHeight);

    /** Draws one menu item into `area` of the canvas: a separator line, or the
        highlight, tick, sub-menu arrow, icon and text. The options are not read. */
    void drawPopupItem (SkCanvas* canvas, Rectangle<int> area, bool isHighlighted, const PopupMenu::Item& item,
                        const PopupMenu::Options& options, bool isHeader);

    /** The symbol font glyph (UTF-8) shown beside a menu item of this text;
        empty for headers and for texts without one. */
    static std::string getMenuItemGlyph (const std::string& text, bool isHeader);

    /** Draws a short string of the symbol font (font id 3) centred in the box
        from (x0, y0) to (x1, y1), its cap height centred vertically. */
    static void drawGlyphText (SkCanvas* canvas, const std::string& text, std::uint32_t colour, float x0, float y0, float x1,
                               float y1, float size);

    /** Without a theme the base list (colours no theme changes); with one the
        theme list, dark for 1 and light for every other value. */
    static std::vector<NXFColorPalette::Entry> buildPalette (std::optional<std::int32_t> themeValue);

    /** Stores the theme and the theme list's colours into `palette` (ids
        outside it are skipped) and JUCE's colour table. Repaints nothing. */
    void setTheme (std::int32_t themeValue);

    /** The opaque colour of a parameter control in the current theme: its
        parameter's dark colour in theme 1, the light one in any other, as
        controlColourOf converts it. Throws std::out_of_range ("array::at")
        for a control whose parameter index is above 32; allocates nothing
        otherwise. */
    std::uint32_t getControlColour (NXFControl& control) override;

    /** A descriptor's colour for a theme (the dark triple for 1, the light
        one for every other value) as opaque 0xFFRRGGBB, each component made a
        byte by componentToByte. */
    static std::uint32_t controlColourOf (const ParameterDescriptor& descriptor, std::int32_t themeValue) noexcept;

    /** A colour component as a byte: 0 at or below 0 (and for NaN), 255 at or
        above 1, else the nearest byte with halves to even (0.5 gives 128).
        The faces' own accent (accentArgb) rounds halves away from zero; no
        component of the parameter table falls on a half, so both agree on it. */
    static std::uint8_t componentToByte (float component) noexcept;

    std::atomic<std::int32_t> theme { 0 };
    std::atomic<std::int32_t> uiScalePercent { 0 };
    ParagraphCache tooltipParagraphs { 2 };
    ParagraphCache menuParagraphs { 20 };
    NXFColorPalette palette;

private:
    void copyPaletteIntoColourTable();
};
} // namespace juce
