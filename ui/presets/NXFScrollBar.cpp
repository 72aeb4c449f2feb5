/*
 * Keeps a visible range inside a total range, derives a thumb from the two and paints it. Paging
 * clicks, thumb drags and wheel turns all end in setCurrentRange, which constrains the range,
 * recomputes the thumb in updateThumbPosition and then sends positionChanged, even when the start
 * did not move. Thumb geometry crosses to the render thread as a copied record and the hover state
 * as an atomic flag, so paint reads none of the range fields. resized sets the thumb area on which
 * the thumb and drag arithmetic build, so a bar has no thumb until it is given a size.
 */
#include "ui/presets/NXFScrollBar.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkRRect.h"

#include <algorithm>
#include <cmath>

namespace juce
{
namespace
{
// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
std::int32_t roundHalfAway (double value) { return static_cast<std::int32_t> (std::lround (value)); }
} // namespace

NXFScrollBar::Painter::Painter (NXFScrollBar& owner, std::uint8_t orientation)
    : PainterBase (owner, 0), vertical (orientation == NXFScrollBar::vertical)
{
}

std::uint32_t NXFScrollBar::Painter::thumbColour (std::uint32_t argb, bool hovered)
{
    if (! hovered)
        return argb;
    // Takes a fifth off the channel's distance to 255: 0 becomes 51, while 255 stays 255. Alpha is
    // not passed through here, so hovering does not change the opacity.
    auto lighten = [] (std::uint32_t channel) { return static_cast<std::uint32_t> (255.0 - 0.8 * (255.0 - channel)) & 0xFFu; };
    return (argb & 0xFF000000u) | (lighten ((argb >> 16) & 0xFFu) << 16) | (lighten ((argb >> 8) & 0xFFu) << 8)
           | lighten (argb & 0xFFu);
}

void NXFScrollBar::Painter::paint (SkCanvas* canvas)
{
    // Read once per paint, so all the arithmetic below works on one consistent record.
    const auto& record = thumb.read();
    // An area of 0 is how resized marks a bar too short for a thumb; the edge line is then left
    // out as well.
    if (record.thumbAreaSize < 1)
        return;

    const auto width = scaffold->bounds[2];
    const auto height = scaffold->bounds[3];

    SkPaint line;
    line.setColor (scaffold->findColour (ScrollBar::trackColourId));
    canvas->drawRect (SkRect::MakeLTRB (0.0f, 0.0f, 1.0f, static_cast<float> (height)), line);

    // A thumb no longer than the shortest one it may have is not drawn.
    const auto shown = record.thumbAreaSize > record.minimumThumb ? record.thumbSize : 0;
    const auto start = record.thumbStart;
    // The thumb is inset one pixel at both ends, so start 10 and size 30 on a vertical bar cover
    // 11 to 39. Across a width of 8 it runs from 2 to 7, clear of the edge line. The max calls
    // keep a tiny bar from giving an inverted rectangle.
    const auto rect = vertical ? SkRect::MakeLTRB (2.0f, float (start + 1), float (2 + std::max (width - 3, 0)),
                                                   float (start + 1 + std::max (shown - 2, 0)))
                               : SkRect::MakeLTRB (float (start + 1), 1.0f, float (start + 1 + std::max (shown - 2, 0)),
                                                   float (1 + std::max (height - 2, 0)));

    SkPaint fill;
    fill.setAntiAlias (true);
    fill.setColor (thumbColour (scaffold->findColour (ScrollBar::thumbColourId), hover.load()));
    canvas->drawRRect (SkRRect::MakeRectXY (rect, 4.0f, 4.0f), fill);
}

NXFScrollBar::NXFScrollBar (std::uint8_t barOrientation) : orientation (barOrientation)
{
    // The painter must exist before pushThumbRecord, which writes through it.
    painter = std::make_shared<Painter> (*this, orientation);
    setPainter (painter);
    pushThumbRecord();
    Component::setVisible (false);
}

NXFScrollBar::~NXFScrollBar() = default;

Range<double> NXFScrollBar::constrain (Range<double> range, Range<double> total)
{
    // This return also guards the clamp below, whose upper bound would otherwise fall under its
    // lower one. For a shorter range the length is kept: 90 to 190 in a total of 0 to 150 becomes
    // 50 to 150.
    if (range.getLength() >= total.getLength())
        return total;
    const auto start = std::clamp (range.getStart(), total.getStart(), total.getEnd() - range.getLength());
    return range.movedToStartAt (start);
}

void NXFScrollBar::setRangeLimits (double start, double end)
{
    const Range<double> limits (start, end);
    if (totalRange != limits)
    {
        totalRange = limits;
        const auto constrained = constrain (visibleRange, totalRange);
        if (constrained != visibleRange)
        {
            // Range and thumb are both up to date before the signal goes out, because a receiver
            // may read the bar or call back into it. Cutting a total of 1000 to 500 while 800 to
            // 900 is visible announces 400.
            visibleRange = constrained;
            updateThumbPosition();
            positionChanged (this, visibleRange.getStart());
        }
    }
    // A new total changes the thumb's size and the bar's visibility even when the visible range
    // stays as it was.
    updateThumbPosition();
}

void NXFScrollBar::setCurrentRange (double start, double end)
{
    visibleRange = constrain (Range<double> (start, end), totalRange);
    updateThumbPosition();
    positionChanged (this, visibleRange.getStart());
}

void NXFScrollBar::setVisible (bool shouldBeVisible)
{
    if (userVisible != shouldBeVisible)
        userVisible = shouldBeVisible;
    // The wish is stored apart from the actual visibility, so a bar that was asked for while
    // nothing could scroll appears later, when updateThumbPosition finds that something can.
    Component::setVisible (userVisible && totalRange.getLength() > visibleRange.getLength() && visibleRange.getLength() > 0.0);
}

void NXFScrollBar::updateThumbPosition()
{
    minimumThumb = 2 * std::min (getWidth(), getHeight());
    const auto totalLength = totalRange.getLength();
    const auto visibleLength = visibleRange.getLength();

    // With an area of 200, a total of 1000 and 100 visible, the thumb is 20 long. An empty total
    // would divide by zero and gets a thumb filling the area.
    auto newThumbSize = totalLength > 0.0 ? roundHalfAway (visibleLength * thumbAreaSize / totalLength) : thumbAreaSize;
    // A thumb raised to the minimum still leaves a pixel of travel, so it can show a position.
    if (newThumbSize < minimumThumb)
        newThumbSize = std::min (minimumThumb, thumbAreaSize - 1);
    if (newThumbSize > thumbAreaSize)
        newThumbSize = thumbAreaSize;

    // The scrollable distance is mapped onto the pixels the thumb leaves free, not onto the whole
    // area. In the example above, start 450 gives 450 * 180 / 900 = 90, and the last start, 900,
    // gives 180, where the thumb ends exactly at 200. This holds for a thumb raised to the minimum
    // too.
    auto newThumbStart = thumbAreaStart;
    if (totalLength > visibleLength)
        newThumbStart += roundHalfAway ((visibleRange.getStart() - totalRange.getStart()) * (thumbAreaSize - newThumbSize)
                                        / (totalLength - visibleLength));

    Component::setVisible (userVisible && totalLength > visibleLength && visibleLength > 0.0);

    if (newThumbStart != thumbStart || newThumbSize != thumbSize)
    {
        thumbStart = newThumbStart;
        thumbSize = newThumbSize;
        pushThumbRecord();
        markDirty();
    }
}

void NXFScrollBar::pushThumbRecord()
{
    painter->thumb.staging = { thumbAreaSize, thumbStart, thumbSize, minimumThumb };
    painter->thumb.push();
}

void NXFScrollBar::resized()
{
    const auto length = isVertical() ? getHeight() : getWidth();
    const auto thickness = std::min (getWidth(), getHeight());
    // An 8-pixel bar needs a length of 48 to get a thumb.
    if (length < 2 * thickness + 32)
    {
        thumbAreaStart = length / 2;
        thumbAreaSize = 0;
    }
    else
    {
        thumbAreaStart = 0;
        thumbAreaSize = length;
    }
    // Pushed here as well, since updateThumbPosition pushes only when the thumb's start or size
    // changes, and a new area can leave both alone.
    pushThumbRecord();
    updateThumbPosition();
}

int NXFScrollBar::axisPosition (const MouseEvent& event) const
{
    const auto position = event.getPosition();
    return isVertical() ? position.y : position.x;
}

void NXFScrollBar::mouseDown (const MouseEvent& event)
{
    isDraggingThumb = false;
    lastMousePos = dragStartMousePos = axisPosition (event);
    dragStartRange = visibleRange.getStart();

    const auto length = visibleRange.getLength();
    // A click beside the thumb pages by one visible length: with 100 to 200 visible, a click past
    // the thumb asks for 200 to 300. On the thumb, dragging starts only if there is room to move
    // and the area exceeds the minimum, the same condition under which paint draws a thumb.
    if (dragStartMousePos < thumbStart)
        setCurrentRange (visibleRange.getStart() - length, visibleRange.getStart());
    else if (dragStartMousePos < thumbStart + thumbSize)
        isDraggingThumb = thumbAreaSize > thumbSize && thumbAreaSize > minimumThumb;
    else
        setCurrentRange (visibleRange.getEnd(), visibleRange.getEnd() + length);
}

void NXFScrollBar::mouseDrag (const MouseEvent& event)
{
    const auto position = axisPosition (event);
    if (isDraggingThumb && position != lastMousePos && thumbAreaSize > thumbSize)
    {
        // Measured from where the drag began, not from the last event, so rounding does not add up
        // and an overshooting pointer meets the thumb again on its way back. With 180 free pixels
        // for 900 units, 10 pixels move the range by 50. The size check above keeps the divisor
        // positive if the bar changes during a drag.
        const auto start = dragStartRange
                           + (position - dragStartMousePos) * (totalRange.getLength() - visibleRange.getLength())
                                 / (thumbAreaSize - thumbSize);
        setCurrentRange (start, start + visibleRange.getLength());
    }
    lastMousePos = position;
}

void NXFScrollBar::mouseUp (const MouseEvent&)
{
    isDraggingThumb = false;
    markDirty();
}

void NXFScrollBar::mouseWheelMove (const MouseEvent&, const MouseWheelDetails& wheel)
{
    auto increment = 10.0f * (isVertical() ? wheel.deltaY : wheel.deltaX);
    // Small deltas from smooth wheels count as one full step. With a step of 16, a delta of 0.25
    // gives 2.5 steps, so 40 units, and 0.05 gives 16. A positive delta moves towards the start.
    if (increment != 0.0f && std::abs (increment) < 1.0f)
        increment = increment < 0.0f ? -1.0f : 1.0f;
    const auto shift = -increment * singleStepSize;
    setCurrentRange (visibleRange.getStart() + shift, visibleRange.getEnd() + shift);
}

void NXFScrollBar::setHover (bool over, bool repaintNow)
{
    painter->hover.store (over);
    if (repaintNow)
        markDirty();
}

void NXFScrollBar::mouseMove (const MouseEvent&) { setHover (true, false); } // JUCE sends moves only while the mouse is over the bar
void NXFScrollBar::mouseEnter (const MouseEvent&) { setHover (true, true); }
void NXFScrollBar::mouseExit (const MouseEvent&) { setHover (false, true); }

void NXFScrollBar::markDirty() { scaffold->dirty.exchange (true); }
} // namespace juce
