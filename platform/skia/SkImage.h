#pragma once

/** Immutable pixels (an image snapshot of a surface), drawn with
    SkCanvas::drawImage and drawImageRect. Shared by reference count; safe to
    draw from any thread. */

#include "SkRect.h"
#include "SkRefCnt.h"
#include "SkSize.h"

#include <cstdint>
#include <vector>

class SkImage : public SkRefCnt
{
public:
    int width() const noexcept { return size.fWidth; }
    int height() const noexcept { return size.fHeight; }
    SkISize dimensions() const noexcept { return size; }
    SkIRect bounds() const noexcept { return SkIRect::MakeSize (size); }

private:
    friend class SkCanvas;

    /** Pixels as premultiplied 0xAARRGGBB words, rows packed. */
    SkImage (SkISize dimensions, std::vector<std::uint32_t> premultipliedPixels)
        : size (dimensions), pixels (std::move (premultipliedPixels))
    {
    }

    SkISize size;
    std::vector<std::uint32_t> pixels;
};
