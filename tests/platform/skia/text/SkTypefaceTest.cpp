/*
 * Checks how typefaces are made and found: clones with other variation axis values, faces loaded
 * from memory or a file, and matches from the font manager. Axis tests set values through at() and
 * read them back with axisValues(), then confirm that outlines and advances really change. Loading
 * tests start from the block font's bytes and go on to missing, empty, garbage, truncated and pipe
 * inputs, where failure is a null face. The last test separates strict family matching, which may
 * return null, from lookups that substitute another face.
 */
#include "TextFixture.h"

#include "platform/skia/SkData.h"
#include "platform/skia/SkPath.h"
#include "tests/support/WatchedPipe.h"

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

using namespace text_test;

namespace
{
// Reads a face's current axis settings into a map by tag. The returned count is checked against
// the 8 slots as well, since it could exceed the room given, and a zero or negative count yields
// an empty map.
std::map<SkFourByteTag, float> axisValues (const SkTypeface& face)
{
    std::vector<SkFontArguments::VariationPosition::Coordinate> coordinates (8);
    const int count = face.getVariationDesignPosition (coordinates.data(), static_cast<int> (coordinates.size()));
    std::map<SkFourByteTag, float> values;
    for (int i = 0; i < count && i < 8; ++i)
        values[coordinates[static_cast<std::size_t> (i)].axis] = coordinates[static_cast<std::size_t> (i)].value;
    return values;
}

// Reads a whole file in binary mode. A file that can't be opened gives an empty vector and no
// error, so callers have to check for that.
std::vector<char> fileBytes (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}
} // namespace

TEST (SkTypeface, CloneAppliesTheAxisValuesAsFreeTypeReadsThemBack)
{
    const auto base = variableFont();
    ASSERT_NE (base, nullptr) << variableFontPath();
    auto values = axisValues (*base);
    // Checked with count() first, because operator[] on a missing axis would insert 0 and hide
    // that the axis isn't there.
    ASSERT_TRUE (values.count (wght) && values.count (wdth) && values.count (slnt));
    EXPECT_FLOAT_EQ (values[wght], 400.0f);

    const auto bold = at (base, { { wght, 800.0f }, { wdth, 60.0f }, { slnt, -10.0f } });
    ASSERT_NE (bold, nullptr);
    values = axisValues (*bold);
    EXPECT_FLOAT_EQ (values[wght], 800.0f);
    EXPECT_FLOAT_EQ (values[wdth], 60.0f);
    EXPECT_FLOAT_EQ (values[slnt], -10.0f);
    EXPECT_NE (bold->uniqueID(), base->uniqueID());

    // A clone of the clone changes only the axes it names; values outside an
    // axis's range are clamped and unknown axes ignored.
    const auto wider = at (bold, { { wdth, 1000.0f }, { SkSetFourByteTag ('x', 'x', 'x', 'x'), 5.0f } });
    values = axisValues (*wider);
    EXPECT_FLOAT_EQ (values[wght], 800.0f);
    EXPECT_FLOAT_EQ (values[wdth], 151.0f);
    EXPECT_FLOAT_EQ (values[slnt], -10.0f);
    EXPECT_FLOAT_EQ (axisValues (*base)[wght], 400.0f) << "the original is unchanged";
}

TEST (SkTypeface, AxisValuesChangeTheOutlinesAndAdvances)
{
    const auto regular = at (variableFont(), { { wght, 400.0f }, { wdth, 100.0f } });
    const auto heavyNarrow = at (variableFont(), { { wght, 900.0f }, { wdth, 50.0f } });
    const auto slanted = at (variableFont(), { { slnt, -10.0f } });
    ASSERT_TRUE (regular && heavyNarrow && slanted);

    const SkFont a (regular, 100.0f), b (heavyNarrow, 100.0f), c (slanted, 100.0f);
    EXPECT_LT (advanceOf (b, "HHHH"), advanceOf (a, "HHHH")) << "narrower width";

    SkPath upright, leaning;
    ASSERT_TRUE (a.getPath (a.unicharToGlyph ('l'), &upright));
    ASSERT_TRUE (c.getPath (c.unicharToGlyph ('l'), &leaning));
    // A slanted stem leans right: its top reaches further right than upright.
    EXPECT_GT (leaning.getBounds().width(), upright.getBounds().width() + 5.0f);
}

