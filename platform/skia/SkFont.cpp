/*
 * Answers questions about text by asking the typeface for glyphs, advances, metrics and outlines
 * and scaling them by the text size. Text first becomes glyph ids in one shared helper; measuring
 * then sums the advances and, when bounds are wanted, joins the bounds of the glyph outlines.
 * Queries that need a typeface fall back to the default one and still cope when there is none,
 * giving glyph 0, zero widths, default metrics or no path.
 */
#include "SkFont.h"

#include "SkPath.h"
#include "TextUnits.h"
#include "TypefaceInternals.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// An infinite, NaN or negative size is ignored and the previous size stays; zero is accepted.
void SkFont::setSize (SkScalar size) noexcept
{
    if (std::isfinite (size) && size >= 0.0f)
        textSize = size;
}

sk_sp<SkTypeface> SkFont::refTypefaceOrDefault() const
{
    return typeface != nullptr ? typeface : SkTypeface::MakeDefault();
}

SkGlyphID SkFont::unicharToGlyph (SkUnichar character) const
{
    const auto face = refTypefaceOrDefault();
    return face != nullptr ? face->unicharToGlyph (character) : 0;
}

namespace
{
std::vector<SkGlyphID> glyphsOf (const SkFont& font, const void* text, std::size_t byteLength, SkTextEncoding encoding)
{
    std::vector<SkGlyphID> glyphs;
    if (text == nullptr)
        return glyphs;
    // The bytes already are glyph ids. They are copied with memcpy because the text pointer need
    // not be aligned for them, and trailing bytes too few for a whole id are dropped.
    if (encoding == SkTextEncoding::kGlyphID)
    {
        glyphs.resize (byteLength / sizeof (SkGlyphID));
        if (! glyphs.empty())
            std::memcpy (glyphs.data(), text, glyphs.size() * sizeof (SkGlyphID));
        return glyphs;
    }
    const auto face = font.refTypefaceOrDefault();
    // Each decoded character maps to one glyph on its own, without shaping, so the result has as
    // many glyphs as characters.
    for (char32_t c : sk_text::decodeCharacters (text, byteLength, encoding))
        glyphs.push_back (face != nullptr ? face->unicharToGlyph (static_cast<SkUnichar> (c)) : 0);
    return glyphs;
}
} // namespace

int SkFont::textToGlyphs (const void* text, std::size_t byteLength, SkTextEncoding encoding, SkGlyphID glyphs[], int maxGlyphCount) const
{
    const auto all = glyphsOf (*this, text, byteLength, encoding);
    // Copies no more than the caller's room, and nothing for a negative maximum. The return value
    // is still the full count, so a caller can pass null first to learn the size needed.
    if (glyphs != nullptr)
        std::copy_n (all.begin(), std::min<std::size_t> (all.size(), static_cast<std::size_t> (std::max (0, maxGlyphCount))), glyphs);
    return static_cast<int> (all.size());
}

void SkFont::getWidths (const SkGlyphID glyphs[], int count, SkScalar widths[]) const
{
    if (glyphs == nullptr || widths == nullptr || count <= 0)
        return;
    const auto face = refTypefaceOrDefault();
    if (face == nullptr)
    {
        std::fill_n (widths, count, 0.0f);
        return;
    }
    const auto& impl = face->internals();
    // Made once for the whole run of glyphs and owned here: it must be destroyed after the loop,
    // and an early return added in between would leak it.
    hb_font_t* font = impl.makeHarfBuzzFont();
    // Turns font units into text units: at size 12 with 1000 units per em, an advance of 500
    // becomes 6.
    const float scale = textSize / impl.unitsPerEm();
    for (int i = 0; i < count; ++i)
        widths[i] = static_cast<float> (hb_font_get_glyph_h_advance (font, glyphs[i])) * scale;
    hb_font_destroy (font);
}

