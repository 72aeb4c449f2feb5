#pragma once

/** Axis-aligned rectangles by their edges: `SkRect` in local float
    coordinates, `SkIRect` in whole device pixels. A rectangle is empty when its
    right is not beyond its left or its bottom not below its top; `sort` puts
    reversed edges in order. */

#include "SkPoint.h"
#include "SkSize.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

struct SkIRect
{
    std::int32_t fLeft = 0;
    std::int32_t fTop = 0;
    std::int32_t fRight = 0;
    std::int32_t fBottom = 0;

    static constexpr SkIRect MakeLTRB (std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) noexcept { return { l, t, r, b }; }
    static constexpr SkIRect MakeXYWH (std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) noexcept { return { x, y, x + w, y + h }; }
    static constexpr SkIRect MakeWH (std::int32_t w, std::int32_t h) noexcept { return { 0, 0, w, h }; }
    static constexpr SkIRect MakeSize (SkISize s) noexcept { return { 0, 0, s.fWidth, s.fHeight }; }

    constexpr std::int32_t x() const noexcept { return fLeft; }
    constexpr std::int32_t y() const noexcept { return fTop; }
    constexpr std::int32_t width() const noexcept { return fRight - fLeft; }
    constexpr std::int32_t height() const noexcept { return fBottom - fTop; }
    constexpr bool isEmpty() const noexcept { return fRight <= fLeft || fBottom <= fTop; }

    /** Shrinks this to the overlap with r; false (and unchanged) when they do not overlap. */
    bool intersect (const SkIRect& r) noexcept
    {
        const SkIRect overlap { std::max (fLeft, r.fLeft), std::max (fTop, r.fTop), std::min (fRight, r.fRight), std::min (fBottom, r.fBottom) };
        if (overlap.isEmpty())
            return false;
        *this = overlap;
        return true;
    }

    friend constexpr bool operator== (const SkIRect& a, const SkIRect& b) noexcept
    {
        return a.fLeft == b.fLeft && a.fTop == b.fTop && a.fRight == b.fRight && a.fBottom == b.fBottom;
    }
};

struct SkRect
{
    SkScalar fLeft = 0.0f;
    SkScalar fTop = 0.0f;
    SkScalar fRight = 0.0f;
    SkScalar fBottom = 0.0f;

    static constexpr SkRect MakeEmpty() noexcept { return {}; }
    static constexpr SkRect MakeLTRB (SkScalar l, SkScalar t, SkScalar r, SkScalar b) noexcept { return { l, t, r, b }; }
    static constexpr SkRect MakeXYWH (SkScalar x, SkScalar y, SkScalar w, SkScalar h) noexcept { return { x, y, x + w, y + h }; }
    static constexpr SkRect MakeWH (SkScalar w, SkScalar h) noexcept { return { 0.0f, 0.0f, w, h }; }
    static constexpr SkRect Make (const SkIRect& r) noexcept
    {
        return { static_cast<SkScalar> (r.fLeft), static_cast<SkScalar> (r.fTop), static_cast<SkScalar> (r.fRight), static_cast<SkScalar> (r.fBottom) };
    }

    void setLTRB (SkScalar l, SkScalar t, SkScalar r, SkScalar b) noexcept { *this = { l, t, r, b }; }
    void setXYWH (SkScalar x, SkScalar y, SkScalar w, SkScalar h) noexcept { *this = MakeXYWH (x, y, w, h); }
    void setEmpty() noexcept { *this = {}; }

    constexpr SkScalar x() const noexcept { return fLeft; }
    constexpr SkScalar y() const noexcept { return fTop; }
    constexpr SkScalar left() const noexcept { return fLeft; }
    constexpr SkScalar top() const noexcept { return fTop; }
    constexpr SkScalar right() const noexcept { return fRight; }
    constexpr SkScalar bottom() const noexcept { return fBottom; }
    constexpr SkScalar width() const noexcept { return fRight - fLeft; }
    constexpr SkScalar height() const noexcept { return fBottom - fTop; }
    constexpr SkScalar centerX() const noexcept { return 0.5f * (fLeft + fRight); }
    constexpr SkScalar centerY() const noexcept { return 0.5f * (fTop + fBottom); }

