/*
 * Finds system typefaces by having fontconfig sort its fonts for a request and opening the first
 * candidate that passes a test. The two match methods differ mainly in that test: one checks the
 * family name, the other the character set. Both take the mutex and hand over to firstFace, which
 * loads files through openFace. The mutex also guards the cache of opened faces and the set of
 * characters without a face, so the code that touches either runs with it held. One manager, built
 * on first use, serves all callers.
 */
#include "SkFontMgr.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <strings.h>
#include <utility>

sk_sp<SkTypeface> SkFontMgr::legacyMakeTypeface (const char familyName[], SkFontStyle style) const
{
    if (auto face = matchFamilyStyle (familyName, style))
        return face;
    // A generic name skips the family test, so the first candidate that loads is taken whatever it
    // is called.
    return matchFamilyStyle ("sans-serif", style);
}

namespace
{
/** The system's faces through fontconfig. fontconfig's matching is guarded by
    one lock; each font file's face is opened once and kept. */
class FontConfigManager final : public SkFontMgr
{
public:
    // Loading gives null when fontconfig cannot initialise; firstFace then answers every request
    // with null.
    FontConfigManager() : config (FcInitLoadConfigAndFonts()) {}

    ~FontConfigManager() override
    {
        if (config != nullptr)
            FcConfigDestroy (config);
    }

    sk_sp<SkTypeface> matchFamilyStyle (const char familyName[], const SkFontStyle& style) const override
    {
        // A null or empty name asks for the generic sans-serif, so the family passed on is never
        // empty.
        const std::string family = familyName != nullptr && familyName[0] != 0 ? familyName : "sans-serif";
        std::lock_guard<std::mutex> lock (mutex);
        // The sort offers substitutes even for a family that is not installed, so a specific name
        // is checked against each candidate; without that check the caller would get some other
        // family instead of null.
        const bool generic = isGeneric (family);
        return firstFace (family.c_str(), style, nullptr, 0, [&] (FcPattern* font) { return generic || hasFamily (font, family); });
    }

    sk_sp<SkTypeface> matchFamilyStyleCharacter (const char familyName[], const SkFontStyle& style, const char* bcp47[], int bcp47Count,
                                                 SkUnichar character) const override
    {
        // This comes before the cast, which would turn a negative value into a huge unsigned one.
        if (character < 0 || character > 0x10FFFF)
            return nullptr;
        std::lock_guard<std::mutex> lock (mutex);
        const auto c = static_cast<FcChar32> (character);
        if (charactersNoFaceHas.count (c) != 0)
            return nullptr;
        // The family is only a preference here: the test looks at the character set alone, so a
        // face of another family can be returned. Passing c as the last argument also puts it in
        // the pattern, so that it counts in the sorting.
        auto face = firstFace (familyName, style, bcp47, bcp47Count, [c] (FcPattern* font) {
            FcCharSet* characters = nullptr;
            return FcPatternGetCharSet (font, FC_CHARSET, 0, &characters) == FcResultMatch && FcCharSetHasChar (characters, c);
        }, c);
        // Every face was tried, so no family or style will find one either.
        if (face == nullptr && charactersNoFaceHas.size() < mostRememberedCharacters)
            charactersNoFaceHas.insert (c);
        return face;
    }

private:
    static bool isGeneric (const std::string& family)
    {
        for (const char* name : { "sans-serif", "sans", "serif", "monospace", "mono", "system-ui", "cursive", "fantasy" })
            if (strcasecmp (family.c_str(), name) == 0)
                return true;
        return false;
    }

