/*
 * Turns typed keys into entry text and entry text into parameter values, and checks both halves
 * through tables of cases. The typing tests pass one caller-owned string through typeCharacter and
 * deleteLastCharacter, so each call depends on the text left by the one before. The value tests
 * hand finished text to the reading functions together with a context holding limits, tempo or
 * choices. Text that cannot be read gives an empty optional, which the tables keep distinct from a
 * real zero.
 */
#include "ui/controls/TypedEntry.h"

#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <unistd.h>
#include <string>

using namespace TypedEntry;

namespace
{
// Returns the text that survives after every key is offered in order; refused keys simply leave
// the string as it was. Each char is widened on its own, so the keys must be plain ASCII.
std::string typeAll (const std::string& keys, std::int32_t mode, bool tempoSynced = false)
{
    std::string entry;
    for (char c : keys)
        typeCharacter (entry, static_cast<char32_t> (c), mode, tempoSynced);
    return entry;
}

// Fields other than the limits keep their defaults; tests that need tempo or choices set them on
// the returned copy.
ValueContext range (float minimum, float maximum)
{
    ValueContext context;
    context.minimum = minimum;
    context.maximum = maximum;
    return context;
}

// The same table runs in the "C" locale and in a comma-decimal one.
struct ValueCase
{
    const char* entry;
    std::optional<double> expected; // empty: no value
};

// Notes read as frequencies with A4 at 440 Hz: "a#3" is note 58, so 440 * 2^((58 - 69) / 12) =
// 233.08. Case matters in the second letter's place: "Bb" is B flat (466.16) but "bb" gives B
// natural (493.88). A missing numerator counts as zero, a missing denominator gives no value.
const ValueCase plainCases[] = {
    { "2.5k", 2500.0 }, { "1.5K", 1500.0 }, { "440", 440.0 }, { "-3.25", -3.25 }, { ".5", 0.5 },
    { "-", std::nullopt }, { ".", std::nullopt }, { "k", std::nullopt }, { "-.k", std::nullopt },
    { "a#3", 233.0818807590 }, { "Bb", 466.1637615181 }, { "A4", 440.0 }, { "C-1", 8.1757989156 },
    { "G10", 25087.7079028320 }, { "C11", 261.6255653006 }, { "c", 261.6255653006 },
    { "B#10", std::nullopt }, { "Cb-1", std::nullopt }, { "bb", 493.8833012561 },
    { "3/4", 0.75 }, { "/4", 0.0 }, { "1/0", std::nullopt }, { "0/0", std::nullopt }, { "3/", std::nullopt },
    { "99999999999999999999999999999999999999999999", std::nullopt },
};

void checkPlainTable()
{
    // Limits this wide keep clamping out of the results. The long run of nines exceeds a float and
    // must give no value, not the upper limit.
    const ValueContext context = range (-1.0e30f, 1.0e30f);
    for (const auto& c : plainCases)
    {
        SCOPED_TRACE (c.entry);
        const auto value = valueForEntry (c.entry, context);
        // Stops at the first mismatch, so the dereference of c.expected below is reached only when
        // both optionals hold a value.
        ASSERT_EQ (value.has_value(), c.expected.has_value());
        if (value)
        {
            // The relative part allows for float rounding on large results, about 0.025 at
            // 25087.7; the absolute part keeps a usable tolerance when the expected value is 0.
            EXPECT_NEAR (*value, *c.expected, std::abs (*c.expected) * 1.0e-6 + 1.0e-6);
        }
    }
}
} // namespace

