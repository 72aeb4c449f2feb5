#include "platform/prefs/PreferenceDocument.h"

#include "platform/files/JsonNesting.h"
#include "platform/files/Utf8.h"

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
    for (std::size_t i = 0; i < text.size();)
    {
        const auto length = utf8CharacterLength (text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}
} // namespace PreferenceDocument
