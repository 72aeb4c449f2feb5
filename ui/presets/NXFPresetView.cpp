#include "ui/presets/NXFPresetView.h"

#include "platform/skia/SkBlendMode.h"
#include "platform/skia/SkCanvas.h"
#include "ui/render/NXFColourIds.h"

namespace juce
{
NXFPresetView::Painter::Painter (NXFPresetView& owner) : PainterBase (owner, 0) {}

void NXFPresetView::Painter::paint (SkCanvas* canvas)
{
    canvas->drawColor (scaffold->findColour (NXFColourIds::panelBackgroundColourId) | 0xFF000000u, SkBlendMode::kSrc);
}

NXFPresetView::NXFPresetView (std::shared_ptr<NXFPresetController> controller) : presetController (std::move (controller))
{
    painter = std::make_shared<Painter> (*this);
    setPainter (painter);
}

NXFPresetView::~NXFPresetView() = default;

bool NXFPresetView::keyPressed (const KeyPress& key)
{
    if (key.getKeyCode() != KeyPress::escapeKey)
        return false;
    closeRequested();
    return true;
}
} // namespace juce
