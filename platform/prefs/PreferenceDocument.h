#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/** The contents of one preference file, a JSON object from key to value, and
    the typed reading rules of the store. Pure functions, used by the store,
    its tests and its fuzz target. */
namespace PreferenceDocument
{
/** Deeper nesting than this is refused: no value of ours nests at all, and
    writing a document back must not recurse without bound. */
inline constexpr int maximumDepth = 256;

/** The texts that a text read returns whole; longer ones read as empty. */
inline constexpr std::size_t maximumTextBytes = 8191;

/** A member of a file that another program wrote with a value the JSON
    library cannot hold (a number beyond the range of a double, a text with
    half of a surrogate pair, nesting deeper than maximumDepth), or with such
    a name. Nothing reads it; it is written back with the file's very bytes,
    so that the other program finds it as it left it. */
struct KeptMember
{
    std::optional<std::string> name; // decoded; nothing when the name itself is refused
    std::string rawName, rawValue;   // the file's bytes, the name with its quotes
    std::string why;                 // in words for a person
};

struct ParseResult
{
    std::optional<nlohmann::json> values; // an object, or nothing when refused
    std::string problem;                  // why it was refused
    std::vector<KeptMember> kept;         // members kept as bytes, in the file's order
};

/** An empty file counts as an empty domain. A JSON object whose members all
    read gives them as values; one that is JSON but holds members the library
    refuses gives the others as values and those as kept. Anything else is
    refused. Never throws but for allocation failure. */
ParseResult parse (std::string_view bytes);

/** The document as written to disk: indented, ending with a newline; the
    kept members after the values, each with its bytes, but for those whose
    name the values hold (written since). */
std::string serialise (const nlohmann::json& values, const std::vector<KeptMember>& kept = {});

/** A number that is exactly a 32-bit integer (2 and 2.0 alike); nothing for
    any other number or kind. */
std::optional<std::int32_t> intValue (const nlohmann::json& value) noexcept;

/** A text value, cut at its first zero byte; empty when longer than
    maximumTextBytes or not valid UTF-8; nothing for any other kind. */
std::optional<std::string> textValue (const nlohmann::json& value);

/** The text up to its first zero byte, as the platform's C-string texts are,
    or nothing when that is not valid UTF-8. */
std::optional<std::string> storableText (const std::string& text);

bool isValidUtf8 (std::string_view text) noexcept;
} // namespace PreferenceDocument
