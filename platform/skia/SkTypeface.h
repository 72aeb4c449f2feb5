#pragma once

/** One face of a font file (TrueType, OpenType with CFF or CFF2 outlines,
    collections, WOFF and WOFF2), at one position on its variation axes.
    Immutable once made and shared by reference, so any thread may measure,
    shape and draw with it at once; the FreeType face inside is guarded and
    HarfBuzz gets a font object of its own for every shaping call.

    Glyph outlines are read from FreeType once per glyph and kept for the
    typeface's life (a clone at other axis values has its own). */

#include "SkData.h"
#include "SkFontArguments.h"
#include "SkFontStyle.h"
#include "SkFontTypes.h"
#include "SkRefCnt.h"
#include "SkString.h"

#include <cstdint>
#include <memory>

class SkPath;

using SkTypefaceID = std::uint32_t;

class SkTypeface : public SkRefCnt
{
public:
    struct Axis
    {
        SkFourByteTag tag;
        float min, def, max;
    };

    /** Face `index` of the font file; null when the file is missing, unreadable
        or not an OpenType or TrueType font. */
    static sk_sp<SkTypeface> MakeFromFile (const char path[], int index = 0);
    /** Face `index` of the font bytes (kept by reference); null when they are
        not an OpenType or TrueType font. */
    static sk_sp<SkTypeface> MakeFromData (sk_sp<SkData> data, int index = 0);
    /** The system's default face (the font manager's sans-serif), made once;
        null only when the system has no usable font. */
    static sk_sp<SkTypeface> MakeDefault();

    /** A typeface on the same font with the arguments' collection index and
        axis values: coordinates given replace those of the same axes, the
        other axes keep this typeface's values, values are clamped to each
        axis's range and unknown axes are ignored. Null when the collection
        index names no face. */
    sk_sp<SkTypeface> makeClone (const SkFontArguments& args) const;

    /** The current value of every axis, read back from the FreeType face:
        fills up to `count` coordinates and returns the number of axes (0 for
        a font without variations). */
    int getVariationDesignPosition (SkFontArguments::VariationPosition::Coordinate coordinates[], int count) const;
    /** The axes with their ranges; returns the number of axes. */
    int getVariationDesignParameters (Axis axes[], int count) const;

    SkString getFamilyName() const;
    void getFamilyName (SkString* name) const { *name = getFamilyName(); }
    SkFontStyle fontStyle() const noexcept;
    bool isBold() const noexcept { return fontStyle().weight() >= 600; }
    bool isItalic() const noexcept { return fontStyle().slant() != SkFontStyle::kUpright_Slant; }
    int countGlyphs() const noexcept;
    int getUnitsPerEm() const noexcept;
    /** Unique within the process, also across clones. */
    SkTypefaceID uniqueID() const noexcept;

    /** The nominal glyph of a character (0 when the face lacks it). */
    SkGlyphID unicharToGlyph (SkUnichar character) const;

    ~SkTypeface() override;

    /** The layer's own internals (FreeType and HarfBuzz objects), for its .cpp files. */
    struct Impl;
    const Impl& internals() const noexcept { return *impl; }
    static sk_sp<SkTypeface> MakeFromImpl (std::unique_ptr<Impl> implementation);

private:
    explicit SkTypeface (std::unique_ptr<Impl> implementation);
    std::unique_ptr<Impl> impl;
};
