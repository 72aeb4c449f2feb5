/*
 * Paints preset rows, section headers, the drop overlay and the toolbar into small in-memory
 * images and checks single pixels or the extent of the ink. Each test sets known colours on a
 * widget's scaffold, paints it over a plain background and compares the result with numbers worked
 * out from those colours. The list tests build a store first and then a list over it, and change
 * the current preset through the store. The theme lives in a look-and-feel shared between widgets,
 * so it is changed only for the length of a scope.
 */
#include "tests/ui/presets/PresetListTestSupport.h"
#include "tests/ui/render/widgets/WidgetRaster.h"

#include "ui/presets/NXFPresetToolbar.h"
#include "ui/render/NXFColourIds.h"
#include "ui/render/NXFLookAndFeelWrapper.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace
{
using namespace juce;
using namespace preset_list_test;
using widget_test::InkRaster;
using widget_test::paintWidget;

using Rgb = std::array<int, 3>;

// Unpacks a pixel stored row by row with red in the lowest byte, then green, then blue. Alpha is
// dropped, and x and y must lie inside the raster, as nothing checks them.
Rgb pixelAt (const InkRaster& raster, int x, int y)
{
    const auto p = raster.pixels[(std::size_t) (y * raster.width + x)];
    return { (int) (p & 0xFF), (int) ((p >> 8) & 0xFF), (int) ((p >> 16) & 0xFF) };
}

// The tolerance applies to each channel by itself, not to their sum.
bool near (const Rgb& a, const Rgb& b, int tolerance)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs (a[(std::size_t) i] - b[(std::size_t) i]) > tolerance)
            return false;
    return true;
}

/** Sets the shared look-and-feel's theme for one scope. */
struct ThemeScope
{
    // `wrapper` must stay declared before `before`, whose initialiser reads the old theme through
    // it.
    explicit ThemeScope (int theme) : wrapper (NXFLookAndFeelWrapper::getShared()), before (wrapper->lookAndFeel.theme.load())
    {
        wrapper->lookAndFeel.theme.store (theme);
    }
    // Puts the old theme back however the scope ends, including an early return from a failed
    // ASSERT, so later tests do not inherit it.
    ~ThemeScope() { wrapper->lookAndFeel.theme.store (before); }

    std::shared_ptr<NXFLookAndFeelWrapper> wrapper;
    int before;
};

TEST_F (PresetListTest, TheCurrentRowHasItsBandAndADarkerAccentBar)
{
    makeStore();
    auto list = makeList (300);
    // Makes the second row of the first section current, so the loop sees one row without the band
    // and one with it.
    store->loadPreset (1, 0, true);
    for (int r = 0; r < 2; ++r)
    {
        auto& row = *list->headers[0]->rows[(std::size_t) r];
        row.scaffold->setColour (NXFColourIds::selectionColourId, 0xFF3060C0u);
        row.scaffold->setColour (NXFColourIds::textColourId, 0xFFFFFFFFu);
        row.resized(); // the text takes its colours when it is laid out
        row.layoutForWidth (300);
        InkRaster raster (row.getWidth(), row.getHeight(), 0xFF000000u);
        paintWidget (raster, row);
        const int h = row.getHeight();
        if (r == 1)
        {
            // The top, middle and bottom rows of pixels show that bar and band fill the full
            // height. The bar is five sixths of the selection colour: 48, 96 and 192 become 40, 80
            // and 160.
            for (const int y : { 0, h / 2, h - 1 })
            {
                EXPECT_EQ (pixelAt (raster, 0, y), (Rgb { 0x28, 0x50, 0xA0 })) << "products 40, 80 and 160, truncated";
                EXPECT_EQ (pixelAt (raster, 3, y), (Rgb { 0x28, 0x50, 0xA0 }));
                EXPECT_EQ (pixelAt (raster, 4, y), (Rgb { 0x30, 0x60, 0xC0 })) << "the bar is 4 pixels wide";
                EXPECT_EQ (pixelAt (raster, 299, y), (Rgb { 0x30, 0x60, 0xC0 }));
            }
        }
        else
        {
            EXPECT_EQ (pixelAt (raster, 1, h / 2), (Rgb { 0, 0, 0 })) << "no band on a row that is not current";
            EXPECT_EQ (pixelAt (raster, 299, h / 2), (Rgb { 0, 0, 0 }));
        }
        EXPECT_FALSE (raster.inkIn (28, 0, 300, h).empty) << "the name is painted from x 28";
    }
}

