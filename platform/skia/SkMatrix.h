#pragma once

/** A 3 × 3 transform of points in the order the callers index it:
    [scaleX skewX transX / skewY scaleY transY / persp0 persp1 persp2], so a
    point (x, y) maps to (scaleX·x + skewX·y + transX, skewY·x + scaleY·y +
    transY), divided by persp0·x + persp1·y + persp2 when the last row is not
    (0, 0, 1). The drawing layer draws with affine matrices; callers only give
    it matrices whose last row is (0, 0, 1).

    "pre" operations apply the new transform before this one (to local
    coordinates, as SkCanvas::concat does); "post" operations apply it after. */

#include "SkPoint.h"
#include "SkRect.h"

class SkMatrix
{
public:
    enum : int
    {
        kMScaleX = 0,
        kMSkewX = 1,
        kMTransX = 2,
        kMSkewY = 3,
        kMScaleY = 4,
        kMTransY = 5,
        kMPersp0 = 6,
        kMPersp1 = 7,
        kMPersp2 = 8,
    };

    constexpr SkMatrix() noexcept = default;

    static const SkMatrix& I() noexcept;
    static SkMatrix Translate (SkScalar dx, SkScalar dy) noexcept;
    static SkMatrix Scale (SkScalar sx, SkScalar sy) noexcept;
    static SkMatrix RotateDeg (SkScalar degrees) noexcept;
    static SkMatrix RotateDeg (SkScalar degrees, SkPoint pivot) noexcept;
    static SkMatrix RotateRad (SkScalar radians) noexcept;
    static SkMatrix MakeAll (SkScalar scaleX, SkScalar skewX, SkScalar transX,
                             SkScalar skewY, SkScalar scaleY, SkScalar transY,
                             SkScalar persp0, SkScalar persp1, SkScalar persp2) noexcept;
    /** a × b: maps a point through b first, then a. */
    static SkMatrix Concat (const SkMatrix& a, const SkMatrix& b) noexcept;

    SkMatrix& setAll (SkScalar scaleX, SkScalar skewX, SkScalar transX,
                      SkScalar skewY, SkScalar scaleY, SkScalar transY,
                      SkScalar persp0, SkScalar persp1, SkScalar persp2) noexcept;
    SkMatrix& setIdentity() noexcept;
    SkMatrix& reset() noexcept { return setIdentity(); }
    SkMatrix& setTranslate (SkScalar dx, SkScalar dy) noexcept;
    SkMatrix& setScale (SkScalar sx, SkScalar sy) noexcept;
    SkMatrix& setScale (SkScalar sx, SkScalar sy, SkScalar px, SkScalar py) noexcept;
    /** Clockwise on screen (y down) for positive degrees; sines and cosines
        within 2^-20 of zero become zero, so quarter turns are exact. */
    SkMatrix& setRotate (SkScalar degrees) noexcept;
    SkMatrix& setRotate (SkScalar degrees, SkScalar px, SkScalar py) noexcept;
    SkMatrix& set (int index, SkScalar value) noexcept;

    SkMatrix& preTranslate (SkScalar dx, SkScalar dy) noexcept;
    SkMatrix& preScale (SkScalar sx, SkScalar sy) noexcept;
    SkMatrix& preRotate (SkScalar degrees) noexcept;
    SkMatrix& preConcat (const SkMatrix& other) noexcept;
    SkMatrix& postTranslate (SkScalar dx, SkScalar dy) noexcept;
    SkMatrix& postScale (SkScalar sx, SkScalar sy) noexcept;
    SkMatrix& postConcat (const SkMatrix& other) noexcept;

    SkScalar get (int index) const noexcept { return values[index]; }
    SkScalar operator[] (int index) const noexcept { return values[index]; }
    SkScalar getScaleX() const noexcept { return values[kMScaleX]; }
    SkScalar getScaleY() const noexcept { return values[kMScaleY]; }
    SkScalar getSkewX() const noexcept { return values[kMSkewX]; }
    SkScalar getSkewY() const noexcept { return values[kMSkewY]; }
    SkScalar getTranslateX() const noexcept { return values[kMTransX]; }
    SkScalar getTranslateY() const noexcept { return values[kMTransY]; }

    bool isIdentity() const noexcept;
    bool isFinite() const noexcept;
    bool hasPerspective() const noexcept;

    /** The inverse into `inverse` (which may be null to only ask); false, and
        `inverse` untouched, when the matrix is singular or not finite. */
    bool invert (SkMatrix* inverse) const noexcept;

    SkPoint mapXY (SkScalar x, SkScalar y) const noexcept;
    SkPoint mapPoint (SkPoint p) const noexcept { return mapXY (p.fX, p.fY); }
    /** Maps a direction: the linear part only, no translation. */
    SkVector mapVector (SkScalar dx, SkScalar dy) const noexcept;
    /** dst may be src. */
    void mapPoints (SkPoint dst[], const SkPoint src[], int count) const noexcept;
    /** The bounds of the mapped corners of r. */
    SkRect mapRect (const SkRect& r) const noexcept;

    friend bool operator== (const SkMatrix& a, const SkMatrix& b) noexcept;
    friend bool operator!= (const SkMatrix& a, const SkMatrix& b) noexcept { return ! (a == b); }

private:
    SkScalar values[9] { 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f };
};
