#pragma once

#include <cmath>
#include <cstdint>

/** Colours as the screenshot tests compare them: opaque red, green and blue. */
struct Rgb
{
    int r, g, b;
};

inline Rgb rgbOf (std::uint32_t argb)
{
    return { int ((argb >> 16) & 0xFF), int ((argb >> 8) & 0xFF), int (argb & 0xFF) };
}

/** `weight` of `front` over the opaque `back`. */
inline Rgb mix (std::uint32_t front, std::uint32_t back, float weight)
{
    const auto f = rgbOf (front), b = rgbOf (back);
    const auto channel = [weight] (int x, int y) { return int (std::lround (x * weight + y * (1.0f - weight))); };
    return { channel (f.r, b.r), channel (f.g, b.g), channel (f.b, b.b) };
}
