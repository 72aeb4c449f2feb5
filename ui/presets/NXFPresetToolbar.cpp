/*
 * Paints the preset panel's title strip in three layers, back to front: a blurred shadow, an
 * opaque bar and the translated caption. The constructor installs the painter once; width and
 * colours are read from the scaffold at each paint.
 */
#include "ui/presets/NXFPresetToolbar.h"

#include "platform/skia/SkBlurMask.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkMaskFilter.h"
#include "platform/skia/SkPaint.h"
#include "ui/render/NXFColourIds.h"
#include "ui/render/NXFInterfaceText.h"
#include "ui/render/NXFShapedText.h"

namespace juce
{
NXFPresetToolbar::Painter::Painter (NXFPresetToolbar& owner) : PainterBase (owner, 0) {}

void NXFPresetToolbar::Painter::paint (SkCanvas* canvas)
{
    // The painter draws in the toolbar's own coordinates: the bar is its top 24 pixels.
    const float width = static_cast<float> (scaffold->bounds[2]);
    const auto bar = SkRect::MakeLTRB (0.0f, 0.0f, width, static_cast<float> (barHeight));

    // The shadow goes down first and starts 2 pixels inside the bar's edges, so the bar hides its
    // body and just the blurred rim shows. 0xBF is 191 of 255, about 75% black.
    SkPaint shadow;
    shadow.setAntiAlias (true);
    shadow.setColor (0xBF000000u);
    shadow.setMaskFilter (SkMaskFilter::MakeBlur (kNormal_SkBlurStyle, SkBlurMask::ConvertRadiusToSigma (5.0f), true));
    canvas->drawRect (bar.makeInset (2.0f, 2.0f), shadow);

    SkPaint fill;
    // Alpha is forced to 255, as a translucent theme colour would let the shadow show through.
    fill.setColor (scaffold->findColour (NXFColourIds::toolbarBackgroundColourId) | 0xFF000000u);
    canvas->drawRect (bar, fill);

    drawTextLine (canvas, NXFInterfaceText::translate ("Presets").c_str(), NXFTextStyle (2, scaffold->findColour (NXFColourIds::textColourId), 1, 0xFF111111u, 0, 15.0f),
                  1, bar.left(), bar.top(), bar.right(), bar.bottom());
}

NXFPresetToolbar::NXFPresetToolbar (std::shared_ptr<NXFPresetController> presetStore) : store (std::move (presetStore))
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
    painter = std::make_shared<Painter> (*this);
    setPainter (painter);
}

NXFPresetToolbar::~NXFPresetToolbar() = default;
} // namespace juce
