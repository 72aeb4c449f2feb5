#pragma once

/** A typeface at a size, with how its glyphs are rendered. A font on a null
    typeface uses the system's default face (SkTypeface::MakeDefault). Glyphs
    are drawn as their unhinted outlines at fractional positions whatever the
    hinting and subpixel settings say; edging kAlias draws them aliased.

    Fonts are small values; the typeface is shared. */

#include "SkFontMetrics.h"
#include "SkFontTypes.h"
#include "SkRect.h"
#include "SkRefCnt.h"
#include "SkTypeface.h"

#include <cstddef>

class SkPath;

class SkFont
{
public:
    enum class Edging
    {
        kAlias,
        kAntiAlias,
        kSubpixelAntiAlias,
    };

    SkFont() = default;
    explicit SkFont (sk_sp<SkTypeface> face, SkScalar size = 12.0f) : typeface (std::move (face)) { setSize (size); }

    SkTypeface* getTypeface() const noexcept { return typeface.get(); }
    sk_sp<SkTypeface> refTypeface() const { return typeface; }
    void setTypeface (sk_sp<SkTypeface> face) { typeface = std::move (face); }
    /** The typeface, or the default one for a font without one (may be null
        only on a system without fonts). */
    sk_sp<SkTypeface> refTypefaceOrDefault() const;

    SkScalar getSize() const noexcept { return textSize; }
    /** Negative or non-finite sizes are ignored. */
    void setSize (SkScalar size) noexcept;

    Edging getEdging() const noexcept { return edging; }
    void setEdging (Edging e) noexcept { edging = e; }
    SkFontHinting getHinting() const noexcept { return hinting; }
    void setHinting (SkFontHinting h) noexcept { hinting = h; }
    bool isSubpixel() const noexcept { return subpixel; }
    void setSubpixel (bool on) noexcept { subpixel = on; }

    /** Glyphs of the characters of the text, one per character, 0 for a
        character the face lacks; returns the number of characters (and fills
        at most maxGlyphCount glyphs). */
    int textToGlyphs (const void* text, std::size_t byteLength, SkTextEncoding encoding, SkGlyphID glyphs[], int maxGlyphCount) const;
    SkGlyphID unicharToGlyph (SkUnichar character) const;

    /** The sum of the advances of the text's glyphs, each character on its
        own glyph (no shaping); `bounds`, when given, gets the union of the
        glyphs' outline bounds relative to the origin. */
    SkScalar measureText (const void* text, std::size_t byteLength, SkTextEncoding encoding, SkRect* bounds = nullptr) const;
    /** Fills the metrics at this size and returns the line spacing (descent - ascent + leading). */
    SkScalar getMetrics (SkFontMetrics* metrics) const;
    SkScalar getSpacing() const { return getMetrics (nullptr); }
    void getWidths (const SkGlyphID glyphs[], int count, SkScalar widths[]) const;
    /** The glyph's outline at this size, origin on the baseline; false (and
        an empty path) for a glyph without an outline. */
    bool getPath (SkGlyphID glyph, SkPath* path) const;

    friend bool operator== (const SkFont& a, const SkFont& b) noexcept
    {
        return a.typeface == b.typeface && a.textSize == b.textSize && a.edging == b.edging && a.hinting == b.hinting
            && a.subpixel == b.subpixel;
    }
    friend bool operator!= (const SkFont& a, const SkFont& b) noexcept { return ! (a == b); }

private:
    sk_sp<SkTypeface> typeface;
    SkScalar textSize = 12.0f;
    Edging edging = Edging::kAntiAlias;
    SkFontHinting hinting = SkFontHinting::kNormal;
    bool subpixel = false;
};
