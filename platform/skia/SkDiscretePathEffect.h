#pragma once

#include "SkPathEffect.h"

#include <cstdint>

class SkDiscretePathEffect
{
public:
    /** Jitter: each contour is cut into pieces about `segLength` long whose
        ends move sideways by up to `deviation`, randomly but repeatably (the
        same path, segment length and seed always give the same result).
        Contours shorter than two pieces stay as they are; a path of more
        than 20 000 pieces is drawn unshaken. Null unless segLength is
        positive and finite and deviation finite. */
    static sk_sp<SkPathEffect> Make (SkScalar segLength, SkScalar deviation, std::uint32_t seedAssist = 0);
};
