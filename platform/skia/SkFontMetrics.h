#pragma once

/** Vertical measures of a font at its size, in its y-down coordinates:
    ascent and top are negative (above the baseline), descent and bottom
    positive. Values a font does not give are 0 with their flag clear. */

#include "SkTypes.h"

#include <cstdint>

struct SkFontMetrics
{
    enum FontMetricsFlags : std::uint32_t
    {
        kUnderlineThicknessIsValid_Flag = 1u << 0,
        kUnderlinePositionIsValid_Flag = 1u << 1,
    };

    std::uint32_t fFlags = 0;
    SkScalar fTop = 0;       // greatest extent above the baseline of any glyph (negative)
    SkScalar fAscent = 0;    // distance to reserve above the baseline (negative)
    SkScalar fDescent = 0;   // distance to reserve below the baseline
    SkScalar fBottom = 0;    // greatest extent below the baseline of any glyph
    SkScalar fLeading = 0;   // gap between lines
    SkScalar fAvgCharWidth = 0;
    SkScalar fMaxCharWidth = 0;
    SkScalar fXMin = 0;
    SkScalar fXMax = 0;
    SkScalar fXHeight = 0;
    SkScalar fCapHeight = 0; // height of flat capitals above the baseline (positive)
    SkScalar fUnderlineThickness = 0;
    SkScalar fUnderlinePosition = 0;

    bool hasUnderlineThickness (SkScalar* thickness) const noexcept
    {
        if ((fFlags & kUnderlineThicknessIsValid_Flag) == 0)
            return false;
        *thickness = fUnderlineThickness;
        return true;
    }
};
