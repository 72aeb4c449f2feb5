/*
 * Turns the parameter's value into a thumb, and presses and drags back into values. The thumb
 * rectangle lives in a frame of its own, along the track and centred on zero across it;
 * thumbTransform takes it to component pixels for painting, the focus ring, the active area and
 * the thumb centre, so a change there affects them all. A new value goes through thumbTarget and
 * placeThumb into the painter's thumbCell, which the render thread reads. A press sets an anchor,
 * a value paired with a pointer position, and drags are measured from it, so the two must be
 * changed together.
 */
#include "ui/controls/NXFSlider.h"

#include "framework/NXFAudioParameter.h"
#include "platform/skia/SkBlurMask.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkMaskFilter.h"
#include "platform/skia/SkPaint.h"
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
constexpr float thumbHeight = 20.0f;
constexpr float rangeLabelBand = 11.0f;
constexpr float rangeEndRingOutset = 2.5f;
constexpr float tiltRadians = -0.7679449f; // 44 degrees, counter-clockwise on screen
constexpr float maxEndPull = 0.5f * 0.33f;  // of the thumb's width, at the track's ends
constexpr float shadowRadius = 6.0f;
constexpr SkColor shadowColour = 0x26000000u;
constexpr float activeAreaTolerance = 1.0f;
constexpr float moveMs = 100.0f, dragMoveMs = 50.0f;

SkRect toSkRect (NXFRectangleCell::Value r)
{
    return SkRect::MakeXYWH (r.x, r.y, r.width, r.height);
}

/** Inside the rounded rectangle grown by `tolerance` on every side. */
bool insideRoundedRectangle (SkRect r, float radius, float tolerance, SkPoint p)
{
    const float left = r.fLeft - tolerance, right = r.fRight + tolerance;
    const float top = r.fTop - tolerance, bottom = r.fBottom + tolerance;
    if (p.fX < left || p.fX > right || p.fY < top || p.fY > bottom)
        return false;
    // The radius is held to half the shorter side before the tolerance is added, which also keeps
    // the lower clamp limits below from passing the upper ones.
    const float corner = std::min ({ radius, r.width() / 2.0f, r.height() / 2.0f }) + tolerance;
    // Clamping finds the nearest point of the inner rectangle that the corner arcs are centred on.
    // For a 40 by 20 rectangle at the origin with radius 4 and tolerance 1, (-1, 10) is 5 away and
    // hits, while (0, 0) is about 5.7 away and misses.
    const float cx = std::clamp (p.fX, left + corner, right - corner);
    const float cy = std::clamp (p.fY, top + corner, bottom - corner);
    const float dx = p.fX - cx, dy = p.fY - cy;
    return dx * dx + dy * dy <= corner * corner;
}

std::array<float, 6> juceOrder (const SkMatrix& m)
{
    // Row by row, as AffineTransform holds its six values. The perspective row can be left out
    // because thumbTransform builds nothing but translations and a rotation.
    return { m.getScaleX(), m.getSkewX(), m.getTranslateX(), m.getSkewY(), m.getScaleY(), m.getTranslateY() };
}
} // namespace

// ---- construction

NXFControl::Options NXFSlider::optionsFor (std::uint32_t index)
{
    // Value class 10 (never hertz) takes ratios (entry mode 4).
    const ParameterDescriptor& d = kParameterDescriptors.at (index);
    Options o = numericEntryOptions (d);
    if (static_cast<std::int32_t> (d.valueClass) == 10)
        o.entryMode = 4;
    return o;
}

NXFSlider::NXFSlider (NXFAudioParameter* parameterToUse, std::uint32_t indexToUse, std::int32_t role, std::uint32_t thumbWidth)
    : NXFControl (parameterToUse, indexToUse, optionsFor (indexToUse))
{
    // The painter keeps a pointer to geometry rather than a copy, so the fields are filled in
    // before it is created and have to stay valid while it paints.
    geometry.descriptor = &descriptor;
    geometry.role = role;
    geometry.thumbWidth = static_cast<float> (thumbWidth);
    geometry.thumbHeight = thumbHeight;
    geometry.track = ControlFields::activeArea (descriptor);
    geometry.labelBand = role == standalone ? 0.0f : rangeLabelBand;
    thumb = { 0.0f, 0.0f, geometry.thumbWidth, thumbHeight };
    if (role != standalone)
        editFocusRing ([] (Data& d) { d.outset = rangeEndRingOutset; });

    sliderPainter = std::make_shared<ControlPainter> (*this, Painter::numChannels, kParameterDescriptors.at (index),
                                                      displayedValue.load(), geometry);
    sliderPainter->thumbCell.store (thumb);
    installPainter (sliderPainter);

    updateCursor();
    refreshEnabledState();
    valueChanged();
    updatePainter (true);
}

