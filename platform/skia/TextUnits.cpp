/*
 * Turns UTF-8, UTF-16 or UTF-32 text into code points and writes code points back as UTF-16 or
 * UTF-8. decodeCharacters picks the decoder by encoding and hands UTF-8 to decodeUtf8, which calls
 * nextUtf8 at the start of each character and moves on by the length it reports. toUtf16 can
 * record where each character begins, so that UTF-16 offsets can be traced back to character
 * indices. No state is kept between calls.
 */
#include "TextUnits.h"

#include <cstdint>
#include <cstring>

namespace sk_text
{
namespace
{
constexpr char32_t replacement = 0xFFFD;

/** One character of UTF-8 at text[i]; sets the number of bytes it took (at least 1). */
char32_t nextUtf8 (const unsigned char* text, std::size_t bytes, std::size_t i, std::size_t& length)
{
    const unsigned char lead = text[i];
    length = 1;
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t value = 0, minimum = 0;
    if ((lead & 0xE0) == 0xC0)
        extra = 1, value = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        extra = 2, value = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        extra = 3, value = lead & 0x07, minimum = 0x10000;
    else
        return replacement;
    // The lead byte and its continuation bytes must lie inside the text: a two-byte lead as the
    // last byte has bytes - i = 1, so extra = 1 is refused before the loop could read past the
    // end.
    if (static_cast<std::size_t> (extra) >= bytes - i)
        return replacement;
    for (int k = 1; k <= extra; ++k)
    {
        const unsigned char c = text[i + static_cast<std::size_t> (k)];
        if ((c & 0xC0) != 0x80)
            return replacement;
        value = (value << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past 0x10FFFF are refused while length is still 1, so
    // decoding resumes at the very next byte: C0 80 gives 0, below the minimum 0x80, and becomes
    // two replacements, one per byte.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return replacement;
    length = static_cast<std::size_t> (extra) + 1;
    return value;
}
} // namespace

DecodedText decodeUtf8 (const char* text, std::size_t bytes)
{
    DecodedText decoded;
    if (text == nullptr)
        bytes = 0;
    const auto* u = reinterpret_cast<const unsigned char*> (text);
    std::size_t i = 0;
    while (i < bytes)
    {
        std::size_t length = 1;
        decoded.starts.push_back (i);
        decoded.characters.push_back (nextUtf8 (u, bytes, i, length));
        i += length;
    }
    decoded.starts.push_back (bytes);
    return decoded;
}

std::vector<char32_t> decodeCharacters (const void* text, std::size_t byteLength, SkTextEncoding encoding)
{
    std::vector<char32_t> out;
    if (text == nullptr)
        return out;
    switch (encoding)
    {
        case SkTextEncoding::kUTF8:
            return decodeUtf8 (static_cast<const char*> (text), byteLength).characters;
        case SkTextEncoding::kUTF16:
        {
            const std::size_t count = byteLength / 2;
            for (std::size_t i = 0; i < count; ++i)
            {
                std::uint16_t unit = 0, next = 0;
                // memcpy reads the unit in the machine's byte order from any address, since the
                // text need not be aligned. An odd last byte falls outside count and is ignored.
                std::memcpy (&unit, static_cast<const char*> (text) + 2 * i, 2);
                if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count)
                {
                    std::memcpy (&next, static_cast<const char*> (text) + 2 * (i + 1), 2);
                    if (next >= 0xDC00 && next <= 0xDFFF)
                    {
                        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra ++i
                        // steps over the low half just used.
                        out.push_back (0x10000 + ((static_cast<char32_t> (unit) - 0xD800) << 10) + (next - 0xDC00));
                        ++i;
                        continue;
                    }
                }
                out.push_back (unit >= 0xD800 && unit <= 0xDFFF ? replacement : unit);
            }
            return out;
        }
        case SkTextEncoding::kUTF32:
            for (std::size_t i = 0; i + 4 <= byteLength; i += 4)
            {
                std::uint32_t value = 0;
                std::memcpy (&value, static_cast<const char*> (text) + i, 4);
                out.push_back (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) ? replacement : value);
            }
            return out;
        case SkTextEncoding::kGlyphID:
            return out;
    }
    return out;
}

std::u16string toUtf16 (const std::vector<char32_t>& characters, std::vector<std::size_t>* offsets)
{
    std::u16string out;
    out.reserve (characters.size());
    if (offsets != nullptr)
        offsets->clear();
    for (char32_t c : characters)
    {
        if (offsets != nullptr)
            offsets->push_back (out.size());
        if (c >= 0x10000)
        {
            // The inverse of the pairing in decodeCharacters: 0x1F600 less 0x10000 is 0xF600,
            // whose upper ten bits 0x3D give D83D and lower ten bits 0x200 give DE00.
            out.push_back (static_cast<char16_t> (0xD800 + ((c - 0x10000) >> 10)));
            out.push_back (static_cast<char16_t> (0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
        else
            out.push_back (static_cast<char16_t> (c));
    }
    if (offsets != nullptr)
        offsets->push_back (out.size());
    return out;
}

// Picks the shortest form by range: 0x20AC is below 0x10000 and becomes E2 82 AC. Nothing is
// checked here, so the character must be a valid code point.
void appendUtf8 (std::string& out, char32_t c)
{
    if (c < 0x80)
        out.push_back (static_cast<char> (c));
    else if (c < 0x800)
    {
        out.push_back (static_cast<char> (0xC0 | (c >> 6)));
        out.push_back (static_cast<char> (0x80 | (c & 0x3F)));
    }
    else if (c < 0x10000)
    {
        out.push_back (static_cast<char> (0xE0 | (c >> 12)));
        out.push_back (static_cast<char> (0x80 | ((c >> 6) & 0x3F)));
        out.push_back (static_cast<char> (0x80 | (c & 0x3F)));
    }
    else
    {
        out.push_back (static_cast<char> (0xF0 | (c >> 18)));
        out.push_back (static_cast<char> (0x80 | ((c >> 12) & 0x3F)));
        out.push_back (static_cast<char> (0x80 | ((c >> 6) & 0x3F)));
        out.push_back (static_cast<char> (0x80 | (c & 0x3F)));
    }
}
} // namespace sk_text
