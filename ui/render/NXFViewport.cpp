/*
 * Builds the viewport's tree of content holder and two scroll bars, and detaches the content at
 * the end. Both bars report to one handler, which does nothing.
 */
#include "ui/render/NXFViewport.h"

namespace juce
{
NXFViewport::NXFViewport()
{
    setInterceptsMouseClicks (false, true);
    setWantsKeyboardFocus (true);

    contentHolder.setInterceptsMouseClicks (false, true);
    contentHolder.setVisible (true);
    addAndMakeVisible (contentHolder);
    addChildComponent (verticalScrollBar);
    addChildComponent (horizontalScrollBar);
    for (auto* bar : { &verticalScrollBar, &horizontalScrollBar })
        bar->scrolled.connect (&NXFViewport::scrollBarMoved, this, ArgPlaceholder<1> {}, ArgPlaceholder<2> {});
    resized();
}

NXFViewport::~NXFViewport()
{
    if (content != nullptr)
    {
        // The content is shared and may outlive the viewport, so it must not keep this listener.
        content->removeComponentListener (this);
        contentHolder.removeChildComponent (contentHolder.getIndexOfChildComponent (content.get()));
        content.reset();
    }
}

void NXFViewport::scrollBarMoved (NXFScrollBar*, double) {}
} // namespace juce