NXFSlider::~NXFSlider() = default;

void NXFSlider::resized()
{
    // The painter falls back on this height when its scaffold has no positive one.
    sliderPainter->componentHeight.store (static_cast<float> (getHeight()));
    // A low end's thumb sits a fixed distance above its bottom edge.
    updateFocusRing();
    thumbMoved();
}

// ---- the thumb frame

SkMatrix NXFSlider::thumbTransform (const Geometry& g, NXFRectangleCell::Value r, float height, bool withPull)
{
    const Rect& track = g.track;
    if (g.role == standalone)
    {
        if (g.descriptor == nullptr || ! g.descriptor->horizontal)
            return SkMatrix::Translate (track.x + track.width / 2.0f, 0.0f);
        const float cx = r.x + r.width / 2.0f;
        // Rotation is about the origin, so the thumb's centre is first brought to x 0; y is
        // centred there already. With a centre at x 100 and a track from y 30 to 50, the centre
        // goes to (0, 0), turns in place and lands on (100, 40). Without the first shift the thumb
        // would swing away from its place on the track.
        SkMatrix m = SkMatrix::Translate (-cx, 0.0f);
        m.postConcat (SkMatrix::RotateRad (tiltRadians));
        m.postTranslate (cx, track.y + track.height / 2.0f);
        return m;
    }

    // With a thumb 20 high this is 5.5 + 5 + 5 = 15.5, measured from the top for a high end and
    // from the bottom for a low end: in a component 60 high, y 15.5 or 44.5.
    const float fromEdge = 0.5f * rangeLabelBand + 5.0f + g.thumbHeight / 4.0f;
    const float dy = g.role == highEnd ? fromEdge : height - fromEdge;
    float dx = 0.0f;
    if (withPull && track.width > 0.0f)
    {
        const float half = track.width / 2.0f;
        // p runs from 1 at the left end through 0 in the middle to -1 at the right end, so the
        // pull is inwards at both ends. A thumb 40 wide moves 6.6 pixels at the very end of its
        // track.
        const float p = (half + track.x - (r.x + r.width / 2.0f)) / half;
        dx = g.thumbWidth * p * maxEndPull;
    }
    return SkMatrix::Translate (dx, dy);
}

NXFRectangleCell::Value NXFSlider::getThumbRectangle() const noexcept
{
    return thumb;
}

Point<float> NXFSlider::ownThumbCentre() const
{
    // The pull is left out: the centre reported here is the one that stands for the value, and
    // mouseDown measures distances from it.
    const SkMatrix m = thumbTransform (geometry, thumb, static_cast<float> (getHeight()), false);
    const SkRect box = m.mapRect (toSkRect (thumb));
    return { box.centerX(), box.centerY() };
}

Point<float> NXFSlider::thumbCentre() const
{
    // Adding the slider's position gives the centre in the parent's coordinates, so the centres of
    // two sliders in one parent can be compared.
    return ownThumbCentre() + getPosition().toFloat();
}

// ---- thumb placement

NXFRectangleCell::Value NXFSlider::thumbTarget() const
{
    const Rect& track = geometry.track;
    // With a track from x 20, 200 wide, and a thumb 40 wide, 0.25 puts the left edge at 50 and the
    // centre at 70; reversed, they are at 150 and 170. On a vertical track 1 is at the top,
    // because y grows downwards.
    const float v = displayedValue.load();
    NXFRectangleCell::Value target { 0.0f, 0.0f, geometry.thumbWidth, geometry.thumbHeight };
    if (descriptor.horizontal)
    {
        const float shown = descriptor.reversed ? 1.0f - v : v;
        target.x = shown * track.width + track.x - geometry.thumbWidth / 2.0f;
        target.y = -geometry.thumbHeight / 2.0f;
    }
    else
    {
        target.y = (1.0f - v) * track.height + track.y - geometry.thumbHeight / 2.0f;
        target.x = -geometry.thumbWidth / 2.0f;
    }
    return target;
}

void NXFSlider::prepareFaceData()
{
    if (textDirty.exchange (false) || isEntryInProgress())
        painter->updateValueText (*this);
    auto& channel = painter->animators.at (0);
    // While the value channel runs the thumb eases along with it; once it is idle, a thumb that is
    // off its target is put there directly. The ring is updated last, since it copies the thumb's
    // final place.
    if (channel.running.load())
        placeThumb (true);
    else if (! (thumb == thumbTarget()))
        placeThumb (false);
    updateFocusRing();
}

