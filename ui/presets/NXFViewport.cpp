/*
 * Scrolls one content component by moving it to negative positions inside a smaller holder. Bar
 * moves and wheel turns become a view position, which moveContentTo clamps and applies to the
 * content. The content's move then comes back through componentMovedOrResized to
 * updateVisibleArea, which decides the bars, sizes the holder, sets the bar ranges and stores
 * visibleArea. The content's own position is therefore what counts, and bars and visibleArea
 * follow from it. updatingBars stops the bars' announcements from starting that circle again.
 */
#include "ui/presets/NXFViewport.h"

#include <algorithm>
#include <cmath>

namespace juce
{
NXFViewport::NXFViewport()
{
    setInterceptsMouseClicks (false, true);
    setWantsKeyboardFocus (true);

    contentHolder.setInterceptsMouseClicks (false, true);
    contentHolder.setVisible (true);
    addAndMakeVisible (contentHolder);
    // The bars are added without being made visible; updateVisibleArea decides that once there is
    // content.
    addChildComponent (verticalBar);
    addChildComponent (horizontalBar);
    for (auto* bar : { &verticalBar, &horizontalBar })
        bar->positionChanged.connect (&NXFViewport::scrollBarMoved, this, ArgPlaceholder<1> {}, ArgPlaceholder<2> {});
    resized();
}

NXFViewport::~NXFViewport() { releaseContent(); }

void NXFViewport::releaseContent()
{
    if (content == nullptr)
        return;
    // The content is shared and may outlive the viewport, so it must not keep a pointer to this
    // listener.
    content->removeComponentListener (this);
    contentHolder.removeChildComponent (content.get());
    content.reset();
}

void NXFViewport::setViewedComponent (std::shared_ptr<Component> newContent)
{
    if (newContent == content)
        return;
    releaseContent();
    content = std::move (newContent);
    if (content != nullptr)
    {
        content->setVisible (true);
        contentHolder.addChildComponent (*content);
        // Placed before the listener is added, so this move does not trigger an update of its own;
        // the call at the end does it once. The content must already be stored, because
        // viewportPosToCompPos reads its size. Null content takes the same path and leaves an
        // empty visible area.
        content->setTopLeftPosition (viewportPosToCompPos ({ 0, 0 }));
        content->addComponentListener (this);
    }
    updateVisibleArea();
}

void NXFViewport::setScrollBarsShown (bool vertical, bool horizontal)
{
    if (vertical == showVerticalBar && horizontal == showHorizontalBar)
        return;
    showVerticalBar = vertical;
    showHorizontalBar = horizontal;
    updateVisibleArea();
}

void NXFViewport::resized() { updateVisibleArea(); }

void NXFViewport::componentMovedOrResized (Component& component, bool, bool)
{
    // The bars and the visible area follow the content even when other code moves or resizes it.
    if (&component == content.get())
        updateVisibleArea();
}

void NXFViewport::updateVisibleArea()
{
    const auto width = getWidth();
    const auto height = getHeight();
    // At least one pixel must remain for the content beside a bar, so both sides have to exceed 8.
    const bool canShowAny = width >= barThickness + 1 && height > barThickness;
    const bool canShowH = canShowAny && showHorizontalBar;
    const bool canShowV = canShowAny && showVerticalBar;

    auto area = Rectangle<int> (width, height);
    bool hBar = false, vBar = false;
    if (content != nullptr && ! area.contains (content->getBounds()))
    {
        // These are the bounds before any move below; both passes judge the same position.
        const auto bounds = content->getBounds();
        hBar = canShowH && (bounds.getRight() > width || bounds.getX() < 0);
        vBar = canShowV && (bounds.getY() < 0 || bounds.getBottom() > height);
        if (vBar)
            area.setWidth (width - barThickness);
        if (hBar)
            area.setHeight (height - barThickness);

        // A bar that appeared narrows the other axis: look once more.
        if (! area.contains (bounds))
        {
            // In a 100 by 100 view, content of 100 by 150 first needs just the vertical bar. That
            // leaves a width of 92, which the content's 100 no longer fits, so the horizontal bar
            // joins and the area ends as 92 by 92. The second pass can add a bar but not take one
            // away.
            hBar = hBar || (canShowH && bounds.getRight() > area.getWidth());
            vBar = vBar || (canShowV && bounds.getBottom() > area.getHeight());
            area.setSize (vBar ? width - barThickness : width, hBar ? height - barThickness : height);
        }
    }

    // The holder gets its size before any call to viewportPosToCompPos below, which clamps against
    // it.
    contentHolder.setBounds (area);

    const auto contentBounds = content != nullptr ? content->getBounds() : Rectangle<int>();
    const auto contentW = contentBounds.getWidth();
    const auto contentH = contentBounds.getHeight();
    auto origin = Point<int> (-contentBounds.getX(), -contentBounds.getY());

    // The bars announce at once; while the viewport sets them from the
    // content's own position, their announcements must not move the content
    // back to the visible area this update is about to replace.
    {
        const ScopedValueSetter<bool> settingBars (updatingBars, true);
        setBarsFrom (area, contentW, contentH, origin.x, origin.y);
    }
    // An axis whose bar may show but is not needed goes back to 0. An axis whose bar is switched
    // off keeps its offset, so it can still be scrolled from code.
    if (canShowH && ! hBar)
        origin.x = 0;
    if (canShowV && ! vBar)
        origin.y = 0;


    // After setBarsFrom, because a bar's setVisible compares its ranges and would judge by the old
    // ones.
    horizontalBar.setVisible (hBar);
    verticalBar.setVisible (vBar);

    if (content != nullptr)
    {
        const auto position = viewportPosToCompPos (origin);
        if (position != content->getPosition())
        {
            // The nested call finds the position already clamped and finishes the work,
            // visibleArea included, so this outer call must stop here with its outdated values.
            content->setTopLeftPosition (position); // comes back here through the listener
            return;
        }
    }

    // Cut to the content's end: content 60 wide in an area of 100 gives a visible width of 60.
    const Rectangle<int> newVisibleArea (origin.x, origin.y, std::min (contentW - origin.x, area.getWidth()),
                                         std::min (contentH - origin.y, area.getHeight()));
    if (newVisibleArea != visibleArea)
        visibleArea = newVisibleArea;

    // The bars constrained the same origin to the same limits, so for untransformed content this
    // normally repeats its present position and causes no further callback.
    if (content != nullptr)
        content->setTopLeftPosition (viewportPosToCompPos ({ roundToInt (horizontalBar.visibleRange.getStart()),
                                                             roundToInt (verticalBar.visibleRange.getStart()) }));
}

void NXFViewport::setBarsFrom (Rectangle<int> area, int contentW, int contentH, int originX, int originY)
{
    // Each bar sits just past the area's edge; without its bar the area reaches the viewport's
    // edge and the bar lies outside it. The limits must be set before the current range, which is
    // constrained to them. Both calls can announce a position, so the caller has to hold
    // updatingBars.
    horizontalBar.setBounds (0, area.getHeight(), area.getWidth(), barThickness);
    horizontalBar.setRangeLimits (0.0, std::max (contentW, 0));
    horizontalBar.setCurrentRange (originX, originX + area.getWidth());
    horizontalBar.setSingleStepSize (barStepSize);

    verticalBar.setBounds (area.getWidth(), 0, barThickness, area.getHeight());
    verticalBar.setRangeLimits (0.0, std::max (contentH, 0));
    verticalBar.setCurrentRange (originY, originY + area.getHeight());
    verticalBar.setSingleStepSize (barStepSize);
}

Point<int> NXFViewport::viewportPosToCompPos (Point<int> point) const
{
    if (content == nullptr)
        return {};
    const auto bounds = content->getBounds();
    const auto holderW = contentHolder.getWidth();
    const auto holderH = contentHolder.getHeight();
    // Content 200 wide in a holder of 92 can move to -108 at most: point 50 gives -50, point 150
    // gives -108. Content smaller than the holder stays at 0.
    Point<int> position (bounds.getWidth() >= holderW ? std::max (holderW - bounds.getWidth(), std::min (0, -point.x)) : 0,
                         bounds.getHeight() >= holderH ? std::max (holderH - bounds.getHeight(), std::min (0, -point.y)) : 0);
    const auto transform = content->getTransform();
    // The position is set before the content's transform applies, so it is taken back through the
    // inverse. A singular transform has no inverse and is passed over.
    if (! transform.isIdentity() && transform.isSingularity() == false)
        return position.transformedBy (transform.inverted());
    return position;
}

void NXFViewport::moveContentTo (Point<int> point)
{
    if (content != nullptr)
        content->setTopLeftPosition (viewportPosToCompPos (point));
}

void NXFViewport::scrollBarMoved (NXFScrollBar* bar, double newStart)
{
    if (updatingBars)
        return;
    // A bar knows one axis; the other is taken from visibleArea so that it stays put.
    const auto n = roundToInt (newStart);
    if (bar == &horizontalBar)
        moveContentTo ({ n, visibleArea.getY() });
    else if (bar == &verticalBar)
        moveContentTo ({ visibleArea.getX(), n });
}

void NXFViewport::mouseWheelMove (const MouseEvent& event, const MouseWheelDetails& wheel)
{
    const auto hVisible = horizontalBar.isVisible();
    const auto vVisible = verticalBar.isVisible();
    if (event.mods.isCtrlDown() || event.mods.isAltDown() || event.mods.isCommandDown() || (! hVisible && ! vVisible))
    {
        Component::mouseWheelMove (event, wheel);
        return;
    }

    auto scaled = [] (float delta)
    {
        // A delta of 0.25 scrolls 56 pixels. Anything that is not zero moves at least one pixel,
        // so slow trackpad movement is not rounded away.
        auto value = delta * 224.0f;
        if (value != 0.0f && std::abs (value) < 1.0f)
            value = value < 0.0f ? -1.0f : 1.0f;
        return roundToInt (value);
    };
    const auto dx = scaled (wheel.deltaX);
    const auto dy = scaled (wheel.deltaY);

    auto position = visibleArea.getPosition();
    const auto start = position;
    // A diagonal turn moves both axes. Otherwise the horizontal axis takes dx, or dy in its place
    // when Shift is held or there is no vertical bar, so a plain wheel can scroll a view that only
    // goes sideways.
    if (dx != 0 && dy != 0 && hVisible)
    {
        position.x -= dx;
        position.y -= dy;
    }
    else if (hVisible && (dx != 0 || event.mods.isShiftDown() || ! vVisible))
        position.x -= dx != 0 ? dx : dy;
    else if (vVisible && dy != 0)
        position.y -= dy;

    // Compared before clamping: a turn at the end of the range still counts as handled here and
    // does not reach the parent.
    if (position != start)
        moveContentTo (position);
    else
        Component::mouseWheelMove (event, wheel);
}
} // namespace juce
