#include "framework/XmlReaderNesting.h"

#include <algorithm>
#include <cstddef>

namespace
{
constexpr std::size_t notFound = std::string_view::npos;

/** One walk through a text, step for step as JUCE's reader goes: each
    function below stands for the reader's function of the same purpose
    (skipNextWhiteSpace, readNextElement, readChildElements,
    readQuotedString, readEntity), with the reader's recursion into child
    elements replaced by a count of open levels. */
class Walk
{
public:
    Walk (std::string_view textToWalk, int stop) noexcept : text (textToWalk.substr (0, textToWalk.find ('\0'))), stopAbove (stop) {}

    XmlReaderNesting run() noexcept
    {
        skipBlanks (true);
        if (! stopped && startsWith (i, "<!DOCTYPE"))
            refuse ("a document type declaration");
        if (! stopped)
        {
            switch (readElementStart())
            {
                case Start::none:
                    break;
                case Start::closed:
                    reach (1);
                    break;
                case Start::opened:
                    open();
                    readChildren();
                    break;
            }
        }
        return { deepest, refusal };
    }

private:
    enum class Start
    {
        none,   // no element: the reader returns nothing, which ends its parent's children
        closed, // an element without children ("/>", or a fault in its tag)
        opened  // an element whose children the reader goes on to read
    };

    char at (std::size_t k) const noexcept { return k < text.size() ? text[k] : '\0'; }
    bool startsWith (std::size_t k, std::string_view s) const noexcept { return k <= text.size() && text.substr (k).substr (0, s.size()) == s; }
    std::size_t find (std::size_t from, std::string_view s) const noexcept { return from <= text.size() ? text.find (s, from) : notFound; }

    static char lower (char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char> (c - 'A' + 'a') : c; }

    bool startsWithIgnoringCase (std::size_t k, std::string_view s) const noexcept
    {
        for (std::size_t n = 0; n < s.size(); ++n)
            if (lower (at (k + n)) != s[n])
                return false;
        return true;
    }