    // A font can list several family names, such as translated ones, so each is compared, ignoring
    // case, until fontconfig reports no further entry.
    static bool hasFamily (FcPattern* font, const std::string& family)
    {
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString (font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            if (strcasecmp (reinterpret_cast<const char*> (name), family.c_str()) == 0)
                return true;
        return false;
    }

    // Weights between the hundreds go to the nearest step, with a midpoint going down: 450 is
    // regular, 451 is medium.
    static int fontconfigWeight (int weight)
    {
        if (weight <= 150) return FC_WEIGHT_THIN;
        if (weight <= 250) return FC_WEIGHT_EXTRALIGHT;
        if (weight <= 350) return FC_WEIGHT_LIGHT;
        if (weight <= 450) return FC_WEIGHT_REGULAR;
        if (weight <= 550) return FC_WEIGHT_MEDIUM;
        if (weight <= 650) return FC_WEIGHT_DEMIBOLD;
        if (weight <= 750) return FC_WEIGHT_BOLD;
        if (weight <= 850) return FC_WEIGHT_EXTRABOLD;
        return FC_WEIGHT_BLACK;
    }

    static int fontconfigWidth (int width)
    {
        static constexpr int widths[] = { FC_WIDTH_ULTRACONDENSED, FC_WIDTH_EXTRACONDENSED, FC_WIDTH_CONDENSED,
                                          FC_WIDTH_SEMICONDENSED, FC_WIDTH_NORMAL, FC_WIDTH_SEMIEXPANDED,
                                          FC_WIDTH_EXPANDED, FC_WIDTH_EXTRAEXPANDED, FC_WIDTH_ULTRAEXPANDED };
        // Clamping to 1..9 keeps the index inside the table: width 5 reads entry 4,
        // FC_WIDTH_NORMAL, and width 12 reads the last entry.
        return widths[std::min (std::max (width, 1), 9) - 1];
    }

    /** The first face of fontconfig's sorted candidates that `accept` takes
        and that loads. Call with the lock held. */
    template <typename Accept>
    sk_sp<SkTypeface> firstFace (const char* family, const SkFontStyle& style, const char* bcp47[], int bcp47Count, Accept accept,
                                 FcChar32 character = 0) const
    {
        if (config == nullptr)
            return nullptr;
        FcPattern* pattern = FcPatternCreate();
        if (family != nullptr && family[0] != 0)
            FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> (family));
        FcPatternAddInteger (pattern, FC_WEIGHT, fontconfigWeight (style.weight()));
        FcPatternAddInteger (pattern, FC_WIDTH, fontconfigWidth (style.width()));
        FcPatternAddInteger (pattern, FC_SLANT, style.slant() == SkFontStyle::kUpright_Slant ? FC_SLANT_ROMAN
                                                : style.slant() == SkFontStyle::kItalic_Slant ? FC_SLANT_ITALIC : FC_SLANT_OBLIQUE);
        // fontconfig prefers the values added first, while callers put the preferred language
        // last, so the list is walked backwards: { "en", "ja" } adds "ja" and then "en".
        for (int i = bcp47Count - 1; i >= 0 && bcp47 != nullptr; --i)
            if (bcp47[i] != nullptr && bcp47[i][0] != 0)
                FcPatternAddString (pattern, FC_LANG, reinterpret_cast<const FcChar8*> (bcp47[i]));
        if (character != 0)
        {
            FcCharSet* characters = FcCharSetCreate();
            FcCharSetAddChar (characters, character);
            FcPatternAddCharSet (pattern, FC_CHARSET, characters);
            // The pattern holds its own reference to the set, so this one is released here.
            FcCharSetDestroy (characters);
        }
        // Both substitutions have to precede the sort: they apply the configured aliases, such as
        // those behind "sans-serif", and fill in unset properties.
        FcConfigSubstitute (config, pattern, FcMatchPattern);
        FcDefaultSubstitute (pattern);

        sk_sp<SkTypeface> found;
        FcResult result = FcResultNoMatch;
        // FcFalse turns trimming off. With trimming, fonts that add no new characters would be
        // left out, and a wanted family could be missed.
        if (FcFontSet* fonts = FcFontSort (config, pattern, FcFalse, nullptr, &result))
        {
            // A candidate that is refused or does not load leaves found null, so the search moves
            // on to the next.
            for (int i = 0; i < fonts->nfont && found == nullptr; ++i)
            {
                FcPattern* font = FcFontRenderPrepare (config, pattern, fonts->fonts[i]);
                if (font == nullptr)
                    continue;
                FcChar8* file = nullptr;
                int index = 0;
                // The file name belongs to the font pattern, so it is used before that pattern is
                // destroyed below.
                if (accept (font) && FcPatternGetString (font, FC_FILE, 0, &file) == FcResultMatch)
                {
                    FcPatternGetInteger (font, FC_INDEX, 0, &index);
                    found = openFace (reinterpret_cast<const char*> (file), index);
                }
                FcPatternDestroy (font);
            }
            FcFontSetDestroy (fonts);
        }
        FcPatternDestroy (pattern);
        return found;
    }

    // The key includes the index because one collection file holds several faces. Failures are
    // stored too, so a file that does not load is not tried again on later requests.
    sk_sp<SkTypeface> openFace (const std::string& file, int index) const
    {
        const auto key = std::make_pair (file, index);
        if (const auto known = faces.find (key); known != faces.end())
            return known->second;
        // fontconfig numbers the named instances of a variable font in the
        // index's upper half, as FreeType does.
        auto face = SkTypeface::MakeFromFile (file.c_str(), index);
        faces.emplace (key, face);
        return face;
    }

    // Bounds the memory used by the set of missing characters. Once it is full, further missing
    // characters are still answered correctly but cost a full search each time.
    static constexpr std::size_t mostRememberedCharacters = 4096;

    FcConfig* config;
    mutable std::mutex mutex;
    // Mutable, like the mutex and the face cache, because the const match methods update it.
    mutable std::set<FcChar32> charactersNoFaceHas;
    mutable std::map<std::pair<std::string, int>, sk_sp<SkTypeface>> faces; // null for files that do not load
};
} // namespace

sk_sp<SkFontMgr> SkFontMgr::RefDefault()
{
    // A local static is initialised once even when several threads make the first call together.
    static const sk_sp<SkFontMgr> manager (new FontConfigManager());
    return manager;
}
