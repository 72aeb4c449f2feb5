/*
 * Checks one UTF-8 sequence by its lead byte, its length, its continuation bytes and last its
 * decoded code point, keeping no state between calls.
 */
#include "platform/files/Utf8.h"

#include <cstdint>

std::size_t utf8CharacterLength (std::string_view bytes, std::size_t at) noexcept
{
    const auto lead = static_cast<unsigned char> (bytes[at]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, codePoint = lead & 0x1Fu;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, codePoint = lead & 0x0Fu;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, codePoint = lead & 0x07u;
    else
        return 0;
    if (length > bytes.size() - at)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
    {
        const auto next = static_cast<unsigned char> (bytes[at + i]);
        if ((next & 0xC0u) != 0x80u)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    // Only the decoded number shows these cases: E0 80 80 gives 0, below 0x800, and is refused,
    // while E2 82 AC gives 0x20AC and passes.
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    if (overlong || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}
