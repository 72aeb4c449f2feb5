#include "TextFixture.h"

#include "platform/skia/textlayout/ParagraphBuilder.h"
#include "platform/skia/textlayout/TypefaceFontProvider.h"
#include "tests/platform/skia/RasterFixture.h"

#include <cmath>

using namespace skia::textlayout;
using namespace text_test;

namespace
{
/** The block font as "Blocks" (size 10: capitals and digits 6 wide, "1" 3,
    small letters 5, space 2.5; ascent 8, descent 2, so lines are 10 high),
    the system's faces behind it. */
sk_sp<FontCollection> collection()
{
    static const auto fonts = [] {
        auto provider = sk_make_sp<TypefaceFontProvider>();
        provider->registerTypeface (blockFont(), SkString ("Blocks"));
        provider->registerTypeface (variableFont(), SkString ("Text"));
        auto c = sk_make_sp<FontCollection>();
        c->setAssetFontManager (provider);
        c->setDefaultFontManager (SkFontMgr::RefDefault());
        return c;
    }();
    return fonts;
}

TextStyle textStyle (const char* family = "Blocks", SkColor colour = 0xFF000000, SkScalar size = 10.0f)
{
    TextStyle style;
    style.setFontFamilies ({ SkString (family) });
    style.setColor (colour);
    style.setFontSize (size);
    return style;
}

std::unique_ptr<Paragraph> make (const std::string& text, SkScalar width, ParagraphStyle paragraphStyle = {},
                                 const TextStyle& style = textStyle())
{
    paragraphStyle.setTextStyle (style); // the height of an empty paragraph
    auto builder = ParagraphBuilder::make (paragraphStyle, collection());
    builder->pushStyle (style);
    builder->addText (text.c_str());
    builder->pop();
    auto paragraph = builder->Build();
    paragraph->layout (width);
    return paragraph;
}

SkRect onlyBox (const Paragraph& p, unsigned start, unsigned end)
{
    const auto boxes = p.getRectsForRange (start, end, RectHeightStyle::kTight, RectWidthStyle::kTight);
    EXPECT_EQ (boxes.size(), 1u) << start << ".." << end;
    return boxes.empty() ? SkRect::MakeEmpty() : boxes.front().rect;
}

const std::string sixWords = "aaaa aaaa aaaa aaaa aaaa aaaa";
} // namespace

TEST (Paragraph, WrapsAtTheWidthIntoTheExpectedLines)
{
    struct Case
    {
        std::string text;
        SkScalar width;
        std::size_t lines;
        SkScalar longest;
    };
    const std::vector<Case> cases {
        { sixWords, 1000.0f, 1, 6 * 20.0f + 5 * 2.5f },
        { sixWords, 45.0f, 3, 42.5f },          // two words a line: the third would need 65
        { sixWords, 65.0f, 2, 65.0f },          // three words exactly fit
        { sixWords, 10.0f, 12, 10.0f },         // words wider than the line break between letters
        { "a\nb\n", 1000.0f, 3, 5.0f },         // a final line break opens an empty line
        { "", 100.0f, 1, 0.0f },
        { "aaaa     ", 20.0f, 1, 20.0f },       // trailing spaces hang past the width
        { sixWords, INFINITY, 1, 6 * 20.0f + 5 * 2.5f },
    };
    for (const auto& c : cases)
    {
        const auto p = make (c.text, c.width);
        EXPECT_EQ (p->lineNumber(), c.lines) << c.text << " at " << c.width;
        EXPECT_FLOAT_EQ (p->getHeight(), 10.0f * static_cast<float> (c.lines)) << c.text;
        EXPECT_FLOAT_EQ (p->getLongestLine(), c.longest) << c.text << " at " << c.width;
        EXPECT_FALSE (p->didExceedMaxLines());
    }
    const auto p = make (sixWords, 45.0f);
    EXPECT_FLOAT_EQ (p->getMinIntrinsicWidth(), 20.0f);
    EXPECT_FLOAT_EQ (p->getMaxIntrinsicWidth(), 132.5f);
    EXPECT_FLOAT_EQ (p->getAlphabeticBaseline(), 8.0f);
    EXPECT_FLOAT_EQ (p->getMaxWidth(), 45.0f);
}

