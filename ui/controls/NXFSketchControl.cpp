/*
 * Keeps a parameter's handle where the sketch puts it, writes the value inside it and passes mouse
 * events on to the target. setHandlePosition is where geometry enters: it stores the rectangle and
 * radius in the painter's atomics, and hitTest and paintFace both read them there, so the pointer
 * and the picture agree on the shape. The text takes another path: prepareFaceData refreshes it in
 * the painter on the control's side, and paintFace draws it from the published data.
 */
#include "ui/controls/NXFSketchControl.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkRRect.h"
#include "product/ParameterTable.h"
#include "ui/controls/ControlInput.h"
#include "ui/controls/Latin1Text.h"

#include <algorithm>

namespace juce
{
namespace
{
constexpr float focusRingOutset = 2.0f;
} // namespace

// Runs while the base class is being initialised, before this class has members, so it is static
// and looks the descriptor up itself.
NXFControl::Options NXFSketchControl::defaultOptions (std::uint32_t index)
{
    const ParameterDescriptor& d = kParameterDescriptors.at (index);
    Options o;
    if (d.valueClass == ValueClass::choice)
    {
        o.entryMode = 2;
        o.wrapAtEnds = true;
    }
    else
    {
        o.entryMode = d.valueClass == ValueClass::hertz ? 3 : 1;
    }
    o.gestureOnMouseDown = true;
    o.invertWheel = false;
    acceptTapsIfTempoSynced (o, d);
    return o;
}

// The painter must be made and installed before valueChanged and updatePainter run, because the
// methods of this class use sketchPainter without a null check.
NXFSketchControl::NXFSketchControl (NXFAudioParameter* parameterToUse, std::uint32_t indexToUse, Component* targetToUse)
    : NXFControl (parameterToUse, indexToUse, defaultOptions (indexToUse)), target (targetToUse)
{
    setInterceptsMouseClicks (false, false);
    setMouseClickGrabsKeyboardFocus (true);
    editFocusRing ([] (Data& d) { d.outset = focusRingOutset; });

    sketchPainter = std::make_shared<ControlPainter> (*this, Painter::numChannels, kParameterDescriptors.at (index),
                                                      displayedValue.load());
    installPainter (sketchPainter);
    if (descriptor.noValueAnimation != 0)
        sketchPainter->animators.at (0).startFromZero = false;

    updateCursor();
    refreshEnabledState();
    valueChanged();
    updatePainter (true);
}

NXFSketchControl::~NXFSketchControl()
{
    sketchPainter.reset();
}

// ---- the handle

void NXFSketchControl::setHandlePosition (Point<float> position, Point<float> size, float radius)
{
    const NXFRectangleCell::Value next { position.x, position.y, size.x, size.y };
    NXFRectangleCell::Value seen = sketchPainter->handle.load();
    // A failed exchange loads the current rectangle into seen, so the next attempt compares
    // against fresh data. The comparison is of bits, so a NaN or a negative zero cannot keep the
    // loop going.
    while (! sketchPainter->handle.exchangeIfEqual (seen, next))
    {
    }
    sketchPainter->radius.exchange (radius);

    const auto colour = accentRingColour (descriptor, 0);
    editFocusRing ([&] (Data& d) {
        d.x = position.x;
        // Controls whose ring is lifted get it one pixel higher than the handle: y 40 gives a ring
        // at 39, while drawing and hit testing stay at 40.
        d.y = position.y - (liftsRing (d.flags) ? 1.0f : 0.0f);
        d.width = size.x;
        d.height = size.y;
        d.cornerRadius = radius;
        d.colour = colour;
        d.visible = true;
    });
    needsPush.store (true);
}

NXFRectangleCell::Value NXFSketchControl::getHandle() const noexcept
{
    return sketchPainter->handle.load();
}

float NXFSketchControl::getHandleRadius() const noexcept
{
    return sketchPainter->radius.load();
}

bool NXFSketchControl::hitTest (int x, int y)
{
    const NXFRectangleCell::Value h = sketchPainter->handle.load();
    if (h.width <= 0.0f || h.height <= 0.0f)
        return false;
    // The corners count as outside: for a 40 by 20 handle at (10, 10) with radius 10, the point
    // (10, 10) misses, being 14.1 from the arc's centre at (20, 20). The 1.0 is the precision for
    // flattening the curves, not a margin around the handle.
    Path shape;
    shape.addRoundedRectangle (h.x, h.y, h.width, h.height, sketchPainter->radius.load());
    return shape.contains (static_cast<float> (x), static_cast<float> (y), 1.0f);
}

// ---- mouse: the sketch host does the work

void NXFSketchControl::mouseDown (const MouseEvent& e)
{
    hideTooltip();
    mouseOver = false;
    if (getWantsKeyboardFocus() && isEnabled())
    {
        if (doubleClickKeyEntry.load() == 0 || e.getNumberOfClicks() == 2)
            grabKeyboardFocus();
        else if (! hasKeyboardFocus (false))
            ControlInput::leaveFocusToEditor (*this); // typed entry on a double-click: a single click leaves the keys to the editor
    }
    if (target != nullptr)
        target->mouseDown (e.getEventRelativeTo (target));
}

void NXFSketchControl::mouseEnter (const MouseEvent& e)
{
    mouseOver = true;
    if (tooltipsEnabled.load() && ! tooltipShown)
    {
        // pendingTooltip is filled in by prepareFaceData; tooltipShown keeps it from being set
        // again until it has been hidden.
        setTooltip (pendingTooltip);
        tooltipShown = true;
    }
    if (target != nullptr)
        target->mouseEnter (e.getEventRelativeTo (target));
}

void NXFSketchControl::mouseExit (const MouseEvent& e)
{
    hideTooltip();
    mouseOver = false;
    if (target != nullptr)
        target->mouseExit (e.getEventRelativeTo (target));
}

void NXFSketchControl::mouseMove (const MouseEvent& e)
{
    if (target != nullptr)
        target->mouseMove (e.getEventRelativeTo (target));
}

void NXFSketchControl::mouseDrag (const MouseEvent& e)
{
    if (target != nullptr)
        target->mouseDrag (e.getEventRelativeTo (target));
}

void NXFSketchControl::mouseUp (const MouseEvent& e)
{
    if (target != nullptr)
        target->mouseUp (e.getEventRelativeTo (target));
}

void NXFSketchControl::focusGained (FocusChangeType cause)
{
    // False, because the focus is already here and must not be requested again from inside its own
    // callback.
    toFront (false);
    NXFControl::focusGained (cause);
}

void NXFSketchControl::prepareFaceData()
{
    // The exchange comes first, so the flag is cleared even during typed entry. A change that
    // arrives while the text is being built sets it again and is picked up next time.
    if (textDirty.exchange (false) || isEntryInProgress())
        sketchPainter->updateValueText (*this);
    const String name = latin1ToString (descriptor.name);
    if (pendingTooltip != name)
        pendingTooltip = name;
}

// ---- the face

std::array<std::array<float, 4>, 2> NXFSketchControl::ControlPainter::textBoxes (const NXFRectangleCell::Value& h)
{
    // A 50 by 30 handle at (100, 40) gives two boxes 42 wide and 28 high, at y 37 and y 48.5. They
    // overlap and reach past the handle, so paintFace clips before it draws them.
    const float w = std::max (h.width - 8.0f, 0.0f), boxHeight = std::max (h.height - 2.0f, 0.0f);
    return { { { h.x + 4.0f, h.y - 3.0f, w, boxHeight }, { h.x + 4.0f, h.y + 8.5f, w, boxHeight } } };
}

void NXFSketchControl::ControlPainter::paintFace (SkCanvas* canvas, const Data& data)
{
    // Loaded once, so the clip and the text boxes come from the same rectangle even if the handle
    // moves during the paint.
    const NXFRectangleCell::Value h = handle.load();
    if (h.width <= 0.0f || h.height <= 0.0f)
        return;
    const float r = radius.load();
    canvas->save();
    canvas->clipRRect (SkRRect::MakeRectXY (SkRect::MakeXYWH (h.x, h.y, h.width, h.height), r, r), true);
    if (data.text != nullptr)
    {
        const auto boxes = textBoxes (h);
        for (std::size_t line = 0; line < 2; ++line)
        {
            const auto& b = boxes[line];
            drawLine (data.text->lines[line], canvas, { b[0], b[1] }, b[2], b[3], 1.0f);
        }
    }
    canvas->restore();
}
} // namespace juce
