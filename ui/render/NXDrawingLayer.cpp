/*
 * Draws the elements in order, with any opacity applied to them as a group, so overlapping
 * elements don't show through each other.
 */
#include "ui/render/NXDrawingLayer.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkColor.h"

void NXDrawingLayer::draw (SkCanvas& canvas) const
{
    const int saved = canvas.save();
    if (opacity != 1.0f)
        canvas.saveLayerAlpha (nullptr, SkColorGetA (SkColor4f { 0.0f, 0.0f, 0.0f, opacity }.toSkColor()));
    for (const NXDrawingElement& element : elements)
        element.draw (canvas);
    // Also closes the opacity layer, which is blended onto the canvas here.
    canvas.restoreToCount (saved);
}
