/*
 * Probes the tooltip window's hit test at the borders of its mouse area and at sizes too small to
 * have one. The window is only sized, never shown, since hitTest() can be called directly.
 */
#include "ui/render/NXFTooltipWindow.h"

#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>

namespace
{
TEST (NXFTooltipWindowTest, OnlyTheAreaTwelvePixelsInsideTheEdgesTakesTheMouse)
{
    ensureJuceGui();
    juce::NXFTooltipWindow window;
    window.setSize (200, 40);

    struct Case
    {
        int x, y;
        bool hit;
    };
    // At 200 x 40 the area runs from 12 to 187 across (200 - 12 = 188 is outside) and from 12 to
    // 27 down.
    for (const auto& c : { Case { 12, 12, true }, Case { 187, 27, true }, Case { 100, 20, true }, Case { 11, 20, false },
                           Case { 188, 20, false }, Case { 100, 11, false }, Case { 100, 28, false }, Case { 0, 0, false } })
        EXPECT_EQ (window.hitTest (c.x, c.y), c.hit) << c.x << ", " << c.y;

    // Inside the area JUCE's own rule still decides.
    window.setInterceptsMouseClicks (false, false);
    EXPECT_FALSE (window.hitTest (100, 20));
}

TEST (NXFTooltipWindowTest, AWindowOfTwentyFourPixelsOrLessAcrossHasNoHitArea)
{
    ensureJuceGui();
    juce::NXFTooltipWindow window;
    // A side of 24 leaves 24 - 2 * 12 = 0 pixels; a side of 10 gives -4, which must count as empty
    // too.
    for (const auto size : { juce::Point<int> (24, 100), juce::Point<int> (100, 24), juce::Point<int> (10, 10) })
    {
        window.setSize (size.x, size.y);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                ASSERT_FALSE (window.hitTest (x, y)) << size.x << " x " << size.y << " at " << x << ", " << y;
    }
    window.setSize (25, 25);
    EXPECT_TRUE (window.hitTest (12, 12)) << "one pixel of area";
}
} // namespace
