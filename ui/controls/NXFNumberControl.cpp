/*
 * Turns pointer drags into a normalised parameter value and draws that value as a level with its
 * text. mouseDown stores an anchor value and an anchor point, and mouseDrag measures the pointer's
 * offset from them. The offset goes either to dragInFineSteps, which moves the anchor along with
 * each change it makes, or to valueForDrag, which leaves the anchor alone. On the drawing side,
 * the nested painter eases its own level towards the value it is handed.
 */
#include "ui/controls/NXFNumberControl.h"

#include "framework/NXFAudioParameter.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkPath.h"
#include "platform/skia/SkRRect.h"
#include "product/ControlFields.h"
#include "product/ParameterConversions.h"
#include "product/ParameterTable.h"
#include "ui/controls/ControlInput.h"
#include "ui/controls/ControlSteps.h"

#include <algorithm>
#include <cmath>

namespace juce
{
namespace
{
constexpr float minimumDragDistance = 124.0f;
constexpr int textOnlyStyle = 9;
constexpr int barBelowTextStyle = 11;
constexpr float fineStepPixels = 3.0f;

float stepSize (StepRatio r)
{
    return static_cast<float> (r.numerator) / static_cast<float> (r.denominator);
}
} // namespace

NXFControl::Options NXFNumberControl::optionsFor (std::uint32_t index)
{
    return numericEntryOptions (kParameterDescriptors.at (index));
}

NXFNumberControl::NXFNumberControl (NXFAudioParameter* parameterToUse, std::uint32_t indexToUse)
    : NXFControl (parameterToUse, indexToUse, optionsFor (indexToUse))
{
    face = descriptor.faceBounds;
    dragDistance = std::max ({ face.width, face.height, minimumDragDistance });

    // Created before the ring is set up, because the ring's colour depends on the theme in this
    // painter's staging data.
    numberPainter = std::make_shared<ControlPainter> (*this, Painter::numChannels, kParameterDescriptors.at (index),
                                                      displayedValue.load());
    installPainter (numberPainter);

    const auto colour = accentRingColour (descriptor, numberPainter->mover.staging.theme);
    Rect ring = face;
    // This style's ring is 2 pixels wider on each side and 2 shorter at top and bottom: a face at
    // (10, 10) of 60 by 20 gets a ring at (8, 12) of 64 by 16, before any lift.
    if (descriptor.controlStyle == barBelowTextStyle)
        ring = { face.x - 2.0f, face.y + 2.0f, face.width + 4.0f, face.height - 4.0f };
    const float radius = descriptor.cornerRadius;
    const bool textOnly = descriptor.controlStyle == textOnlyStyle;
    editFocusRing ([&] (Data& d) {
        if (textOnly)
            d.outset = 2.0f;
        d.colour = colour;
        d.x = ring.x;
        d.y = ring.y - (liftsRing (d.flags) ? 1.0f : 0.0f);
        d.width = ring.width;
        d.height = ring.height;
        d.cornerRadius = radius;
        d.visible = true;
    });

    if (descriptor.noValueAnimation != 0)
        numberPainter->animators.at (0).startFromZero = false;

    updateCursor();
    refreshEnabledState();
    valueChanged();
    updatePainter (true);
}

NXFNumberControl::~NXFNumberControl() = default;

void NXFNumberControl::updateCursor()
{
    if (midiLearnActive)
    {
        // During MIDI learn the control shows its parent's cursor; without a parent the cursor
        // stays as it was.
        if (auto* parent = getParentComponent())
            setMouseCursor (parent->getMouseCursor());
        return;
    }
    setMouseCursor (descriptor.horizontal ? MouseCursor::LeftRightResizeCursor : MouseCursor::UpDownResizeCursor);
}

void NXFNumberControl::prepareFaceData()
{
    painter->animators.at (0).setDuration (150.0f);
    // The flag is cleared before the text is built, so a change that arrives meanwhile raises it
    // again and is picked up by the next call. While an entry is in progress the text is rebuilt
    // on every call, flag or not.
    if (textDirty.exchange (false) || isEntryInProgress())
        painter->updateValueText (*this);
}

// ---- the mouse

void NXFNumberControl::mouseDown (const MouseEvent& e)
{
    if (handleMouseDown (e))
        return;
    // Taken before the modifier click is handled, so the value anchor is fresh either way; the
    // point is anchored here only for a press that no modifier claimed.
    anchorValue = displayedValue.load();
    reanchored = true;
    if (handleModifierClick (ControlInput::keyboardModifiers (e.mods)))
        return;
    anchorPoint = { e.getPosition().x, e.getPosition().y };
    anchorPointValid = true;
}

void NXFNumberControl::mouseDrag (const MouseEvent& e)
{
    // A change of Shift or Command continues from the shown value where the
    // pointer is now, so the value does not jump.
    if (reanchorDrag (ControlInput::keyboardModifiers (e.mods), e.mouseWasDraggedSinceMouseDown(), e.position))
        return;
    if (! anchorPointValid)
        return;

    const Point<int> pointer = e.getPosition();
    const int dx = pointer.x - anchorPoint[0];
    const int dy = pointer.y - anchorPoint[1];
    if (ControlInput::isCommandAlone (e.mods))
    {
        // Screen y grows downwards, so dy is negated to make an upward drag a positive offset.
        dragInFineSteps (descriptor.horizontal ? dx : -dy, pointer);
        return;
    }
    // The offset is the whole distance from the anchor, not from the previous event, so rounding
    // to the grid does not add up over a long drag.
    valueForDrag (ControlInput::speedMode (e.mods, coarse.load()), anchorValue,
                  { static_cast<float> (dx), static_cast<float> (dy) });
}

// Moves the value by whole fine steps from the anchor. p is the travel an ordinary drag would need
// for one step, and a step costs 3 * p pixels, or 3 when p is 1 or less. With a drag distance of
// 124 and a step worth 0.01 of the range, p is 1.24 and a step costs 3.72 pixels, so an offset of
// 10 gives round(2.69) = 3 steps. With a step worth 0.001, p is 0.124, a step costs 3 pixels, and
// 10 pixels again give 3 steps.
void NXFNumberControl::dragInFineSteps (int offset, Point<int> pointer)
{
    // One pixel can never make a step, since a step costs at least 3 and 1 / 3 rounds to 0.
    if (offset >= -1 && offset <= 1)
        return;
    const bool up = offset > 0;
    const float u = ControlSteps::quantiseToStep (index, 0, fromNormalised (index, anchorValue));
    const float step = stepSize (ControlSteps::fineStepToward (index, up, u)) * (up ? 1.0f : -1.0f);
    const float p = std::abs (dragDistance * (toNormalised (index, u + step) - anchorValue));
    const float k = std::round (static_cast<float> (offset) / (p > 1.0f ? fineStepPixels * p : fineStepPixels));
    if (k == 0.0f)
        return;
    const float size = stepSize (ControlSteps::fineStepToward (index, k > 0.0f, u));
    const float moved = ControlSteps::quantiseToStep (index, 0, u + k * size);
    // When quantising leads back to the starting value, nothing is sent and the anchor stays, so
    // the travel so far keeps counting.
    if (moved == u)
        return;
    const float v = toNormalised (index, moved);
    setParameterValue (v);
    // Value and point are re-anchored together, so the next event counts only travel beyond this
    // step. Moving one without the other would apply the same steps again or lose them.
    anchorValue = v;
    reanchored = true;
    anchorPoint = { pointer.x, pointer.y };
    anchorPointValid = true;
}

// Adds the travel as a fraction of the drag distance: from 0.5, a move of 31 pixels right or up
// over a distance of 124 gives 0.75 before quantising. The result is the value actually sent to
// the parameter.
float NXFNumberControl::valueForDrag (int mode, float start, Point<float> delta)
{
    float v = descriptor.horizontal ? start + delta.x / dragDistance : start - delta.y / dragDistance;
    // The limits are applied before quantising. A NaN fails both comparisons and reaches the last
    // branch, which falls back to the start value.
    if (v <= 0.0f)
        v = 0.0f;
    else if (v >= 1.0f)
        v = 1.0f;
    else if (std::isnan (v))
        v = start;
    v = ControlSteps::quantiseNormalised (index, mode, v);
    setParameterValue (v);
    return v;
}

// ---- the painter

NXFNumberControl::ControlPainter::ControlPainter (NXFControl& control, std::size_t channelCount, const ParameterDescriptor& d,
                                                  float value)
    : Painter (control, channelCount, d, value), face (d.faceBounds), vertical (d.horizontal ? 0 : 1), shownAmount (value)
{
}

// The square root makes the dot shrink slowly near the ends and quickly near the middle, alike on
// both sides: levels 0.25 and 0.75 both give about 3.41.
float NXFNumberControl::ControlPainter::dotRadius (float level)
{
    return 2.0f * std::sqrt (std::abs (1.0f - 2.0f * level)) + 2.0f;
}

void NXFNumberControl::ControlPainter::paintFace (SkCanvas* canvas, const Data& data)
{
    const auto& channel = animators.at (0);
    const float target = data.value;
    // The coefficient scales the distance still left since the last paint, because shownAmount is
    // overwritten each time. From 0.2 towards 0.8, a coefficient of 0.5 shows 0.5, and a second
    // paint with 0.5 shows 0.65. An animation that is idle or complete lands on the target.
    float a = channel.running.load() && channel.progress.load() != 1.0f
                  ? target + channel.coefficient.load() * (shownAmount - target)
                  : target;
    // NaN is replaced first because std::clamp would let it through, and once kept in shownAmount
    // it would spoil the following eased frames.
    a = std::clamp (std::isnan (a) ? 0.0f : a, 0.0f, 1.0f);
    shownAmount = a;

    const SkColor accent = accentArgb (*descriptor, data.theme);
    SkPaint paint;
    paint.setAntiAlias (true);
    paint.setColor (SkColorSetA (accent, 0x26));

    const float x = face.x, y = face.y, w = face.width, h = face.height;
    const TextLine* line = data.text != nullptr ? &data.text->lines[0] : nullptr;
    const int style = descriptor->controlStyle;

    if (style == barBelowTextStyle)
    {
        // The bar is 6 pixels high whatever the face's height, starting 4 below the middle. This
        // branch returns before the canvas is saved, so it has nothing to restore.
        paint.setColor (SkColorSetA (accent, 0xD9));
        canvas->drawRect (SkRect::MakeLTRB (x, y + h / 2.0f + 4.0f, x + a * w, y + h / 2.0f + 10.0f), paint);
        if (line != nullptr)
            drawLine (*line, canvas, { x, y + h / 2.0f - 16.0f }, w, 12.0f, 1.0f);
        return;
    }

    const SkRect faceRect = SkRect::MakeXYWH (x, y, w, h);
    // The clip holds the fill, line and dot inside the rounded face; at level 0 or 1 half of the
    // dot lies outside it.
    canvas->save();
    canvas->clipRRect (SkRRect::MakeRectXY (faceRect, descriptor->cornerRadius, descriptor->cornerRadius), SkClipOp::kIntersect,
                       true);
    if (style == textOnlyStyle)
    {
        if (line != nullptr)
            drawLine (*line, canvas, { x + 2.0f, y }, w - 4.0f, h, 1.0f);
        canvas->restore();
        return;
    }

    const float radius = dotRadius (a);
    if (vertical != 0)
    {
        // A full level is at the top: with y 0, h 40 and a 0.25 the line is at 30 and the fill
        // covers 30 to 40.
        const float level = y + h * (1.0f - a);
        canvas->drawRect (SkRect::MakeLTRB (x, level, x + w, y + h), paint);
        if (line != nullptr)
        {
            // Cut out after the fill and before the line and dot, so the fill runs on behind the
            // text while the line and dot leave room around it.
            const SkRect gap = placedBounds (*line, { x, y }, w, h).makeOutset (4.0f, 3.0f);
            canvas->clipRRect (SkRRect::MakeRectXY (gap, 2.0f, 2.0f), SkClipOp::kDifference, true);
        }
        paint.setColor (SkColorSetA (accent, 0xB2));
        canvas->drawRect (SkRect::MakeLTRB (x, level - 0.5f, x + w, level + 0.5f), paint);
        canvas->drawCircle (x + w / 2.0f, level, radius, paint);
    }
    else
    {
        const float level = x + a * w;
        canvas->drawRect (SkRect::MakeLTRB (x, y, level, y + h), paint);
        if (line != nullptr)
        {
            const SkRect gap = placedBounds (*line, { x, y }, w, h).makeOutset (4.0f, 2.0f);
            canvas->clipRRect (SkRRect::MakeRectXY (gap, 2.0f, 2.0f), SkClipOp::kDifference, true);
        }
        paint.setColor (SkColorSetA (accent, 0xCC));
        canvas->drawRect (SkRect::MakeLTRB (level - 0.5f, y, level + 0.5f, y + h), paint);
        canvas->drawCircle (level, y + h / 2.0f, radius, paint);
    }
    // Restoring drops the gap as well as the face clip; drawn before this, the text would fall
    // into its own gap and vanish.
    canvas->restore();
    if (line != nullptr)
        drawLine (*line, canvas, { x, y }, w, h, 1.0f);
}
} // namespace juce
