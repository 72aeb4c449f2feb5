/*
 * Looks up faces by family name and style, finds substitutes for characters, and keeps the
 * answers, found or not, for later calls. findTypefaces goes through familyCache; defaultFallback
 * for a character tries fallbackFaces, then charactersWithoutFace, and asks the default manager
 * last. One mutex guards the managers, the flag and the three caches, and replacing a manager
 * drops the answers that could have come from it.
 */
#include "FontCollection.h"

namespace skia::textlayout
{
namespace
{
/** Characters that no face has are remembered so that the manager is not
    asked again, up to this many. */
constexpr std::size_t mostCharactersWithoutFace = 4096;
} // namespace

// Fallback for characters asks the default manager alone, so its two caches stay valid here.
// Cached families, misses included, may resolve differently with the new manager.
void FontCollection::setAssetFontManager (sk_sp<SkFontMgr> manager)
{
    std::lock_guard<std::mutex> lock (mutex);
    assetManager = std::move (manager);
    familyCache.clear();
}

void FontCollection::setDefaultFontManager (sk_sp<SkFontMgr> manager)
{
    std::lock_guard<std::mutex> lock (mutex);
    defaultManager = std::move (manager);
    familyCache.clear();
    fallbackFaces.clear();
    charactersWithoutFace.clear();
}

std::size_t FontCollection::getFontManagersCount() const
{
    std::lock_guard<std::mutex> lock (mutex);
    return (assetManager != nullptr ? 1u : 0u) + (defaultManager != nullptr ? 1u : 0u);
}

void FontCollection::enableFontFallback()
{
    std::lock_guard<std::mutex> lock (mutex);
    fallbackEnabled = true;
}

void FontCollection::disableFontFallback()
{
    std::lock_guard<std::mutex> lock (mutex);
    fallbackEnabled = false;
}

bool FontCollection::fontFallbackEnabled() const
{
    std::lock_guard<std::mutex> lock (mutex);
    return fallbackEnabled;
}

std::vector<sk_sp<SkTypeface>> FontCollection::findTypefaces (const std::vector<SkString>& families, SkFontStyle style)
{
    std::lock_guard<std::mutex> lock (mutex);
    std::vector<sk_sp<SkTypeface>> found;
    for (const auto& family : families)
    {
        const auto key = std::make_pair (family, style);
        auto cached = familyCache.find (key);
        if (cached == familyCache.end())
        {
            sk_sp<SkTypeface> face;
            if (assetManager != nullptr)
                face = assetManager->matchFamilyStyle (family.c_str(), style);
            if (face == nullptr && defaultManager != nullptr)
                face = defaultManager->matchFamilyStyle (family.c_str(), style);
            // A null face is stored too, so a family that neither manager has is not asked for
            // again until a manager is replaced.
            cached = familyCache.emplace (key, face).first;
        }
        if (cached->second != nullptr)
            found.push_back (cached->second);
    }
    return found;
}

sk_sp<SkTypeface> FontCollection::defaultFallback (SkUnichar character, SkFontStyle style, const SkString& locale)
{
    std::lock_guard<std::mutex> lock (mutex);
    if (! fallbackEnabled || defaultManager == nullptr)
        return nullptr;
    if (auto known = knownFallbackLocked (character))
        return known;
    if (charactersWithoutFace.count (character) != 0)
        return nullptr;
    const char* languages[] = { locale.c_str() };
    auto face = defaultManager->matchFamilyStyleCharacter (nullptr, style, languages, locale.isEmpty() ? 0 : 1, character);
    // The manager's answer counts only if the face really maps the character; glyph 0 is treated
    // as not found.
    if (face == nullptr || face->unicharToGlyph (character) == 0)
    {
        if (charactersWithoutFace.size() < mostCharactersWithoutFace)
            charactersWithoutFace.insert (character);
        return nullptr;
    }
    // No face in the list had the character and this one has it, so it cannot be in the list
    // already.
    fallbackFaces.push_back (face);
    return face;
}

sk_sp<SkTypeface> FontCollection::knownFallback (SkUnichar character)
{
    std::lock_guard<std::mutex> lock (mutex);
    return fallbackEnabled ? knownFallbackLocked (character) : nullptr;
}

// The caller must hold the mutex, which is not recursive and so cannot be locked again here. Faces
// are tried in the order they were found, whatever their style.
sk_sp<SkTypeface> FontCollection::knownFallbackLocked (SkUnichar character) const
{
    for (const auto& face : fallbackFaces)
        if (face->unicharToGlyph (character) != 0)
            return face;
    return nullptr;
}

sk_sp<SkTypeface> FontCollection::defaultFallback()
{
    sk_sp<SkFontMgr> manager;
    {
        std::lock_guard<std::mutex> lock (mutex);
        // Copied under the lock and used after it, so that making the typeface does not hold up
        // other threads.
        manager = defaultManager;
    }
    if (manager != nullptr)
        if (auto face = manager->legacyMakeTypeface (nullptr, SkFontStyle()))
            return face;
    return SkTypeface::MakeDefault();
}
} // namespace skia::textlayout
