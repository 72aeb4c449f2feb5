/*
 * Builds caret positions from text and cleans text up. graphemeBoundaries() turns ICU's UTF-16
 * break positions into a sorted list of code point indices, and the four boundary lookups
 * binary-search that list, so one list serves many lookups while the text stays the same. The
 * lookups need a list that is not empty, which graphemeBoundaries() ensures by starting it with 0.
 * The replacing and trimming functions work on the string directly and share nothing with the
 * lookups.
 */
#include "ui/render/TextEditUnits.h"

#include <unicode/ubrk.h>

#include <algorithm>
#include <cstring>

namespace juce::TextEditUnits
{
std::vector<int> graphemeBoundaries (const String& text)
{
    // ICU works in UTF-16 units: note where each code point starts, so its
    // boundaries can be turned back into code point indices.
    std::u16string units;
    // Holds one entry per UTF-16 unit: "a" followed by an emoji outside the BMP gives {0, 1, 1,
    // 2}, so ICU's breaks at units 1 and 3 become code points 1 and 2.
    std::vector<int> codePointAtUnit;
    int codePoints = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++codePoints)
    {
        auto c = static_cast<char32_t> (p.getAndAdvance());
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD; // never hand ICU a broken surrogate
        if (c >= 0x10000)
        {
            units.push_back (static_cast<char16_t> (0xD800 + ((c - 0x10000) >> 10)));
            units.push_back (static_cast<char16_t> (0xDC00 + ((c - 0x10000) & 0x3FF)));
            codePointAtUnit.push_back (codePoints);
            codePointAtUnit.push_back (codePoints);
        }
        else
        {
            units.push_back (static_cast<char16_t> (c));
            codePointAtUnit.push_back (codePoints);
        }
    }
    // ICU reports the end of the text as a break too, so the unit just past the last one needs an
    // entry.
    codePointAtUnit.push_back (codePoints);

    std::vector<int> boundaries { 0 };
    if (codePoints == 0)
        return boundaries;

    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open (UBRK_CHARACTER, "", reinterpret_cast<const UChar*> (units.data()),
                                    static_cast<std::int32_t> (units.size()), &status);
    if (U_SUCCESS (status) && it != nullptr)
    {
        for (auto b = ubrk_next (it); b != UBRK_DONE; b = ubrk_next (it))
            if (b > 0 && static_cast<std::size_t> (b) <= units.size())
                boundaries.push_back (codePointAtUnit[static_cast<std::size_t> (b)]);
        ubrk_close (it);
    }
    else
    {
        // Without ICU's rules every code point stands alone.
        for (int i = 1; i <= codePoints; ++i)
            boundaries.push_back (i);
    }

    if (boundaries.back() != codePoints)
        boundaries.push_back (codePoints);
    // std::unique drops neighbouring repeats, which is enough because the list ascends.
    boundaries.erase (std::unique (boundaries.begin(), boundaries.end()), boundaries.end());
    return boundaries;
}

int boundaryAtOrBefore (const std::vector<int>& boundaries, int index)
{
    // With {0, 2, 3}, index 1 finds 2 and steps back to 0, while index 2 finds 3 and steps back to
    // 2.
    const auto after = std::upper_bound (boundaries.begin(), boundaries.end(), index);
    return after == boundaries.begin() ? 0 : *(after - 1);
}

int boundaryAtOrAfter (const std::vector<int>& boundaries, int index)
{
    const auto at = std::lower_bound (boundaries.begin(), boundaries.end(), index);
    return at == boundaries.end() ? boundaries.back() : *at;
}

int previousBoundary (const std::vector<int>& boundaries, int index)
{
    // Indices are whole numbers, so "at or before index - 1" means strictly before index: from 2
    // in {0, 2, 3} this gives 0.
    return boundaryAtOrBefore (boundaries, index - 1);
}

int nextBoundary (const std::vector<int>& boundaries, int index)
{
    return boundaryAtOrAfter (boundaries, index + 1);
}

bool isUnicodeWhiteSpace (juce_wchar c) noexcept
{
    switch (c)
    {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
        case 0x85: case 0xA0: case 0x1680:
        case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

String replaceInvalidUtf8 (const String& text)
{
    // The stored bytes as they are: JUCE's own byte count decodes them and
    // miscounts exactly the bytes looked for here.
    const char* raw = text.toRawUTF8();
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (raw);
    const std::size_t size = std::strlen (raw);
    std::vector<juce_wchar> decoded;
    decoded.reserve (size + 1);
    bool replaced = false;

    for (std::size_t i = 0; i < size;)
    {
        const std::uint8_t lead = bytes[i];
        std::size_t length = 0;
        char32_t c = 0, smallest = 0;
        // C0 and C1 could only begin overlong forms and F5 upwards only values above U+10FFFF, so
        // they keep length 0 and fail below, as stray continuation bytes do.
        if (lead < 0x80)
            length = 1, c = lead;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, c = lead & 0x1Fu, smallest = 0x80;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3, c = lead & 0x0Fu, smallest = 0x800;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, c = lead & 0x07u, smallest = 0x10000;

        bool valid = length > 0 && i + length <= size;
        for (std::size_t k = 1; valid && k < length; ++k)
        {
            valid = (bytes[i + k] & 0xC0u) == 0x80u;
            c = (c << 6) | (bytes[i + k] & 0x3Fu);
        }
        // The minimum catches overlong forms the lead byte lets through: E0 80 80 decodes to 0,
        // below 0x800.
        valid = valid && c >= smallest && c <= 0x10FFFF && ! (c >= 0xD800 && c <= 0xDFFF);

        if (valid)
        {
            decoded.push_back (static_cast<juce_wchar> (c));
            i += length;
        }
        else
        {
            decoded.push_back (0xFFFD);
            replaced = true;
            // Steps over one byte, not the whole sequence, so that a good character after a cut
            // one survives: E2 82 41 becomes two U+FFFD and "A".
            ++i;
        }
    }

    if (! replaced)
        return text;
    // CharPointer_UTF32 reads up to a zero, so the list needs its own terminator.
    decoded.push_back (0);
    return String (CharPointer_UTF32 (decoded.data()));
}

String trimUnicodeWhiteSpace (const String& text)
{
    const auto start = text.getCharPointer();
    auto first = start;
    while (! first.isEmpty() && isUnicodeWhiteSpace (*first))
        ++first;

    auto end = first;
    auto contentEnd = first;
    // contentEnd moves just past each character that is not white space, so inner spaces are kept
    // once more content follows. For blank text both pointers stay at the end and the result is
    // empty.
    while (! end.isEmpty())
        if (! isUnicodeWhiteSpace (end.getAndAdvance()))
            contentEnd = end;

    return String (first, contentEnd);
}
} // namespace juce::TextEditUnits
