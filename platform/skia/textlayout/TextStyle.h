#pragma once

/** The look of a run of paragraph text: font families (tried in order, then
    the system's fallback), size, style, colour and OpenType features.
    Defaults: "sans-serif", 14, normal style, opaque black, no features. */

#include "platform/skia/SkColor.h"
#include "platform/skia/SkFontStyle.h"
#include "platform/skia/SkString.h"

#include <vector>

namespace skia::textlayout
{
struct FontFeature
{
    FontFeature (SkString name, int value) : fName (std::move (name)), fValue (value) {}
    SkString fName; // a four-character tag such as "tnum"
    int fValue;

    friend bool operator== (const FontFeature& a, const FontFeature& b) { return a.fName == b.fName && a.fValue == b.fValue; }
};

class TextStyle
{
public:
    SkColor getColor() const noexcept { return colour; }
    void setColor (SkColor c) noexcept { colour = c; }

    SkScalar getFontSize() const noexcept { return fontSize; }
    /** Negative or non-finite sizes are ignored. */
    void setFontSize (SkScalar size) noexcept
    {
        if (size >= 0.0f && size <= 1.0e6f)
            fontSize = size;
    }

    const std::vector<SkString>& getFontFamilies() const noexcept { return families; }
    void setFontFamilies (std::vector<SkString> names) { families = std::move (names); }

    SkFontStyle getFontStyle() const noexcept { return fontStyle; }
    void setFontStyle (SkFontStyle style) noexcept { fontStyle = style; }

    const std::vector<FontFeature>& getFontFeatures() const noexcept { return features; }
    void addFontFeature (const SkString& name, int value) { features.emplace_back (name, value); }
    void resetFontFeatures() { features.clear(); }

    /** The locale of the text (BCP 47), for shaping and fallback; empty for none. */
    const SkString& getLocale() const noexcept { return locale; }
    void setLocale (const SkString& tag) { locale = tag; }

    friend bool operator== (const TextStyle& a, const TextStyle& b)
    {
        return a.colour == b.colour && a.fontSize == b.fontSize && a.families == b.families && a.fontStyle == b.fontStyle
            && a.features == b.features && a.locale == b.locale;
    }

private:
    SkColor colour = 0xFF000000;
    SkScalar fontSize = 14.0f;
    std::vector<SkString> families { SkString ("sans-serif") };
    SkFontStyle fontStyle;
    std::vector<FontFeature> features;
    SkString locale;
};
} // namespace skia::textlayout
