#pragma once

// A small surface over test-owned memory and ways to read its pixels back.

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

namespace raster_test
{
/** One premultiplied pixel by channel, whatever the memory's byte order. */
struct Pixel
{
    int r = 0, g = 0, b = 0, a = 0;

    friend bool operator== (const Pixel& x, const Pixel& y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
    friend std::ostream& operator<< (std::ostream& os, const Pixel& p)
    {
        return os << "(r " << p.r << ", g " << p.g << ", b " << p.b << ", a " << p.a << ")";
    }
};

/** Premultiplied pixel of an unpremultiplied 0xAARRGGBB colour, rounded. */
inline Pixel premultiplied (SkColor c)
{
    const int a = static_cast<int> (SkColorGetA (c));
    const auto mul = [a] (U8CPU v) { return (static_cast<int> (v) * a + 127) / 255; };
    return { mul (SkColorGetR (c)), mul (SkColorGetG (c)), mul (SkColorGetB (c)), a };
}

/** Channel-wise distance within `tolerance`. */
inline ::testing::AssertionResult near (const Pixel& actual, const Pixel& expected, int tolerance)
{
    if (std::abs (actual.r - expected.r) <= tolerance && std::abs (actual.g - expected.g) <= tolerance
        && std::abs (actual.b - expected.b) <= tolerance && std::abs (actual.a - expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

class Raster
{
public:
    static constexpr std::uint32_t guard = 0xA5A5A5A5u;

    /** A surface of w × h pixels whose rows carry `paddingPixels` extra words,
        which must stay untouched; the pixels start transparent. */
    explicit Raster (int w, int h, SkColorType type = kRGBA_8888_SkColorType, int paddingPixels = 0)
        : width (w), height (h), stride (w + paddingPixels), colourType (type),
          memory (static_cast<std::size_t> (stride) * static_cast<std::size_t> (h), 0u)
    {
        for (int y = 0; y < h; ++y)
            for (int x = w; x < stride; ++x)
                memory[static_cast<std::size_t> (y) * stride + x] = guard;
        surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (w, h, type, kPremul_SkAlphaType), memory.data(),
                                               static_cast<std::size_t> (stride) * 4);
        canvas = surface ? surface->getCanvas() : nullptr;
    }

    Pixel at (int x, int y) const
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*> (memory.data() + static_cast<std::size_t> (y) * stride + x);
        if (colourType == kRGBA_8888_SkColorType)
            return { bytes[0], bytes[1], bytes[2], bytes[3] };
        return { bytes[2], bytes[1], bytes[0], bytes[3] };
    }

    /** The sum of alpha over a rectangle of pixels, in units of full pixels. */
    double coverage (int x0, int y0, int x1, int y1) const
    {
        double sum = 0.0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                sum += at (x, y).a / 255.0;
        return sum;
    }

    double coverage() const { return coverage (0, 0, width, height); }

    bool paddingUntouched() const
    {
        for (int y = 0; y < height; ++y)
            for (int x = width; x < stride; ++x)
                if (memory[static_cast<std::size_t> (y) * stride + x] != guard)
                    return false;
        return true;
    }

    const int width, height, stride;
    const SkColorType colourType;
    std::vector<std::uint32_t> memory;
    sk_sp<SkSurface> surface;
    SkCanvas* canvas = nullptr;
};

/** The share of a Gaussian of standard deviation sigma centred at `centre`
    that falls between lo and hi: what a blurred edge covers along one axis. */
inline double gaussianShare (double centre, double lo, double hi, double sigma)
{
    const auto phi = [sigma] (double d) { return 0.5 * std::erfc (-d / (sigma * std::sqrt (2.0))); };
    return phi (hi - centre) - phi (lo - centre);
}

inline SkPaint fillPaint (SkColor colour, bool antiAlias = false)
{
    SkPaint paint;
    paint.setColor (colour);
    paint.setAntiAlias (antiAlias);
    return paint;
}

inline SkPaint strokePaint (SkColor colour, SkScalar width, bool antiAlias = true)
{
    SkPaint paint = fillPaint (colour, antiAlias);
    paint.setStyle (SkPaint::kStroke_Style);
    paint.setStrokeWidth (width);
    return paint;
}
} // namespace raster_test
