#pragma once

#include "framework/NXFSignals.h"
#include "ui/render/NXFComponent.h"
#include "ui/render/TWKDataMover.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace juce
{
/** An 8-pixel scroll bar without arrow buttons, drawn by its own painter: a
    one-pixel edge line and a rounded thumb. It follows JUCE's ScrollBar with
    these differences: it hides whenever nothing can scroll, a held page click
    does not repeat, and positionChanged is sent at once on the calling thread.

    A new bar stays hidden until setVisible (true) asks for it; even then it
    shows only while the total range is longer than a non-empty visible range.

    Threading: message thread; the painter reads the thumb record and the
    hover flag on the render thread. */
class NXFScrollBar : public NXFComponent
{
public:
    /** The thumb geometry as the painter reads it, always handed over whole.
        A 16-byte std::atomic is not lock-free on baseline x86-64 with g++, so
        the record crosses through a data mover (a lock-free triple buffer). */
    struct ThumbRecord
    {
        std::int32_t thumbAreaSize = 0;
        std::int32_t thumbStart = 0;
        std::int32_t thumbSize = 0;
        std::int32_t minimumThumb = 0;
    };

    class Painter : public PainterBase
    {
    public:
        Painter (NXFScrollBar& owner, std::uint8_t orientation);

        void paint (SkCanvas* canvas) override;

        /** The thumb colour: the palette's, lightened while the mouse is over the bar. */
        static std::uint32_t thumbColour (std::uint32_t argb, bool hovered);

        const bool vertical;
        std::atomic<bool> hover { false };
        TWKDataMover<ThumbRecord> thumb; // message thread writes, render thread reads
    };

    enum Orientation : std::uint8_t
    {
        horizontal = 0, // the bar's length runs along its width
        vertical = 1    // along its height
    };

    explicit NXFScrollBar (std::uint8_t orientation);
    ~NXFScrollBar() override;

    /** Makes the total range [0, end], keeping the visible range inside it. */
    void setRangeLimits (double start, double end);
    /** Constrains, stores and announces a new visible range. */
    void setCurrentRange (double start, double end);
    void setSingleStepSize (double step) { singleStepSize = step; }

    /** Records what the owner asks for; the bar shows only when it can scroll. */
    void setVisible (bool shouldBeVisible) override;

    void resized() override;
    void mouseDown (const MouseEvent& event) override;
    void mouseDrag (const MouseEvent& event) override;
    void mouseUp (const MouseEvent& event) override;
    void mouseWheelMove (const MouseEvent& event, const MouseWheelDetails& wheel) override;
    void mouseMove (const MouseEvent& event) override;
    void mouseEnter (const MouseEvent& event) override;
    void mouseExit (const MouseEvent& event) override;

    bool isVertical() const noexcept { return orientation == vertical; }

    /** `range` moved into `total`, keeping its length unless it is longer. */
    static Range<double> constrain (Range<double> range, Range<double> total);

    /** Hands the current thumb geometry to the painter as one record. */
    void pushThumbRecord();
    void updateThumbPosition();

    NXFSignals::Signal<void (NXFScrollBar*, double)> positionChanged; // the bar, the new visible start
    std::shared_ptr<Painter> painter;

    Range<double> totalRange { 0.0, 1.0 };
    Range<double> visibleRange { 0.0, 1.0 };
    double singleStepSize = 0.1;

    double dragStartRange = 0.0;
    std::int32_t dragStartMousePos = 0, lastMousePos = 0;
    std::int32_t thumbAreaStart = 0, thumbAreaSize = 0, thumbStart = 0, thumbSize = 0, minimumThumb = 0;

    const std::uint8_t orientation;
    bool isDraggingThumb = false;
    bool userVisible = false;

private:
    int axisPosition (const MouseEvent& event) const;
    void setHover (bool over, bool repaintNow);
    void markDirty();
};
} // namespace juce
