#pragma once

/** Where paragraphs find their faces: the asset manager (usually a
    TypefaceFontProvider) first, then the default manager (the system's), and
    for characters none of a run's families has, the default manager's
    fallback. Found faces are kept, so a family is looked up once. Shared by
    paragraphs on any thread. */

#include "platform/skia/SkFontMgr.h"
#include "platform/skia/SkString.h"

#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace skia::textlayout
{
class FontCollection : public SkRefCnt
{
public:
    void setAssetFontManager (sk_sp<SkFontMgr> manager);
    void setDefaultFontManager (sk_sp<SkFontMgr> manager);
    std::size_t getFontManagersCount() const;

    void enableFontFallback();
    void disableFontFallback();
    bool fontFallbackEnabled() const;

    /** The faces of the families that some manager has, in the families' order. */
    std::vector<sk_sp<SkTypeface>> findTypefaces (const std::vector<SkString>& families, SkFontStyle style);
    /** A face that fallback found before and that has the character; null
        when none has it or fallback is off. Quick: asks no font manager. */
    sk_sp<SkTypeface> knownFallback (SkUnichar character);
    /** A face for a character none of the run's faces has; null when fallback
        is off or no face has it. May search every system font. */
    sk_sp<SkTypeface> defaultFallback (SkUnichar character, SkFontStyle style, const SkString& locale);
    /** Some face when a run's families are all unknown: the default manager's
        default, else the system's. */
    sk_sp<SkTypeface> defaultFallback();

private:
    mutable std::mutex mutex;
    sk_sp<SkFontMgr> assetManager, defaultManager;
    bool fallbackEnabled = true;
    std::map<std::pair<SkString, SkFontStyle>, sk_sp<SkTypeface>> familyCache;
    std::vector<sk_sp<SkTypeface>> fallbackFaces;   // faces fallback found before, tried first
    std::set<SkUnichar> charactersWithoutFace;       // bounded: see defaultFallback

    sk_sp<SkTypeface> knownFallbackLocked (SkUnichar character) const;
};
} // namespace skia::textlayout
