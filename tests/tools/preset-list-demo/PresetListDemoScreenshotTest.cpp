// Reads back the picture the preset list demo wrote in the middle of its drag
// and finds, by their colours, the current row's band and accent bar, the
// drop marker below it, and the default preset's glyph in its box.

#include "tests/tools/ScreenshotPixels.h"
#include "tools/preset-list-demo/PresetListDemoLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
using namespace PresetListDemoLayout;

class PresetListDemoScreenshotTest : public testing::Test
{
protected:
    // A fatal failure here keeps GoogleTest from running the test body, so the tests can count on
    // a valid picture of the laid-out size and on their coordinates lying inside it.
    void SetUp() override
    {
        screenshot = juce::ImageFileFormat::loadFrom (juce::File (LUMENFOLD_PRESET_LIST_DEMO_SCREENSHOT));
        ASSERT_TRUE (screenshot.isValid()) << "no picture at " << LUMENFOLD_PRESET_LIST_DEMO_SCREENSHOT;
        ASSERT_EQ (screenshot.getWidth(), windowWidth);
        ASSERT_EQ (screenshot.getHeight(), windowHeight);
    }

    // Compares red, green and blue separately and ignores alpha; each may differ by the tolerance.
    bool near (int x, int y, Rgb expected, int tolerance = 2) const
    {
        const auto pixel = screenshot.getPixelAt (x, y);
        return std::abs (pixel.getRed() - expected.r) <= tolerance && std::abs (pixel.getGreen() - expected.g) <= tolerance
               && std::abs (pixel.getBlue() - expected.b) <= tolerance;
    }

    /** The rows y whose pixel at x has the colour. */
    std::vector<int> rowsWith (int x, std::uint32_t colour) const
    {
        // Filled from top to bottom, so front() is the highest matching row and back() the lowest.
        // The tests rely on this order.
        std::vector<int> rows;
        for (int y = 0; y < windowHeight; ++y)
            if (near (x, y, rgbOf (colour)))
                rows.push_back (y);
        return rows;
    }

    juce::Image screenshot;
};

TEST_F (PresetListDemoScreenshotTest, TheCurrentRowHasItsBandAndAccentBar)
{
    const auto band = rowsWith (windowWidth - 2, bandColour);
    ASSERT_GE (band.size(), 15u) << "one row high";
    // The rows are distinct and ascending, so the span equals the count only when none is missing:
    // rows 40 to 59 span 20 and must number 20.
    EXPECT_EQ (band.back() - band.front() + 1, (int) band.size()) << "one band, without gaps";
    for (const int y : band)
    {
        // The accent bar covers columns 0 to 3 over the band's full height, and the band's own
        // colour starts at column 4.
        EXPECT_TRUE (near (0, y, rgbOf (accentBarColour))) << y;
        EXPECT_TRUE (near (3, y, rgbOf (accentBarColour))) << y;
        EXPECT_TRUE (near (4, y, rgbOf (bandColour))) << y;
    }
}

TEST_F (PresetListDemoScreenshotTest, TheDropMarkerLiesAcrossTheListBelowTheDraggedRow)
{
    const auto band = rowsWith (windowWidth - 2, bandColour);
    ASSERT_FALSE (band.empty());
    const auto marker = rowsWith (windowWidth / 2, markerColour);
    ASSERT_FALSE (marker.empty()) << "the drag shows where the preset would land";
    EXPECT_LE (marker.size(), 3u) << "a 3 pixel line";
    EXPECT_GT (marker.front(), band.back() + 15) << "below the row after the dragged one";
    for (const int x : { 0, windowWidth / 4, windowWidth - 1 })
        EXPECT_TRUE (near (x, marker.front(), rgbOf (markerColour))) << x;
}

TEST_F (PresetListDemoScreenshotTest, TheDefaultGlyphSitsInItsBoxLeftOfTheName)
{
    // The box starts inside out, so the first matching pixel sets all four sides, and right stays
    // -1 if nothing matches.
    int left = windowWidth, right = -1, top = windowHeight, bottom = -1;
    for (int y = 0; y < windowHeight; ++y)
        for (int x = 0; x < 28; ++x)
            if (near (x, y, rgbOf (glyphColour), 60))
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
    // Must be fatal: with no match, the starting values would pass the checks below.
    ASSERT_GE (right, 0) << "no glyph";
    EXPECT_GE (left, 4);
    EXPECT_LT (right, 28);
    // At most 20 rows from top to bottom, so matching pixels in a distant row would stretch the
    // box and fail.
    EXPECT_LT (bottom - top, 20);
}
} // namespace
