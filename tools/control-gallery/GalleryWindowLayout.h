#pragma once

#include <cstddef>

/** Where the gallery's window shows its four panels: the whole layout canvas
    once per state (plain, hovered, locked, dimmed), two by two. Shared with
    the test that reads the window's frame. */
namespace GalleryWindowLayout
{
constexpr int canvasWidth = 789;
constexpr int canvasHeight = 432;
constexpr int windowWidth = 2 * canvasWidth;
constexpr int windowHeight = 2 * canvasHeight;

/** The window position of the canvas origin of panel i (in stateNames order). */
constexpr int panelX (std::size_t i) { return static_cast<int> (i % 2) * canvasWidth; }
constexpr int panelY (std::size_t i) { return static_cast<int> (i / 2) * canvasHeight; }
} // namespace GalleryWindowLayout
