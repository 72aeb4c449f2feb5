/*
 * Pins down how the look-and-feel measures, places and draws popup menu items and tooltips, and
 * how its paragraph caches evict. Expected sizes are not fixed numbers: the tests lay the same
 * text out themselves and add the look-and-feel's margins, so they hold for whatever metrics the
 * fonts have. Drawing is checked by rendering into a transparent raster and looking at the alpha
 * of pixel columns. The interface language and the shared drawing document live outside the
 * look-and-feel object, so the right-to-left test sets them before it measures.
 */
#include "ui/render/NXFLookAndFeel.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkSurface.h"
#include "product/NXFLanguage.h"
#include "tests/ui/render/PipelineTestSupport.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXFInterfaceText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using namespace juce;

constexpr std::uint32_t separatorColour = 0x26000000u; // the light menu text's RGB at alpha 0x26

/** The longest line and height of text in a style, laid out as the look-and-feel lays it out. */
std::pair<float, float> measured (const std::string& text, const NXFTextStyle& style)
{
    NXFParagraph paragraph;
    buildParagraph (paragraph, false);
    paragraph.addText (text, style);
    paragraph.layout (300.0f);
    return { paragraph.paragraph->getLongestLine(), paragraph.paragraph->getHeight() };
}

// Font id 0 at size 14 is the style of ordinary menu items and tooltips. The colour can be 0
// because it has no effect on the measured size.
std::pair<float, float> measuredPlain (const std::string& text)
{
    return measured (text, NXFTextStyle (0, 0u, 0, 0xFF111111u, 0, 14.0f));
}

/** A transparent raster to draw items into, read back as unpremultiplied alpha per pixel. */
struct AlphaRaster
{
    // The zeroed pixels already are transparent black, so the canvas needs no clear.
    AlphaRaster (int w, int h) : width (w), height (h), pixels (static_cast<std::size_t> (w * h), 0u)
    {
        surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (w, h, kRGBA_8888_SkColorType, kPremul_SkAlphaType),
                                               pixels.data(), static_cast<std::size_t> (w) * 4);
        canvas = surface->getCanvas();
    }

    // The bytes lie in memory as R, G, B, A, so on a little-endian machine alpha is the top byte
    // of the word. Premultiplying changes the colour channels only, so alpha reads back as drawn.
    int alphaAt (int x, int y) const { return static_cast<int> (pixels[static_cast<std::size_t> (y * width + x)] >> 24); }

    /** The largest alpha in [x0, x1) × [y0, y1). */
    int maxAlpha (int x0, int y0, int x1, int y1) const
    {
        int most = 0;
        for (int y = std::max (y0, 0); y < std::min (y1, height); ++y)
            for (int x = std::max (x0, 0); x < std::min (x1, width); ++x)
                most = std::max (most, alphaAt (x, y));
        return most;
    }

    int width, height;
    // The surface draws straight into this buffer without owning it. The vector must not be
    // resized while the surface lives, and it is declared before the surface so that it is
    // destroyed after it.
    std::vector<std::uint32_t> pixels;
    sk_sp<SkSurface> surface;
    SkCanvas* canvas = nullptr;
};

PopupMenu::Item itemWithText (const char* text)
{
    PopupMenu::Item item (text);
    // A nonzero id matters for the arrow: an item with id 0 shows one for whatever sub-menu it
    // has.
    item.itemID = 1;
    return item;
}

