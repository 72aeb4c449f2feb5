/*
 * Pins down the unit glyph lookup, the typographic quotes and the snapshot scale by exact
 * comparison. The two text helpers need no setup; the scale is asked of JUCE components, so its
 * test starts JUCE's GUI side first.
 */
#include "ui/render/NXFTextUtilities.h"

#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using juce::String;

String glyph (juce::juce_wchar codePoint)
{
    return String::charToString (codePoint);
}

TEST (NXFTextUtilitiesTest, UnitsMapToTheirGlyphInEachVariantAndOtherTextsStayAsTheyAre)
{
    struct Case
    {
        const char* unit;
        juce::juce_wchar variant0, variant1, variant2;
    };
    // The first seven units have a code of their own per variant; the last four keep one code, so
    // adding a fixed offset per variant would fail on them.
    const Case cases[] = {
        { "dB/Oct", 0xE800, 0xEB00, 0xEC00 }, { "kHz", 0xE801, 0xEB01, 0xEC01 }, { "Hz", 0xE802, 0xEB02, 0xEC02 },
        { "dB", 0xE803, 0xEB03, 0xEC03 },     { "%", 0xE804, 0xEB04, 0xEC04 },   { "s", 0xE805, 0xEB05, 0xEC05 },
        { "ms", 0xE806, 0xEB06, 0xEC06 },     { "BPM", 0xE808, 0xE808, 0xE808 }, { "x", 0xE809, 0xE809, 0xE809 },
        { "#", 0x266F, 0x266F, 0x266F },      { "b", 0x266D, 0x266D, 0x266D },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (juce::getUnitGlyph (c.unit, 0), glyph (c.variant0)) << c.unit;
        EXPECT_EQ (juce::getUnitGlyph (c.unit, 1), glyph (c.variant1)) << c.unit;
        EXPECT_EQ (juce::getUnitGlyph (c.unit, 2), glyph (c.variant2)) << c.unit;
        EXPECT_EQ (juce::getUnitGlyph (c.unit, 7), glyph (c.variant0)) << c.unit << ": unknown variants are variant 0";
        EXPECT_EQ (juce::getUnitGlyph (c.unit, -1), glyph (c.variant0)) << c.unit;
    }

    // The whole text must match, case included: one trailing space is enough to make "dB " a text
    // without a glyph.
    for (const char* unchanged : { "hz", "dB ", "", "Oct", "DB", "semitones" })
        for (int variant : { 0, 1, 2 })
            EXPECT_EQ (juce::getUnitGlyph (unchanged, variant), String (unchanged)) << '"' << unchanged << "\" variant " << variant;
}

TEST (NXFTextUtilitiesTest, TypographicQuotesSurroundTheTextAlsoWhenItIsEmpty)
{
    // The hex escape ends at W because that is no hex digit; a text starting with A to F would be
    // swallowed by it.
    EXPECT_EQ (juce::addTypographicQuotes ("Warm Pad"), String (juce::CharPointer_UTF8 ("\xe2\x80\x9cWarm Pad\xe2\x80\x9d")));
    EXPECT_EQ (juce::addTypographicQuotes ({}), String (juce::CharPointer_UTF8 ("\xe2\x80\x9c\xe2\x80\x9d")));
}

TEST (NXFTextUtilitiesTest, SnapshotScaleIsZeroWithoutAComponentOrANativeWindow)
{
    ensureJuceGui();
    EXPECT_EQ (juce::getSnapshotScale (nullptr), 0.0f);

    juce::Component parent, child;
    parent.setBounds (0, 0, 200, 100);
    child.setBounds (10, 10, 100, 50);
    parent.addAndMakeVisible (child);
    // Bounds and a visible parent do not suffice: neither component was put on the desktop, so no
    // native window exists.
    EXPECT_EQ (juce::getSnapshotScale (&child), 0.0f);
    EXPECT_EQ (juce::getSnapshotScale (&parent), 0.0f);
}
} // namespace
