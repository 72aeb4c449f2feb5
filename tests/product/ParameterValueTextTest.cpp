/*
 * Tests the conversion between parameter values and text in both directions. One shared list of
 * cases checks the host texts and is then run again through format() for other languages, so a new
 * case there is covered twice. Further tests look at the limits: near misses of special values,
 * fractional label indices, numbers outside the range and unreadable input. Formatting with a bad
 * index or label value throws, whereas parse() returns an empty optional for text it cannot use
 * and throws only for a bad index.
 */
#include "product/ParameterValueText.h"

#include "product/ParameterIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using namespace TWK0047Param;
namespace text = ParameterValueText;

// The plain value is in the parameter's own unit, not scaled to 0 to 1: 150 means 150 Hz, and a
// choice is given by its number.
struct TextCase
{
    std::uint32_t index;
    float plain;
    const char* expected;
};

// The host's texts for each kind of parameter of the product.
const std::vector<TextCase> hostTextCases = {
    { power, 1, "On" }, { power, 0, "Off" }, { midSolo, 1, "On" },
    { stereoWidthMode, 3, "Shuffler B" }, { stereoWidthMode, 5, "M/S Blend" }, { inputMode, 1, "Mid | Side" },
    { flip, 1, "Right | Left" }, { midTiltLoudnessMode, 2, "Treble" }, { sideTiltLoudnessMode, 0, "Auto" },
    { midGain, -96, "-Inf" }, { midGain, -3.5f, "-3.5 dB" }, { midGain, 0, "0.0 dB" }, { sideGain, 12, "12.0 dB" },
    { midTiltGain, 1.5f, "1.5 dB" }, { sideTiltGain, -12, "-12.0 dB" },
    { inputGain, 1.5f, "+1.5" }, { inputGain, 0, "0.0" }, { inputGain, -2, "-2.0" }, { outputGain, -3, "-3.0" },
    { outputGain, -30, "-30.0" }, { outputGain, 30, "+30.0" },
    { stereoWidth, 100, "100 %" }, { monoBelowStrength, 0, "0 %" }, { monoBelowBassMakeup, 200, "200 %" },
    { monoBelowFreq, 4, "Off" }, { monoBelowFreq, 150, "150 Hz" }, { monoBelowFreq, 999, "999 Hz" },
    { monoBelowFreq, 1230, "1.23 kHz" }, { monoBelowFreq, 9990, "9.99 kHz" }, { monoBelowFreq, 12300, "12.3 kHz" },
    { monoBelowFreq, 24000, "Mono" },
    { midTiltRangeLow, 1500, "1.50 kHz" }, { midTiltRangeLow, 250, "250 Hz" }, { sideTiltRangeHigh, 20000, "20.0 kHz" },
    { midPan, 50, "50 %" }, { midPan, 5.6f, "5.6 %" }, { midPan, 5, "5.0 %" }, { midPan, -9.9f, "-9.9 %" },
    { midPan, 10, "10 %" }, { midPan, 0, "0 %" }, { sidePan, -100, "-100 %" }, { midPan, -0.0f, "0 %" },
    { outputGain, -0.0f, "0.0" },
};

// The cases sit on both sides of each switch in format. Frequencies from 1000 turn to kHz with
// three significant digits, so 1230 gives "1.23 kHz" and 12300 gives "12.3 kHz". Pans show one
// decimal below 10 in size but none at 0 or from 10 up. Trims get a plus sign only above zero, and
// negative zero must not print a minus.
TEST (ParameterValueText, HostTextsForEachKindOfParameter)
{
    for (const TextCase& c : hostTextCases)
        EXPECT_EQ (text::hostText (c.index, c.plain), c.expected) << "index " << c.index << ", " << c.plain;
}

TEST (ParameterValueText, SpecialValuesMatchWithinOneHundredth)
{
    // -96.005 lies 0.005 from the special value and so still reads as "-Inf". The unit has to be
    // empty then, or a caller joining the two would show "-Inf dB".
    const text::Formatted inf = text::format (midGain, -96.005f, false, 0, true);
    EXPECT_EQ (inf.text, "-Inf");
    EXPECT_TRUE (inf.isSpecialValue);
    EXPECT_EQ (text::unit (midGain, -96.005f, true), "");

    // -95.98 is 0.02 away, outside the tolerance, so it is printed as a number. Rounding to one
    // decimal makes that "-96.0", with its unit kept.
    const text::Formatted near = text::format (midGain, -95.98f, false, 0, true);
    EXPECT_EQ (near.text, "-96.0");
    EXPECT_FALSE (near.isSpecialValue);
    EXPECT_EQ (text::unit (midGain, -95.98f, true), "dB");

    // A value label such as "On" is not reported as a special value.
    EXPECT_FALSE (text::format (power, 1, false, 0, true).isSpecialValue);
    EXPECT_EQ (text::unit (monoBelowFreq, 1000, true), "kHz");
    EXPECT_EQ (text::unit (monoBelowFreq, 999, true), "Hz");
}

