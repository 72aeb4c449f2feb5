/*
 * Styled runs are collected in a Skia paragraph builder, built and laid out at one width, then
 * painted by anchoring the laid-out box in a rectangle. buildParagraph comes first, because
 * addText and layout do nothing without a builder; addText, layout and paint follow in that order.
 * Adding a run forgets the laid-out width, which makes the next layout build again.
 * buildParagraphFromItems passes its items one by one to appendStyledRun, whose context remembers
 * the last alignment and so decides where a new paragraph starts.
 */
#include "ui/render/NXFParagraph.h"

#include "platform/skia/SkFontMgr.h"
#include "platform/skia/textlayout/TypefaceFontProvider.h"
#include "ui/render/NXFFonts.h"

#include <mutex>

namespace juce
{
namespace
{
namespace tl = skia::textlayout;

// Ids 10 and 12 are left out: paragraphs in them are resolved by the system.
constexpr std::int32_t registeredFontIds[] = { 0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 13, 11 };

sk_sp<tl::FontCollection> makeFontCollection()
{
    auto provider = sk_make_sp<tl::TypefaceFontProvider>();
    // Faces go in under the same fontFamilyName that paragraphTextStyle later asks for; if the two
    // names differed, the lookup would miss the registered face.
    for (const auto id : registeredFontIds)
        provider->registerTypeface (makeTypeface (id), SkString (fontFamilyName (id)));

    auto collection = sk_make_sp<tl::FontCollection>();
    collection->setDefaultFontManager (SkFontMgr::RefDefault());
    collection->setAssetFontManager (std::move (provider));
    return collection;
}

tl::TextAlign textAlignOf (std::int32_t alignment) noexcept
{
    switch (alignment)
    {
        case 1: return tl::TextAlign::kCenter;
        case 2: return tl::TextAlign::kRight;
        default: return tl::TextAlign::kLeft;
    }
}
} // namespace

sk_sp<tl::FontCollection> paragraphFontCollection()
{
    // Released at exit before the system font manager it holds, which was
    // made while it was being built.
    static const sk_sp<tl::FontCollection> collection = makeFontCollection();
    return collection;
}

tl::TextStyle paragraphTextStyle (const NXFTextStyle& style)
{
    tl::TextStyle textStyle;
    textStyle.setFontFamilies ({ SkString (fontFamilyName (style.fontId)) });
    textStyle.setColor (style.colour);
    textStyle.setFontSize (style.size);
    textStyle.addFontFeature (SkString ("tnum"), 1);
    return textStyle;
}

// Resets the text state only: offsetX and offsetY keep their values when a paragraph is reused.
void buildParagraph (NXFParagraph& paragraph, bool ellipsis)
{
    tl::ParagraphStyle style;
    if (ellipsis)
        style.setEllipsis (SkString ("\xE2\x80\xA6"));
    paragraph.builder = tl::ParagraphBuilder::make (style, paragraphFontCollection());
    paragraph.paragraph.reset();
    paragraph.laidOutWidth.reset();
    paragraph.alignment = 1;
    paragraph.empty = true;
}

void NXFParagraph::addText (const std::string& text, const NXFTextStyle& style)
{
    if (builder == nullptr)
        return;

    // A paragraph has a single alignment, so the last run added decides it: runs of alignment 0
    // and then 2 are both laid out to the right.
    alignment = style.alignment;
    builder->pushStyle (paragraphTextStyle (style));
    builder->addText (text.data(), text.size());
    builder->pop();

    laidOutWidth.reset();
    empty = false;
}

void NXFParagraph::layout (float width)
{
    if (empty || builder == nullptr)
        return;
    // The widths are compared exactly, so even a change from 200 to 200.5 builds and lays out
    // again.
    if (laidOutWidth.isValid() && laidOutWidth.get() == width)
        return;

    laidOutWidth = width;
    paragraph = builder->Build();
    // The alignment is known only after the runs are in, later than the ParagraphStyle given to
    // the builder, so it is set on the built paragraph before layout places the lines.
    paragraph->updateTextAlign (textAlignOf (alignment));
    paragraph->layout (width);
}

void NXFParagraph::paint (SkCanvas* canvas, int horizontalAlignment, int verticalAlignment, float left, float top, float right,
                          float bottom) const
{
    if (paragraph == nullptr || empty)
        return;

    const float width = laidOutWidth.get();
    const float height = paragraph->getHeight();

    // Places the whole box; the lines inside it were already aligned by layout. With left 10,
    // right 110 and a laid-out width of 60, x is 30 when centred, 10 at the left and 50 at the
    // right.
    float x = left + (right - left - width) / 2.0f;
    if (horizontalAlignment == 0)
        x = left;
    else if (horizontalAlignment == 2)
        x = right - width;

    float y = top + (bottom - top - height) / 2.0f;
    if (verticalAlignment == 0)
        y = top;
    else if (verticalAlignment == 2)
        y = bottom - height;

    paragraph->paint (canvas, x + offsetX, y + offsetY);
}

float NXFParagraph::getHeight() const
{
    return paragraph != nullptr ? paragraph->getHeight() : 0.0f;
}

void appendStyledRun (NXFStyledRunContext& context, const std::string& text, const NXFTextStyle& style)
{
    // Only a non-empty text updates lastAlignment and runAdded. After "a" in alignment 0, an empty
    // item in alignment 2 opens a new paragraph, and a following "b" in alignment 2 still counts
    // as a change but finds that paragraph empty and reuses it.
    if (! context.runAdded || style.alignment != context.lastAlignment)
    {
        if (context.paragraphs.empty() || ! context.paragraphs.back()->empty)
            context.paragraphs.push_back (std::make_shared<NXFParagraph>());
        buildParagraph (*context.paragraphs.back(), false);
    }

    if (text.empty())
        return;

    auto coloured = style;
    coloured.colour = context.colour;
    context.paragraphs.back()->addText (text, coloured);
    context.lastAlignment = style.alignment;
    context.runAdded = true;
}

void buildParagraphFromItems (const std::vector<NXFStyledTextItem>& items, std::vector<std::shared_ptr<NXFParagraph>>& paragraphs,
                              std::uint32_t colour)
{
    NXFStyledRunContext context { paragraphs, colour };
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        // Breaks inside a group are kept, the one closing it is not: "a\n" and "b\n" in alignment
        // 0 followed by "c\n" in alignment 2 give "a\nb" and "c". A text without a line break
        // stays whole.
        const bool endsGroup = i + 1 == items.size() || items[i + 1].style.alignment != item.style.alignment;
        const auto text = endsGroup ? item.text.upToLastOccurrenceOf ("\n", false, false) : item.text;
        appendStyledRun (context, text.toStdString(), item.style);
    }
}
} // namespace juce
