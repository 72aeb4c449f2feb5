/*
 * Builds rounded rectangles and keeps their radii valid. The setters that take a rectangle lead to
 * setRectRadii, where edges are sorted, unusable radii squared off and crowded ones scaled down;
 * inset goes the same way once its edges prove finite. The tests and the comparison can therefore
 * work on cleaned values.
 */
#include "SkRRect.h"

#include <algorithm>
#include <cmath>
#include <iterator>

SkRRect SkRRect::MakeRect (const SkRect& r) noexcept
{
    SkRRect rr;
    rr.setRect (r);
    return rr;
}

SkRRect SkRRect::MakeRectXY (const SkRect& r, SkScalar xRadius, SkScalar yRadius) noexcept
{
    SkRRect rr;
    rr.setRectXY (r, xRadius, yRadius);
    return rr;
}

void SkRRect::setEmpty() noexcept { *this = {}; }

void SkRRect::setRect (const SkRect& r) noexcept
{
    const SkVector square[4] {};
    setRectRadii (r, square);
}

void SkRRect::setRectXY (const SkRect& r, SkScalar xRadius, SkScalar yRadius) noexcept
{
    const SkVector radii[4] = { { xRadius, yRadius }, { xRadius, yRadius }, { xRadius, yRadius }, { xRadius, yRadius } };
    setRectRadii (r, radii);
}

void SkRRect::setRectRadii (const SkRect& r, const SkVector radii[4]) noexcept
{
    // Clearing first means that a non-finite rectangle leaves an empty result, not the old shape.
    setEmpty();
    if (! r.isFinite())
        return;
    bounds = r.makeSorted();

    for (int i = 0; i < 4; ++i)
    {
        SkVector v = radii[i];
        if (! (std::isfinite (v.fX) && std::isfinite (v.fY) && v.fX > 0.0f && v.fY > 0.0f))
            v = {};
        cornerRadii[i] = v;
    }

    // Radii that meet along a side share that side: scale every radius by the
    // tightest side's ratio, so the corner curves keep their proportions.
    const double w = bounds.width(), h = bounds.height();
    // For a width of 100 with upper radii 80 and 120 the ratio is 100 / 200 = 0.5; every corner is
    // halved, and 40 + 60 just fills the side.
    double scale = 1.0;
    const auto fit = [&scale] (double side, double a, double b) {
        if (a + b > side)
            scale = std::min (scale, side / (a + b));
    };
    fit (w, cornerRadii[kUpperLeft_Corner].fX, cornerRadii[kUpperRight_Corner].fX);
    fit (w, cornerRadii[kLowerLeft_Corner].fX, cornerRadii[kLowerRight_Corner].fX);
    fit (h, cornerRadii[kUpperLeft_Corner].fY, cornerRadii[kLowerLeft_Corner].fY);
    fit (h, cornerRadii[kUpperRight_Corner].fY, cornerRadii[kLowerRight_Corner].fY);
    if (scale < 1.0)
        for (SkVector& v : cornerRadii)
        {
            v.fX = static_cast<SkScalar> (v.fX * scale);
            v.fY = static_cast<SkScalar> (v.fY * scale);
            // Scaling can underflow a tiny radius to zero. Squaring the corner on both axes lets
            // isRect look at fX alone.
            if (v.fX <= 0.0f || v.fY <= 0.0f)
                v = {};
        }
}

void SkRRect::inset (SkScalar dx, SkScalar dy, SkRRect* dst) const noexcept
{
    SkRect r = bounds.makeInset (dx, dy);
    if (! r.isFinite())
    {
        dst->setEmpty();
        return;
    }
    // Crossed edges must collapse before setRectRadii, whose sort would turn them into a real
    // rectangle again: 0..10 inset by 8 gives 8..2, which becomes 5..5.
    if (r.fLeft > r.fRight)
        r.fLeft = r.fRight = bounds.centerX();
    if (r.fTop > r.fBottom)
        r.fTop = r.fBottom = bounds.centerY();

    // A local copy is needed because dst may be this, and setRectRadii clears its target before it
    // reads the radii.
    SkVector radii[4];
    for (int i = 0; i < 4; ++i)
    {
        radii[i] = cornerRadii[i];
        if (radii[i].fX != 0.0f)
            radii[i].fX -= dx;
        if (radii[i].fY != 0.0f)
            radii[i].fY -= dy;
    }
    dst->setRectRadii (r, radii);
}

bool SkRRect::isRect() const noexcept
{
    return ! isEmpty() && std::all_of (std::begin (cornerRadii), std::end (cornerRadii), [] (SkVector v) { return v.fX == 0.0f; });
}

bool operator== (const SkRRect& a, const SkRRect& b) noexcept
{
    return a.bounds == b.bounds && std::equal (std::begin (a.cornerRadii), std::end (a.cornerRadii), std::begin (b.cornerRadii));
}
