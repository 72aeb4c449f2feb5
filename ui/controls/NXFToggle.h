#pragma once

#include "product/Rect.h"
#include "ui/controls/NXFControl.h"
#include "ui/controls/NXFControlPainter.h"
#include "ui/controls/NXFRectangleCell.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace juce
{
/** A switch whose states sit at fixed places (one rectangle per state), with
    a round knob that slides to the current state. A click away from the
    current state flips it at the press; a click on the knob flips it at the
    release, unless that press is the one that just gave the toggle focus.
    Dragging selects the state under the pointer; Return and the arrows flip
    it inside a keyboard gesture; hovering a state's place shows that state's
    host text.

    Values are normalised at the parameter; the state of a value is its plain
    value snapped to the fine grid. Rectangles are given on the editor canvas
    and kept in the toggle's own coordinates.

    Threading: message thread; the painter runs on the render thread and reads
    the knob through one 16-byte atomic value. */
class NXFToggle : public NXFControl
{
public:
    class ControlPainter;

    /** What the painter reads besides its data: the record and the state
        rectangles in the toggle's coordinates; fixed after construction. */
    struct Geometry
    {
        const ParameterDescriptor* descriptor = nullptr;
        std::vector<Rect> stateRects;
    };

    /** Throws std::out_of_range ("array::at") for an index above 32. */
    NXFToggle (NXFAudioParameter* parameter, std::uint32_t index, const std::vector<Rect>& stateRectsOnCanvas);
    ~NXFToggle() override;

    /** The options a toggle gives its base for `index`. */
    static Options defaultOptions (std::uint32_t index);

    void mouseMove (const MouseEvent& e) override;
    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;
    void resized() override;
    bool keyDown (const KeyRecord& record) override;
    bool keyUp (const KeyRecord& record) override;
    void prepareFaceData() override;
    void arrowKey (const KeyRecord& record) override;
    /** The base tick, plus one more knob placement once the value channel has
        stopped short of its target, so the knob always comes to rest on it. */
    bool updatePainter (bool force) override;

    /** Sets the parameter to the next state (wrapping to the first after the
        last) and tells the host; opens no gesture: its callers run in one. */
    void advance();

    /** The first state whose rectangle holds the point (left and top edges
        inside, right and bottom outside); -1 for none. */
    int stateAt (Point<float> position) const;

    /** The state a normalised value shows. */
    int stateOf (float normalised) const;

    const std::vector<Rect>& getStateRects() const noexcept { return geometry->stateRects; }
    NXFRectangleCell::Value getKnob() const noexcept { return knob; }
    std::shared_ptr<ControlPainter> getTogglePainter() const noexcept { return togglePainter; }

private:
    NXFRectangleCell::Value knobTarget() const;

    std::shared_ptr<Geometry> geometry;
    std::shared_ptr<ControlPainter> togglePainter;
    NXFRectangleCell::Value knob;
};

/** Draws the switch: an "I" mark at the on place, an "O" ring at the off
    place and the knob; on, the knob is the accent colour with a white "I";
    off, it is a muted accent with the ring cut out of it. */
class NXFToggle::ControlPainter : public NXFControl::Painter
{
public:
    ControlPainter (NXFControl& control, std::size_t channelCount, const ParameterDescriptor& descriptor, float value,
                    std::shared_ptr<const Geometry> geometry);

    void paintFace (SkCanvas* canvas, const Data& data) override;

    /** The knob's muted colour (ARGB) for the off state of a theme. */
    static std::uint32_t offColour (const ParameterDescriptor& descriptor, std::int32_t theme);

    std::shared_ptr<const Geometry> geometry;
    NXFRectangleCell knob;
};
} // namespace juce
