/*
 * Shapes styled text once, then breaks, places, paints and queries it at any width. The
 * constructor runs shape, which leaves runs of glyphs and an advance for each character; layout
 * turns those into line ranges with breakLines, builds blobs and character edges with buildLine,
 * and stacks and aligns the lines with placeLines. Painting and the position queries read what the
 * last layout left, so before a layout there are no lines and the measures are zero. Character
 * indices tie the per-character arrays, runs and lines together; style blocks and shaping clusters
 * use byte offsets and are converted through decoded.starts.
 */
#include "Paragraph.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkFont.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkTextBlob.h"
#include "platform/skia/ShapingInternals.h"
#include "platform/skia/TextUnits.h"

#include <unicode/ubrk.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace skia::textlayout
{
namespace
{
// Each character is judged alone, so both halves of "\r\n" count as hard breaks; breakLines is
// what makes the pair end one line instead of two.
bool isHardBreak (char32_t c)
{
    return c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// OpenType feature tags have four bytes. A name of another length gives 0, which shape takes as a
// feature to skip.
SkFourByteTag featureTag (const SkString& name)
{
    const std::string& s = name.str();
    if (s.size() != 4)
        return 0;
    return SkSetFourByteTag (s[0], s[1], s[2], s[3]);
}

/** ICU boundaries of a kind over the characters, as character indices (0 and the end included). */
std::vector<std::size_t> boundaries (UBreakIteratorType type, const std::vector<char32_t>& characters)
{
    std::vector<std::size_t> out { 0 };
    if (characters.empty())
        return out;
    std::vector<std::size_t> offsets;
    const std::u16string text = sk_text::toUtf16 (characters, &offsets);
    // ICU answers in UTF-16 offsets, the paragraph counts characters. For 'a' followed by U+1F600
    // the offsets are 0, 1, 3 and this table becomes 0, 1, 1, 2, so both halves of a surrogate
    // pair lead to the same character.
    std::vector<std::size_t> characterAt (text.size() + 1, 0);
    for (std::size_t i = 0; i < characters.size(); ++i)
        for (std::size_t u = offsets[i]; u < offsets[i + 1]; ++u)
            characterAt[u] = i;
    characterAt[text.size()] = characters.size();

    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open (type, "", reinterpret_cast<const UChar*> (text.data()), static_cast<int32_t> (text.size()), &status);
    if (U_SUCCESS (status) && it != nullptr)
    {
        for (int32_t b = ubrk_next (it); b != UBRK_DONE; b = ubrk_next (it))
            if (b > 0 && static_cast<std::size_t> (b) <= text.size())
                out.push_back (characterAt[static_cast<std::size_t> (b)]);
        ubrk_close (it);
    }
    // If ICU could not open the iterator, out still holds just 0; adding the end makes the whole
    // text one segment, and callers can rely on both limits being there.
    if (out.back() != characters.size())
        out.push_back (characters.size());
    out.erase (std::unique (out.begin(), out.end()), out.end());
    return out;
}
} // namespace

// Holds the results of two stages. The fields up to fallbackLookUps come from the constructor and
// shape and do not depend on the width, while those under Layout are rebuilt for each width. The
// vectors marked per character are indexed alike and have one entry for each decoded character.
struct Paragraph::Impl
{
    struct Run
    {
        std::size_t first, last; // characters [first, last)
        std::size_t block;
        SkFont font;
        std::uint8_t level;
        sk_text::ShapedRun shaped;
        std::vector<std::size_t> glyphCharacter; // the first character of each glyph's cluster
        std::vector<float> pen;                  // advance before each glyph, from the run's start
        SkFontMetrics metrics;
    };

    struct Piece
    {
        sk_sp<SkTextBlob> blob;
        SkColor colour;
    };

    struct Line
    {
        std::size_t start = 0, end = 0; // characters shown [start, end)
        float width = 0, trailing = 0;  // without and of the trailing spaces
        float top = 0, height = 0, baseline = 0, alignOffset = 0;
        std::vector<Piece> pieces;
    };

    ParagraphStyle style;
    sk_sp<FontCollection> collection;
    std::string text;
    std::vector<StyledBlock> blocks;

    sk_text::DecodedText decoded;
    std::vector<std::size_t> blockOf;  // per character
    std::vector<float> advance;        // per character
    std::vector<bool> clusterStart;    // per character
    std::vector<int> runOf;            // per character, -1 for line breaks
    std::vector<Run> runs;
    std::vector<std::vector<sk_sp<SkTypeface>>> blockFaces;
    // The look-ups are counted over the paragraph's whole life, shared by shape and by the
    // ellipsis in buildLine, and the counter is not reset by a new layout. Characters beyond the
    // limit can still use faces that fallback already knows.
    static constexpr int mostFallbackLookUps = 16;
    int fallbackLookUps = 0;

    // Layout.
    std::vector<Line> lines;
    std::vector<int> lineOf;           // per character, -1 when not shown
    std::vector<float> left, right;    // per character, in its line
    float width = 0, height = 0, longest = 0, minIntrinsic = 0, maxIntrinsic = 0;
    bool exceeded = false;
    TextAlign align;

    std::size_t count() const noexcept { return decoded.characters.size(); }
    bool rightToLeft() const noexcept { return style.getTextDirection() == TextDirection::kRtl; }

    // Text runs, the ellipsis and the measures of empty lines take their fonts from here, so they
    // share the same edging, hinting and subpixel settings and their widths and heights fit
    // together.
    SkFont fontOf (const sk_sp<SkTypeface>& face, const TextStyle& s) const
    {
        SkFont font (face, s.getFontSize());
        font.setEdging (SkFont::Edging::kAntiAlias);
        font.setHinting (SkFontHinting::kNone);
        font.setSubpixel (true);
        return font;
    }

    // A paragraph without blocks is treated as one block numbered 0, which gets the paragraph's
    // own text style here and one entry in blockFaces.
    const TextStyle& styleOf (std::size_t block) const { return block < blocks.size() ? blocks[block].style : style.getTextStyle(); }

    void shape();
    sk_sp<SkTypeface> faceFor (std::size_t block, char32_t c);
    void layout (float w);
    std::vector<std::pair<std::size_t, std::size_t>> breakLines (float w);
    void buildLine (Line& line, std::size_t contentEnd, bool withEllipsis, std::size_t index);
    void placeLines();
};

//==============================================================================
sk_sp<SkTypeface> Paragraph::Impl::faceFor (std::size_t block, char32_t c)
{
    // Goes from cheap to costly: the block's own families in order, then faces that fallback found
    // earlier, then a new search. When all of that fails the first family's face is used, and its
    // glyph 0 stands in for the character.
    const auto& faces = blockFaces[block];
    for (const auto& face : faces)
        if (face != nullptr && face->unicharToGlyph (static_cast<SkUnichar> (c)) != 0)
            return face;
    // Control characters below 0x20 are not worth a search of the system fonts, so they fall
    // through to the block's first face.
    if (collection != nullptr && c >= 0x20)
    {
        if (auto face = collection->knownFallback (static_cast<SkUnichar> (c)))
            return face;
        // Each new look-up may search every system font: pasted text full of
        // characters no font has must not stall the caller.
        if (fallbackLookUps < mostFallbackLookUps)
        {
            ++fallbackLookUps;
            if (auto face = collection->defaultFallback (static_cast<SkUnichar> (c), styleOf (block).getFontStyle(), styleOf (block).getLocale()))
                return face;
        }
    }
    return faces.empty() ? nullptr : faces.front();
}

// Prepares everything that does not depend on the width, in an order where each step feeds the
// next: characters, blocks, faces of the blocks, bidi levels and scripts, a face per character,
// then runs and their clusters. The constructor calls it once; blockFaces and runs are appended
// to, so a second call would add to the old entries.
void Paragraph::Impl::shape()
{
    decoded = sk_text::decodeUtf8 (text.data(), text.size());
    const std::size_t n = count();
    const auto& chars = decoded.characters;

    blockOf.assign (n, blocks.empty() ? 0 : blocks.size() - 1);
    // Block ends are byte offsets and i is not reset between blocks, so blocks must come in text
    // order. With ends 3 and 8, characters starting at bytes 0 to 2 get block 0 and those at 3 to
    // 7 get block 1; characters past the last end keep the last block from the assignment above.
    for (std::size_t b = 0, i = 0; b < blocks.size(); ++b)
        for (; i < n && decoded.starts[i] < blocks[b].end; ++i)
            blockOf[i] = b;
    // At least one pass even without blocks, and at least one entry in each face list: faceFor and
    // buildLine index blockFaces and take front() without checking for emptiness.
    for (std::size_t b = 0; b < std::max<std::size_t> (blocks.size(), 1); ++b)
    {
        const auto& s = styleOf (b);
        auto faces = collection != nullptr ? collection->findTypefaces (s.getFontFamilies(), s.getFontStyle()) : std::vector<sk_sp<SkTypeface>> {};
        if (faces.empty())
            faces.push_back (collection != nullptr ? collection->defaultFallback() : SkTypeface::MakeDefault());
        blockFaces.push_back (std::move (faces));
    }

    // Bidi levels per hard-broken paragraph, scripts over the whole text.
    const std::uint8_t paragraphLevel = rightToLeft() ? 1 : 0;
    // Line breaks keep the paragraph's level, and so does a piece for which bidiLevels reports
    // failure.
    std::vector<std::uint8_t> levels (n, paragraphLevel);
    for (std::size_t i = 0; i < n;)
    {
        std::size_t j = i;
        while (j < n && ! isHardBreak (chars[j]))
            ++j;
        std::vector<char32_t> piece (chars.begin() + static_cast<std::ptrdiff_t> (i), chars.begin() + static_cast<std::ptrdiff_t> (j));
        std::vector<std::uint8_t> pieceLevels;
        if (sk_text::bidiLevels (piece, paragraphLevel, pieceLevels))
            std::copy (pieceLevels.begin(), pieceLevels.end(), levels.begin() + static_cast<std::ptrdiff_t> (i));
        i = j + 1;
    }
    const auto scripts = sk_text::scriptsOf (chars, SkSetFourByteTag ('Z', 'y', 'y', 'y'));

    std::vector<sk_sp<SkTypeface>> faces (n);
    for (std::size_t i = 0; i < n; ++i)
    {
        if (isHardBreak (chars[i]))
            continue;
        // Combining characters, spaces and controls stay with the face of the character before
        // them, even if that face came from fallback. Otherwise a space between two words in a
        // fallback face could cut one run into three. The chain starts anew after a hard break or
        // at a new block, where the style may differ.
        const bool follows = i > 0 && ! isHardBreak (chars[i - 1]) && blockOf[i - 1] == blockOf[i];
        if (follows && (sk_text::continuesCluster (chars[i]) || sk_text::isLineSpace (chars[i]) || chars[i] < 0x20))
            faces[i] = faces[i - 1];
        else
            faces[i] = faceFor (blockOf[i], chars[i]);
    }

    // Runs of one block, level, script and face, shaped apart.
    runOf.assign (n, -1);
    advance.assign (n, 0.0f);
    clusterStart.assign (n, true);
    for (std::size_t i = 0; i < n;)
    {
        if (isHardBreak (chars[i]))
        {
            ++i;
            continue;
        }
        // A run takes at least one character and grows while all four properties match, since it
        // is shaped with a single font, direction, script and feature list. Hard breaks end it and
        // belong to no run.
        std::size_t j = i + 1;
        while (j < n && ! isHardBreak (chars[j]) && blockOf[j] == blockOf[i] && levels[j] == levels[i] && scripts[j] == scripts[i]
               && faces[j] == faces[i])
            ++j;
        Run run { i, j, blockOf[i], fontOf (faces[i], styleOf (blockOf[i])), levels[i], {}, {}, {}, {} };
        const auto& s = styleOf (run.block);
        std::vector<hb_feature_t> features;
        // Features cover the run's byte range. Names that do not make a tag are skipped and
        // negative values count as 0, which switches a feature off.
        for (const auto& f : s.getFontFeatures())
            if (const auto tag = featureTag (f.fName); tag != 0)
                features.push_back (sk_text::makeFeature (tag, static_cast<std::uint32_t> (std::max (0, f.fValue)), decoded.starts[i], decoded.starts[j]));
        run.shaped = sk_text::shapeRun (text.data(), text.size(), decoded.starts[i], decoded.starts[j], run.font, (levels[i] & 1) != 0,
                                        scripts[i], s.getLocale().c_str(), features);
        run.font.getMetrics (&run.metrics);

        // Each glyph's character; each cluster's advance shared by its characters.
        float pen = 0.0f;
        std::vector<float> clusterAdvance (j - i, 0.0f);
        std::vector<bool> startsCluster (j - i, false);
        for (std::size_t g = 0; g < run.shaped.glyphs.size(); ++g)
        {
            // Turns a cluster's byte offset into the character that holds it: with starts 0, 1, 3,
            // 4 and cluster 1, upper_bound stops at index 2 and one less is character 1. The clamp
            // keeps the result inside the run, so the indexing by c - i below stays in range.
            const auto at = std::upper_bound (decoded.starts.begin(), decoded.starts.end(), static_cast<std::size_t> (run.shaped.clusters[g]));
            const std::size_t c = std::clamp<std::size_t> (static_cast<std::size_t> (at - decoded.starts.begin()) - 1, i, j - 1);
            run.glyphCharacter.push_back (c);
            run.pen.push_back (pen);
            pen += run.shaped.advances[g];
            clusterAdvance[c - i] += run.shaped.advances[g];
            startsCluster[c - i] = true;
        }
        // The first character opens a cluster even when no glyph names it, so the walk below
        // covers the whole run, including one that shaped to no glyphs.
        startsCluster[0] = true;
        for (std::size_t c = i; c < j;)
        {
            std::size_t e = c + 1;
            while (e < j && ! startsCluster[e - i])
                ++e;
            for (std::size_t k = c; k < e; ++k)
            {
                // Characters of one cluster share its advance evenly: a ligature of two characters
                // 12 wide gives 6 to each. Sums over characters thus match sums over glyphs, which
                // is what line breaking measures with. Only the first is marked as a cluster
                // start, so the ligature is not split when a word is cut.
                advance[k] = clusterAdvance[c - i] / static_cast<float> (e - c);
                clusterStart[k] = k == c;
                runOf[k] = static_cast<int> (runs.size());
            }
            c = e;
        }
        runs.push_back (std::move (run));
        i = j;
    }
}

//==============================================================================
std::vector<std::pair<std::size_t, std::size_t>> Paragraph::Impl::breakLines (float w)
{
    // Fills lines greedily, one ICU segment at a time. The returned ranges are [start, end) in
    // characters and still contain trailing spaces and line breaks, which layout and buildLine
    // deal with. The two intrinsic widths are gathered on the same pass and do not depend on w.
    const auto& chars = decoded.characters;
    const std::size_t n = count();
    // Float sums carry rounding error, so a line may exceed the width by this much. Text laid out
    // at its own measured width would otherwise wrap now and then.
    constexpr float slack = 1.0e-3f;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    const auto visibleEnd = [&] (std::size_t a, std::size_t b) {
        while (b > a && (sk_text::isLineSpace (chars[b - 1]) || isHardBreak (chars[b - 1])))
            --b;
        return b;
    };
    const auto sum = [&] (std::size_t a, std::size_t b) {
        float total = 0.0f;
        for (std::size_t k = a; k < b; ++k)
            total += advance[k];
        return total;
    };

    const auto breaks = boundaries (UBRK_LINE, chars);
    std::size_t lineStart = 0, segmentStart = 0;
    float lineAdvance = 0.0f;
    minIntrinsic = 0.0f;
    maxIntrinsic = 0.0f;
    float hardLine = 0.0f;
    for (std::size_t k = 1; k < breaks.size(); ++k)
    {
        const std::size_t b = breaks[k];
        // Spaces at the end of a segment count towards what follows but not towards whether the
        // segment fits. With "aaa " 20 wide plus a space of 5 and "bbb" 20 wide, the second word
        // needs 25 + 20 = 45: it stays on the line at width 45 and wraps at width 44.
        const float visible = sum (segmentStart, visibleEnd (segmentStart, b));
        const float full = sum (segmentStart, b);
        // The narrowest width that splits no segment is that of the widest segment, and the widest
        // useful one is that of the longest line between hard breaks. Neither counts trailing
        // spaces.
        minIntrinsic = std::max (minIntrinsic, visible);
        maxIntrinsic = std::max (maxIntrinsic, hardLine + visible);
        hardLine += full;

        // Wraps before this segment, but only if the line already holds something; an overlong
        // segment at the start of a line goes to the cluster splitting below instead of leaving an
        // empty line.
        if (lineStart < segmentStart && lineAdvance + visible > w + slack)
        {
            ranges.push_back ({ lineStart, segmentStart });
            lineStart = segmentStart;
            lineAdvance = 0.0f;
        }
        if (lineStart == segmentStart && visible > w + slack)
        {
            // A word wider than the line: break it between clusters, at least one per line.
            const std::size_t end = visibleEnd (segmentStart, b);
            std::size_t a = segmentStart;
            while (a < end)
            {
                std::size_t e = a;
                float taken = 0.0f;
                do
                {
                    std::size_t next = e + 1;
                    while (next < end && ! clusterStart[next])
                        ++next;
                    const float cluster = sum (e, next);
                    // The test for e > a lets the first cluster in however narrow the width is, so
                    // the loop advances even at width 0.
                    if (e > a && taken + cluster > w + slack)
                        break;
                    taken += cluster;
                    e = next;
                } while (e < end);
                // The rest of the word is not closed as a line, so following words can join it. At
                // width 25, six clusters of 10 give two lines of two clusters, and the last two
                // stay open with lineAdvance 20 plus any trailing spaces.
                if (e >= end)
                    break;
                ranges.push_back ({ a, e });
                a = e;
            }
            lineStart = a;
            lineAdvance = sum (a, b);
        }
        else
            lineAdvance += full;

        // A '\r' directly before '\n' does not end the line; the '\n' then ends it for both.
        // hardLine starts again here because the maximum intrinsic width is measured between hard
        // breaks.
        if (b > 0 && isHardBreak (chars[b - 1]) && ! (chars[b - 1] == '\r' && b < n && chars[b] == '\n'))
        {
            ranges.push_back ({ lineStart, b });
            lineStart = b;
            lineAdvance = 0.0f;
            hardLine = 0.0f;
        }
        segmentStart = b;
    }
    // Closes the last open line. Text that ends in a hard break gets an empty line after it, so
    // "a\n" gives {0, 2} and {2, 2}, and an empty text gets one empty line. Testing n == 0 first
    // keeps chars[n - 1] from being read in an empty text.
    if (lineStart < n || n == 0 || isHardBreak (chars[n - 1]))
        ranges.push_back ({ lineStart, n });
    return ranges;
}

void Paragraph::Impl::layout (float w)
{
    // NaN and negative widths become 0. Infinity is kept and means no wrapping; placeLines then
    // aligns within the longest line.
    width = std::isnan (w) ? 0.0f : std::max (0.0f, w);
    const auto& chars = decoded.characters;
    const std::size_t n = count();
    auto ranges = breakLines (width);

    // An ellipsis without a line limit means a single line, as otherwise the text would wrap and
    // not need cutting.
    const std::size_t limit = style.ellipsized() && style.unlimited_lines() ? 1 : style.getMaxLines();
    exceeded = ranges.size() > limit;
    if (exceeded)
        ranges.resize (limit);

    lines.clear();
    lineOf.assign (n, -1);
    left.assign (n, 0.0f);
    right.assign (n, 0.0f);
    for (std::size_t l = 0; l < ranges.size(); ++l)
    {
        Line line;
        line.start = ranges[l].first;
        std::size_t end = ranges[l].second;
        // Hard breaks are taken off the end of the shown range. They have no run or edges, and
        // their lineOf stays -1.
        while (end > line.start && isHardBreak (chars[end - 1]))
            --end;
        bool withEllipsis = false;
        if (style.ellipsized() && l + 1 == ranges.size())
        {
            // The last line takes the rest of its paragraph, cut to fit with the ellipsis.
            std::size_t paragraphEnd = line.start;
            while (paragraphEnd < n && ! isHardBreak (chars[paragraphEnd]))
                ++paragraphEnd;
            float total = 0.0f;
            for (std::size_t k = line.start; k < paragraphEnd; ++k)
                total += advance[k];
            // Lines already cut by the limit need the ellipsis even if this one fits: with "a\nb"
            // and a limit of one line, "a" fits but must show that more follows. Otherwise it is
            // added only when the rest of the hard-broken paragraph is too wide.
            if (exceeded || total > width + 1.0e-3f)
            {
                withEllipsis = true;
                exceeded = true;
                end = paragraphEnd;
            }
        }
        line.end = end;
        lines.push_back (std::move (line));
        buildLine (lines.back(), end, withEllipsis, l);
    }
    // Comes after the loop because the tops and the alignment need the final height and width of
    // the lines.
    placeLines();
}

// Builds one line in its own coordinates, from x = 0 and its top at y = 0. It cuts the text for an
// ellipsis, orders the runs visually, places their glyphs, records the edges of each character
// under the line's index, and finally makes the blobs once the baseline is known. It sets
// everything in the line except top and alignOffset.
void Paragraph::Impl::buildLine (Line& line, std::size_t contentEnd, bool withEllipsis, std::size_t index)
{
    const auto& chars = decoded.characters;

    // The ellipsis, shaped in the style of the text it follows.
    sk_text::ShapedRun ellipsis;
    SkFont ellipsisFont;
    SkColor ellipsisColour = 0;
    float ellipsisWidth = 0.0f;
    if (withEllipsis)
    {
        const std::size_t last = contentEnd > line.start ? contentEnd - 1 : line.start;
        const std::size_t block = last < count() ? blockOf[last] : 0;
        const auto& s = styleOf (block);
        const std::string& e = style.getEllipsis().str();
        const auto first = sk_text::decodeUtf8 (e.data(), e.size()).characters;
        // The first character of the ellipsis chooses the face for the whole of it. The block is
        // limited to the entries of blockFaces.
        ellipsisFont = fontOf (faceFor (std::min (block, blockFaces.size() - 1), first.empty() ? 0x2026 : first[0]), s);
        ellipsis = sk_text::shapeRun (e.data(), e.size(), 0, e.size(), ellipsisFont, false, SkSetFourByteTag ('Z', 'y', 'y', 'y'), "", {});
        ellipsisColour = s.getColor();
        ellipsisWidth = ellipsis.advance.fX;

        // Drop clusters from the end until the text and the ellipsis fit.
        float total = 0.0f;
        for (std::size_t k = line.start; k < contentEnd; ++k)
            total += advance[k];
        // With width 50, an ellipsis of 10 and five clusters of 10, 50 + 10 is too much, so one
        // cluster goes and 40 + 10 fits. If the ellipsis alone is too wide, the text is dropped
        // entirely and the ellipsis remains.
        while (contentEnd > line.start && total + ellipsisWidth > width + 1.0e-3f)
        {
            std::size_t cut = contentEnd - 1;
            // Goes back to the start of the cluster, so that a ligature or a letter with its marks
            // is dropped as a whole.
            while (cut > line.start && ! clusterStart[cut])
                --cut;
            for (std::size_t k = cut; k < contentEnd; ++k)
                total -= advance[k];
            contentEnd = cut;
        }
        // Spaces before the ellipsis go as well, so it follows the last word directly and the line
        // has no trailing spaces to hang. The new line.end keeps the dropped characters out of
        // selection boxes and hit testing.
        while (contentEnd > line.start && sk_text::isLineSpace (chars[contentEnd - 1]))
            --contentEnd;
        line.end = contentEnd;
    }

    // Pieces of runs on the line, in visual order.
    struct Span
    {
        std::size_t run, first, last;
    };
    std::vector<Span> spans;
    // Splits the line where the run changes, in reading order. A run may continue from the line
    // before or onto the next one, so a span keeps its own first and last character.
    for (std::size_t k = line.start; k < contentEnd;)
    {
        if (runOf[k] < 0)
        {
            ++k;
            continue;
        }
        std::size_t e = k + 1;
        while (e < contentEnd && runOf[e] == runOf[k])
            ++e;
        spans.push_back ({ static_cast<std::size_t> (runOf[k]), k, e });
        k = e;
    }
    std::vector<std::uint8_t> levels;
    for (const auto& span : spans)
        levels.push_back (runs[span.run].level);
    const auto order = sk_text::visualOrder (levels);

    float ascent = 0.0f, descent = 0.0f, leading = 0.0f;
    // The line takes the largest ascent, descent and leading of what stands on it. Ascents are
    // negative upwards, so they are negated: -8 and -12 give 12.
    const auto takeMetrics = [&] (const SkFontMetrics& m) {
        ascent = std::max (ascent, -m.fAscent);
        descent = std::max (descent, m.fDescent);
        leading = std::max (leading, m.fLeading);
    };

    struct Placed
    {
        SkFont font;
        SkColor colour;
        std::vector<SkGlyphID> glyphs;
        std::vector<SkPoint> positions; // y relative to the baseline
    };
    std::vector<Placed> placed;
    float x = 0.0f;
    // Places the ellipsis at the current x and moves x past it. Its own metrics count too, as its
    // face may be taller than those of the text.
    const auto placeEllipsis = [&] {
        Placed p { ellipsisFont, ellipsisColour, ellipsis.glyphs, ellipsis.positions };
        for (auto& pos : p.positions)
            pos.fX += x;
        x += ellipsisWidth;
        SkFontMetrics m;
        ellipsisFont.getMetrics (&m);
        takeMetrics (m);
        placed.push_back (std::move (p));
    };
    // Reading ends on the left in a right-to-left paragraph, so the ellipsis goes before the spans
    // there and after them otherwise.
    if (withEllipsis && rightToLeft())
        placeEllipsis();
    for (int o : order)
    {
        const auto& span = spans[static_cast<std::size_t> (o)];
        const Run& run = runs[span.run];
        takeMetrics (run.metrics);
        // Finds the glyphs of the run that belong to this span. The start values leave g0 >= g1
        // when there are none, and such a span is skipped.
        std::size_t g0 = run.shaped.glyphs.size(), g1 = 0;
        for (std::size_t g = 0; g < run.shaped.glyphs.size(); ++g)
            if (run.glyphCharacter[g] >= span.first && run.glyphCharacter[g] < span.last)
                g0 = std::min (g0, g), g1 = std::max (g1, g + 1);
        if (g0 >= g1)
            continue;
        // Shifts the run so that its first glyph on this line lands on x. If the line starts at
        // the glyph with pen 20 and x is 5, origin is -15 and the glyph stands at -15 + 20 = 5.
        const float origin = x - run.pen[g0];
        Placed p { run.font, styleOf (run.block).getColor(), {}, {} };
        for (std::size_t g = g0; g < g1; ++g)
        {
            p.glyphs.push_back (run.shaped.glyphs[g]);
            p.positions.push_back ({ origin + run.shaped.positions[g].fX, run.shaped.positions[g].fY });
        }
        // Each character's stretch: its cluster's, shared evenly in reading order.
        for (std::size_t g = g0; g < g1;)
        {
            const std::size_t c = run.glyphCharacter[g];
            float lo = origin + run.pen[g], hi = lo;
            std::size_t h = g;
            while (h < g1 && run.glyphCharacter[h] == c)
                hi += run.shaped.advances[h++];
            std::size_t e = c + 1;
            while (e < span.last && ! clusterStart[e])
                ++e;
            const float share = (hi - lo) / static_cast<float> (e - c);
            for (std::size_t k = c; k < e; ++k)
            {
                const float step = static_cast<float> (k - c);
                // In a right-to-left run the first character lies rightmost. A cluster from 10 to
                // 30 with two characters has a share of 10: the first gets 20 to 30 here, but 10
                // to 20 when read from left to right.
                if ((run.level & 1) != 0)
                    left[k] = hi - (step + 1.0f) * share, right[k] = hi - step * share;
                else
                    left[k] = lo + step * share, right[k] = lo + (step + 1.0f) * share;
                lineOf[k] = static_cast<int> (index);
            }
            g = h;
        }
        // x moves by the width of the glyphs placed, not of the whole run, which may be spread
        // over several lines.
        x += run.pen[g1 - 1] + run.shaped.advances[g1 - 1] - run.pen[g0];
        placed.push_back (std::move (p));
    }
    if (withEllipsis && ! rightToLeft())
        placeEllipsis();

    // Characters without a glyph of their own sit at their neighbour's edge.
    for (std::size_t k = line.start; k < contentEnd; ++k)
        if (lineOf[k] < 0 && runOf[k] >= 0)
        {
            // Works in reading order, so that several such characters in a row pass the same edge
            // along. At the start of a line there is no neighbour and the edge is 0.
            const float edge = k > line.start && lineOf[k - 1] == static_cast<int> (index) ? right[k - 1] : 0.0f;
            left[k] = right[k] = edge;
            lineOf[k] = static_cast<int> (index);
        }

    line.trailing = 0.0f;
    for (std::size_t k = contentEnd; k > line.start && sk_text::isLineSpace (chars[k - 1]); --k)
        line.trailing += advance[k - 1];
    // x includes the trailing spaces, the width does not: with x = 45 and a trailing space of 5
    // the width is 40, so alignment looks only at the visible text.
    line.width = std::max (0.0f, x - line.trailing);

    if (placed.empty())
    {
        // An empty line is as high as its style's font.
        const std::size_t at = std::min (line.start, count() > 0 ? count() - 1 : 0);
        const std::size_t block = count() > 0 ? blockOf[at] : 0;
        SkFontMetrics m;
        fontOf (blockFaces[std::min (block, blockFaces.size() - 1)].front(), styleOf (block)).getMetrics (&m);
        takeMetrics (m);
    }
    // Rounding the height keeps successive line tops on whole units. Half the leading goes above
    // the text: ascent 9.3, descent 2.5 and leading 1 give a height of 13 and a baseline of 9.8.
    line.height = std::round (ascent + descent + leading);
    line.baseline = leading / 2.0f + ascent;

    for (auto& p : placed)
    {
        SkTextBlobBuilder builder;
        const auto& buffer = builder.allocRunPos (p.font, static_cast<int> (p.glyphs.size()));
        for (std::size_t g = 0; g < p.glyphs.size(); ++g)
        {
            buffer.glyphs[g] = p.glyphs[g];
            // The baseline is built into the blob, which therefore hangs from the line's top left
            // corner. The line's top and alignment stay out of it, so they can change without new
            // blobs.
            buffer.points()[g] = { p.positions[g].fX, p.positions[g].fY + line.baseline };
        }
        if (auto blob = builder.make())
            line.pieces.push_back ({ std::move (blob), p.colour });
    }
}

// Stacks the lines and sets their horizontal offsets from nothing but their sizes, the width and
// align. It can therefore run again on its own when only the alignment changes.
void Paragraph::Impl::placeLines()
{
    float top = 0.0f;
    longest = 0.0f;
    for (auto& line : lines)
    {
        line.top = top;
        top += line.height;
        longest = std::max (longest, line.width);
    }
    height = top;
    // An unbounded width has no right edge or centre, so lines are then aligned within the longest
    // one.
    const float available = std::isfinite (width) ? width : longest;
    TextAlign effective = align;
    if (effective == TextAlign::kStart || effective == TextAlign::kJustify)
        effective = rightToLeft() ? TextAlign::kRight : TextAlign::kLeft;
    else if (effective == TextAlign::kEnd)
        effective = rightToLeft() ? TextAlign::kLeft : TextAlign::kRight;
    for (auto& line : lines)
    {
        // Right-to-left lines hang their trailing spaces off the left edge.
        const float hang = rightToLeft() ? -line.trailing : 0.0f;
        switch (effective)
        {
            // In a right-to-left line the trailing spaces come first from the left. With 100
            // available, a width of 40 and 5 of spaces the offset is 55: the spaces take 55 to 60
            // and the text ends exactly at 100.
            case TextAlign::kRight: line.alignOffset = available - line.width + hang; break;
            case TextAlign::kCenter: line.alignOffset = (available - line.width) / 2.0f + hang; break;
            default: line.alignOffset = hang; break;
        }
    }
}

//==============================================================================
Paragraph::Paragraph (ParagraphStyle paragraphStyle, sk_sp<FontCollection> fontCollection, std::string utf8, std::vector<StyledBlock> styled)
    : impl (std::make_unique<Impl>())
{
    impl->style = std::move (paragraphStyle);
    impl->collection = std::move (fontCollection);
    impl->text = std::move (utf8);
    impl->blocks = std::move (styled);
    impl->align = impl->style.getTextAlign();
    // Last, because shaping reads the style, collection, text and blocks set above.
    impl->shape();
}

Paragraph::~Paragraph() = default;

void Paragraph::layout (SkScalar width) { impl->layout (width); }

// Lines, blobs and character edges stay as they are; just the offsets are computed anew. The
// choice is kept apart from the style and holds for later layouts too.
void Paragraph::updateTextAlign (TextAlign align)
{
    impl->align = align;
    impl->placeLines();
}

void Paragraph::paint (SkCanvas* canvas, SkScalar x, SkScalar y)
{
    if (canvas == nullptr)
        return;
    SkPaint paint;
    paint.setAntiAlias (true);
    for (const auto& line : impl->lines)
        for (const auto& piece : line.pieces)
        {
            // One paint serves the whole paragraph and takes each piece's colour in turn. The
            // blobs already contain the baseline, so the line's top and offset are enough to place
            // them.
            paint.setColor (piece.colour);
            canvas->drawTextBlob (piece.blob, x + line.alignOffset, y + line.top, paint);
        }
}

SkScalar Paragraph::getMaxWidth() const { return impl->width; }
SkScalar Paragraph::getHeight() const { return impl->height; }
SkScalar Paragraph::getLongestLine() const { return impl->longest; }
// Both intrinsic widths are computed by breakLines, so they are 0 until the first layout.
SkScalar Paragraph::getMinIntrinsicWidth() const { return impl->minIntrinsic; }
SkScalar Paragraph::getMaxIntrinsicWidth() const { return impl->maxIntrinsic; }
// Measured from the top of the paragraph, which is also the top of its first line.
SkScalar Paragraph::getAlphabeticBaseline() const { return impl->lines.empty() ? 0.0f : impl->lines.front().baseline; }
std::size_t Paragraph::lineNumber() const { return impl->lines.size(); }
bool Paragraph::didExceedMaxLines() const { return impl->exceeded; }

// Makes one box per shown character and joins neighbours, so a selection across mixed directions
// gives several boxes on a line. The range is in characters and its end is cut to the text's
// length. The width style has no influence.
std::vector<TextBox> Paragraph::getRectsForRange (unsigned start, unsigned end, RectHeightStyle heightStyle, RectWidthStyle) const
{
    std::vector<TextBox> boxes;
    const auto& m = *impl;
    const std::size_t last = std::min<std::size_t> (end, m.count());
    for (std::size_t l = 0; l < m.lines.size(); ++l)
    {
        const auto& line = m.lines[l];
        std::vector<TextBox> onLine;
        for (std::size_t k = std::max<std::size_t> (start, line.start); k < last && k < line.end; ++k)
        {
            // Characters without a place on this line are skipped. Those that have one also have a
            // run, so indexing runs by runOf is valid below.
            if (m.lineOf[k] != static_cast<int> (l))
                continue;
            const auto& run = m.runs[static_cast<std::size_t> (m.runOf[k])];
            float top = line.top, bottom = line.top + line.height;
            // fAscent is negative, so adding it to the baseline goes up to the top of the font's
            // box.
            if (heightStyle == RectHeightStyle::kTight)
                top = line.top + line.baseline + run.metrics.fAscent, bottom = line.top + line.baseline + run.metrics.fDescent;
            const auto direction = (run.level & 1) != 0 ? TextDirection::kRtl : TextDirection::kLtr;
            onLine.push_back ({ SkRect::MakeLTRB (m.left[k] + line.alignOffset, top, m.right[k] + line.alignOffset, bottom), direction });
        }
        // Reading order and order on screen differ in right-to-left runs. The merging below
        // compares a box's left edge with the right edge of the one before, so the boxes must go
        // from left to right.
        std::sort (onLine.begin(), onLine.end(), [] (const TextBox& a, const TextBox& b) { return a.rect.fLeft < b.rect.fLeft; });
        for (const auto& box : onLine)
        {
            // Boxes join when they have the same direction, overlap vertically and touch within
            // 0.01: 0 to 10 and 10 to 18 become 0 to 18. The requirement of overlap keeps boxes
            // apart when one merely ends at the height where the next begins.
            if (! boxes.empty() && boxes.back().direction == box.direction && std::abs (boxes.back().rect.fBottom - box.rect.fBottom) < 1e3f
                && std::abs (boxes.back().rect.fRight - box.rect.fLeft) < 0.01f && boxes.size() > 0
                && boxes.back().rect.fTop < box.rect.fBottom && box.rect.fTop < boxes.back().rect.fBottom)
            {
                auto& r = boxes.back().rect;
                r = SkRect::MakeLTRB (r.fLeft, std::min (r.fTop, box.rect.fTop), box.rect.fRight, std::max (r.fBottom, box.rect.fBottom));
            }
            else
                boxes.push_back (box);
        }
    }
    return boxes;
}

// Finds the line by dy, then the character by dx, and returns the caret position on the nearer
// side of that character. Before the first layout the result is position 0.
PositionWithAffinity Paragraph::getGlyphPositionAtCoordinate (SkScalar dx, SkScalar dy) const
{
    const auto& m = *impl;
    if (m.lines.empty())
        return {};
    std::size_t l = 0;
    // A point above the paragraph falls to the first line and one below it to the last.
    while (l + 1 < m.lines.size() && dy >= m.lines[l].top + m.lines[l].height)
        ++l;
    const auto& line = m.lines[l];
    const float x = dx - line.alignOffset;

    // The character under x, else the one nearest the side x lies on.
    long best = -1;
    float lowest = std::numeric_limits<float>::max(), highest = std::numeric_limits<float>::lowest();
    long leftmost = -1, rightmost = -1;
    for (std::size_t k = line.start; k < line.end; ++k)
    {
        if (m.lineOf[k] != static_cast<int> (l))
            continue;
        if (x >= m.left[k] && x < m.right[k])
            best = static_cast<long> (k);
        if (m.left[k] < lowest)
            lowest = m.left[k], leftmost = static_cast<long> (k);
        // At an equal right edge a character of zero width wins over the earlier one, so a click
        // past the end also lands behind characters that take no room.
        if (m.right[k] > highest || (m.right[k] == highest && m.right[k] == m.left[k]))
            highest = m.right[k], rightmost = static_cast<long> (k);
    }
    if (leftmost < 0)
        return { static_cast<std::int32_t> (line.start), Affinity::kDownstream };
    const auto rtl = [&] (long k) { return (m.runs[static_cast<std::size_t> (m.runOf[static_cast<std::size_t> (k)])].level & 1) != 0; };
    bool before = true; // the position before the character in reading order
    if (best < 0)
    {
        best = x < lowest ? leftmost : rightmost;
        // Left of the line means before a left-to-right character but after a right-to-left one,
        // whose reading starts on its right; right of the line is the mirror image.
        before = (x < lowest) != rtl (best);
    }
    else
    {
        const auto k = static_cast<std::size_t> (best);
        // For a left-to-right character k from 10 to 20, x = 12 gives position k and x = 17 gives
        // k + 1. In a right-to-left run the halves change places.
        const bool leftHalf = x < (m.left[k] + m.right[k]) / 2.0f;
        before = leftHalf != rtl (best);
    }
    if (before)
        return { static_cast<std::int32_t> (best), Affinity::kDownstream };
    // The upstream affinity ties the position to the character just hit. At a soft wrap k + 1 is
    // also the start of the next line, and this lets a caller keep the caret on the line that was
    // clicked.
    return { static_cast<std::int32_t> (best + 1), Affinity::kUpstream };
}

SkRange<std::size_t> Paragraph::getWordBoundary (unsigned offset) const
{
    const auto& m = *impl;
    const std::size_t n = m.count();
    if (n == 0)
        return { 0, 0 };
    // An offset at or past the end counts as the last character, so it gets the last word.
    const std::size_t at = std::min<std::size_t> (offset, n - 1);
    const auto words = boundaries (UBRK_WORD, m.decoded.characters);
    // Finds the first boundary after the character; the one before it starts the word. "ab cd" has
    // boundaries 0, 2, 3, 5, so offset 4 gives 3 to 5 and offset 2 gives 2 to 3, the space by
    // itself. The list begins with 0, so next - 1 exists.
    const auto next = std::upper_bound (words.begin(), words.end(), at);
    if (next == words.end())
        return { at, n };
    return { *(next - 1), *next };
}
} // namespace skia::textlayout
