#include "ui/editor/LanguageResolution.h"

#include "product/ProductLanguages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace
{
using NXFLanguage::Language;

bool equalsIgnoringCase (std::string_view a, std::string_view b) noexcept
{
    return a.size() == b.size()
           && std::equal (a.begin(), a.end(), b.begin(), [] (char x, char y)
                          { return std::tolower (static_cast<unsigned char> (x)) == std::tolower (static_cast<unsigned char> (y)); });
}

/** Chinese by script first, then by region: "Hant", the legacy "CHT" and the
    regions that write Traditional (TW, HK, MO) give Traditional; everything
    else, "zh" alone, "Hans", "CHS", CN and SG included, gives Simplified.
    Subtags are separated by '-' or, in POSIX locale names, '_'; a codeset or
    modifier ("zh_TW.UTF-8", "@...") ends them. */
Language detectChinese (std::string_view rest) noexcept
{
    rest = rest.substr (0, std::min (rest.find ('.'), rest.find ('@')));

    bool traditionalRegion = false;
    while (! rest.empty())
    {
        const auto end = std::min (rest.find ('-', 1), rest.find ('_', 1));
        std::string_view subtag = rest.substr (1, end == std::string_view::npos ? std::string_view::npos : end - 1);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr (end);

        if (equalsIgnoringCase (subtag, "Hant") || equalsIgnoringCase (subtag, "CHT"))
            return NXFLanguage::ChineseTraditional;
        if (equalsIgnoringCase (subtag, "Hans") || equalsIgnoringCase (subtag, "CHS"))
            return NXFLanguage::ChineseSimplified;
        if (equalsIgnoringCase (subtag, "TW") || equalsIgnoringCase (subtag, "HK") || equalsIgnoringCase (subtag, "MO"))
            traditionalRegion = true;
    }
    return traditionalRegion ? NXFLanguage::ChineseTraditional : NXFLanguage::ChineseSimplified;
}
} // namespace

Language detectLanguage (std::string_view text) noexcept
{
    static constexpr std::array<std::pair<std::string_view, Language>, 9> prefixes { {
        { "en", NXFLanguage::English },
        { "ko", NXFLanguage::Korean },
        { "ja", NXFLanguage::Japanese },
        { "pt", NXFLanguage::Portuguese },
        { "fr", NXFLanguage::French },
        { "it", NXFLanguage::Italian },
        { "es", NXFLanguage::Spanish },
        { "ar", NXFLanguage::Arabic },
        { "he", NXFLanguage::Hebrew },
    } };

    for (const auto& [prefix, language] : prefixes)
        if (text.substr (0, 2) == prefix)
            return language;

    if (text.substr (0, 2) == "zh")
    {
        const std::string_view rest = text.substr (2);
        // "zhx..." is not a Chinese tag with subtags; it keeps the plain "zh" rule.
        if (rest.empty() || rest.front() == '-' || rest.front() == '_')
            return detectChinese (rest);
        return NXFLanguage::ChineseSimplified;
    }
    return NXFLanguage::English;
}

Language resolveLanguage (Language preference, std::string_view processorLanguage) noexcept
{
    const Language language = preference == NXFLanguage::None ? detectLanguage (processorLanguage) : preference;
    const bool offered = std::find (productLanguages.begin(), productLanguages.end(), language) != productLanguages.end();
    return offered ? language : NXFLanguage::English;
}
