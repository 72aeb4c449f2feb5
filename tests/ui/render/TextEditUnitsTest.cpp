/*
 * Checks the text helpers for editing: splitting text into whole characters, stepping between
 * their boundaries, recognising and trimming white space, and repairing bytes that are not UTF-8.
 * Boundaries are code point indices that begin with 0 and end with the text's length, and the
 * stepping functions work on such a list. Expected and input texts are mostly written as UTF-32
 * and converted, so that one array element is one code point.
 */
#include "ui/render/TextEditUnits.h"

#include <gtest/gtest.h>

#include <unicode/uchar.h>

#include <cstring>
#include <vector>

namespace
{
using namespace juce;
using namespace juce::TextEditUnits;

String fromUtf32 (const std::u32string& s)
{
    String out;
    for (auto c : s)
        out += String::charToString (static_cast<juce_wchar> (c));
    return out;
}

TEST (TextEditUnitsTest, CharactersOfSeveralCodePointsHaveNoBoundaryInside)
{
    struct Case
    {
        const char* what;
        std::u32string text;
        std::vector<int> boundaries;
    };
    // Positions count code points, not bytes: the thumb and its skin tone fill 1 and 2, so the
    // next boundary after 1 is 3. A combining mark with no base before it still forms a character
    // of its own.
    const Case cases[] = {
        { "empty", U"", { 0 } },
        { "plain letters", U"abc", { 0, 1, 2, 3 } },
        { "emoji with a skin tone", U"a\U0001F44D\U0001F3FDb", { 0, 1, 3, 4 } },
        { "combining acute", U"e\u0301x", { 0, 2, 3 } },
        { "two combining marks", U"a\u0323\u0302", { 0, 3 } },
        { "flags from regional indicators", U"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", { 0, 2, 4 } },
        { "family joined by ZWJ", U"\U0001F468\u200D\U0001F469\u200D\U0001F467!", { 0, 5, 6 } },
        { "Hangul jamo syllable", U"\u1100\u1161\u11A8", { 0, 3 } },
        { "CR LF", U"a\r\nb", { 0, 1, 3, 4 } },
        { "lone combining mark at the start", U"\u0301b", { 0, 1, 2 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (graphemeBoundaries (fromUtf32 (c.text)), c.boundaries) << c.what;
}

TEST (TextEditUnitsTest, SteppingSnapsToWholeCharacters)
{
    const std::vector<int> b { 0, 1, 3, 4 }; // a, a two-code-point emoji, b
    // Index 2 lies inside the emoji and snaps to 1 or 3. Indices outside the list are limited to
    // its ends, as 9 gives 4 and -2 gives 0.
    EXPECT_EQ (boundaryAtOrBefore (b, 2), 1);
    EXPECT_EQ (boundaryAtOrAfter (b, 2), 3);
    EXPECT_EQ (boundaryAtOrBefore (b, 3), 3);
    EXPECT_EQ (boundaryAtOrAfter (b, 9), 4);
    EXPECT_EQ (boundaryAtOrBefore (b, -2), 0);
    EXPECT_EQ (nextBoundary (b, 1), 3);
    EXPECT_EQ (nextBoundary (b, 4), 4);
    EXPECT_EQ (previousBoundary (b, 3), 1);
    EXPECT_EQ (previousBoundary (b, 0), 0);
}

TEST (TextEditUnitsTest, WhiteSpaceIsUnicodesWhiteSpaceProperty)
{
    // ICU is the reference for every code point. ASSERT stops at the first difference, where
    // EXPECT could print over a million.
    for (UChar32 c = 0; c <= 0x10FFFF; ++c)
        ASSERT_EQ (isUnicodeWhiteSpace (static_cast<juce_wchar> (c)), static_cast<bool> (u_isUWhiteSpace (c))) << "U+" << std::hex << c;
}

TEST (TextEditUnitsTest, BytesThatAreNotUtf8BecomeReplacementCharacters)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::u32string out;
    };
    // Each byte that cannot be decoded becomes one U+FFFD, so the cut sequence e2 82 gives two.
    // The literal after the byte 80 is split because c and d are hex digits and would join the
    // escape.
    const Case cases[] = {
        { "well-formed text stays", "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x91\x8d", U"a\u00E9\u20AC\U0001F44D" },
        { "stray continuation byte", "ab\x80" "cd", U"ab\uFFFDcd" },
        { "cut sequence at the end", "ab\xe2\x82", U"ab\uFFFD\uFFFD" },
        { "overlong slash", "\xc0\xaf", U"\uFFFD\uFFFD" },
        { "overlong three bytes", "\xe0\x80\xaf", U"\uFFFD\uFFFD\uFFFD" },
        { "surrogate", "\xed\xa0\x80z", U"\uFFFD\uFFFD\uFFFDz" },
        { "above U+10FFFF", "\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD" },
        { "lead byte never used", "\xff!", U"\uFFFD!" },
    };
    for (const auto& c : cases)
    {
        const auto text = String::fromUTF8 (c.bytes.data(), static_cast<int> (c.bytes.size()));
        const auto repaired = replaceInvalidUtf8 (text);
        EXPECT_EQ (repaired, fromUtf32 (c.out)) << c.what;
        EXPECT_TRUE (CharPointer_UTF8::isValidString (repaired.toRawUTF8(), static_cast<int> (std::strlen (repaired.toRawUTF8())))) << c.what;
    }
}

TEST (TextEditUnitsTest, TrimmingRemovesOnlyTheOuterWhiteSpace)
{
    struct Case
    {
        std::u32string in, out;
    };
    const Case cases[] = {
        { U"  word\n", U"word" },
        { U"\u00A0\u3000word\u2003\u0085", U"word" },
        { U"two\nwords", U"two\nwords" },
        { U"\t\u2028 \u202F", U"" },
        { U"", U"" },
        // Above 255 only real spaces go: letters and symbols there stay.
        { U"\u0100x\u01FF", U"\u0100x\u01FF" },
        { U"\u00E9\u00FF", U"\u00E9\u00FF" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (trimUnicodeWhiteSpace (fromUtf32 (c.in)), fromUtf32 (c.out)) << fromUtf32 (c.in).toStdString();
}
} // namespace
