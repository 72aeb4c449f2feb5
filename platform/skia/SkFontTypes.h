#pragma once

/** Small types of the text side of the drawing layer. */

#include <cstdint>

using SkGlyphID = std::uint16_t;
using SkUnichar = std::int32_t;
/** An OpenType tag ("wght", "tnum", "Latn") as four big-endian bytes. */
using SkFourByteTag = std::uint32_t;

constexpr SkFourByteTag SkSetFourByteTag (char a, char b, char c, char d) noexcept
{
    return (static_cast<SkFourByteTag> (static_cast<std::uint8_t> (a)) << 24)
         | (static_cast<SkFourByteTag> (static_cast<std::uint8_t> (b)) << 16)
         | (static_cast<SkFourByteTag> (static_cast<std::uint8_t> (c)) << 8)
         | static_cast<SkFourByteTag> (static_cast<std::uint8_t> (d));
}

enum class SkTextEncoding
{
    kUTF8,
    kUTF16,
    kUTF32,
    kGlyphID,
};

/** Outlines are never hinted here: every value draws unhinted outlines. */
enum class SkFontHinting
{
    kNone,
    kSlight,
    kNormal,
    kFull,
};
