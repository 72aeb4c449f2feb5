#pragma once

#include <cstdint>

/** Where the sketch demo puts its three layers, shared with the test that
    reads its picture. Two copies of the same 80 × 60 canvas are drawn side by
    side: at render scale 1 from device x 0, and at render scale 2 from device
    x 160 (canvas x + 80 there). All colours are opaque 0xAARRGGBB. */
namespace SketchDemoLayout
{
constexpr int windowWidth = 320, windowHeight = 120;
constexpr float canvasWidth = 80.0f;
constexpr std::uint32_t background = 0xFF333333u;  // the window's clear colour (0.2 grey)

struct LayerBox
{
    float x, y, width, height;
    std::uint32_t fill;
};

constexpr LayerBox plain { 6.0f, 6.0f, 30.0f, 20.0f, 0xFFE08020u };
constexpr LayerBox dimmed { 44.0f, 6.0f, 30.0f, 20.0f, 0xFF2060E0u };   // composited at 102 / 255
constexpr LayerBox fractional { 10.5f, 32.25f, 56.0f, 20.0f, 0xFF30C050u }; // starts inside a pixel at scale 1
constexpr float dimmedAlpha = 102.0f / 255.0f;

/** The white square in the middle of every layer, as wide as it is high. */
constexpr float markSize = 8.0f;
constexpr std::uint32_t markFill = 0xFFFFFFFFu;

/** Where canvas x lands in the picture at a scale (1 or 2). */
constexpr float deviceX (float canvasX, int scale) { return scale == 1 ? canvasX : 2.0f * (canvasX + canvasWidth); }
constexpr float deviceY (float canvasY, int scale) { return canvasY * float (scale); }
} // namespace SketchDemoLayout
