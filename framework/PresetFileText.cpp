#include "framework/PresetFileText.h"

#include "platform/files/JsonNesting.h"
#include "platform/files/JsonSyntax.h"

#include <cstddef>
#include <random>
#include <utility>

namespace PresetFileText
{
namespace
{
using json = nlohmann::json;

constexpr std::size_t notFound = std::string_view::npos;

// The scans read texts that may be cut off or altered: they stop at the end
// of the text, and a value that does not end before it is not found
// (notFound), never read beyond.

using Span = JsonValueSpan;

/** The members of the object whose brace is at `start`, in order, up to the
    first whose name the parser refuses. */
std::vector<std::pair<std::string, Span>> objectMembers (std::string_view text, std::size_t start)
{
    std::vector<std::pair<std::string, Span>> members;
    for (const JsonMemberSpan& member : jsonObjectMembers (text, start))
    {
        const json name = json::parse (text.begin() + member.nameStart, text.begin() + member.nameEnd, nullptr, false);
        if (! name.is_string())
            break;
        members.emplace_back (name.get<std::string>(), Span { member.valueStart, member.valueEnd });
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

/** Why the parser refuses a text that is JSON, in words for a person. */
std::string refusal (std::string_view raw, int allowedDepth)
{
    if (jsonNestingDepth (raw) > allowedDepth)
        return "it is nested deeper than " + std::to_string (maxNestingDepth) + " levels";
    try
    {
        (void) json::parse (raw.begin(), raw.end());
    }
    catch (const json::out_of_range& failure)
    {
        // 406: "number overflow parsing '1e400'"; the number is what a person can look for.
        const std::string what = failure.what();
        const auto quote = what.find ('\'');
        if (failure.id == 406 && quote != std::string::npos)
            return "it holds a number beyond the range this product reads ("
                   + what.substr (quote + 1, what.rfind ('\'') - quote - 1) + ")";
        return "the JSON reader refuses it (" + what + ")";
    }
    catch (const json::exception& failure)
    {
        const std::string what = failure.what();
        if (what.find ("surrogate") != std::string::npos)
            return "it holds a text with half of a surrogate pair (a \\u escape of D800 to DFFF without its partner)";
        return "the JSON reader refuses it (" + what + ")";
    }
    return {};
}

/** The builder behind parseKeeping: it descends only into values the parser
    refuses, and only as far as a keepable one can lie. */
class Keeper
{
public:
    Keeper (std::string_view source, KeptBytes& keptBytes, const std::function<bool (const std::vector<PathStep>&)>& isKeepable,
            std::vector<Refused>& refusedParts)
        : text (source), kept (keptBytes), keepable (isKeepable), refused (refusedParts)
    {
    }

    /** The value at span, which may hold at most allowedDepth levels of nesting. */
    std::optional<json> value (Span span, int allowedDepth)
    {
        const std::string_view raw = text.substr (span.start, span.end - span.start);
        if (jsonNestingDepth (raw) <= allowedDepth)
            if (json parsed = json::parse (raw.begin(), raw.end(), nullptr, false); ! parsed.is_discarded())
                return parsed;

        const std::size_t refusedBefore = refused.size();
        if (path.size() < deepestKeepable)
            if (auto built = container (span, allowedDepth))
                return built;
        // Whatever was kept inside goes with the value that holds it.
        refused.resize (refusedBefore);
        if (path.empty() || ! keepable (path))
            return std::nullopt;
        refused.push_back ({ path, refusal (raw, allowedDepth) });
        return json (kept.keep (std::string (raw)));
    }

private:
    static constexpr std::size_t deepestKeepable = 8;

    /** The array or object at span built of its elements, each parsed or
        kept; nothing when one of them can be neither. */
    std::optional<json> container (Span span, int allowedDepth)
    {
        const char open = text[span.start];
        std::size_t last = span.start + 1; // just past the last part read
        json built;
        if (open == '{')
        {
            built = json::object();
            for (const auto& [name, member] : objectMembers (text, span.start))
            {
                path.emplace_back (name);
                auto element = value (member, allowedDepth - 1);
                path.pop_back();
                if (! element)
                    return std::nullopt;
                built[name] = std::move (*element); // the last of several, as the parser keeps it
                last = member.end;
            }
        }
        else if (open == '[')
        {
            built = json::array();
            for (const Span& element : jsonArrayElements (text, span.start))
            {
                path.emplace_back (built.size());
                auto read = value (element, allowedDepth - 1);
                path.pop_back();
                if (! read)
                    return std::nullopt;
                built.push_back (std::move (*read));
                last = element.end;
            }
        }
        else
            return std::nullopt;
        // The scan stops at a member name the parser refuses: then not every part was read.
        if (jsonSkipBlanks (text, last) != span.end - 1)
            return std::nullopt;
        return built;
    }

    std::string_view text;
    KeptBytes& kept;
    const std::function<bool (const std::vector<PathStep>&)>& keepable;
    std::vector<Refused>& refused;
    std::vector<PathStep> path;
};

std::string randomNonce()
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device entropy;
    std::uniform_int_distribution<int> pick (0, static_cast<int> (sizeof (letters)) - 2);
    std::string nonce;
    for (int i = 0; i < 16; ++i)
        nonce += letters[pick (entropy)];
    return nonce;
}
} // namespace

std::optional<json> parse (std::string_view text)
{
    if (jsonNestingDepth (text) > maxNestingDepth)
        return std::nullopt;
    json document = json::parse (text.begin(), text.end(), nullptr, false);
    if (document.is_discarded())
        return std::nullopt;
    return document;
}

std::string parseProblem (std::string_view text)
{
    if (jsonNestingDepth (text) > maxNestingDepth)
        return "nested deeper than " + std::to_string (maxNestingDepth) + " levels";
    if (isJsonText (text))
        return parse (text) ? std::string() : refusal (text, maxNestingDepth);
    try
    {
        const json parsed = json::parse (text.begin(), text.end());
    }
    catch (const json::parse_error& failure)
    {
        // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ...":
        // where is what a person can use.
        const std::string what = failure.what();
        const auto at = what.find (" at line ");
        if (at == std::string::npos)
            return "not valid JSON";
        return "not valid JSON" + what.substr (at, what.find (':', at) - at);
    }
    catch (const json::exception& failure)
    {
        return failure.what();
    }
    return {};
}

std::optional<json> parseKeeping (std::string_view text, KeptBytes& kept,
                                  const std::function<bool (const std::vector<PathStep>&)>& keepable, std::vector<Refused>& refused)
{
    if (auto document = parse (text))
        return document;
    if (! isJsonText (text))
        return std::nullopt;
    Span root { jsonTextValueStart (text), 0 };
    root.end = jsonValueEnd (text, root.start);
    return Keeper (text, kept, keepable, refused).value (root, maxNestingDepth);
}

std::vector<std::pair<std::string, std::string_view>> rootMembers (std::string_view text)
{
    std::vector<std::pair<std::string, std::string_view>> members;
    for (auto& [name, span] : objectMembers (text, jsonTextValueStart (text)))
        members.emplace_back (std::move (name), text.substr (span.start, span.end - span.start));
    return members;
}

std::optional<std::string_view> rawValueAt (std::string_view text, const std::vector<PathStep>& path)
{
    Span at { jsonTextValueStart (text), 0 };
    at.end = jsonValueEnd (text, at.start);
    if (at.end == notFound)
        return std::nullopt;
    for (const PathStep& step : path)
    {
        bool found = false;
        if (const auto* name = std::get_if<std::string> (&step))
        {
            for (const auto& [memberName, span] : objectMembers (text, at.start))
                if (memberName == *name)
                {
                    at = span; // the last of several, as the parser keeps it
                    found = true;
                }
        }
        else
        {
            const auto elements = jsonArrayElements (text, at.start);
            const std::size_t index = std::get<std::size_t> (step);
            if (index < elements.size())
            {
                at = elements[index];
                found = true;
            }
        }
        if (! found)
            return std::nullopt;
    }
    return text.substr (at.start, at.end - at.start);
}

std::string KeptBytes::keep (std::string raw)
{
    if (nonce.empty())
        nonce = randomNonce();
    // A control character opens it: no preset file holds one in a name or a note.
    const std::string standIn = "\x01kept " + nonce + " " + std::to_string (kept.size());
    kept.emplace (json (standIn).dump(), std::move (raw));
    return standIn;
}

const std::string* KeptBytes::bytesOf (const json& value) const
{
    if (! value.is_string() || kept.empty())
        return nullptr;
    const auto found = kept.find (value.dump());
    return found == kept.end() ? nullptr : &found->second;
}

std::string KeptBytes::restore (std::string text) const
{
    if (kept.empty())
        return text;
    // Every stand-in of this object opens with the same bytes, so one pass
    // over the text finds them all, however many values are kept. A change
    // may have copied a kept value: every place that holds one gets its
    // bytes. The bytes put in are not searched (they hold no stand-in: the
    // nonce is new to this object).
    std::string opening = json ("\x01kept " + nonce + " ").dump();
    opening.pop_back(); // its closing quote
    std::string restored;
    std::size_t copied = 0;
    for (auto at = text.find (opening); at != std::string::npos; at = text.find (opening, at + 1))
    {
        const auto close = text.find ('"', at + opening.size());
        if (close == std::string::npos)
            break;
        const auto found = kept.find (text.substr (at, close + 1 - at));
        if (found == kept.end())
            continue;
        restored.append (text, copied, at - copied);
        restored += found->second;
        copied = close + 1;
        at = close;
    }
    restored.append (text, copied, std::string::npos);
    return restored;
}

std::string write (const json& document, std::string_view previousText, const KeptBytes& kept)
{
    if (! document.is_object() || document.empty())
        return kept.restore (withCrLf (document.dump (4, ' ', false, json::error_handler_t::strict)));

    // Each previous member's bytes; a member held several times keeps all of them.
    std::map<std::string, std::vector<std::string_view>> previous;
    // A text the parser refuses is still read for its members' bytes when it
    // is JSON; and the parser takes more than JSON (it stops at a NUL byte).
    if (! previousText.empty() && (isJsonText (previousText) || parse (previousText)))
        for (const auto& [name, raw] : rootMembers (previousText))
            previous[name].push_back (raw);

    std::string text = "{";
    bool first = true;
    for (const auto& [name, value] : document.items())
    {
        const std::string writtenName = withCrLf (json (name).dump (-1, ' ', false, json::error_handler_t::strict));
        const auto raw = previous.find (name);
        // The parser kept the last of several; equal to it, every one is kept.
        const std::string* keptRaw = kept.bytesOf (value);
        const bool unchanged = raw != previous.end()
                               && (keptRaw != nullptr ? *keptRaw == raw->second.back() : parse (raw->second.back()) == value);
        const std::size_t copies = unchanged ? raw->second.size() : 1;
        for (std::size_t copy = 0; copy < copies; ++copy)
        {
            text += first ? "\r\n    " : ",\r\n    ";
            first = false;
            text += writtenName + ": ";
            text += unchanged ? raw->second[copy] : withCrLf (indentedOneLevel (value));
        }
    }
    return kept.restore (text + "\r\n}");
}
} // namespace PresetFileText
