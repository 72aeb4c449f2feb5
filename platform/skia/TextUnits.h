#pragma once

// Decoding of the text encodings the layer takes. Malformed UTF-8 or UTF-16
// never fails: each bad byte or lone surrogate reads as U+FFFD, so every byte
// belongs to exactly one character.

#include "SkFontTypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace sk_text
{
/** The characters of a UTF-8 text with the byte offset of each; starts has
    one more entry, the text's length. */
struct DecodedText
{
    std::vector<char32_t> characters;
    std::vector<std::size_t> starts;
};

DecodedText decodeUtf8 (const char* text, std::size_t bytes);
/** The characters of a text in any of the character encodings (none for glyph ids). */
std::vector<char32_t> decodeCharacters (const void* text, std::size_t byteLength, SkTextEncoding encoding);

/** UTF-16 of the characters, with the UTF-16 offset of each character (one more entry at the end). */
std::u16string toUtf16 (const std::vector<char32_t>& characters, std::vector<std::size_t>* offsets = nullptr);

void appendUtf8 (std::string& out, char32_t character);
} // namespace sk_text