TEST_F (PresetListTest, TheDefaultGlyphInksOnlyItsBoxWhetherOrNotTheRowIsCurrent)
{
    makeStore();
    auto list = makeList (300);
    auto& favourite = *list->headers[2]->rows[1];
    // The rest of the test means nothing if this row is not the default preset, so it stops here
    // in that case.
    ASSERT_EQ (favourite.painter->defaultIndex.load(), favourite.globalIndex);
    favourite.scaffold->setColour (NXFColourIds::textColourId, 0xFFFFFFFFu);
    // The selection colour equals the raster's background, so a band on the current row leaves no
    // ink and what is found left of x 28 is the glyph alone.
    favourite.scaffold->setColour (NXFColourIds::selectionColourId, 0xFF000000u);

    for (const bool current : { true, false })
    {
        store->loadPreset (current ? 8u : 0u, 0, true);
        InkRaster raster (300, favourite.getHeight(), 0xFF000000u);
        paintWidget (raster, favourite);
        const auto glyph = raster.inkIn (0, 0, 28, favourite.getHeight());
        ASSERT_FALSE (glyph.empty) << current;
        EXPECT_GE (glyph.left, 4);
        EXPECT_LE (glyph.right, 28);
        EXPECT_LE (glyph.bottom, 20);
        // The middle of a box from 4 to 28 is 16; two pixels of slack allow for the glyph's own
        // shape.
        EXPECT_NEAR (0.5f * float (glyph.left + glyph.right), 16.0f, 2.0f) << "centred in (4, 0)-(28, 20)";
    }

    auto& other = *list->headers[2]->rows[0];
    other.scaffold->setColour (NXFColourIds::textColourId, 0xFFFFFFFFu);
    InkRaster raster (300, other.getHeight(), 0xFF000000u);
    paintWidget (raster, other);
    EXPECT_TRUE (raster.inkIn (0, 0, 28, other.getHeight()).empty) << "no glyph on a preset that is not the default";
}

TEST_F (PresetListTest, HeaderShadesAndSeparatorsInBothThemes)
{
    struct Case
    {
        int theme;
        int top, bottom, line; // shades 0.9090909, 0.86956525 and 0.8 of 0x80
    };
    // Theme 0 scales 128 towards black: 128 * 0.909 = 116, 128 * 0.87 = 111 and 128 * 0.8 = 102
    // (0x66). Theme 1 scales the distance to white instead: 255 - 127 * 0.909 = 139, 255 - 127 *
    // 0.87 = 144 and 255 - 127 * 0.8 = 153 (0x99).
    for (const Case c : { Case { 0, 116, 111, 0x66 }, Case { 1, 139, 144, 0x99 } })
    {
        const ThemeScope theme (c.theme);
        makeStore();
        auto list = makeList (300);
        for (const auto& header : list->headers)
        {
            header->scaffold->setColour (NXFColourIds::panelBackgroundColourId, 0xFF808080u);
            const int h = header->getHeight();
            InkRaster raster (300, h, 0xFF000000u);
            paintWidget (raster, *header);
            // The title bar is a gradient over y 0 to 19, so its two ends may be off by one from
            // rounding; the flat lines are compared exactly.
            EXPECT_TRUE (near (pixelAt (raster, 290, 0), { c.top, c.top, c.top }, 1)) << c.theme;
            EXPECT_TRUE (near (pixelAt (raster, 290, 19), { c.bottom, c.bottom, c.bottom }, 1)) << c.theme;
            EXPECT_EQ (pixelAt (raster, 290, 20), (Rgb { c.line, c.line, c.line })) << "the line under an open title bar";
            const bool last = header == list->headers.back();
            EXPECT_EQ (pixelAt (raster, 290, h - 1), (last ? Rgb { 0, 0, 0 } : Rgb { c.line, c.line, c.line }))
                << "the separator below the section, except the last";
            EXPECT_EQ (pixelAt (raster, 290, h - 2), (Rgb { 0, 0, 0 })) << "rows paint themselves";
        }

        list->headers[0]->toggleOpen();
        // A closed header is 21 pixels high, 20 of title bar and one of line, so the line under
        // the title and the separator are the same row of pixels.
        InkRaster closed (300, 21, 0xFF000000u);
        paintWidget (closed, *list->headers[0]);
        EXPECT_EQ (pixelAt (closed, 290, 20), (Rgb { c.line, c.line, c.line })) << "a closed header's only line is its bottom edge";
        EXPECT_EQ (list->headers[0]->getHeight(), 21);
    }
}

