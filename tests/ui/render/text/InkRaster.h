#pragma once

// A white raster to draw text into, and the box of the pixels that text
// changed ("ink"), so tests can say where glyphs landed.

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkSurface.h"

#include <algorithm>
#include <cstdlib>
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
    /** A raster cleared to `background` (opaque 0xAARRGGBB; white unless
        given, black for light texts). */
    InkRaster (int w, int h, std::uint32_t background = 0xFFFFFFFFu)
        : width (w), height (h), pixels (static_cast<std::size_t> (w) * static_cast<std::size_t> (h), 0u),
          backgroundRed (static_cast<int> ((background >> 16) & 0xFF)), backgroundGreen (static_cast<int> ((background >> 8) & 0xFF)),
          backgroundBlue (static_cast<int> (background & 0xFF))
    {
        surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (w, h, kRGBA_8888_SkColorType, kPremul_SkAlphaType),
                                               pixels.data(), static_cast<std::size_t> (w) * 4);
        canvas = surface->getCanvas();
        canvas->clear (background);
    }

    /** The box of pixels inside [x0, x1) × [y0, y1) that differ from the
        background (any channel by at least `threshold`). */
    InkBox inkIn (int x0, int y0, int x1, int y1, int threshold = 48) const
    {
        InkBox box;
        for (int y = std::max (y0, 0); y < std::min (y1, height); ++y)
            for (int x = std::max (x0, 0); x < std::min (x1, width); ++x)
            {
                const auto p = pixels[static_cast<std::size_t> (y) * static_cast<std::size_t> (width) + static_cast<std::size_t> (x)];
                const int r = static_cast<int> (p & 0xFF), g = static_cast<int> ((p >> 8) & 0xFF), b = static_cast<int> ((p >> 16) & 0xFF);
                if (std::max ({ std::abs (r - backgroundRed), std::abs (g - backgroundGreen), std::abs (b - backgroundBlue) }) < threshold)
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

    InkBox ink (int threshold = 48) const { return inkIn (0, 0, width, height, threshold); }

    /** The red channel of a pixel (RGBA memory). */
    int redAt (int x, int y) const { return static_cast<int> (pixels[static_cast<std::size_t> (y * width + x)] & 0xFF); }

    int width, height;
    std::vector<std::uint32_t> pixels;
    int backgroundRed, backgroundGreen, backgroundBlue;
    sk_sp<SkSurface> surface;
    SkCanvas* canvas = nullptr;
};
} // namespace ink_test
