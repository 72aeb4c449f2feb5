/*
 * Paints one element onto a Skia canvas in a fixed order: fill, then shadow if there is one, then
 * stroke on top. The shadow and the fill drawn with it are confined to the shadow's clip
 * rectangle, while the stroke is drawn after that clip has been undone.
 */
#include "ui/render/NXDrawingElement.h"

#include "platform/skia/SkBlurMask.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkMaskFilter.h"
#include "platform/skia/SkMatrix.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkPathEffect.h"
#include "platform/skia/SkShader.h"

#include <cstdint>

namespace
{
void drawFill (const NXDrawingElement& element, SkCanvas& canvas)
{
    // A colour of 0 means no colour fill. When a colour and a shader are both set, Skia takes the
    // pixels from the shader and only the alpha from the colour.
    if (element.fillColour != 0)
    {
        SkPaint paint;
        paint.setAntiAlias (true);
        paint.setColor (element.fillColour);
        paint.setStyle (SkPaint::kFill_Style);
        paint.setShader (element.shader);
        paint.setPathEffect (element.pathEffect);
        paint.setMaskFilter (element.maskFilter);
        canvas.drawPath (element.path, paint);
    }
    else if (element.shader != nullptr)
    {
        // A gradient alone: the element's dash, jitter and blur belong to its
        // colour fill and stroke, not to the gradient.
        SkPaint paint;
        paint.setAntiAlias (true);
        paint.setShader (element.shader);
        canvas.drawPath (element.path, paint);
    }
}

SkRect toFloatRect (const juce::Rectangle<int>& r)
{
    // Summed in 64 bits: a rectangle from a document may sit anywhere.
    const auto x = static_cast<std::int64_t> (r.getX()), y = static_cast<std::int64_t> (r.getY());
    return SkRect::MakeLTRB (static_cast<SkScalar> (x), static_cast<SkScalar> (y), static_cast<SkScalar> (x + r.getWidth()),
                             static_cast<SkScalar> (y + r.getHeight()));
}
} // namespace

void NXDrawingElement::draw (SkCanvas& canvas) const
{
    if (shadow.isValid())
    {
        const juce::DropShadow& s = shadow.get();
        // Saved before clipping, so that one restore removes both the clip and the shadow's
        // offset; otherwise they would also affect the stroke.
        const int saved = canvas.save();
        canvas.clipRect (toFloatRect (shadowClip), SkClipOp::kIntersect, true);
        drawFill (*this, canvas);

        SkPaint paint;
        paint.setAntiAlias (true);
        paint.setColor (static_cast<SkColor> (s.colour.getARGB()));
        paint.setStyle (SkPaint::kFill_Style);
        // The radius is halved before conversion: a shadow of radius 10 is blurred as a Skia
        // radius of 5.
        paint.setMaskFilter (SkMaskFilter::MakeBlur (kNormal_SkBlurStyle,
                                                     SkBlurMask::ConvertRadiusToSigma (static_cast<SkScalar> (s.radius) * 0.5f), true));
        // Applied after the clip, so an offset moves the shadow but not the rectangle that bounds
        // it.
        if (s.offset.x != 0 || s.offset.y != 0)
            canvas.concat (SkMatrix::Translate (static_cast<SkScalar> (s.offset.x), static_cast<SkScalar> (s.offset.y)));
        canvas.drawPath (path, paint);
        canvas.restoreToCount (saved);
    }
    else
    {
        drawFill (*this, canvas);
    }

    if (stroke.isValid())
    {
        SkPaint paint;
        paint.setAntiAlias (true);
        paint.setColor (stroke.get().colour);
        paint.setStyle (SkPaint::kStroke_Style);
        paint.setStrokeWidth (stroke.get().width);
        // The stroke follows the dash or jitter but gets no mask filter, so its edges stay sharp
        // when the fill is blurred.
        paint.setPathEffect (pathEffect);
        canvas.drawPath (path, paint);
    }
}
