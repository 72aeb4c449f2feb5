#include "ui/render/NXFInterfaceText.h"

#include "product/NXFLanguage.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXDrawingTranslations.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <mutex>

namespace NXFInterfaceText
{
namespace
{
std::atomic<std::int32_t> currentLanguage { NXFLanguage::English };

// While the interface shows a language other than English, the shared
// description (with the translations merged in) is kept here: without a
// holder every look-up would parse the description and the file again, and a
// menu looks up each of its items several times.
std::mutex heldMutex;
std::shared_ptr<NXDrawingJSON> heldDescription;

// The code under which `language` keys its texts; empty for English and for
// values without a code, which are shown in English.
std::string codeOf (std::int32_t language)
{
    if (language == NXFLanguage::English)
        return {};
    return NXFLanguage::languageCode (static_cast<NXFLanguage::Language> (language));
}
} // namespace

void setInterfaceLanguage (std::int32_t language) noexcept
{
    currentLanguage.store (language);
    try
    {
        std::shared_ptr<NXDrawingJSON> description = codeOf (language).empty() ? nullptr : NXDrawingJSON::getShared();
        const std::lock_guard<std::mutex> lock (heldMutex);
        heldDescription.swap (description);
    }
    catch (...)
    {
        // Out of memory: look-ups fetch the description themselves.
    }
}

std::int32_t interfaceLanguage() noexcept
{
    return currentLanguage.load();
}

bool isRightToLeft (std::int32_t language) noexcept
{
    return language == NXFLanguage::Arabic || language == NXFLanguage::Hebrew;
}

std::string inReadingOrder (std::int32_t language, const std::string& text)
{
    if (! isRightToLeft (language))
        return text;
    static const std::string embedding = "\xE2\x80\xAB";
    std::string ordered = embedding;
    ordered.reserve (text.size() + embedding.size());
    for (const char c : text)
    {
        ordered += c;
        if (c == '\n')
            ordered += embedding;
    }
    return ordered;
}

std::string translateIn (const nlohmann::json& document, std::int32_t language, const std::string& english)
{
    const std::string code = codeOf (language);
    if (code.empty())
        return english;
    const nlohmann::json& text = NXDrawingJSON::find (document, { "texts", english, code });
    if (! text.is_string())
        return english;
    const auto& translated = text.get_ref<const std::string&>();
    return translated.empty() ? english : translated;
}

std::string translate (NXDrawingJSON& description, std::int32_t language, const std::string& english)
{
    if (codeOf (language).empty())
        return english;
    mergeTranslations (description);
    return translateIn (*description.snapshot(), language, english);
}

std::string translate (std::int32_t language, const std::string& english)
{
    if (codeOf (language).empty())
        return english;
    std::shared_ptr<NXDrawingJSON> description;
    {
        const std::lock_guard<std::mutex> lock (heldMutex);
        description = heldDescription;
    }
    if (description == nullptr)
        description = NXDrawingJSON::getShared();
    return description != nullptr ? translate (*description, language, english) : english;
}

std::string translate (const std::string& english)
{
    return translate (interfaceLanguage(), english);
}

std::string fillIn (const std::string& pattern, const std::vector<std::string>& parts)
{
    std::string text;
    text.reserve (pattern.size());
    auto part = parts.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        if (part != parts.end() && pattern.compare (i, 2, "{}") == 0)
        {
            text += *part++;
            ++i;
        }
        else
            text += pattern[i];
    }
    return text;
}

std::string format (std::int32_t language, const std::string& pattern, const std::vector<std::string>& parts)
{
    return fillIn (translate (language, pattern), parts);
}

std::string format (const std::string& pattern, const std::vector<std::string>& parts)
{
    return format (interfaceLanguage(), pattern, parts);
}
} // namespace NXFInterfaceText