TEST (NXFLookAndFeelTest, ParagraphCachesEvictTheOldestInsertedEntryEvenWhenItWasUsedLast)
{
    ensureJuceGui();
    ParagraphCache cache (3);
    // The address identifies the stored paragraph. It is compared again only while the entry is
    // still in the cache.
    auto* first = &cache.get ("One", 0xFF000000u);
    cache.get ("Two", 0xFF000000u);
    cache.get ("Three", 0xFF000000u);
    EXPECT_EQ (&cache.get ("One", 0xFF000000u), first) << "a hit returns the stored paragraph";
    EXPECT_EQ (cache.order.size(), 3u) << "and does not reorder";

    // The cache is full with One, Two, Three. One was read last but inserted first, so it is the
    // one to go.
    cache.get ("Four", 0xFF000000u);
    EXPECT_EQ (cache.entries.size(), 3u);
    // This spells out the style that the colour-only overload of get() builds; the key has to
    // match it to prove that One is gone.
    EXPECT_EQ (cache.entries.count ({ "One", NXFTextStyle (0, 0xFF000000u, 0, 0xFF111111u, 0, 14.0f) }), 0u);
    EXPECT_EQ (cache.order.front().text, "Two");
    EXPECT_EQ (cache.order.back().text, "Four");

    // Font id, size, colour and alignment tell entries apart; the outline does not.
    ParagraphCache styles (10);
    styles.get ("Same", NXFTextStyle (0, 1u, 0, 0xFF111111u, 0, 14.0f));
    styles.get ("Same", NXFTextStyle (0, 1u, 0, 0xFF00FF00u, 3, 14.0f));
    EXPECT_EQ (styles.entries.size(), 1u);
    // Each of these four calls changes one property of the first style, which gives 1 + 4 = 5
    // entries.
    styles.get ("Same", NXFTextStyle (2, 1u, 0, 0xFF111111u, 0, 14.0f));
    styles.get ("Same", NXFTextStyle (0, 1u, 0, 0xFF111111u, 0, 15.0f));
    styles.get ("Same", NXFTextStyle (0, 2u, 0, 0xFF111111u, 0, 14.0f));
    styles.get ("Same", NXFTextStyle (0, 1u, 1, 0xFF111111u, 0, 14.0f));
    EXPECT_EQ (styles.entries.size(), 5u);
    EXPECT_TRUE (ParagraphKey ({ "Sam", {} }) < ParagraphKey ({ "Same", {} })) << "a prefix orders first";
    // The first bytes are 0x5A and 0xC3. Compared as signed chars, 0xC3 would be -61 and sort
    // before Z.
    EXPECT_TRUE (ParagraphKey ({ "Z", {} }) < ParagraphKey ({ "\xc3\xa9", {} })) << "bytes order unsigned";

    // The menu cache holds twenty: the 21st text evicts the first.
    NXFLookAndFeel lookAndFeel;
    auto& menu = lookAndFeel.menuParagraphs;
    for (int i = 0; i < 20; ++i)
    {
        menu.get ("Item " + std::to_string (i), 0u);
        // Item 0 is read again after every insertion, so a cache that evicted the least recently
        // used entry would keep it and drop Item 1 instead.
        menu.get ("Item 0", 0u);
    }
    EXPECT_EQ (menu.entries.size(), 20u);
    menu.get ("Item 20", 0u);
    EXPECT_EQ (menu.entries.size(), 20u);
    EXPECT_EQ (menu.order.front().text, "Item 1");
    EXPECT_EQ (menu.order.back().text, "Item 20");
    EXPECT_EQ (menu.entries.count ({ "Item 0", NXFTextStyle (0, 0u, 0, 0xFF111111u, 0, 14.0f) }), 0u);
}

TEST (NXFLookAndFeelTest, MenuItemsMeasureTheirTextWithRoomForTickAndIcon)
{
    ensureJuceGui();
    NXFLookAndFeel lookAndFeel;
    const PopupMenu::Options options;
    int width = 0, height = 0;

    // A separator is always 50 by 8: neither the text nor the standard height passed in counts.
    for (const int standard : { 0, 17, 40 })
    {
        lookAndFeel.getIdealPopupMenuItemSizeWithOptions ("Anything", true, standard, width, height, options);
        EXPECT_EQ (width, 50);
        EXPECT_EQ (height, 8);
    }

    const auto [preferencesLine, preferencesHeight] = measuredPlain ("Preferences");
    lookAndFeel.getIdealPopupMenuItemSizeWithOptions ("Preferences", false, 17, width, height, options);
    // The line width is cut to a whole number before the margins are added: a line of 70.6 gives
    // 70 + 34 + 30 = 134.
    EXPECT_EQ (width, static_cast<int> (preferencesLine) + 34 + 30) << "an item with an icon";
    EXPECT_EQ (height, static_cast<int> (preferencesHeight) + 4);

    const auto preferenceLine = measuredPlain ("Preference").first;
    // One letter short of an entry in the icon table, so the 30 pixels for the icon fall away.
    lookAndFeel.getIdealPopupMenuItemSizeWithOptions ("Preference", false, 17, width, height, options);
    EXPECT_EQ (width, static_cast<int> (preferenceLine) + 34) << "no icon and no minimum width";
    lookAndFeel.getIdealPopupMenuItemSizeWithOptions ("Preference", false, 17, width, height, options.withMinimumWidth (120));
    // The minimum width is added to the item's own width; it is not a lower bound. A line of 70
    // gives 70 + 34 + 120 = 224.
    EXPECT_EQ (width, static_cast<int> (preferenceLine) + 34 + 120);

    // A header is bold, a little taller, and never has an icon.
    const auto [boldLine, boldHeight] = measured ("Preferences", NXFTextStyle (2, 0u, 0, 0xFF111111u, 0, 14.0f));
    // The same text has an icon as an ordinary item, so the missing 30 pixels come from the header
    // flag alone.
    lookAndFeel.getIdealPopupItemSize ("Preferences", false, options, true, width, height);
    EXPECT_EQ (width, static_cast<int> (boldLine) + 34);
    EXPECT_EQ (height, static_cast<int> (boldHeight) + 7);
    EXPECT_GT (boldLine, preferencesLine);
}