TEST (TypedEntryPatterns, EachModeTakesOnlyPrefixesOfWhatItParses)
{
    struct Case
    {
        std::int32_t mode;
        bool tempoSynced;
        const char* keys;
        const char* entry;
    };
    // A refused key is dropped and typing goes on from the kept text: "3/4/5" loses its second
    // slash and the 5 joins the 4, giving "3/45". In "1/4dT" the d already closes the entry, so T
    // is refused.
    const Case cases[] = {
        { number, false, "-12.5k", "-12.5k" },
        { number, false, "1.2.3", "1.23" },       // the second point is swallowed
        { number, false, "12kk", "12k" },
        { number, false, "1/4", "14" },           // no ratios unless tempo-synced
        { number, true, "1/4t", "1/4t" },
        { number, true, "1/4dT", "1/4d" },
        { number, true, "1.5/", "1.5" },
        { numberOrNote, false, "C#-1", "C#-1" },
        { numberOrNote, false, "bb4", "bb4" },
        { numberOrNote, false, "H4", "4" },    // a refused first key starts nothing
        { numberOrNote, false, "A4k", "A4" },
        { numberOrNote, false, "2.5k", "2.5k" },
        { ratio, false, "3/4/5", "3/45" },
        { ratio, false, "-3", "3" },
        { noEntry, false, "12", "" },
        { choiceNumber, false, "12", "" },        // digits of mode 2 are the control's
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.keys);
        EXPECT_EQ (typeAll (c.keys, c.mode, c.tempoSynced), c.entry);
    }
}

TEST (TypedEntryPatterns, RejectedCharactersAreSwallowedOnlyDuringAnEntry)
{
    std::string entry;
    EXPECT_FALSE (typeCharacter (entry, U'x', number, false).consumed);
    EXPECT_FALSE (typeCharacter (entry, U' ', number, false).consumed);
    EXPECT_FALSE (typeCharacter (entry, U'\u00e9', number, false).consumed);

    // From here the string is no longer empty, which alone changes the answer for the same x and
    // space that were passed on above.
    const auto taken = typeCharacter (entry, U'4', number, false);
    EXPECT_TRUE (taken.consumed && taken.textChanged);
    const auto swallowed = typeCharacter (entry, U'x', number, false);
    EXPECT_TRUE (swallowed.consumed);
    EXPECT_FALSE (swallowed.textChanged);
    EXPECT_TRUE (typeCharacter (entry, U' ', number, false).consumed);
    EXPECT_EQ (entry, "4");

    // Modes without a pattern pass every key on until something is typed.
    std::string none;
    EXPECT_FALSE (typeCharacter (none, U'5', noEntry, false).consumed);
}

TEST (TypedEntryPatterns, BackspaceDropsOneWholeCharacterInTextModes)
{
    std::string entry = "C#";
    EXPECT_TRUE (deleteLastCharacter (entry, numberOrNote));
    EXPECT_EQ (entry, "C");
    // Both UTF-8 bytes must go in one call; removing only the last would leave a broken lead byte
    // after the 1.
    entry = "1\xc3\xa9"; // a two-byte character at the end
    EXPECT_TRUE (deleteLastCharacter (entry, number));
    EXPECT_EQ (entry, "1");
    EXPECT_TRUE (deleteLastCharacter (entry, ratio));
    // The previous call emptied the string, so there is nothing left to delete and the result is
    // false.
    EXPECT_FALSE (deleteLastCharacter (entry, ratio));
    entry = "12";
    EXPECT_FALSE (deleteLastCharacter (entry, choiceNumber));
    EXPECT_FALSE (deleteLastCharacter (entry, noEntry));
    EXPECT_EQ (entry, "12");
}

TEST (TypedEntryValues, NumbersNotesAndRatiosInTheCLocale)
{
    checkPlainTable();
}

TEST (TypedEntryValues, TheSameTableUnderACommaDecimalLocale)
{
    CommaLocale locale;
    if (! locale.active)
        GTEST_SKIP() << "no locale with a decimal comma is installed or can be generated here";
    // In the "C" locale strtod stops at the comma and returns 0. Without this check the table
    // could pass without ever having met a comma locale.
    ASSERT_EQ (std::strtod ("0,5", nullptr), 0.5); // the process really reads commas now
    checkPlainTable();
}

