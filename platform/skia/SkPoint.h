/*
 * Holds a pair of scalars by value, with component-wise arithmetic that returns new pairs and
 * lengths taken through std::hypot; SkVector is the same type under another name, so the compiler
 * does not tell points from vectors.
 */
#pragma once

/** A point or vector in local (caller) coordinates. */

#include "SkTypes.h"

#include <cmath>

struct SkPoint
{
    SkScalar fX = 0.0f;
    SkScalar fY = 0.0f;

    static constexpr SkPoint Make (SkScalar x, SkScalar y) noexcept { return { x, y }; }

    constexpr SkScalar x() const noexcept { return fX; }
    constexpr SkScalar y() const noexcept { return fY; }
    void set (SkScalar x, SkScalar y) noexcept { fX = x, fY = y; }
    void offset (SkScalar dx, SkScalar dy) noexcept { fX += dx, fY += dy; }

    /* std::hypot avoids the overflow that squaring large components could cause; (3, 4) gives 5. */
    SkScalar length() const noexcept { return std::hypot (fX, fY); }
    static SkScalar Distance (SkPoint a, SkPoint b) noexcept { return std::hypot (b.fX - a.fX, b.fY - a.fY); }
    bool isFinite() const noexcept { return std::isfinite (fX) && std::isfinite (fY); }

    friend constexpr SkPoint operator+ (SkPoint a, SkPoint b) noexcept { return { a.fX + b.fX, a.fY + b.fY }; }
    friend constexpr SkPoint operator- (SkPoint a, SkPoint b) noexcept { return { a.fX - b.fX, a.fY - b.fY }; }
    friend constexpr SkPoint operator* (SkPoint a, SkScalar s) noexcept { return { a.fX * s, a.fY * s }; }
    /* Exact, with no tolerance: a NaN component makes a point unequal even to itself, while 0 and
       -0 compare equal. */
    friend constexpr bool operator== (SkPoint a, SkPoint b) noexcept { return a.fX == b.fX && a.fY == b.fY; }
    friend constexpr bool operator!= (SkPoint a, SkPoint b) noexcept { return ! (a == b); }
};

using SkVector = SkPoint;
