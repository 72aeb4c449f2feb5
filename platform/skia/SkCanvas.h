#pragma once

/** Draws into its surface's pixels through Cairo. It keeps a transform (local
    to device), a clip and a stack of saved states and layers:

    - save stores the transform and clip; saveLayer also starts drawing into a
      transparent layer that restore draws back with the layer paint's alpha,
      blend mode and image filter. Save counts start at 1; save and saveLayer
      return the count before they saved, for restoreToCount.
    - Clips are in local coordinates at the time they are set, anti-aliased on
      request; they only ever shrink until a restore.
    - Shapes are drawn with a paint (see SkPaint): its path effect first, then
      its style, then its mask filter, blended with its blend mode through the
      clip. Nothing is drawn while the transform is singular, not finite or
      extreme (an entry beyond 10^9, or shrinking areas below 10^-12), nor
      for a shape with a coordinate that is not finite. Geometry far outside
      the surface is cut back before Cairo sees it.

    Threading: a canvas belongs to the thread drawing with it. No call throws;
    drawing calls may allocate (layers, blur masks, path effects). */

#include "SkBlendMode.h"
#include "SkClipOp.h"
#include "SkColor.h"
#include "SkImage.h"
#include "SkM44.h"
#include "SkMatrix.h"
#include "SkPath.h"
#include "SkRRect.h"
#include "SkRect.h"
#include "SkSamplingOptions.h"
#include "SkSize.h"
#include "SkFontTypes.h"

#include <cstddef>
#include <memory>

class SkFont;
class SkPaint;
class SkSurface;
class SkTextBlob;

class SkCanvas
{
public:
    enum PointMode
    {
        kPoints_PointMode, // each point a dot: a circle with round caps, else a square, stroke width across
        kLines_PointMode,  // each pair of points a separate line; an odd last point is ignored
    };

    enum SrcRectConstraint
    {
        kStrict_SrcRectConstraint, // sample only inside the source rectangle
        kFast_SrcRectConstraint,   // may sample pixels next to it (the whole image is used)
    };

    ~SkCanvas();
    SkCanvas (const SkCanvas&) = delete;
    SkCanvas& operator= (const SkCanvas&) = delete;

    //==============================================================================
    // Save stack

    int save();
    /** Starts a layer: drawing goes to a transparent layer until the matching
        restore, which draws it back through the clip of this moment with the
        paint's alpha, blend mode and image filter (paint may be null). With
        bounds, only that local rectangle of the layer is kept. */
    int saveLayer (const SkRect* bounds, const SkPaint* paint);
    int saveLayerAlpha (const SkRect* bounds, U8CPU alpha);
    /** Undoes the last save or saveLayer; nothing when only the initial state is left. */
    void restore();
    int getSaveCount() const noexcept;
    /** Restores until the count is `count` (at least 1). */
    void restoreToCount (int count);

    //==============================================================================
    // Transform

    void translate (SkScalar dx, SkScalar dy);
    void scale (SkScalar sx, SkScalar sy);
    /** Clockwise on screen for positive degrees, about the local origin or (px, py). */
    void rotate (SkScalar degrees);
    void rotate (SkScalar degrees, SkScalar px, SkScalar py);
    /** Applies m to local coordinates before the current transform. */
    void concat (const SkMatrix& m);
    void setMatrix (const SkMatrix& m);
    void resetMatrix();
    SkM44 getLocalToDevice() const;
    SkMatrix getTotalMatrix() const;

    //==============================================================================
    // Clip

    void clipRect (const SkRect& rect, SkClipOp op, bool doAntiAlias);
    void clipRect (const SkRect& rect, SkClipOp op) { clipRect (rect, op, false); }
    void clipRect (const SkRect& rect, bool doAntiAlias = false) { clipRect (rect, SkClipOp::kIntersect, doAntiAlias); }
    void clipRRect (const SkRRect& rrect, SkClipOp op, bool doAntiAlias);
    void clipRRect (const SkRRect& rrect, SkClipOp op) { clipRRect (rrect, op, false); }
    void clipRRect (const SkRRect& rrect, bool doAntiAlias = false) { clipRRect (rrect, SkClipOp::kIntersect, doAntiAlias); }
    /** The device pixels the clip may let through, within the surface; empty when none. */
    SkIRect getDeviceClipBounds() const;

    //==============================================================================
    // Drawing

