/*
 * Checks a column of three buttons built from the button layout map: first what each button looks
 * like, then how the column answers the mouse. Both tests declare their Themes ahead of the
 * column, so it is destroyed after the column, and set the column's bounds before any position is
 * read. Clicks go straight to a button's mouseDown, and a ClickLog connected to its clickedSignal
 * collects them as pairs of new state and button value.
 */
#include "ui/controls/NXFTaskButtons.h"

#include "product/ButtonLayout.h"
#include "tests/support/ErrorText.h"
#include "tests/ui/controls/buttons/ButtonTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace juce;
using namespace button_test;

TEST (NXFTaskButtonsTest, TheColumnHoldsTheTaskButtonsOfTheMapWithTheirGlyphs)
{
    Themes themes;
    NXFTaskButtons column;
    column.setBounds (391, 0, 62, 432);

    struct Case
    {
        std::int32_t id;
        Rectangle<int> bounds; // in the column
        std::uint32_t numStates;
        std::string text;
        std::int32_t fontId;
        float size;
        const char* tooltip;
    };
    // The rectangles are centred across the 62 wide column: (62 - 40) / 2 = 11 for the switch and
    // (62 - 54) / 2 = 4 for the options button.
    const Case cases[] = {
        { advancedControlsButton, { 11, 310, 40, 40 }, 2, utf8 (0xE118), 3, 26, "Advanced Controls" },
        { pluginOptionsButton, { 4, 392, 54, 38 }, 1, "D", 6, 46, "Show Plugin Options" },
        { currentSettingsButton, { 0, 0, 62, 62 }, 1, "A", 6, 62, "Get Current Settings" },
    };
    ASSERT_EQ (column.buttons.size(), std::size (cases));
    EXPECT_EQ (column.getNumChildComponents(), int (std::size (cases)));
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.id);
        NXFTextButton& button = column.button (c.id);
        EXPECT_EQ (button.getBounds(), c.bounds);
        EXPECT_EQ (button.numStates, c.numStates);
        EXPECT_EQ (button.value, std::uint32_t (c.id));
        EXPECT_EQ (button.pendingTooltip, c.tooltip);
        // Runs over the states the button really has: the switch is read twice, the two others
        // once.
        for (std::size_t state = 0; state < c.numStates; ++state)
        {
            const NXFTextRun& run = runOf (button, state);
            EXPECT_EQ (run.text, c.text);
            EXPECT_EQ (run.style.fontId, c.fontId);
            EXPECT_EQ (run.style.size, c.size);
            EXPECT_EQ (run.style.colour, 0xFFFFFFFFu);
        }
        // Of the three, this is the one with two states, and the one that toggles, is round and
        // has no hand cursor.
        const bool isSwitch = c.id == advancedControlsButton;
        EXPECT_EQ (button.toggles, isSwitch);
        EXPECT_EQ (button.handCursor, ! isSwitch);
        EXPECT_EQ (button.painter->data.staging.shape, isSwitch ? NXFTextButton::circle : NXFTextButton::roundedRect);
        EXPECT_FALSE (button.painter->data.staging.shadow);
        EXPECT_FALSE (button.getWantsKeyboardFocus());
    }

    // This id has a name although no button can be built for it, as the last checks of this test
    // show.
    EXPECT_EQ (NXFTaskButtons::buttonName (prereleaseButton), "Prerelease Version");
    for (const std::uint32_t other : { 1u, 4u, 10u, 19u, 21u })
        EXPECT_EQ (NXFTaskButtons::buttonName (other), String()) << other;

    // Toolbar ids build nothing here; an id the map lacks is the caller's error.
    column.buildTaskButton (presetsButton);
    EXPECT_EQ (column.buttons.size(), 3u);
    column.buildTaskButton (advancedControlsButton); // a second one of an id is dropped
    EXPECT_EQ (column.getNumChildComponents(), 3);
    // The two spaces belong to the text libc++ throws from std::map::at. Another standard library
    // words it differently, so these comparisons depend on the one in use.
    EXPECT_EQ (errorTextOf<std::out_of_range> ([&] { column.buildTaskButton (prereleaseButton); }), "map::at:  key not found");
    EXPECT_EQ (errorTextOf<std::out_of_range> ([&] { column.button (prereleaseButton); }), "map::at:  key not found");
}

TEST (NXFTaskButtonsTest, ClicksBetweenTheButtonsPassThroughAndTheSwitchCycles)
{
    Themes themes;
    // What lies under the column catches what the column lets through.
    NXFComponent canvas, below;
    canvas.setBounds (0, 0, 789, 432);
    canvas.setVisible (true);
    below.setBounds (canvas.getLocalBounds());
    // Must be added before the column: JUCE puts later children on top, and getComponentAt asks
    // the topmost child first.
    canvas.addAndMakeVisible (below);
    NXFTaskButtons column;
    column.setBounds (391, 0, 62, 432);
    canvas.addAndMakeVisible (column);

    // The point is (30, 200) in the column: under the settings button, which ends at y = 62, and
    // above the switch, which starts at y = 310.
    EXPECT_EQ (canvas.getComponentAt (391 + 30, 200), &below);   // between the buttons
    // At y = 320 the switch's height is met, but x = 2 is left of its edge at 11.
    EXPECT_EQ (canvas.getComponentAt (391 + 2, 320), &below);    // beside the switch
    EXPECT_EQ (canvas.getComponentAt (391 + 30, 330), &column.button (advancedControlsButton));
    EXPECT_EQ (canvas.getComponentAt (391 + 30, 30), &column.button (currentSettingsButton));
    EXPECT_EQ (canvas.getComponentAt (391 + 30, 410), &column.button (pluginOptionsButton));

    NXFTextButton& advanced = column.button (advancedControlsButton);
    ClickLog log;
    advanced.clickedSignal.connect (&ClickLog::clicked, &log);
    advanced.mouseDown (leftPress (advanced));
    EXPECT_EQ (advanced.currentIndex, 1u);
    advanced.mouseDown (leftPress (advanced));
    EXPECT_EQ (advanced.currentIndex, 0u);
    // Two presses go from state 0 to 1 and back to 0. The second number of each pair is the
    // switch's id, 0.
    EXPECT_EQ (log.clicks, (decltype (log.clicks) { { 1u, 0u }, { 0u, 0u } }));

    // A one-state button stays and reports its id.
    NXFTextButton& options = column.button (pluginOptionsButton);
    options.clickedSignal.connect (&ClickLog::clicked, &log);
    options.mouseDown (leftPress (options));
    // The log still holds the switch's two clicks, so just the last entry is compared.
    EXPECT_EQ (log.clicks.back(), std::make_pair (0u, std::uint32_t (pluginOptionsButton)));
}
} // namespace
