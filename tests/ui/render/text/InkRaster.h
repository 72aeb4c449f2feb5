#pragma once

// A white raster to draw text into, and the box of the pixels that text
// changed ("ink"), so tests can say where glyphs landed.

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkSurface.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ink_test
{
struct InkBox
{
    int left = 0, top = 0, right = 0, bottom = 0; // pixels [left, right) × [top, bottom)
    bool empty = true;
};

class InkRaster
{
public:
    InkRaster (int w, int h) : width (w), height (h), pixels (static_cast<std::size_t> (w) * static_cast<std::size_t> (h), 0u)
    {
        surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (w, h, kRGBA_8888_SkColorType, kPremul_SkAlphaType),
                                               pixels.data(), static_cast<std::size_t> (w) * 4);
        canvas = surface->getCanvas();
        canvas->clear (0xFFFFFFFFu);
    }

    /** The box of pixels inside [x0, x1) × [y0, y1) that are not white (any
        channel at least `threshold` below 255). */
    InkBox inkIn (int x0, int y0, int x1, int y1, int threshold = 48) const
    {
        InkBox box;
        for (int y = std::max (y0, 0); y < std::min (y1, height); ++y)
            for (int x = std::max (x0, 0); x < std::min (x1, width); ++x)
            {
                const auto p = pixels[static_cast<std::size_t> (y) * static_cast<std::size_t> (width) + static_cast<std::size_t> (x)];
                const int r = static_cast<int> (p & 0xFF), g = static_cast<int> ((p >> 8) & 0xFF), b = static_cast<int> ((p >> 16) & 0xFF);
                if (255 - std::min ({ r, g, b }) < threshold)
                    continue;
                if (box.empty)
                    box = { x, y, x + 1, y + 1, false };
                box.left = std::min (box.left, x);
                box.top = std::min (box.top, y);
                box.right = std::max (box.right, x + 1);
                box.bottom = std::max (box.bottom, y + 1);
            }
        return box;
    }

    InkBox ink() const { return inkIn (0, 0, width, height); }

    /** The red channel of a pixel (RGBA memory). */
    int redAt (int x, int y) const { return static_cast<int> (pixels[static_cast<std::size_t> (y * width + x)] & 0xFF); }

    int width, height;
    std::vector<std::uint32_t> pixels;
    sk_sp<SkSurface> surface;
    SkCanvas* canvas = nullptr;
};
} // namespace ink_test
