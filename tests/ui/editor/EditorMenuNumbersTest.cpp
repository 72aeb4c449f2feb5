/*
 * Checks the two-way mapping between a menu entry, which is an action with a value, and the single
 * item number that stands for it. One test encodes and decodes a whole grid of pairs. The other
 * pins known numbers in both directions, so a renumbering that is consistent with itself passes
 * the first test and fails the second.
 */
#include "ui/editor/EditorMenuNumbers.h"

#include <gtest/gtest.h>

using juce::PopupAction;

// Getting both parts back also proves that no two of the 29 x 17 = 493 pairs share a number.
TEST (EditorMenuNumbers, EveryActionAndValueTheMenusUseSurvivesTheRoundTrip)
{
    // Values reach 12 (the languages) and 2 (dark mode); a wider square
    // covers both with room.
    for (int action = 1; action <= 29; ++action)
        for (int value = 0; value <= 16; ++value)
        {
            const auto decoded = juce::decodeMenuItemId (juce::menuItemId (static_cast<PopupAction> (action), value));
            EXPECT_EQ (decoded.action, action) << action << "," << value;
            EXPECT_EQ (decoded.value, value) << action << "," << value;
        }
}

TEST (EditorMenuNumbers, TheNumbersPeopleFindInTheMenus)
{
    struct Case
    {
        int number;
        PopupAction action;
        int value;
    };
    // The two language rows fix the spacing too: from value 6 to 9 the number goes from 441 to
    // 537, 96 for three steps.
    for (const auto& c : { Case { 1, PopupAction::copyStateUrl, 0 }, Case { 3, PopupAction::pasteStateUrl, 0 },
                           Case { 6, PopupAction::resetAllToDefaults, 0 }, Case { 10, PopupAction::none, 0 },
                           Case { 45, PopupAction::showParameterInManual, 0 }, Case { 300, PopupAction::toggleParameterLock, 0 },
                           Case { 351, PopupAction::diagnostics, 0 }, Case { 378, PopupAction::openManual, 0 },
                           Case { 380, PopupAction::darkMode, 2 }, Case { 435, PopupAction::midiLearn, 0 },
                           Case { 441, PopupAction::language, 6 }, Case { 537, PopupAction::language, 9 },
                           Case { 253, PopupAction::windowSizeXXL, 0 } })
    {
        EXPECT_EQ (juce::menuItemId (c.action, c.value), c.number);
        const auto decoded = juce::decodeMenuItemId (c.number);
        EXPECT_EQ (decoded.action, static_cast<int> (c.action)) << c.number;
        EXPECT_EQ (decoded.value, c.value) << c.number;
    }
}
