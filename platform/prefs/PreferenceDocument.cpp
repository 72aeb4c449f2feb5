/*
 * Turns the bytes of a preference file into JSON values and back, and narrows single values to
 * integers and texts. Parsing first gives the whole text to the library; text refused there that
 * is still valid JSON is read member by member, and what cannot be read even then is carried along
 * as raw bytes. Those bytes must be handed to serialise together with the values, or they are lost
 * from the written file. The functions share no state.
 */
#include "platform/prefs/PreferenceDocument.h"

#include "platform/files/JsonNesting.h"
#include "platform/files/JsonSyntax.h"
#include "platform/files/Utf8.h"

#include <algorithm>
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

/** Why the library refuses the bytes, in its own words, or why the store
    does when they nest deeper than allowedDepth. */
std::string problemOf (std::string_view bytes, int allowedDepth = maximumDepth)
{
    // The message names maximumDepth even when allowedDepth is one less: a member's value 256
    // levels deep makes the file 257 deep.
    if (jsonNestingDepth (bytes) > allowedDepth)
        return "nested deeper than " + std::to_string (maximumDepth) + " levels";
    try
    {
        (void) nlohmann::json::parse (bytes.begin(), bytes.end());
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    return {};
}

/** A file that is JSON although the library refuses it as a whole: each
    member of its root object read on its own, those the library refuses
    kept as bytes. A name written twice counts once, the last, as the
    library reads it. */
ParseResult parseMemberByMember (std::string_view bytes)
{
    const std::size_t root = jsonTextValueStart (bytes);
    if (root >= bytes.size() || bytes[root] != '{')
        return { std::nullopt, "not a JSON object", {} };

    ParseResult result { nlohmann::json::object(), {}, {} };
    for (const JsonMemberSpan& span : jsonObjectMembers (bytes, root))
    {
        const std::string_view rawName = bytes.substr (span.nameStart, span.nameEnd - span.nameStart);
        const std::string_view rawValue = bytes.substr (span.valueStart, span.valueEnd - span.valueStart);
        // Decoding resolves escapes, so two spellings of one name count as the same. With
        // exceptions turned off, a refused name comes back discarded, which is not a string.
        const nlohmann::json decodedName = nlohmann::json::parse (rawName.begin(), rawName.end(), nullptr, false);
        const std::optional<std::string> name =
            decodedName.is_string() ? std::optional<std::string> (decodedName.get<std::string>()) : std::nullopt;

        // An earlier member of this name is removed from both places, since the two may differ in
        // kind: for {"a": 1, "a": 1e999} the value 1 goes and only the bytes 1e999 stay. Names
        // that cannot be decoded are compared by their bytes.
        auto& kept = result.kept;
        kept.erase (std::remove_if (kept.begin(), kept.end(),
                                    [&] (const KeptMember& k) { return name ? k.name == name : k.rawName == rawName; }),
                    kept.end());
        if (name)
            result.values->erase (*name);

        // Starting as discarded sends a value that is too deep straight to the kept members,
        // without parsing it.
        nlohmann::json value = nlohmann::json::value_t::discarded;
        // A member sits one level down in the file.
        constexpr int allowedDepth = maximumDepth - 1;
        if (jsonNestingDepth (rawValue) <= allowedDepth)
            value = nlohmann::json::parse (rawValue.begin(), rawValue.end(), nullptr, false);
        if (name && ! value.is_discarded())
            (*result.values)[*name] = std::move (value);
        else
            kept.push_back ({ name, std::string (rawName), std::string (rawValue),
                              name ? problemOf (rawValue, allowedDepth) : problemOf (rawName) });
    }
    return result;
}
} // namespace

ParseResult parse (std::string_view bytes)
{
    if (bytes.find_first_not_of (" \t\r\n") == std::string_view::npos)
        return { nlohmann::json::object(), {}, {} };
    if (jsonNestingDepth (bytes) <= maximumDepth)
    {
        nlohmann::json document = nlohmann::json::parse (bytes.begin(), bytes.end(), nullptr, false);
        if (! document.is_discarded())
        {
            if (! document.is_object())
                return { std::nullopt, "not a JSON object", {} };
            return { std::move (document), {}, {} };
        }
    }
    // The member scan does not check what lies inside values, so damaged text has to be turned
    // away before it.
    if (! isJsonText (bytes))
        return { std::nullopt, problemOf (bytes), {} };
    return parseMemberByMember (bytes);
}

std::string serialise (const nlohmann::json& values, const std::vector<KeptMember>& kept)
{
    // Texts entering the store are checked, but a replacement character is
    // better than an exception should anything slip through.
    constexpr auto replace = nlohmann::json::error_handler_t::replace;
    // These point into the caller's vector, which outlives the call.
    std::vector<const KeptMember*> stillKept;
    for (const KeptMember& member : kept)
        if (! member.name || ! values.contains (*member.name))
            stillKept.push_back (&member);
    if (stillKept.empty())
        return values.dump (4, ' ', false, replace) + "\n";

    // The same form as the library's, member by member, so that kept bytes
    // can stand between the others.
    std::string text = "{";
    const char* separator = "\n    ";
    for (const auto& [name, value] : values.items())
    {
        text += separator + nlohmann::json (name).dump (-1, ' ', false, replace) + ": ";
        // The library escapes line feeds inside strings, so each one met here is layout, and four
        // more spaces set the nested lines one level further in.
        for (const char c : value.dump (4, ' ', false, replace))
            text += c == '\n' ? std::string ("\n    ") : std::string (1, c);
        separator = ",\n    ";
    }
    for (const KeptMember* member : stillKept)
    {
        text += separator + member->rawName + ": " + member->rawValue;
        separator = ",\n    ";
    }
    return text + "\n}\n";
}

std::optional<std::int32_t> intValue (const nlohmann::json& value) noexcept
{
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    // Unsigned numbers also count as integers for the library, so they are taken first: read as
    // signed, 18446744073709551615 would become -1 and pass the range check.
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
        // The range is checked before the cast, because converting a double that does not fit is
        // undefined. 2.0 passes, while 2.5 differs from its truncation and gives nothing.
        if (std::isfinite (number) && number == std::trunc (number) && number >= lowest && number <= highest)
            return static_cast<std::int32_t> (number);
    }
    return std::nullopt;
}

std::optional<std::string> textValue (const nlohmann::json& value)
{
    if (! value.is_string())
        return std::nullopt;
    // Cutting comes first, so bytes after the zero count neither towards the length nor against
    // validity. A text that fails reads as empty rather than as nothing, so the caller still
    // learns that a text is stored.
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
        // A length of 0 has to end the loop, as i would no longer advance.
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}
} // namespace PreferenceDocument
