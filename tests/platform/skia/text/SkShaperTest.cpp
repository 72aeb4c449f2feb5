/*
 * Runs text through SkShaper and checks the runs, glyphs, positions and clusters that come out.
 * shape() builds the bidi, language, script and font iterators, passes them to the shaper and
 * returns a Recorder, the run handler that copies each run and logs the order of the callbacks.
 * The tests then read the recorded runs for feature ranges, right-to-left text, visual order and
 * font fallback. The last test drives the script and bidi iterators directly. Run ends and
 * clusters are UTF-8 byte offsets, so a Hebrew or Arabic letter counts as two.
 */
#include "TextFixture.h"

#include "platform/skia/SkShaper.h"

#include <string>
#include <vector>

using namespace text_test;

namespace
{
/** Every run the shaper hands over, with its glyphs placed from x 0. */
struct Recorder final : SkShaper::RunHandler
{
    // One run as handed over. The three vectors run in parallel, one entry per glyph, while begin
    // and end are byte offsets into the whole text.
    struct Run
    {
        SkFont font;
        std::uint8_t level;
        std::size_t begin, end;
        std::vector<SkGlyphID> glyphs;
        std::vector<SkPoint> positions;
        std::vector<std::uint32_t> clusters;
        SkVector advance;
    };
    std::vector<Run> runs;
    std::vector<std::string> calls;
    // Where the next run starts on the line. beginLine resets it and commitRunBuffer moves it on,
    // so a position depends on the runs committed before it.
    SkPoint pen;

    void beginLine() override { calls.push_back ("begin"); pen = {}; }
    void runInfo (const RunInfo&) override { calls.push_back ("info"); }
    void commitRunInfo() override { calls.push_back ("commitInfo"); }
    Buffer runBuffer (const RunInfo& info) override
    {
        calls.push_back ("buffer");
        runs.push_back ({ info.fFont, info.fBidiLevel, info.utf8Range.begin(), info.utf8Range.end(), {}, {}, {}, info.fAdvance });
        auto& run = runs.back();
        // The vectors get their full size before their data pointers are handed out, since a later
        // resize could move the storage. The shaper must also write this run before asking for
        // another buffer, because growing the list of runs may relocate it.
        run.glyphs.resize (info.glyphCount);
        run.positions.resize (info.glyphCount);
        run.clusters.resize (info.glyphCount);
        // The null member means no separate glyph offsets are wanted. Passing the pen as the
        // origin makes the positions count from the start of the line, not of the run, so that
        // runs can be compared with each other.
        return { run.glyphs.data(), run.positions.data(), nullptr, run.clusters.data(), pen };
    }
    void commitRunBuffer (const RunInfo& info) override
    {
        calls.push_back ("commitBuffer");
        // The pen moves only once the run is committed, as runBuffer has already used the old
        // value for this run's origin.
        pen = pen + info.fAdvance;
    }
    void commitLine() override { calls.push_back ("commitLine"); }

    /** Each glyph's advance, from the next glyph's position (the run's end for the last). */
    std::vector<float> advances() const
    {
        std::vector<float> out;
        for (const auto& run : runs)
            for (std::size_t i = 0; i < run.positions.size(); ++i)
            {
                // The last glyph has no successor, so the run's end stands in, measured from its
                // first glyph. For a kerned "AV" at positions 0 and 5 with a run advance of 11,
                // this gives 5 and 6. A run without glyphs never gets here, so positions[0]
                // exists.
                const float next = i + 1 < run.positions.size() ? run.positions[i + 1].fX : run.positions[0].fX + run.advance.fX;
                out.push_back (next - run.positions[i].fX);
            }
        return out;
    }
};

/** Shapes as the product's single-line text does: all four iterators, fallback through the system. */
Recorder shape (const std::string& text, const SkFont& font, const std::vector<SkShaper::Feature>& features = {})
{
    Recorder recorder;
    auto bidi = SkShaper::MakeBiDiRunIterator (text.data(), text.size(), 0xFE);
    auto language = SkShaper::MakeStdLanguageRunIterator (text.data(), text.size());
    auto script = SkShaper::MakeScriptRunIterator (text.data(), text.size(), SkSetFourByteTag ('Z', 'y', 'y', 'y'));
    // The font iterator is given a pointer to the language iterator, so that one has to be made
    // first.
    auto fonts = SkShaper::MakeFontMgrRunIterator (text.data(), text.size(), font, SkFontMgr::RefDefault(), "Times",
                                                   SkFontStyle::Bold(), language.get());
    // This can't be an ASSERT, since those return without a value and work only in void functions.
    // The if below therefore keeps a null iterator from being dereferenced, and the caller gets an
    // empty Recorder.
    EXPECT_TRUE (bidi && language && script && fonts);
    if (bidi && language && script && fonts)
        SkShaper::Make()->shape (text.data(), text.size(), *fonts, *bidi, *script, *language, features.data(), features.size(), 5000.0f,
                                 &recorder);
    return recorder;
}

constexpr SkFourByteTag tnum = SkSetFourByteTag ('t', 'n', 'u', 'm');
constexpr SkFourByteTag kern = SkSetFourByteTag ('k', 'e', 'r', 'n');
constexpr SkFourByteTag ss01 = SkSetFourByteTag ('s', 's', '0', '1');
} // namespace

