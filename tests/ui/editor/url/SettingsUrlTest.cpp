/*
 * Checks that parameter values turn into a web address with a short query, and that pasted text of
 * any form turns back into parameter values. One table lists values with the address they must
 * give, the other lists texts with the values they must leave; both run again under a locale with
 * a decimal comma. What a paste must leave in each parameter is worked out by a small model of the
 * link switches and of Master On/Off. The fixture gives each test a new processor over a temporary
 * preset folder, so undo can also be checked against a known preset.
 */
#include "ui/editor/SettingsUrl.h"

#include "framework/NXFAudioParameter.h"
#include "framework/NXFAudioProcessor.h"
#include "framework/NXFPresetController.h"
#include "framework/PresetFileText.h"
#include "product/ParameterConversions.h"
#include "product/ParameterIndex.h"
#include "product/ParameterTable.h"
#include "product/ProductIdentity.h"
#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace TWK0047Param;
using juce::String;

namespace
{
using PlainValues = juce::ParameterSnapshot;
using Overrides = std::map<int, float>;

// What every copied address starts with. With nothing to write, the address is this alone, without
// a "?".
const String page = String (productWebUrl) + "/" + productVersionString;

PlainValues tableDefaults()
{
    PlainValues values {};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = kParameterDescriptors[i].defaultValue;
    return values;
}

/** A processor over a preset folder of its own, whose factory presets are
    "Plain" (the default preset, changing nothing) and "Wide". */
class SettingsUrlTest : public testing::Test
{
protected:
    // The folders, the environment variables and the preset file must all be in place before the
    // processor is made, as it is to find its presets there and not in the user's own folders.
    void SetUp() override
    {
        folder = std::make_unique<juce::TemporaryFile>();
        const juce::File root = folder->getFile();
        root.getChildFile ("home").createDirectory();
        root.getChildFile ("resources").createDirectory();
        setenv ("HOME", root.getChildFile ("home").getFullPathName().toRawUTF8(), 1);
        setenv ("LUMENFOLD_RESOURCES_DIR", root.getChildFile ("resources").getFullPathName().toRawUTF8(), 1);

        // Each preset lists only the values it changes, so "Plain" has an empty object and "Wide"
        // has two entries. "favorite" names the default preset by its uuid.
        const nlohmann::json factory = { { productFourCharCode, {
            { "favorite", "plain" },
            { "sections", nlohmann::json::array ({ { { "section", "Factory" }, { "presets", {
                { { "name", "Plain" }, { "uuid", "plain" }, { "values", nlohmann::json::object() } },
                { { "name", "Wide" }, { "uuid", "wide" }, { "values", { { "9", 180 }, { "19", 40 } } } } } } } }) } } } };
        root.getChildFile ("resources/NXPresets.json").replaceWithText (PresetFileText::write (factory));
        processor = std::make_unique<juce::NXFAudioProcessor>();
    }

    // The processor goes before its folder is deleted, so it never outlives the files it was made
    // over.
    void TearDown() override
    {
        processor.reset();
        folder->getFile().deleteRecursively();
        unsetenv ("LUMENFOLD_RESOURCES_DIR");
    }

    juce::NXFAudioParameter& parameter (int index) { return processor->getParameter (index); }

    /** Sets a parameter as a host would. */
    void set (int index, float plain)
    {
        // Tests speak in plain units such as decibels or hertz, while a host sends 0 to 1.
        // setValue alone does not tell the listeners, so the message is sent separately with the
        // same number.
        const float normalised = toNormalised (static_cast<std::uint32_t> (index), plain);
        parameter (index).setValue (normalised);
        parameter (index).sendValueChangedMessageToListeners (normalised);
    }

    // Reads each parameter's stored plain value directly, with no conversion from the normalised
    // one, so results can be compared exactly.
    PlainValues plainValues()
    {
        PlainValues values {};
        for (int i = 0; i < static_cast<int> (values.size()); ++i)
            values[static_cast<std::size_t> (i)] = parameter (i).plainValue.load();
        return values;
    }

    /** A state far from the defaults, reached through a preset: every value
        that a paste resets shows, and so does the preset that undo brings back. */
    void leaveTheDefaults()
    {
        // "Plain" is loaded first and "Wide" last, so "wide" is the preset on record when the
        // single values are changed on top of it.
        juce::NXFPresetController& store = processor->getPresetController();
        store.loadPresetByUuid ("plain");
        store.loadPresetByUuid ("wide");
        ASSERT_EQ (store.lastPresetRecorded(), "wide");
        // Overrides is a map, so the values are set in rising order of parameter index, whatever
        // order they are listed in here. Power ends at 0, the pan link on and the tilt link off,
        // the reverse of both links' defaults.
        for (const auto& [index, plain] : Overrides { { power, 0.0f }, { midGain, 5.0f }, { midTiltGain, -2.0f }, { sideGain, -4.0f },
                                                      { stereoWidthMode, 2.0f }, { monoBelowFreq, 300.0f }, { advancedPanLink, 1.0f },
                                                      { sidePan, -30.0f }, { advancedTiltLink, 0.0f }, { sideTiltRangeLow, 500.0f },
                                                      { outputGain, 3.0f } })
            set (index, plain);
    }

