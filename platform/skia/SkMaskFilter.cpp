/*
 * Makes normal-style blur filters and converts blur radii to sigmas.
 */
#include "SkMaskFilter.h"
#include "SkBlurMask.h"

#include "EffectInternals.h"

#include <cmath>

sk_sp<SkMaskFilter> SkMaskFilter::MakeBlur (SkBlurStyle style, SkScalar sigma, bool respectCTM)
{
    // Writing the test as a negation also refuses NaN.
    if (style != kNormal_SkBlurStyle || ! (sigma > 0.0f) || ! std::isfinite (sigma))
        return nullptr;
    return sk_make_sp<skia_effects::BlurMaskFilter> (sigma, respectCTM);
}

SkScalar SkBlurMask::ConvertRadiusToSigma (SkScalar radius) noexcept
{
    // Radius 10 gives about 6.27.
    return radius > 0.0f ? 0.57735f * radius + 0.5f : 0.0f;
}
