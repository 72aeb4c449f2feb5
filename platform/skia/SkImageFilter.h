#pragma once

/** Changes a whole layer's pixels when it is drawn back (a drop shadow), set on
    the paint given to SkCanvas::saveLayer. Immutable once made; shared by
    reference count. */

#include "SkRefCnt.h"

class SkImageFilter : public SkRefCnt
{
protected:
    SkImageFilter() = default;
};
