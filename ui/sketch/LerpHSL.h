#pragma once

#include "platform/skia/SkColor.h"

/** Interpolates two colours through hue, saturation and lightness: the hue
    takes the shorter way round the colour wheel, saturation, lightness and
    alpha move linearly, and a grey end takes the other end's hue, so that a
    colour fading to grey or white keeps its hue instead of passing through
    others. t = 0 gives a, t = 1 gives b (up to rounding). A NaN anywhere
    propagates to the result. Pure; any thread. */
SkColor4f lerpHSL (const SkColor4f& a, const SkColor4f& b, float t) noexcept;
