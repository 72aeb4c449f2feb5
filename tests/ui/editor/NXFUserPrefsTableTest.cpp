/*
 * Runs the preference table against JSON files in a test folder, one shared by the maker's
 * products and one for this product. Building a table reads the files, settles on accepted values
 * and writes back what was missing or rejected; setValue stores later changes. The tests therefore
 * put the files in place first, build the table, then compare its values with the files read
 * afresh. A table already built does not notice what another one stores.
 */
#include "ui/editor/NXFUserPrefsTable.h"

#include "platform/prefs/PreferenceDocument.h"
#include "platform/prefs/Preferences.h"
#include "tests/platform/prefs/PreferenceTestFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace juce::NXFUserPrefs;

namespace
{
const std::string maker = "com.tarnwick";
const std::string product = "com.tarnwick.0047";

class UserPrefsTable : public ::testing::Test
{
protected:
    // A file that cannot be parsed gives a null json value, so the comparison in the test fails
    // with a message and no empty optional is dereferenced.
    nlohmann::json fileValues (const std::string& domain) const
    {
        return PreferenceDocument::parse (folder.read (domain)).values.value_or (nlohmann::json());
    }

    PreferenceTestFolder folder;
};

// Brings the differently typed preferences down to an int, so one table of cases can cover them. A
// preference without a case here gives -1; a new row in the repair test for such a preference
// needs a case added first.
int currentValue (const NXFUserPrefsTable& table, Prefs identifier)
{
    switch (identifier)
    {
        case Prefs::Language: return table.language.value();
        case Prefs::UIScale: return table.uiScale.value();
        case Prefs::DarkMode: return static_cast<int> (table.darkMode.value());
        case Prefs::Metering: return static_cast<int> (table.metering.value());
        case Prefs::Granularity: return static_cast<int> (table.granularity.value());
        case Prefs::GPUAcceleration: return static_cast<int> (table.gpuAcceleration.value());
        default: return -1;
    }
}
} // namespace

TEST_F (UserPrefsTable, AnEmptyStoreWritesEachDefaultIntoItsOwnDomain)
{
    NXFUserPrefsTable table;
    EXPECT_TRUE (table.loadWasStored());
    // Whole objects are compared, so a stray key fails as surely as a missing one. Nine keys here
    // and two in the product's file make up the 11 in the registry. The language is stored by
    // name, not by number.
    EXPECT_EQ (fileValues (maker), nlohmann::json::parse (R"({"DarkMode": 2, "Metering": 1, "DoubleClickKeyEntry": 0,
        "Scrolling": 1, "Tooltips": 1, "Language": "None", "HoverMarkers": 1, "Granularity": 0, "GPUAcceleration": 1})"));
    EXPECT_EQ (fileValues (product), nlohmann::json::parse (R"({"AlwaysOpenAdvPane": 0, "UIScale": 100})"));
    EXPECT_EQ (table.registry.size(), 11u);
    for (const auto& [identifier, pref] : table.registry)
        EXPECT_FALSE (pref->displayName().empty()) << static_cast<int> (identifier);
}

