#pragma once

#include "framework/NXFSignals.h"
#include "ui/render/NXFScrollBar.h"
#include "ui/render/NXFSkiaComponent.h"

#include <memory>

namespace juce
{
/** A scrolling view of one content component: the content sits in a plain
    holder component, with a vertical and a horizontal scroll bar beside it.
    This is its structure; the scrolling itself (layout of holder and bars,
    the wheel, following the bars) comes with the preset list that scrolls.
    The viewport takes no clicks itself but lets its children take them, and
    wants the keyboard focus.

    Threading: message thread. */
class NXFViewport : public NXFSkiaComponent, public NXFSignals::Trackable, public ComponentListener
{
public:
    NXFViewport();

    /** Stops listening to the content and takes it out of the holder before
        anything else goes. */
    ~NXFViewport() override;

    /** Where both bars report their moves. */
    void scrollBarMoved (NXFScrollBar* bar, double newStart);

    // Declared in reverse order of destruction: holder, horizontal bar, vertical bar.
    NXFScrollBar verticalScrollBar { NXFScrollBar::vertical };
    NXFScrollBar horizontalScrollBar { NXFScrollBar::horizontal };
    Component contentHolder;
    std::shared_ptr<Component> content;
    bool showVerticalBar = true;
    bool showHorizontalBar = true;
};
} // namespace juce
