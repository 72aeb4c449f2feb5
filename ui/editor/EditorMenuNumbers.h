#pragma once

#include <cstdint>

/** The numbers the editor's menus give their items. Every numbered item runs
    one action with one value, and its number is the Cantor pairing of the
    two: (a + v)(a + v + 1) / 2 + v. One result handler decodes it, so the
    language, preferences, diagnostics and MIDI learn menus need no handlers
    of their own. Headers carry -1 and never reach an action.

    Pure functions; any thread. */
namespace EditorMenu
{
/** What a chosen item does; the value says which of its choices. */
enum PopupAction : std::int32_t
{
    copyUrl = 1,
    pasteUrl = 2,
    resetAllToDefaults = 3,
    noAction = 4,
    resetToPreset = 5,
    createPreset = 6,
    updatePreset = 7,
    resetParameter = 8,
    showInManual = 9,
    openWebPage = 10,
    advancedPaneInNewInstances = 11,
    keyboardFocus = 12,
    toggleMetering = 13,
    toggleScrolling = 14,
    toggleTooltips = 15,
    granularity = 16,
    toggleHoverMarkers = 17,
    windowSize80 = 18,
    windowSize100 = 19,
    windowSize120 = 20,
    windowSize140 = 21,
    windowSize200 = 22,
    language = 23,
    toggleParameterLock = 24,
    darkMode = 25,
    diagnosticsItem = 26,
    readManual = 27,
    gpuAcceleration = 28,
    toggleMidiLearn = 29,
};

inline constexpr std::int32_t headerId = -1;

/** The number of the item that runs `action` with `value` (both at least 0). */
constexpr std::int32_t menuItemId (std::int32_t action, std::int32_t value) noexcept
{
    const std::int32_t w = action + value;
    return w * (w + 1) / 2 + value;
}

struct DecodedItem
{
    std::int32_t action = 0;
    std::int32_t value = 0;
};

/** The action and value of a number above 0. The diagonal is found in single
    precision, as the menus always have, so numbers far beyond the ones the
    menus use may decode to neighbours of their pair. */
DecodedItem decodeMenuItemId (std::int32_t number) noexcept;
} // namespace EditorMenu
