/*
 * Turns text into positioned glyphs through HarfBuzz and gets the facts needed to cut and order
 * runs, namely bidi levels, scripts and visual order, from ICU. The functions keep no state
 * between calls: each builds its library objects, copies the results into vectors and frees the
 * objects before it returns. Indexing differs between them: shaping counts in UTF-8 bytes of the
 * whole text, while levels and scripts have one entry per code point.
 */
#include "ShapingInternals.h"

#include "TextUnits.h"
#include "TypefaceInternals.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <limits>

namespace sk_text
{
ShapedRun shapeRun (const char* utf8, std::size_t bytes, std::size_t start, std::size_t end, const SkFont& font, bool rightToLeft,
                    SkFourByteTag script, const char* language, const std::vector<hb_feature_t>& features)
{
    ShapedRun run;
    const auto face = font.refTypefaceOrDefault();
    constexpr std::size_t limit = static_cast<std::size_t> (std::numeric_limits<int>::max());
    // HarfBuzz takes the text length as an int, so longer text is refused here, before the casts
    // below could overflow. Each refused input gives a run without glyphs.
    if (face == nullptr || utf8 == nullptr || start >= end || end > bytes || bytes > limit)
        return run;

    const auto& impl = face->internals();
    hb_font_t* hbFont = impl.makeHarfBuzzFont();
    hb_buffer_t* buffer = hb_buffer_create();
    // Passing the whole text with an offset and a length, not just the slice, lets letters join
    // across the run's edges and makes the clusters byte offsets into the whole text.
    hb_buffer_add_utf8 (buffer, utf8, static_cast<int> (bytes), static_cast<unsigned> (start), static_cast<int> (end - start));
    hb_buffer_set_direction (buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script (buffer, hb_script_from_iso15924_tag (static_cast<hb_tag_t> (script)));
    if (language != nullptr && language[0] != 0)
        hb_buffer_set_language (buffer, hb_language_from_string (language, -1));
    hb_buffer_set_flags (buffer, static_cast<hb_buffer_flags_t> ((start == 0 ? HB_BUFFER_FLAG_BOT : 0) | (end == bytes ? HB_BUFFER_FLAG_EOT : 0)));
    hb_shape (hbFont, buffer, features.empty() ? nullptr : features.data(), static_cast<unsigned> (features.size()));

    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos (buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions (buffer, &count);
    // Converts font units to the font's size: at size 16 with 1000 units per em the scale is
    // 0.016, so an advance of 500 becomes 8.
    const float scale = font.getSize() / impl.unitsPerEm();
    float x = 0.0f, y = 0.0f;
    for (unsigned i = 0; i < count; ++i)
    {
        // Glyph ids are 16-bit here. Without the clamp a larger value would wrap round to an
        // unrelated glyph, such as 0x10005 to 5.
        run.glyphs.push_back (static_cast<SkGlyphID> (std::min<hb_codepoint_t> (info[i].codepoint, 0xFFFF)));
        run.clusters.push_back (info[i].cluster);
        // HarfBuzz's y axis points up and Skia's down, hence the subtractions. Offsets shift only
        // this glyph and never enter the pen position x, y.
        run.positions.push_back ({ x + static_cast<float> (pos[i].x_offset) * scale, y - static_cast<float> (pos[i].y_offset) * scale });
        const float advance = static_cast<float> (pos[i].x_advance) * scale;
        run.advances.push_back (advance);
        x += advance;
        y -= static_cast<float> (pos[i].y_advance) * scale;
    }
    run.advance = { x, y };
    hb_buffer_destroy (buffer);
    hb_font_destroy (hbFont);
    return run;
}

bool bidiLevels (const std::vector<char32_t>& characters, std::uint8_t paragraphLevel, std::vector<std::uint8_t>& levels)
{
    // On a later failure these values stay: bit 0 also gives the default direction of the
    // automatic levels, 0 for 0xFE and 1 for 0xFF.
    levels.assign (characters.size(), paragraphLevel & 1);
    if (characters.empty())
        return true;
    std::vector<std::size_t> offsets;
    const std::u16string text = toUtf16 (characters, &offsets);
    if (text.size() > static_cast<std::size_t> (std::numeric_limits<int32_t>::max()))
        return false;
    UErrorCode status = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_openSized (static_cast<int32_t> (text.size()), 0, &status);
    if (U_FAILURE (status) || bidi == nullptr)
        return false;
    // 0xFE and 0xFF are ICU's own automatic levels and must pass unmasked; others shrink to their
    // direction, so 2 becomes 0.
    const UBiDiLevel level = paragraphLevel >= 0xFE ? paragraphLevel : (paragraphLevel & 1);
    ubidi_setPara (bidi, reinterpret_cast<const UChar*> (text.data()), static_cast<int32_t> (text.size()), level, nullptr, &status);
    const UBiDiLevel* unitLevels = U_SUCCESS (status) ? ubidi_getLevels (bidi, &status) : nullptr;
    const bool ok = U_SUCCESS (status) && unitLevels != nullptr;
    // ICU gives a level per UTF-16 unit, and a character above U+FFFF takes two, so offsets map
    // back to characters. The levels belong to bidi and must be copied before it is closed.
    if (ok)
        for (std::size_t i = 0; i < characters.size(); ++i)
            levels[i] = unitLevels[offsets[i]];
    ubidi_close (bidi);
    return ok;
}

namespace
{
SkFourByteTag tagOfScript (UScriptCode code)
{
    const char* name = uscript_getShortName (code);
    if (name == nullptr || std::char_traits<char>::length (name) != 4)
        return SkSetFourByteTag ('Z', 'y', 'y', 'y');
    return SkSetFourByteTag (name[0], name[1], name[2], name[3]);
}

bool isCommon (UScriptCode code)
{
    return code == USCRIPT_COMMON || code == USCRIPT_INHERITED || code == USCRIPT_UNKNOWN || code == USCRIPT_INVALID_CODE;
}
} // namespace

std::vector<SkFourByteTag> scriptsOf (const std::vector<char32_t>& characters, SkFourByteTag fallback)
{
    std::vector<SkFourByteTag> tags (characters.size(), fallback);
    std::size_t pendingCommon = 0; // commons at the start wait for the first real script
    bool haveScript = false;
    SkFourByteTag current = fallback;
    for (std::size_t i = 0; i < characters.size(); ++i)
    {
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode code = uscript_getScript (static_cast<UChar32> (characters[i]), &status);
        if (U_FAILURE (status) || isCommon (code))
        {
            tags[i] = current;
            if (! haveScript)
                ++pendingCommon;
            continue;
        }
        current = tagOfScript (code);
        tags[i] = current;
        if (! haveScript)
        {
            // For "1 aб" the digit and space first get the fallback, then Latin once "a" is met;
            // "б" starts Cyrillic without touching them.
            std::fill_n (tags.begin(), pendingCommon, current);
            haveScript = true;
        }
    }
    return tags;
}

std::vector<int> visualOrder (const std::vector<std::uint8_t>& levels)
{
    std::vector<int> order (levels.size());
    if (levels.empty())
        return order;
    std::vector<UBiDiLevel> copy (levels.begin(), levels.end());
    // Each entry is the logical index to show at that place: levels 0, 1, 1, 0 give 0, 2, 1, 3.
    ubidi_reorderVisual (copy.data(), static_cast<int32_t> (copy.size()), order.data());
    return order;
}

bool continuesCluster (char32_t c)
{
    const auto category = u_charType (static_cast<UChar32> (c));
    // The joiners are format characters, not marks, so the category test alone would miss them.
    return category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK || category == U_COMBINING_SPACING_MARK
        || c == 0x200D || c == 0x200C || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool isLineSpace (char32_t c)
{
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0x00A0 || c == 0x2009 || c == 0x2002 || c == 0x2003
        || (c >= 0x2000 && c <= 0x200A);
}

hb_feature_t makeFeature (SkFourByteTag tag, std::uint32_t value, std::size_t start, std::size_t end)
{
    hb_feature_t feature {};
    feature.tag = static_cast<hb_tag_t> (tag);
    feature.value = value;
    feature.start = static_cast<unsigned> (std::min<std::size_t> (start, std::numeric_limits<unsigned>::max()));
    // An end beyond the unsigned range becomes its maximum, which HarfBuzz reads as the end of the
    // text.
    feature.end = static_cast<unsigned> (std::min<std::size_t> (end, std::numeric_limits<unsigned>::max()));
    return feature;
}
} // namespace sk_text
