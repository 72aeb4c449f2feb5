/*
 * Supplies widget defaults: a press climbs from parent to parent until an override keeps it, and a
 * disabled widget lets clicks through to whatever lies behind it.
 */
#include "ui/render/NXFComponent.h"

namespace juce
{
NXFComponent::NXFComponent() = default;
NXFComponent::~NXFComponent() = default;

void NXFComponent::mouseDown (const MouseEvent& event)
{
    if (auto* parent = getParentComponent())
        parent->mouseDown (event);
}

void NXFComponent::enablementChanged()
{
    const bool enabled = isEnabled();
    setInterceptsMouseClicks (enabled, enabled);
    // Emitted last, so listeners find the click handling already updated.
    enablementChangedSignal();
}

bool NXFComponent::updatePainter (bool)
{
    return false;
}
} // namespace juce