bool NXFSlider::updatePainter (bool force)
{
    const auto update = publishToPainter (force);
    if (update.facePrepared)
        return true;
    // The easing leaves e^-5 of the distance when the value channel finishes:
    // once it is idle, a thumb short of its target is put on it.
    if ((! force && ! isShowing()) || thumb == thumbTarget())
        return update.published;
    // This move comes after publishing, so the scaffold is marked dirty here and true is returned
    // even if nothing was published.
    placeThumb (false);
    updateFocusRing();
    scaffold->dirty.store (true);
    return true;
}

void NXFSlider::placeThumb (bool easeIt)
{
    const NXFRectangleCell::Value target = thumbTarget();
    auto& channel = painter->animators.at (0);
    channel.setDuration (modifiersChangedInDrag ? dragMoveMs : moveMs);
    const bool easing = easeIt && channel.progress.load() < 1.0f;
    const float k = channel.coefficient.load();
    // k is the share of the distance still to go: from 100 to 200 with k at 0.5 gives 150, and
    // with k at 0 gives 200. The start is the thumb's present place, so a target that changes
    // midway causes no jump.
    const auto ease = [easing, k] (float now, float to) { return easing ? to + k * (now - to) : to; };

    NXFRectangleCell::Value next;
    next.width = ease (thumb.width, target.width);
    next.height = ease (thumb.height, target.height);
    if (descriptor.horizontal)
    {
        // The centre is eased rather than the edge, so a change of size does not push the thumb
        // along the track. Across the track it takes the target's centre at once.
        const float centre = ease (thumb.x + thumb.width / 2.0f, target.x + target.width / 2.0f);
        next.x = centre - next.width / 2.0f;
        next.y = target.y + target.height / 2.0f - next.height / 2.0f;
    }
    else
    {
        const float centre = ease (thumb.y + thumb.height / 2.0f, target.y + target.height / 2.0f);
        next.y = centre - next.height / 2.0f;
        next.x = target.x + target.width / 2.0f - next.width / 2.0f;
    }
    thumb = next;
    // thumb is the control's own copy; the painter sees a placement once it is in thumbCell, so
    // the exchange is completed before thumbMoved is called.
    NXFRectangleCell::Value expected = sliderPainter->thumbCell.load();
    while (! sliderPainter->thumbCell.exchangeIfEqual (expected, thumb))
    {
    }
    thumbMoved();
}

void NXFSlider::updateFocusRing()
{
    // The pull is included, as in paintFace, so the ring surrounds the thumb where it is drawn.
    const SkMatrix m = thumbTransform (geometry, thumb, static_cast<float> (getHeight()), true);
    const auto transform = juceOrder (m);
    const auto colour = accentRingColour (descriptor, painter->mover.staging.theme);
    const float radius = descriptor.cornerRadius;
    const auto& ring = *getFocusRingData();
    // The ring is edited when something differs from what it holds; testing visible as well lets
    // the first call through even if the numbers happen to match.
    if (ring.transform != transform || ring.x != thumb.x || ring.y != thumb.y || ring.width != thumb.width
        || ring.height != thumb.height || ring.cornerRadius != radius || ring.colour != colour || ! ring.visible)
    {
        const auto r = thumb;
        editFocusRing ([&] (Data& d) {
            d.transform = transform;
            d.x = r.x;
            d.y = r.y;
            d.width = r.width;
            d.height = r.height;
            d.cornerRadius = radius;
            d.colour = colour;
            d.visible = true;
        });
    }
}

// ---- hit testing

bool NXFSlider::hitTest (int x, int y)
{
    if (geometry.role == standalone)
        return NXFControl::hitTest (x, y);

    // The base refuses the excluded rectangles, and everything while clicks are ignored.
    if (! NXFControl::hitTest (x, y))
        return false;
    const auto fx = static_cast<float> (x), fy = static_cast<float> (y);

    const Rect& track = geometry.track;
    // The label band between the ends belongs to neither. With a track from y 0 to 80 the middle
    // is 40, so the low end takes y below 34.5 and the high end starts at 45.5; subtracting getY()
    // puts that line in the high end's own coordinates, 15.5 if it sits at y 30.
    const float middle = track.y + track.height / 2.0f;
    const float halfBand = rangeLabelBand / 2.0f;
    if (fx < 0.0f || fx >= static_cast<float> (getWidth()))
        return false;
    if (geometry.role == lowEnd)
        return fy >= 0.0f && fy < middle - halfBand;
    return fy >= middle + halfBand - static_cast<float> (getY()) && fy < static_cast<float> (getHeight());
}