    std::unique_ptr<juce::TemporaryFile> folder;
    std::unique_ptr<juce::NXFAudioProcessor> processor;
};

//==============================================================================
struct UrlCase
{
    const char* what;
    Overrides values;
    // What follows the page address, with its "?"; empty when no value is to be written.
    const char* expectedTail;
};

// Works on a plain array of values and needs no processor, so two tests can share it, and a row
// may hold any number: 1234567 Hz is written as it is, not limited to a range.
void checkUrlTable()
{
    // The rows rest on the defaults of the two switches: the tilt link is on, so its followers
    // show only beside "atl=0", while the pan link is off, so "spn=20" appears without "apl". The
    // parts of an address keep a fixed order that does not depend on how a row lists its values.
    const UrlCase cases[] = {
        { "all defaults", {}, "" },
        { "Master On/Off is never written", { { power, 0.0f } }, "" },
        { "the example", { { midGain, -3.0f }, { stereoWidth, 150.0f } }, "?mg=-3&sw=150" },
        { "tilt link off shows its followers", { { midGain, -3.0f }, { stereoWidth, 150.0f }, { advancedTiltLink, 0.0f }, { sideTiltRangeLow, 500.0f } },
          "?mg=-3&sw=150&atl=0&strl=500" },
        { "tilt link on hides them", { { sideTiltRangeLow, 500.0f }, { sideTiltRangeHigh, 900.0f }, { sideTiltLoudnessMode, 1.0f } }, "" },
        { "tilt link off, every follower", { { advancedTiltLink, 0.0f }, { sideTiltRangeLow, 500.0f }, { sideTiltRangeHigh, 900.0f }, { sideTiltLoudnessMode, 1.0f } },
          "?atl=0&strl=500&strh=900&stal=1" },
        { "pan link off", { { sidePan, 20.0f } }, "?spn=20" },
        { "pan link on hides Side Pan, and the switch itself differs from its default", { { advancedPanLink, 1.0f }, { sidePan, 20.0f } }, "?apl=1" },
        { "a choice, a switch, decibels, percent, hertz and pan",
          { { midSolo, 1.0f }, { stereoWidthMode, 3.0f }, { sideGain, -95.5f }, { monoBelowStrength, 37.0f }, { monoBelowFreq, 1234.0f }, { midPan, -12.5f } },
          "?ms=1&sg=-95.5&swm=3&mbs=37&mbf=1234&mpn=-12.5" },
        { "large values", { { monoBelowFreq, 24000.0f }, { midTiltRangeHigh, 12345.6f } }, "?mbf=24000&mtrh=12345.6" },
        { "more digits than six are rounded", { { monoBelowFreq, 1234.5678f }, { midTiltGain, 0.1f } }, "?mt=0.1&mbf=1234.57" },
        { "exponent form beyond six digits", { { monoBelowFreq, 1234567.0f }, { midTiltRangeLow, 1.0e-5f } }, "?mbf=1.23457e+06&mtrl=1e-05" },
    };
    for (const UrlCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each row starts again from the defaults, so no value carries over from the row before.
        PlainValues values = tableDefaults();
        for (const auto& [index, plain] : c.values)
            values[static_cast<std::size_t> (index)] = plain;
        EXPECT_EQ (juce::stateToUrl (values), page + c.expectedTail);
    }
}

//==============================================================================
struct PasteCase
{
    const char* text;
    Overrides expected; // every parameter not named ends at its table default
};

// Rules the rows pin down: of two equal keys the last one wins, and keys must match exactly, so
// "MG" and "sw " are passed over. Finite numbers are limited to the parameter's range, as 1000 for
// "sw" becomes 200 and -1e30 for "mg" becomes -96. In that same row "strh=1" has no effect,
// because the tilt link is back at its default, on, and the follower shows its leader's value.
const PasteCase pasteCases[] = {
    { "https://www.tarnwick.com/lumenfold/3.15.0?mg=-3&sw=150", { { midGain, -3.0f }, { stereoWidth, 150.0f } } },
    { "anything?mg:-3/sw:150", { { midGain, -3.0f }, { stereoWidth, 150.0f } } },
    // Both forms in one query: "&" first, each pair also split at "/".
    { "?mg=-3/sw:150&mbs:20", { { midGain, -3.0f }, { stereoWidth, 150.0f } } },
    { "?mg=-3&mg=-6", { { midGain, -6.0f } } },
    { "?mg=-3&MG=-6&sw =150", { { midGain, -3.0f } } },
    { "?sw&mg=", { { stereoWidth, 0.0f } } },           // a key without a value reads 0
    { "mg=-3", {} },                                     // no "?": no query
    { "", {} },
    { "a?sw=150?mg=-3", { { stereoWidth, 150.0f } } },   // only up to the second "?"
    { "a\"?\"?sw=150", { { stereoWidth, 150.0f } } },    // the quoted "?" does not split
    { "a\"?sw=150", {} },                                // nor does one after an unclosed quote
    { "x?\"sw=150\"&mg=-3", { { midGain, -3.0f } } },    // the quoted "=" does not split
    { "?sw=\"150\"&mbs=\"", { { stereoWidth, 0.0f }, { monoBelowStrength, 0.0f } } }, // a quote reads 0
    { "?power=0&sw= 1.5e2abc", { { power, 0.0f }, { stereoWidth, 150.0f } } },
    { "?sw=nan&mg=-inf&mbs=INF&mbf=1e999&mt=-NaN", {} }, // not finite: as if absent
    { "?sw=1000&mg=-1e30&mbf=0&mtrl=24000&strh=1", { { stereoWidth, 200.0f }, { midGain, -96.0f }, { monoBelowFreq, 4.0f },
                                                     { midTiltRangeLow, 12000.0f }, { advancedTiltLink, 1.0f } } },
    { "?atl=0&strl=5&strh=1e9", { { advancedTiltLink, 0.0f }, { sideTiltRangeLow, 10.0f }, { sideTiltRangeHigh, 24000.0f } } },
    // A switch between its two values holds the nearer one, and so do its followers.
    { "?apl=0.1&spn=20&atl=0.4&strl=500&mpn=-30", { { advancedPanLink, 0.0f }, { sidePan, 20.0f }, { advancedTiltLink, 0.0f },
                                                   { sideTiltRangeLow, 500.0f }, { midPan, -30.0f } } },
    // A follower named before the switch that frees it still takes its value.
    { "?spn=20&apl=0&strl=500", { { sidePan, 20.0f } } },
};

/** The value a parameter must hold after a paste of c over `before`: its
    own, or its leader's while its link switch is on; Master On/Off keeps
    its value unless the text names it. */
float expectedPlain (const PasteCase& c, int index, const PlainValues& before)
{
    // The switch is looked up by this same function, so one the text does not name counts at its
    // default. For "?spn=20&apl=0&strl=500" the pan switch gives 0 and Side Pan keeps its 20, but
    // the tilt switch gives 1, so the 500 is dropped for the leader's value.
    const ParameterDescriptor& d = kParameterDescriptors[static_cast<std::size_t> (index)];
    if (d.isLinkFollower && expectedPlain (c, d.followerLinkSwitch, before) > 0.0f)
        return expectedPlain (c, d.linkLeader, before);
    const auto named = c.expected.find (index);
    if (named != c.expected.end())
        return named->second;
    // Only Master On/Off depends on what was there before the paste; the others fall back to the
    // table.
    return index == power ? before[static_cast<std::size_t> (power)] : d.defaultValue;
}
} // namespace

