/*
 * Checks the arithmetic behind stepping a window between fixed zoom sizes, and the text that shows
 * a zoom factor. Both tests walk a table of inputs and expected results through a free function,
 * with no window or shared state. The first table covers the nearest size, its neighbours and the
 * limits that remove sizes; the second covers rounding.
 */
#include "ui/controls/WindowScaleSteps.h"

#include <gtest/gtest.h>

namespace
{
TEST (WindowScaleStepsTest, NeighboursOfTheNearestOfferedSize)
{
    struct Case
    {
        // A size counts only if its percentage of baseWidth lies within the two limits: 80% of 789
        // is 631.2, so a minimum of 700 drops it.
        int current, minimumWidth, maximumWidth, baseWidth;
        bool canGrow, canShrink;
        // With no neighbour on one side, that field repeats the nearest size, as 200 does for
        // larger; if no size fits, both are 100.
        float smaller, larger;
    };
    const Case cases[] = {
        // The editor's limits offer all five sizes for both base widths.
        { 100, 100, 2000, 789, true, true, 80, 120 },
        { 80, 100, 2000, 789, true, false, 80, 100 },
        { 200, 100, 2000, 789, false, true, 140, 200 },
        { 120, 100, 2000, 453, true, true, 100, 140 },
        { 140, 100, 2000, 453, true, true, 120, 200 },
        // Between two sizes the nearer one counts; on a tie the smaller one.
        { 130, 100, 2000, 789, true, true, 100, 140 },
        { 110, 100, 2000, 789, true, true, 80, 120 },
        { 170, 100, 2000, 789, true, true, 120, 200 },
        { 185, 100, 2000, 789, true, true, 140, 200 },
        // Outside the offered sizes.
        { 250, 100, 2000, 789, false, true, 140, 200 },
        { 50, 100, 2000, 789, true, false, 80, 100 },
        // Limits that leave out sizes: 1.2 × 789 = 946.8 fits under 947, 1.4 × 789 does not.
        { 140, 100, 947, 789, false, true, 100, 120 },
        { 120, 100, 946, 789, false, true, 80, 100 },
        { 100, 700, 2000, 789, true, false, 100, 120 },
        { 120, 100, 800, 453, true, true, 100, 140 },
        // One size only, and none at all.
        { 100, 789, 789, 789, false, false, 100, 100 },
        { 120, 3000, 4000, 789, false, false, 100, 100 },
        { 120, 2000, 100, 453, false, false, 100, 100 },
    };

    for (const Case& c : cases)
    {
        // All rows share the same assertion lines, so the trace identifies the failing one by its
        // inputs.
        SCOPED_TRACE (testing::Message() << c.current << "% in " << c.minimumWidth << ".." << c.maximumWidth << " of " << c.baseWidth);
        const WindowScaleSteps steps = windowScaleSteps (c.current, c.minimumWidth, c.maximumWidth, c.baseWidth);
        EXPECT_EQ (steps.canGrow, c.canGrow);
        EXPECT_EQ (steps.canShrink, c.canShrink);
        EXPECT_EQ (steps.smaller, c.smaller);
        EXPECT_EQ (steps.larger, c.larger);
    }
}

TEST (WindowScaleStepsTest, ZoomFactorHasOneDecimalRoundedHalfAway)
{
    // 125 gives exactly 1.25, a tie that rounding half to even would turn into 1.2x.
    const std::pair<float, const char*> cases[] = {
        { 80.0f, "0.8x" }, { 100.0f, "1.0x" }, { 120.0f, "1.2x" }, { 140.0f, "1.4x" }, { 200.0f, "2.0x" },
        { 125.0f, "1.3x" }, { 124.9f, "1.2x" }, { 5.0f, "0.1x" }, { 0.0f, "0.0x" },
    };
    for (const auto& [percent, text] : cases)
        EXPECT_EQ (zoomFactorText (percent), text) << percent;
}
} // namespace