bool NXFSlider::isInActiveArea (Point<float> position)
{
    // The point is taken back into the thumb's upright frame, so a tilted thumb can be tested as a
    // plain rounded rectangle. The pull is included because the press has to match the thumb as
    // drawn.
    const SkMatrix m = thumbTransform (geometry, thumb, static_cast<float> (getHeight()), true);
    SkMatrix inverse;
    if (! m.invert (&inverse))
        return false;
    const SkPoint p = inverse.mapXY (position.x, position.y);
    // The tolerance is in the slider's pixels; the transforms neither scale nor shear.
    return insideRoundedRectangle (toSkRect (thumb), descriptor.cornerRadius, activeAreaTolerance, p);
}

// ---- the mouse

void NXFSlider::mouseDown (const MouseEvent& event)
{
    // The press may come from another component, such as the range control, so its position is
    // first converted to this slider's coordinates.
    const MouseEvent e = event.getEventRelativeTo (this);
    if (handleMouseDown (e))
        return;
    anchorValue = displayedValue.load();
    const int mods = ControlInput::keyboardModifiers (e.mods);
    if (handleModifierClick (mods))
        return;

    const Point<int> click = e.getPosition();
    const auto anchorAt = [this] (Point<int> p) {
        anchorPoint = { p.x, p.y };
        anchorPointValid = true;
    };

    // A press on the band of a range control reaches both ends: each grabs.
    if (isInActiveArea (e.position) || (geometry.role != standalone && e.originalComponent != this))
    {
        // Grabbing the thumb leaves the value as it is. The anchor is the pointer, not the thumb's
        // centre, so an off-centre grab causes no jump when the drag starts.
        anchorAt (click);
        return;
    }

    if (! ControlInput::isCommandAlone (e.mods))
    {
        const float along = descriptor.horizontal ? e.position.x : e.position.y;
        // A press strictly inside a mark's zone goes to the mark's value, rounded to a step; the
        // zone's edges do not count. Command alone skips the marks, so a value close to one can
        // still be reached by a press.
        for (const ScaleMark& zone : descriptor.scaleMarks)
        {
            if (zone.fromPixels < along && along < zone.toPixels)
            {
                const float v = toNormalised (index, ControlSteps::quantiseToStep (index, 0, zone.value));
                setParameterValue (v);
                anchorValue = v;
                anchorAt (click);
                return;
            }
        }
    }

    // A press elsewhere is treated as a drag from the thumb's centre to the pointer, in the speed
    // mode of the held modifiers. With the centre at 70 and a press at 120 the distance is 50; the
    // anchor then moves to 120, so the drag that follows does not count those pixels again.
    const Point<float> centre = ownThumbCentre();
    const Point<int> thumbPoint = descriptor.horizontal ? Point<int> (static_cast<int> (centre.x), 0)
                                                        : Point<int> (0, static_cast<int> (centre.y));
    anchorAt (thumbPoint);
    const bool differs = descriptor.horizontal ? click.x != thumbPoint.x : click.y != thumbPoint.y;
    if (differs)
    {
        const int mode = ControlInput::speedMode (e.mods, coarse.load());
        anchorValue = valueForDrag (mode, anchorValue, (click - thumbPoint).toFloat());
        anchorAt (click);
    }
}

void NXFSlider::mouseDrag (const MouseEvent& event)
{
    const MouseEvent e = event.getEventRelativeTo (this);
    // A change of Shift or Command continues from the shown value where the
    // pointer is now, so the value does not jump.
    if (reanchorDrag (ControlInput::keyboardModifiers (e.mods), e.mouseWasDraggedSinceMouseDown(), e.position))
        return;
    if (! anchorPointValid)
        return;

    const int mode = ControlInput::speedMode (e.mods, coarse.load());
    // In these modes the anchor stays put and each event measures the whole distance from it. The
    // fine mode instead moves the anchor after a change.
    if (mode != ControlSteps::fine)
    {
        valueForDrag (mode, anchorValue, (e.getPosition() - Point<int> (anchorPoint[0], anchorPoint[1])).toFloat());
        return;
    }
    dragInFineSteps (e.getPosition());
}

