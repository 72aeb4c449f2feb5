#pragma once

#include "ui/controls/NXFControl.h"
#include "ui/controls/NXFControlPainter.h"
#include "ui/controls/NXFRectangleCell.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace juce
{
/** The control of a parameter that lives inside the sketch panel: the sketch
    decides where its handle is and reports it (setHandlePosition); the
    control draws its value and unit inside that handle, answers hit tests
    there, frames it with the focus ring, and hands every mouse event to a
    target component (the sketch host), in the target's coordinates, which
    owns the interaction. The control takes no clicks itself: whoever delivers
    events to it uses its hit test.

    Geometry is in the control's own coordinates. Until a handle is reported
    the handle is all zero: nothing hits and nothing is drawn.

    Threading: message thread; the painter runs on the render thread and reads
    the handle through one 16-byte atomic value. */
class NXFSketchControl : public NXFControl
{
public:
    class ControlPainter;

    /** Throws std::out_of_range ("array::at") for an index above 32. The
        target may be null (events then go nowhere) and must outlive the
        control. */
    NXFSketchControl (NXFAudioParameter* parameter, std::uint32_t index, Component* target);
    ~NXFSketchControl() override;

    /** The options a sketch control gives its base for `index`. */
    static Options defaultOptions (std::uint32_t index);

    /** Called by the sketch when it attaches its controls: the handle's
        top-left corner, its width and height, and its corner radius. The
        focus ring follows at once. */
    void setHandlePosition (Point<float> position, Point<float> size, float radius);

    NXFRectangleCell::Value getHandle() const noexcept;
    float getHandleRadius() const noexcept;
    Component* getTarget() const noexcept { return target; }
    std::shared_ptr<ControlPainter> getSketchPainter() const noexcept { return sketchPainter; }

    void mouseMove (const MouseEvent& e) override;
    void mouseEnter (const MouseEvent& e) override;
    void mouseExit (const MouseEvent& e) override;
    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    void focusGained (FocusChangeType cause) override;
    void prepareFaceData() override;

private:
    Component* target = nullptr;
    std::shared_ptr<ControlPainter> sketchPainter;
};

/** Draws the value (line 1) and its unit (line 2) inside the handle, clipped
    to the handle's rounded shape. */
class NXFSketchControl::ControlPainter : public NXFControl::Painter
{
public:
    using Painter::Painter;

    void paintFace (SkCanvas* canvas, const Data& data) override;

    /** Where the two text lines go in a handle: (x, y, width, height) each;
        never of negative size. */
    static std::array<std::array<float, 4>, 2> textBoxes (const NXFRectangleCell::Value& handle);

    NXFRectangleCell handle;
    std::atomic<float> radius { 0.0f };
};
} // namespace juce
