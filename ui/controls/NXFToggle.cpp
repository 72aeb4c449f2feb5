/*
 * Runs a switch whose knob slides between fixed state rectangles. Mouse and key handlers turn
 * input into a new parameter value, mostly through advance(), and the shown value then drives the
 * knob: updatePainter publishes, prepareFaceData eases the knob toward knobTarget() and stores it
 * in the painter's atomic cell, and paintFace reads it from there. The state rectangles are shared
 * between toggle and painter and are filled in before the painter is made. anchorValue, recorded
 * at the press, lets the release tell whether that press has already flipped the switch.
 */
#include "ui/controls/NXFToggle.h"

#include "framework/NXFAudioParameter.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkPaint.h"
#include "product/ParameterConversions.h"
#include "product/ParameterTable.h"
#include "ui/controls/ControlInput.h"
#include "ui/controls/Latin1Text.h"
#include "ui/controls/ControlSteps.h"

#include <algorithm>
#include <cmath>

namespace juce
{
namespace
{
constexpr float valueEaseMs = 75.0f;
constexpr float knobInset = 2.25f;
constexpr float markInset = 4.25f;
constexpr float ringWidth = 0.75f;
// A press within this long of the focus click that focused the toggle is that click.
constexpr std::int64_t focusClickGuardMs = 51;

// Shrinks a rectangle by the same margin on each side, with the size held at zero: 20 wide inset
// by 2.25 gives 15.5, while 4 wide would give -0.5 and becomes 0.
Rect inset (const Rect& r, float by)
{
    return { r.x + by, r.y + by, std::max (r.width - 2.0f * by, 0.0f), std::max (r.height - 2.0f * by, 0.0f) };
}

// Right and bottom edges are excluded, so two rectangles that share an edge never both claim a
// point on it.
bool holds (const Rect& r, Point<float> p)
{
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

} // namespace

NXFControl::Options NXFToggle::defaultOptions (std::uint32_t index)
{
    Options o;
    o.entryMode = 2;
    o.gestureOnMouseDown = true;
    o.ignoreKeyRepeats = true;
    // A parameter with a tempo factor takes taps, and a click counts as one. The at() here is also
    // what rejects a bad index before the base is constructed.
    if (kParameterDescriptors.at (index).tempoFactor != 0.0f)
    {
        o.tapTempo = true;
        o.tapOnClick = true;
    }
    return o;
}

NXFToggle::NXFToggle (NXFAudioParameter* parameterToUse, std::uint32_t indexToUse, const std::vector<Rect>& stateRectsOnCanvas)
    : NXFControl (parameterToUse, indexToUse, defaultOptions (indexToUse)),
      geometry (std::make_shared<Geometry>())
{
    geometry->descriptor = &kParameterDescriptors.at (index);
    // Canvas coordinates become local by subtracting the control's own origin: a state at x 105 in
    // a control at x 100 is kept as 5.
    for (const Rect& r : stateRectsOnCanvas)
        geometry->stateRects.push_back ({ r.x - descriptor.bounds.x, r.y - descriptor.bounds.y, r.width, r.height });

    editFocusRing ([] (Data& d) {
        d.dashOn = 2.0f;
        d.dashOff = 2.0f;
        d.outset = 2.0f;
    });

    // The painter shares ownership of the geometry, so the rectangles it reads live at least as
    // long as it does.
    togglePainter = std::make_shared<ControlPainter> (*this, Painter::numChannels, kParameterDescriptors.at (index),
                                                      displayedValue.load(), geometry);
    togglePainter->animators.at (0).setDuration (valueEaseMs);
    installPainter (togglePainter);

    updateCursor();
    refreshEnabledState();
    valueChanged();
    // Needs the painter made and installed above, because placing the knob reads its animator and
    // writes its cell.
    updatePainter (true);
}

NXFToggle::~NXFToggle()
{
    togglePainter.reset();
}

// ---- states

int NXFToggle::stateAt (Point<float> p) const
{
    const auto& rects = geometry->stateRects;
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (holds (rects[i], p))
            return static_cast<int> (i);
    return -1;
}

// Counts whole units above the minimum and clamps to the rectangles there are: with minimum 0 and
// two rectangles, plain 1 gives state 1 and plain 3 would also give 1. With no rectangles the
// result is 0, which is not a valid index, so callers must check for an empty list.
int NXFToggle::stateOf (float normalised) const
{
    const float plain = ControlSteps::quantiseToStep (index, 0, fromNormalised (index, normalised));
    const auto last = static_cast<long> (geometry->stateRects.size()) - 1;
    return static_cast<int> (std::clamp (std::lround (plain - descriptor.minValue), 0L, std::max (last, 0L)));
}

// Steps on from the shown value, snapped to the grid first so that a value caught between steps
// doesn't carry its offset along. With a range of 0 to 1 and a step of 1/1, 0 goes to 1, and 1
// goes to 2, which is past the maximum and wraps to 0.
void NXFToggle::advance()
{
    const float p = ControlSteps::quantiseToStep (index, 0, fromNormalised (index, displayedValue.load()));
    const StepRatio step = ControlSteps::stepRatio (index, 1, p);
    float next = p + static_cast<float> (step.numerator) / static_cast<float> (step.denominator);
    if (next > descriptor.maxValue)
        next = descriptor.minValue;
    setParameterValue (toNormalised (index, ControlSteps::quantiseToStep (index, 0, next)));
}

// ---- mouse

void NXFToggle::mouseDown (const MouseEvent& e)
{
    if (handleMouseDown (e))
        return;
    // Kept for mouseUp, which compares it with the parameter's value to see whether this press
    // changed anything.
    anchorValue = displayedValue.load();
    if (handleModifierClick (ControlInput::keyboardModifiers (e.mods)))
        return;
    const int current = stateOf (anchorValue);
    const auto& rects = geometry->stateRects;
    // The whole rectangle of the current state counts as the knob, not just the circle drawn in
    // it.
    if (current >= 0 && static_cast<std::size_t> (current) < rects.size() && holds (rects[static_cast<std::size_t> (current)], e.position))
        return; // on the knob: flips at the release
    // Reached from any other point, including one outside all state rectangles, so such a press
    // also moves to the next state.
    advance();
}

void NXFToggle::mouseDrag (const MouseEvent& e)
{
    if (reanchorDrag (ControlInput::keyboardModifiers (e.mods), e.mouseWasDraggedSinceMouseDown(), { 0.0f, 0.0f }))
        return;
    const int state = stateAt (e.position);
    // State i stands for the minimum plus i plain units. Between the rectangles stateAt gives -1
    // and the value stays as it is.
    if (state >= 0)
        setParameterValue (toNormalised (index, descriptor.minValue + static_cast<float> (state)));
}

void NXFToggle::mouseUp (const MouseEvent& e)
{
    // Flipping at the release applies only to a true two-state switch; with more states a click on
    // the current one changes nothing.
    if (mouseIsDown && geometry->stateRects.size() == 2 && descriptor.valueCount == 2.0f)
    {
        // The parameter's own value, not the shown one: the shown value follows
        // only at the next tick, so a press that flipped the switch would
        // otherwise look unchanged and the release would flip it back.
        const float current = parameter != nullptr ? parameter->getValue() : displayedValue.load();
        const bool unchangedByPress = anchorValue == current;
        // A press 50 ms after the focus click is still taken for that click, and one 51 ms after
        // it may flip.
        const bool notTheFocusClick = mouseDownTime - focusClickTime >= focusClickGuardMs;
        if (! e.mouseWasDraggedSinceMouseDown() && unchangedByPress && notTheFocusClick && stateAt (e.mouseDownPosition) >= 0)
            advance();
    }
    // Comes last so that the flip above, which opens no gesture itself, is done before the base
    // handles the release.
    handleMouseUp (e);
}

void NXFToggle::mouseMove (const MouseEvent& e)
{
    const int state = stateAt (e.position);
    // There may be fewer host texts than state rectangles, so the index is checked against the
    // texts too.
    if (state >= 0 && static_cast<std::size_t> (state) < descriptor.hostValueTexts.size())
    {
        const String text = tooltipText (state);
        if (text != pendingTooltip)
        {
            pendingTooltip = text;
            // A tip already on show is replaced at once; otherwise the text just waits in
            // pendingTooltip.
            if (mouseOver && tooltipShown)
                setTooltip (pendingTooltip);
        }
    }
    NXFControl::mouseMove (e);
}

void NXFToggle::resized()
{
    updatePainter (true);
}

// ---- keys

bool NXFToggle::keyDown (const KeyRecord& record)
{
    if (record.getKeyCode() == KeyPress::returnKey)
    {
        // This gesture stays open after the method returns; the release of Return in keyUp closes
        // it, so the two must be changed together.
        if (parameter != nullptr)
            parameter->beginGesture (NXFAudioParameter::keyboardGesture);
        advance();
        return true;
    }
    return NXFControl::keyDown (record);
}

bool NXFToggle::keyUp (const KeyRecord& record)
{
    const int code = record.getKeyCode();
    if (code == KeyPress::returnKey)
    {
        if (parameter != nullptr)
            parameter->endGesture (NXFAudioParameter::keyboardGesture);
        return true;
    }
    if (ControlInput::isArrowKey (code))
    {
        // An arrow press may not have opened a gesture, so the count is checked to keep begin and
        // end paired.
        if (parameter != nullptr && parameter->gestureCounts.at (NXFAudioParameter::keyboardGesture) > 0)
            parameter->endGesture (NXFAudioParameter::keyboardGesture);
        return true;
    }
    return false;
}

void NXFToggle::arrowKey (const KeyRecord& record)
{
    // With two states both arrow directions mean the same flip; any other number of states is left
    // to the base.
    if (geometry->stateRects.size() != 2)
    {
        NXFControl::arrowKey (record);
        return;
    }
    // A held key repeats inside the gesture its first press opened, so one release in keyUp
    // balances it.
    if (! record.isRepeat && parameter != nullptr)
        parameter->beginGesture (NXFAudioParameter::keyboardGesture);
    advance();
}

// ---- the knob

NXFRectangleCell::Value NXFToggle::knobTarget() const
{
    const auto& rects = geometry->stateRects;
    if (rects.empty())
        return {};
    // The list isn't empty here, so stateOf's clamp keeps this index in range.
    const Rect r = inset (rects[static_cast<std::size_t> (stateOf (displayedValue.load()))], knobInset);
    return { r.x, r.y, r.width, r.height };
}

// Moves the knob and hands it to the painter. While the channel runs, each call keeps only the
// fraction c of the remaining distance: at c = 0.5 a knob at x 0 with its target at 10 goes to 5,
// then 7.5. Once the channel has finished, the knob lands exactly on the target.
void NXFToggle::prepareFaceData()
{
    const NXFRectangleCell::Value target = knobTarget();
    const auto& channel = togglePainter->animators.at (0);
    if (channel.running.load() && channel.progress.load() < 1.0f)
    {
        const float c = channel.coefficient.load();
        knob.x = target.x + c * (knob.x - target.x);
        knob.y = target.y + c * (knob.y - target.y);
        knob.width = target.width + c * (knob.width - target.width);
        knob.height = target.height + c * (knob.height - target.height);
    }
    else
    {
        knob = target;
    }

    // The rectangle is swapped in as one value, so the painter can't combine an old position with
    // a new size.
    NXFRectangleCell::Value shown = togglePainter->knob.load();
    while (! togglePainter->knob.exchangeIfEqual (shown, knob))
    {
    }

    const auto colour = accentRingColour (descriptor, togglePainter->mover.staging.theme);
    const auto ring = getFocusRingData();
    // The ring is edited only when something differs, which avoids a needless edit on each call
    // with the knob at rest.
    if (ring->x != knob.x || ring->y != knob.y || ring->width != knob.width || ring->height != knob.height
        || ring->cornerRadius != descriptor.cornerRadius || ring->colour != colour || ! ring->visible)
    {
        const float radius = descriptor.cornerRadius;
        const NXFRectangleCell::Value k = knob;
        editFocusRing ([&] (Data& d) {
            d.x = k.x;
            d.y = k.y;
            d.width = k.width;
            d.height = k.height;
            d.cornerRadius = radius;
            d.colour = colour;
            d.visible = true;
        });
    }
}

bool NXFToggle::updatePainter (bool force)
{
    const auto update = publishToPainter (force);
    // The face was prepared during publishing, so the knob has already been moved for this tick;
    // moving it again would ease it twice.
    if (update.facePrepared)
        return true;
    // Hidden or not: this runs once per change, and a toggle shown later
    // must not start from a stale place.
    if (knob == knobTarget())
        return update.published;
    prepareFaceData();
    // Nothing may have been published this tick, so the new knob position has to mark the scaffold
    // dirty itself.
    scaffold->dirty.store (true);
    return true;
}

// ---- the face

NXFToggle::ControlPainter::ControlPainter (NXFControl& control, std::size_t channelCount, const ParameterDescriptor& d,
                                           float value, std::shared_ptr<const Geometry> geometryToUse)
    : Painter (control, channelCount, d, value), geometry (std::move (geometryToUse))
{
}

// Keeps the accent's hue but a fifth of its saturation, with a fixed brightness: dark (0.25) in
// theme 1, light (0.8) otherwise.
std::uint32_t NXFToggle::ControlPainter::offColour (const ParameterDescriptor& d, std::int32_t theme)
{
    return Colour (accentArgb (d, theme)).withMultipliedSaturation (0.2f).withBrightness (theme == 1 ? 0.25f : 0.8f).getARGB();
}

void NXFToggle::ControlPainter::paintFace (SkCanvas* canvas, const Data& data)
{
    const auto& rects = geometry->stateRects;
    // The ring is placed from the first rectangle and the mark from the second, so both are
    // required.
    if (rects.size() < 2)
        return;
    const NXFRectangleCell::Value k = knob.load();
    // Colours follow the published value while the position follows the knob cell, so the two
    // needn't change at the same moment.
    const float plain = ControlSteps::quantiseToStep (index, 0, fromNormalised (index, data.value));
    const SkColor accent = accentArgb (*descriptor, data.theme);

    const Rect a = inset (rects[0], markInset);
    const Rect b = inset (rects[1], markInset);
    // For a 20.5 square state rectangle the inset leaves 12, so the mark is 11.5 tall and 1 wide,
    // offset by 0.25 and 5.5 to sit centred.
    const float s = b.height - 0.5f;
    const SkRect mark = SkRect::MakeXYWH (b.x + (b.width - 1.0f) / 2.0f, b.y + (b.height - s) / 2.0f, 1.0f, s);
    const SkPoint ringCentre { a.x + a.width / 2.0f, a.y + a.height / 2.0f };
    const float ringRadius = a.width / 2.0f;
    const SkPoint knobCentre { k.x + k.width / 2.0f, k.y + k.height / 2.0f };

    SkPaint fill;
    fill.setAntiAlias (true);
    SkPaint ring;
    ring.setAntiAlias (true);
    ring.setStyle (SkPaint::kStroke_Style);
    ring.setStrokeWidth (ringWidth);

    if (std::lround (plain - descriptor->minValue) == 1)
    {
        fill.setColor (accent);
        canvas->drawCircle (knobCentre, k.width / 2.0f, fill);
        ring.setColor (SkColorSetA (accent, 0x80));
        canvas->drawCircle (ringCentre, ringRadius, ring);
        fill.setColor (SkColorSetARGB (0xD9, 0xFF, 0xFF, 0xFF));
        canvas->drawRect (mark, fill);
    }
    else
    {
        fill.setColor (offColour (*descriptor, data.theme));
        canvas->drawCircle (knobCentre, k.width / 2.0f, fill);
        canvas->drawRect (mark, fill);
        // Clear mode erases whatever is under the stroke, whatever the paint's colour. The ring
        // must therefore come after the knob, or the knob would cover the cut.
        ring.setBlendMode (SkBlendMode::kClear);
        canvas->drawCircle (ringCentre, ringRadius, ring);
    }
}
} // namespace juce
