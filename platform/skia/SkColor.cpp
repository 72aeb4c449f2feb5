/*
 * Converts between float colours and packed bytes, scaling by 255 one way and 1/255 the other, so
 * a byte taken to float and back keeps its value.
 */
#include "SkColor.h"

#include <algorithm>
#include <cmath>

namespace
{
U8CPU toByte (float channel) noexcept
{
    // NaN clamps to 0 (the comparison fails).
    const float clamped = channel > 0.0f ? std::min (channel, 1.0f) : 0.0f;
    // The cast truncates, so adding 0.5 first rounds to nearest: 0.2 gives 51.5 and then 51.
    return static_cast<U8CPU> (clamped * 255.0f + 0.5f);
}
} // namespace

SkColor SkColor4f::toSkColor() const noexcept
{
    return SkColorSetARGB (toByte (fA), toByte (fR), toByte (fG), toByte (fB));
}

SkColor4f SkColor4f::FromColor (SkColor c) noexcept
{
    constexpr float scale = 1.0f / 255.0f;
    return { SkColorGetR (c) * scale, SkColorGetG (c) * scale, SkColorGetB (c) * scale, SkColorGetA (c) * scale };
}
