/*
 * Keeps typefaces in one list of name and face pairs, in the order they were registered, and finds
 * them by scanning it. Registering appends and matching picks the smallest styleDistance, both
 * under the same mutex. That mutex is not recursive, so a method must not call another locking one
 * while it holds it.
 */
#include "TypefaceFontProvider.h"

#include <cstdlib>
#include <strings.h>

namespace skia::textlayout
{
namespace
{
/** How far a face's style is from the one asked for: slant first, then weight. */
int styleDistance (SkFontStyle a, SkFontStyle b)
{
    // Asked for upright 400, an upright 700 face scores 300 and an italic 400 face 10000; one step
    // of width weighs as much as 10 of weight.
    return (a.slant() != b.slant() ? 10000 : 0) + std::abs (a.weight() - b.weight()) + 10 * std::abs (a.width() - b.width());
}
} // namespace

std::size_t TypefaceFontProvider::registerTypeface (sk_sp<SkTypeface> typeface)
{
    if (typeface == nullptr)
        return 0;
    const SkString name = typeface->getFamilyName();
    return registerTypeface (std::move (typeface), name);
}

std::size_t TypefaceFontProvider::registerTypeface (sk_sp<SkTypeface> typeface, const SkString& alias)
{
    if (typeface == nullptr)
        return 0;
    std::lock_guard<std::mutex> lock (mutex);
    faces.emplace_back (alias, std::move (typeface));
    std::size_t count = 0;
    for (const auto& entry : faces)
        count += strcasecmp (entry.first.c_str(), alias.c_str()) == 0 ? 1 : 0;
    return count;
}

sk_sp<SkTypeface> TypefaceFontProvider::matchFamilyStyle (const char familyName[], const SkFontStyle& style) const
{
    if (familyName == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock (mutex);
    sk_sp<SkTypeface> best;
    int bestDistance = 0;
    for (const auto& [name, face] : faces)
        if (strcasecmp (name.c_str(), familyName) == 0)
        {
            const int distance = styleDistance (face->fontStyle(), style);
            // Of two faces at the same distance, the one registered first stays.
            if (best == nullptr || distance < bestDistance)
                best = face, bestDistance = distance;
        }
    return best;
}

sk_sp<SkTypeface> TypefaceFontProvider::legacyMakeTypeface (const char familyName[], SkFontStyle style) const
{
    if (auto face = matchFamilyStyle (familyName, style))
        return face;
    std::lock_guard<std::mutex> lock (mutex);
    // Without a match the first registered face stands in, whatever its style.
    return faces.empty() ? nullptr : faces.front().second;
}
} // namespace skia::textlayout
