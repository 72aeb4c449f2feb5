#pragma once

#include <cstdint>

namespace juce
{
/** What an item of an editor menu does. An item's number carries its action
    and a value together (menuItemId), so one result handler serves every
    editor menu, whoever shows it. The numbers are the menus' own contract:
    never reorder. */
enum class PopupAction : std::int32_t
{
    copyStateUrl = 1,
    pasteStateUrl = 2,
    resetAllToDefaults = 3,
    none = 4,
    resetToRecordedPreset = 5,
    createPreset = 6,
    updatePreset = 7,
    resetParameter = 8,
    showParameterInManual = 9,
    openProductPage = 10,
    alwaysOpenAdvancedPane = 11,
    keyboardFocus = 12,
    toggleMetering = 13,
    toggleScrolling = 14,
    toggleTooltips = 15,
    granularity = 16,
    toggleHoverMarkers = 17,
    windowSizeSmall = 18, // 18 to 22: the five window sizes in menu order
    windowSizeStandard = 19,
    windowSizeLarge = 20,
    windowSizeExtraLarge = 21,
    windowSizeXXL = 22,
    language = 23,
    toggleParameterLock = 24,
    darkMode = 25,
    diagnostics = 26,
    openManual = 27,
    gpuAcceleration = 28,
    midiLearn = 29
};

/** The number of the item that runs `action` with `value` (both at least 0):
    (a + v)(a + v + 1) / 2 + v, the Cantor pairing. */
constexpr int menuItemId (PopupAction action, int value) noexcept
{
    const int a = static_cast<int> (action);
    return (a + value) * (a + value + 1) / 2 + value;
}

/** Headers carry this number and never reach an action. */
inline constexpr int menuHeaderId = -1;

/** An item number taken apart again. */
struct DecodedMenuItem
{
    int action = 0;
    int value = 0;
};

/** The action and value of a number above 0. The diagonal is found in single
    precision, as the menus always have, so numbers far beyond the ones the
    menus use may decode to neighbours of their pair. */
DecodedMenuItem decodeMenuItemId (int number) noexcept;
} // namespace juce
