/*
 * Holds a width and height as a plain value that compares by both fields and counts as empty as
 * soon as either side is zero or negative, so 0 × 50 and -1 × 50 both do.
 */
#pragma once

/** Whole-pixel sizes (a surface's, a canvas's base layer). */

#include <cstdint>

struct SkISize
{
    std::int32_t fWidth = 0;
    std::int32_t fHeight = 0;

    static constexpr SkISize Make (std::int32_t w, std::int32_t h) noexcept { return { w, h }; }
    constexpr std::int32_t width() const noexcept { return fWidth; }
    constexpr std::int32_t height() const noexcept { return fHeight; }
    constexpr bool isEmpty() const noexcept { return fWidth <= 0 || fHeight <= 0; }

    friend constexpr bool operator== (SkISize a, SkISize b) noexcept { return a.fWidth == b.fWidth && a.fHeight == b.fHeight; }
    friend constexpr bool operator!= (SkISize a, SkISize b) noexcept { return ! (a == b); }
};
