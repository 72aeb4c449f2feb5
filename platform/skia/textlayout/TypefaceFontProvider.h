#pragma once

/** A font manager over typefaces registered by the caller, found by the
    family name they were registered under (compared without regard to ASCII
    case). It offers no fallback of its own. Thread-safe. */

#include "platform/skia/SkFontMgr.h"
#include "platform/skia/SkString.h"

#include <mutex>
#include <utility>
#include <vector>

namespace skia::textlayout
{
class TypefaceFontProvider : public SkFontMgr
{
public:
    /** Registers the typeface under its own family name, or under `alias`;
        returns the number of typefaces under that name (0 for a null
        typeface, which is not registered). */
    std::size_t registerTypeface (sk_sp<SkTypeface> typeface);
    std::size_t registerTypeface (sk_sp<SkTypeface> typeface, const SkString& alias);

    /** The registered face of the family closest to the style. */
    sk_sp<SkTypeface> matchFamilyStyle (const char familyName[], const SkFontStyle& style) const override;
    sk_sp<SkTypeface> matchFamilyStyleCharacter (const char[], const SkFontStyle&, const char*[], int, SkUnichar) const override
    {
        return nullptr;
    }
    sk_sp<SkTypeface> legacyMakeTypeface (const char familyName[], SkFontStyle style) const override;

private:
    mutable std::mutex mutex;
    std::vector<std::pair<SkString, sk_sp<SkTypeface>>> faces;
};
} // namespace skia::textlayout
