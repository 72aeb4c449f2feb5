#pragma once

#include "product/ParameterIndex.h"
#include "product/Rect.h"

#include <array>
#include <cstdint>

/** Where the editor puts its panes, and the order in which keyboard focus moves
    through the parameter controls. Constant data, valid before any static
    initialiser runs; any thread reads it. */

inline constexpr float editorCanvasWidth = 789.0f;
inline constexpr float editorCanvasHeight = 432.0f;

inline constexpr Rect controlsArea { 0, 0, 391, 380 };      // the parameter controls
inline constexpr Rect sketchArea { 453, 0, 336, 432 };      // the visualisers measure from its origin
inline constexpr Rect taskStripArea { 391, 0, 62, 432 };    // centre strip with the task buttons
inline constexpr Rect presetPanelArea { 0, 0, 391, 380 };   // covers the controls when shown
inline constexpr Rect mainToolbarArea { 0, 380, 391, 30 };  // toolbar 1
inline constexpr Rect bannerToolbarArea { 0, 410, 391, 22 }; // toolbar 2

/** Every parameter index in keyboard-focus order: mid controls first, then
    side, width, mono below, master, input and output, pans and tilt ranges. */
inline constexpr std::array<std::int32_t, numParameters> parameterFocusOrder {
    28, 1, 2, 3, 4, 29, 6, 7, 8, 5, 9, 10, 30, 14, 11, 12, 13,
    0, 15, 16, 17, 19, 18, 20, 22, 23, 21, 24, 25, 26, 27, 31, 32
};
