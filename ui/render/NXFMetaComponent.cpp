#include "ui/render/NXFMetaComponent.h"

namespace juce
{
NXFMetaComponent::NXFMetaComponent()
{
    setInterceptsMouseClicks (false, true);
}

NXFMetaComponent::~NXFMetaComponent() = default;

void NXFMetaComponent::resized()
{
    for (int i = 0; i < getNumChildComponents(); ++i)
        getChildComponent (i)->resized();
}

bool NXFMetaComponent::updatePainter (bool force)
{
    if (! isShowing() && ! force)
        return false;

    bool published = false;
    for (const auto& component : components)
        published = component->updatePainter (false) || published;
    return published;
}
} // namespace juce
