/*
 * Pins the row's fixed geometry and the state of its buttons, and checks that clicks pass through
 * the row to them and that invalidating the row marks them for repainting.
 */
#include "ui/render/NXFTextButtonRow.h"

#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace juce;

TEST (NXFTextButtonRowTest, TwoButtonsInARowOf166By40)
{
    ensureJuceGui();
    NXFTextButtonRow row;
    EXPECT_EQ (row.getWidth(), 166);
    EXPECT_EQ (row.getHeight(), 40);

    ASSERT_EQ (row.buttons.size(), 2u);
    EXPECT_EQ (row.buttons[0]->getBounds(), Rectangle<int> (0, 8, 80, 24));
    // The second button starts at 80 + 6 = 86 and ends at 166, the row's width; (40 - 24) / 2 = 8
    // centres both vertically.
    EXPECT_EQ (row.buttons[1]->getBounds(), Rectangle<int> (86, 8, 80, 24));
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        const auto& button = *row.buttons[i];
        EXPECT_EQ (button.value, i);
        EXPECT_EQ (button.numStates, 2u);
        EXPECT_EQ (button.getParentComponent(), &row);
        EXPECT_TRUE (button.isVisible());
    }

    bool self = true, children = false;
    row.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);

    // Painter updates and repaint marks reach the buttons through the row.
    ASSERT_EQ (row.components.size(), 2u);
    // Cleared first, so that a mark left from construction cannot stand in for the one
    // invalidateAll has to set.
    row.buttons[1]->scaffold->dirty.store (false);
    row.invalidateAll();
    EXPECT_TRUE (row.buttons[1]->scaffold->dirty.load());
}
} // namespace
