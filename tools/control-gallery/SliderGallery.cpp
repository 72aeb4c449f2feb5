/*
 * Draws a fixed selection of sliders, number boxes and two-ended ranges off screen into one image
 * of the layout canvas. For each control, render sets the parameter, builds the control, gives it
 * theme and value through prepare, runs settle until its animations have ended and then paints it
 * at its table place. That order matters, as prepare reads the value that setPlain has stored.
 * Values come from the caller's changes first and from settings() after that. One slider also gets
 * typed text and one a focus ring.
 */
#include "tools/control-gallery/SliderGallery.h"

#include "framework/NXFAudioParameter.h"
#include "framework/NXFAudioProcessor.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkImageInfo.h"
#include "platform/skia/SkSurface.h"
#include "product/ParameterConversions.h"
#include "product/ParameterTable.h"
#include "tools/control-gallery/ControlGallery.h"
#include "ui/controls/NXFNumberControl.h"
#include "ui/controls/NXFRangeControl.h"
#include "ui/controls/NXFSlider.h"
#include "ui/render/NXFFocusRingParent.h"

#include <memory>

namespace SliderGallery
{
namespace
{
constexpr int canvasWidth = 789;
constexpr int canvasHeight = 432;
// Enough frames for the longest channel (hover, 500 ms at 60 frames per second) to settle.
constexpr int settleFrames = 40;

// These three lists hold parameter indexes and decide what is drawn; a setting for an index that
// none of them leads to has no effect.
const std::uint32_t sliders[] = { 1, 2, 5, 6, 9, 12, 19, 20 };
const std::uint32_t numberBoxes[] = { 11, 13, 31, 32 };
// Only the low ends are listed; render finds the matching high end through rangeHigh in the table.
const std::uint32_t rangeLowEnds[] = { 22, 25 };

// Looks in the changes, then in settings(), then takes the table's default, and the first match
// wins. Without a change, index 5 gives -12; a change { 5, 3 } gives 3.
float plainFor (std::uint32_t index, const std::vector<Setting>& changes)
{
    for (const auto& c : changes)
        if (c.index == index)
            return c.plain;
    for (const auto& s : settings())
        if (s.index == index)
            return s.plain;
    return kParameterDescriptors.at (index).defaultValue;
}

/** Sets the parameter as a preset would, without the range rule: the gallery
    shows a crossed range on purpose. */
void setPlain (juce::NXFAudioProcessor& processor, std::uint32_t index, float plain)
{
    // The value and the flag stay in the processor after render returns. Each call sets them again
    // for every parameter it draws, so earlier calls do not show in the picture.
    auto& p = processor.getParameter (static_cast<int> (index));
    p.enabledByLink = true; // the side ends as the tilt link switched off leaves them
    p.setValue (toNormalised (index, plain));
}

// Hands the control the parameter's current value directly, so the parameter has to be set before
// this call.
void prepare (juce::NXFControl& control, std::int32_t theme)
{
    control.setLanguage (juce::NXFControl::packLanguageAndTheme (0, static_cast<std::uint32_t> (theme)), true);
    if (auto* p = control.getParameter())
        control.setDisplayedValue (p->getValue());
}

/** Runs frames of the painters until their channels have settled, as the
    editor's ticks and the render thread would, on a scratch surface the size
    of the control (`bounds`), which holds every painter given. */
void settle (const Rect& bounds, const std::vector<juce::NXFSkiaComponent::PainterBase*>& painters,
             const std::function<void()>& tick)
{
    const int w = static_cast<int> (bounds.width), h = static_cast<int> (bounds.height);
    // Backs the surface below without being copied, so it has to live until the last paint here.
    // Its content is never read.
    std::vector<std::uint32_t> scratch (static_cast<std::size_t> (w * h));
    const sk_sp<SkSurface> surface = SkSurface::MakeRasterDirect (
        SkImageInfo::Make (w, h, kBGRA_8888_SkColorType, kPremul_SkAlphaType), scratch.data(), static_cast<std::size_t> (w) * 4);
    // The tick comes first in each round, so the painters have data before their first paint.
    for (int i = 0; i < settleFrames; ++i)
    {
        tick();
        for (auto* painter : painters)
        {
            // The painters share one surface, so each starts from an empty one.
            surface->getCanvas()->clear (0);
            painter->paint (surface->getCanvas());
        }
    }
    // One more update after the 40th round, so that the paint onto the real canvas shows the
    // newest state.
    tick();
}

// Painters draw from their own origin; the translation puts that at (x, y) and the clip keeps the
// drawing within w by h. The restore undoes both for the next control.
void paintAt (juce::NXFSkiaComponent::PainterBase& painter, SkCanvas& canvas, float x, float y, float w, float h)
{
    canvas.save();
    canvas.translate (x, y);
    canvas.clipRect (SkRect::MakeWH (w, h));
    painter.paint (&canvas);
    canvas.restore();
}

// Borrows the painter of a temporary ring parent and gives it a copy of the widget's ring data.
// The ring's canvas starts one margin above and to the left of the widget, hence the offset. There
// is no clip to the widget's size, which would cut off what lies in the margin.
void paintRing (const juce::NXFFocusRing& widget, SkCanvas& canvas, float x, float y)
{
    juce::NXFFocusRingParent parent;
    parent.painter->data = *widget.getFocusRingData();
    canvas.save();
    canvas.translate (x - static_cast<float> (juce::NXFFocusRingParent::margin),
                      y - static_cast<float> (juce::NXFFocusRingParent::margin));
    parent.painter->paint (&canvas);
    canvas.restore();
}
} // namespace

// Built on the first call and kept for the rest of the program, so the reference stays valid. The
// order of the entries is free, since plainFor searches by index.
const std::vector<Setting>& settings()
{
    static const std::vector<Setting> values {
        { 1, 0.0f },     { 2, 6.0f },      { 5, -12.0f },  { 6, -6.0f },     { 9, 150.0f },   { 12, 120.0f },
        { 19, -50.0f },  { 20, 100.0f },   { 11, 50.0f },  { 13, 150.0f },   { 31, 6.0f },    { 32, -12.0f },
        { 22, 100.0f },  { 23, 5000.0f },  { 25, 8000.0f }, { 26, 500.0f }, // the side range crossed
    };
    return values;
}

juce::Image render (juce::NXFAudioProcessor& processor, std::int32_t theme, const std::vector<Setting>& changes)
{
    juce::Image image (juce::Image::ARGB, canvasWidth, canvasHeight, true);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    // The surface writes into the image's own pixels, with JUCE's row length, so nothing has to be
    // copied at the end.
    const sk_sp<SkSurface> surface = SkSurface::MakeRasterDirect (
        SkImageInfo::Make (canvasWidth, canvasHeight, kBGRA_8888_SkColorType, kPremul_SkAlphaType), pixels.data,
        static_cast<std::size_t> (pixels.lineStride));
    SkCanvas& canvas = *surface->getCanvas();
    canvas.clear (ControlGallery::backgroundColour (theme));

    for (const std::uint32_t index : sliders)
    {
        const ParameterDescriptor& d = kParameterDescriptors.at (index);
        setPlain (processor, index, plainFor (index, changes));
        juce::NXFSlider slider (&processor.getParameter (static_cast<int> (index)), index, juce::NXFSlider::standalone,
                                static_cast<std::uint32_t> (d.handleExtent));
        slider.setBounds (0, 0, static_cast<int> (d.bounds.width), static_cast<int> (d.bounds.height));
        prepare (slider, theme);
        // Typed one character at a time, after prepare and before settle, so that the open entry
        // is part of the settled picture.
        if (index == typingSlider)
            for (const char* c = typedText; *c != 0; ++c)
                slider.typeCharacter (static_cast<juce::juce_wchar> (*c));
        settle (d.bounds, { slider.getPainter().get() }, [&slider] { slider.updatePainter (true); });
        // Set after settling, because the 41 updates in settle could leave the caret at another
        // phase. The extra update passes the new phase on to the painter.
        if (slider.isEntryInProgress())
        {
            slider.caretPhase.store (0.0f); // the caret in the visible half of its blink
            slider.updatePainter (true);
        }
        paintAt (*slider.getPainter(), canvas, d.bounds.x, d.bounds.y, d.bounds.width, d.bounds.height);
        // Painted after the slider, so the ring lies on top of it.
        if (index == focusedSlider)
            paintRing (slider, canvas, d.bounds.x, d.bounds.y);
    }

    for (const std::uint32_t index : numberBoxes)
    {
        const ParameterDescriptor& d = kParameterDescriptors.at (index);
        setPlain (processor, index, plainFor (index, changes));
        juce::NXFNumberControl box (&processor.getParameter (static_cast<int> (index)), index);
        box.setBounds (0, 0, static_cast<int> (d.bounds.width), static_cast<int> (d.bounds.height));
        prepare (box, theme);
        settle (d.bounds, { box.getPainter().get() }, [&box] { box.updatePainter (true); });
        paintAt (*box.getPainter(), canvas, d.bounds.x, d.bounds.y, d.bounds.width, d.bounds.height);
    }

    for (const std::uint32_t low : rangeLowEnds)
    {
        const ParameterDescriptor& d = kParameterDescriptors.at (low);
        const auto high = static_cast<std::uint32_t> (d.rangeHigh);
        // Both ends need their values before the range is built, as it takes the two parameters
        // together.
        setPlain (processor, low, plainFor (low, changes));
        setPlain (processor, high, plainFor (high, changes));
        juce::NXFRangeControl range (&processor.getParameter (static_cast<int> (low)), low,
                                     &processor.getParameter (static_cast<int> (high)), high);
        range.setBounds (0, 0, static_cast<int> (d.bounds.width), static_cast<int> (d.bounds.height));
        // References into the range, which therefore has to outlive their use; both ends are
        // prepared separately because each has its own parameter.
        auto& lowEnd = range.getLowEnd();
        auto& highEnd = range.getHighEnd();
        prepare (lowEnd, theme);
        prepare (highEnd, theme);
        // The tick updates the range alone, while the painters of the range and both ends are
        // painted in every round.
        settle (d.bounds, { range.getPainter().get(), lowEnd.getPainter().get(), highEnd.getPainter().get() },
                [&range] { range.updatePainter (true); });
        paintAt (*range.getPainter(), canvas, d.bounds.x, d.bounds.y, d.bounds.width, d.bounds.height);
        // The ends go over the range's own face, the high end last. Their positions are relative
        // to the range: with the range at x 100, an end at x 20 is painted at 120.
        for (juce::NXFSlider* end : { &lowEnd, &highEnd })
            paintAt (*end->getPainter(), canvas, d.bounds.x + static_cast<float> (end->getX()),
                     d.bounds.y + static_cast<float> (end->getY()), static_cast<float> (end->getWidth()),
                     static_cast<float> (end->getHeight()));
    }
    return image;
}
} // namespace SliderGallery
