#pragma once

// The FreeType and HarfBuzz side of SkTypeface, for the layer's own .cpp files.
//
// FreeType's library object is not thread-safe for making and freeing faces,
// and a face is not thread-safe at all, so both are guarded. HarfBuzz's face
// is immutable and thread-safe; its font objects are not shared between calls.

#include "SkFontMetrics.h"
#include "SkFontStyle.h"
#include "SkPath.h"
#include "SkTypeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <mutex>
#include <unordered_map>
#include <vector>

namespace sk_text
{
/** The font bytes and HarfBuzz's view of one face of them, shared by a
    typeface and its clones. HarfBuzz reads the tables through FreeType, which
    also unpacks WOFF and WOFF2. */
struct FaceSource
{
    sk_sp<SkData> data;
    int index = 0;
    FT_Face tableFace = nullptr; // guarded by tableMutex
    std::mutex tableMutex;
    hb_face_t* hbFace = nullptr;
    unsigned unitsPerEm = 1000;
    int glyphCount = 0;
    std::vector<SkTypeface::Axis> axes;
    std::vector<float> initialCoordinates; // the face's own (a named instance's, or the defaults)
    SkString familyName;
    SkFontStyle style;

    ~FaceSource();
};

/** A new FreeType face over the bytes, null on failure (guards the library). */
FT_Face openFreeTypeFace (const SkData& data, int index);
void closeFreeTypeFace (FT_Face face);

/** Appends an em-sized outline scaled by `scale` and moved to `origin`. */
void appendScaledOutline (SkPath& out, const SkPath& em, float scale, SkPoint origin);

/** Font measures in em units (scale by the text size). */
struct EmMetrics
{
    float ascent = -0.8f, descent = 0.2f, lineGap = 0.0f;
    float top = -1.0f, bottom = 0.25f, xMin = 0.0f, xMax = 1.0f;
    float capHeight = 0.0f, xHeight = 0.0f, averageWidth = 0.0f;
    float underlinePosition = 0.0f, underlineThickness = 0.0f;
    bool hasUnderline = false;
};
} // namespace sk_text

struct SkTypeface::Impl
{
    std::shared_ptr<sk_text::FaceSource> source;
    std::vector<float> coordinates;           // one per axis of the source
    std::vector<hb_variation_t> hbVariations; // the same, for HarfBuzz
    SkTypefaceID id = 0;
    sk_text::EmMetrics metrics;
    SkFontStyle style;

    mutable std::mutex faceMutex;             // guards face and outlines
    FT_Face face = nullptr;                   // set to the coordinates, size = units per em
    mutable std::unordered_map<SkGlyphID, SkPath> outlines;

    /** A HarfBuzz font of this typeface in font units (scale = units per em),
        for one caller; destroy it with hb_font_destroy. */
    hb_font_t* makeHarfBuzzFont() const;
    /** The glyph's outline in em units, y down; false for a glyph without one. */
    bool outline (SkGlyphID glyph, SkPath& emPath) const;
    bool hasGlyph (SkUnichar character) const;
    float unitsPerEm() const noexcept { return static_cast<float> (source->unitsPerEm); }
};