TEST_F (PresetListTest, TheDropMarkerIsAThreePixelLineAcrossTheOverlay)
{
    makeStore();
    auto list = makeList (300);
    auto& header = *list->headers[0];
    auto& overlay = *header.overlay;
    overlay.scaffold->setColour (NXFColourIds::dropIndicatorColourId, 0xFF00FF00u);
    auto& row = *header.rows[1];
    // The press has to come before the bounds are set by hand, or its new layout would overwrite
    // them.
    row.mouseDown (rowEvent (row, 10.0f, 0.0f, false)); // loads the preset, which re-lays the list out
    for (int i = 0; i < 4; ++i)
        header.rows[(std::size_t) i]->setBounds (0, 21 + 20 * i, 300, 20);
    // Four rows of 20 below 21 pixels of header, plus one pixel for the separator: 21 + 80 + 1 =
    // 102.
    header.setSize (300, 102);
    // The row covers 41 to 61 in the header and is pressed at 51. Dragging by 12 reaches 63, past
    // its own lower edge, so a drop would move it.
    row.mouseDrag (rowEvent (row, 10.0f, 12.0f, true));
    InkRaster raster (overlay.getWidth(), overlay.getHeight(), 0xFF000000u);
    paintWidget (raster, overlay);
    const auto line = raster.ink();
    ASSERT_FALSE (line.empty);
    EXPECT_EQ (line.left, 0);
    EXPECT_EQ (line.right, 300);
    EXPECT_GE (line.top, 59);
    EXPECT_LE (line.bottom, 63);
    EXPECT_EQ (pixelAt (raster, 150, 61), (Rgb { 0, 255, 0 })) << "at the top of row 3, in the overlay's coordinates";

    // Dragging by 5 reaches only 56, still inside the row itself, so the marker that was showing
    // must go away.
    row.mouseDrag (rowEvent (row, 10.0f, 5.0f, true));
    InkRaster hidden (overlay.getWidth(), overlay.getHeight(), 0xFF000000u);
    paintWidget (hidden, overlay);
    EXPECT_TRUE (hidden.ink().empty) << "no marker where the drop would change nothing";
    row.mouseUp (rowEvent (row, 10.0f, 5.0f, true));
}

TEST (PresetToolbarTest, TheBarFillsTheTopAndCastsAShadowBelowWhereverItIsPlaced)
{
    ensureJuceGui();
    NXFPresetToolbar toolbar (nullptr);
    toolbar.scaffold->setColour (NXFColourIds::toolbarBackgroundColourId, 0x00336699u);
    toolbar.scaffold->setColour (NXFColourIds::textColourId, 0xFFFFFFFFu);
    // The second placement is away from the origin: painting that used the parent's coordinates
    // would pass the first round and fail this one.
    for (const auto& bounds : { Rectangle<int> (0, 0, 391, 48), Rectangle<int> (10, 30, 391, 48) })
    {
        toolbar.setBounds (bounds);
        // A white background lets the shadow show as a drop in red below 255.
        InkRaster raster (391, 48, 0xFFFFFFFFu);
        paintWidget (raster, toolbar);
        EXPECT_EQ (pixelAt (raster, 2, 2), (Rgb { 0x33, 0x66, 0x99 })) << "opaque whatever the colour's alpha";
        EXPECT_EQ (pixelAt (raster, 390, 23), (Rgb { 0x33, 0x66, 0x99 }));
        EXPECT_LT (pixelAt (raster, 195, 25)[0], 240) << "the shadow below the bar";
        EXPECT_EQ (pixelAt (raster, 195, 47)[0], 255) << "the shadow fades out";

        // Counts bright pixels around the middle of the bar. The bar's own red is 0x33 = 51, far
        // below 200, so only the white title text can add to the count.
        int title = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 150; x < 240; ++x)
                title += pixelAt (raster, x, y)[0] > 200 ? 1 : 0;
        EXPECT_GT (title, 20) << "\"Presets\" in the middle of the bar";
    }
}
} // namespace
