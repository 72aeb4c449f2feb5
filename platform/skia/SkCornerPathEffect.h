#pragma once

#include "SkPathEffect.h"

class SkCornerPathEffect
{
public:
    /** Rounds the corners where two straight segments meet: the corner is
        replaced by a quadratic curve starting `radius` before it (at most half
        of either segment) and ending as far after it. Curves and the open ends
        of open contours are left alone. Null unless radius is positive and finite. */
    static sk_sp<SkPathEffect> Make (SkScalar radius);
};
