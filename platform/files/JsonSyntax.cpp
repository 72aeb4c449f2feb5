#include "platform/files/JsonSyntax.h"

#include "platform/files/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <vector>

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
            bool closedAValue = true;
            if (c == '{' || c == '[')
            {
                ++at;
                skipBlanks();
                const char closing = c == '{' ? '}' : ']';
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
                if (open.empty())
                    return true;
                skipBlanks();
                if (at >= bytes.size())
                    return false;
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

bool isJsonText (std::string_view bytes)
{
    return Scanner (bytes).text();
}
