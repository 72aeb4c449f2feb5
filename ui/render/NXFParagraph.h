#pragma once

#include "framework/TWKChecked.h"
#include "platform/skia/SkRefCnt.h"
#include "platform/skia/textlayout/FontCollection.h"
#include "platform/skia/textlayout/Paragraph.h"
#include "platform/skia/textlayout/ParagraphBuilder.h"
#include "ui/render/NXFTextStyle.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SkCanvas;

namespace juce
{
/** Multi-line or mixed-style text: styled runs collected in a Skia paragraph
    builder against the process's font collection (which knows the product's
    faces by family name), laid out at a width and painted aligned in a
    rectangle. The builder is kept, so a new width lays the same runs out
    again without adding them anew; an unchanged width does nothing.

    Threading: no lock. One owner adds runs, lays out and paints; a paragraph
    handed to a painter (through a shared pointer) is not changed while the
    painter uses it. Allocates. */
struct NXFParagraph
{
    /** Adds `text` (UTF-8) in the style's face, size and colour, with tabular
        figures; the paragraph takes the style's alignment. The outline and
        the style's SkFont play no part. Nothing happens without a builder
        (see buildParagraph). */
    void addText (const std::string& text, const NXFTextStyle& style);

    /** Builds and lays out at `width` when there is text and the width
        differs from the last layout's. */
    void layout (float width);

    /** Draws the laid-out paragraph in the rectangle: horizontally 0 left,
        2 right, else centred, on the laid-out width (not the longest line);
        vertically 0 top, 2 bottom, else centred, on the paragraph's height;
        then moved by (offsetX, offsetY). Draws nothing before the first build
        or while empty; throws std::runtime_error ("TWKChecked: value not
        valid") when runs were added since the last layout. */
    void paint (SkCanvas* canvas, int horizontalAlignment, int verticalAlignment, float left, float top, float right,
                float bottom) const;

    /** The laid-out paragraph's height; 0 before a layout. */
    float getHeight() const;

    std::unique_ptr<skia::textlayout::Paragraph> paragraph; // the last one built
    std::unique_ptr<skia::textlayout::ParagraphBuilder> builder;
    TWKChecked<float> laidOutWidth;
    std::int32_t alignment = 1; // 0 left, 1 centre, 2 right
    bool empty = true;          // no run added since the builder was made
    float offsetX = 0.0f, offsetY = 0.0f;
};

/** The paragraph text style of a run in `style`: the family of its font id,
    its colour and size, and tabular figures. */
skia::textlayout::TextStyle paragraphTextStyle (const NXFTextStyle& style);

/** The process's paragraph font collection: the product's faces registered
    under their family names (ids 10 and 12 are left to the system), the
    system's font manager behind them. Made on the first call, kept until
    exit; any thread. */
sk_sp<skia::textlayout::FontCollection> paragraphFontCollection();

/** Starts the paragraph afresh: a new builder on the shared font collection,
    no built paragraph, alignment 1, empty. With `ellipsis` the paragraph is
    one line ended by "…" when the text does not fit. */
void buildParagraph (NXFParagraph& paragraph, bool ellipsis);

/** One piece of styled text for buildParagraphFromItems. */
struct NXFStyledTextItem
{
    String text;
    NXFTextStyle style;
};

/** Turns styled items into paragraphs appended to `paragraphs`, every run in
    `colour`: runs of one alignment share a paragraph and each change of
    alignment starts a new one. The last item's text, and the text of an item
    followed by one of another alignment, end at their last line break (the
    part after it is dropped). */
void buildParagraphFromItems (const std::vector<NXFStyledTextItem>& items, std::vector<std::shared_ptr<NXFParagraph>>& paragraphs,
                              std::uint32_t colour);

/** What buildParagraphFromItems carries from one item to the next. */
struct NXFStyledRunContext
{
    std::vector<std::shared_ptr<NXFParagraph>>& paragraphs;
    std::uint32_t colour;
    bool runAdded = false;
    std::int32_t lastAlignment = 0;
};

/** One item's step: starts a new paragraph (or reuses an empty last one) on
    the first run and on a change of alignment, then adds a non-empty text in
    the context's colour. */
void appendStyledRun (NXFStyledRunContext& context, const std::string& text, const NXFTextStyle& style);
} // namespace juce
