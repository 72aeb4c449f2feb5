#pragma once

/** Colours as the callers write them: `SkColor` is 32-bit 0xAARRGGBB, not
    premultiplied; `SkColor4f` holds the same four channels as floats in 0..1
    (values outside are clamped where a colour is drawn). */

#include "SkTypes.h"

using SkColor = std::uint32_t;

constexpr SkColor SkColorSetARGB (U8CPU a, U8CPU r, U8CPU g, U8CPU b) noexcept
{
    return ((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}

constexpr U8CPU SkColorGetA (SkColor c) noexcept { return (c >> 24) & 0xFFu; }
constexpr U8CPU SkColorGetR (SkColor c) noexcept { return (c >> 16) & 0xFFu; }
constexpr U8CPU SkColorGetG (SkColor c) noexcept { return (c >> 8) & 0xFFu; }
constexpr U8CPU SkColorGetB (SkColor c) noexcept { return c & 0xFFu; }

/** The same colour with its alpha byte replaced. */
constexpr SkColor SkColorSetA (SkColor c, U8CPU a) noexcept { return (c & 0x00FFFFFFu) | ((a & 0xFFu) << 24); }

constexpr SkColor SK_ColorTRANSPARENT = 0x00000000u;
constexpr SkColor SK_ColorBLACK = 0xFF000000u;
constexpr SkColor SK_ColorWHITE = 0xFFFFFFFFu;

struct SkColor4f
{
    float fR = 0.0f;
    float fG = 0.0f;
    float fB = 0.0f;
    float fA = 0.0f;

    /** Each channel clamped to 0..1, times 255, rounded to the nearest integer
        (halves up): the 8-bit colour that callers quantise alphas with. */
    SkColor toSkColor() const noexcept;

    static SkColor4f FromColor (SkColor c) noexcept;

    bool operator== (const SkColor4f& o) const noexcept { return fR == o.fR && fG == o.fG && fB == o.fB && fA == o.fA; }
    bool operator!= (const SkColor4f& o) const noexcept { return ! (*this == o); }
};
