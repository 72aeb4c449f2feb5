#pragma once

#include "ui/render/NXFComponent.h"

#include <memory>
#include <vector>

namespace juce
{
/** A container of widgets. It ignores clicks itself and lets its children
    receive them. `components` lists the widgets it owns in the order they
    were added; whoever adds one also adds it as a JUCE child.

    Threading: message thread. */
class NXFMetaComponent : public NXFComponent
{
public:
    NXFMetaComponent();
    ~NXFMetaComponent() override;

    /** Calls resized on every JUCE child in child order, bounds unchanged. */
    void resized() override;

    void paintHook() override {}

    /** Nothing when not showing and not forced; otherwise updatePainter (false)
        on every entry of `components`, true when any of them published. */
    bool updatePainter (bool force) override;

    /** Marks the whole subtree for repainting: every entry of `components`
        (containers recursively) and then the container itself. */
    void invalidateAll();

    std::vector<std::shared_ptr<NXFComponent>> components;
};

/** A container that draws a background with its own painter. */
class NXFMetaComponentWithBackground : public NXFMetaComponent
{
public:
    void paintHook() override {}
};
} // namespace juce
