#pragma once

/** Changes the coverage of what a paint draws (a blur). Immutable once made;
    shared by reference count. */

#include "SkBlurTypes.h"
#include "SkRefCnt.h"
#include "SkTypes.h"

class SkMaskFilter : public SkRefCnt
{
public:
    /** A Gaussian blur of the drawn shape's coverage with standard deviation
        `sigma`: in local units scaled by the canvas transform when
        `respectCTM`, otherwise in device pixels. Null (no blur) when sigma is
        not positive and finite. */
    static sk_sp<SkMaskFilter> MakeBlur (SkBlurStyle style, SkScalar sigma, bool respectCTM = true);

protected:
    SkMaskFilter() = default;
};
