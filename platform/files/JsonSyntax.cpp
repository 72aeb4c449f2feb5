/*
 * Checks JSON text against the grammar and finds where values, object members and array elements
 * lie in it, as offsets into the caller's bytes, without building a value tree. Two sets of code
 * do this: a strict scanner that accepts or refuses a whole text, and lighter span functions that
 * only look for ends and check far less on the way. Both read numbers through the same function,
 * so they agree on where a number stops. A caller of the span functions finds the outermost
 * value's start first, then asks for its end, members or elements, and may pass a returned value
 * start back in to go deeper.
 */
#include "platform/files/JsonSyntax.h"

#include "platform/files/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Returns the offset just past the number, or npos when a required digit is missing. It stops at
// the first byte that cannot continue the number and leaves judging that byte to the caller:
// "-0.5e+3" gives 7, while "1.x" gives npos rather than 1.
std::size_t jsonNumberEnd (std::string_view bytes, std::size_t start) noexcept
{
    std::size_t at = start;
    const auto digits = [&bytes, &at] {
        const std::size_t first = at;
        while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9')
            ++at;
        return at > first;
    };
    if (at < bytes.size() && bytes[at] == '-')
        ++at;
    // A leading zero stands alone, so "012" ends at offset 1 and the scanner then refuses the 1
    // that follows.
    if (at < bytes.size() && bytes[at] == '0')
        ++at;
    else if (! digits())
        return std::string_view::npos;
    if (at < bytes.size() && bytes[at] == '.')
    {
        ++at;
        if (! digits())
            return std::string_view::npos;
    }
    if (at < bytes.size() && (bytes[at] == 'e' || bytes[at] == 'E'))
    {
        ++at;
        if (at < bytes.size() && (bytes[at] == '+' || bytes[at] == '-'))
            ++at;
        if (! digits())
            return std::string_view::npos;
    }
    return at;
}

namespace
{
// One cursor, `at`, is shared by all the methods: each moves it past what it accepts. After a
// false the cursor may stand anywhere, so a failure has to end the whole scan; there is no going
// back to try something else.
class Scanner
{
public:
    explicit Scanner (std::string_view text) : bytes (text) {}

    bool text()
    {
        if (bytes.substr (0, 3) == "\xEF\xBB\xBF")
            at = 3;
        skipBlanks();
        if (! value())
            return false;
        skipBlanks();
        // Anything but blanks after the value refuses the text, so "1 2" fails here.
        return at == bytes.size();
    }

private:
    /** One value, with every array and object in it: the brackets still
        open are a stack of their own, not calls. */
    bool value()
    {
        std::vector<char> open; // '}' or ']' for each container not yet closed
        for (;;)
        {
            skipBlanks();
            if (at >= bytes.size())
                return false;
            const char c = bytes[at];
            // True after a scalar or an empty container, which sends control to the closing loop
            // below; false after an opening bracket, when the first value inside has to be read
            // next.
            bool closedAValue = true;
            if (c == '{' || c == '[')
            {
                ++at;
                skipBlanks();
                const char closing = c == '{' ? '}' : ']';
                // Emptiness is settled only here, right after the opening bracket. A closing
                // bracket after a comma is therefore refused: in "[1,]" the scan goes on to read a
                // value and finds none.
                if (at < bytes.size() && bytes[at] == closing)
                    ++at; // empty
                else
                {
                    open.push_back (closing);
                    if (closing == '}' && ! memberName())
                        return false;
                    closedAValue = false;
                }
            }
            else if (! scalar())
                return false;

            // After a value: close what ends here, or go on to the next one.
            while (closedAValue)
            {
                // With nothing open, the value just ended was the outermost one. For {"a":[1]} the
                // stack grows to '}' and ']', the 1 ends a value, then both brackets are popped in
                // this loop and it returns true.
                if (open.empty())
                    return true;
                skipBlanks();
                if (at >= bytes.size())
                    return false;
                // Comparing with the innermost expected bracket is what refuses mismatched pairs
                // such as "[1}".
                if (bytes[at] == open.back())
                {
                    ++at;
                    open.pop_back();
                    continue;
                }
                if (bytes[at] != ',')
                    return false;
                ++at;
                if (open.back() == '}' && ! memberName())
                    return false;
                closedAValue = false;
            }
        }
    }

