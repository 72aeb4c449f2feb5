#pragma once

#include "SkColor.h"
#include "SkImageFilter.h"

class SkImageFilters
{
public:
    /** The input (the layer itself when `input` is null) drawn over its own
        shadow: its alpha blurred by (sigmaX, sigmaY), tinted with `color`
        (whose alpha scales the shadow) and moved by (dx, dy). Offsets and
        sigmas are in local units and follow the canvas transform at the time
        the layer was opened. Negative sigmas count as 0. Null when a value is
        not finite. */
    static sk_sp<SkImageFilter> DropShadow (SkScalar dx, SkScalar dy, SkScalar sigmaX, SkScalar sigmaY, SkColor color,
                                            sk_sp<SkImageFilter> input);
};