    /** True when the edges are not in order or the area is zero; NaN edges count as empty. */
    constexpr bool isEmpty() const noexcept { return ! (fLeft < fRight && fTop < fBottom); }
    bool isFinite() const noexcept { return std::isfinite (fLeft) && std::isfinite (fTop) && std::isfinite (fRight) && std::isfinite (fBottom); }
    bool isSorted() const noexcept { return fLeft <= fRight && fTop <= fBottom; }

    void sort() noexcept
    {
        if (fLeft > fRight)
            std::swap (fLeft, fRight);
        if (fTop > fBottom)
            std::swap (fTop, fBottom);
    }

    SkRect makeSorted() const noexcept
    {
        SkRect r = *this;
        r.sort();
        return r;
    }

    void offset (SkScalar dx, SkScalar dy) noexcept { fLeft += dx, fTop += dy, fRight += dx, fBottom += dy; }
    SkRect makeOffset (SkScalar dx, SkScalar dy) const noexcept { return { fLeft + dx, fTop + dy, fRight + dx, fBottom + dy }; }

    /** Moves every edge inwards by (dx, dy); negative values grow the rectangle. */
    void inset (SkScalar dx, SkScalar dy) noexcept { fLeft += dx, fTop += dy, fRight -= dx, fBottom -= dy; }
    void outset (SkScalar dx, SkScalar dy) noexcept { inset (-dx, -dy); }
    SkRect makeInset (SkScalar dx, SkScalar dy) const noexcept { return { fLeft + dx, fTop + dy, fRight - dx, fBottom - dy }; }
    SkRect makeOutset (SkScalar dx, SkScalar dy) const noexcept { return makeInset (-dx, -dy); }

    /** Grows this to hold r too; an empty r changes nothing, an empty this becomes r. */
    void join (const SkRect& r) noexcept
    {
        if (r.isEmpty())
            return;
        if (isEmpty())
        {
            *this = r;
            return;
        }
        fLeft = std::min (fLeft, r.fLeft), fTop = std::min (fTop, r.fTop);
        fRight = std::max (fRight, r.fRight), fBottom = std::max (fBottom, r.fBottom);
    }

    /** Shrinks this to the overlap with r; false (and unchanged) when they do not overlap. */
    bool intersect (const SkRect& r) noexcept
    {
        const SkRect overlap { std::max (fLeft, r.fLeft), std::max (fTop, r.fTop), std::min (fRight, r.fRight), std::min (fBottom, r.fBottom) };
        if (overlap.isEmpty())
            return false;
        *this = overlap;
        return true;
    }

    /** Half-open: the left and top edges are inside, the right and bottom ones not. */
    constexpr bool contains (SkScalar x, SkScalar y) const noexcept { return x >= fLeft && x < fRight && y >= fTop && y < fBottom; }

    /** The smallest rectangle holding the points; empty when there are none. */
    void setBounds (const SkPoint pts[], int count) noexcept
    {
        setEmpty();
        if (count <= 0)
            return;
        SkRect r { pts[0].fX, pts[0].fY, pts[0].fX, pts[0].fY };
        for (int i = 1; i < count; ++i)
        {
            r.fLeft = std::min (r.fLeft, pts[i].fX), r.fTop = std::min (r.fTop, pts[i].fY);
            r.fRight = std::max (r.fRight, pts[i].fX), r.fBottom = std::max (r.fBottom, pts[i].fY);
        }
        *this = r;
    }

    /** The whole pixels touched by the rectangle (edges rounded outwards),
        each edge held within ±2^30 so that far-away or NaN edges stay usable. */
    SkIRect roundOut() const noexcept
    {
        const auto edge = [] (double v) {
            constexpr double limit = 1073741824.0;
            return static_cast<std::int32_t> (v > -limit ? (v < limit ? v : limit) : -limit);
        };
        return { edge (std::floor (fLeft)), edge (std::floor (fTop)), edge (std::ceil (fRight)), edge (std::ceil (fBottom)) };
    }

    friend constexpr bool operator== (const SkRect& a, const SkRect& b) noexcept
    {
        return a.fLeft == b.fLeft && a.fTop == b.fTop && a.fRight == b.fRight && a.fBottom == b.fBottom;
    }
    friend constexpr bool operator!= (const SkRect& a, const SkRect& b) noexcept { return ! (a == b); }
};
