#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

/** The JSON side of the preset files: parsing with a nesting limit, and the
    one text form every preset file is written in.

    Threading: pure functions, any thread; they allocate. */
namespace PresetFileText
{
/** Deeper documents are refused: the JSON library copies, compares and
    writes values recursively, and no preset file nests beyond a handful of
    levels. */
constexpr int maxNestingDepth = 256;

/** The parsed document, or nothing when the text is not valid JSON or nests
    deeper than maxNestingDepth. A UTF-8 byte-order mark at the start is
    skipped. Never throws but for allocation failure. */
std::optional<nlohmann::json> parse (const std::string& text);

/** The document in the text form: members of every object in ascending byte
    order of their names, four spaces of indentation per level, ": " after a
    name, CR LF line breaks, no line break after the last closing brace, no
    byte-order mark; strings escaped as JSON requires and otherwise written as
    UTF-8; floating-point numbers in the shortest form that reads back to the
    same double, whole ones with ".0"; non-finite ones as null. A null
    document is "null".

    previousText is the file's text before the change, or empty. A member of
    the root whose value the change left equal to the previous text's (an
    entry of another product, above all) is written with the previous text's
    very bytes, so an entry that another writer formatted differently is
    carried over untouched. A member that the previous text held more than
    once is written anew.

    Throws nlohmann::json::type_error when a string is not valid UTF-8. */
std::string write (const nlohmann::json& document, const std::string& previousText = {});
} // namespace PresetFileText