TEST_F (UserPrefsTable, RepairsOnlyWhatIsNotAccepted)
{
    const struct
    {
        const char* makerFile;
        const char* productFile;
        const char* key;
        int expectedValue;
        nlohmann::json expectedStored;
        // The file the repaired value is expected in, which need not be the one that held the
        // input: a UIScale of 140 in the maker's file is ignored, and the default 100 goes into
        // the product's.
        const char* domain;
    } cases[] = {
        { R"({"DarkMode": 3})", "{}", "DarkMode", 2, 2, "com.tarnwick" },
        { R"({"DarkMode": -1})", "{}", "DarkMode", 2, 2, "com.tarnwick" },
        { R"({"DarkMode": 0})", "{}", "DarkMode", 0, 0, "com.tarnwick" },
        { R"({"DarkMode": "1"})", "{}", "DarkMode", 2, 2, "com.tarnwick" },
        { R"({"DarkMode": 1.5})", "{}", "DarkMode", 2, 2, "com.tarnwick" },
        { R"({"Metering": 2})", "{}", "Metering", 1, 1, "com.tarnwick" },
        { R"({"Metering": 0})", "{}", "Metering", 0, 0, "com.tarnwick" },
        { R"({"Granularity": 1})", "{}", "Granularity", 1, 1, "com.tarnwick" },
        { R"({"GPUAcceleration": 5})", "{}", "GPUAcceleration", 1, 1, "com.tarnwick" },
        // A window size outside 80 to 200 % is read as the nearest accepted one.
        { "{}", R"({"UIScale": 0})", "UIScale", 80, 80, "com.tarnwick.0047" },
        { "{}", R"({"UIScale": -50})", "UIScale", 80, 80, "com.tarnwick.0047" },
        { "{}", R"({"UIScale": 1})", "UIScale", 80, 80, "com.tarnwick.0047" },
        { "{}", R"({"UIScale": 100000})", "UIScale", 200, 200, "com.tarnwick.0047" },
        { "{}", R"({"UIScale": 201})", "UIScale", 200, 200, "com.tarnwick.0047" },
        { "{}", R"({"UIScale": 90})", "UIScale", 90, 90, "com.tarnwick.0047" },
        { "{}", R"({"UIScale": 200})", "UIScale", 200, 200, "com.tarnwick.0047" },
        { R"({"UIScale": 140})", "{}", "UIScale", 100, 100, "com.tarnwick.0047" },
        { R"({"Language": "english"})", "{}", "Language", 12, "None", "com.tarnwick" },
        { R"({"Language": "Hebrew"})", "{}", "Language", 11, "Hebrew", "com.tarnwick" },
        { R"({"Language": "Japanese"})", "{}", "Language", 2, "Japanese", "com.tarnwick" },
        { R"({"Language": 2})", "{}", "Language", 12, "None", "com.tarnwick" },
    };
    // Most preferences swap a bad value for the default: DarkMode 3, "1" and 1.5 all become 2.
    // UIScale is clamped instead, so 201 becomes 200 and 90 stays. Language has to match a name
    // exactly: "english" becomes None, number 12, while "Hebrew" is kept although the menu does
    // not offer it.
    for (const auto& c : cases)
    {
        // A new folder for each case, filled before the table is built, keeps one case's repairs
        // out of the next.
        PreferenceTestFolder caseFolder;
        caseFolder.write (maker, c.makerFile);
        caseFolder.write (product, c.productFile);
        NXFUserPrefsTable table;
        // Stays -99 if no registered preference has the key, which tells a misspelt key apart from
        // the -1 of currentValue.
        int value = -99;
        for (const auto& [identifier, pref] : table.registry)
            if (pref->key() == c.key)
                value = currentValue (table, identifier);
        EXPECT_EQ (value, c.expectedValue) << c.key << " " << c.makerFile << c.productFile;
        const auto stored = PreferenceDocument::parse (caseFolder.read (c.domain)).values;
        ASSERT_TRUE (stored);
        // The value is const, and [] on a const json object must not be given a missing key, so a
        // case may name only a key that the table is sure to have stored in that domain.
        EXPECT_EQ ((*stored)[c.key], c.expectedStored) << c.key << " " << c.makerFile << c.productFile;
    }
}

TEST_F (UserPrefsTable, AlwaysOpenAdvPaneFallsBackToTheMakerWideValue)
{
    const struct
    {
        const char* makerFile;
        int expectedValue;
        bool productWritten;
    } cases[] = {
        { R"({"AlwaysOpenAdvPane": 1})", 1, false },
        { "{}", 0, true },
        { R"({"AlwaysOpenAdvPane": 7})", 0, true },
    };
    // An accepted maker-wide 1 is used and leaves the product's file without the key. A missing
    // value and the rejected 7 both lead to the default 0, which is written to the product's file.
    for (const auto& c : cases)
    {
        PreferenceTestFolder caseFolder;
        caseFolder.write (maker, c.makerFile);
        NXFUserPrefsTable table;
        EXPECT_EQ (static_cast<int> (table.alwaysOpenAdvPane.value()), c.expectedValue) << c.makerFile;
        const auto productValues = PreferenceDocument::parse (caseFolder.read (product)).values;
        ASSERT_TRUE (productValues);
        EXPECT_EQ (productValues->contains ("AlwaysOpenAdvPane"), c.productWritten) << c.makerFile;
        if (c.productWritten)
        {
            EXPECT_EQ ((*productValues)["AlwaysOpenAdvPane"], 0);
        }
        const auto makerValues = PreferenceDocument::parse (caseFolder.read (maker)).values;
        // -1 stands for a missing key on both sides, so the check covers a value left alone, even
        // the rejected 7, and a key that was not added.
        EXPECT_EQ (nlohmann::json::parse (c.makerFile).value ("AlwaysOpenAdvPane", -1), makerValues->value ("AlwaysOpenAdvPane", -1))
            << "the maker-wide value is never written";
    }
}