TEST (Paragraph, EllipsisEndsTextThatDoesNotFit)
{
    ParagraphStyle style;
    style.setEllipsis (u"\u2026");
    const auto fits = make ("AAAA", 40.0f, style);
    EXPECT_EQ (fits->lineNumber(), 1u);
    EXPECT_FALSE (fits->didExceedMaxLines());
    EXPECT_FLOAT_EQ (fits->getLongestLine(), 24.0f);

    // One line only: the text is cut between letters before the ellipsis.
    const auto cut = make (sixWords, 40.0f, style);
    EXPECT_EQ (cut->lineNumber(), 1u);
    EXPECT_TRUE (cut->didExceedMaxLines());
    EXPECT_LE (cut->getLongestLine(), 40.0f);
    const auto shown = cut->getRectsForRange (0, static_cast<unsigned> (sixWords.size()), RectHeightStyle::kTight, RectWidthStyle::kTight);
    ASSERT_FALSE (shown.empty());
    const float ellipsisWidth = cut->getLongestLine() - shown.back().rect.fRight;
    EXPECT_GT (ellipsisWidth, 1.0f) << "the ellipsis follows the text";
    EXPECT_GT (shown.back().rect.fRight + ellipsisWidth + 5.0f, 40.0f) << "as much text as fits is kept";

    // The ellipsis is drawn: ink beyond the last kept letter.
    raster_test::Raster raster (60, 12);
    cut->paint (raster.canvas, 0.0f, 0.0f);
    const int inkFrom = static_cast<int> (std::ceil (shown.back().rect.fRight)) + 1;
    EXPECT_GT (raster.coverage (inkFrom, 0, 60, 12), 0.5);

    // With a line limit, the last line allowed takes the ellipsis.
    style.setMaxLines (2);
    const auto two = make (sixWords, 45.0f, style);
    EXPECT_EQ (two->lineNumber(), 2u);
    EXPECT_TRUE (two->didExceedMaxLines());
    EXPECT_GE (two->getHeight(), 20.0f) << "the ellipsis's face may make its line taller";
    EXPECT_LT (two->getHeight(), 30.0f);
    EXPECT_LE (two->getLongestLine(), 45.0f);
}

TEST (Paragraph, RectsForRangeAreTightBoxesPerLine)
{
    const auto p = make ("AB CD", 1000.0f);
    SkRect box = onlyBox (*p, 0, 2);
    EXPECT_FLOAT_EQ (box.fLeft, 0.0f);
    EXPECT_FLOAT_EQ (box.fRight, 12.0f);
    EXPECT_FLOAT_EQ (box.fTop, 0.0f);
    EXPECT_FLOAT_EQ (box.fBottom, 10.0f);
    box = onlyBox (*p, 1, 4);
    EXPECT_FLOAT_EQ (box.fLeft, 6.0f);
    EXPECT_FLOAT_EQ (box.fRight, 20.5f);
    EXPECT_TRUE (p->getRectsForRange (3, 3, RectHeightStyle::kTight, RectWidthStyle::kTight).empty());
    EXPECT_TRUE (p->getRectsForRange (4, 2, RectHeightStyle::kTight, RectWidthStyle::kTight).empty());
    EXPECT_FLOAT_EQ (onlyBox (*p, 4, 99).fRight, 26.5f) << "the end is clamped";

    // Kerning moves the boxes: "V" starts where the kerned "A" ends.
    const auto kerned = make ("AV", 1000.0f);
    EXPECT_FLOAT_EQ (onlyBox (*kerned, 0, 1).fRight, 5.0f);
    EXPECT_FLOAT_EQ (onlyBox (*kerned, 1, 2).fLeft, 5.0f);

    // Across a wrap: one box on each line.
    const auto wrapped = make ("aaaa aaaa", 25.0f);
    const auto boxes = wrapped->getRectsForRange (2, 7, RectHeightStyle::kTight, RectWidthStyle::kTight);
    ASSERT_EQ (boxes.size(), 2u);
    EXPECT_FLOAT_EQ (boxes[0].rect.fLeft, 10.0f);
    EXPECT_FLOAT_EQ (boxes[0].rect.fRight, 22.5f);
    EXPECT_FLOAT_EQ (boxes[1].rect.fLeft, 0.0f);
    EXPECT_FLOAT_EQ (boxes[1].rect.fRight, 10.0f);
    EXPECT_FLOAT_EQ (boxes[1].rect.fTop, 10.0f);
    const auto lineBoxes = wrapped->getRectsForRange (0, 1, RectHeightStyle::kMax, RectWidthStyle::kTight);
    ASSERT_EQ (lineBoxes.size(), 1u);
    EXPECT_FLOAT_EQ (lineBoxes[0].rect.fBottom, 10.0f);

    // Alignment moves the boxes, and can change after layout.
    wrapped->updateTextAlign (TextAlign::kCenter);
    EXPECT_FLOAT_EQ (onlyBox (*wrapped, 5, 6).fLeft, 2.5f);
    wrapped->updateTextAlign (TextAlign::kRight);
    EXPECT_FLOAT_EQ (onlyBox (*wrapped, 5, 6).fLeft, 5.0f);
}

