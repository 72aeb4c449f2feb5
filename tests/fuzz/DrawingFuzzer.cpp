// Builds a path from serialised points and verbs, as the drawing description
// is read, and draws it through the drawing layer with whatever paint,
// effects, transform, clip and layer the remaining bytes describe: any float
// (non-finite and absurd ones included) anywhere a float is taken.

#include "FuzzByteReader.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkCornerPathEffect.h"
#include "platform/skia/SkDashPathEffect.h"
#include "platform/skia/SkDiscretePathEffect.h"
#include "platform/skia/SkGradientShader.h"
#include "platform/skia/SkImageFilters.h"
#include "platform/skia/SkMaskFilter.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkPathMeasure.h"
#include "platform/skia/SkSurface.h"

#include <cstdint>
#include <vector>

namespace
{
// One input is read front to back and steers a single drawing pass on a small raster surface. The
// order of the reads is the input's layout, so moving, adding or dropping one changes what every
// later byte means. Path data comes first, then the measuring options, paint, surface format,
// transform, clip and layer, and last the shapes drawn while that state is in force. Reads past
// the end give zero, which leaves each optional stage switched off, so a short input still reaches
// the draw calls.
SkRect readRect (FuzzByteReader& in)
{
    const SkScalar l = in.floatValue(), t = in.floatValue(), r = in.floatValue(), b = in.floatValue();
    return SkRect::MakeLTRB (l, t, r, b);
}

constexpr int surfaceSize = 48;

sk_sp<SkPathEffect> readPathEffect (FuzzByteReader& in)
{
    switch (in.byte() % 4)
    {
        case 1:
        {
            // Zero to eight intervals, odd counts included, so the dash effect also meets lists
            // that don't pair up.
            std::vector<SkScalar> intervals (in.byte() % 9);
            for (SkScalar& v : intervals)
                v = in.floatValue();
            return SkDashPathEffect::Make (intervals.data(), static_cast<int> (intervals.size()), in.floatValue());
        }
        case 2: return SkDiscretePathEffect::Make (in.floatValue(), in.floatValue(), in.byte());
        case 3: return SkCornerPathEffect::Make (in.floatValue());
        // Case 0, which an exhausted input also gives, means no path effect.
        default: return nullptr;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzByteReader in (data, size);

    // Taking the byte modulo 65 allows 0 to 64 points, which bounds the work of one run while
    // keeping the empty path possible.
    std::vector<SkPoint> points (in.byte() % 65);
    for (SkPoint& p : points)
        p = { in.floatValue(), in.floatValue() };
    std::vector<std::uint8_t> verbs (in.byte() % 65);
    for (std::uint8_t& v : verbs)
        v = in.byte();
    std::vector<SkScalar> weights (in.byte() % 17);
    for (SkScalar& w : weights)
        w = in.floatValue();
    // Nothing ties the three counts together: the verbs are raw bytes and may call for more points
    // or weights than were read.
    const SkPath path = SkPath::Make (points.data(), static_cast<int> (points.size()), verbs.data(), static_cast<int> (verbs.size()),
                                      weights.data(), static_cast<int> (weights.size()), static_cast<SkPathFillType> (in.byte() % 4));

    SkPathMeasure measure (path, in.byte() % 2 == 1, in.floatValue());
    // The length is asked for before the first advance, so the first contour is measured too and a
    // path without any still gets one call.
    do
        (void) measure.getLength();
    while (measure.nextContour());

    SkPaint paint;
    const std::uint8_t flags = in.byte();
    // One byte sets four fields: 0x80 is 128, giving style 2, cap 0 (42 % 3), join 2 (14 % 3) and
    // antialiasing on.
    paint.setStyle (static_cast<SkPaint::Style> (flags % 3));
    paint.setStrokeCap (static_cast<SkPaint::Cap> ((flags / 3) % 3));
    paint.setStrokeJoin (static_cast<SkPaint::Join> ((flags / 9) % 3));
    paint.setAntiAlias ((flags & 0x80) != 0);
    paint.setBlendMode (static_cast<SkBlendMode> (in.byte() % 3));
    paint.setColor (SkColor4f { in.floatValue(), in.floatValue(), in.floatValue(), in.floatValue() });
    paint.setStrokeWidth (in.floatValue());
    paint.setStrokeMiter (in.floatValue());
    paint.setPathEffect (readPathEffect (in));
    if (in.byte() % 2 == 1)
        paint.setMaskFilter (SkMaskFilter::MakeBlur (kNormal_SkBlurStyle, in.floatValue(), in.byte() % 2 == 1));
    if (in.byte() % 2 == 1)
    {
        const SkPoint ends[] = { { in.floatValue(), in.floatValue() }, { in.floatValue(), in.floatValue() } };
        // The first colour is opaque with only blue varying, the second is black with only its
        // alpha varying.
        const SkColor colours[] = { 0xFF000000u | in.byte(), static_cast<SkColor> (in.byte()) << 24 };
        paint.setShader (SkGradientShader::MakeLinear (ends, colours, nullptr, 2, SkTileMode::kClamp));
    }

    // The surface draws straight into this zeroed memory without owning it, so the vector must
    // outlive the surface. A row is 48 * 4 = 192 bytes.
    std::vector<std::uint32_t> pixels (surfaceSize * surfaceSize);
    const SkColorType type = in.byte() % 2 == 0 ? kRGBA_8888_SkColorType : kBGRA_8888_SkColorType;
    const sk_sp<SkSurface> surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (surfaceSize, surfaceSize, type, kPremul_SkAlphaType),
                                                                  pixels.data(), surfaceSize * 4);
    SkCanvas& canvas = *surface->getCanvas();

    if (in.byte() % 2 == 1)
        canvas.concat (SkMatrix::MakeAll (in.floatValue(), in.floatValue(), in.floatValue(), in.floatValue(), in.floatValue(), in.floatValue(), 0, 0, 1));

    const std::uint8_t clip = in.byte();
    // The low two bits pick the shape, and 0 or 3 means no clip. For example, 13 gives an
    // antialiased rectangle that is cut out, since 13 % 4 is 1 and bits 4 and 8 are set.
    const SkClipOp op = (clip & 4) != 0 ? SkClipOp::kDifference : SkClipOp::kIntersect;
    if (clip % 4 == 1)
        canvas.clipRect (readRect (in), op, (clip & 8) != 0);
    else if (clip % 4 == 2)
        canvas.clipRRect (SkRRect::MakeRectXY (readRect (in), in.floatValue(), in.floatValue()), op, (clip & 8) != 0);

    const std::uint8_t layer = in.byte() % 3;
    if (layer != 0)
    {
        SkPaint layerPaint;
        layerPaint.setAlpha (in.byte());
        if (layer == 2)
            layerPaint.setImageFilter (SkImageFilters::DropShadow (in.floatValue(), in.floatValue(), in.floatValue(), in.floatValue(), 0x80000000,
                                                                   nullptr));
        canvas.saveLayer (nullptr, &layerPaint);
    }

    canvas.drawPath (path, paint);
    canvas.drawPoints (SkCanvas::kPoints_PointMode, points.size(), points.data(), paint);
    canvas.drawPoints (SkCanvas::kLines_PointMode, points.size(), points.data(), paint);
    canvas.drawRRect (SkRRect::MakeRectXY (readRect (in), in.floatValue(), in.floatValue()), paint);
    canvas.drawCircle (in.floatValue(), in.floatValue(), in.floatValue(), paint);
    // Taken before the restore below, so a layer opened above is still open when the surface's
    // image is drawn back onto its own canvas.
    const sk_sp<SkImage> snapshot = surface->makeImageSnapshot();
    canvas.drawImageRect (snapshot, readRect (in), readRect (in), SkSamplingOptions (SkFilterMode::kLinear), &paint,
                          in.byte() % 2 == 0 ? SkCanvas::kStrict_SrcRectConstraint : SkCanvas::kFast_SrcRectConstraint);
    // Closes the layer, if one was opened, which is when its alpha and drop shadow are applied.
    canvas.restoreToCount (1);
    return 0;
}
