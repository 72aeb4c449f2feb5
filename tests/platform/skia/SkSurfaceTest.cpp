/*
 * Draws through a canvas into pixel memory that the caller can reach, then reads that memory back
 * to check what each call stored. A surface is made over a layout of size, byte order and row
 * length, its canvas writes the pixels, and a snapshot or the surface itself can then serve as the
 * source for another canvas. Expected pixels are premultiplied and given as red, green, blue,
 * alpha whichever byte order the memory uses. Tests that loop over both colour types do so to
 * catch swapped red and blue or a path that handles just one order.
 */
#include "RasterFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace raster_test;

TEST (SkSurface, RefusesLayoutsItCannotDrawInto)
{
    // A vector of 32-bit words starts on a word boundary, so pixels is a valid base and one byte
    // past it is misaligned.
    std::vector<std::uint32_t> memory (64 * 64, 0u);
    void* pixels = memory.data();
    const auto rgba = [] (int w, int h) { return SkImageInfo::Make (w, h, kRGBA_8888_SkColorType, kPremul_SkAlphaType); };

    struct Case
    {
        const char* name;
        SkImageInfo info;
        void* pixels;
        std::size_t rowBytes;
    };
    // Each case departs from a layout of 8 × 8 pixels at 4 bytes, 32 bytes a row, in one respect.
    // 28 bytes hold only 7 pixels, and 34 is long enough but not a multiple of 4.
    const Case refused[] = {
        { "unknown colour type", SkImageInfo::Make (8, 8, kUnknown_SkColorType, kPremul_SkAlphaType), pixels, 32 },
        { "unpremultiplied", SkImageInfo::Make (8, 8, kRGBA_8888_SkColorType, kUnpremul_SkAlphaType), pixels, 32 },
        { "zero width", rgba (0, 8), pixels, 32 },
        { "negative height", rgba (8, -1), pixels, 32 },
        { "no memory", rgba (8, 8), nullptr, 32 },
        { "rows shorter than the width", rgba (8, 8), pixels, 28 },
        { "rows not whole words", rgba (8, 8), pixels, 34 },
        { "misaligned memory", rgba (8, 8), static_cast<char*> (pixels) + 1, 32 },
    };
    for (const Case& c : refused)
        EXPECT_EQ (SkSurface::MakeRasterDirect (c.info, c.pixels, c.rowBytes), nullptr) << c.name;

    // Rows of 40 bytes are two pixels longer than needed, which is allowed: the width stays 8.
    const sk_sp<SkSurface> accepted = SkSurface::MakeRasterDirect (rgba (8, 8), pixels, 40);
    ASSERT_NE (accepted, nullptr);
    EXPECT_EQ (accepted->width(), 8);
    EXPECT_EQ (accepted->getCanvas()->getBaseLayerSize(), SkISize::Make (8, 8));
}

TEST (SkSurface, WritesEachByteOrderAndKeepsRowPadding)
{
    for (SkColorType type : { kRGBA_8888_SkColorType, kBGRA_8888_SkColorType })
    {
        Raster raster (6, 4, type, 3);
        ASSERT_NE (raster.canvas, nullptr);
        raster.canvas->drawRect (SkRect::MakeXYWH (1, 1, 3, 2), fillPaint (0xFF336699));

        // Reads raw bytes instead of using at(), because the byte order itself is under test.
        // Memory and stride count in 32-bit words, so stride + 1 is pixel (1, 1), the rectangle's
        // first.
        const auto* bytes = reinterpret_cast<const std::uint8_t*> (raster.memory.data() + raster.stride + 1);
        if (type == kRGBA_8888_SkColorType)
            EXPECT_EQ ((std::vector<int> { bytes[0], bytes[1], bytes[2], bytes[3] }), (std::vector<int> { 0x33, 0x66, 0x99, 0xFF }));
        else
            EXPECT_EQ ((std::vector<int> { bytes[0], bytes[1], bytes[2], bytes[3] }), (std::vector<int> { 0x99, 0x66, 0x33, 0xFF }));

        EXPECT_EQ (raster.at (0, 0), Pixel {}) << "outside the rectangle stays as it was";
        EXPECT_EQ (raster.at (4, 1), Pixel {});
        EXPECT_TRUE (raster.paddingUntouched());
    }
}

TEST (SkSurface, StoresPremultipliedColour)
{
    for (SkColorType type : { kRGBA_8888_SkColorType, kBGRA_8888_SkColorType })
    {
        Raster raster (4, 4, type);
        // Alpha 0x80 scales red 255 to 128, green 102 to about 51 and blue 153 to about 77; the
        // tolerance of 1 allows for rounding. Since kSrc replaces what was there, alpha itself
        // must be exact.
        raster.canvas->drawColor (0x80FF6699, SkBlendMode::kSrc);
        EXPECT_TRUE (near (raster.at (2, 2), premultiplied (0x80FF6699), 1));
        EXPECT_EQ (raster.at (2, 2).a, 0x80);
    }
}