    /** Fills the clip with the colour in the blend mode. */
    void drawColor (SkColor colour, SkBlendMode mode = SkBlendMode::kSrcOver);
    void drawColor (const SkColor4f& colour, SkBlendMode mode = SkBlendMode::kSrcOver);
    /** Replaces everything inside the clip with the colour (drawColor with kSrc). */
    void clear (SkColor colour) { drawColor (colour, SkBlendMode::kSrc); }
    void clear (const SkColor4f& colour) { drawColor (colour, SkBlendMode::kSrc); }
    /** Fills the clip with the paint (its colour or shader, blend mode); its style and effects do not apply. */
    void drawPaint (const SkPaint& paint);

    void drawRect (const SkRect& rect, const SkPaint& paint);
    void drawRRect (const SkRRect& rrect, const SkPaint& paint);
    /** Nothing for a radius that is not positive. */
    void drawCircle (SkScalar cx, SkScalar cy, SkScalar radius, const SkPaint& paint);
    void drawCircle (SkPoint centre, SkScalar radius, const SkPaint& paint) { drawCircle (centre.fX, centre.fY, radius, paint); }
    /** Always stroked, whatever the paint's style. */
    void drawLine (SkScalar x0, SkScalar y0, SkScalar x1, SkScalar y1, const SkPaint& paint);
    void drawLine (SkPoint p0, SkPoint p1, const SkPaint& paint) { drawLine (p0.fX, p0.fY, p1.fX, p1.fY, paint); }
    void drawPath (const SkPath& path, const SkPaint& paint);
    /** Dots or lines through the points, always stroked with the paint's width
        and cap (a width of 0 gives one-pixel dots or hairlines). */
    void drawPoints (PointMode mode, std::size_t count, const SkPoint points[], const SkPaint& paint);

    /** The image with its top-left corner at (x, y); paint (may be null) gives alpha and blend mode. */
    void drawImage (const SkImage* image, SkScalar x, SkScalar y, const SkSamplingOptions& sampling = {}, const SkPaint* paint = nullptr);
    void drawImage (const sk_sp<SkImage>& image, SkScalar x, SkScalar y, const SkSamplingOptions& sampling = {}, const SkPaint* paint = nullptr)
    {
        drawImage (image.get(), x, y, sampling, paint);
    }
    /** The `src` part of the image (in its pixels) stretched over `dst`
        (local). Pixels beyond the image's edge repeat the edge; the edges of
        dst are anti-aliased when the paint asks for it. */
    void drawImageRect (const SkImage* image, const SkRect& src, const SkRect& dst, const SkSamplingOptions& sampling,
                        const SkPaint* paint, SrcRectConstraint constraint);
    void drawImageRect (const sk_sp<SkImage>& image, const SkRect& src, const SkRect& dst, const SkSamplingOptions& sampling,
                        const SkPaint* paint, SrcRectConstraint constraint)
    {
        drawImageRect (image.get(), src, dst, sampling, paint, constraint);
    }

    /** The glyphs of the blob with its origin at (x, y), as their outlines
        drawn with the paint (filled or stroked, with its effects), so text
        takes the same transform, clip and blending as any path. Anti-aliased
        unless the first run's font edging is kAlias. */
    void drawTextBlob (const SkTextBlob* blob, SkScalar x, SkScalar y, const SkPaint& paint);
    void drawTextBlob (const sk_sp<SkTextBlob>& blob, SkScalar x, SkScalar y, const SkPaint& paint)
    {
        drawTextBlob (blob.get(), x, y, paint);
    }
    /** The text's characters on their nominal glyphs (no shaping) from (x, y)
        on the baseline. */
    void drawSimpleText (const void* text, std::size_t byteLength, SkTextEncoding encoding, SkScalar x, SkScalar y,
                         const SkFont& font, const SkPaint& paint);

    /** The size of the surface in pixels. */
    SkISize getBaseLayerSize() const noexcept;

private:
    friend class SkSurface;

    struct Impl;
    explicit SkCanvas (std::unique_ptr<Impl> impl);

    /** A canvas over 32-bit pixels (see SkSurface::MakeRasterDirect); null when
        Cairo cannot take the memory. */
    static std::unique_ptr<SkCanvas> MakeOverPixels (int width, int height, bool redBlueSwapped, void* pixels, std::size_t rowBytes);
    /** A copy of the pixels; in the storage of `recycled` when nothing else holds it. */
    sk_sp<SkImage> snapshotPixels (sk_sp<SkImage> recycled = nullptr);
    /** Draws another canvas's pixels as drawImage draws its snapshot, straight
        from its memory; false (nothing drawn) unless that memory is in
        Cairo's order and is not this canvas's. */
    bool drawPixelsOf (SkCanvas& source, SkScalar x, SkScalar y, const SkSamplingOptions& sampling, const SkPaint* paint);

    std::unique_ptr<Impl> impl;
};