TEST (Paragraph, GlyphPositionAtACoordinate)
{
    const auto p = make ("ABCD EFGH", 30.0f); // "ABCD " then "EFGH"
    struct Case
    {
        SkScalar x, y;
        int position;
        Affinity affinity;
    };
    const std::vector<Case> cases {
        { 8.0f, 5.0f, 1, Affinity::kDownstream },  // left half of B
        { 10.0f, 5.0f, 2, Affinity::kUpstream },   // right half of B
        { -5.0f, 5.0f, 0, Affinity::kDownstream }, // left of the line
        { 8.0f, -20.0f, 1, Affinity::kDownstream }, // above: the first line
        { 1.0f, 15.0f, 5, Affinity::kDownstream }, // second line starts at E
        { 100.0f, 15.0f, 9, Affinity::kUpstream }, // right of the last line: the end
        { 20.0f, 99.0f, 8, Affinity::kDownstream }, // below: the last line
    };
    for (const auto& c : cases)
    {
        const auto at = p->getGlyphPositionAtCoordinate (c.x, c.y);
        EXPECT_EQ (at.position, c.position) << c.x << ", " << c.y;
        EXPECT_EQ (at.affinity, c.affinity) << c.x << ", " << c.y;
    }
    EXPECT_EQ (make ("", 30.0f)->getGlyphPositionAtCoordinate (10.0f, 5.0f).position, 0);
}

TEST (Paragraph, PositionsCountCharactersOutsideTheBasicPlaneOnce)
{
    // "a", U+1D11E (musical G clef: two UTF-16 units, four UTF-8 bytes), "b".
    const std::string text = "a\xF0\x9D\x84\x9E" "b";
    const auto p = make (text, 1000.0f);
    const auto clef = p->getRectsForRange (1, 2, RectHeightStyle::kTight, RectWidthStyle::kTight);
    ASSERT_EQ (clef.size(), 1u);
    const auto b = onlyBox (*p, 2, 3);
    EXPECT_FLOAT_EQ (b.fLeft, clef[0].rect.fRight) << "position 2 is right after the clef";
    EXPECT_FLOAT_EQ (b.fRight - b.fLeft, 5.0f);
    EXPECT_EQ (p->getGlyphPositionAtCoordinate (b.fRight + 1.0f, 5.0f).position, 3) << "the end is 3 characters in";
    EXPECT_EQ (p->getGlyphPositionAtCoordinate (clef[0].rect.fRight - 0.1f, 5.0f).position, 2);
    EXPECT_TRUE (p->getRectsForRange (3, 4, RectHeightStyle::kTight, RectWidthStyle::kTight).empty());
}

TEST (Paragraph, WordBoundaries)
{
    const auto p = make ("hello world, again", 1000.0f);
    struct Case
    {
        unsigned offset;
        std::size_t start, end;
    };
    for (const auto& c : std::vector<Case> { { 0, 0, 5 }, { 2, 0, 5 }, { 5, 5, 6 }, { 7, 6, 11 }, { 11, 11, 12 }, { 15, 13, 18 }, { 99, 13, 18 } })
    {
        const auto range = p->getWordBoundary (c.offset);
        EXPECT_EQ (range.start, c.start) << c.offset;
        EXPECT_EQ (range.end, c.end) << c.offset;
    }
    EXPECT_EQ (make ("", 100.0f)->getWordBoundary (0), (SkRange<std::size_t> { 0, 0 }));
    // Characters, not UTF-16 units: the clef counts once.
    const auto clef = make ("ab \xF0\x9D\x84\x9E cd", 1000.0f);
    EXPECT_EQ (clef->getWordBoundary (5), (SkRange<std::size_t> { 5, 7 }));
}

