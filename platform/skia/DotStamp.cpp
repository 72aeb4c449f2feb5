/*
 * Each dot goes through the same steps: split() turns its centre into a whole pixel and one of 64
 * phases per axis, tile() supplies the coverage for that pair of phases, and stamp() blends the
 * colour through it into the caller's pixels. reach() uses the same split, so its box agrees with
 * what stamp() touches before clipping. Tiles are filled in lazily, so stamp() changes the
 * object's own state and concurrent calls on one object need a lock.
 */
#include "DotStamp.h"

#include "CairoPath.h"
#include "SkPath.h"
#include "SkRRect.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace skia_dots
{
namespace
{
// As the canvas flattens curves: a coarser tolerance visibly shrinks small dots.
constexpr double deviceTolerance = 0.02;

/** x × a / 255, rounded as Cairo's span compositing rounds. */
inline unsigned scaleAsCairo (unsigned x, unsigned a) noexcept
{
    // The bias of 0x7f differs from pixman's 0x80 just at the halfway point: for x = 128, a = 1
    // this gives 0 where scaleAsPixman gives 1.
    const unsigned t = x * a + 0x7f;
    return (t + (t >> 8)) >> 8;
}

/** x × a / 255, rounded as pixman rounds. */
inline unsigned scaleAsPixman (unsigned x, unsigned a) noexcept
{
    const unsigned t = x * a + 0x80;
    return (t + (t >> 8)) >> 8;
}

/** The pixel index and phase of one coordinate. */
inline void split (double v, int& pixel, int& phase) noexcept
{
    // Floor, not truncation, keeps the phase non-negative left of zero: v = -0.25 gives pixel -1
    // and phase 48. v must be finite and its floor must fit an int.
    const double whole = std::floor (v);
    pixel = static_cast<int> (whole);
    phase = static_cast<int> (std::lround ((v - whole) * DotStamp::phases));
    // Rounding can reach a full pixel: 10.995 gives 0.995 × 64 = 63.68, so phase 64, which becomes
    // pixel 11, phase 0. Without the carry the tile index would be wrong.
    if (phase == DotStamp::phases)
    {
        phase = 0;
        ++pixel;
    }
}
} // namespace

DotColour premultipliedColour (double red, double green, double blue, double alpha) noexcept
{
    // Cairo keeps premultiplied 16-bit components and pixman takes their high bytes.
    // A component that is not a number counts as none of it: converting it
    // would be undefined.
    const auto limited = [] (double v) { return v > 0.0 ? std::min (v, 1.0) : 0.0; };
    // Taking the high byte is not the same as rounding to 8 bits: 0.12 becomes 7864, whose high
    // byte is 30, while 0.12 × 255 would round to 31.
    const auto channel = [&limited] (double v) {
        return static_cast<std::uint8_t> (static_cast<unsigned> (limited (v) * 65535.0 + 0.5) >> 8);
    };
    const double a = limited (alpha);
    return { channel (red * a), channel (green * a), channel (blue * a), channel (a) };
}

// Owns one reference to each Cairo object. Both destroy calls accept null, so a partly filled
// Scratch can be destroyed too.
struct DotStamp::Scratch
{
    ~Scratch()
    {
        cairo_destroy (cr);
        cairo_surface_destroy (plane);
    }

    cairo_surface_t* plane = nullptr;
    cairo_t* cr = nullptr;
};

DotStamp::DotStamp (double radius) : dotRadius (radius)
{
    // The centre lies in [half, half + 1) of the tile, so a circle of radius up to half fits
    // within 0..side at every phase. Radius 2.5 gives half 3, side 7 and 4096 tiles of 49 bytes.
    half = std::max (1, static_cast<int> (std::ceil (radius)));
    side = 2 * half + 1;
    coverage.assign (static_cast<std::size_t> (phases * phases * side * side), 0);
    rendered.assign (static_cast<std::size_t> (phases * phases), false);
}

// Defined here because unique_ptr needs the complete Scratch type to delete it.
DotStamp::~DotStamp() = default;

// The returned pointer stays valid for the object's lifetime, as coverage is not resized after
// construction.
const std::uint8_t* DotStamp::tile (int a, int b)
{
    const auto index = static_cast<std::size_t> (b * phases + a);
    std::uint8_t* cover = coverage.data() + index * static_cast<std::size_t> (side * side);
    if (rendered[index])
        return cover;

    if (scratch == nullptr)
    {
        scratch = std::make_unique<Scratch>();
        scratch->plane = cairo_image_surface_create (CAIRO_FORMAT_A8, side, side);
        scratch->cr = cairo_create (scratch->plane);
        cairo_set_tolerance (scratch->cr, deviceTolerance);
        cairo_set_antialias (scratch->cr, CAIRO_ANTIALIAS_GRAY);
    }

    // The circle the canvas fills for a dot, centred in the tile's middle pixel.
    cairo_t* cr = scratch->cr;
    // The plane still holds the previous tile. Save and restore confine the CLEAR operator to this
    // paint, so the fill below draws normally.
    cairo_save (cr);
    cairo_set_operator (cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint (cr);
    cairo_restore (cr);
    const auto r = static_cast<SkScalar> (dotRadius);
    const auto cx = static_cast<SkScalar> (half + static_cast<double> (a) / phases);
    const auto cy = static_cast<SkScalar> (half + static_cast<double> (b) / phases);
    SkPath dot;
    dot.addRRect (SkRRect::MakeRectXY (SkRect::MakeLTRB (cx - r, cy - r, cx + r, cy + r), r, r));
    cairo_new_path (cr);
    skia_cairo::appendPath (cr, dot, static_cast<SkScalar> (deviceTolerance));
    cairo_fill (cr);
    // Cairo must finish pending drawing before its memory is read directly. Its rows may be
    // padded, hence the copy row by row into the packed tile.
    cairo_surface_flush (scratch->plane);

    const std::uint8_t* data = cairo_image_surface_get_data (scratch->plane);
    const int stride = cairo_image_surface_get_stride (scratch->plane);
    for (int v = 0; v < side; ++v)
        std::memcpy (cover + v * side, data + static_cast<std::size_t> (v) * static_cast<std::size_t> (stride), static_cast<std::size_t> (side));
    rendered[index] = true;
    return cover;
}

PixelBox DotStamp::reach (double x, double y) const noexcept
{
    int px, py, a, b;
    split (x, px, a);
    split (y, py, b);
    return { px - half, py - half, px + half + 1, py + half + 1 };
}

void DotStamp::stamp (std::uint8_t* pixels, std::size_t rowBytes, bool rgbaOrder, const PixelBox& clip, double x, double y,
                      const DotColour& colour)
{
    int px, py, a, b;
    split (x, px, a);
    split (y, py, b);
    // The clip must lie inside the pixel buffer, since nothing else bounds the writes. An empty
    // intersection returns before tile() is called, so unseen dots render no coverage.
    const int left = std::max (px - half, clip.left), right = std::min (px + half + 1, clip.right);
    const int top = std::max (py - half, clip.top), bottom = std::min (py + half + 1, clip.bottom);
    if (left >= right || top >= bottom)
        return;

    // The channels in memory order; alpha is byte 3 either way.
    const unsigned first = rgbaOrder ? colour.red : colour.blue;
    const unsigned third = rgbaOrder ? colour.blue : colour.red;
    const unsigned source[4] = { first, colour.green, third, colour.alpha };
    const bool opaque = colour.alpha == 255;

    const std::uint8_t* cover0 = tile (a, b);
    for (int row = top; row < bottom; ++row)
    {
        // Offset so that a device column indexes the tile directly: with px = 10, half = 2, side =
        // 5 and row = py, the offset is 10 - 8 = 2, and column 8 reads byte 10, the start of the
        // middle row.
        const std::uint8_t* cover = cover0 + (row - (py - half)) * side - (px - half);
        std::uint8_t* d = pixels + static_cast<std::size_t> (row) * rowBytes;
        for (int column = left; column < right; ++column)
        {
            const unsigned m = cover[column];
            if (m == 0)
                continue;
            std::uint8_t* p = d + static_cast<std::size_t> (column) * 4;
            if (opaque)
            {
                // An opaque colour is laid over by linear interpolation.
                for (int c = 0; c < 4; ++c)
                    p[c] = static_cast<std::uint8_t> (std::min (255u, scaleAsCairo (source[c], m) + scaleAsCairo (p[c], 255 - m)));
            }
            else
            {
                unsigned s[4];
                for (int c = 0; c < 4; ++c)
                    s[c] = scaleAsPixman (source[c], m);
                // What stays of the pixel depends on alpha after coverage: alpha 128 at coverage
                // 128 gives s[3] = 64, so 191/255 is kept.
                const unsigned keep = 255 - s[3];
                for (int c = 0; c < 4; ++c)
                    p[c] = static_cast<std::uint8_t> (std::min (255u, s[c] + scaleAsPixman (p[c], keep)));
            }
        }
    }
}
} // namespace skia_dots
