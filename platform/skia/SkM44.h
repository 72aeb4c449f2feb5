#pragma once

/** The canvas's local-to-device transform as a 4 × 4 matrix (z passes through
    unchanged). Callers reduce it to the two-dimensional SkMatrix by rows and
    columns 0, 1 and 3, which asM33 does. */

#include "SkMatrix.h"

class SkM44
{
public:
    SkM44() noexcept = default;

    /** The 3 × 3 transform m placed in rows and columns 0, 1 and 3. */
    explicit SkM44 (const SkMatrix& m) noexcept
    {
        const int rc[3] = { 0, 1, 3 };
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                setRC (rc[r], rc[c], m[r * 3 + c]);
    }

    SkScalar rc (int row, int column) const noexcept { return values[column * 4 + row]; }
    void setRC (int row, int column, SkScalar value) noexcept { values[column * 4 + row] = value; }

    SkMatrix asM33() const noexcept
    {
        return SkMatrix::MakeAll (rc (0, 0), rc (0, 1), rc (0, 3),
                                  rc (1, 0), rc (1, 1), rc (1, 3),
                                  rc (3, 0), rc (3, 1), rc (3, 3));
    }

private:
    // Column-major, identity.
    SkScalar values[16] { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
};
