#pragma once

#include <cmath>
#include <cstdint>

/** A value of 0..1 (an opacity, a colour component) as a byte of 0..255:
    limited to 0..1 first, a NaN counting as 0, then rounded to the nearest
    byte with halves away from zero. Pure; any thread. */
inline std::uint8_t unitToByte (float unit) noexcept
{
    return static_cast<std::uint8_t> (std::lround (std::fmin (std::fmax (unit, 0.0f), 1.0f) * 255.0f));
}
