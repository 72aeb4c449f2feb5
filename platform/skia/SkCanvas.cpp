#include "SkCanvas.h"

#include "CairoPath.h"
#include "DotStamp.h"
#include "EffectInternals.h"
#include "GaussianBlur.h"
#include "SkPaint.h"

#include <cairo.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#if ! defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "Cairo's native 32-bit pixels are read as BGRA bytes here, which holds on little-endian machines"
#endif

namespace
{
// How closely curves are followed, in device pixels: our conversion of conics
// and Cairo's flattening of what it is given. Cairo's default (0.1) visibly
// shrinks small circles such as the dots of drawPoints.
constexpr double deviceTolerance = 0.02;

enum class ShapeStyle
{
    fill,
    stroke,
    strokeAndFill,
};

ShapeStyle styleOf (const SkPaint& paint) noexcept
{
    switch (paint.getStyle())
    {
        case SkPaint::kStroke_Style: return ShapeStyle::stroke;
        case SkPaint::kStrokeAndFill_Style: return ShapeStyle::strokeAndFill;
        default: return ShapeStyle::fill;
    }
}

cairo_matrix_t toCairo (const SkMatrix& m) noexcept
{
    cairo_matrix_t cm;
    cairo_matrix_init (&cm, m.getScaleX(), m.getSkewY(), m.getSkewX(), m.getScaleY(), m.getTranslateX(), m.getTranslateY());
    return cm;
}

/** The affine part of m, which is what the canvas draws with. */
SkMatrix affinePart (const SkMatrix& m) noexcept
{
    return SkMatrix::MakeAll (m.getScaleX(), m.getSkewX(), m.getTranslateX(), m.getSkewY(), m.getScaleY(), m.getTranslateY(), 0, 0, 1);
}

double determinant (const SkMatrix& m) noexcept
{
    return static_cast<double> (m.getScaleX()) * m.getScaleY() - static_cast<double> (m.getSkewX()) * m.getSkewY();
}

/** Whether shapes can be drawn through m: invertible, and within what
    Cairo's matrices (combined with patterns and its fixed-point device
    space) survive. A transform that shrinks a million units to a pixel, or
    has an entry beyond 10^9, draws nothing: it collapses or scatters every
    shape anyway. */
bool usable (const SkMatrix& m) noexcept
{
    const SkMatrix a = affinePart (m);
    constexpr double maxEntry = 1e9;
    for (int i : { SkMatrix::kMScaleX, SkMatrix::kMSkewX, SkMatrix::kMTransX, SkMatrix::kMSkewY, SkMatrix::kMScaleY, SkMatrix::kMTransY })
        if (! (std::abs (a[i]) <= maxEntry))
            return false;
    return std::abs (determinant (a)) >= 1e-12 && a.invert (nullptr);
}

/** The length one local unit spans on the device along x and along y. */
double columnLength (const SkMatrix& m, int column) noexcept
{
    return column == 0 ? std::hypot (m.getScaleX(), m.getSkewY()) : std::hypot (m.getSkewX(), m.getScaleY());
}

/** The device pixels per local unit that curves and effects are resolved at. */
double resolutionScale (const SkMatrix& m) noexcept
{
    return std::max (columnLength (m, 0), columnLength (m, 1));
}

cairo_operator_t toCairo (SkBlendMode mode) noexcept
{
    switch (mode)
    {
        case SkBlendMode::kClear: return CAIRO_OPERATOR_CLEAR;
        case SkBlendMode::kSrc: return CAIRO_OPERATOR_SOURCE;
        default: return CAIRO_OPERATOR_OVER;
    }
}

double clamp01 (float v) noexcept
{
    return v > 0.0f ? std::min (static_cast<double> (v), 1.0) : 0.0;
}

/** A circle as four conic quarter arcs. */
SkPath circlePath (SkScalar cx, SkScalar cy, SkScalar r)
{
    SkPath path;
    path.addRRect (SkRRect::MakeRectXY (SkRect::MakeLTRB (cx - r, cy - r, cx + r, cy + r), r, r));
    return path;
}

struct SurfaceDeleter
{
    void operator() (cairo_surface_t* s) const noexcept { cairo_surface_destroy (s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct ContextDeleter
{
    void operator() (cairo_t* c) const noexcept { cairo_destroy (c); }
};
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

struct PatternDeleter
{
    void operator() (cairo_pattern_t* p) const noexcept { cairo_pattern_destroy (p); }
};
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

/** Premultiplied 32-bit pixels at a place on the device. */
struct DevicePixels
{
    SurfacePtr surface; // ARGB32
    int x = 0, y = 0;
};

SkIRect outsetBy (SkIRect r, int d) noexcept
{
    return { r.fLeft - d, r.fTop - d, r.fRight + d, r.fBottom + d };
}

void swapRedAndBlue (std::uint8_t* pixels, std::size_t rowBytes, const SkIRect& area) noexcept
{
    for (int y = area.fTop; y < area.fBottom; ++y)
    {
        std::uint8_t* row = pixels + static_cast<std::size_t> (y) * rowBytes + static_cast<std::size_t> (area.fLeft) * 4;
        for (int x = 0; x < area.width(); ++x)
        {
            // Whole words (bytes 0 and 2 trade places), which the compiler vectorises.
            std::uint32_t v;
            std::memcpy (&v, row + static_cast<std::size_t> (x) * 4, 4);
            v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
            std::memcpy (row + static_cast<std::size_t> (x) * 4, &v, 4);
        }
    }
}
} // namespace

//==============================================================================
struct SkCanvas::Impl
{
    struct Saved
    {
        SkMatrix matrix;
        bool layer = false;
        // Layers only:
        double alpha = 1.0;
        SkBlendMode mode = SkBlendMode::kSrcOver;
        sk_sp<SkImageFilter> filter;
        SkIRect deviceBounds;
    };

    /** Lets Cairo draw on an RGBA surface's pixels: the area is put into
        Cairo's BGRA order for the duration of one drawing and back after. */
    class PixelAccess
    {
    public:
        PixelAccess (Impl& owner, const SkIRect& area) : impl (owner), region (area)
        {
            active = impl.redBlueSwapped && impl.openLayers == 0 && region.intersect (SkIRect::MakeWH (impl.width, impl.height));
            if (! active)
                return;
            cairo_surface_flush (impl.target.get());
            swapRedAndBlue (impl.pixels, impl.rowBytes, region);
            cairo_surface_mark_dirty_rectangle (impl.target.get(), region.fLeft, region.fTop, region.width(), region.height());
        }

        ~PixelAccess()
        {
            if (! active)
                return;
            cairo_surface_flush (impl.target.get());
            swapRedAndBlue (impl.pixels, impl.rowBytes, region);
            cairo_surface_mark_dirty_rectangle (impl.target.get(), region.fLeft, region.fTop, region.width(), region.height());
        }

        PixelAccess (const PixelAccess&) = delete;
        PixelAccess& operator= (const PixelAccess&) = delete;

    private:
        Impl& impl;
        SkIRect region;
        bool active = false;
    };

    SurfacePtr target;
    ContextPtr cr;
    int width = 0, height = 0;
    bool redBlueSwapped = false;
    std::uint8_t* pixels = nullptr;
    std::size_t rowBytes = 0;

    SkMatrix matrix;
    std::vector<Saved> stack;
    int openLayers = 0;
    std::unique_ptr<skia_dots::DotStamp> dotStamp; // for the last dot size stamped
    SkPath effectOutput;                            // kept: its storage serves the next path effect

    //==============================================================================
    /** A Cairo context that met an error ignores everything after it. Should
        that ever happen, start a fresh one over the same pixels: the clip and
        open layers are lost, later drawing is not. */
    void recoverIfBroken()
    {
        if (cairo_status (cr.get()) == CAIRO_STATUS_SUCCESS)
            return;
        // The guards on transforms, coordinates, widths and gradients keep
        // Cairo's errors away (Cairo reports its fixed-point overflows as
        // running out of memory): in checked builds, any that gets here is a
        // guard missing.
        assert (! "Cairo context failed");
        cr.reset (cairo_create (target.get()));
        cairo_set_tolerance (cr.get(), deviceTolerance);
        stack.clear();
        openLayers = 0;
    }

    /** The device pixels the clip may let through (within the surface). */
    SkIRect clipBounds() const
    {
        double x0, y0, x1, y1;
        cairo_save (cr.get());
        cairo_identity_matrix (cr.get());
        cairo_clip_extents (cr.get(), &x0, &y0, &x1, &y1);
        cairo_restore (cr.get());
        SkIRect r = SkRect::MakeLTRB (static_cast<SkScalar> (x0), static_cast<SkScalar> (y0), static_cast<SkScalar> (x1), static_cast<SkScalar> (y1)).roundOut();
        if (! r.intersect (SkIRect::MakeWH (width, height)))
            return {};
        return r;
    }

    void setMatrix (const SkMatrix& m)
    {
        const cairo_matrix_t cm = toCairo (affinePart (m));
        cairo_set_matrix (cr.get(), &cm);
    }

    /** The gradient's unpremultiplied colour at parameter t (clamped to its ends). */
    static SkColor4f colourAt (const skia_effects::LinearGradient& gradient, double t)
    {
        const std::vector<float>& at = gradient.positions;
        const std::vector<SkColor4f>& colours = gradient.colours;
        if (! (t > at.front()))
            return colours.front();
        for (std::size_t i = 1; i < at.size(); ++i)
            if (t <= at[i])
            {
                const double span = at[i] - at[i - 1];
                const float f = span > 0.0 ? static_cast<float> ((t - at[i - 1]) / span) : 1.0f;
                const SkColor4f &a = colours[i - 1], &b = colours[i];
                return { a.fR + (b.fR - a.fR) * f, a.fG + (b.fG - a.fG) * f, a.fB + (b.fB - a.fB) * f, a.fA + (b.fA - a.fA) * f };
            }
        return colours.back();
    }

    /** The paint's colour or shader as the source of `context`, for shapes
        in m's local space; leaves m as the context's matrix. */
    void setSource (cairo_t* context, const SkPaint& paint, const SkMatrix& m) const
    {
        const SkColor4f c = paint.getColor4f();
        const auto* gradient = dynamic_cast<const skia_effects::LinearGradient*> (paint.getShader());
        if (gradient == nullptr)
            cairo_set_source_rgba (context, clamp01 (c.fR), clamp01 (c.fG), clamp01 (c.fB), clamp01 (c.fA));
        else
            setGradientSource (context, *gradient, clamp01 (c.fA), m);

        const cairo_matrix_t cm = toCairo (affinePart (m));
        cairo_set_matrix (context, &cm);
    }

    /** The gradient, made again in device space over a window around the
        surface. Cairo (and pixman below it) keep gradient ends and pattern
        matrices in 16.16 fixed point, so neither the gradient's own ends nor
        the inverse of the canvas transform may reach them: only points near
        the surface do, with the stops clipped to the window. */
    void setGradientSource (cairo_t* context, const skia_effects::LinearGradient& gradient, double alpha, const SkMatrix& m) const
    {
        const auto addStop = [&] (cairo_pattern_t* pattern, double offset, const SkColor4f& colour) {
            cairo_pattern_add_color_stop_rgba (pattern, offset, clamp01 (colour.fR), clamp01 (colour.fG), clamp01 (colour.fB),
                                               clamp01 (colour.fA) * alpha);
        };
        const auto setColour = [&] (const SkColor4f& colour) {
            cairo_set_source_rgba (context, clamp01 (colour.fR), clamp01 (colour.fG), clamp01 (colour.fB), clamp01 (colour.fA) * alpha);
        };

        // t(device point x) = ((toShader x − start) · d) / |d|², a linear function
        // of x with gradient g; the window runs along g through the centre.
        SkMatrix toShader;
        const double dx = static_cast<double> (gradient.end.fX) - gradient.start.fX, dy = static_cast<double> (gradient.end.fY) - gradient.start.fY;
        const double dd = dx * dx + dy * dy;
        if (! (dd > 0.0) || ! SkMatrix::Concat (affinePart (m), gradient.localMatrix).invert (&toShader))
        {
            setColour (gradient.colours.back());
            return;
        }
        const double gx = (toShader.getScaleX() * dx + toShader.getSkewY() * dy) / dd;
        const double gy = (toShader.getSkewX() * dx + toShader.getScaleY() * dy) / dd;
        const double cx = 0.5 * width, cy = 0.5 * height;
        const SkPoint centreInShader = toShader.mapXY (static_cast<SkScalar> (cx), static_cast<SkScalar> (cy));
        const double tCentre = ((centreInShader.fX - static_cast<double> (gradient.start.fX)) * dx + (centreInShader.fY - static_cast<double> (gradient.start.fY)) * dy) / dd;
        const double slope = std::hypot (gx, gy); // change of t per device pixel
        const double reach = std::max (width, height);
        if (! std::isfinite (slope) || ! std::isfinite (tCentre) || slope * reach < 1e-6)
        {
            setColour (colourAt (gradient, tCentre)); // flat across the surface
            return;
        }

        const double ux = gx / slope, uy = gy / slope;
        const double t0 = tCentre - slope * reach, t1 = tCentre + slope * reach;
        PatternPtr pattern (cairo_pattern_create_linear (cx - ux * reach, cy - uy * reach, cx + ux * reach, cy + uy * reach));
        addStop (pattern.get(), 0.0, colourAt (gradient, t0));
        for (std::size_t i = 0; i < gradient.colours.size(); ++i)
        {
            const double offset = (gradient.positions[i] - t0) / (t1 - t0);
            if (offset > 0.0 && offset < 1.0)
                addStop (pattern.get(), offset, gradient.colours[i]);
        }
        addStop (pattern.get(), 1.0, colourAt (gradient, t1));
        cairo_pattern_set_extend (pattern.get(), CAIRO_EXTEND_PAD);
        cairo_identity_matrix (context);
        cairo_set_source (context, pattern.get());
    }

    /** The paint's stroke for `context`; `scale` is the device pixels per
        local unit. Widths and miters are held to what stays inside Cairo's
        device range: anything wider covers the whole surface anyway. */
    static void setStroke (cairo_t* context, const SkPaint& paint, double scale)
    {
        const double maxWidth = skia_cairo::deviceLimit / std::max (scale, 1e-30);
        const double width = std::min (static_cast<double> (paint.getStrokeWidth()), maxWidth);
        cairo_set_line_width (context, width);
        cairo_set_miter_limit (context, std::clamp (static_cast<double> (paint.getStrokeMiter()), 1.0, std::max (1.0, 2.0 * maxWidth / std::max (width, 1e-30))));
        switch (paint.getStrokeCap())
        {
            case SkPaint::kRound_Cap: cairo_set_line_cap (context, CAIRO_LINE_CAP_ROUND); break;
            case SkPaint::kSquare_Cap: cairo_set_line_cap (context, CAIRO_LINE_CAP_SQUARE); break;
            default: cairo_set_line_cap (context, CAIRO_LINE_CAP_BUTT); break;
        }
        switch (paint.getStrokeJoin())
        {
            case SkPaint::kRound_Join: cairo_set_line_join (context, CAIRO_LINE_JOIN_ROUND); break;
            case SkPaint::kBevel_Join: cairo_set_line_join (context, CAIRO_LINE_JOIN_BEVEL); break;
            default: cairo_set_line_join (context, CAIRO_LINE_JOIN_MITER); break;
        }
    }

    /** Fills or strokes the current path of `context` as the paint and style say. */
    static void paintPath (cairo_t* context, const SkPaint& paint, ShapeStyle style, const SkPath& path, double scale)
    {
        const bool evenOdd = path.getFillType() == SkPathFillType::kEvenOdd || path.getFillType() == SkPathFillType::kInverseEvenOdd;
        cairo_set_fill_rule (context, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        if (style == ShapeStyle::fill)
        {
            cairo_fill (context);
            return;
        }
        if (style == ShapeStyle::strokeAndFill)
            cairo_fill_preserve (context);

        setStroke (context, paint, scale);
        if (paint.getStrokeWidth() == 0.0f)
        {
            // A hairline is one device pixel wide whatever the transform: the
            // path is already in device space, so stroke it untransformed.
            cairo_identity_matrix (context);
            cairo_set_line_width (context, 1.0);
        }
        cairo_stroke (context);
    }

    /** The Gaussian sigmas (device pixels) of the paint's blur, or 0. */
    static void blurSigmas (const SkPaint& paint, const SkMatrix& m, double& sigmaX, double& sigmaY)
    {
        sigmaX = sigmaY = 0.0;
        const auto* blur = dynamic_cast<const skia_effects::BlurMaskFilter*> (paint.getMaskFilter());
        if (blur == nullptr)
            return;
        const double scale = blur->respectCTM ? std::sqrt (std::abs (determinant (m))) : 1.0;
        sigmaX = sigmaY = blur->sigma * scale;
    }

    /** How far beyond the path's points (in device pixels) the drawing may reach. */
    static double strokeReach (const SkPaint& paint, ShapeStyle style, const SkMatrix& m)
    {
        if (style == ShapeStyle::fill)
            return 1.0;
        if (paint.getStrokeWidth() == 0.0f)
            return 2.0;
        double factor = 1.0;
        if (paint.getStrokeJoin() == SkPaint::kMiter_Join)
            factor = std::max (factor, static_cast<double> (paint.getStrokeMiter()));
        if (paint.getStrokeCap() == SkPaint::kSquare_Cap)
            factor = std::max (factor, std::sqrt (2.0));
        return 0.5 * paint.getStrokeWidth() * factor * resolutionScale (m) + 1.0;
    }

    //==============================================================================
    /** Draws a shape: the paint's path effect, then its style (or `style`), mask
        filter, source and blend mode, through the clip. */
    void drawShape (const SkPath& path, const SkPaint& paint, const SkMatrix& m, ShapeStyle style)
    {
        recoverIfBroken();
        if (! usable (m) || ! path.isFinite())
            return;

        const double resScale = resolutionScale (m);
        const SkPath* shape = &path;
        if (paint.getPathEffect() != nullptr && paint.getPathEffect()->filterPath (&effectOutput, path, static_cast<SkScalar> (resScale)))
            shape = &effectOutput;
        if (! shape->isFinite())
            return;

        SkPath cut;
        if (skia_cairo::exceedsDeviceLimit (*shape, m))
        {
            cut = skia_cairo::cutToDeviceLimit (*shape, m, style != ShapeStyle::stroke);
            shape = &cut;
        }

        const bool inverse = shape->isInverseFillType() && style == ShapeStyle::fill;
        const SkIRect clip = clipBounds();
        if (clip.isEmpty())
            return;

        double sigmaX, sigmaY;
        blurSigmas (paint, m, sigmaX, sigmaY);
        const int reach = skia_blur::reachForSigma (std::max (sigmaX, sigmaY));

        SkIRect area = clip;
        if (! inverse)
        {
            const double pad = strokeReach (paint, style, m);
            area = m.mapRect (shape->getBounds()).makeOutset (static_cast<SkScalar> (pad), static_cast<SkScalar> (pad)).roundOut();
        }
        SkIRect touched = outsetBy (area, reach);
        if (! touched.intersect (clip))
            return;

        PixelAccess access (*this, touched);
        const SkScalar conicTolerance = static_cast<SkScalar> (deviceTolerance / resScale);

        if (reach == 0 && ! inverse && style != ShapeStyle::strokeAndFill)
        {
            cairo_t* c = cr.get();
            cairo_save (c);
            setSource (c, paint, m);
            cairo_set_operator (c, toCairo (paint.getBlendMode()));
            cairo_set_antialias (c, paint.isAntiAlias() ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
            cairo_new_path (c);
            skia_cairo::appendPath (c, *shape, conicTolerance);
            paintPath (c, paint, style, *shape, resScale);
            cairo_restore (c);
            return;
        }

        // Through a coverage mask: the shape drawn opaque into an alpha plane,
        // inverted or blurred there, then the paint's source shown through it.
        SkIRect maskArea = outsetBy (area, reach);
        if (! maskArea.intersect (outsetBy (clip, reach)))
            return;
        SurfacePtr mask (cairo_image_surface_create (CAIRO_FORMAT_A8, maskArea.width(), maskArea.height()));
        if (cairo_surface_status (mask.get()) != CAIRO_STATUS_SUCCESS)
            return;
        {
            ContextPtr mc (cairo_create (mask.get()));
            cairo_set_tolerance (mc.get(), deviceTolerance);
            const SkMatrix toMask = SkMatrix::Concat (SkMatrix::Translate (static_cast<SkScalar> (-maskArea.fLeft), static_cast<SkScalar> (-maskArea.fTop)), affinePart (m));
            const cairo_matrix_t cm = toCairo (toMask);
            cairo_set_matrix (mc.get(), &cm);
            cairo_set_antialias (mc.get(), paint.isAntiAlias() ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
            cairo_set_source_rgba (mc.get(), 0, 0, 0, 1);
            skia_cairo::appendPath (mc.get(), *shape, conicTolerance);
            paintPath (mc.get(), paint, style, *shape, resScale);
        }
        cairo_surface_flush (mask.get());
        std::uint8_t* plane = cairo_image_surface_get_data (mask.get());
        const int stride = cairo_image_surface_get_stride (mask.get());
        if (inverse)
            for (int y = 0; y < maskArea.height(); ++y)
                for (int x = 0; x < maskArea.width(); ++x)
                    plane[static_cast<std::size_t> (y) * stride + x] = static_cast<std::uint8_t> (255 - plane[static_cast<std::size_t> (y) * stride + x]);
        skia_blur::blurPlane (plane, maskArea.width(), maskArea.height(), stride, sigmaX, sigmaY);
        cairo_surface_mark_dirty (mask.get());

        cairo_t* c = cr.get();
        cairo_save (c);
        setSource (c, paint, m);
        cairo_identity_matrix (c);
        cairo_set_operator (c, toCairo (paint.getBlendMode()));
        cairo_mask_surface (c, mask.get(), maskArea.fLeft, maskArea.fTop);
        cairo_restore (c);
    }

    /** Fills everything the clip lets through. */
    void fillClip (const SkPaint& paint)
    {
        recoverIfBroken();
        const SkIRect clip = clipBounds();
        if (clip.isEmpty())
            return;
        const bool hasShader = paint.getShader() != nullptr;
        if (hasShader && ! usable (matrix))
            return;
        PixelAccess access (*this, clip);
        cairo_t* c = cr.get();
        cairo_save (c);
        setSource (c, paint, hasShader ? matrix : SkMatrix::I());
        cairo_set_operator (c, toCairo (paint.getBlendMode()));
        cairo_paint (c);
        cairo_restore (c);
    }

    void clipPath (const SkPath& path, SkClipOp op, bool antiAlias)
    {
        recoverIfBroken();
        cairo_t* c = cr.get();
        cairo_new_path (c);
        cairo_set_antialias (c, antiAlias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);

        if (! usable (matrix) || ! path.isFinite())
        {
            // No area can be named: an intersection leaves nothing, a difference removes nothing.
            if (op == SkClipOp::kIntersect)
            {
                cairo_identity_matrix (c);
                cairo_rectangle (c, 0, 0, 0, 0);
                cairo_clip (c);
            }
            return;
        }

        const SkPath cut = skia_cairo::exceedsDeviceLimit (path, matrix) ? skia_cairo::cutToDeviceLimit (path, matrix, true) : path;
        const SkScalar conicTolerance = static_cast<SkScalar> (deviceTolerance / resolutionScale (matrix));
        if (op == SkClipOp::kDifference)
        {
            // Everything outside the shape: the whole device with the shape cut out
            // by the even-odd rule (the shapes clipped this way do not overlap themselves).
            cairo_identity_matrix (c);
            cairo_rectangle (c, -1, -1, width + 2, height + 2);
            setMatrix (matrix);
            skia_cairo::appendPath (c, cut, conicTolerance);
            cairo_set_fill_rule (c, CAIRO_FILL_RULE_EVEN_ODD);
        }
        else
        {
            setMatrix (matrix);
            skia_cairo::appendPath (c, cut, conicTolerance);
            cairo_set_fill_rule (c, CAIRO_FILL_RULE_WINDING);
        }
        cairo_clip (c);
    }

    //==============================================================================
    /** A layer's pixels after its image filter. */
    DevicePixels applyFilter (const SkImageFilter* filter, DevicePixels in, const SkMatrix& m)
    {
        const auto* shadow = dynamic_cast<const skia_effects::DropShadowFilter*> (filter);
        if (shadow == nullptr)
            return in;
        if (shadow->input)
            in = applyFilter (shadow->input.get(), std::move (in), m);

        const int w = cairo_image_surface_get_width (in.surface.get());
        const int h = cairo_image_surface_get_height (in.surface.get());
        SurfacePtr alpha (cairo_image_surface_create (CAIRO_FORMAT_A8, w, h));
        SurfacePtr out (cairo_image_surface_create (CAIRO_FORMAT_ARGB32, w, h));
        if (cairo_surface_status (alpha.get()) != CAIRO_STATUS_SUCCESS || cairo_surface_status (out.get()) != CAIRO_STATUS_SUCCESS)
            return in;

        cairo_surface_flush (in.surface.get());
        cairo_surface_flush (alpha.get());
        const std::uint8_t* src = cairo_image_surface_get_data (in.surface.get());
        const int srcStride = cairo_image_surface_get_stride (in.surface.get());
        std::uint8_t* plane = cairo_image_surface_get_data (alpha.get());
        const int planeStride = cairo_image_surface_get_stride (alpha.get());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                plane[static_cast<std::size_t> (y) * planeStride + x] = src[static_cast<std::size_t> (y) * srcStride + static_cast<std::size_t> (x) * 4 + 3];

        // Offsets and sigmas are in the layer's local units.
        const SkVector offset = m.mapVector (shadow->dx, shadow->dy);
        skia_blur::blurPlane (plane, w, h, planeStride, shadow->sigmaX * columnLength (m, 0), shadow->sigmaY * columnLength (m, 1));
        cairo_surface_mark_dirty (alpha.get());

        ContextPtr oc (cairo_create (out.get()));
        const SkColor4f colour = SkColor4f::FromColor (shadow->colour);
        cairo_set_source_rgba (oc.get(), colour.fR, colour.fG, colour.fB, colour.fA);
        // A shadow moved past the layer's own size shows nothing of it (and
        // would leave Cairo's range).
        if (std::abs (offset.fX) < w && std::abs (offset.fY) < h)
            cairo_mask_surface (oc.get(), alpha.get(), offset.fX, offset.fY);
        cairo_set_source_surface (oc.get(), in.surface.get(), 0, 0);
        cairo_paint (oc.get());
        oc.reset();

        return { std::move (out), in.x, in.y };
    }

    /** Draws a finished layer back onto what lies under it. */
    void compositeLayer (cairo_pattern_t* group, const Saved& layer)
    {
        PixelAccess access (*this, layer.deviceBounds);
        cairo_t* c = cr.get();
        cairo_save (c);
        cairo_identity_matrix (c);
        cairo_set_operator (c, toCairo (layer.mode));

        DevicePixels filtered;
        cairo_surface_t* groupSurface = nullptr;
        if (layer.filter && cairo_pattern_get_surface (group, &groupSurface) == CAIRO_STATUS_SUCCESS
            && cairo_surface_get_type (groupSurface) == CAIRO_SURFACE_TYPE_IMAGE)
        {
            // The group surface sits at the clip's corner: read it as plain pixels.
            double dx, dy;
            cairo_surface_get_device_offset (groupSurface, &dx, &dy);
            cairo_surface_flush (groupSurface);
            DevicePixels in;
            in.surface.reset (cairo_image_surface_create_for_data (cairo_image_surface_get_data (groupSurface), CAIRO_FORMAT_ARGB32,
                                                                   cairo_image_surface_get_width (groupSurface),
                                                                   cairo_image_surface_get_height (groupSurface),
                                                                   cairo_image_surface_get_stride (groupSurface)));
            in.x = static_cast<int> (-dx);
            in.y = static_cast<int> (-dy);
            filtered = applyFilter (layer.filter.get(), std::move (in), layer.matrix);
            cairo_set_source_surface (c, filtered.surface.get(), filtered.x, filtered.y);
        }
        else
        {
            cairo_set_source (c, group);
        }

        if (layer.alpha < 1.0)
            cairo_paint_with_alpha (c, layer.alpha);
        else
            cairo_paint (c);
        cairo_restore (c);
    }

    void restoreOne()
    {
        recoverIfBroken();
        if (stack.empty())
            return;
        Saved saved = std::move (stack.back());
        stack.pop_back();
        matrix = saved.matrix;
        if (! saved.layer)
        {
            cairo_restore (cr.get());
            return;
        }
        --openLayers;
        PatternPtr group (cairo_pop_group (cr.get()));
        compositeLayer (group.get(), saved);
    }

    //==============================================================================
    /** Round anti-aliased dots of a plain colour laid over the pixels one
        after another without a fill each; false (nothing drawn) when they
        cannot be: a shader, mask filter or blend mode other than SrcOver, an
        open layer, a transform that skews or stretches unevenly, a dot too
        large, or a clip that is not whole pixels. */
    bool stampDots (std::size_t count, const SkPoint points[], SkScalar radius, const SkPaint& paint)
    {
        recoverIfBroken();
        if (! paint.isAntiAlias() || paint.getShader() != nullptr || paint.getMaskFilter() != nullptr
            || paint.getBlendMode() != SkBlendMode::kSrcOver || openLayers > 0 || ! usable (matrix))
            return false;
        const double scale = std::abs (static_cast<double> (matrix.getScaleX()));
        if (matrix.getSkewX() != 0.0f || matrix.getSkewY() != 0.0f || std::abs (matrix.getScaleY()) != std::abs (matrix.getScaleX()))
            return false;
        const double deviceRadius = radius * scale;
        if (! (deviceRadius > 0.0 && deviceRadius <= skia_dots::DotStamp::maxRadius))
            return false;

        std::vector<skia_dots::PixelBox> clips;
        if (! pixelClip (clips))
            return false;

        if (dotStamp == nullptr || dotStamp->radius() != deviceRadius)
            dotStamp = std::make_unique<skia_dots::DotStamp> (deviceRadius);

        const SkColor4f c = paint.getColor4f();
        const auto colour = skia_dots::premultipliedColour (c.fR, c.fG, c.fB, c.fA);
        cairo_surface_flush (target.get());
        skia_dots::PixelBox touched { width, height, 0, 0 };
        for (std::size_t i = 0; i < count; ++i)
        {
            const SkPoint p = matrix.mapPoint (points[i]);
            if (! (std::abs (p.fX) < 1e6f && std::abs (p.fY) < 1e6f))
                continue; // nowhere near the surface (or not a number)
            for (const auto& clip : clips)
                dotStamp->stamp (pixels, rowBytes, redBlueSwapped, clip, p.fX, p.fY, colour);
            const auto r = dotStamp->reach (p.fX, p.fY);
            touched = { std::min (touched.left, r.left), std::min (touched.top, r.top), std::max (touched.right, r.right),
                        std::max (touched.bottom, r.bottom) };
        }
        touched = { std::max (touched.left, 0), std::max (touched.top, 0), std::min (touched.right, width), std::min (touched.bottom, height) };
        if (touched.left < touched.right && touched.top < touched.bottom)
            cairo_surface_mark_dirty_rectangle (target.get(), touched.left, touched.top, touched.right - touched.left, touched.bottom - touched.top);
        return true;
    }

    /** The clip as whole-pixel boxes within the surface; false when it is
        not made of whole pixels. */
    bool pixelClip (std::vector<skia_dots::PixelBox>& boxes) const
    {
        cairo_t* c = cr.get();
        cairo_save (c);
        cairo_identity_matrix (c);
        cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list (c);
        cairo_restore (c);
        bool whole = list->status == CAIRO_STATUS_SUCCESS;
        for (int i = 0; whole && i < list->num_rectangles; ++i)
        {
            const cairo_rectangle_t& r = list->rectangles[i];
            whole = std::floor (r.x) == r.x && std::floor (r.y) == r.y && std::floor (r.width) == r.width && std::floor (r.height) == r.height
                    && std::abs (r.x) < 1e9 && std::abs (r.y) < 1e9 && r.width < 1e9 && r.height < 1e9;
            if (! whole)
                break;
            const skia_dots::PixelBox box { std::max (0, static_cast<int> (r.x)), std::max (0, static_cast<int> (r.y)),
                                            std::min (width, static_cast<int> (r.x + r.width)), std::min (height, static_cast<int> (r.y + r.height)) };
            if (box.left < box.right && box.top < box.bottom)
                boxes.push_back (box);
        }
        cairo_rectangle_list_destroy (list);
        return whole;
    }

    //==============================================================================
    /** Premultiplied pixels in Cairo's order (0xAARRGGBB words) to draw from. */
    struct SourcePixels
    {
        const std::uint32_t* data = nullptr;
        int width = 0, height = 0;
        int strideBytes = 0;

        SkIRect bounds() const noexcept { return SkIRect::MakeWH (width, height); }
    };

    void drawImageRect (const SkImage& image, SkRect src, SkRect dst, const SkSamplingOptions& sampling, const SkPaint* paint,
                        SrcRectConstraint constraint)
    {
        drawPixelsRect ({ image.pixels.data(), image.width(), image.height(), image.width() * 4 }, src, dst, sampling, paint, constraint);
    }

    void drawPixelsRect (const SourcePixels& image, SkRect src, SkRect dst, const SkSamplingOptions& sampling, const SkPaint* paint,
                         SrcRectConstraint constraint)
    {
        recoverIfBroken();
        if (! usable (matrix) || ! src.isFinite() || ! dst.isFinite() || src.isEmpty() || dst.isEmpty() || image.width <= 0 || image.height <= 0)
            return;

        // Trim the source to the image, and the destination with it.
        const double sx = static_cast<double> (dst.width()) / src.width(), sy = static_cast<double> (dst.height()) / src.height();
        SkRect trimmed = src;
        if (! trimmed.intersect (SkRect::Make (image.bounds())))
            return;
        dst = SkRect::MakeLTRB (static_cast<SkScalar> (dst.fLeft + (trimmed.fLeft - src.fLeft) * sx), static_cast<SkScalar> (dst.fTop + (trimmed.fTop - src.fTop) * sy),
                                static_cast<SkScalar> (dst.fLeft + (trimmed.fRight - src.fLeft) * sx), static_cast<SkScalar> (dst.fTop + (trimmed.fBottom - src.fTop) * sy));
        src = trimmed;

        // Only the part of dst that can show is handed to Cairo, so that a huge
        // destination stays inside its device range; the mapping is unchanged.
        const SkIRect clip = clipBounds();
        if (clip.isEmpty())
            return;
        SkMatrix toLocal;
        affinePart (matrix).invert (&toLocal);
        SkRect shown = dst;
        if (! shown.intersect (toLocal.mapRect (SkRect::Make (clip).makeOutset (2, 2))))
            return;
        SkIRect touched = matrix.mapRect (shown).makeOutset (1, 1).roundOut();
        if (! touched.intersect (clip))
            return;

        // Cairo only reads from the image's pixels.
        SurfacePtr whole (cairo_image_surface_create_for_data (reinterpret_cast<unsigned char*> (const_cast<std::uint32_t*> (image.data)),
                                                               CAIRO_FORMAT_ARGB32, image.width, image.height, image.strideBytes));
        SurfacePtr source;
        double originX = 0.0, originY = 0.0;
        if (constraint == kStrict_SrcRectConstraint)
        {
            SkIRect inside = src.roundOut();
            inside.intersect (image.bounds());
            source.reset (cairo_surface_create_for_rectangle (whole.get(), inside.fLeft, inside.fTop, inside.width(), inside.height()));
            originX = inside.fLeft, originY = inside.fTop;
        }
        cairo_surface_t* sourceSurface = source ? source.get() : whole.get();

        PatternPtr pattern (cairo_pattern_create_for_surface (sourceSurface));
        cairo_pattern_set_filter (pattern.get(), sampling.filter == SkFilterMode::kLinear ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        cairo_pattern_set_extend (pattern.get(), CAIRO_EXTEND_PAD);
        // Device pixels to the source surface's pixels, given to Cairo whole:
        // its own composition with the inverse transform could leave pixman's
        // 16.16 fixed point, and so could an image shrunk past any visible size.
        const SkMatrix localToImage = SkMatrix::MakeAll (static_cast<SkScalar> (1.0 / sx), 0, static_cast<SkScalar> (src.fLeft - dst.fLeft / sx - originX),
                                                         0, static_cast<SkScalar> (1.0 / sy), static_cast<SkScalar> (src.fTop - dst.fTop / sy - originY), 0, 0, 1);
        const SkMatrix deviceToImage = SkMatrix::Concat (localToImage, toLocal);
        constexpr float fixedPointLimit = 30000.0f;
        for (int i : { SkMatrix::kMScaleX, SkMatrix::kMSkewX, SkMatrix::kMTransX, SkMatrix::kMSkewY, SkMatrix::kMScaleY, SkMatrix::kMTransY })
            if (! (std::abs (deviceToImage[i]) < fixedPointLimit))
                return;
        if (! deviceToImage.invert (nullptr))
            return;
        const cairo_matrix_t toImage = toCairo (deviceToImage);
        cairo_pattern_set_matrix (pattern.get(), &toImage);

        PixelAccess access (*this, touched);
        cairo_t* c = cr.get();
        cairo_save (c);
        cairo_identity_matrix (c);
        cairo_set_source (c, pattern.get());
        setMatrix (matrix);
        cairo_set_operator (c, toCairo (paint != nullptr ? paint->getBlendMode() : SkBlendMode::kSrcOver));
        cairo_set_antialias (c, paint != nullptr && paint->isAntiAlias() ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
        cairo_rectangle (c, shown.fLeft, shown.fTop, shown.width(), shown.height());
        cairo_clip (c);
        const double alpha = paint != nullptr ? clamp01 (paint->getAlphaf()) : 1.0;
        if (alpha < 1.0)
            cairo_paint_with_alpha (c, alpha);
        else
            cairo_paint (c);
        cairo_restore (c);
    }
};

//==============================================================================
SkCanvas::SkCanvas (std::unique_ptr<Impl> i) : impl (std::move (i)) {}

SkCanvas::~SkCanvas() = default;

std::unique_ptr<SkCanvas> SkCanvas::MakeOverPixels (int width, int height, bool redBlueSwapped, void* pixels, std::size_t rowBytes)
{
    auto impl = std::make_unique<Impl>();
    impl->target.reset (cairo_image_surface_create_for_data (static_cast<unsigned char*> (pixels), CAIRO_FORMAT_ARGB32, width, height,
                                                             static_cast<int> (rowBytes)));
    if (cairo_surface_status (impl->target.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    impl->cr.reset (cairo_create (impl->target.get()));
    if (cairo_status (impl->cr.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_set_tolerance (impl->cr.get(), deviceTolerance);
    impl->width = width;
    impl->height = height;
    impl->redBlueSwapped = redBlueSwapped;
    impl->pixels = static_cast<std::uint8_t*> (pixels);
    impl->rowBytes = rowBytes;
    return std::unique_ptr<SkCanvas> (new SkCanvas (std::move (impl)));
}

sk_sp<SkImage> SkCanvas::snapshotPixels (sk_sp<SkImage> recycled)
{
    cairo_surface_flush (impl->target.get());
    const auto width = static_cast<std::size_t> (impl->width), height = static_cast<std::size_t> (impl->height);
    std::vector<std::uint32_t> copy;
    if (recycled != nullptr && recycled->unique() && recycled->pixels.size() == width * height)
        copy = std::move (recycled->pixels); // nobody else holds it
    else
        copy.resize (width * height);
    for (std::size_t y = 0; y < height; ++y)
        std::memcpy (copy.data() + y * width, impl->pixels + y * impl->rowBytes, width * 4);
    if (impl->redBlueSwapped)
        swapRedAndBlue (reinterpret_cast<std::uint8_t*> (copy.data()), width * 4, SkIRect::MakeWH (impl->width, impl->height));
    return sk_sp<SkImage> (new SkImage (SkISize::Make (impl->width, impl->height), std::move (copy)));
}

bool SkCanvas::drawPixelsOf (SkCanvas& source, SkScalar x, SkScalar y, const SkSamplingOptions& sampling, const SkPaint* paint)
{
    const Impl& from = *source.impl;
    if (&source == this || from.redBlueSwapped)
        return false;
    cairo_surface_flush (from.target.get());
    const Impl::SourcePixels pixels { reinterpret_cast<const std::uint32_t*> (from.pixels), from.width, from.height,
                                      static_cast<int> (from.rowBytes) };
    const auto w = static_cast<SkScalar> (from.width), h = static_cast<SkScalar> (from.height);
    impl->drawPixelsRect (pixels, SkRect::MakeWH (w, h), SkRect::MakeXYWH (x, y, w, h), sampling, paint, kFast_SrcRectConstraint);
    return true;
}

SkISize SkCanvas::getBaseLayerSize() const noexcept { return SkISize::Make (impl->width, impl->height); }

//==============================================================================
int SkCanvas::save()
{
    impl->recoverIfBroken();
    const int count = getSaveCount();
    impl->stack.push_back ({ impl->matrix, false, 1.0, SkBlendMode::kSrcOver, nullptr, {} });
    cairo_save (impl->cr.get());
    return count;
}

int SkCanvas::saveLayer (const SkRect* bounds, const SkPaint* paint)
{
    impl->recoverIfBroken();
    const int count = getSaveCount();
    Impl::Saved saved;
    saved.matrix = impl->matrix;
    saved.layer = true;
    if (paint != nullptr)
    {
        saved.alpha = clamp01 (paint->getAlphaf());
        saved.mode = paint->getBlendMode();
        saved.filter = paint->refImageFilter();
    }
    saved.deviceBounds = impl->clipBounds();
    impl->stack.push_back (std::move (saved));
    ++impl->openLayers;

    // The group keeps the user space it was opened in, so open it untransformed.
    cairo_identity_matrix (impl->cr.get());
    cairo_push_group_with_content (impl->cr.get(), CAIRO_CONTENT_COLOR_ALPHA);
    if (bounds != nullptr)
        clipRect (*bounds, SkClipOp::kIntersect, false);
    return count;
}

int SkCanvas::saveLayerAlpha (const SkRect* bounds, U8CPU alpha)
{
    SkPaint paint;
    paint.setAlpha (alpha);
    return saveLayer (bounds, &paint);
}

void SkCanvas::restore()
{
    if (! impl->stack.empty())
        impl->restoreOne();
}

int SkCanvas::getSaveCount() const noexcept { return static_cast<int> (impl->stack.size()) + 1; }

void SkCanvas::restoreToCount (int count)
{
    while (getSaveCount() > std::max (count, 1))
        impl->restoreOne();
}

//==============================================================================
void SkCanvas::translate (SkScalar dx, SkScalar dy) { impl->matrix.preTranslate (dx, dy); }
void SkCanvas::scale (SkScalar sx, SkScalar sy) { impl->matrix.preScale (sx, sy); }
void SkCanvas::rotate (SkScalar degrees) { impl->matrix.preRotate (degrees); }
void SkCanvas::rotate (SkScalar degrees, SkScalar px, SkScalar py) { impl->matrix.preConcat (SkMatrix::RotateDeg (degrees, { px, py })); }
void SkCanvas::concat (const SkMatrix& m) { impl->matrix.preConcat (m); }
void SkCanvas::setMatrix (const SkMatrix& m) { impl->matrix = m; }
void SkCanvas::resetMatrix() { impl->matrix.setIdentity(); }
SkM44 SkCanvas::getLocalToDevice() const { return SkM44 (impl->matrix); }
SkMatrix SkCanvas::getTotalMatrix() const { return impl->matrix; }

SkIRect SkCanvas::getDeviceClipBounds() const { return impl->clipBounds(); }

//==============================================================================
void SkCanvas::clipRect (const SkRect& rect, SkClipOp op, bool doAntiAlias)
{
    SkPath path;
    path.addRect (rect.makeSorted());
    impl->clipPath (path, op, doAntiAlias);
}

void SkCanvas::clipRRect (const SkRRect& rrect, SkClipOp op, bool doAntiAlias)
{
    SkPath path;
    path.addRRect (rrect);
    impl->clipPath (path, op, doAntiAlias);
}

//==============================================================================
void SkCanvas::drawColor (SkColor colour, SkBlendMode mode) { drawColor (SkColor4f::FromColor (colour), mode); }

void SkCanvas::drawColor (const SkColor4f& colour, SkBlendMode mode)
{
    SkPaint paint (colour);
    paint.setBlendMode (mode);
    impl->fillClip (paint);
}

void SkCanvas::drawPaint (const SkPaint& paint) { impl->fillClip (paint); }

void SkCanvas::drawRect (const SkRect& rect, const SkPaint& paint)
{
    SkPath path;
    path.addRect (rect.makeSorted());
    impl->drawShape (path, paint, impl->matrix, styleOf (paint));
}

void SkCanvas::drawRRect (const SkRRect& rrect, const SkPaint& paint)
{
    SkPath path;
    path.addRRect (rrect);
    impl->drawShape (path, paint, impl->matrix, styleOf (paint));
}

void SkCanvas::drawCircle (SkScalar cx, SkScalar cy, SkScalar radius, const SkPaint& paint)
{
    if (! (radius > 0.0f))
        return;
    impl->drawShape (circlePath (cx, cy, radius), paint, impl->matrix, styleOf (paint));
}

void SkCanvas::drawLine (SkScalar x0, SkScalar y0, SkScalar x1, SkScalar y1, const SkPaint& paint)
{
    SkPath path;
    path.moveTo (x0, y0).lineTo (x1, y1);
    impl->drawShape (path, paint, impl->matrix, ShapeStyle::stroke);
}

void SkCanvas::drawPath (const SkPath& path, const SkPaint& paint)
{
    impl->drawShape (path, paint, impl->matrix, styleOf (paint));
}

void SkCanvas::drawPoints (PointMode mode, std::size_t count, const SkPoint points[], const SkPaint& paint)
{
    if (count == 0 || points == nullptr)
        return;

    if (mode == kLines_PointMode)
    {
        SkPath path;
        for (std::size_t i = 0; i + 1 < count; i += 2)
            path.moveTo (points[i]).lineTo (points[i + 1]);
        impl->drawShape (path, paint, impl->matrix, ShapeStyle::stroke);
        return;
    }

    // Each dot is a shape of its own laid over the dots before it, as Skia
    // draws them: dots of a translucent colour darken where they overlap.
    // Filled shapes of the stroke's width; a width of 0 gives single device pixels.
    SkPaint dotPaint = paint;
    dotPaint.setPathEffect (nullptr);
    const SkScalar width = paint.getStrokeWidth();
    if (width == 0.0f)
    {
        if (! usable (impl->matrix))
            return;
        for (std::size_t i = 0; i < count; ++i)
        {
            const SkPoint d = impl->matrix.mapPoint (points[i]);
            SkPath dot;
            dot.addRect (SkRect::MakeXYWH (d.fX - 0.5f, d.fY - 0.5f, 1.0f, 1.0f));
            impl->drawShape (dot, dotPaint, SkMatrix::I(), ShapeStyle::fill);
        }
        return;
    }

    const SkScalar r = 0.5f * width;
    const bool round = paint.getStrokeCap() == SkPaint::kRound_Cap;
    if (round && impl->stampDots (count, points, r, dotPaint))
        return;
    for (std::size_t i = 0; i < count; ++i)
    {
        const SkPoint p = points[i];
        SkPath dot;
        if (round)
            dot.addRRect (SkRRect::MakeRectXY (SkRect::MakeLTRB (p.fX - r, p.fY - r, p.fX + r, p.fY + r), r, r));
        else
            dot.addRect (SkRect::MakeLTRB (p.fX - r, p.fY - r, p.fX + r, p.fY + r));
        impl->drawShape (dot, dotPaint, impl->matrix, ShapeStyle::fill);
    }
}

void SkCanvas::drawImage (const SkImage* image, SkScalar x, SkScalar y, const SkSamplingOptions& sampling, const SkPaint* paint)
{
    if (image == nullptr)
        return;
    impl->drawImageRect (*image, SkRect::Make (image->bounds()),
                         SkRect::MakeXYWH (x, y, static_cast<SkScalar> (image->width()), static_cast<SkScalar> (image->height())), sampling, paint,
                         kFast_SrcRectConstraint);
}

void SkCanvas::drawImageRect (const SkImage* image, const SkRect& src, const SkRect& dst, const SkSamplingOptions& sampling,
                              const SkPaint* paint, SrcRectConstraint constraint)
{
    if (image != nullptr)
        impl->drawImageRect (*image, src, dst, sampling, paint, constraint);
}
