/*
 * Turns a language number into its stored name or translation code. Both public functions go
 * through one range-checked table look-up and replace its null result with an empty text, so
 * callers never receive null.
 */
#include "product/NXFLanguage.h"

#include <array>

namespace NXFLanguage
{
namespace
{
struct LanguageTexts
{
    const char* name;
    const char* code;
};

// Indexed by the enumeration's value; the names are the stored form of the
// Language preference and must never change.
constexpr std::array<LanguageTexts, 13> languageTexts { {
    { "English", "en" },
    { "Korean", "ko" },
    { "Japanese", "ja" },
    { "Portuguese", "pt" },
    { "French", "fr" },
    { "Italian", "it" },
    { "Spanish", "es" },
    { "Arabic", "ar" },
    { "ChineseSimplified", "zh-Hans" },
    { "ChineseTraditional", "zh-Hant" },
    { "Asemic", "zxx" },
    { "Hebrew", "he" },
    { "None", "none" },
} };

// Returns null for a number without a row; otherwise the pointer refers to static data and stays
// valid.
const LanguageTexts* textsOf (Language language) noexcept
{
    // The signed 64-bit type keeps a negative number negative, so -1 fails the first test; 12
    // passes both and 13 fails the second.
    const auto index = static_cast<std::int64_t> (language);
    if (index < 0 || index >= static_cast<std::int64_t> (languageTexts.size()))
        return nullptr;
    return &languageTexts[static_cast<std::size_t> (index)];
}
} // namespace

const char* languageName (Language language) noexcept
{
    const LanguageTexts* texts = textsOf (language);
    return texts != nullptr ? texts->name : "";
}

const char* languageCode (Language language) noexcept
{
    const LanguageTexts* texts = textsOf (language);
    return texts != nullptr ? texts->code : "";
}
} // namespace NXFLanguage
