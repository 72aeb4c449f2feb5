#pragma once

#include "platform/skia/SkMatrix.h"
#include "ui/controls/NXFControl.h"
#include "ui/controls/NXFControlPainter.h"
#include "ui/controls/NXFRectangleCell.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace juce
{
/** The control of a continuous parameter: a track (the descriptor's active
    area, drawn by the artwork) and a thumb, a rounded rectangle carrying the
    value text that sits on the track at the displayed value.

    A press on the thumb grabs it; a press on a scale label sets the label's
    value; a press anywhere else moves the thumb's centre under the pointer.
    A drag moves the value with the pointer; with Command alone it moves in
    whole fine steps, one per two step-widths of pointer travel.

    A slider also serves as one end of a range control (role 1 low, 2 high):
    then it answers only in its own band of the range control, its thumb is
    pulled inward near the track's ends, and presses on the range control's
    band reach it as well, grabbing without a jump.

    The thumb lives in a frame whose origin lies on the track's centre line;
    thumbTransform maps it into the slider. On a standalone horizontal slider
    the thumb is drawn tilted by 44 degrees.

    Threading: message thread; the painter reads the thumb rectangle (one
    16-byte atomic) and the geometry, which never changes after construction. */
class NXFSlider : public NXFControl
{
public:
    class ControlPainter;

    enum RangeRole : std::int32_t
    {
        standalone = 0,
        lowEnd = 1,
        highEnd = 2
    };

    /** What the slider and its painter share, fixed at construction. */
    struct Geometry
    {
        const ParameterDescriptor* descriptor = nullptr;
        std::int32_t role = standalone;
        float thumbWidth = 0.0f;
        float thumbHeight = 20.0f;
        Rect track;               // the active area, in the slider's coordinates
        float labelBand = 0.0f;   // 11 on a range end: the strip between the two ends
    };

    /** Throws std::out_of_range ("array::at") for an index above 32. */
    NXFSlider (NXFAudioParameter* parameter, std::uint32_t index, std::int32_t role, std::uint32_t thumbWidth);
    ~NXFSlider() override;

    /** The options the slider gives its base for parameter `index`. */
    static Options optionsFor (std::uint32_t index);

    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    void prepareFaceData() override;
    bool updatePainter (bool force) override;
    bool isInActiveArea (Point<float> position) override;
    void resized() override;

    /** The thumb's centre in the parent's coordinates, without the end pull. */
    Point<float> thumbCentre() const;

    /** The thumb rectangle, in the thumb frame, as last placed. */
    NXFRectangleCell::Value getThumbRectangle() const noexcept;

    const Geometry& getGeometry() const noexcept { return geometry; }

    /** The transform from the thumb frame into a slider of `height`, with or
        without the end pull of a range end. */
    static SkMatrix thumbTransform (const Geometry& geometry, NXFRectangleCell::Value thumb, float height, bool withPull);

    /** Emitted each time the thumb rectangle has been placed again. */
    NXFSignals::Signal<void()> thumbMoved;

private:
    /** The thumb's centre in the slider's own coordinates, without the pull. */
    Point<float> ownThumbCentre() const;
    void dragInFineSteps (Point<int> pointer);
    /** Where the thumb belongs at the shown value. */
    NXFRectangleCell::Value thumbTarget() const;
    /** Moves the thumb toward its target (eased while the value channel runs)
        and hands it to the painter. */
    void placeThumb (bool easeIt);
    /** The focus ring takes the thumb's shape, place and tilt. */
    void updateFocusRing();

    Geometry geometry;
    std::shared_ptr<ControlPainter> sliderPainter;
    NXFRectangleCell::Value thumb;
};

/** Draws the thumb: its blurred shadow, its accent-coloured face and the value
    text, clipped to the thumb where it is wider. */
class NXFSlider::ControlPainter : public NXFControl::Painter
{
public:
    ControlPainter (NXFControl& control, std::size_t channelCount, const ParameterDescriptor& descriptor, float value,
                    const Geometry& geometry);

    void paintFace (SkCanvas* canvas, const Data& data) override;

    const Geometry* geometry;
    NXFRectangleCell thumbCell;
    std::atomic<float> componentHeight { 0.0f }; // when the scaffold has not been laid out yet
};
} // namespace juce