void NXFSlider::dragInFineSteps (Point<int> pointer)
{
    // Right and up count as positive; the vertical difference is turned round because y grows
    // downwards.
    const int d = descriptor.horizontal ? pointer.x - anchorPoint[0] : anchorPoint[1] - pointer.y;
    if (d == 0)
        return;
    const bool up = d > 0;
    const float p = ControlSteps::quantiseToStep (index, 0, fromNormalised (index, anchorValue));
    const StepRatio s = ControlSteps::fineStepToward (index, up, p);
    const float step = static_cast<float> (s.numerator) / static_cast<float> (s.denominator) * (up ? 1.0f : -1.0f);
    const float trackLength = descriptor.horizontal ? geometry.track.width : geometry.track.height;
    const float stepPixels = std::abs (toNormalised (index, p + step) - anchorValue) * trackLength;
    // One step takes twice its own length on the track, and at least one pixel. If a step is 2
    // pixels long, 10 pixels give round (10 / 4) = 3 steps, and 1 pixel gives none; the anchor
    // then stays where it is, so slow movement adds up over several events.
    const auto steps = static_cast<long> (std::round (static_cast<float> (d) / std::max (2.0f * stepPixels, 1.0f)));
    if (steps == 0)
        return;

    // Step by step: the fine step changes size across decades.
    float value = p;
    for (long i = 0; i < std::labs (steps); ++i)
    {
        const StepRatio next = ControlSteps::fineStepToward (index, up, value);
        const float size = static_cast<float> (next.numerator) / static_cast<float> (next.denominator);
        const float moved = ControlSteps::quantiseToStep (index, 0, value + (up ? size : -size));
        // Once rounding returns the value it started from, further steps would do the same, so the
        // loop ends early.
        if (moved == value)
            break;
        value = moved;
    }
    if (value == p)
        return;
    const float v = toNormalised (index, ControlSteps::quantiseToStep (index, 0, value));
    setParameterValue (v);
    // Value and point move together; moving just one would count the same pixels twice or lose the
    // change.
    anchorValue = v;
    anchorPoint = { pointer.x, pointer.y };
    anchorPointValid = true;
}

// ---- the painter

NXFSlider::ControlPainter::ControlPainter (NXFControl& control, std::size_t channelCount, const ParameterDescriptor& d,
                                           float value, const Geometry& g)
    : Painter (control, channelCount, d, value), geometry (&g)
{
}

void NXFSlider::ControlPainter::paintFace (SkCanvas* canvas, const Data& data)
{
    const NXFRectangleCell::Value r = thumbCell.load();
    const SkRect rect = toSkRect (r);
    const SkRRect rounded = SkRRect::MakeRectXY (rect, descriptor->cornerRadius, descriptor->cornerRadius);
    // A low end's thumb is placed from the bottom edge, so the height has to be known before the
    // transform is built.
    const float height = scaffold != nullptr && scaffold->bounds[3] > 0 ? static_cast<float> (scaffold->bounds[3])
                                                                         : componentHeight.load();

    canvas->save();
    // Shadow, face and text are all drawn under this transform, so the text tilts with the thumb.
    canvas->concat (thumbTransform (*geometry, r, height, true));

    SkPaint shadow;
    shadow.setAntiAlias (true);
    shadow.setColor (shadowColour);
    shadow.setMaskFilter (SkMaskFilter::MakeBlur (kNormal_SkBlurStyle, SkBlurMask::ConvertRadiusToSigma (shadowRadius), true));
    canvas->drawRRect (rounded, shadow);

    SkPaint face;
    face.setAntiAlias (true);
    face.setColor (accentArgb (*descriptor, data.theme));
    canvas->drawRRect (rounded, face);

    if (data.text != nullptr)
    {
        const TextLine& line = data.text->lines[0];
        float left = 0.0f, right = 0.0f;
        for (std::size_t i = 0; i < line.runs.size(); ++i)
        {
            const SkRect& b = line.runs[i].bounds;
            // The first run sets both limits, so the initial zeros cannot widen the extent of text
            // that starts elsewhere. A line without runs has width 0 and takes the plain branch
            // below.
            left = i == 0 ? b.fLeft : std::min (left, b.fLeft);
            right = i == 0 ? b.fRight : std::max (right, b.fRight);
        }
        const float width = right - left;
        // Text wider than the thumb is clipped to the rounded shape and moved left by half the
        // excess: 5 pixels for text 50 wide in a thumb 40 wide. The clip is set before the shift,
        // so it stays on the thumb.
        if (width > r.width)
        {
            canvas->save();
            canvas->clipRRect (rounded, SkClipOp::kIntersect, true);
            canvas->translate (-(width - r.width) / 2.0f, 0.0f);
            drawLine (line, canvas, { r.x, r.y }, r.width, r.height, 1.0f);
            canvas->restore();
        }
        else
        {
            drawLine (line, canvas, { r.x, r.y }, r.width, r.height, 1.0f);
        }
    }
    canvas->restore();
}
} // namespace juce