    /** A member's name and its colon. */
    bool memberName()
    {
        skipBlanks();
        if (! string())
            return false;
        skipBlanks();
        if (at >= bytes.size() || bytes[at] != ':')
            return false;
        ++at;
        return true;
    }

    bool scalar()
    {
        const char c = bytes[at];
        if (c == '"')
            return string();
        if (c == '-' || (c >= '0' && c <= '9'))
            return number();
        return word ("true") || word ("false") || word ("null");
    }

    // Near the end of the text substr gives a shorter piece, which simply compares unequal. Bytes
    // that run on after a word, as in "trueish", are refused by whoever reads next.
    bool word (std::string_view expected)
    {
        if (bytes.substr (at, expected.size()) != expected)
            return false;
        at += expected.size();
        return true;
    }

    bool number()
    {
        const auto end = jsonNumberEnd (bytes, at);
        if (end == std::string_view::npos)
            return false;
        at = end;
        return true;
    }

    static bool isHex (char c)
    {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    bool string()
    {
        if (at >= bytes.size() || bytes[at] != '"')
            return false;
        ++at;
        while (at < bytes.size())
        {
            // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed
            // and would be taken for control characters below.
            const auto c = static_cast<unsigned char> (bytes[at]);
            if (c == '"')
            {
                ++at;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c == '\\')
            {
                if (! escape())
                    return false;
            }
            else if (c >= 0x80)
            {
                if (! utf8Sequence())
                    return false;
            }
            else
                ++at;
        }
        return false;
    }

    bool escape()
    {
        ++at;
        if (at >= bytes.size())
            return false;
        const char c = bytes[at++];
        if (c == '"' || c == '\\' || c == '/' || c == 'b' || c == 'f' || c == 'n' || c == 'r' || c == 't')
            return true;
        // The cursor is already past the u here, so this bounds check has to come before the four
        // digits are read.
        if (c != 'u' || at + 4 > bytes.size())
            return false;
        for (std::size_t i = 0; i < 4; ++i)
            if (! isHex (bytes[at + i]))
                return false;
        at += 4;
        return true;
    }

    /** One character of two to four bytes, as RFC 3629 allows them. */
    bool utf8Sequence()
    {
        // A length of 0 stands for a refused sequence; the cursor then stays put, and the false
        // keeps string() from looping on the same byte.
        const auto length = utf8CharacterLength (bytes, at);
        at += length;
        return length != 0;
    }

    void skipBlanks()
    {
        while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\n' || bytes[at] == '\r'))
            ++at;
    }

    std::string_view bytes;
    std::size_t at = 0;
};
} // namespace

// Not noexcept, because the stack of open brackets allocates as nesting grows.
bool isJsonText (std::string_view bytes)
{
    return Scanner (bytes).text();
}

namespace
{
constexpr std::size_t notFound = std::string_view::npos;

bool isJsonBlank (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/** Offset just past the string whose opening quote is at `start`. */
std::size_t jsonStringEnd (std::string_view bytes, std::size_t start) noexcept
{
    for (std::size_t i = start + 1; i < bytes.size(); ++i)
    {
        // Steps over the escaped byte as well, so an escaped quote does not end the string:
        // "a\"b", quotes included, ends at offset 6.
        if (bytes[i] == '\\')
            ++i;
        else if (bytes[i] == '"')
            return i + 1;
    }
    return notFound;
}

/** Offset just past the number or literal starting at `start`, read by
    JSON's grammar, so that a value ends where the parser's token ends (a
    text that goes on with other bytes, "2B", stops being JSON after the 2). */
std::size_t jsonScalarEnd (std::string_view bytes, std::size_t start) noexcept
{
    // The start must not lie past the end of the bytes, or substr would throw inside a noexcept
    // function; jsonValueEnd checks this before calling.
    for (const std::string_view literal : { std::string_view ("true"), std::string_view ("false"), std::string_view ("null") })
        if (bytes.substr (start, literal.size()) == literal)
            return start + literal.size();
    return jsonNumberEnd (bytes, start);
}
} // namespace

// Returns the size of the text when only blanks are left, so callers compare the result with the
// size before reading a byte.
std::size_t jsonSkipBlanks (std::string_view bytes, std::size_t at) noexcept
{
    while (at < bytes.size() && isJsonBlank (bytes[at]))
        ++at;
    return at;
}

std::size_t jsonTextValueStart (std::string_view bytes) noexcept
{
    return jsonSkipBlanks (bytes, bytes.substr (0, 3) == "\xEF\xBB\xBF" ? 3 : 0);
}

// Gives the offset just past the value, or npos when it has no end. Containers are measured by
// counting brackets of both kinds together, without checking what lies between them; the grammar
// itself is isJsonText's business.
std::size_t jsonValueEnd (std::string_view bytes, std::size_t start) noexcept
{
    if (start >= bytes.size())
        return notFound;
    const char first = bytes[start];
    if (first == '"')
        return jsonStringEnd (bytes, start);
    if (first != '{' && first != '[')
        return jsonScalarEnd (bytes, start);

    // The first byte is an opening bracket, so depth is 1 after the first step, and the function
    // returns as soon as it is back at 0; the unsigned count cannot wrap.
    std::size_t depth = 0;
    for (std::size_t i = start; i < bytes.size(); ++i)
    {
        const char c = bytes[i];
        if (c == '"')
        {
            const std::size_t end = jsonStringEnd (bytes, i);
            if (end == notFound)
                return notFound;
            // Jumps to the closing quote, since the loop adds one more. Brackets inside strings
            // are thus not counted: {"a":"}"} ends at 9, not 7.
            i = end - 1;
        }
        else if (c == '{' || c == '[')
            ++depth;
        else if ((c == '}' || c == ']') && --depth == 0)
            return i + 1;
    }
    return notFound;
}

// Lists the object's own members in text order, keeping duplicate names; a nested container is
// passed over as one value. Names keep their quotes and escapes: {"a": 1} gives name 1 to 4 and
// value 6 to 7. Reading stops at the first malformed member, and those before it are still
// returned, so an empty list can mean an empty object, no object, or a broken first member.
std::vector<JsonMemberSpan> jsonObjectMembers (std::string_view bytes, std::size_t start)
{
    std::vector<JsonMemberSpan> members;
    if (start >= bytes.size() || bytes[start] != '{')
        return members;
    std::size_t i = jsonSkipBlanks (bytes, start + 1);
    while (i < bytes.size() && bytes[i] == '"')
    {
        JsonMemberSpan member;
        member.nameStart = i;
        member.nameEnd = jsonStringEnd (bytes, i);
        if (member.nameEnd == notFound)
            break;
        const std::size_t colon = jsonSkipBlanks (bytes, member.nameEnd);
        if (colon >= bytes.size() || bytes[colon] != ':')
            break;
        member.valueStart = jsonSkipBlanks (bytes, colon + 1);
        member.valueEnd = jsonValueEnd (bytes, member.valueStart);
        if (member.valueEnd == notFound)
            break;
        // Added only once all four offsets are known, so no span in the list holds npos.
        members.push_back (member);
        i = jsonSkipBlanks (bytes, member.valueEnd);
        if (i >= bytes.size() || bytes[i] != ',')
            break;
        i = jsonSkipBlanks (bytes, i + 1);
    }
    return members;
}

// Works like jsonObjectMembers, with the same early stop: [1, "a"] gives the spans 1 to 2 and 4 to
// 7, the string's quotes included.
std::vector<JsonValueSpan> jsonArrayElements (std::string_view bytes, std::size_t start)
{
    std::vector<JsonValueSpan> elements;
    if (start >= bytes.size() || bytes[start] != '[')
        return elements;
    std::size_t i = jsonSkipBlanks (bytes, start + 1);
    while (i < bytes.size() && bytes[i] != ']')
    {
        const std::size_t end = jsonValueEnd (bytes, i);
        if (end == notFound)
            break;
        elements.push_back ({ i, end });
        i = jsonSkipBlanks (bytes, end);
        if (i >= bytes.size() || bytes[i] != ',')
            break;
        i = jsonSkipBlanks (bytes, i + 1);
    }
    return elements;
}
