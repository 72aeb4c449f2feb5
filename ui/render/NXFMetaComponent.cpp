/*
 * Passes layout, painter updates and dirty marks down a widget tree: layout walks the JUCE
 * children, while the other two walk `components`, so a widget present in just one of the lists
 * gets only part of them.
 */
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
    // The call stands left of the ||, so a widget that has published does not keep the later ones
    // from updating.
    for (const auto& component : components)
        published = component->updatePainter (false) || published;
    return published;
}

void NXFMetaComponent::invalidateAll()
{
    for (const auto& component : components)
    {
        // The shared reference keeps a container alive while its subtree is marked.
        if (auto container = std::dynamic_pointer_cast<NXFMetaComponent> (component))
            container->invalidateAll();
        else if (component != nullptr)
            component->scaffold->dirty.store (true);
    }
    scaffold->dirty.store (true);
}
} // namespace juce
