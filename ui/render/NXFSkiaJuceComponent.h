#pragma once

#include "platform/skia/SkRefCnt.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SkCanvas;
class SkSurface;

namespace juce
{
/** A component that JUCE paints, drawing with Skia: paint() keeps a BGRA image
    of the component's size in physical pixels with a raster surface straight
    over its pixels, clears it, lets draw() fill it and draws the image into
    the component's area.

    Threading: paint() runs where the component is painted (the editor paints
    its layout components on the render thread); everything else on the
    message thread. */
class NXFSkiaJuceComponent : public Component
{
public:
    NXFSkiaJuceComponent();
    ~NXFSkiaJuceComponent() override;

    /** Remakes the image and surface when the size or the pixel scale changed
        (a zero size drops them and draws nothing), then draws. Allocates only
        when it remakes them. */
    void paint (Graphics& g) override;

    /** Draws the content in component units; the canvas is already scaled to
        physical pixels. Nothing in this class. */
    virtual void draw (SkCanvas& canvas);

    /** Lets go of the image and its surface; the next paint makes them again.
        For components painted seldom, whose image need not stay. */
    void releaseSurface();

protected:
    float getSurfaceScale() const noexcept { return scale; }
    const Image& getSurfaceImage() const noexcept { return image; }

private:
    sk_sp<SkSurface> surface;
    float scale = 1.0f;
    Image image;
    int cachedWidth = 0, cachedHeight = 0;
};
} // namespace juce
