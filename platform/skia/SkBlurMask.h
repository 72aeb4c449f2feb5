#pragma once

#include "SkTypes.h"

class SkBlurMask
{
public:
    /** The Gaussian standard deviation that stands for a blur "radius":
        0.57735 × radius + 0.5 for a positive radius, 0 otherwise. */
    static SkScalar ConvertRadiusToSigma (SkScalar radius) noexcept;
};
