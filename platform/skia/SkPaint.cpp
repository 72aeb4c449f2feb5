/*
 * Setters that keep alpha within 0..1 and the stroke numbers finite and non-negative.
 */
#include "SkPaint.h"

#include <algorithm>
#include <cmath>

void SkPaint::setAlphaf (float alpha) noexcept
{
    // NaN fails the comparison, so it becomes 0.
    colour4f.fA = alpha > 0.0f ? std::min (alpha, 1.0f) : 0.0f;
}

void SkPaint::setStrokeWidth (SkScalar width) noexcept
{
    if (width >= 0.0f && std::isfinite (width))
        strokeWidth = width;
}

void SkPaint::setStrokeMiter (SkScalar limit) noexcept
{
    if (limit >= 0.0f && std::isfinite (limit))
        strokeMiter = limit;
}
