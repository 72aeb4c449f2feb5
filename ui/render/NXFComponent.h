#pragma once

#include "framework/NXFSignals.h"
#include "ui/render/NXFSkiaComponent.h"

namespace juce
{
/** A widget: a Skia component that passes unhandled mouse presses up to its
    parent, follows its enablement with its click handling, and publishes its
    state to its painter when the editor's timer asks (updatePainter).

    Threading: message thread. */
class NXFComponent : public NXFSkiaComponent
{
public:
    NXFComponent();
    ~NXFComponent() override;

    /** Hands the same event object, unchanged, to the parent's mouseDown. */
    void mouseDown (const MouseEvent& event) override;

    /** Clicks follow isEnabled for the component and its children; then
        enablementChangedSignal is emitted. */
    void enablementChanged() override;

    void paintHook() override {}

    /** Called on the widget that opened a popup menu once it is dismissed. */
    virtual void popupMenuClosed() {}

    /** Publishes the widget's state to its painter (a push and/or `dirty`);
        true exactly when something was published. `force` asks for it even
        while the widget is not showing. The base publishes nothing.

        A container returns true when it or any child published; one whose
        own painter draws a child's data (the range control draws its low
        end's art) repaints itself whenever that child published. */
    virtual bool updatePainter (bool force);

    NXFSignals::Signal<void()> enablementChangedSignal;
};
} // namespace juce
