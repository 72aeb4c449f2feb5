#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

/** The JSON side of the preset files: parsing with a nesting limit, the one
    text form every preset file is written in, and the exact bytes of parts of
    a file's text, so that what this product does not change keeps them.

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
std::optional<nlohmann::json> parse (std::string_view text);

/** Why parse refused the text, in a few words for a person ("not valid JSON:
    ... at byte 12", "nested deeper than 256 levels"); empty when it did not. */
std::string parseProblem (std::string_view text);

/** The members of the text's root object in their order, each name with the
    exact bytes of its value, which lie in `text` (the caller keeps the text
    while it uses them); a name the text holds twice is listed twice. Empty
    when the root is not an object. The text need not have been checked: the
    scan never reads past its end, and where the text stops being JSON it
    gives the members the parser read before that point as the parser read
    them (a number or literal ends where its token ends); it may give more,
    always within the text. */
std::vector<std::pair<std::string, std::string_view>> rootMembers (std::string_view text);

/** One step into a JSON value: a member name or an array place. */
using PathStep = std::variant<std::string, std::size_t>;

/** The exact bytes of the value at `path` below the text's root, lying in
    `text`: a member name looks in an object (the last of several of that
    name, as the parser keeps it), a number in an array. Nothing when the
    path leads nowhere. The text need not have been checked, as for
    rootMembers. */
std::optional<std::string_view> rawValueAt (std::string_view text, const std::vector<PathStep>& path);

/** Values of the document that are written with given bytes instead of the
    text form: each kept value stands in the document as a string that no
    preset file holds (see keep), which the writer replaces by its bytes. */
class KeptBytes
{
public:
    /** The stand-in to put into the document in place of a value whose
        bytes are `raw`. */
    std::string keep (std::string raw);

    /** `text` with every stand-in (written as a JSON string) replaced by its
        bytes, each place that holds it (a change may have copied it). */
    std::string restore (std::string text) const;

    /** The bytes that `value` stands in for, when it is one of this
        object's stand-ins; null for any other value. */
    const std::string* bytesOf (const nlohmann::json& value) const;

    bool empty() const noexcept { return kept.empty(); }

private:
    std::string nonce;
    std::map<std::string, std::string> kept; // a stand-in as written -> the bytes
};

/** A value that parseKeeping kept as bytes because the parser refused
    something in it, and the parser's complaint in words for a person. */
struct Refused
{
    std::vector<PathStep> path;
    std::string why;
};

/** The document of a text that is JSON (isJsonText) although parse refuses
    it: somewhere it holds a number beyond the range of a double, an escaped
    half of a surrogate pair, or nesting deeper than maxNestingDepth. Each
    refused value, with what holds it up to the nearest value whose path
    `keepable` accepts, stands in the document as kept bytes, so that it is
    written back byte for byte; `refused` tells which and why. Paths of more
    than eight steps are not asked about. Nothing when the text is no JSON or
    a refused value lies in no keepable one; parse's document when parse
    takes the text. */
std::optional<nlohmann::json> parseKeeping (std::string_view text, KeptBytes& kept,
                                            const std::function<bool (const std::vector<PathStep>& path)>& keepable,
                                            std::vector<Refused>& refused);

/** The document in the text form: members of every object in ascending byte
    order of their names, four spaces of indentation per level, ": " after a
    name, CR LF line breaks, no line break after the last closing brace, no
    byte-order mark; strings escaped as JSON requires and otherwise written as
    UTF-8; floating-point numbers in the shortest form that reads back to the
    same double, whole ones with ".0"; non-finite ones as null. A null
    document is "null".

    previousText is the file's text before the change, or empty. A member of
    the root whose value the change left equal to the previous text's (an
    entry of another product, above all), or that is still the stand-in of
    its kept bytes, is written with the previous text's
    very bytes, so an entry that another writer formatted differently is
    carried over untouched; a name the previous text held several times (a
    hand merge) is then written as often, each with its bytes. The values
    `kept` stands in for are written with their bytes.

    Throws nlohmann::json::type_error when a string is not valid UTF-8. */
std::string write (const nlohmann::json& document, std::string_view previousText = {}, const KeptBytes& kept = {});
} // namespace PresetFileText
