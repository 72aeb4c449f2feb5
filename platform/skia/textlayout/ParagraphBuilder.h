#pragma once

/** Collects styled text for a paragraph: pushStyle sets the style of the
    text added until the matching pop (text added outside any style takes the
    paragraph style's text style). Build makes a paragraph of everything added
    so far and keeps it, so one builder may be built again, for instance to
    lay the same text out at another width. */

#include "FontCollection.h"
#include "Paragraph.h"
#include "ParagraphStyle.h"
#include "TextStyle.h"

#include <memory>
#include <string>
#include <vector>

namespace skia::textlayout
{
class ParagraphBuilder
{
public:
    static std::unique_ptr<ParagraphBuilder> make (const ParagraphStyle& style, sk_sp<FontCollection> fontCollection);

    ParagraphBuilder (const ParagraphStyle& style, sk_sp<FontCollection> fontCollection);

    void pushStyle (const TextStyle& style);
    /** Ends the last pushed style; nothing when none is pushed. */
    void pop();
    const TextStyle& peekStyle() const;

    /** UTF-8 text; malformed bytes read as U+FFFD. */
    void addText (const char* text);
    void addText (const char* text, std::size_t length);
    void addText (const std::u16string& text);

    std::unique_ptr<Paragraph> Build();
    /** Drops all text and styles. */
    void Reset();

private:
    ParagraphStyle paragraphStyle;
    sk_sp<FontCollection> collection;
    std::vector<TextStyle> styleStack;
    std::string text;
    std::vector<Paragraph::StyledBlock> blocks;
};
} // namespace skia::textlayout
