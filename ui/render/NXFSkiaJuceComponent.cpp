/*
 * Lets JUCE paint a component whose content Skia draws, with both working on the same pixel
 * memory. A paint rebuilds image and surface when size or scale no longer match the cached ones,
 * then clears, calls draw() and draws the image into the graphics context. releaseSurface() zeroes
 * the cached size and drops the image, which forces that rebuild.
 */
#include "ui/render/NXFSkiaJuceComponent.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkSurface.h"

#include <cmath>

namespace juce
{
NXFSkiaJuceComponent::NXFSkiaJuceComponent() = default;
NXFSkiaJuceComponent::~NXFSkiaJuceComponent() = default;

void NXFSkiaJuceComponent::draw (SkCanvas&) {}

void NXFSkiaJuceComponent::releaseSurface()
{
    surface = nullptr;
    image = Image();
    cachedWidth = cachedHeight = 0;
}

void NXFSkiaJuceComponent::paint (Graphics& g)
{
    const int width = getWidth(), height = getHeight();
    float pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Written as a negated test so that NaN also falls back to 1.
    if (! (pixelScale > 0.0f && std::isfinite (pixelScale)))
        pixelScale = 1.0f;

    if (width != cachedWidth || height != cachedHeight || ! image.isValid() || pixelScale != scale)
    {
        cachedWidth = width;
        cachedHeight = height;
        if (width <= 0 || height <= 0)
        {
            scale = 1.0f;
            image = Image();
            surface = nullptr;
            return;
        }

        // Rounding up keeps the last partial pixel: width 101 at scale 1.5 gives 152 pixels. The
        // image starts uncleared because the paint clears it before draw().
        image = Image (Image::ARGB, static_cast<int> (std::ceil (static_cast<float> (width) * pixelScale)),
                       static_cast<int> (std::ceil (static_cast<float> (height) * pixelScale)), false, NativeImageType());
        scale = pixelScale;
        // JUCE's software images keep their pixels in place for their whole
        // life, so the surface may hold the address after the BitmapData goes.
        const Image::BitmapData pixels (image, Image::BitmapData::readWrite);
        surface = SkSurface::MakeRasterDirect (
            SkImageInfo::Make (image.getWidth(), image.getHeight(), kBGRA_8888_SkColorType, kPremul_SkAlphaType), pixels.data,
            static_cast<std::size_t> (pixels.lineStride));
        if (surface == nullptr || surface->getCanvas() == nullptr)
        {
            surface = nullptr;
            return;
        }
        surface->getCanvas()->scale (scale, scale);
    }
    if (surface == nullptr)
        return;

    SkCanvas& canvas = *surface->getCanvas();
    const int saved = canvas.save();
    // kSrc replaces the old pixels; blending a transparent colour over them would change nothing.
    canvas.drawColor (SK_ColorTRANSPARENT, SkBlendMode::kSrc);
    draw (canvas);
    // Skia wrote to the pixels directly, so holders of cached copies of the image must be told.
    if (auto* pixelData = image.getPixelData())
        pixelData->sendDataChangeMessage();

    g.setImageResamplingQuality (Graphics::lowResamplingQuality);
    g.saveState();
    g.drawImage (image, Rectangle<float> (0.0f, 0.0f, static_cast<float> (image.getWidth()) / scale, static_cast<float> (image.getHeight()) / scale),
                 RectanglePlacement::stretchToFit);
    g.restoreState();
    // Undoes what draw() left on the canvas but keeps the scale, which was set before the save.
    canvas.restoreToCount (saved);
}
} // namespace juce
