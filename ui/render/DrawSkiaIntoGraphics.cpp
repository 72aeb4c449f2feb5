/*
 * Renders Skia drawing code into a temporary JUCE bitmap at physical resolution, then paints that
 * bitmap through the JUCE graphics context.
 */
#include "ui/render/DrawSkiaIntoGraphics.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkSurface.h"

#include <cmath>

namespace juce
{
void drawSkiaIntoGraphics (Graphics& g, const std::function<void (SkCanvas*)>& draw, Rectangle<float> area)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (area.getWidth() == 0.0f || area.getHeight() == 0.0f)
        return;

    // Rounds up twice: a width of 10.2 at scale 1.5 becomes 11 units, then 16.5 and so 17 pixels.
    // Negative sizes pass the zero test above and are stopped below.
    const auto imageWidth = static_cast<int> (std::ceil (std::ceil (area.getWidth()) * scale));
    const auto imageHeight = static_cast<int> (std::ceil (std::ceil (area.getHeight()) * scale));
    if (imageWidth <= 0 || imageHeight <= 0)
        return;

    Image image (Image::ARGB, imageWidth, imageHeight, true, NativeImageType());
    {
        // The inner scope ends the pixel access, and the surface over it, before the image is
        // drawn.
        Image::BitmapData pixels (image, Image::BitmapData::readWrite);
        const auto info = SkImageInfo::Make (imageWidth, imageHeight, kBGRA_8888_SkColorType, kPremul_SkAlphaType);
        auto surface = SkSurface::MakeRasterDirect (info, pixels.data, static_cast<std::size_t> (pixels.lineStride));
        if (surface == nullptr || surface->getCanvas() == nullptr)
            return;

        auto* canvas = surface->getCanvas();
        canvas->scale (scale, scale);
        if (draw)
            draw (canvas);
    }

    g.setImageResamplingQuality (Graphics::lowResamplingQuality);
    Graphics::ScopedSaveState state (g);
    // Dividing by the scale maps one image pixel to one physical pixel; those 17 pixels cover
    // 11.33 units, slightly more than `area`.
    g.drawImage (image, Rectangle<float> (area.getX(), area.getY(), static_cast<float> (imageWidth) / scale,
                                          static_cast<float> (imageHeight) / scale));
}
} // namespace juce
