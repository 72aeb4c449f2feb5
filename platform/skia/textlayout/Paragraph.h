#pragma once

/** Styled text shaped once (HarfBuzz, with ICU's bidi and scripts) and laid
    out into lines at a width (ICU's line breaks; a word longer than the line
    is broken between characters), then painted or queried.

    Positions (getRectsForRange, getGlyphPositionAtCoordinate, getWordBoundary)
    count Unicode code points of the text, never UTF-16 units or bytes, so
    every position lies between two characters.

    Threading: a paragraph has no lock; one owner lays it out, after which it
    may be painted and queried from any one thread at a time. */

#include "DartTypes.h"
#include "FontCollection.h"
#include "ParagraphStyle.h"
#include "TextStyle.h"

#include "platform/skia/SkTypes.h"

#include <memory>
#include <string>
#include <vector>

class SkCanvas;

namespace skia::textlayout
{
class Paragraph
{
public:
    /** A run of the text (bytes [start, end)) in one style. */
    struct StyledBlock
    {
        std::size_t start, end;
        TextStyle style;
    };

    Paragraph (ParagraphStyle style, sk_sp<FontCollection> fontCollection, std::string utf8, std::vector<StyledBlock> blocks);
    ~Paragraph();
    Paragraph (const Paragraph&) = delete;
    Paragraph& operator= (const Paragraph&) = delete;

    /** Breaks the text into lines no wider than `width` (an infinite width
        breaks only at line breaks; a width that is not a number counts as 0). */
    void layout (SkScalar width);
    /** Draws the laid-out text with its top-left corner at (x, y). */
    void paint (SkCanvas* canvas, SkScalar x, SkScalar y);
    /** Changes the alignment of the laid-out lines without laying out again. */
    void updateTextAlign (TextAlign align);

    SkScalar getMaxWidth() const;
    SkScalar getHeight() const;
    /** The widest line's width without trailing spaces. */
    SkScalar getLongestLine() const;
    SkScalar getMinIntrinsicWidth() const;
    SkScalar getMaxIntrinsicWidth() const;
    SkScalar getAlphabeticBaseline() const;
    std::size_t lineNumber() const;
    /** True when lines were dropped or cut short by the line limit or the ellipsis. */
    bool didExceedMaxLines() const;

    /** Boxes of the characters [start, end), one per stretch of a line,
        top to bottom and left to right, relative to the paragraph's origin. */
    std::vector<TextBox> getRectsForRange (unsigned start, unsigned end, RectHeightStyle heightStyle, RectWidthStyle widthStyle) const;
    /** The position nearest the point: the line at its y (the first or the
        last beyond the paragraph), the gap between characters nearest its x. */
    PositionWithAffinity getGlyphPositionAtCoordinate (SkScalar dx, SkScalar dy) const;
    /** The word (or run of spaces or punctuation) that holds the character at
        `offset`, by ICU's word breaks; past the end, the last one. */
    SkRange<std::size_t> getWordBoundary (unsigned offset) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
} // namespace skia::textlayout