TEST (TypedEntryValues, NoteNamesMapToMidiNotes)
{
    // The note is 12 * (octave + 1) + semitone: "G10" is 132 + 7 = 139. Results from 0 to 143 are
    // accepted, so "Cb-1" (-1) and "B#10" (144) give none. An octave outside -1 to 10 is read as
    // octave 4, hence "C11" is 60 and the E with the huge octave is 64.
    const std::map<std::string, std::optional<int>> notes = {
        { "a#3", 58 }, { "Bb", 70 }, { "G10", 139 }, { "C11", 60 }, { "C-1", 0 }, { "C#-1", 1 }, { "B10", 143 },
        { "B#10", std::nullopt }, { "Cb-1", std::nullopt }, { "C-2", 60 }, { "E99999999999999999999", 64 },
        { "bb", 71 }, { "H", std::nullopt },
    };
    for (const auto& [name, note] : notes)
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (noteForName (name), note);
    }
}

TEST (TypedEntryValues, TempoSyncedLengthsFollowTheHostTempo)
{
    struct Case
    {
        const char* entry;
        LengthUnit unit;
        std::optional<double> tempo;
        std::optional<double> expected;
    };
    // A ratio is a fraction of a whole note of four beats: 1/4 at 120 bpm is 0.25 * 4 * 60 / 120 =
    // 0.5 s. A t takes two thirds of that, a d one and a half times, and hertz is the reciprocal,
    // 2. A tempo of 0 counts as no tempo, and the suffix then has no effect. A number without a
    // slash is already in the unit.
    const Case cases[] = {
        { "1/4", LengthUnit::milliseconds, 120.0, 500.0 },
        { "1/4t", LengthUnit::milliseconds, 120.0, 1000.0 / 3.0 },
        { "1/4T", LengthUnit::milliseconds, 120.0, 1000.0 / 3.0 },
        { "1/4d", LengthUnit::milliseconds, 120.0, 750.0 },
        { "1/8", LengthUnit::seconds, 60.0, 0.5 },
        { "1/4", LengthUnit::hertz, 120.0, 2.0 },
        { "0/4", LengthUnit::hertz, 120.0, std::nullopt }, // no period, no rate
        { "1/0", LengthUnit::milliseconds, 120.0, std::nullopt },
        { "1/0", LengthUnit::hertz, 120.0, std::nullopt },
        { "1/4", LengthUnit::milliseconds, std::nullopt, 0.25 }, // no tempo: the plain ratio
        { "1/4t", LengthUnit::milliseconds, 0.0, 0.25 },
        { "250", LengthUnit::milliseconds, 120.0, 250.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.entry);
        ValueContext context = range (0.0f, 5000.0f);
        context.tempoSynced = true;
        context.lengthUnit = c.unit;
        context.hostTempoBpm = c.tempo;
        const auto value = valueForEntry (c.entry, context);
        ASSERT_EQ (value.has_value(), c.expected.has_value());
        if (value)
        {
            EXPECT_NEAR (*value, *c.expected, 1.0e-3);
        }
    }
    // A control that is not tempo-synced reads a ratio even with a tempo.
    ValueContext plain = range (0.0f, 5000.0f);
    // tempoSynced keeps its default here, so the tempo alone must not turn the ratio into a
    // length.
    plain.hostTempoBpm = 120.0;
    EXPECT_EQ (valueForEntry ("1/4", plain), 0.25f);
}

