/*
 * Checks the table that turns font ids into typefaces: which ids share a face, what an id outside
 * the table gets, and where the variable fonts sit on their weight, width and slant axes. It then
 * checks that a text style takes its face from that table and that extra axis values produce a
 * separate face. Axis values are read back from the finished face through one helper, so the tests
 * see what Skia will really draw with.
 */
#include "ui/render/NXFFonts.h"
#include "ui/render/NXFTextStyle.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
using juce::makeTypeface;

constexpr SkFourByteTag wght = SkSetFourByteTag ('w', 'g', 'h', 't');
constexpr SkFourByteTag wdth = SkSetFourByteTag ('w', 'd', 't', 'h');
constexpr SkFourByteTag slnt = SkSetFourByteTag ('s', 'l', 'n', 't');

/** The axis values of a face as FreeType reports them, by tag. */
std::map<SkFourByteTag, float> axesOf (const SkTypeface& face)
{
    SkFontArguments::VariationPosition::Coordinate coordinates[16];
    // Skia answers with the number of axes, or -1 on an error. The loop runs zero times for -1,
    // which leaves the map empty, and the second bound keeps it inside the 16 slots.
    const int count = face.getVariationDesignPosition (coordinates, 16);
    std::map<SkFourByteTag, float> axes;
    for (int i = 0; i < count && i < 16; ++i)
        axes[coordinates[i].axis] = coordinates[i].value;
    return axes;
}

TEST (NXFFontsTest, EveryFontIdHasItsFaceAndIdsThreeToFiveShareOne)
{
    std::set<const SkTypeface*> distinct;
    for (std::int32_t id = 0; id < juce::numFontIds; ++id)
    {
        const auto face = makeTypeface (id);
        ASSERT_NE (face, nullptr) << "font id " << id;
        EXPECT_EQ (makeTypeface (id), face) << "made once: font id " << id;
        distinct.insert (face.get());
    }
    // Ids 0 to 13 make 14 requests; 3, 4 and 5 give one pointer between them, so 14 - 2 = 12 faces
    // remain.
    EXPECT_EQ (distinct.size(), 12u);
    EXPECT_EQ (makeTypeface (3), makeTypeface (4));
    EXPECT_EQ (makeTypeface (3), makeTypeface (5));

    // The embedded faces are the product's own files.
    EXPECT_EQ (makeTypeface (4)->getFamilyName(), SkString ("Twk Numbers"));
    EXPECT_EQ (makeTypeface (12)->getFamilyName(), SkString ("MutatorMathTest"));
    // Glyph 0 is the font's missing-glyph entry, so any other number proves that the face maps
    // this code point.
    EXPECT_NE (makeTypeface (6)->unicharToGlyph (0xE000), 0);
    EXPECT_NE (makeTypeface (3)->unicharToGlyph (0xE907), 0);
}

TEST (NXFFontsTest, IdsOutsideTheTableGetIdZerosFaceAndFamily)
{
    for (const std::int32_t id : { 14, 20, -1, 1000, std::numeric_limits<std::int32_t>::min() })
    {
        // Compared by pointer: an unknown id must reuse the very face of id 0, not build an equal
        // one.
        EXPECT_EQ (makeTypeface (id), makeTypeface (0)) << id;
        EXPECT_STREQ (juce::fontFamilyName (id), "NXFTextRegular") << id;
    }
    EXPECT_STREQ (juce::fontFamilyName (5), "NXFNumbersNarrow");
    EXPECT_STREQ (juce::fontFamilyName (13), "NXFTextVariable");
}

TEST (NXFFontsTest, VariableIdsSitAtTheirWeightWidthAndSlant)
{
    struct Instance
    {
        std::int32_t id;
        float weight, width, slant;
    };
    for (const auto& c : { Instance { 0, 600, 90, 0 }, Instance { 1, 500, 90, -10 }, Instance { 2, 800, 100, 0 },
                           Instance { 7, 800, 60, 0 }, Instance { 8, 800, 50, 0 }, Instance { 9, 500, 50, -10 },
                           Instance { 10, 550, 80, 0 }, Instance { 11, 700, 50, 0 } })
    {
        const auto axes = axesOf (*makeTypeface (c.id));
        // Checked before the reads below because map::at throws for an axis that the face does not
        // report.
        ASSERT_TRUE (axes.count (wght) && axes.count (wdth) && axes.count (slnt)) << "font id " << c.id;
        EXPECT_FLOAT_EQ (axes.at (wght), c.weight) << "font id " << c.id;
        EXPECT_FLOAT_EQ (axes.at (wdth), c.width) << "font id " << c.id;
        EXPECT_FLOAT_EQ (axes.at (slnt), c.slant) << "font id " << c.id;
    }

    // Id 13 is the second file as it is: at its default instance.
    const auto& variable = *makeTypeface (13);
    SkTypeface::Axis ranges[16];
    const int count = variable.getVariationDesignParameters (ranges, 16);
    const auto axes = axesOf (variable);
    // Each axis is compared with the default that the font itself declares, so no numbers need to
    // be kept here.
    for (int i = 0; i < count && i < 16; ++i)
        EXPECT_FLOAT_EQ (axes.at (ranges[i].tag), ranges[i].def);
}

TEST (NXFFontsTest, TextStylesCarryTheirFontAndExtraAxesReplaceOnlyTheirOwn)
{
    const juce::NXFTextStyle style (2, 0xFF102030u, 2, 0xFF405060u, 3, 17.0f);
    EXPECT_EQ (style.fontId, 2);
    EXPECT_EQ (style.colour, 0xFF102030u);
    EXPECT_EQ (style.alignment, 2);
    EXPECT_EQ (style.outlineColour, 0xFF405060u);
    EXPECT_EQ (style.outlineWidth, 3);
    EXPECT_FLOAT_EQ (style.size, 17.0f);
    EXPECT_EQ (style.font.refTypeface(), makeTypeface (2));
    EXPECT_FLOAT_EQ (style.font.getSize(), 17.0f);
    EXPECT_EQ (style.font.getEdging(), SkFont::Edging::kSubpixelAntiAlias);
    EXPECT_EQ (style.font.getHinting(), SkFontHinting::kNone);
    EXPECT_TRUE (style.font.isSubpixel());

    // Only the weight is given. The width must stay at id 0's 90, not drop back to the file's
    // default, and the changed axis needs a face of its own because the one from the table is
    // shared.
    const juce::NXFTextStyle lighter (0, 0xFF000000u, 0, 0xFF111111u, 0, 12.0f, { { wght, 300.0f } });
    ASSERT_NE (lighter.font.getTypeface(), nullptr);
    EXPECT_NE (lighter.font.refTypeface(), makeTypeface (0));
    const auto axes = axesOf (*lighter.font.getTypeface());
    EXPECT_FLOAT_EQ (axes.at (wght), 300.0f);
    EXPECT_FLOAT_EQ (axes.at (wdth), 90.0f);
    EXPECT_EQ (axesOf (*makeTypeface (0)).at (wght), 600.0f) << "the shared face is left alone";

    // A fresh style, as a fresh text run holds it.
    const juce::NXFTextStyle fresh;
    EXPECT_EQ (fresh.fontId, 0);
    EXPECT_EQ (fresh.colour, 0xFF111111u);
    EXPECT_EQ (fresh.alignment, 1);
    EXPECT_EQ (fresh.outlineColour, 0xFF111111u);
    EXPECT_EQ (fresh.outlineWidth, 0);
    EXPECT_FLOAT_EQ (fresh.size, 24.0f);
}
} // namespace
