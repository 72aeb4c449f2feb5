#pragma once

#include <cstdint>

/** Where the render demo puts its components and what it does to them; the
    screenshot test checks the same places. Logical pixels of the window. */
namespace RenderDemoLayout
{
constexpr int windowWidth = 360, windowHeight = 200;

struct Card
{
    int x, y, width, height;
    std::uint32_t fill; // 0xAARRGGBB
};

constexpr std::uint32_t panelFill = 0xFF263238u;
constexpr Card still { 20, 40, 90, 110, 0xFFE53935u };
constexpr Card moving { 135, 40, 90, 110, 0xFF43A047u };
constexpr Card fading { 250, 40, 90, 110, 0xFF1E88E5u };

constexpr float moveX = 10.25f, moveY = 0.0f; // the moving card's shift, fractional on purpose
constexpr float fadedAlpha = 0.5f;

// A spot of plain fill inside each card, clear of its rounded corners and its decoration.
constexpr int sampleDx = 45, sampleDy = 20;
} // namespace RenderDemoLayout
