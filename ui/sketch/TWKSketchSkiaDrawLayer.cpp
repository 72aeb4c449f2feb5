/*
 * Builds the pixel-backed surface of a draw layer and the two functions that put it onto a canvas.
 * The composite function chooses paint and sampling and passes them to whichever drawing function
 * it is given, normally drawSurface, which does nothing until prepare has made a surface.
 */
#include "ui/sketch/TWKSketch.h"

#include "platform/skia/SkBlendMode.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkColor.h"
#include "platform/skia/SkImageInfo.h"

#include <cstddef>
#include <new>

TWKSketch::SkiaDrawLayer::SkiaDrawLayer()
{
    // Paint and sampling are read at each call, so later changes to them take effect without
    // reinstalling the function.
    composite = [this] (SkCanvas* canvas, CanvasDrawFunction& function) {
        function (canvas, hasPaint ? &paint : nullptr, sampling);
    };

    drawSurface = [this] (SkCanvas* canvas, SkPaint* surfacePaint, SkSamplingOptions surfaceSampling) {
        if (surface == nullptr || canvas == nullptr)
            return;
        const int saveCount = canvas->save();
        // The content was already drawn through the destination's transform. Applying it again at
        // scale 2 would stretch a 100-unit shape from 200 to 400 pixels.
        canvas->resetMatrix();
        surface->draw (canvas, 0.0f, 0.0f, surfaceSampling, surfacePaint);
        canvas->restoreToCount (saveCount);
    };
}

void TWKSketch::SkiaDrawLayer::prepare (SkCanvas* destination)
{
    if (surface != nullptr || destination == nullptr)
        return;

    const auto size = destination->getBaseLayerSize();
    if (size.width() <= 0 || size.height() <= 0)
        return;

    const auto width = static_cast<unsigned> (size.width());
    const auto height = static_cast<unsigned> (size.height());
    // Computed in size_t so that the limit is tested before narrowing: 1578 × 864 needs 5,453,568
    // bytes.
    const auto bytes = static_cast<std::size_t> (width) * height * 4u;
    if (bytes > 0xFFFFFFFFu)
        throw std::bad_alloc();
    pixels.allocateArray (static_cast<unsigned> (bytes));

    // Only ever composited onto the layer's surface, never uploaded: in the
    // drawing layer's own byte order, which it composites without a copy.
    surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (size.width(), size.height(), kBGRA_8888_SkColorType, kPremul_SkAlphaType),
                                           pixels.data(), static_cast<std::size_t> (width) * 4u);
    if (surface == nullptr)
        return;

    if (auto* canvas = surface->getCanvas())
    {
        canvas->setMatrix (destination->getTotalMatrix());
        // The pixel memory arrives uninitialised.
        canvas->clear (SK_ColorTRANSPARENT);
    }
}
