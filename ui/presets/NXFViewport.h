#pragma once

#include "framework/NXFSignals.h"
#include "ui/presets/NXFScrollBar.h"
#include "ui/render/NXFSkiaComponent.h"

#include <memory>

namespace juce
{
/** A scrolling view of one content component: the content sits in a plain
    holder component, with a vertical and a horizontal 8-pixel scroll bar
    beside it, shown only while the content does not fit. It follows JUCE's
    Viewport: the bars decide in two passes, the content's position is the
    negated view position clamped so that no gap shows, and wheel events with
    Ctrl, Alt or Command held, or that would move nothing, go on to the parent.
    The viewport takes no clicks itself but lets its children take them, and
    wants the keyboard focus.

    Threading: message thread. */
class NXFViewport : public NXFSkiaComponent, public NXFSignals::Trackable, public ComponentListener
{
public:
    static constexpr int barThickness = 8;
    static constexpr double barStepSize = 16.0;

    NXFViewport();

    /** Stops listening to the content and takes it out of the holder before
        anything else goes. */
    ~NXFViewport() override;

    void setViewedComponent (std::shared_ptr<Component> newContent);
    void setScrollBarsShown (bool vertical, bool horizontal);

    /** Places holder and bars for the content's size and position. */
    virtual void updateVisibleArea();

    /** The content's position in the holder that shows view position `point`. */
    Point<int> viewportPosToCompPos (Point<int> point) const;

    /** Where both bars report their moves. */
    void scrollBarMoved (NXFScrollBar* bar, double newStart);

    void resized() override;
    void mouseWheelMove (const MouseEvent& event, const MouseWheelDetails& wheel) override;
    void componentMovedOrResized (Component& component, bool wasMoved, bool wasResized) override;

    // Declared in reverse order of destruction: holder, horizontal bar, vertical bar.
    NXFScrollBar verticalBar { NXFScrollBar::vertical };
    NXFScrollBar horizontalBar { NXFScrollBar::horizontal };
    Component contentHolder;
    std::shared_ptr<Component> content;
    bool showVerticalBar = true;
    bool showHorizontalBar = true;
    Rectangle<int> visibleArea;

private:
    bool updatingBars = false;

    void releaseContent();
    void setBarsFrom (Rectangle<int> area, int contentW, int contentH, int originX, int originY);
    /** Moves the content to show view position `point`, its size kept. */
    void moveContentTo (Point<int> point);
};
} // namespace juce
