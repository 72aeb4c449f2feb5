/*
 * Carries the focused widget's ring from the message thread to the render thread and draws it
 * there. handOff stores the widget's Data in `current` and moves this component over the widget;
 * updatePainter then decides whether the layer needs painting, and has to run after handOff to see
 * its `changed` flag in the same tick. On the render thread synchroniseFrame copies the Data into
 * the painter, which paint then reads without touching the widget.
 */
#include "ui/render/NXFFocusRingParent.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkDashPathEffect.h"
#include "platform/skia/SkMatrix.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkPathMeasure.h"
#include "platform/skia/SkRRect.h"
#include "platform/skia/SkRect.h"

#include <algorithm>
#include <cmath>

namespace juce
{
NXFFocusRingParent::Painter::Painter (NXFFocusRingParent& owner) : PainterBase (owner, 0) {}

NXFFocusRingParent::Painter::~Painter() = default;

SkPath NXFFocusRingParent::Painter::makeRingPath (const NXFFocusRing::Data& ring)
{
    const float x = ring.x, y = ring.y, w = ring.width, h = ring.height, r = ring.cornerRadius, o = ring.outset;
    SkPath path;
    switch (ring.shape)
    {
        case 0:
        {
            auto rect = SkRRect::MakeRectXY (SkRect::MakeLTRB (x, y, x + w, y + h), r, r);
            // A negative inset grows the rectangle by the outset on every side, and Skia grows
            // non-zero radii with it: radius 4 with outset 3 becomes 7, while square corners stay
            // square.
            rect.inset (-o, -o);
            path.addRRect (rect, SkPathDirection::kCW);
            break;
        }
        case 2:
            // An open outline: the left ends stay at x without the outset, and the corner radius
            // is not enlarged by it. Conic weight 0.5 gives corners slightly flatter than a
            // circular arc, which would need about 0.707.
            path.moveTo (x, y - o);
            path.lineTo (x + w + o - r, y - o);
            path.conicTo (x + w + o, y - o, x + w + o, y - o + r, 0.5f);
            path.lineTo (x + w + o, y + h + o - r);
            path.conicTo (x + w + o, y + h + o, x + w + o - r, y + h + o, 0.5f);
            path.lineTo (x, y + h + o);
            break;
        case 3:
            // Two separate contours, the lower one running right to left and 2 further out than
            // the outset.
            path.moveTo (x, y - o);
            path.lineTo (x + w + o, y - o);
            path.moveTo (x + w + o, y + h + o + 2.0f);
            path.lineTo (x, y + h + o + 2.0f);
            break;
        default:
        {
            // The line runs diagonally from the rectangle's top left to its bottom right; outset
            // and radius play no part.
            const SkPoint points[] = { { x, y }, { x + w, y + h } };
            path.addPoly (points, 2, false);
            break;
        }
    }
    return path;
}

NXFFocusRingParent::Painter::Dashes NXFFocusRingParent::Painter::fitDashes (float length, float dashOn, float dashOff, float phase)
{
    const float period = dashOn + dashOff;
    // Length 100 with dashes 4 on and 3 off gives 100 / 7 = 14.29, so 14 periods; k is then 100 /
    // 98 = 1.02 and the intervals become about 4.08 and 3.06. On a closed ring the last gap
    // therefore meets the first dash without a broken piece.
    const float count = std::round (length / period);
    // Written as a negation so that a NaN count is refused as well; an infinite count comes from a
    // period of zero.
    if (! (count >= 1.0f) || ! std::isfinite (count))
        return {}; // shorter than half a period (or no usable period): stroked without dashes

    const float k = length / (count * period);
    Dashes dashes;
    dashes.on = dashOn * k;
    dashes.off = dashOff * k;
    dashes.phase = (dashes.on + dashes.off) * phase;
    dashes.valid = std::isfinite (dashes.on) && std::isfinite (dashes.off) && std::isfinite (dashes.phase);
    return dashes;
}

void NXFFocusRingParent::Painter::paint (SkCanvas* canvas)
{
    if (! data.visible)
        return;

    canvas->save();
    // The component starts `margin` pixels left of and above the widget, so this shift makes the
    // ring's owner coordinates fit again.
    canvas->translate (float (margin), float (margin));
    // fmod keeps the sign of the dividend, so the phase runs from 0 down towards -1 and wraps. The
    // dash pattern repeats after one period, so the wrap does not show. A hidden ring returns
    // earlier and leaves the phase where it was.
    phase = std::fmod (phase - 1.0f / 90.0f, 1.0f);

    SkPaint paint;
    paint.setAntiAlias (true);
    paint.setStroke (true);
    paint.setColor4f ({ data.colour[0], data.colour[1], data.colour[2], data.colour[3] * 0.65f });
    paint.setStrokeWidth (data.strokeWidth);

    const auto path = makeRingPath (data);
    // getLength measures the first contour only. That is enough for shape 3 too, because both of
    // its lines are w + outset long.
    const SkPathMeasure measure (path, false, 1.0f);
    const auto dashes = fitDashes (measure.getLength(), data.dashOn, data.dashOff, phase);
    if (dashes.valid)
    {
        const SkScalar intervals[] = { dashes.on, dashes.off };
        paint.setPathEffect (SkDashPathEffect::Make (intervals, 2, dashes.phase));
    }

    // Applied inside the margin shift, so the transform works in owner coordinates. The dashes
    // were fitted to the untransformed path and are scaled together with it.
    const auto& t = data.transform;
    canvas->concat (SkMatrix::MakeAll (t[0], t[1], t[2], t[3], t[4], t[5], 0.0f, 0.0f, 1.0f));
    canvas->drawPath (path, paint);
    canvas->restore();
}

NXFFocusRingParent::NXFFocusRingParent()
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
    setOpaque (false);
    painter = std::make_shared<Painter> (*this);
    setPainter (painter);
}

