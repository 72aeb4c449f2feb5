#pragma once

/** Gradient shaders. */

#include "SkColor.h"
#include "SkMatrix.h"
#include "SkPoint.h"
#include "SkShader.h"
#include "SkTileMode.h"

class SkGradientShader
{
public:
    /** A linear gradient from pts[0] to pts[1] (local coordinates of the
        drawing) through `count` colours at `positions` (0..1, made
        non-decreasing), or evenly spaced when `positions` is null. Colours are
        interpolated unpremultiplied; beyond the ends the end colours continue
        (clamp). With both points equal the last colour fills everything. Null
        when count is below 1 or a point, position or the local matrix is not
        finite or the matrix is singular; one colour gives a plain colour. The
        paint's alpha scales the gradient; the paint's own colour is not used. */
    static sk_sp<SkShader> MakeLinear (const SkPoint pts[2], const SkColor colors[], const SkScalar positions[], int count,
                                       SkTileMode mode, std::uint32_t flags = 0, const SkMatrix* localMatrix = nullptr);
};
