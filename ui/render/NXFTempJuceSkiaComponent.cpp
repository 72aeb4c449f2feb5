/*
 * Gives a JUCE-painted Skia component the event handling the editor expects of its widgets:
 * presses go up to the parent, and enablement decides whether mouse clicks arrive at all.
 */
#include "ui/render/NXFTempJuceSkiaComponent.h"

namespace juce
{
NXFTempJuceSkiaComponent::NXFTempJuceSkiaComponent() = default;
NXFTempJuceSkiaComponent::~NXFTempJuceSkiaComponent() = default;

void NXFTempJuceSkiaComponent::mouseDown (const MouseEvent& event)
{
    if (auto* parent = getParentComponent())
        parent->mouseDown (event);
}

void NXFTempJuceSkiaComponent::enablementChanged()
{
    const bool enabled = isEnabled();
    setInterceptsMouseClicks (enabled, enabled);
    enablementChangedSignal();
}

bool NXFTempJuceSkiaComponent::updatePainter (bool)
{
    return false;
}
} // namespace juce
