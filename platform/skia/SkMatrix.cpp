/*
 * Builds, combines, inverts and applies 3 × 3 transforms stored row by row and multiplied with
 * column vectors. The static factories start from a default matrix and use the setters, while the
 * pre and post methods build a second matrix and go through Concat. Concatenation, inversion and
 * point mapping calculate in double and narrow to SkScalar at the end.
 */
#include "SkMatrix.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
constexpr double pi = 3.14159265358979323846;

// Values up to about 0.00000095 in size become exactly 0. The computed cosine of 90 degrees is a
// tiny non-zero number, and without this a quarter turn would keep a trace of scale.
SkScalar snapToZero (double v) noexcept
{
    return std::abs (v) <= 1.0 / (1 << 20) ? 0.0f : static_cast<SkScalar> (v);
}
} // namespace

const SkMatrix& SkMatrix::I() noexcept
{
    static const SkMatrix identity;
    return identity;
}

SkMatrix SkMatrix::Translate (SkScalar dx, SkScalar dy) noexcept { return SkMatrix().setTranslate (dx, dy); }
SkMatrix SkMatrix::Scale (SkScalar sx, SkScalar sy) noexcept { return SkMatrix().setScale (sx, sy); }
SkMatrix SkMatrix::RotateDeg (SkScalar degrees) noexcept { return SkMatrix().setRotate (degrees); }
SkMatrix SkMatrix::RotateDeg (SkScalar degrees, SkPoint pivot) noexcept { return SkMatrix().setRotate (degrees, pivot.fX, pivot.fY); }
// Goes through degrees because setRotate takes them and converts back.
SkMatrix SkMatrix::RotateRad (SkScalar radians) noexcept { return SkMatrix().setRotate (static_cast<SkScalar> (radians * 180.0 / pi)); }

SkMatrix SkMatrix::MakeAll (SkScalar scaleX, SkScalar skewX, SkScalar transX,
                            SkScalar skewY, SkScalar scaleY, SkScalar transY,
                            SkScalar persp0, SkScalar persp1, SkScalar persp2) noexcept
{
    return SkMatrix().setAll (scaleX, skewX, transX, skewY, scaleY, transY, persp0, persp1, persp2);
}

// The result applies b first and then a: with a translating by (10, 0) and b scaling by 2, (1, 1)
// maps to (12, 2). It is built in a separate matrix, so preConcat and postConcat can assign it
// over one of the operands.
SkMatrix SkMatrix::Concat (const SkMatrix& a, const SkMatrix& b) noexcept
{
    SkMatrix result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            // Products in double so that a chain of concatenations loses little.
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += static_cast<double> (a.values[r * 3 + k]) * b.values[k * 3 + c];
            result.values[r * 3 + c] = static_cast<SkScalar> (sum);
        }
    return result;
}

SkMatrix& SkMatrix::setAll (SkScalar scaleX, SkScalar skewX, SkScalar transX,
                            SkScalar skewY, SkScalar scaleY, SkScalar transY,
                            SkScalar persp0, SkScalar persp1, SkScalar persp2) noexcept
{
    values[kMScaleX] = scaleX, values[kMSkewX] = skewX, values[kMTransX] = transX;
    values[kMSkewY] = skewY, values[kMScaleY] = scaleY, values[kMTransY] = transY;
    values[kMPersp0] = persp0, values[kMPersp1] = persp1, values[kMPersp2] = persp2;
    return *this;
}

SkMatrix& SkMatrix::setIdentity() noexcept { return setAll (1, 0, 0, 0, 1, 0, 0, 0, 1); }
SkMatrix& SkMatrix::setTranslate (SkScalar dx, SkScalar dy) noexcept { return setAll (1, 0, dx, 0, 1, dy, 0, 0, 1); }
SkMatrix& SkMatrix::setScale (SkScalar sx, SkScalar sy) noexcept { return setAll (sx, 0, 0, 0, sy, 0, 0, 0, 1); }

SkMatrix& SkMatrix::setScale (SkScalar sx, SkScalar sy, SkScalar px, SkScalar py) noexcept
{
    // The translation keeps the pivot in place: with sx = 2 and px = 10 it is -10, and x = 10 maps
    // to 20 - 10 = 10.
    return setAll (sx, 0, px - sx * px, 0, sy, py - sy * py, 0, 0, 1);
}

SkMatrix& SkMatrix::setRotate (SkScalar degrees) noexcept { return setRotate (degrees, 0.0f, 0.0f); }

// A positive angle turns the x axis towards the y axis. For 90 degrees about (10, 0), s is 1 and c
// is 0, the translation is (10, -10), and the pivot maps to itself.
SkMatrix& SkMatrix::setRotate (SkScalar degrees, SkScalar px, SkScalar py) noexcept
{
    const double radians = static_cast<double> (degrees) * pi / 180.0;
    const SkScalar s = snapToZero (std::sin (radians));
    const SkScalar c = snapToZero (std::cos (radians));
    // Rotation about the pivot: translate it to the origin, rotate, move back.
    return setAll (c, -s, px - c * px + s * py, s, c, py - s * px - c * py, 0, 0, 1);
}

// The index has to be within 0..8; it is used as it comes.
SkMatrix& SkMatrix::set (int index, SkScalar value) noexcept
{
    values[index] = value;
    return *this;
}