TEST (SkTypeface, FromDataAndFromFileAgreeAndBadInputGivesNull)
{
    const auto bytes = fileBytes (blockFontPath());
    ASSERT_FALSE (bytes.empty());
    const auto fromData = SkTypeface::MakeFromData (SkData::MakeWithCopy (bytes.data(), bytes.size()));
    ASSERT_NE (fromData, nullptr);
    EXPECT_EQ (fromData->countGlyphs(), blockFont()->countGlyphs());
    EXPECT_STREQ (fromData->getFamilyName().c_str(), "Lumenfold Test Blocks");
    EXPECT_EQ (fromData->getUnitsPerEm(), 1000);

    EXPECT_EQ (SkTypeface::MakeFromFile ("/nonexistent/font.ttf"), nullptr);
    {
        // A named pipe where a font file should be is not waited on.
        char folder[] = "/tmp/lumenfold-font-pipe-XXXXXX";
        // mkdtemp replaces the X's in place with a unique suffix, so folder has to be a writable
        // array, and it holds the real path only after this call.
        ASSERT_NE (::mkdtemp (folder), nullptr);
        const std::string pipePath = std::string (folder) + "/font.ttf";
        {
            // The inner scope ends the pipe's lifetime before the clean-up. The file is then
            // removed before its folder, as rmdir works only on an empty one.
            const WatchedPipe pipe (pipePath);
            // Opening a pipe for reading normally blocks until somebody opens the other end for
            // writing, so a loader that simply opened the path would hang here.
            EXPECT_EQ (SkTypeface::MakeFromFile (pipePath.c_str()), nullptr);
            EXPECT_FALSE (pipe.watchdogOpened()) << "the font was waited on";
        }
        ::unlink (pipePath.c_str());
        ::rmdir (folder);
    }
    EXPECT_EQ (SkTypeface::MakeFromData (nullptr), nullptr);
    EXPECT_EQ (SkTypeface::MakeFromData (SkData::MakeEmpty()), nullptr);
    const char garbage[] = "this is not a font at all, only some text";
    EXPECT_EQ (SkTypeface::MakeFromData (SkData::MakeWithCopy (garbage, sizeof garbage)), nullptr);
    // The bytes are the same ones that loaded above, so the null can only come from the face index
    // of 3.
    EXPECT_EQ (SkTypeface::MakeFromData (SkData::MakeWithCopy (bytes.data(), bytes.size()), 3), nullptr) << "no such face";

    // A font cut short either fails to load or loads and draws what it can.
    for (std::size_t length : { std::size_t { 12 }, bytes.size() / 3, bytes.size() - 1 })
        if (auto cut = SkTypeface::MakeFromData (SkData::MakeWithCopy (bytes.data(), length)))
        {
            SkFont font (cut, 20.0f);
            SkPath path;
            // The result is left unchecked, since the outline may lie in the part cut off. What
            // counts is that drawing and measuring a damaged face come back, with no negative
            // advance.
            font.getPath (font.unicharToGlyph ('H'), &path);
            EXPECT_GE (advanceOf (font, "H1"), 0.0f);
        }
}

TEST (SkTypeface, DefaultTypefaceAndFontManagerMatching)
{
    const auto fallback = SkTypeface::MakeDefault();
    ASSERT_NE (fallback, nullptr);
    EXPECT_GT (fallback->unicharToGlyph ('a'), 0);

    const auto manager = SkFontMgr::RefDefault();
    EXPECT_EQ (manager->matchFamilyStyle ("No Such Family Anywhere", SkFontStyle()), nullptr);
    ASSERT_NE (dejaVuSans(), nullptr);
    EXPECT_STREQ (dejaVuSans()->getFamilyName().c_str(), "DejaVu Sans");
    // Comparing the two smart pointers compares addresses, so this asks for the very same face
    // object, not just an equal one.
    EXPECT_EQ (manager->matchFamilyStyle ("DejaVu Sans", SkFontStyle()), dejaVuSans()) << "each file is opened once";
    // Unlike matchFamilyStyle, which returned null for this name above, the legacy call
    // substitutes another face.
    EXPECT_NE (manager->legacyMakeTypeface ("No Such Family Anywhere", SkFontStyle()), nullptr);

    const auto bold = manager->matchFamilyStyle ("DejaVu Sans", SkFontStyle::Bold());
    ASSERT_NE (bold, nullptr);
    EXPECT_GE (bold->fontStyle().weight(), 700);

    // Hebrew falls back to a face that has it, whatever family is asked for.
    const auto hebrew = manager->matchFamilyStyleCharacter ("Lumenfold Test Blocks", SkFontStyle(), nullptr, 0, 0x05D0);
    ASSERT_NE (hebrew, nullptr);
    EXPECT_GT (hebrew->unicharToGlyph (0x05D0), 0);
    // U+10FFFF is a Unicode noncharacter, so no face should map it. The character lookup then
    // gives null and not a face that would draw a missing glyph.
    EXPECT_EQ (manager->matchFamilyStyleCharacter (nullptr, SkFontStyle(), nullptr, 0, 0x10FFFF), nullptr);
}
