#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

struct ParseResult
{
    std::optional<nlohmann::json> values; // an object, or nothing when refused
    std::string problem;                  // why it was refused
};

/** An empty file counts as an empty domain. Anything but a JSON object of at
    most maximumDepth levels is refused. Never throws. */
ParseResult parse (std::string_view bytes);

/** The document as written to disk: indented, ending with a newline. */
std::string serialise (const nlohmann::json& values);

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
