#pragma once

/** Finds typefaces by family name and style, and faces that can draw a
    character the requested one lacks. RefDefault is the system's manager,
    over fontconfig. Managers are shared and thread-safe. */

#include "SkFontStyle.h"
#include "SkFontTypes.h"
#include "SkRefCnt.h"
#include "SkTypeface.h"

class SkFontMgr : public SkRefCnt
{
public:
    /** The system's font manager (made once, kept until exit). */
    static sk_sp<SkFontMgr> RefDefault();

    /** The face of the family closest to the style; null when the manager
        has no such family (generic names such as "sans-serif" always match
        on the system's manager). */
    virtual sk_sp<SkTypeface> matchFamilyStyle (const char familyName[], const SkFontStyle& style) const = 0;
    /** A face that draws `character`, preferring the family (may be null),
        the style and the languages (BCP 47 tags, most preferred last); null
        when none does. */
    virtual sk_sp<SkTypeface> matchFamilyStyleCharacter (const char familyName[], const SkFontStyle& style, const char* bcp47[],
                                                         int bcp47Count, SkUnichar character) const = 0;
    /** Like matchFamilyStyle, but falls back to the manager's default face
        instead of returning null (null only when it has none at all). */
    virtual sk_sp<SkTypeface> legacyMakeTypeface (const char familyName[], SkFontStyle style) const;

    sk_sp<SkTypeface> makeFromData (sk_sp<SkData> data, int index = 0) const { return SkTypeface::MakeFromData (std::move (data), index); }
    sk_sp<SkTypeface> makeFromFile (const char path[], int index = 0) const { return SkTypeface::MakeFromFile (path, index); }
};
