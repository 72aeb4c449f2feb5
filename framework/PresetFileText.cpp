#include "framework/PresetFileText.h"

#include "platform/files/JsonNesting.h"

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace PresetFileText
{
namespace
{
using json = nlohmann::json;

constexpr char byteOrderMark[] = "\xEF\xBB\xBF";

std::size_t bodyStart (const std::string& text)
{
    return text.compare (0, 3, byteOrderMark) == 0 ? 3 : 0;
}

bool isJsonSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/** Offset just past the JSON value starting at `start` of valid JSON text. */
std::size_t valueEnd (const std::string& text, std::size_t start)
{
    std::size_t i = start;
    if (text[i] == '"')
    {
        for (++i; text[i] != '"'; ++i)
            if (text[i] == '\\')
                ++i;
        return i + 1;
    }
    if (text[i] == '{' || text[i] == '[')
    {
        int depth = 0;
        for (;; ++i)
        {
            const char c = text[i];
            if (c == '"')
                i = valueEnd (text, i) - 1;
            else if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return i + 1;
        }
    }
    while (i < text.size() && ! isJsonSpace (text[i]) && text[i] != ',' && text[i] != '}' && text[i] != ']')
        ++i;
    return i;
}

std::size_t skipSpace (const std::string& text, std::size_t i)
{
    while (i < text.size() && isJsonSpace (text[i]))
        ++i;
    return i;
}

/** The root members of valid JSON text, name -> the exact bytes of each
    value; a name found twice maps to nothing. Empty when the root is not an
    object. */
std::map<std::string, std::optional<std::string>> rawRootMembers (const std::string& text)
{
    std::map<std::string, std::optional<std::string>> members;
    std::size_t i = skipSpace (text, bodyStart (text));
    if (i >= text.size() || text[i] != '{')
        return members;
    i = skipSpace (text, i + 1);
    while (i < text.size() && text[i] == '"')
    {
        const std::size_t nameEnd = valueEnd (text, i);
        const auto name = json::parse (text.substr (i, nameEnd - i)).get<std::string>();
        const std::size_t start = skipSpace (text, skipSpace (text, nameEnd) + 1);
        const std::size_t end = valueEnd (text, start);
        const auto [found, isNew] = members.emplace (name, text.substr (start, end - start));
        if (! isNew)
            found->second.reset();
        i = skipSpace (text, end);
        if (i < text.size() && text[i] == ',')
            i = skipSpace (text, i + 1);
    }
    return members;
}

std::string withCrLf (const std::string& text)
{
    std::string result;
    result.reserve (text.size() + text.size() / 16);
    for (const char c : text)
    {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

/** A value written one level in: every line after the first gains four spaces. */
std::string indentedOneLevel (const json& value)
{
    std::string text;
    for (const char c : value.dump (4, ' ', false, json::error_handler_t::strict))
    {
        text += c;
        if (c == '\n')
            text += "    ";
    }
    return text;
}
} // namespace

std::optional<json> parse (const std::string& text)
{
    if (jsonNestingDepth (text) > maxNestingDepth)
        return std::nullopt;
    json document = json::parse (text, nullptr, false);
    if (document.is_discarded())
        return std::nullopt;
    return document;
}

std::string write (const json& document, const std::string& previousText)
{
    if (! document.is_object() || document.empty())
        return withCrLf (document.dump (4, ' ', false, json::error_handler_t::strict));

    std::map<std::string, std::optional<std::string>> previous;
    if (! previousText.empty())
        if (const auto previousDocument = parse (previousText); previousDocument && previousDocument->is_object())
            previous = rawRootMembers (previousText);

    std::string text = "{";
    bool first = true;
    for (const auto& [name, value] : document.items())
    {
        text += first ? "\r\n    " : ",\r\n    ";
        first = false;
        text += withCrLf (json (name).dump (-1, ' ', false, json::error_handler_t::strict));
        text += ": ";

        const auto raw = previous.find (name);
        if (raw != previous.end() && raw->second && json::parse (*raw->second) == value)
            text += *raw->second;
        else
            text += withCrLf (indentedOneLevel (value));
    }
    return text + "\r\n}";
}
} // namespace PresetFileText
