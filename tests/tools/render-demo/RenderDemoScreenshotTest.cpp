// Reads back the picture the render demo wrote of its settled frame and checks
// each card where the demo laid it out, moved or faded it.

#include "tests/tools/ScreenshotPixels.h"
#include "tools/render-demo/DemoLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
using namespace RenderDemoLayout;

class RenderDemoScreenshotTest : public testing::Test
{
protected:
    // The size check matters as much as the loading, since the tests take their coordinates from
    // the layout and read those pixels directly.
    void SetUp() override
    {
        screenshot = juce::ImageFileFormat::loadFrom (juce::File (LUMENFOLD_RENDER_DEMO_SCREENSHOT));
        ASSERT_TRUE (screenshot.isValid()) << "no picture at " << LUMENFOLD_RENDER_DEMO_SCREENSHOT;
        ASSERT_EQ (screenshot.getWidth(), windowWidth);
        ASSERT_EQ (screenshot.getHeight(), windowHeight);
    }

    // Checks the three colour channels one by one, so a failure shows which of them is off and by
    // how much.
    void expectColour (int x, int y, Rgb expected, int tolerance, const char* what) const
    {
        const auto pixel = screenshot.getPixelAt (x, y);
        EXPECT_NEAR (pixel.getRed(), expected.r, tolerance) << what << " at " << x << ", " << y;
        EXPECT_NEAR (pixel.getGreen(), expected.g, tolerance) << what << " at " << x << ", " << y;
        EXPECT_NEAR (pixel.getBlue(), expected.b, tolerance) << what << " at " << x << ", " << y;
    }

    juce::Image screenshot;
};

TEST_F (RenderDemoScreenshotTest, TheStillCardIsWhereItWasLaidOut)
{
    expectColour (still.x + sampleDx, still.y + sampleDy, rgbOf (still.fill), 1, "still card");
    // Together with the sample inside the card, this pins down the left edge: three pixels outside
    // it the panel must show.
    expectColour (still.x - 3, still.y + sampleDy, rgbOf (panelFill), 1, "panel left of it");
    expectColour (10, 10, rgbOf (panelFill), 1, "panel corner");
}

TEST_F (RenderDemoScreenshotTest, TheMovedCardShowsAtItsFractionalPlace)
{
    const int movedLeft = moving.x + int (moveX); // 145: the first column it reaches, three quarters covered
    // The share of the first column that the card covers. A fraction of 0.25 in moveX leaves 0.75
    // covered. The cast above cuts towards zero, so it agrees with floor only while moveX is not
    // negative.
    const float coverage = 1.0f - (moveX - std::floor (moveX));
    expectColour (moving.x + 3, moving.y + sampleDy, rgbOf (panelFill), 1, "its old place, now uncovered");
    expectColour (movedLeft + sampleDx, moving.y + sampleDy, rgbOf (moving.fill), 1, "moved card");
    expectColour (moving.x + moving.width + 5, moving.y + sampleDy, rgbOf (moving.fill), 1, "beyond its old right edge");
    // The covered share weighs the card's colour and the remainder the panel's, so here the mix is
    // three quarters card.
    expectColour (movedLeft, moving.y + sampleDy, mix (moving.fill, panelFill, coverage), 3, "its partly covered left column");
    // The column past the last full one gets what the left one lost: 0.75 and 0.25 add up to one
    // column, so the card keeps its width.
    expectColour (movedLeft + moving.width, moving.y + sampleDy, mix (moving.fill, panelFill, 1.0f - coverage), 3,
                  "its partly covered right column");
}

TEST_F (RenderDemoScreenshotTest, TheFadedCardIsHalfTransparentOverThePanel)
{
    // The expected colour is the card's fill laid over the panel at fadedAlpha. As with the other
    // mixed colours, the tolerance is 3 instead of 1, which leaves room for rounding in the blend.
    expectColour (fading.x + sampleDx, fading.y + sampleDy, mix (fading.fill, panelFill, fadedAlpha), 3, "faded card");
}
} // namespace
