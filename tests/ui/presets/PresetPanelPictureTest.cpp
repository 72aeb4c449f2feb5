// The preset panel painted by its widgets' painters into a raster, scrolled
// to a current preset near the end of a list longer than the view: the title
// bar, the three glyphs, the scroll bar's line and thumb, and the current
// preset's band where the view shows it.

#include "tests/ui/presets/PresetListTestSupport.h"
#include "tools/form-sheet/FormSheet.h"
#include "ui/presets/NXFPresetView.h"
#include "ui/render/NXFColourIds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace juce;

class PresetPanelPictureTest : public preset_list_test::PresetListTest
{
protected:
    static std::uint32_t pixel (const Image& image, int x, int y) { return image.getPixelAt (x, y).getARGB(); }

    static int distance (std::uint32_t a, std::uint32_t b)
    {
        int most = 0;
        for (int shift : { 0, 8, 16 })
            most = std::max (most, std::abs (int ((a >> shift) & 0xFF) - int ((b >> shift) & 0xFF)));
        return most;
    }

    /** How many pixels of the box differ from `colour` by at least 48 in a channel. */
    static int inkIn (const Image& image, Rectangle<int> box, std::uint32_t colour)
    {
        int count = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                count += distance (pixel (image, x, y), colour) >= 48 ? 1 : 0;
        return count;
    }
};

TEST_F (PresetPanelPictureTest, ShowsTitleGlyphsScrollBarAndTheCurrentBand)
{
    makeStore();
    const auto last = (unsigned int) store->presets.size() - 1;
    store->loadPreset (last, 0, false);

    NXFPresetView panel (store);
    panel.setBounds (0, 0, 391, 160);
    ASSERT_TRUE (panel.viewport.verticalBar.isVisible());
    ASSERT_LT (panel.list->getY(), 0);

    const auto background = 0xFF202020u;
    const auto image = FormSheet::paintComponentTree (panel, background);
    ASSERT_TRUE (image.isValid());

    // The title bar: its own colour between the glyphs and the title.
    const auto bar = panel.titleBar->scaffold->findColour (NXFColourIds::toolbarBackgroundColourId) | 0xFF000000u;
    EXPECT_LE (distance (pixel (image, 60, 12), bar), 2);
    EXPECT_LE (distance (pixel (image, 330, 4), bar), 2);

    // Each glyph leaves ink in its button.
    for (const auto& record : panel.buttons)
        EXPECT_GT (inkIn (image, record.button->getBounds(), bar), 8) << record.button->getX();

    // The scroll bar: its one-pixel line at the view's right edge, and the thumb at the bottom of its track.
    const auto barArea = panel.viewport.verticalBar.getBounds().translated (0, panel.viewport.getY());
    // The line is a translucent shade over whatever lies under the bar.
    const auto line = panel.viewport.verticalBar.scaffold->findColour (ScrollBar::trackColourId);
    ASSERT_NE (line >> 24, 0u);
    const auto y = barArea.getY() + 40;
    const auto under = pixel (image, barArea.getX() - 1, y);
    const auto alpha = (line >> 24) / 255.0;
    std::uint32_t expected = 0xFF000000u;
    for (int shift : { 0, 8, 16 })
        expected |= std::uint32_t (std::lround (((line >> shift) & 0xFF) * alpha + ((under >> shift) & 0xFF) * (1.0 - alpha))) << shift;
    EXPECT_LE (distance (pixel (image, barArea.getX(), y), expected), 3) << std::hex << pixel (image, barArea.getX(), y) << " " << expected;
    EXPECT_NE (pixel (image, barArea.getX(), y), under);
    const auto thumb = panel.viewport.verticalBar.thumbStart;
    const auto thumbSize = panel.viewport.verticalBar.thumbSize;
    EXPECT_GT (thumb + thumbSize, barArea.getHeight() - 3);
    const auto thumbMiddle = pixel (image, barArea.getX() + 4, barArea.getY() + thumb + thumbSize / 2);
    const auto trackMiddle = pixel (image, barArea.getX() + 4, barArea.getY() + thumb / 2);
    EXPECT_GE (distance (thumbMiddle, trackMiddle), 16);

    // The current preset's band, fully inside the view.
    Rectangle<int> row;
    for (const auto& header : panel.list->headers)
        for (const auto& element : header->rows)
            if (element->globalIndex == (int) last)
                row = element->getBounds() + header->getPosition() + panel.list->getPosition() + panel.viewport.getPosition();
    ASSERT_FALSE (row.isEmpty());
    EXPECT_GE (row.getY(), panel.viewport.getY());
    EXPECT_LE (row.getBottom(), panel.getHeight());
    const auto bandPixel = pixel (image, 300, row.getCentreY());
    const auto above = pixel (image, 300, row.getY() - 4);
    EXPECT_GE (distance (bandPixel, above), 16);
}
} // namespace

namespace
{
// The panel is meant to let a trace of the main panel under it show: its
// background is the panel colour at 95 % over whatever lies beneath.
TEST_F (PresetPanelPictureTest, TheBackgroundCoversTheArtBeneathAtNinetyFivePercent)
{
    makeStore();
    NXFPresetView panel (store);
    panel.setBounds (0, 0, 391, 380);
    const auto colour = panel.scaffold->findColour (NXFColourIds::panelBackgroundColourId);

    for (const std::uint32_t beneath : { 0xFF000000u, 0xFFFFFFFFu, 0xFF2060C0u })
    {
        const auto image = FormSheet::paintComponentTree (panel, beneath);
        ASSERT_TRUE (image.isValid());
        std::uint32_t expected = 0xFF000000u;
        for (int shift : { 0, 8, 16 })
            expected |= std::uint32_t (std::lround (((colour >> shift) & 0xFF) * (242.0 / 255.0)
                                                    + ((beneath >> shift) & 0xFF) * (13.0 / 255.0))) << shift;
        // Below the last row, where only the background is painted.
        const auto found = pixel (image, 150, 370);
        EXPECT_LE (distance (found, expected), 2) << std::hex << beneath << ": " << found << " instead of " << expected;
    }
}
} // namespace