TEST (NXFLookAndFeelTest, MenuIconsFollowTheTextTableWithItsByteLengthGates)
{
    struct Case
    {
        const char* text;
        const char* glyph; // UTF-8, empty for none
    };
    // The match is exact in case and length, with two looser forms: a text may end in "Manual" or
    // begin with "Copy as URL". "Language Manual" therefore takes the icon of "Manual", while a
    // trailing space or a missing last letter leaves no icon.
    const Case cases[] = {
        { "Language", "\xee\x84\x9c" },          { "MIDI Learn", "\xee\x84\xa0" },      { "Diagnostics", "\xee\x84\x9e" },
        { "Preferences", "\xee\x84\x84" },       { "Reset Meters", "\xee\x84\x9f" },    { "Manual", "\xee\x84\x9b" },
        { "Lumenfold Manual", "\xee\x84\x9b" },  { "Language Manual", "\xee\x84\x9b" }, { "Copy as URL", "\xee\x84\x9d" },
        { "Copy as URL (Lumenfold)", "\xee\x84\x9d" },
        { "Manua", "" },                         { "manual", "" },                      { "Copy as UR", "" },
        { "Copy as url", "" },                   { "Language ", "" },                   { "language", "" },
        { "Reset Meters!", "" },                 { "", "" },                            { "Preset Manual ", "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (NXFLookAndFeel::getMenuItemGlyph (c.text, false), c.glyph) << '"' << c.text << '"';
        EXPECT_EQ (NXFLookAndFeel::getMenuItemGlyph (c.text, true), "") << "header \"" << c.text << '"';
    }
}

TEST (NXFLookAndFeelTest, TooltipsOpenBelowRightOfThePointerAndFlipAtTheScaledAreasEdges)
{
    ensureJuceGui();
    NXFLookAndFeel lookAndFeel;
    const String tip ("Input gain");
    const auto [line, textHeight] = measuredPlain ("Input gain");
    // The margins are added before the cut to whole pixels: a line of 60.7 gives a width of 70.
    const int w = static_cast<int> (line + 10.0f), h = static_cast<int> (textHeight + 2.0f);
    ASSERT_GT (w, 10);

    struct Case
    {
        int scalePercent;
        Rectangle<int> area;
        Point<int> pointer;
        Point<int> expected;
        const char* what;
    };
    // The tip sits 8 right of and 18 below the pointer, which is first clamped into the area. A
    // side that would overrun flips to 8 before the pointer: at x = 795 the right edge would be
    // 803 + w, past 800, so x becomes 795 - w - 8. At 200 percent the area is halved and rounded
    // outwards, so 1 to 799 becomes 0 to 400, but the pointer is taken as it comes.
    const Case cases[] = {
        { 100, { 0, 0, 800, 600 }, { 100, 100 }, { 108, 118 }, "inside: below right" },
        { 100, { 0, 0, 800, 600 }, { 800, 600 }, { 800 - w - 8, 600 - h - 8 }, "lower right corner: up and left" },
        { 100, { 0, 0, 800, 600 }, { 795, 100 }, { 795 - w - 8, 118 }, "right edge: left only" },
        { 100, { 0, 0, 800, 600 }, { 100, 598 }, { 108, 598 - h - 8 }, "bottom edge: up only" },
        { 100, { 0, 0, 800, 600 }, { -50, -40 }, { 8, 18 }, "beyond the upper left corner: clamped into the area" },
        { 100, { 0, 0, 800, 600 }, { 5000, 5000 }, { 800 - w - 8, 600 - h - 8 }, "beyond the lower right corner" },
        { 100, { 100, 50, 400, 300 }, { 0, 0 }, { 108, 68 }, "an offset area" },
        { 200, { 0, 0, 800, 600 }, { 100, 100 }, { 108, 118 }, "scale 2: the pointer is not halved" },
        { 200, { 0, 0, 800, 600 }, { 395, 100 }, { 395 - w - 8, 118 }, "scale 2: the right edge is at 400" },
        { 200, { 0, 0, 800, 600 }, { 800, 600 }, { 400 - w - 8, 300 - h - 8 }, "scale 2: clamped into the halved area" },
        { 200, { 1, 1, 799, 599 }, { -9, -9 }, { 8, 18 }, "scale 2: edges round outwards" },
        { 200, { 100, 60, 800, 600 }, { 0, 0 }, { 58, 48 }, "scale 2: the offset is halved" },
        { 0, { 0, 0, 800, 600 }, { 800, 600 }, { 800 - w - 8, 600 - h - 8 }, "no scale counts as 1" },
    };
    for (const auto& c : cases)
    {
        lookAndFeel.uiScalePercent.store (c.scalePercent);
        EXPECT_EQ (lookAndFeel.getTooltipBounds (tip, c.pointer, c.area), Rectangle<int> (c.expected.x, c.expected.y, w, h)) << c.what;
    }

    // Measuring and drawing one tip fill exactly the two entries of its cache.
    Image image (Image::ARGB, w, h, true, SoftwareImageType());
    {
        // The inner scope ends the Graphics before the pixels are read.
        Graphics g (image);
        lookAndFeel.drawTooltip (g, tip, w, h);
    }
    EXPECT_EQ (lookAndFeel.tooltipParagraphs.entries.size(), 2u);
    EXPECT_EQ (image.getPixelAt (1, h - 1).getARGB(), 0xFFF2F2F2u) << "the light theme's tooltip background";
    // The background's red is 0xF2, or 242, so only text pixels can bring the minimum below 100.
    int darkest = 255;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            darkest = std::min (darkest, static_cast<int> (image.getPixelAt (x, y).getRed()));
    EXPECT_LT (darkest, 100) << "the text is drawn";
}

TEST (NXFLookAndFeelTest, AnEmptyTooltipMeasuresItsMarginOnly)
{
    ensureJuceGui();
    NXFLookAndFeel lookAndFeel;
    const auto bounds = lookAndFeel.getTooltipBounds ({}, { 10, 10 }, { 0, 0, 800, 600 });
    // No text leaves a width of 0 + 10, and the position is still the pointer plus 8 and 18.
    EXPECT_EQ (bounds.getWidth(), 10);
    EXPECT_EQ (bounds.getPosition(), Point<int> (18, 28));
}

TEST (NXFLookAndFeelTest, MenuItemsDrawHighlightTickArrowIconAndTextWhereTheyBelong)
{
    ensureJuceGui();
    NXFLookAndFeel lookAndFeel;
    const PopupMenu::Options options;
    constexpr int w = 240, h = 24;

    // Columns of a 240-wide item: pad 5, tick 14 from x = 6, arrow the last 16
    // before x = 234, icon the 30 before the arrow (or before x = 234).
    const auto draw = [&] (const PopupMenu::Item& item, bool highlighted) {
        // The raster is handed out by pointer because a copy would keep a canvas that still draws
        // into the first raster's pixels.
        auto raster = std::make_unique<AlphaRaster> (w, h);
        lookAndFeel.drawPopupItem (raster->canvas, { 0, 0, w, h }, highlighted, item, options, false);
        return raster;
    };

    {
        auto item = itemWithText ("Plain");
        const auto plain = draw (item, false);
        EXPECT_EQ (plain->maxAlpha (0, 0, 6, h), 0) << "nothing left of the tick column";
        EXPECT_EQ (plain->maxAlpha (4, 0, 18, h), 0) << "no tick";
        EXPECT_NEAR (plain->maxAlpha (20, 0, 120, h), 0xD9, 2) << "text in the menu text colour";
        EXPECT_EQ (plain->maxAlpha (160, 0, w, h), 0) << "no icon and no arrow";

        item.isTicked = true;
        EXPECT_GT (draw (item, false)->maxAlpha (4, 0, 18, h), 0x80) << "the tick";
        EXPECT_EQ (draw (item, false)->maxAlpha (0, 0, 3, h), 0);
    }
    {
        const auto icon = draw (itemWithText ("Preferences"), false);
        EXPECT_GT (icon->maxAlpha (204, 0, 234, h), 0x80) << "the icon at the right end";
        // The text's alpha 0xD9 is 217; three quarters of it is about 163, and 0xA4 is 164, which
        // leaves one step for rounding.
        EXPECT_LE (icon->maxAlpha (204, 0, 234, h), 0xA4) << "at three quarters of the text's alpha";
        EXPECT_EQ (icon->maxAlpha (234, 0, w, h), 0);
    }
    {
        // The item's id decides whether the sub-menu's content matters. With an id, the arrow
        // needs at least one real entry inside; with id 0, a sub-menu of separators is enough.
        PopupMenu onlySeparators;
        onlySeparators.addSeparator();
        auto item = itemWithText ("Sub");
        item.subMenu = std::make_unique<PopupMenu> (onlySeparators);
        item.itemID = 5;
        EXPECT_EQ (draw (item, false)->maxAlpha (160, 0, w, h), 0) << "an ID and only separators: no arrow";
        item.itemID = 0;
        EXPECT_GT (draw (item, false)->maxAlpha (218, 0, 234, h), 0x80) << "ID 0: the arrow whatever the sub-menu holds";

        PopupMenu withItem;
        withItem.addItem (3, "Three");
        item.subMenu = std::make_unique<PopupMenu> (withItem);
        item.itemID = 5;
        EXPECT_GT (draw (item, false)->maxAlpha (218, 0, 234, h), 0x80) << "an ID and a real item: the arrow";
    }
    {
        auto item = itemWithText ("Plain");
        const auto highlighted = draw (item, true);
        // The highlight is inset by one pixel on every side, so the corners at 0, 0 and w - 1, h -
        // 1 stay clear while their inner neighbours are filled.
        EXPECT_EQ (highlighted->alphaAt (1, 1), 0x4C) << "the highlight fills the inner rectangle";
        EXPECT_EQ (highlighted->alphaAt (w - 2, h - 2), 0x4C);
        EXPECT_EQ (highlighted->alphaAt (0, 0), 0);
        EXPECT_EQ (highlighted->alphaAt (w - 1, h - 1), 0);

        item.isEnabled = false;
        const auto disabled = draw (item, true);
        EXPECT_EQ (disabled->alphaAt (1, 1), 0) << "a disabled item is not highlighted";
        // 0xD9 is 217, so half of it is 108 in whole numbers, give or take 2.
        EXPECT_NEAR (disabled->maxAlpha (20, 0, 120, h), 0xD9 / 2, 2) << "and its text is at half alpha";
    }
    {
        PopupMenu::Item separator;
        // The item is also ticked and drawn as highlighted, to show that a separator ignores both.
        separator.isSeparator = true;
        separator.isTicked = true;
        const auto line = draw (separator, true);
        // A one-pixel line along y = 5 covers half of the rows above and below.
        EXPECT_NEAR (line->alphaAt (100, 4) + line->alphaAt (100, 5), static_cast<int> (separatorColour >> 24), 2);
        EXPECT_EQ (line->maxAlpha (0, 0, 9, h), 0) << "the line starts at x = 10 and nothing else is drawn";
        EXPECT_EQ (line->maxAlpha (0, 7, w, h), 0);
        EXPECT_EQ (line->maxAlpha (w - 9, 0, w, h), 0);
    }
}

// A right-to-left menu measures an item with the icon its drawing finds (its
// text is looked up without the reading-order marks), and ends a
// right-aligned text a little before the submenu arrow.
TEST (NXFLookAndFeelTest, ArabicItemsMeasureTheIconTheyDrawAndEndTheirTextBeforeTheArrow)
{
    ensureJuceGui();
    const std::string arabicLanguage = "\xd8\xa7\xd9\x84\xd9\x84\xd8\xba\xd8\xa9"; // "Language"
    auto shared = NXDrawingJSON::getShared();
    // The published snapshot is copied and the copy changed, so whoever still holds the old
    // document sees no change.
    auto document = std::make_shared<nlohmann::json> (*shared->snapshot());
    (*document)["texts"] = { { "Language", { { "ar", arabicLanguage } } } };
    shared->publish (document);
    NXFInterfaceText::setInterfaceLanguage (NXFLanguage::Arabic);

    NXFLookAndFeel lookAndFeel;
    const PopupMenu::Options options;
    constexpr int h = 24;
    // The width below includes the icon's 30 pixels, which only makes sense if the plain
    // translated text finds a glyph.
    ASSERT_FALSE (NXFLookAndFeel::getMenuItemGlyph (arabicLanguage, false).empty());

    int width = 0, height = 0;
    lookAndFeel.getIdealPopupMenuItemSizeWithOptions (String::fromUTF8 (arabicLanguage.c_str()), false, 17, width, height, options);
    // The expected width comes from the text with its reading-order marks, as it is laid out,
    // while the icon is looked up from the text without them.
    const auto line = measuredPlain (NXFInterfaceText::inReadingOrder (NXFLanguage::Arabic, arabicLanguage)).first;
    EXPECT_EQ (width, static_cast<int> (line) + 34 + 30) << "the icon's room";

    auto item = itemWithText (arabicLanguage.c_str());
    // JUCE's String constructor for a plain char pointer does not decode UTF-8, so the text that
    // the helper set is replaced by a decoded one.
    item.text = String::fromUTF8 (arabicLanguage.c_str());
    {
        AlphaRaster measuredItem (width, h);
        lookAndFeel.drawPopupItem (measuredItem.canvas, { 0, 0, width, h }, false, item, options, false);
        EXPECT_GT (measuredItem.maxAlpha (20, 0, width - 6, h), 0x80) << "the text";
        // The item is drawn at exactly its measured width, so a measurement that is too small
        // would show up as missing or misplaced text.
        EXPECT_EQ (measuredItem.maxAlpha (width - 6, 0, width, h), 0) << "nothing past the text's end at the right pad";
    }
    {
        // 240 wide: the arrow takes x 218 to 234, the text ends before it.
        PopupMenu submenu;
        submenu.addItem (3, "Three");
        item.subMenu = std::make_unique<PopupMenu> (submenu);
        AlphaRaster withArrow (240, h);
        lookAndFeel.drawPopupItem (withArrow.canvas, { 0, 0, 240, h }, false, item, options, false);
        EXPECT_GT (withArrow.maxAlpha (218, 0, 234, h), 0x80) << "the arrow";
        EXPECT_GT (withArrow.maxAlpha (120, 0, 212, h), 0x80) << "the text";
        // The text must end by x = 213, five pixels before the arrow's column starts at 218.
        EXPECT_EQ (withArrow.maxAlpha (213, 0, 218, h), 0) << "a gap between the text and the arrow";
    }
    // The language is set through a static call and outlives this test's objects, so English is
    // put back for the tests that follow.
    NXFInterfaceText::setInterfaceLanguage (NXFLanguage::English);
}

TEST (NXFLookAndFeelTest, TextButtonsGetAFontOfSevenTenthsOfTheirHeightWithinLimits)
{
    ensureJuceGui();
    NXFLookAndFeel lookAndFeel;
    TextButton button;
    // 20 * 0.7 = 14. A height of 0 is raised to 0.1, and 100000 * 0.7 = 70000 is cut to 10000.
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 20).getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 0).getHeight(), 0.1f);
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 100000).getHeight(), 10000.0f);
}
} // namespace