TEST (SkSurface, DrawingKeepsPixelsTheCallerWroteOutsideTheShape)
{
    // Memory written between drawing calls belongs to the caller: the surface
    // neither caches nor swaps it behind the caller's back.
    Raster raster (8, 8, kRGBA_8888_SkColorType);
    // The byte order in this note holds on a little-endian machine, where the lowest byte of the
    // word comes first.
    const std::uint32_t written = 0xFF102030u; // bytes 30 20 10 FF: red 0x30, green 0x20, blue 0x10
    for (std::uint32_t& w : raster.memory)
        w = written;
    raster.canvas->drawRect (SkRect::MakeXYWH (0, 0, 2, 2), fillPaint (0xFF0000FF));
    EXPECT_EQ (raster.at (5, 5), (Pixel { 0x30, 0x20, 0x10, 0xFF }));
    EXPECT_EQ (raster.at (1, 1), (Pixel { 0, 0, 0xFF, 0xFF }));
}

TEST (SkSurface, SnapshotIsACopyThatLaterDrawingDoesNotChange)
{
    Raster raster (8, 8, kRGBA_8888_SkColorType);
    raster.canvas->drawColor (0xFF00FF00, SkBlendMode::kSrc);
    const sk_sp<SkImage> snapshot = raster.surface->makeImageSnapshot();
    ASSERT_NE (snapshot, nullptr);
    EXPECT_EQ (snapshot->dimensions(), SkISize::Make (8, 8));
    // Red replaces the green only after the snapshot was taken, so an image that still shared the
    // surface's memory would come out red below.
    raster.canvas->drawColor (0xFFFF0000, SkBlendMode::kSrc);

    for (SkColorType type : { kRGBA_8888_SkColorType, kBGRA_8888_SkColorType })
    {
        Raster target (8, 8, type);
        target.canvas->drawImage (snapshot, 0, 0);
        EXPECT_EQ (target.at (3, 3), (Pixel { 0, 0xFF, 0, 0xFF }));
    }

    // Snapshots taken frame after frame while the last one is still held (a
    // trace drawn over its previous frame) reuse storage only when nothing
    // else holds it: every snapshot keeps its own pixels.
    sk_sp<SkImage> held = snapshot;
    // Each colour differs from the one before it, so equal pixels would mean the new snapshot had
    // overwritten the previous one.
    for (const SkColor colour : { 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu })
    {
        raster.canvas->drawColor (colour, SkBlendMode::kSrc);
        // Keeps the last snapshot alive while held is replaced. Without this reference its storage
        // could be reused before it is drawn for the comparison, and it is let go at the end of
        // each round.
        const sk_sp<SkImage> previous = held;
        held = raster.surface->makeImageSnapshot();
        Raster before (8, 8), now (8, 8);
        before.canvas->drawImage (previous, 0, 0);
        now.canvas->drawImage (held, 0, 0);
        EXPECT_EQ (now.at (3, 3), premultiplied (colour));
        EXPECT_FALSE (before.at (3, 3) == now.at (3, 3));
    }
    // The very first snapshot has been held through all four rounds and must still be green.
    Raster first (8, 8);
    first.canvas->drawImage (snapshot, 0, 0);
    EXPECT_EQ (first.at (3, 3), (Pixel { 0, 0xFF, 0, 0xFF }));
}