TEST (UserPrefsTexts, ValueTextsAndWindowSizes)
{
    const struct
    {
        int percent;
        const char* text;
    } scales[] = {
        { 80, "Small (0.8x)" }, { 100, "Standard (1.0x)" }, { 120, "Large (1.2x)" }, { 140, "Extra Large (1.4x)" },
        { 200, "XXL (2.0x)" }, { 90, "Custom (0.9x)" }, { 0, "Custom (0.0x)" }, { 1000, "Custom (10.0x)" },
        { 125, "Custom (1.3x)" }, { -1, "Custom (0.0x)" },
    };
    // The factor is the percentage over 100 with one decimal, and a half goes up: 125 is 1.25 and
    // shows as 1.3. -1 shows as 0.0 without a minus sign. Nothing is clamped here, so 1000 gives
    // 10.0.
    for (const auto& s : scales)
        EXPECT_EQ (uiScaleText (s.percent), s.text) << s.percent;

    // The text for an unknown number is not always that of the default: dark mode defaults to
    // Auto, yet 5 reads "On". LanguagePref has no such substitute and gives an empty text for 13.
    EXPECT_EQ (DarkModePref().valueText (5), "On");
    EXPECT_EQ (DarkModePref().valueText (2), "Auto");
    EXPECT_EQ (GranularityPref().valueText (7), "Standard");
    EXPECT_EQ (GPUAccelerationPref().valueText (2), "Reduced");
    EXPECT_EQ (MeteringPref().valueText (-3), "Enabled");
    EXPECT_EQ (AlwaysOpenAdvPanePref().valueText (4), "Open in New Instances");
    EXPECT_EQ (LanguagePref().valueText (13), "");
    EXPECT_EQ (LanguagePref().valueText (9), "ChineseTraditional");
}

TEST_F (UserPrefsTable, SetValueStoresAtOnceAndOtherTablesSeeItWhenBuilt)
{
    // Both tables are built before anything is set, so second has already read Auto and keeps it,
    // while third, built afterwards, reads the new values from the files.
    NXFUserPrefsTable first, second;
    EXPECT_TRUE (first.darkMode.setValue (DarkMode::Off));
    EXPECT_TRUE (first.language.setValue (NXFLanguage::Korean));
    EXPECT_TRUE (first.uiScale.setValue (140));
    EXPECT_EQ (second.darkMode.value(), DarkMode::Auto);
    EXPECT_EQ (fileValues (maker)["DarkMode"], 0);
    EXPECT_EQ (fileValues (maker)["Language"], "Korean");
    EXPECT_EQ (fileValues (product)["UIScale"], 140);

    NXFUserPrefsTable third;
    EXPECT_EQ (third.darkMode.value(), DarkMode::Off);
    EXPECT_EQ (third.language.value(), NXFLanguage::Korean);
    EXPECT_EQ (third.uiScale.value(), 140);
}

TEST_F (UserPrefsTable, ACorruptFileIsMovedAsideAndAnUnwritableFolderReported)
{
    // The text breaks off in the middle, so the DarkMode of 0 in it is not used either: the table
    // starts from the default and the broken file is kept under another name. Storing still
    // succeeds, as a new file takes its place.
    folder.write (maker, "{\"DarkMode\": 0, \"OtherProduct\": ");
    {
        NXFUserPrefsTable table;
        EXPECT_TRUE (table.loadWasStored());
        EXPECT_EQ (table.darkMode.value(), DarkMode::Auto);
        EXPECT_EQ (folder.countStartingWith ("com.tarnwick.json.unreadable-"), 1);
    }

    // A path below a plain file cannot be created by any user, whereas a folder without write
    // permission would not stop root. The variable has to be set before the next table is built.
    folder.write ("plainfile", "");
    ::setenv ("TARNWICK_PREFS_DIR", (folder.path ("plainfile") + "/sub").c_str(), 1);
    NXFUserPrefsTable table;
    EXPECT_FALSE (table.loadWasStored());
    // A failed write is reported by the result alone; the new value still holds in memory for this
    // table.
    EXPECT_FALSE (table.tooltips.setValue (Tooltips::Disabled));
    EXPECT_EQ (table.tooltips.value(), Tooltips::Disabled);
}
