#pragma once

#include "product/KeyedTable.h"
#include "product/Rect.h"

#include <cstdint>

/** Names a toolbar or task button everywhere: in the layout map, as the
    button's own value and in every click signal. 0, 2, 3 and 20 are task
    buttons, 4 to 11 the main toolbar, 12 to 19 the banner toolbar. */
enum NXTaskButtonId : std::int32_t
{
    advancedControlsButton = 0,
    pluginOptionsButton = 2,
    currentSettingsButton = 3,
    undoButton = 4,
    redoButton = 5,
    previousPresetButton = 6,
    presetsButton = 7,
    nextPresetButton = 8,
    slotAButton = 9,
    copySlotButton = 10,
    slotBButton = 11,
    preferencesButton = 12,
    diagnosticsButton = 13,
    manualButton = 14,
    languageButton = 15,
    settingsUrlButton = 16,
    zoomInButton = 17,
    zoomOutButton = 18,
    midiLearnButton = 19,
    prereleaseButton = 20,
};

/** Where one toolbar or task button sits and on which row. */
struct ButtonLayoutEntry
{
    std::int32_t id = 0;             // the button's id, equal to its key
    Rect bounds;
    std::int32_t glyphSize = 0;      // font size of a task button's glyph
    std::int32_t toolbar = 0;        // 0 task buttons, 1 main toolbar, 2 banner toolbar
};

/** Every toolbar and task button by id; each row creates the buttons whose
    toolbar number is its own, in ascending id order. On the banner, 16 sits
    left of 15 and 18 (zoom out) left of 17 (zoom in). Built by static
    initialisation (it allocates): read it from functions, never from another
    static initialiser. Any thread reads it without locking; a missing id
    throws std::out_of_range ("map::at:  key not found"). */
extern const KeyedTable<std::int32_t, ButtonLayoutEntry> buttonLayoutMap;