    /** The reader's blanks where it asks no locale. */
    static bool isBlank (char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

    /** The reader's name characters below 160, from its own table. */
    static bool isNameCharacter (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ':' || c == '.';
    }

    static bool isHexDigit (char c) noexcept { return (c >= '0' && c <= '9') || (lower (c) >= 'a' && lower (c) <= 'f'); }

    /** Where the reader asks iswspace and iswalnum, whose answers depend on
        the process's locale (some locales count the file separators 0x1C to
        0x1F as blanks). */
    static bool localeDecides (char c) noexcept
    {
        const auto byte = static_cast<unsigned char> (c);
        return byte >= 0x80 || (byte >= 0x1C && byte <= 0x1F);
    }

    void refuse (const char* what) noexcept
    {
        refusal = what;
        stopped = true;
    }

    void reach (int level) noexcept
    {
        deepest = std::max (deepest, level);
        if (deepest > stopAbove)
            stopped = true;
    }

    void open() noexcept
    {
        ++depth;
        reach (depth);
    }

    /** The reader's end of data: from here on it reads no child of any
        element, but it may still enter the element whose tag it is in. */
    void endOfData() noexcept
    {
        reach (depth + (readingTag ? 1 : 0));
        stopped = true;
    }

    /** One character on, as the reader steps: a whole UTF-8 sequence. */
    void stepCharacter() noexcept
    {
        ++i;
        while (i < text.size() && (static_cast<unsigned char> (text[i]) & 0xC0) == 0x80)
            ++i;
    }

    /** The reader's readNextChar, for the ASCII it compares with. */
    char readNextCharacter() noexcept
    {
        const char c = at (i);
        if (c == '\0')
            endOfData();
        else
            ++i;
        return c;
    }

    /** Blanks, comments and processing instructions. Inside a tag
        (`inTag`), what comes next decides between a blank, a name and a
        fault, which the locale may decide. */
    void skipBlanks (bool inTag) noexcept
    {
        for (;;)
        {
            while (isBlank (at (i)))
                ++i;
            if (i >= text.size())
            {
                endOfData();
                return;
            }
            const bool comment = at (i) == '<' && startsWith (i + 1, "!--");
            if (! comment && ! (at (i) == '<' && at (i + 1) == '?'))
                break;
            const std::string_view closing = comment ? "-->" : "?>";
            const std::size_t end = find (i + (comment ? 4 : 2), closing);
            if (end == notFound)
            {
                endOfData();
                return;
            }
            i = end + closing.size();
        }
        if (inTag && localeDecides (at (i)))
            refuse ("a character outside printable ASCII inside a tag");
    }

    /** The end of the name that starts at `from` (from itself for none). */
    std::size_t nameEnd (std::size_t from) noexcept
    {
        std::size_t end = from;
        while (isNameCharacter (at (end)))
            ++end;
        if (localeDecides (at (end)))
            refuse ("a character outside printable ASCII inside a tag");
        return end;
    }

    /** The reader's readEntity, from the '&'. */
    void readReference() noexcept
    {
        ++i;
        for (const std::string_view named : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            if (startsWithIgnoringCase (i, named))
            {
                i += named.size();
                return;
            }
        if (at (i) == '#')
        {
            ++i;
            if (at (i) == 'x' || at (i) == 'X')
            {
                ++i;
                int digits = 0;
                while (at (i) != ';' && isHexDigit (at (i)) && ++digits <= 8)
                    ++i;
                // The reader steps over what ended the digits, the end of the text too.
                if (i >= text.size())
                    refuse ("a character reference cut off by the end of the text");
                else
                    stepCharacter();
                return;
            }
            if (at (i) >= '0' && at (i) <= '9')
            {
                // The reader takes any character up to the ';' as a digit, twelve at most.
                for (int characters = 0;;)
                {
                    if (i >= text.size())
                        return;
                    if (at (i) == ';' || ++characters > 12)
                        break;
                    stepCharacter();
                }
                stepCharacter();
            }
            return;
        }
        const std::size_t semicolon = text.find (';', i);
        if (semicolon == notFound)
        {
            endOfData();
            return;
        }
        // Without a document type, an unknown name stands for itself, and
        // the reader parses a text that starts with "<" as elements.
        if (at (i) == '<')
            refuse ("a reference whose name starts with \"<\"");
        i = semicolon + 1;
    }

    /** The reader's readQuotedString, from the opening quote. */
    void readQuoted() noexcept
    {
        const char quote = readNextCharacter();
        while (! stopped)
        {
            const char c = at (i);
            if (c == '\0')
            {
                endOfData();
                return;
            }
            if (c == quote)
            {
                ++i;
                return;
            }
            if (c == '&')
            {
                readReference();
                continue;
            }
            while (at (i) != quote && at (i) != '&' && at (i) != '\0')
                ++i;
        }
    }

    /** The reader's readNextElement, up to where it would read the children. */
    Start readElementStart() noexcept
    {
        readingTag = true;
        const Start start = readTag();
        readingTag = false;
        return start;
    }

    Start readTag() noexcept
    {
        skipBlanks (true);
        if (stopped || at (i) != '<')
            return Start::none;
        ++i;
        std::size_t end = nameEnd (i);
        if (end == i && ! stopped)
        {
            // A blank between the '<' and the name is let through.
            skipBlanks (true);
            end = nameEnd (i);
        }
        if (end == i || stopped)
            return Start::none;
        i = end;

        // The attributes, up to the tag's end or the first fault.
        for (;;)
        {
            skipBlanks (true);
            if (stopped)
                return Start::closed;
            const char c = at (i);
            if (c == '/' && at (i + 1) == '>')
            {
                i += 2;
                return Start::closed;
            }
            if (c == '>')
            {
                ++i;
                return Start::opened;
            }
            if (! isNameCharacter (c))
                return Start::closed;
            i = nameEnd (i);
            skipBlanks (true);
            if (stopped || readNextCharacter() != '=')
                return Start::closed;
            skipBlanks (true);
            if (stopped || (at (i) != '"' && at (i) != '\''))
                return Start::closed;
            readQuoted();
        }
    }

    /** The reader's text between elements, from its first character. */
    void readText() noexcept
    {
        while (! stopped)
        {
            const char c = at (i);
            if (c == '<')
            {
                if (! startsWith (i + 1, "!--"))
                    return;
                const std::size_t end = find (i + 4, "-->");
                if (end == notFound)
                {
                    endOfData();
                    return;
                }
                i = end + 3;
            }
            else if (c == '\0')
                endOfData();
            else if (c == '&')
                readReference();
            else
                while (at (i) != '<' && at (i) != '&' && at (i) != '\0')
                    ++i;
        }
    }

    /** The reader's readChildElements, for every open level at once. */
    void readChildren() noexcept
    {
        std::size_t previousStart = notFound;
        int previousDepth = 0;
        while (depth > 0 && ! stopped)
        {
            // A processing instruction before a text: the reader skips it as a
            // blank, steps back to read the text, stops at its '<' and starts
            // again from there, for ever.
            if (i == previousStart && depth == previousDepth)
            {
                refuse ("a processing instruction before a text inside an element, which JUCE's reader never gets past");
                return;
            }
            previousStart = i;
            previousDepth = depth;
            const std::size_t beforeBlanks = i;
            skipBlanks (false);
            if (stopped)
                return;
            if (at (i) != '<')
            {
                // A text, blanks before it included.
                i = beforeBlanks;
                readText();
                continue;
            }
            if (at (i + 1) == '/')
            {
                // A closing tag ends the innermost level whatever its name. One
                // without its '>' ends every level, each finding it again.
                const std::size_t close = text.find ('>', i);
                if (close == notFound)
                    return;
                i = close + 1;
                --depth;
                continue;
            }
            if (at (i + 1) == '!' && startsWith (i + 2, "[CDATA["))
            {
                const std::size_t end = find (i + 9, "]]>");
                if (end == notFound)
                {
                    endOfData();
                    return;
                }
                i = end + 3;
                continue;
            }
            switch (readElementStart())
            {
                case Start::none:
                    --depth;
                    break;
                case Start::closed:
                    reach (depth + 1);
                    break;
                case Start::opened:
                    open();
                    break;
            }
        }
    }

    const std::string_view text;
    const int stopAbove;
    std::size_t i = 0;
    int depth = 0;   // elements whose children are being read
    int deepest = 0;
    bool readingTag = false; // the end of data may still open the element of this tag
    bool stopped = false;
    const char* refusal = nullptr;
};
} // namespace

XmlReaderNesting XmlReaderNesting::of (std::string_view text, int stopAbove) noexcept
{
    return Walk (text, stopAbove).run();
}
