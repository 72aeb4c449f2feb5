#pragma once

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkRect.h"
#include "ui/render/NXFMetaComponent.h"

/** A panel of one colour that the pipeline draws behind a tool's widgets;
    it lets every click through to its children. */
class FilledBackdrop : public juce::NXFMetaComponent
{
public:
    class Painter : public PainterBase
    {
    public:
        Painter (FilledBackdrop& owner, SkColor colour) : PainterBase (owner, 0), fill (colour) {}

        void paint (SkCanvas* canvas) override
        {
            SkPaint paint;
            paint.setColor (fill);
            canvas->drawRect (SkRect::MakeWH (float (scaffold->bounds[2]), float (scaffold->bounds[3])), paint);
        }

        SkColor fill;
    };

    explicit FilledBackdrop (SkColor colour)
    {
        setPainter (std::make_shared<Painter> (*this, colour));
        setInterceptsMouseClicks (false, true);
    }
};