TEST (SkShaper, FeatureRangesChangeAdvances)
{
    const SkFont font (blockFont(), 10.0f);
    struct Case
    {
        const char* text;
        std::vector<SkShaper::Feature> features;
        std::vector<float> advances;
    };
    // A feature is a tag, a value and a byte range whose end is exclusive and may lie past the
    // text. With tnum on bytes 0 to 2, "1111" widens its first two digits from 3 to 6 and leaves
    // the rest. ss01 narrows 0 from 6 to 4 but keeps 1 at 3. Kerning is on by default and takes 1
    // off the A before V, and a value of 0 turns it off.
    const std::vector<Case> cases {
        { "0123", {}, { 6, 3, 6, 6 } },
        { "0123", { { tnum, 1, 0, 100 }, { kern, 1, 0, 1000 } }, { 6, 6, 6, 6 } },
        { "1111", { { tnum, 1, 0, 2 } }, { 6, 6, 3, 3 } },
        { "0101", { { ss01, 1, 0, 100 } }, { 4, 3, 4, 3 } },
        { "AV", {}, { 5, 6 } },
        { "AV", { { kern, 0, 0, 1000 } }, { 6, 6 } },
    };
    for (const auto& c : cases)
    {
        const auto shaped = shape (c.text, font, c.features);
        EXPECT_EQ (shaped.advances(), c.advances) << c.text;
    }
}

TEST (SkShaper, HandlerGetsEachStepInOrder)
{
    const auto shaped = shape ("AB", SkFont (blockFont(), 10.0f));
    EXPECT_EQ (shaped.calls, (std::vector<std::string> { "begin", "info", "commitInfo", "buffer", "commitBuffer", "commitLine" }));
    ASSERT_EQ (shaped.runs.size(), 1u);
    EXPECT_EQ (shaped.runs[0].clusters, (std::vector<std::uint32_t> { 0, 1 }));
    EXPECT_FLOAT_EQ (shaped.runs[0].advance.fX, 12.0f);

    // Empty text still opens and commits one line. Only the per-run calls drop out, so a handler
    // can't count on getting a run between beginLine and commitLine.
    const auto empty = shape ("", SkFont (blockFont(), 10.0f));
    EXPECT_EQ (empty.calls, (std::vector<std::string> { "begin", "commitInfo", "commitLine" }));
}

TEST (SkShaper, HebrewAndArabicAreShapedRightToLeft)
{
    const SkFont font (dejaVuSans(), 20.0f);
    // Hebrew: the letters' own glyphs, shown last letter first.
    const std::string shalom = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"; // ש ל ו ם
    auto shaped = shape (shalom, font);
    ASSERT_EQ (shaped.runs.size(), 1u);
    EXPECT_EQ (shaped.runs[0].level, 1);
    // Each letter takes two bytes, so the four start at 0, 2, 4 and 6. Glyphs are stored left to
    // right on screen, which puts the last letter, at byte 6, first.
    EXPECT_EQ (shaped.runs[0].clusters, (std::vector<std::uint32_t> { 6, 4, 2, 0 }));
    EXPECT_EQ (shaped.runs[0].glyphs[0], font.unicharToGlyph (0x05DD));
    EXPECT_EQ (shaped.runs[0].glyphs[3], font.unicharToGlyph (0x05E9));

    // Arabic: joined forms, not the letters' isolated glyphs, right to left.
    const std::string salam = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"; // س ل ا م
    shaped = shape (salam, font);
    ASSERT_EQ (shaped.runs.size(), 1u);
    EXPECT_EQ (shaped.runs[0].level, 1);
    const auto& clusters = shaped.runs[0].clusters;
    ASSERT_FALSE (clusters.empty());
    // Only the order is checked, not exact offsets, because lam and alef may join into one
    // ligature and leave fewer glyphs than letters. Read backwards, the clusters must not
    // decrease.
    EXPECT_TRUE (std::is_sorted (clusters.rbegin(), clusters.rend())) << "clusters run from the end of the text";
    EXPECT_EQ (clusters.back(), 0u);
    EXPECT_NE (shaped.runs[0].glyphs.back(), font.unicharToGlyph (0x0633)) << "the first letter takes its initial form";
    for (std::size_t i = 1; i < shaped.runs[0].positions.size(); ++i)
        EXPECT_GE (shaped.runs[0].positions[i].fX, shaped.runs[0].positions[i - 1].fX);
}

