#pragma once

// Shaping steps shared by SkShaper and the paragraph layout: HarfBuzz runs,
// ICU's bidi levels and scripts, and visual reordering.

#include "SkFont.h"
#include "SkPoint.h"

#include <hb.h>

#include <cstdint>
#include <vector>

namespace sk_text
{
struct ShapedRun
{
    std::vector<SkGlyphID> glyphs;        // in visual order
    std::vector<SkPoint> positions;       // glyph origins from the run's origin, offsets included
    std::vector<float> advances;          // horizontal advance of each glyph
    std::vector<std::uint32_t> clusters;  // byte offset in the whole text of each glyph's first character
    SkVector advance;
};

/** Shapes bytes [start, end) of the UTF-8 text (the rest is context) in the
    font. Features take byte ranges of the whole text. */
ShapedRun shapeRun (const char* utf8, std::size_t bytes, std::size_t start, std::size_t end, const SkFont& font, bool rightToLeft,
                    SkFourByteTag script, const char* language, const std::vector<hb_feature_t>& features);

/** The bidi embedding level of each character (UAX #9 through ICU) for a
    paragraph level (0 left to right, 1 right to left, 0xFE or 0xFF: from the
    first strong character, defaulting to left to right or right to left).
    False when ICU fails. */
bool bidiLevels (const std::vector<char32_t>& characters, std::uint8_t paragraphLevel, std::vector<std::uint8_t>& levels);

/** The script of each character as an ISO 15924 tag; common and inherited
    characters (spaces, digits, punctuation, marks) take the script of the run
    they stand in, and `fallback` when the whole text has none. */
std::vector<SkFourByteTag> scriptsOf (const std::vector<char32_t>& characters, SkFourByteTag fallback);

/** The order in which to show runs of the given levels, left to right. */
std::vector<int> visualOrder (const std::vector<std::uint8_t>& levels);

/** Characters that belong with the character before them (marks, joiners,
    variation selectors): they keep its font. */
bool continuesCluster (char32_t character);
bool isLineSpace (char32_t character);

hb_feature_t makeFeature (SkFourByteTag tag, std::uint32_t value, std::size_t start, std::size_t end);
} // namespace sk_text
