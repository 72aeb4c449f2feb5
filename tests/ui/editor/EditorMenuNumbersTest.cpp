#include "ui/editor/EditorMenuNumbers.h"

#include <gtest/gtest.h>

using namespace EditorMenu;

TEST (EditorMenuNumbers, EveryActionAndValueTheMenusUseSurvivesTheRoundTrip)
{
    // Values reach 12 (the languages) and 2 (dark mode); a wider square
    // covers both with room.
    for (std::int32_t action = 1; action <= 29; ++action)
        for (std::int32_t value = 0; value <= 16; ++value)
        {
            const auto decoded = decodeMenuItemId (menuItemId (action, value));
            EXPECT_EQ (decoded.action, action) << action << "," << value;
            EXPECT_EQ (decoded.value, value) << action << "," << value;
        }
}

TEST (EditorMenuNumbers, TheNumbersPeopleFindInTheMenus)
{
    struct Case
    {
        std::int32_t number, action, value;
    };
    for (const auto& c : { Case { 1, copyUrl, 0 }, Case { 3, pasteUrl, 0 }, Case { 6, resetAllToDefaults, 0 }, Case { 10, noAction, 0 },
                           Case { 45, showInManual, 0 }, Case { 300, toggleParameterLock, 0 }, Case { 351, diagnosticsItem, 0 },
                           Case { 378, readManual, 0 }, Case { 380, darkMode, 2 }, Case { 435, toggleMidiLearn, 0 },
                           Case { 441, language, 6 }, Case { 537, language, 9 }, Case { 253, windowSize200, 0 } })
    {
        EXPECT_EQ (menuItemId (c.action, c.value), c.number);
        const auto decoded = decodeMenuItemId (c.number);
        EXPECT_EQ (decoded.action, c.action) << c.number;
        EXPECT_EQ (decoded.value, c.value) << c.number;
    }
}
