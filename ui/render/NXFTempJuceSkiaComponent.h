#pragma once

#include "framework/NXFSignals.h"
#include "ui/render/NXFSkiaJuceComponent.h"

namespace juce
{
/** A JUCE-painted Skia component that behaves like the widgets
    (NXFComponent) towards the editor: unhandled presses go to the parent,
    clicks follow enablement, and it answers the editor's popupMenuClosed and
    updatePainter (it publishes nothing: JUCE paints it).

    Threading: message thread, apart from painting. */
class NXFTempJuceSkiaComponent : public NXFSkiaJuceComponent
{
public:
    NXFTempJuceSkiaComponent();
    ~NXFTempJuceSkiaComponent() override;

    /** Hands the event to the parent's mouseDown; nothing without a parent. */
    void mouseDown (const MouseEvent& event) override;

    /** Clicks follow isEnabled for the component and its children; then
        enablementChangedSignal is emitted. */
    void enablementChanged() override;

    virtual void popupMenuClosed() {}

    /** False: nothing to publish. */
    virtual bool updatePainter (bool force);

    NXFSignals::Signal<void()> enablementChangedSignal;
};
} // namespace juce
