#pragma once

/** The pixel layout of a surface: its size, the byte order of its 32-bit
    pixels and whether their colours are premultiplied by alpha. */

#include "SkSize.h"

#include <cstddef>

enum SkColorType
{
    kUnknown_SkColorType,
    kRGBA_8888_SkColorType, // bytes red, green, blue, alpha
    kBGRA_8888_SkColorType, // bytes blue, green, red, alpha
};

enum SkAlphaType
{
    kUnknown_SkAlphaType,
    kPremul_SkAlphaType,   // red, green and blue already multiplied by alpha
    kUnpremul_SkAlphaType, // not multiplied (surfaces do not draw into these)
};

class SkImageInfo
{
public:
    SkImageInfo() = default;

    static SkImageInfo Make (int width, int height, SkColorType colorType, SkAlphaType alphaType) noexcept
    {
        SkImageInfo info;
        info.size = { width, height };
        info.colour = colorType;
        info.alpha = alphaType;
        return info;
    }

    int width() const noexcept { return size.fWidth; }
    int height() const noexcept { return size.fHeight; }
    SkISize dimensions() const noexcept { return size; }
    SkColorType colorType() const noexcept { return colour; }
    SkAlphaType alphaType() const noexcept { return alpha; }
    bool isEmpty() const noexcept { return size.isEmpty(); }
    int bytesPerPixel() const noexcept { return colour == kUnknown_SkColorType ? 0 : 4; }
    std::size_t minRowBytes() const noexcept { return static_cast<std::size_t> (size.fWidth > 0 ? size.fWidth : 0) * static_cast<std::size_t> (bytesPerPixel()); }

private:
    SkISize size;
    SkColorType colour = kUnknown_SkColorType;
    SkAlphaType alpha = kUnknown_SkAlphaType;
};