TEST (SkSurface, DrawImageRectStretchesWithLinearSampling)
{
    // A 2 × 1 image, black and white, stretched over 8 × 1: linear sampling
    // ramps between the two pixel centres (at x 2 and 6) and holds the edges.
    Raster source (2, 1, kBGRA_8888_SkColorType);
    source.canvas->drawRect (SkRect::MakeXYWH (0, 0, 1, 1), fillPaint (SK_ColorBLACK));
    source.canvas->drawRect (SkRect::MakeXYWH (1, 0, 1, 1), fillPaint (SK_ColorWHITE));
    const sk_sp<SkImage> image = source.surface->makeImageSnapshot();

    Raster linear (8, 1);
    linear.canvas->drawImageRect (image, SkRect::MakeWH (2, 1), SkRect::MakeWH (8, 1), SkSamplingOptions (SkFilterMode::kLinear), nullptr,
                                  SkCanvas::kFast_SrcRectConstraint);
    EXPECT_EQ (linear.at (0, 0), (Pixel { 0, 0, 0, 255 }));
    EXPECT_EQ (linear.at (7, 0), (Pixel { 255, 255, 255, 255 }));
    // Pixel 3's centre (3.5) lies 1.5 of the 4 pixels from black's centre.
    EXPECT_TRUE (near (linear.at (3, 0), (Pixel { 96, 96, 96, 255 }), 2));
    // Pixel 4's centre (4.5) is 2.5 of the 4 pixels along, and 2.5 / 4 × 255 is about 159.
    EXPECT_TRUE (near (linear.at (4, 0), (Pixel { 159, 159, 159, 255 }), 2));

    // A destination billions of pixels wide still maps its pixels: the
    // surface lies in the middle of the second (white) image pixel.
    Raster huge (8, 2);
    // The destination is 4e9 wide, so each image pixel covers 2e9: black from -3e9 to -1e9, white
    // from -1e9 to 1e9. These edges do not fit in a 32-bit int, so the mapping cannot go through
    // whole device coordinates of that size.
    huge.canvas->drawImageRect (image, SkRect::MakeWH (2, 1), SkRect::MakeLTRB (-3e9f, -1e9f, 1e9f, 1e9f), SkSamplingOptions(), nullptr,
                                SkCanvas::kFast_SrcRectConstraint);
    EXPECT_EQ (huge.at (0, 0), (Pixel { 255, 255, 255, 255 }));
    EXPECT_EQ (huge.at (7, 1), (Pixel { 255, 255, 255, 255 }));

    Raster nearest (8, 1);
    // Default sampling takes the nearest pixel without blending: centre 3.5 maps to 0.875, inside
    // the black pixel, and 4.5 maps to 1.125, inside the white one.
    nearest.canvas->drawImageRect (image, SkRect::MakeWH (2, 1), SkRect::MakeWH (8, 1), SkSamplingOptions(), nullptr,
                                   SkCanvas::kFast_SrcRectConstraint);
    EXPECT_EQ (nearest.at (3, 0), (Pixel { 0, 0, 0, 255 }));
    EXPECT_EQ (nearest.at (4, 0), (Pixel { 255, 255, 255, 255 }));
}

TEST (SkSurface, ImagePaintAlphaAndShrinkingDestination)
{
    Raster source (4, 4);
    source.canvas->drawColor (0xFFFFFFFF, SkBlendMode::kSrc);
    const sk_sp<SkImage> image = source.surface->makeImageSnapshot();

    Raster target (8, 8);
    SkPaint half;
    half.setAlphaf (0.5f);
    target.canvas->drawImageRect (image, SkRect::MakeWH (4, 4), SkRect::MakeLTRB (2, 2, 6, 6), SkSamplingOptions (SkFilterMode::kLinear), &half,
                                  SkCanvas::kFast_SrcRectConstraint);
    // White at half alpha is premultiplied, so the colour channels drop to 128 together with
    // alpha.
    EXPECT_TRUE (near (target.at (3, 3), (Pixel { 128, 128, 128, 128 }), 1));
    // The destination covers pixels 2 to 5 both ways. Its diagonal neighbours (1, 1) and (6, 6)
    // must stay empty, so linear sampling may not spread the image past its edges.
    EXPECT_EQ (target.at (1, 1), Pixel {});
    EXPECT_EQ (target.at (6, 6), Pixel {});
}

TEST (SkSurface, SurfaceDrawPlacesItsPixels)
{
    // Either byte order, drawn onto either (a surface in Cairo's order is
    // drawn straight from its memory).
    for (const SkColorType from : { kRGBA_8888_SkColorType, kBGRA_8888_SkColorType })
        for (const SkColorType to : { kRGBA_8888_SkColorType, kBGRA_8888_SkColorType })
        {
            Raster source (2, 2, from, 1);
            // Pure blue turns red if the two byte orders are mixed up, so each of the four
            // combinations shows a missing or doubled swap.
            source.canvas->drawColor (0xFF0000FF, SkBlendMode::kSrc);
            Raster target (6, 6, to);
            source.surface->draw (target.canvas, 3, 1, SkSamplingOptions(), nullptr);
            // The 2 × 2 source placed at (3, 1) fills up to (4, 2); the two empty pixels checked
            // after it lie just outside.
            EXPECT_EQ (target.at (3, 1), (Pixel { 0, 0, 255, 255 }));
            EXPECT_EQ (target.at (4, 2), (Pixel { 0, 0, 255, 255 }));
            EXPECT_EQ (target.at (2, 1), Pixel {});
            EXPECT_EQ (target.at (5, 3), Pixel {});
        }

    // Onto itself: what it held before, shifted.
    Raster self (4, 1, kBGRA_8888_SkColorType);
    self.canvas->drawRect (SkRect::MakeXYWH (0, 0, 1, 1), fillPaint (0xFFFF0000));
    self.surface->draw (self.canvas, 1, 0, SkSamplingOptions(), nullptr);
    EXPECT_EQ (self.at (1, 0), (Pixel { 255, 0, 0, 255 }));
    // A copy running left to right over its own output would read the red just written at x 1 and
    // carry it on to x 2.
    EXPECT_EQ (self.at (2, 0), Pixel {});
}
