/*
 * Gathers text into one UTF-8 string and a parallel list of styled byte ranges. Each addText
 * overload ends in the pointer-and-length one, which appends there under the style peekStyle gives
 * at that moment. Blocks therefore follow one another without gaps, from byte 0 to the end of the
 * text.
 */
#include "ParagraphBuilder.h"

#include "platform/skia/TextUnits.h"

#include <cstring>

namespace skia::textlayout
{
std::unique_ptr<ParagraphBuilder> ParagraphBuilder::make (const ParagraphStyle& style, sk_sp<FontCollection> fontCollection)
{
    return std::make_unique<ParagraphBuilder> (style, std::move (fontCollection));
}

ParagraphBuilder::ParagraphBuilder (const ParagraphStyle& style, sk_sp<FontCollection> fontCollection)
    : paragraphStyle (style), collection (std::move (fontCollection))
{
}

void ParagraphBuilder::pushStyle (const TextStyle& style) { styleStack.push_back (style); }

void ParagraphBuilder::pop()
{
    if (! styleStack.empty())
        styleStack.pop_back();
}

// The reference may point into the style stack, so a later pushStyle, pop or Reset can leave it
// dangling.
const TextStyle& ParagraphBuilder::peekStyle() const
{
    return styleStack.empty() ? paragraphStyle.getTextStyle() : styleStack.back();
}

void ParagraphBuilder::addText (const char* utf8) { addText (utf8, utf8 != nullptr ? std::strlen (utf8) : 0); }

void ParagraphBuilder::addText (const char* utf8, std::size_t length)
{
    if (utf8 == nullptr || length == 0)
        return;
    // Stored as well-formed UTF-8, so that byte offsets and characters agree end to end.
    const std::size_t start = text.size();
    for (char32_t c : sk_text::decodeUtf8 (utf8, length).characters)
        sk_text::appendUtf8 (text, c);
    const TextStyle& style = peekStyle();
    // Text that continues the last block in an equal style extends it: "ab" then "é" gives one
    // block [0, 4), even with a push and pop between.
    if (! blocks.empty() && blocks.back().end == start && blocks.back().style == style)
        blocks.back().end = text.size();
    else
        blocks.push_back ({ start, text.size(), style });
}

void ParagraphBuilder::addText (const std::u16string& utf16)
{
    std::string utf8;
    for (char32_t c : sk_text::decodeCharacters (utf16.data(), utf16.size() * sizeof (char16_t), SkTextEncoding::kUTF16))
        sk_text::appendUtf8 (utf8, c);
    addText (utf8.data(), utf8.size());
}

std::unique_ptr<Paragraph> ParagraphBuilder::Build()
{
    // Text and blocks are passed as copies, so later additions don't reach this paragraph.
    return std::make_unique<Paragraph> (paragraphStyle, collection, text, blocks);
}

void ParagraphBuilder::Reset()
{
    // The paragraph style and font collection stay for the next text.
    styleStack.clear();
    text.clear();
    blocks.clear();
}
} // namespace skia::textlayout