//==============================================================================
TEST (SettingsUrl, WritesNonDefaultValuesByShortIdentifierLeavingOutMasterAndLinkedFollowers)
{
    checkUrlTable();
}

TEST (SettingsUrl, ValuesAreWrittenInTheGeneralFormWithSixSignificantDigits)
{
    // Six digits count from the first non-zero one: 123456.7 becomes 123457, and 1234567.89 has
    // too many digits before the point, so it turns to 1.23457e+06. Trailing zeros are dropped,
    // which makes 150.0 "150".
    const std::pair<float, const char*> cases[] = {
        { -3.0f, "-3" }, { 0.5f, "0.5" }, { 150.0f, "150" }, { 24000.0f, "24000" }, { 1.23456789e6f, "1.23457e+06" },
        { 123456.7f, "123457" }, { 0.1f, "0.1" }, { 1.0e-5f, "1e-05" }, { -95.55f, "-95.55" }, { 0.0f, "0" },
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ (juce::formatSettingsUrlValue (value), text) << value;
}

TEST (SettingsUrl, ValueTextsReadTheLeadingNumberAndRefuseNonFiniteOnes)
{
    // Text with no number at its start reads 0, while a number that is not finite gives no value
    // at all, and the parameter is then treated as not named. An exponent without digits is left
    // off, so "1e+" reads 1, and "0x10" stops after its first 0. Too large an exponent counts as
    // infinite, too small a one as 0, even when the exponent itself has twenty digits.
    const std::pair<const char*, std::optional<double>> cases[] = {
        { "-3", -3.0 }, { " \t+2.5e1x", 25.0 }, { ".5", 0.5 }, { "5.", 5.0 }, { "1e", 1.0 }, { "1e+", 1.0 }, { "2E-1", 0.2 },
        { "1.2.3", 1.2 }, { "", 0.0 }, { "-", 0.0 }, { "abc", 0.0 }, { "\"3\"", 0.0 }, { "n", 0.0 }, { "0x10", 0.0 },
        { "nan", std::nullopt }, { "-NAN", std::nullopt }, { "Infinity", std::nullopt }, { "1e400", std::nullopt },
        { "1e-400", 0.0 }, { "1e99999999999999999999", std::nullopt }, { "1e-99999999999999999999", 0.0 },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (juce::readSettingsUrlValue (text), expected) << text;
}

TEST_F (SettingsUrlTest, PastingAnyTextSetsEveryParameterAsOneUndoStepThatBringsThePresetBack)
{
    for (const PasteCase& c : pasteCases)
    {
        SCOPED_TRACE (c.text);
        // Done again for every row, since the redo at the end of the last one leaves its pasted
        // values in place.
        leaveTheDefaults();
        juce::NXFPresetController& store = processor->getPresetController();
        NXFUndoManager& history = processor->getUndoManager();
        // Power is 0 here, and the expected value of a text that does not name it is taken from
        // this snapshot.
        const PlainValues before = plainValues();
        const bool modifiedBefore = store.isPresetModified();
        const unsigned position = history.position;

        juce::parseStateUrl (*processor, c.text);
        // Every text makes exactly one step, even an empty one, which still resets the values.
        EXPECT_EQ (history.position, position + 1);
        const PlainValues pasted = plainValues();
        for (int i = 0; i < static_cast<int> (pasted.size()); ++i)
        {
            EXPECT_EQ (pasted[static_cast<std::size_t> (i)], expectedPlain (c, i, before)) << "parameter " << i;
            // The host's side must stay within 0 to 1 as well, also for texts with numbers far out
            // of range.
            const float hostValue = parameter (i).getValue();
            EXPECT_TRUE (hostValue >= 0.0f && hostValue <= 1.0f) << "parameter " << i;
        }

        // Undo must restore the preset on record and its modified state along with the values;
        // redo must then give the same result as the paste did.
        ASSERT_TRUE (history.undo());
        EXPECT_EQ (plainValues(), before);
        EXPECT_EQ (store.lastPresetRecorded(), "wide");
        EXPECT_EQ (store.presetNameForUuid (store.lastPresetRecorded()), "Wide");
        EXPECT_EQ (store.isPresetModified(), modifiedBefore);
        ASSERT_TRUE (history.redo());
        EXPECT_EQ (plainValues(), pasted);
    }
}

TEST_F (SettingsUrlTest, AVeryLongTextIsReadToItsEnd)
{
    // The text grows to more than 900,000 characters. Unknown "junk" keys are passed over and "mg"
    // is named 50,000 times, so its last value, -(49999 % 90) = -49, must hold, and "sw" at the
    // very end shows that nothing was cut off.
    std::string text ("?"); // a juce::String would take minutes to grow this long
    for (int i = 0; i < 50000; ++i)
        text += "junk" + std::to_string (i) + "=1&mg=-" + std::to_string (i % 90) + "&";
    text += "sw=150";
    juce::parseStateUrl (*processor, String (text));
    EXPECT_EQ (parameter (stereoWidth).plainValue.load(), 150.0f);
    EXPECT_EQ (parameter (midGain).plainValue.load(), -(49999 % 90));
}

TEST_F (SettingsUrlTest, CopyAndPasteGiveBackEveryValueOverAGridOfEachParametersRange)
{
    constexpr int steps = 12;
    for (int index = 1; index < static_cast<int> (numParameters); ++index)
    {
        const ParameterDescriptor& d = kParameterDescriptors[static_cast<std::size_t> (index)];
        for (int step = 0; step <= steps; ++step)
        {
            // Links off, so that every follower is written and read back.
            set (advancedPanLink, 0.0f);
            set (advancedTiltLink, 0.0f);
            // The factor 0.999 keeps the grid off round numbers and just short of the maximum: a
            // range of 0 to 200 gives 116.55 at step 7 and 199.8 at step 12. Such values put the
            // rounding of the text to the test.
            const float plain = d.minValue + (d.maxValue - d.minValue) * static_cast<float> (step) / steps * 0.999f;
            set (index, plain);
            // The comparison uses what the processor holds after the set, not the number asked
            // for, so only the copy and paste are measured.
            const PlainValues copied = juce::snapshotParameterValues (*processor);
            const String url = juce::copyStateUrl (*processor);

            // An empty paste first puts the values back to their defaults, so a value missing from
            // the address cannot pass by simply having stayed.
            juce::parseStateUrl (*processor, "");
            juce::parseStateUrl (*processor, url);
            const PlainValues pasted = juce::snapshotParameterValues (*processor);
            for (int i = 1; i < static_cast<int> (numParameters); ++i)
            {
                const float want = copied[static_cast<std::size_t> (i)], got = pasted[static_cast<std::size_t> (i)];
                // Rounding to six digits is off by at most half a unit in the sixth, which is 5 in
                // a million for a number starting with 1.00000 and less for larger leading digits.
                // A value of 0 must come back exactly.
                EXPECT_NEAR (got, want, std::abs (want) * 5.0e-6f) << url << " parameter " << i;
            }
            // Neither paste names Master On/Off, so it must not have moved.
            EXPECT_EQ (pasted[power], copied[power]);
        }
    }
}

TEST_F (SettingsUrlTest, CopyThenPasteChangesOnlyTheFollowersOfASwitchedOnLink)
{
    leaveTheDefaults();
    set (advancedTiltLink, 1.0f);
    // Taken after the tilt link is switched on. The address leaves its followers out and the paste
    // gives them their leaders' values, so they must already hold those here. The other values
    // have few digits and come back exactly.
    const PlainValues before = juce::snapshotParameterValues (*processor);
    juce::parseStateUrl (*processor, juce::copyStateUrl (*processor));
    const PlainValues after = juce::snapshotParameterValues (*processor);
    for (int i = 1; i < static_cast<int> (numParameters); ++i)
        EXPECT_EQ (after[static_cast<std::size_t> (i)], before[static_cast<std::size_t> (i)]) << "parameter " << i;
    EXPECT_EQ (after[power], 0.0f) << "a bypassed instance stays bypassed";
}

TEST_F (SettingsUrlTest, AnAddressCopiedFromABypassedInstanceLeavesMasterOnOffAsItIs)
{
    set (power, 0.0f);
    set (midGain, -3.0f);
    const String copied = juce::copyStateUrl (*processor);
    EXPECT_EQ (copied, page + "?mg=-3") << "the address does not carry Master On/Off";

    // The same address is pasted into a running and then a bypassed instance, to show that the
    // state comes from the instance and not from where the address was copied.
    set (power, 1.0f);
    juce::parseStateUrl (*processor, copied);
    EXPECT_EQ (parameter (power).plainValue.load(), 1.0f) << "a running instance keeps running";
    EXPECT_EQ (parameter (midGain).plainValue.load(), -3.0f);
    set (power, 0.0f);
    juce::parseStateUrl (*processor, copied);
    EXPECT_EQ (parameter (power).plainValue.load(), 0.0f) << "a bypassed instance stays bypassed";
    juce::parseStateUrl (*processor, "?power=1");
    EXPECT_EQ (parameter (power).plainValue.load(), 1.0f) << "a text that names it still sets it";
}

TEST_F (SettingsUrlTest, ACommaDecimalLocaleChangesNothing)
{
    CommaLocale locale;
    if (! locale.active)
        GTEST_SKIP() << "no locale with a decimal comma is installed or can be generated here";
    ASSERT_EQ (std::strtod ("0,5", nullptr), 0.5); // the process really reads commas now

    checkUrlTable();
    EXPECT_EQ (juce::formatSettingsUrlValue (-95.55f), "-95.55");
    // A reader that followed the locale would stop at the point and give 2.
    EXPECT_EQ (juce::readSettingsUrlValue ("2.5,7"), 2.5);
    for (const PasteCase& c : pasteCases)
    {
        SCOPED_TRACE (c.text);
        // The rows follow one another without a reset, so Master On/Off carries over: once a text
        // has set it to 0, the later rows expect 0.
        const PlainValues before = plainValues();
        juce::parseStateUrl (*processor, c.text);
        for (int i = 0; i < static_cast<int> (numParameters); ++i)
            EXPECT_EQ (parameter (i).plainValue.load(), expectedPlain (c, i, before)) << "parameter " << i;
    }
}
