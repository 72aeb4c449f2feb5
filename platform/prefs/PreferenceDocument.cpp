#include "platform/prefs/PreferenceDocument.h"

#include "platform/files/JsonNesting.h"

#include <cmath>
#include <limits>

namespace PreferenceDocument
{
namespace
{
std::string cutAtZero (const std::string& text)
{
    return text.substr (0, text.find ('\0'));
}
} // namespace

ParseResult parse (std::string_view bytes)
{
    if (bytes.find_first_not_of (" \t\r\n") == std::string_view::npos)
        return { nlohmann::json::object(), {} };
    if (jsonNestingDepth (bytes) > maximumDepth)
        return { std::nullopt, "nested too deeply" };

    try
    {
        nlohmann::json document = nlohmann::json::parse (bytes.begin(), bytes.end());
        if (! document.is_object())
            return { std::nullopt, "not a JSON object" };
        return { std::move (document), {} };
    }
    catch (const std::exception& e)
    {
        return { std::nullopt, e.what() };
    }
}

std::string serialise (const nlohmann::json& values)
{
    // Texts entering the store are checked, but a replacement character is
    // better than an exception should anything slip through.
    return values.dump (4, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<std::int32_t> intValue (const nlohmann::json& value) noexcept
{
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    if (value.is_number_unsigned())
    {
        const auto number = value.get<std::uint64_t>();
        return number <= static_cast<std::uint64_t> (highest) ? std::optional<std::int32_t> (static_cast<std::int32_t> (number)) : std::nullopt;
    }
    if (value.is_number_integer())
    {
        const auto number = value.get<std::int64_t>();
        return number >= lowest && number <= highest ? std::optional<std::int32_t> (static_cast<std::int32_t> (number)) : std::nullopt;
    }
    if (value.is_number_float())
    {
        const double number = value.get<double>();
        if (std::isfinite (number) && number == std::trunc (number) && number >= lowest && number <= highest)
            return static_cast<std::int32_t> (number);
    }
    return std::nullopt;
}

std::optional<std::string> textValue (const nlohmann::json& value)
{
    if (! value.is_string())
        return std::nullopt;
    std::string text = cutAtZero (value.get_ref<const std::string&>());
    if (text.size() > maximumTextBytes || ! isValidUtf8 (text))
        return std::string();
    return text;
}

std::optional<std::string> storableText (const std::string& text)
{
    std::string cut = cutAtZero (text);
    if (! isValidUtf8 (cut))
        return std::nullopt;
    return cut;
}

bool isValidUtf8 (std::string_view text) noexcept
{
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<unsigned char> (text[i]);
        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, codePoint = lead & 0x1Fu;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3, codePoint = lead & 0x0Fu;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, codePoint = lead & 0x07u;
        else
            return false;
        if (i + length > text.size())
            return false;
        for (std::size_t j = 1; j < length; ++j)
        {
            const auto next = static_cast<unsigned char> (text[i + j]);
            if ((next & 0xC0u) != 0x80u)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3Fu);
        }
        const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
        if (overlong || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}
} // namespace PreferenceDocument