NXFFocusRingParent::~NXFFocusRingParent() = default;

std::shared_ptr<const NXFFocusRing::Data> NXFFocusRingParent::handOff (Component* focused)
{
    auto* ringWidget = dynamic_cast<NXFFocusRing*> (focused);
    auto data = ringWidget != nullptr ? ringWidget->getFocusRingData() : nullptr;
    // Compares pointers, not fields: each edit publishes a new object, so a different pointer
    // means a new ring or a new focus.
    const auto previous = std::atomic_exchange (&current, data);
    if (previous != data)
    {
        changed = true;
        auto* area = getParentComponent();
        auto* ownerParent = focused != nullptr ? focused->getParentComponent() : nullptr;
        if (ringWidget != nullptr && area != nullptr)
        {
            // The widget's bounds are relative to its own parent and are converted to this
            // component's parent first. A 100 × 30 widget at (50, 40) there gives (42, 32) and 116
            // × 46.
            const auto b = area->getLocalArea (ownerParent, focused->getBounds());
            setBounds (b.getX() - margin, b.getY() - margin, std::max (b.getWidth() + 2 * margin, 0),
                       std::max (b.getHeight() + 2 * margin, 0));
        }
    }
    return data;
}

bool NXFFocusRingParent::updatePainter (bool force)
{
    // `changed` allows one more update after the focus has left a ring widget, which is what
    // clears the old ring; after that, an unforced call returns false.
    const auto focusedRing = std::atomic_load (&current);
    if (focusedRing == nullptr && ! changed && ! force)
        return false;

    scaffold->dirty.exchange (true);
    changed = false;
    return true;
}

void NXFFocusRingParent::synchroniseFrame (const std::shared_ptr<const NXFFocusRing::Data>& handedToThisFrame)
{
    const auto focusedRing = std::atomic_load (&current);
    // If `current` has moved on since the frame was prepared, the ring is hidden for that frame
    // instead of being drawn with bounds meant for other Data. `wanted` refers into the object
    // that `focusedRing` keeps alive, so the local pointer has to stay.
    const auto& wanted = (focusedRing == nullptr || focusedRing != handedToThisFrame) ? NXFFocusRing::hiddenData() : *focusedRing;
    // Compared by value, so newly published Data with the same fields causes no repaint here.
    if (wanted == shown)
        return;

    painter->data = wanted;
    shown = wanted;
    scaffold->dirty.exchange (true);
}
} // namespace juce
