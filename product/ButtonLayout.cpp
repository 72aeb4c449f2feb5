#include "product/ButtonLayout.h"

namespace
{
std::pair<const std::int32_t, ButtonLayoutEntry> entry (std::int32_t id, Rect bounds, std::int32_t glyphSize, std::int32_t toolbar)
{
    return { id, ButtonLayoutEntry { id, bounds, glyphSize, toolbar } };
}
} // namespace

const KeyedTable<std::int32_t, ButtonLayoutEntry> buttonLayoutMap {
    entry (0, { 402, 310, 40, 40 }, 26, 0),  // advanced controls
    entry (2, { 395, 392, 54, 38 }, 46, 0),  // plug-in options menu
    entry (3, { 391, 0, 62, 62 }, 62, 0),    // current settings as an address
    entry (4, { 5, 380, 25, 30 }, 13, 1),    // undo
    entry (5, { 30, 380, 25, 30 }, 13, 1),   // redo
    entry (6, { 60, 380, 25, 30 }, 15, 1),   // previous preset
    entry (7, { 85, 380, 217, 30 }, 13, 1),  // presets panel, shows the preset name
    entry (8, { 302, 380, 25, 30 }, 15, 1),  // next preset
    entry (9, { 331, 383, 21, 24 }, 15, 1),  // A/B slot A
    entry (10, { 352, 383, 14, 24 }, 15, 1), // copy between the A and B slots
    entry (11, { 366, 383, 21, 24 }, 15, 1), // A/B slot B
    entry (12, { 86, 410, 19, 22 }, 14, 2),  // preferences menu
    entry (13, { 105, 410, 19, 22 }, 14, 2), // diagnostics
    entry (14, { 124, 410, 19, 22 }, 14, 2), // manual
    entry (15, { 162, 410, 19, 22 }, 14, 2), // language menu
    entry (16, { 143, 410, 19, 22 }, 14, 2), // settings address
    entry (17, { 363, 410, 24, 22 }, 14, 2), // zoom in
    entry (18, { 339, 410, 24, 22 }, 14, 2), // zoom out
    entry (19, { 181, 410, 19, 22 }, 14, 2), // MIDI learn
};
