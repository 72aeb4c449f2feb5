#pragma once

/** Scalar and small integer types shared by the drawing layer's headers.
    Coordinates, widths and radii are single-precision floats, as the callers
    write them. */

#include <cstdint>

using SkScalar = float;
using SkAlpha = std::uint8_t; // 0 transparent … 255 opaque
using U8CPU = unsigned int;   // an 8-bit value passed in a full register