TEST (TypedEntryValues, ValuesAreLimitedToTheRangeAndMappedToChoices)
{
    ValueContext context = range (20.0f, 20000.0f);
    EXPECT_EQ (valueForEntry ("1000k", context), 20000.0f);
    EXPECT_EQ (valueForEntry ("-5", context), 20.0f);
    EXPECT_EQ (valueForEntry ("1e39", context), std::nullopt); // beyond what a float holds

    // With choiceValues set, the limits and the result are choice indices, while the typed number
    // is compared with the listed values. "7" is nearest to 8 and gives index 3; limiting it to 3
    // first would have given index 1. Ties go to the lower index: "3" lies midway between 2 and 4
    // and gives 1.
    ValueContext choices = range (0.0f, 3.0f);
    choices.choiceValues = { 1.0f, 2.0f, 4.0f, 8.0f };
    const std::map<std::string, float> expected = {
        { "0.5", 0.0f }, { "1", 0.0f }, { "3", 1.0f }, { "5", 2.0f }, { "6", 2.0f }, { "7", 3.0f }, { "100", 3.0f },
    };
    for (const auto& [entry, index] : expected)
    {
        SCOPED_TRACE (entry);
        EXPECT_EQ (valueForEntry (entry, choices), index);
    }

    // A value pattern that matches names its choice, before any reading.
    choices.valueRegexes = { "^[Oo]ff$", "(", "^2x?$", "^4$" };
    // The pattern's position is the choice index, so "4" gives 3 although the value 4 sits at
    // index 2. The malformed "(" matches nothing and does not stop the patterns after it.
    EXPECT_EQ (valueForEntry ("off", choices), 0.0f);
    EXPECT_EQ (valueForEntry ("2x", choices), 2.0f);
    EXPECT_EQ (valueForEntry ("4", choices), 3.0f);
}

TEST (TypedEntryChoices, ChoiceNumbersMoveToTheNearestAllowedChoice)
{
    ChoiceContext context;
    context.minimum = 0.0f;
    context.maximum = 9.0f;
    context.snap = [] (float x) { return std::round (x); };
    std::set<float> excluded;
    // Captures the set by reference, so each case can swap the exclusions without rebuilding the
    // context. The lookup compares floats exactly, which suits the whole numbers that snap
    // returns.
    context.isAllowed = [&] (float x) { return x >= 0.0f && x <= 9.0f && excluded.count (x) == 0; };

    struct Case
    {
        const char* entry;
        std::set<float> excluded;
        std::optional<float> expected;
    };
    const std::set<float> all = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    // Typed numbers count from 1 and choices from 0, so "3" aims at 2. "0" and "12" aim at -1 and
    // 11 and are limited to 0 and 9. If the target is excluded the search widens both ways: with 2
    // and 3 gone, 1 is one step off and wins over 4.
    const Case cases[] = {
        { "3", {}, 2.0f },
        { "0", {}, 0.0f },
        { "12", {}, 9.0f },
        { "3", { 2.0f }, 3.0f },                  // a tie goes up
        { "3", { 2.0f, 3.0f }, 1.0f },
        { "10", { 9.0f, 8.0f }, 7.0f },
        { "1", { 0.0f, 1.0f }, 2.0f },
        { "5", all, std::nullopt },
        { "999999999999999999999999999999999999999999", {}, std::nullopt }, // beyond a float: no number
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.entry);
        // Must come before the call below, since isAllowed reads this set.
        excluded = c.excluded;
        EXPECT_EQ (choiceForEntry (c.entry, context), c.expected);
    }
}

TEST (TypedEntryChoices, LongChoiceListsWaitForThePause)
{
    // A true flag takes its choice out of the count, and an empty flag list leaves all of them in.
    EXPECT_EQ (namableChoiceCount ({ false, false, true }, 3), 2u);
    EXPECT_EQ (namableChoiceCount ({}, 12), 12u);
    EXPECT_EQ (namableChoiceCount ({ true, true }, 2), 0u);
    EXPECT_EQ (namableChoiceCount ({}, 0), 0u);

    // With ten choices a typed "1" may still become "10", so digits are held; with nine, one digit
    // settles it. When the second argument is false, the third decides in these rows.
    EXPECT_TRUE (buffersChoiceDigits (10, true, false));
    EXPECT_FALSE (buffersChoiceDigits (9, true, true));
    EXPECT_TRUE (buffersChoiceDigits (0, false, true));
    EXPECT_FALSE (buffersChoiceDigits (0, false, false));
}
