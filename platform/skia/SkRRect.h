#pragma once

/** A rectangle with an elliptical corner at each of its four corners, each
    corner given by its x and y radii. Radii are kept valid: a corner with one
    radius of zero (or a negative or non-finite one) is square, and radii that
    would overlap along a side are scaled down together until they fit. */

#include "SkRect.h"

class SkRRect
{
public:
    enum Corner
    {
        kUpperLeft_Corner = 0,
        kUpperRight_Corner = 1,
        kLowerRight_Corner = 2,
        kLowerLeft_Corner = 3,
    };

    SkRRect() noexcept = default;

    static SkRRect MakeEmpty() noexcept { return {}; }
    static SkRRect MakeRect (const SkRect& r) noexcept;
    static SkRRect MakeRectXY (const SkRect& r, SkScalar xRadius, SkScalar yRadius) noexcept;

    void setEmpty() noexcept;
    void setRect (const SkRect& r) noexcept;
    /** The same radii at all four corners. */
    void setRectXY (const SkRect& r, SkScalar xRadius, SkScalar yRadius) noexcept;
    /** radii in the order of Corner. */
    void setRectRadii (const SkRect& r, const SkVector radii[4]) noexcept;

    /** Moves the edges inwards by (dx, dy) into dst (which may be this); the
        radii that are not zero shrink by the same amounts (negative values grow
        the rectangle and those radii; square corners stay square). Inset past
        its size, the result is an empty rectangle at the centre. */
    void inset (SkScalar dx, SkScalar dy, SkRRect* dst) const noexcept;
    void inset (SkScalar dx, SkScalar dy) noexcept { inset (dx, dy, this); }
    void outset (SkScalar dx, SkScalar dy, SkRRect* dst) const noexcept { inset (-dx, -dy, dst); }
    void outset (SkScalar dx, SkScalar dy) noexcept { inset (-dx, -dy, this); }
    void offset (SkScalar dx, SkScalar dy) noexcept { bounds.offset (dx, dy); }

    const SkRect& rect() const noexcept { return bounds; }
    const SkRect& getBounds() const noexcept { return bounds; }
    SkVector radii (Corner corner) const noexcept { return cornerRadii[corner]; }
    /** The upper-left radii, which are every corner's when all four agree. */
    SkVector getSimpleRadii() const noexcept { return cornerRadii[kUpperLeft_Corner]; }
    bool isEmpty() const noexcept { return bounds.isEmpty(); }
    /** True when every corner is square (and the rectangle not empty). */
    bool isRect() const noexcept;

    friend bool operator== (const SkRRect& a, const SkRRect& b) noexcept;
    friend bool operator!= (const SkRRect& a, const SkRRect& b) noexcept { return ! (a == b); }

private:
    SkRect bounds;
    SkVector cornerRadii[4];
};
