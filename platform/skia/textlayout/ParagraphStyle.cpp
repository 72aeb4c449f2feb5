/*
 * Converts a UTF-16 ellipsis, character by character, to the UTF-8 string the style keeps,
 * replacing the one set before.
 */
#include "ParagraphStyle.h"

#include "platform/skia/TextUnits.h"

namespace skia::textlayout
{
void ParagraphStyle::setEllipsis (const std::u16string& text)
{
    const auto characters = sk_text::decodeCharacters (text.data(), text.size() * sizeof (char16_t), SkTextEncoding::kUTF16);
    std::string utf8;
    for (char32_t c : characters)
        sk_text::appendUtf8 (utf8, c);
    ellipsis = SkString (utf8);
}
} // namespace skia::textlayout
