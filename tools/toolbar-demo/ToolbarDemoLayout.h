#pragma once

/** What the toolbar demo shows; the screenshot test checks the same picture.
    Two narrow editor canvases side by side, logical pixels: the light theme
    on the left, the dark theme on the right (built light, then switched). */
namespace ToolbarDemoLayout
{
constexpr int canvasWidth = 453, canvasHeight = 432;
constexpr int windowWidth = 2 * canvasWidth, windowHeight = canvasHeight;

/** Left edge of the canvas of `theme` (0 light, 1 dark) in the window. */
constexpr int canvasLeft (int theme)
{
    return theme == 1 ? canvasWidth : 0;
}

// The row bounds the editor gives (canvas coordinates).
struct Box
{
    int x, y, width, height;
};
constexpr Box mainToolbar { 0, 380, 391, 30 };
constexpr Box bannerToolbar { 0, 410, 391, 22 };
constexpr Box taskColumn { 391, 0, 62, 432 };

// The state shown: a long preset name, B active, undo available, the largest size.
constexpr const char* presetName = "Mid Focus With Gentle Side Lift For Wide Mastering Sessions";
constexpr int activeSlot = 1;
constexpr bool canUndo = true, canRedo = false;
constexpr int windowScalePercent = 200;
} // namespace ToolbarDemoLayout
