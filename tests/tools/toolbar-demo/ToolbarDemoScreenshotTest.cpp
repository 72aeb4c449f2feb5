// Reads back the picture the toolbar demo wrote (light canvas left, dark
// right) and checks, in both themes, the task column's white glyphs, the
// banner's near-white glyphs with zoom-in dim at the largest size, undo
// available and redo dim, B's outline, the long preset name ending before the
// button's end, and the heads-up panel over the background.

#include "tools/toolbar-demo/ToolbarDemoLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{
using namespace ToolbarDemoLayout;

class ToolbarDemoScreenshotTest : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        screenshot = juce::ImageFileFormat::loadFrom (juce::File (LUMENFOLD_TOOLBAR_DEMO_SCREENSHOT));
        ASSERT_TRUE (screenshot.isValid()) << "no picture at " << LUMENFOLD_TOOLBAR_DEMO_SCREENSHOT;
        ASSERT_EQ (screenshot.getWidth(), windowWidth);
        ASSERT_EQ (screenshot.getHeight(), windowHeight);
        left = canvasLeft (GetParam());
    }

    /** The brightest channel of a canvas pixel. */
    int level (int x, int y) const
    {
        const auto p = screenshot.getPixelAt (left + x, y);
        return std::max ({ int (p.getRed()), int (p.getGreen()), int (p.getBlue()) });
    }

    /** The lowest and highest level in a canvas box [x0, x1) × [y0, y1). */
    std::pair<int, int> range (int x0, int y0, int x1, int y1) const
    {
        int lo = 255, hi = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                lo = std::min (lo, level (x, y));
                hi = std::max (hi, level (x, y));
            }
        return { lo, hi };
    }

    /** Pixels of the box at or above `threshold`. */
    int countAtLeast (int x0, int y0, int x1, int y1, int threshold) const
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += level (x, y) >= threshold ? 1 : 0;
        return count;
    }

    /** How far the box's pixels stray from the background level `back` at most. */
    int contrast (int x0, int y0, int x1, int y1, int back) const
    {
        const auto [lo, hi] = range (x0, y0, x1, y1);
        return std::max (std::abs (lo - back), std::abs (hi - back));
    }

    bool dark() const { return GetParam() == 1; }

    juce::Image screenshot;
    int left = 0;
};

TEST_P (ToolbarDemoScreenshotTest, TaskColumnAndBannerGlyphsAreWhiteOverTheirRows)
{
    // Current settings at the top of the column, the switch and the menu below,
    // all lighter than the column.
    const int columnBack = level (393, 230);
    EXPECT_GT (countAtLeast (391 + 6, 6, 453 - 6, 56, columnBack + 30), 150);
    EXPECT_GT (countAtLeast (402, 310, 442, 350, columnBack + 30), 30);
    EXPECT_GT (countAtLeast (395, 392, 449, 430, columnBack + 30), 100);
    // Between them the column shows the background only.
    EXPECT_LT (contrast (395, 200, 449, 260, columnBack), 3);

    // Preferences, diagnostics, manual, settings address, language, MIDI
    // learn: lighter than the banner in both themes.
    const int bannerBack = level (250, 421);
    for (const int x : { 86, 105, 124, 143, 162, 181 })
        EXPECT_GT (range (x, 410, x + 19, 432).second - bannerBack, 25) << x;

    // At the largest size zoom-in is dim, zoom-out bright.
    const int zoomOut = range (339, 410, 363, 432).second - bannerBack;
    const int zoomIn = range (363, 410, 387, 432).second - bannerBack;
    EXPECT_GT (zoomOut, 25);
    EXPECT_GT (zoomOut, 2 * zoomIn);
    EXPECT_GT (zoomIn, 3) << "dim, not gone";
}

TEST_P (ToolbarDemoScreenshotTest, MainToolbarShowsUndoBTheNameAndFollowsTheTheme)
{
    const int back = level (200, 383); // above the name's letters
    if (dark())
        EXPECT_LT (back, 80);
    else
        EXPECT_GT (back, 180);

    // Undo is drawn in the foreground, redo dim.
    const int undo = contrast (5, 380, 30, 410, back), redo = contrast (30, 380, 55, 410, back);
    EXPECT_GT (undo, 100);
    EXPECT_LT (2 * redo, undo);
    EXPECT_GT (redo, 10) << "dim, not gone";

    // B has the outline, A none: B's left edge stands out, A's does not.
    EXPECT_GT (std::abs (level (366, 395) - back), 60);
    EXPECT_LT (std::abs (level (331, 395) - back), 6);

    // The long name fills the presets button and ends in time for its margin.
    int first = -1, last = -1;
    for (int x = 85; x < 85 + 217; ++x)
        if (contrast (x, 386, x + 1, 404, back) > 80)
        {
            first = first < 0 ? x : first;
            last = x;
        }
    ASSERT_GE (first, 0);
    EXPECT_GT (last - first, 150);
    EXPECT_LE (last, 85 + 217 - 10 + 1);
}

TEST_P (ToolbarDemoScreenshotTest, TheHeadsUpPanelLiesOverTheBackgroundWithItsCellArt)
{
    const int back = level (395, 140);
    const int panel = level (405, 140);
    EXPECT_LT (panel, back) << "the panel's faint fill darkens what lies beneath";
    EXPECT_GT (panel, back - 20);
    EXPECT_GT (contrast (421, 127, 445, 142, back), 40) << "input mode art";
    EXPECT_GT (contrast (421, 142, 445, 157, back), 40) << "output mode art";
}

INSTANTIATE_TEST_SUITE_P (Themes, ToolbarDemoScreenshotTest, testing::Values (0, 1),
                          [] (const testing::TestParamInfo<int>& info) { return info.param == 0 ? "Light" : "Dark"; });
} // namespace
