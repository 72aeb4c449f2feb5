// Reads back the picture the sketch demo wrote and checks its three layers at
// both render scales: colours, the dimmed layer's opacity and the partly
// covered edge pixels of the layer on a fractional origin.

#include "tests/tools/ScreenshotPixels.h"
#include "tools/sketch-demo/SketchDemoLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace SketchDemoLayout;

// Compares single pixels of a saved picture with colours worked out from the shared layout
// constants. Every case loads the picture anew in SetUp, whose fatal assertions end the case
// before a pixel is read from a missing or wrongly sized image. Points in canvas units pass
// through expectAt, which converts them for the scale under test and hands them to expectPixel;
// the test of partial coverage works out its device pixels itself and calls expectPixel directly.
class SketchDemoScreenshotTest : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        screenshot = juce::ImageFileFormat::loadFrom (juce::File (LUMENFOLD_SKETCH_DEMO_SCREENSHOT));
        ASSERT_TRUE (screenshot.isValid()) << "no picture at " << LUMENFOLD_SKETCH_DEMO_SCREENSHOT;
        ASSERT_EQ (screenshot.getWidth(), windowWidth);
        ASSERT_EQ (screenshot.getHeight(), windowHeight);
    }

    /** The pixel that holds canvas point (x, y) at this test's scale. */
    void expectAt (float x, float y, Rgb expected, int tolerance, const char* what) const
    {
        const int scale = GetParam();
        // Rounding down gives the pixel that contains the point: a device position of 10.6 lies in
        // pixel 10, where rounding to the nearest would read pixel 11.
        expectPixel (int (std::floor (deviceX (x, scale))), int (std::floor (deviceY (y, scale))), expected, tolerance, what);
    }

    void expectPixel (int px, int py, Rgb expected, int tolerance, const char* what) const
    {
        const auto pixel = screenshot.getPixelAt (px, py);
        EXPECT_NEAR (pixel.getRed(), expected.r, tolerance) << what << " at " << px << ", " << py << ", scale " << GetParam();
        EXPECT_NEAR (pixel.getGreen(), expected.g, tolerance) << what << " at " << px << ", " << py << ", scale " << GetParam();
        EXPECT_NEAR (pixel.getBlue(), expected.b, tolerance) << what << " at " << px << ", " << py << ", scale " << GetParam();
    }

    juce::Image screenshot;
};

TEST_P (SketchDemoScreenshotTest, APlainLayerShowsItsFillAndMark)
{
    expectAt (plain.x + 2, plain.y + 2, rgbOf (plain.fill), 1, "plain layer");
    expectAt (plain.x + plain.width * 0.5f, plain.y + plain.height * 0.5f, rgbOf (markFill), 1, "its mark");
    expectAt (plain.x - 1, plain.y + 2, rgbOf (background), 1, "left of it");
    expectAt (plain.x + plain.width + 1, plain.y + 2, rgbOf (background), 1, "right of it");
}

TEST_P (SketchDemoScreenshotTest, TheDimmedLayerIsCompositedAtFortyPercent)
{
    expectAt (dimmed.x + 2, dimmed.y + 2, mix (dimmed.fill, background, dimmedAlpha), 2, "dimmed layer");
    // The mark is mixed with the background and not with the layer's fill, because the opacity
    // applies to the finished layer, where the mark already covers the fill. Dimming each shape by
    // itself would let the fill show through.
    expectAt (dimmed.x + dimmed.width * 0.5f, dimmed.y + dimmed.height * 0.5f, mix (markFill, background, dimmedAlpha), 2, "its mark");
}

TEST_P (SketchDemoScreenshotTest, AFractionalOriginCoversItsFirstPixelsInPart)
{
    const int scale = GetParam();
    const float left = deviceX (fractional.x, scale);
    const float top = deviceY (fractional.y, scale);
    const int midRow = int (deviceY (fractional.y + fractional.height * 0.5f, scale));
    const int midColumn = int (deviceX (fractional.x + 4, scale));
    const int firstColumn = int (std::floor (left)), firstRow = int (std::floor (top));
    // The covered share is what remains of the pixel beyond the edge: an edge at 100.25 gives
    // column 100 and a cover of 0.75, an edge on a whole pixel gives 1.
    const float columnCover = 1.0f - (left - float (firstColumn));
    const float rowCover = 1.0f - (top - float (firstRow));

    expectPixel (firstColumn - 1, midRow, rgbOf (background), 1, "left of the layer");
    expectPixel (firstColumn, midRow, mix (fractional.fill, background, columnCover), 4, "its first column");
    expectPixel (firstColumn + 1, midRow, rgbOf (fractional.fill), 1, "its second column");
    expectPixel (midColumn, firstRow - 1, rgbOf (background), 1, "above the layer");
    expectPixel (midColumn, firstRow, mix (fractional.fill, background, rowCover), 4, "its first row");
    expectPixel (midColumn, firstRow + 1, rgbOf (fractional.fill), 1, "its second row");
}

INSTANTIATE_TEST_SUITE_P (RenderScales, SketchDemoScreenshotTest, testing::Values (1, 2),
                          [] (const testing::TestParamInfo<int>& info) { return "Scale" + std::to_string (info.param); });
} // namespace