TEST (SkShaper, MixedDirectionsComeInVisualOrder)
{
    const SkFont font (dejaVuSans(), 20.0f);
    const std::string text = "abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D def"; // "abc " + 4 Hebrew letters + " def"
    const auto shaped = shape (text, font);
    // The space after the Hebrew word may form a run of its own (it takes the
    // Hebrew script but the left-to-right level).
    ASSERT_GE (shaped.runs.size(), 3u);
    EXPECT_EQ (shaped.runs[0].level, 0);
    EXPECT_EQ (shaped.runs[0].begin, 0u);
    EXPECT_EQ (shaped.runs[1].level, 1);
    // "abc " fills bytes 0 to 4 and the four Hebrew letters take two bytes each, so their run is 4
    // to 12. The space before the word stays with the Latin run.
    EXPECT_EQ (shaped.runs[1].begin, 4u);
    EXPECT_EQ (shaped.runs[1].end, 12u);
    EXPECT_EQ (shaped.runs.back().end, text.size());
    for (std::size_t r = 1; r < shaped.runs.size(); ++r)
    {
        EXPECT_EQ (shaped.runs[r].begin, shaped.runs[r - 1].end) << "logical order equals visual order here";
        EXPECT_LT (shaped.runs[r - 1].positions.back().fX, shaped.runs[r].positions.front().fX);
    }

    // Right-to-left paragraph: the Latin word that ends the text comes first.
    Recorder rtl;
    SkShaper::Make()->shape (text.data(), text.size(), font, false, 5000.0f, &rtl);
    ASSERT_GE (rtl.runs.size(), 3u);
    // " def" starts at byte 12, but its space may be split off, in which case the first run on
    // screen starts later than 12. "abc", at byte 0, ends up rightmost and so comes last.
    EXPECT_GE (rtl.runs[0].begin, 12u);
    EXPECT_EQ (rtl.runs.back().begin, 0u);
}

TEST (SkShaper, MissingCharactersFallBackToASystemFace)
{
    const SkFont font (blockFont(), 20.0f);
    const std::string text = "AB\xD7\xA9\xD7\x9C"; // A B ש ל: the block font has no Hebrew
    const auto shaped = shape (text, font);
    ASSERT_EQ (shaped.runs.size(), 2u);
    // Faces are compared by pointer, which relies on blockFont() returning the same object on each
    // call.
    EXPECT_EQ (shaped.runs[0].font.getTypeface(), blockFont().get());
    const auto* hebrew = shaped.runs[1].font.getTypeface();
    ASSERT_NE (hebrew, nullptr);
    EXPECT_NE (hebrew, blockFont().get());
    EXPECT_GT (hebrew->unicharToGlyph (0x05E9), 0);
    // These glyph ids belong to the fallback face, not to the block font, so they mean something
    // only together with the run's own font.
    for (auto glyph : shaped.runs[1].glyphs)
        EXPECT_NE (glyph, 0) << "drawn, not as a missing glyph";

    // A character no face has stays in the font, as its missing glyph.
    const auto nowhere = shape ("A\xF4\x8F\xBF\xBD", font); // A, U+10FFFD (private use)
    ASSERT_EQ (nowhere.runs.size(), 1u);
    EXPECT_EQ (nowhere.runs[0].font.getTypeface(), blockFont().get());
    EXPECT_EQ (nowhere.runs[0].glyphs.back(), 0);
}

TEST (SkShaper, IteratorsSplitTextIntoRuns)
{
    const std::string text = "ab \xD7\xA9\xD7\x9C 12";
    auto script = SkShaper::MakeScriptRunIterator (text.data(), text.size(), SkSetFourByteTag ('Z', 'y', 'y', 'y'));
    std::vector<std::pair<std::size_t, SkFourByteTag>> runs;
    while (! script->atEnd())
    {
        // consume() moves to the next run, and the end and script read afterwards describe that
        // run. It has to come first in each round.
        script->consume();
        runs.push_back ({ script->endOfCurrentRun(), script->currentScript() });
    }
    // Spaces and digits have no script of their own and join the run before them. "ab " ends at 3,
    // and the Hebrew letters (3 to 7) take " 12" along to the end at 10.
    const std::vector<std::pair<std::size_t, SkFourByteTag>> expected { { 3, SkSetFourByteTag ('L', 'a', 't', 'n') },
                                                                        { text.size(), SkSetFourByteTag ('H', 'e', 'b', 'r') } };
    EXPECT_EQ (runs, expected);

    // With no letter to settle the script, the run keeps the tag passed in as the fallback.
    auto common = SkShaper::MakeScriptRunIterator ("12 ", 3, SkSetFourByteTag ('Z', 'y', 'y', 'y'));
    common->consume();
    EXPECT_EQ (common->currentScript(), SkSetFourByteTag ('Z', 'y', 'y', 'y'));
    EXPECT_TRUE (common->atEnd());

    auto bidi = SkShaper::MakeBiDiRunIterator (text.data(), text.size(), 0xFE);
    ASSERT_NE (bidi, nullptr);
    bidi->consume();
    EXPECT_EQ (bidi->currentLevel(), 0);
    EXPECT_EQ (bidi->endOfCurrentRun(), 3u);
}
