#pragma once

/** How a paragraph is laid out: alignment, direction, a line limit and the
    ellipsis that ends a paragraph cut short. With an ellipsis and no line
    limit, the paragraph is one line, ended by the ellipsis when the text does
    not fit. Defaults: start alignment, left to right, no limit, no ellipsis,
    the default text style for text added outside any pushed style. */

#include "DartTypes.h"
#include "TextStyle.h"

#include <cstddef>
#include <limits>
#include <string>

namespace skia::textlayout
{
class ParagraphStyle
{
public:
    TextAlign getTextAlign() const noexcept { return align; }
    void setTextAlign (TextAlign a) noexcept { align = a; }

    TextDirection getTextDirection() const noexcept { return direction; }
    void setTextDirection (TextDirection d) noexcept { direction = d; }

    std::size_t getMaxLines() const noexcept { return maxLines; }
    /** 0 means no limit. */
    void setMaxLines (std::size_t lines) noexcept { maxLines = lines == 0 ? unlimitedLines() : lines; }
    bool unlimited_lines() const noexcept { return maxLines == unlimitedLines(); }

    /** The ellipsis as UTF-8 (the UTF-16 form is converted). */
    const SkString& getEllipsis() const noexcept { return ellipsis; }
    void setEllipsis (const SkString& text) { ellipsis = text; }
    void setEllipsis (const std::u16string& text);
    bool ellipsized() const noexcept { return ! ellipsis.isEmpty(); }

    const TextStyle& getTextStyle() const noexcept { return textStyle; }
    void setTextStyle (const TextStyle& style) { textStyle = style; }

    static constexpr std::size_t unlimitedLines() noexcept { return std::numeric_limits<std::size_t>::max(); }

private:
    TextAlign align = TextAlign::kStart;
    TextDirection direction = TextDirection::kLtr;
    std::size_t maxLines = unlimitedLines();
    SkString ellipsis;
    TextStyle textStyle;
};
} // namespace skia::textlayout
