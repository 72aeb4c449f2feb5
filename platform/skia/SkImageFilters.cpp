/*
 * Builds the drop shadow description once its numbers are known to be finite; the colour and the
 * input are stored as given.
 */
#include "SkImageFilters.h"

#include "EffectInternals.h"

#include <algorithm>
#include <cmath>

sk_sp<SkImageFilter> SkImageFilters::DropShadow (SkScalar dx, SkScalar dy, SkScalar sigmaX, SkScalar sigmaY, SkColor color,
                                                 sk_sp<SkImageFilter> input)
{
    if (! (std::isfinite (dx) && std::isfinite (dy) && std::isfinite (sigmaX) && std::isfinite (sigmaY)))
        return nullptr;
    auto filter = sk_make_sp<skia_effects::DropShadowFilter>();
    filter->dx = dx;
    filter->dy = dy;
    // Clamping follows the finiteness check, so an infinite negative sigma is refused, not turned
    // into 0.
    filter->sigmaX = std::max (sigmaX, 0.0f);
    filter->sigmaY = std::max (sigmaY, 0.0f);
    filter->colour = color;
    filter->input = std::move (input);
    return filter;
}