SkMatrix& SkMatrix::preTranslate (SkScalar dx, SkScalar dy) noexcept { return preConcat (Translate (dx, dy)); }
SkMatrix& SkMatrix::preScale (SkScalar sx, SkScalar sy) noexcept { return preConcat (Scale (sx, sy)); }
SkMatrix& SkMatrix::preRotate (SkScalar degrees) noexcept { return preConcat (RotateDeg (degrees)); }
SkMatrix& SkMatrix::postTranslate (SkScalar dx, SkScalar dy) noexcept { return postConcat (Translate (dx, dy)); }
SkMatrix& SkMatrix::postScale (SkScalar sx, SkScalar sy) noexcept { return postConcat (Scale (sx, sy)); }

// The other matrix acts on points before this one: after scaling by 2, preTranslate (5, 0) takes x
// = 1 to 12.
SkMatrix& SkMatrix::preConcat (const SkMatrix& other) noexcept
{
    *this = Concat (*this, other);
    return *this;
}

// The other matrix acts after this one: after scaling by 2, postTranslate (5, 0) takes x = 1 to 7.
SkMatrix& SkMatrix::postConcat (const SkMatrix& other) noexcept
{
    *this = Concat (other, *this);
    return *this;
}

bool SkMatrix::isIdentity() const noexcept { return *this == I(); }

bool SkMatrix::isFinite() const noexcept
{
    return std::all_of (std::begin (values), std::end (values), [] (SkScalar v) { return std::isfinite (v); });
}

// The comparison is exact, so a last row of 0, 0, 2 counts as perspective too and makes mapXY
// divide.
bool SkMatrix::hasPerspective() const noexcept
{
    return values[kMPersp0] != 0.0f || values[kMPersp1] != 0.0f || values[kMPersp2] != 1.0f;
}

// The output is written only on success and may be null when just the answer matters, as in the
// gradient's check of its local matrix.
bool SkMatrix::invert (SkMatrix* inverse) const noexcept
{
    if (! isFinite())
        return false;

    double m[9];
    for (int i = 0; i < 9; ++i)
        m[i] = values[i];

    // Adjugate over the determinant.
    const double c00 = m[4] * m[8] - m[5] * m[7];
    const double c01 = m[5] * m[6] - m[3] * m[8];
    const double c02 = m[3] * m[7] - m[4] * m[6];
    const double det = m[0] * c00 + m[1] * c01 + m[2] * c02;
    // A determinant so small that its reciprocal overflows is treated like zero.
    if (det == 0.0 || ! std::isfinite (det) || ! std::isfinite (1.0 / det))
        return false;

    // The cofactors of the first row form the first column here, as the adjugate is transposed.
    // Scaling by (2, 4) has determinant 8, and the diagonal entries 4 and 2 become 0.5 and 0.25.
    const double inv[9] = {
        c00, m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
        c01, m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
        c02, m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3],
    };

    SkMatrix result;
    for (int i = 0; i < 9; ++i)
    {
        result.values[i] = static_cast<SkScalar> (inv[i] / det);
        // A value that fits in double can still overflow when narrowed, so each entry is checked
        // again.
        if (! std::isfinite (result.values[i]))
            return false;
    }
    if (inverse != nullptr)
        *inverse = result;
    return true;
}

SkPoint SkMatrix::mapXY (SkScalar x, SkScalar y) const noexcept
{
    const double px = static_cast<double> (values[kMScaleX]) * x + static_cast<double> (values[kMSkewX]) * y + values[kMTransX];
    const double py = static_cast<double> (values[kMSkewY]) * x + static_cast<double> (values[kMScaleY]) * y + values[kMTransY];
    if (! hasPerspective())
        return { static_cast<SkScalar> (px), static_cast<SkScalar> (py) };
    const double w = static_cast<double> (values[kMPersp0]) * x + static_cast<double> (values[kMPersp1]) * y + values[kMPersp2];
    // A point with w = 0 has no finite image; it maps to (0, 0) instead of dividing by zero.
    const double scale = w != 0.0 ? 1.0 / w : 0.0;
    return { static_cast<SkScalar> (px * scale), static_cast<SkScalar> (py * scale) };
}

// Directions and distances do not move with the origin, so the translation is left out; the
// perspective row is not read either.
SkVector SkMatrix::mapVector (SkScalar dx, SkScalar dy) const noexcept
{
    return { values[kMScaleX] * dx + values[kMSkewX] * dy, values[kMSkewY] * dx + values[kMScaleY] * dy };
}

void SkMatrix::mapPoints (SkPoint dst[], const SkPoint src[], int count) const noexcept
{
    // Each result is complete before it is stored, so dst and src may be the same array.
    for (int i = 0; i < count; ++i)
        dst[i] = mapPoint (src[i]);
}

SkRect SkMatrix::mapRect (const SkRect& r) const noexcept
{
    // Rotation or skew can make any corner the outermost one, so all four are mapped. A 10 × 10
    // square turned by 45 degrees gives bounds about 14.14 wide.
    const SkPoint corners[4] = { mapXY (r.fLeft, r.fTop), mapXY (r.fRight, r.fTop), mapXY (r.fRight, r.fBottom), mapXY (r.fLeft, r.fBottom) };
    SkRect bounds;
    bounds.setBounds (corners, 4);
    return bounds;
}

bool operator== (const SkMatrix& a, const SkMatrix& b) noexcept
{
    // Compares without tolerance: 0 equals -0, and a matrix containing NaN does not even equal
    // itself.
    return std::equal (std::begin (a.values), std::end (a.values), std::begin (b.values));
}
