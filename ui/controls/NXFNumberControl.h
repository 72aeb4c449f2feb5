#pragma once

#include "ui/controls/NXFControl.h"
#include "ui/controls/NXFControlPainter.h"

#include <cstdint>
#include <memory>

namespace juce
{
/** The number box of a continuous parameter: its value as text inside the
    face, over a level bar on most face styles.

    A drag is absolute from the press: the full range spans the drag distance
    (the face's longer side, at least 124 pixels), rightwards on a horizontal
    face and upwards on a vertical one. With Command alone it moves in whole
    fine steps, one per 3 pixels or per 3 step-lengths, whichever is longer.
    The wheel moves from the parameter's current value through valueForDrag.

    Threading: message thread; the painter keeps its own eased level. */
class NXFNumberControl : public NXFControl
{
public:
    class ControlPainter;

    /** Throws std::out_of_range ("array::at") for an index above 32. */
    NXFNumberControl (NXFAudioParameter* parameter, std::uint32_t index);
    ~NXFNumberControl() override;

    /** The options the number box gives its base for parameter `index`. */
    static Options optionsFor (std::uint32_t index);

    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    void updateCursor() override;
    void prepareFaceData() override;
    /** From `start`, which is the anchor during a drag and the current value
        for the wheel. */
    float valueForDrag (int mode, float start, Point<float> delta) override;

    /** Pixels of pointer travel over the whole range. */
    float getDragDistance() const noexcept { return dragDistance; }

private:
    void dragInFineSteps (int offset, Point<int> pointer);

    Rect face;
    float dragDistance = 124.0f;
    std::shared_ptr<ControlPainter> numberPainter;
};

/** The face: a level bar with a line and a dot at the level, a gap cut out
    around the value text, or the text alone (face style 9). */
class NXFNumberControl::ControlPainter : public NXFControl::Painter
{
public:
    ControlPainter (NXFControl& control, std::size_t channelCount, const ParameterDescriptor& descriptor, float value);

    void paintFace (SkCanvas* canvas, const Data& data) override;

    /** The radius of the level dot at level a (0..1): 4 at the ends, 2 in the middle. */
    static float dotRadius (float level);

    Rect face;
    std::int32_t vertical = 0;
    float shownAmount = 0.0f;
};
} // namespace juce