SkScalar SkFont::measureText (const void* text, std::size_t byteLength, SkTextEncoding encoding, SkRect* bounds) const
{
    const auto glyphs = glyphsOf (*this, text, byteLength, encoding);
    std::vector<SkScalar> widths (glyphs.size());
    getWidths (glyphs.data(), static_cast<int> (glyphs.size()), widths.data());
    SkScalar x = 0.0f;
    SkRect box = SkRect::MakeEmpty();
    for (std::size_t i = 0; i < glyphs.size(); ++i)
    {
        if (bounds != nullptr)
        {
            SkPath path;
            if (getPath (glyphs[i], &path))
            {
                // The outline sits at the glyph's own origin, so it is shifted to the pen position
                // before this glyph's advance is added. A glyph without an outline, such as a
                // space, moves the pen but leaves the box alone.
                const SkRect b = path.getBounds().makeOffset (x, 0.0f);
                // An empty box means no ink so far; joining with it would wrongly pull the point
                // (0, 0) into the bounds.
                box = box.isEmpty() ? b : SkRect::MakeLTRB (std::min (box.fLeft, b.fLeft), std::min (box.fTop, b.fTop),
                                                            std::max (box.fRight, b.fRight), std::max (box.fBottom, b.fBottom));
            }
        }
        x += widths[i];
    }
    if (bounds != nullptr)
        *bounds = box;
    return x;
}

SkScalar SkFont::getMetrics (SkFontMetrics* metrics) const
{
    SkFontMetrics m;
    const auto face = refTypefaceOrDefault();
    if (face != nullptr)
    {
        const auto& e = face->internals().metrics;
        const float s = textSize;
        m.fTop = e.top * s;
        m.fAscent = e.ascent * s;
        m.fDescent = e.descent * s;
        m.fBottom = e.bottom * s;
        m.fLeading = e.lineGap * s;
        m.fAvgCharWidth = e.averageWidth * s;
        m.fMaxCharWidth = (e.xMax - e.xMin) * s;
        m.fXMin = e.xMin * s;
        m.fXMax = e.xMax * s;
        m.fXHeight = e.xHeight * s;
        m.fCapHeight = e.capHeight * s;
        // The flags are set only together with the two values, so callers can tell a font without
        // underline data from one whose values are zero.
        if (e.hasUnderline)
        {
            m.fFlags = SkFontMetrics::kUnderlineThicknessIsValid_Flag | SkFontMetrics::kUnderlinePositionIsValid_Flag;
            m.fUnderlineThickness = e.underlineThickness * s;
            m.fUnderlinePosition = e.underlinePosition * s;
        }
    }
    if (metrics != nullptr)
        *metrics = m;
    // Ascent is negative above the baseline, hence the subtraction: ascent −9, descent 3 and
    // leading 1 give a line spacing of 13.
    return m.fDescent - m.fAscent + m.fLeading;
}

namespace sk_text
{
// Adds to whatever the output already holds, so several glyphs can be gathered in one path. The
// fill type is not carried over; getPath sets it itself.
void appendScaledOutline (SkPath& out, const SkPath& em, float scale, SkPoint origin)
{
    const auto& points = em.points();
    const auto& weights = em.conicWeights();
    // These walk the point and weight lists in step with the verbs. Each case must advance by
    // exactly the points its verb stores, or every later segment reads the wrong ones.
    std::size_t p = 0, w = 0;
    const auto at = [&] (std::size_t i) { return SkPoint { points[i].fX * scale + origin.fX, points[i].fY * scale + origin.fY }; };
    for (auto verb : em.verbs())
    {
        switch (verb)
        {
            case SkPathVerb::kMove: out.moveTo (at (p)); p += 1; break;
            case SkPathVerb::kLine: out.lineTo (at (p)); p += 1; break;
            case SkPathVerb::kQuad: out.quadTo (at (p), at (p + 1)); p += 2; break;
            // The weight is a ratio, so it is passed on unscaled.
            case SkPathVerb::kConic: out.conicTo (at (p), at (p + 1), weights[w++]); p += 2; break;
            case SkPathVerb::kCubic: out.cubicTo (at (p), at (p + 1), at (p + 2)); p += 3; break;
            case SkPathVerb::kClose: out.close(); break;
        }
    }
}
} // namespace sk_text

bool SkFont::getPath (SkGlyphID glyph, SkPath* path) const
{
    if (path == nullptr)
        return false;
    // Cleared before anything can fail, so a path reused across glyphs never keeps the previous
    // outline.
    path->reset();
    const auto face = refTypefaceOrDefault();
    SkPath em;
    if (face == nullptr || ! face->internals().outline (glyph, em))
        return false;
    path->setFillType (em.getFillType());
    sk_text::appendScaledOutline (*path, em, textSize, {});
    // An outline with nothing in it also reports false, which lets measureText skip such glyphs.
    return ! path->isEmpty();
}