TEST (Paragraph, RightToLeftTextIsOrderedAndAligned)
{
    const auto hebrew = textStyle ("DejaVu Sans", 0xFF000000, 20.0f);
    // "abc שלום": the Hebrew word reads right to left after the Latin one.
    const auto mixed = make ("abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", 1000.0f, {}, hebrew);
    const SkRect shin = onlyBox (*mixed, 4, 5), mem = onlyBox (*mixed, 7, 8), c = onlyBox (*mixed, 2, 3);
    EXPECT_GT (shin.fLeft, mem.fRight - 0.01f) << "the first Hebrew letter is the rightmost";
    EXPECT_GT (mem.fLeft, c.fRight) << "after the Latin word";
    const auto boxes = mixed->getRectsForRange (4, 8, RectHeightStyle::kTight, RectWidthStyle::kTight);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].direction, TextDirection::kRtl);
    // Clicking just right of the Hebrew word's left edge lands after its last letter.
    EXPECT_EQ (mixed->getGlyphPositionAtCoordinate (mem.fLeft + 1.0f, 10.0f).position, 8);
    EXPECT_EQ (mixed->getGlyphPositionAtCoordinate (shin.fRight - 1.0f, 10.0f).position, 4);

    // An Arabic paragraph, right to left: starts at the right edge, its first
    // letter rightmost, shaped into joined forms.
    ParagraphStyle rtl;
    rtl.setTextDirection (TextDirection::kRtl);
    const std::string salam = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD8\xB9\xD9\x84\xD9\x8A\xD9\x83\xD9\x85"; // سلام عليكم
    const auto arabic = make (salam, 300.0f, rtl, hebrew);
    EXPECT_EQ (arabic->lineNumber(), 1u);
    const SkRect first = onlyBox (*arabic, 0, 1), last = onlyBox (*arabic, 9, 10);
    EXPECT_NEAR (first.fRight, 300.0f, 0.01f);
    EXPECT_LT (last.fLeft, first.fLeft);
    EXPECT_NEAR (300.0f - last.fLeft, arabic->getLongestLine(), 0.01f);
}

TEST (Paragraph, StylesAndFeaturesApplyToTheirRuns)
{
    auto tabular = textStyle();
    tabular.addFontFeature (SkString ("tnum"), 1);
    EXPECT_FLOAT_EQ (make ("1111", 1000.0f)->getLongestLine(), 12.0f);
    EXPECT_FLOAT_EQ (make ("1111", 1000.0f, {}, tabular)->getLongestLine(), 24.0f);

    // Two runs in two colours, each painted in its own.
    auto builder = ParagraphBuilder::make (ParagraphStyle(), collection());
    builder->pushStyle (textStyle ("Blocks", 0xFFFF0000));
    builder->addText ("HH");
    builder->pushStyle (textStyle ("Blocks", 0xFF0000FF));
    builder->addText ("HH");
    builder->pop();
    builder->pop();
    auto p = builder->Build();
    p->layout (100.0f);
    raster_test::Raster raster (40, 12);
    p->paint (raster.canvas, 0.0f, 0.0f);
    EXPECT_EQ (raster.at (3, 5), raster_test::premultiplied (0xFFFF0000));
    EXPECT_EQ (raster.at (21, 5), raster_test::premultiplied (0xFF0000FF));
    EXPECT_EQ (raster.at (3, 9).a, 0) << "below the capitals' height";

    // The same builder builds again; an unknown family falls back to the system's faces.
    auto again = builder->Build();
    again->layout (10.0f);
    EXPECT_EQ (again->lineNumber(), 4u);
    const auto unknown = make ("abc", 1000.0f, {}, textStyle ("No Such Family"));
    EXPECT_GT (unknown->getLongestLine(), 0.0f);
    EXPECT_NE (unknown->getLongestLine(), 15.0f);
}