TEST (ParameterValueText, LabelsArePickedByTruncationAndOtherValuesThrow)
{
    // Cutting off the fraction moves towards zero, so 0.9 and -0.5 both select entry 0, and 5.99
    // selects entry 5.
    EXPECT_EQ (text::format (power, 0.9f, false, 0, true).text, "Off");
    EXPECT_EQ (text::format (power, -0.5f, false, 0, true).text, "Off");
    EXPECT_EQ (text::format (stereoWidthMode, 5.99f, false, 0, true).text, "M/S Blend");
    // -1 and 2 are the nearest whole numbers outside the two labels. The huge values, infinity and
    // NaN have no int to be cut down to, and casting them directly would be undefined, yet they
    // must end in the same exception.
    for (float outside : { -1.0f, 2.0f, 1.0e30f, -1.0e30f, std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN() })
        EXPECT_THROW (text::format (power, outside, false, 0, true), std::out_of_range) << outside;
}

TEST (ParameterValueText, IndexAboveTheTableThrows)
{
    // 33 is the first index past the table. All three entry points must reject it.
    EXPECT_THROW (text::format (33, 0, false, 0, true), std::out_of_range);
    EXPECT_THROW (text::unit (33, 0, true), std::out_of_range);
    EXPECT_THROW (text::parse (33, "1"), std::out_of_range);
}

TEST (ParameterValueText, EveryLanguageGivesTheSameTextsInThisProduct)
{
    EXPECT_STREQ (text::languageCode (0), "en");
    EXPECT_STREQ (text::languageCode (8), "zh-Hans");
    EXPECT_STREQ (text::languageCode (12), "none");
    // A language number outside the list gives an empty code and does not throw.
    EXPECT_STREQ (text::languageCode (13), "");
    EXPECT_STREQ (text::languageCode (-1), "");
    // Mixes listed languages with 40 and -3, which lie outside the list, and compares each text
    // with that of language 0.
    for (int language : { 1, 5, 12, 40, -3 })
        for (const TextCase& c : hostTextCases)
            EXPECT_EQ (text::format (c.index, c.plain, false, language, true).text,
                       text::format (c.index, c.plain, false, 0, true).text) << language << " " << c.index;
}

TEST (ParameterValueText, NonFiniteNumbersPrintAsPrintfDoes)
{
    // These parameters print a number and have no labels, so infinity is passed through as text
    // where a switch would throw.
    EXPECT_EQ (text::format (midTiltGain, std::numeric_limits<float>::infinity(), false, 0, true).text, "inf");
    EXPECT_EQ (text::format (inputGain, -std::numeric_limits<float>::infinity(), false, 0, true).text, "-inf");
    // This is the exact decimal value of the float nearest to 1e30. It also shows that format()
    // does not limit a value to the parameter's range, unlike parse().
    EXPECT_EQ (text::format (stereoWidth, 1.0e30f, false, 0, true).text, "1000000015047466219876688855040");
}

struct ParseCase
{
    std::uint32_t index;
    const char* text;
    float expected;
};

TEST (ParameterValueText, ReadsBackWordsNumbersAndKilohertz)
{
    // Words match regardless of case, surrounding spaces and brackets are accepted, and a unit may
    // be missing. A "k" multiplies a frequency by 1000, so "2k" gives 2000. Numbers beyond the
    // range are limited to it, so "500 %" gives 200.
    const std::vector<ParseCase> cases = {
        { monoBelowFreq, "1.23 kHz", 1230 }, { monoBelowFreq, "1.23kHz", 1230 }, { monoBelowFreq, "12.3 KHZ", 12300 },
        { monoBelowFreq, "2k", 2000 }, { monoBelowFreq, "150 Hz", 150 }, { monoBelowFreq, "1e3", 1000 },
        { monoBelowFreq, "Off", 4 }, { monoBelowFreq, "mono", 24000 }, { midTiltRangeHigh, " 20.0 kHz ", 20000 },
        { midGain, "-Inf", -96 }, { sideGain, "-3.5 dB", -3.5f }, { inputGain, "+1.5", 1.5f }, { outputGain, "-2.0", -2 },
        { power, "On", 1 }, { power, "off", 0 }, { power, "1", 1 }, { stereoWidthMode, "Shuffler B", 3 },
        { stereoWidthMode, "(Natural)", 1 }, { inputMode, "Mid | Side", 1 }, { midTiltLoudnessMode, "Bass", 3 },
        { midPan, "-9.9 %", -9.9f }, { midPan, ".5", 0.5f },
        // limited to the range
        { stereoWidth, "500 %", 200 }, { monoBelowFreq, "-5 Hz", 4 }, { midGain, "-1e30", -96 },
    };
    for (const ParseCase& c : cases)
    {
        const std::optional<float> value = text::parse (c.index, c.text);
        // Fatal, because reading an empty optional on the next line would be undefined.
        ASSERT_TRUE (value.has_value()) << c.index << " \"" << c.text << "\"";
        EXPECT_EQ (*value, c.expected) << c.index << " \"" << c.text << "\"";
    }
}

TEST (ParameterValueText, TextsWithoutAUsableNumberReadAsNothing)
{
    // "1e999" is too large for a float and is refused, while "-1e30" above is finite and is
    // limited to the range. "Mono" is a word of the Mono Below Freq parameter only, so the gain
    // does not know it.
    for (const char* bad : { "", "   ", "abc", "dB", "nan", "inf", "1e999", "+-3", "()", "Mono" })
        EXPECT_EQ (text::parse (midGain, bad), std::nullopt) << "\"" << bad << "\"";
    EXPECT_EQ (text::parse (stereoWidth, "-inf"), std::nullopt); // a word only where it is the gains' word
    // A "k" means thousands only for frequencies.
    EXPECT_EQ (text::parse (stereoWidth, "1k"), std::optional<float> (1));
}
} // namespace
