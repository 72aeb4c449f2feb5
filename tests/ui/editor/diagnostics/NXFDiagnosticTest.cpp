/*
 * Checks the diagnostic report at each stage it passes through: single numbers turned into text,
 * facts gathered into a map of strings, the map formatted as styled items, and the items laid out
 * inside a one-item popup menu. Facts travel as text from the gathering step on, so the formatting
 * tests feed hand-written maps and need no processor or host. Tests that touch preferences share
 * the process environment through `TARNWICK_PREFS_DIR`, and therefore create a `ScopedPrefsFolder`
 * before any preference table or collection. CPU usage comes in separately as shared records,
 * where null or -1 means that there is no figure yet.
 */
#include "ui/editor/NXFDiagnostic.h"

#include "platform/prefs/Preferences.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/ReadOnlyFolder.h"
#include "ui/editor/NXFUserPrefsTable.h"
#include "ui/render/NXFPopupMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <set>

namespace
{
using namespace juce;
using Usage = NXFAudioProcessor::CPUUsage;

const File fixtures (LUMENFOLD_DIAGNOSTICS_FIXTURES);

// Sets only the measured value and leaves the rest of the record at its defaults. Pass -1 for a
// record that exists but has not been measured.
std::shared_ptr<Usage> usageAt (float percent)
{
    auto usage = std::make_shared<Usage>();
    usage->value.store (percent);
    return usage;
}

// Comparing whole key sets makes a test fail on an unexpected fact as well as on a missing one,
// whatever the values are.
std::set<std::string> keysOf (const DiagnosticFacts& facts)
{
    std::set<std::string> keys;
    for (const auto& [key, value] : facts)
        keys.insert (key);
    return keys;
}

/** A preference folder of the test's own for as long as it lives. */
struct ScopedPrefsFolder
{
    // Leaves `owned` false, so a folder handed in by the caller is neither created nor deleted
    // here.
    explicit ScopedPrefsFolder (const File& folderToUse) : folder (folderToUse)
    {
        setenv ("TARNWICK_PREFS_DIR", folder.getFullPathName().toRawUTF8(), 1);
    }
    // `createTempFile` only picks an unused name, so the folder still has to be made. The
    // delegated constructor has already put the path in the environment by then; `owned` makes the
    // destructor delete the folder.
    ScopedPrefsFolder() : ScopedPrefsFolder (File::createTempFile ("prefs"))
    {
        folder.createDirectory();
        owned = true;
    }
    // The variable is removed, not put back to an earlier value, so two of these objects must not
    // be alive at the same time.
    ~ScopedPrefsFolder()
    {
        unsetenv ("TARNWICK_PREFS_DIR");
        if (owned)
            folder.deleteRecursively();
    }
    File folder;
    bool owned = false;
};

// Layout number 1 is "Stereo" in the channel name table. The processing rate and block size equal
// the outer ones, so these inputs cannot show which of the two a fact is taken from.
NXFAudioProcessor::AudioParamsForUI stereoAt (double sampleRate, int maxBlockSize, int latencySamples)
{
    NXFAudioProcessor::AudioParamsForUI audio;
    audio.sampleRate = audio.processingRate = sampleRate;
    audio.maxBlockSize = audio.processingBlockSize = maxBlockSize;
    audio.latencySamples = latencySamples;
    audio.inputLayout = audio.outputLayout = 1;
    return audio;
}

//==============================================================================
TEST (Diagnostics, ChannelLayoutNamesCoverEveryLayoutNumber)
{
    // The position in this table is the layout number, from 0 for "Mono" to 24 for "9.1.6"; the
    // order must not change.
    const char* const names[] = { "Mono",  "Stereo", "LCR",   "LCRS",  "Quad",  "5.0",     "5.1",   "5.1.2", "5.1.4",
                                  "6.0",   "6.1",    "7.0",   "7.0 SDDS", "7.0.2", "7.0.4", "7.0.6", "7.1", "7.1 SDDS",
                                  "7.1.2", "7.1.4",  "7.1.6", "9.0.4", "9.0.6", "9.1.4", "9.1.6" };
    for (int layout = 0; layout <= 24; ++layout)
        EXPECT_EQ (channelLayoutName (layout), names[layout]) << "layout " << layout;
    // The fallback text is fixed and does not carry the number: 1000 gives "Discrete #0" just as
    // -1 does.
    for (const int outside : { -1, 25, 1000 })
        EXPECT_EQ (channelLayoutName (outside), "Discrete #0") << "layout " << outside;
    // The input layout comes first: 1 is "Stereo" and 4 is "Quad".
    EXPECT_EQ (DiagnosticText::channels (1, 4), "Stereo -> Quad");
}

/** The sample rates and scales of the report with their texts. */
const std::pair<double, const char*> rateTexts[] = { { 44100.0, "44.1" },   { 48000.0, "48" },     { 22050.0, "22.05" },
                                                     { 11025.0, "11.025" }, { 176400.0, "176.4" }, { 1234567.0, "1234.57" },
                                                     { 0.0, "0" } };
// Scales keep two decimals even when they are zeros, so 2 gives "2.00". Rates instead drop
// trailing zeros and keep up to six significant digits: 48000 gives "48", 11025 gives "11.025" and
// 1234567 is rounded to "1234.57".
const std::pair<float, const char*> scaleTexts[] = { { 1.0f, "1.00" }, { 1.5f, "1.50" }, { 2.0f, "2.00" }, { 1.25f, "1.25" }, { 0.8f, "0.80" } };

// Shared by two tests, so that exactly the same texts are expected in the default locale and in
// one with a decimal comma.
void expectNumberTexts()
{
    for (const auto& [hz, text] : rateTexts)
        EXPECT_EQ (DiagnosticText::sampleRateKilohertz (hz), text) << hz;
    for (const auto& [factor, text] : scaleTexts)
        EXPECT_EQ (DiagnosticText::scale (factor), text) << factor;
}

TEST (Diagnostics, NumbersAreWrittenAsTheFactsRead)
{
    expectNumberTexts();

    // Indexed by wrapper type, from 0 to 8.
    const char* const formats[] = { "Undefined", "VST", "VST3", "AU", "AUv3", "AAX", "Standalone", "Unity", "LV2" };
    for (int type = 0; type <= 8; ++type)
        EXPECT_EQ (DiagnosticText::pluginFormat (type), formats[type]);
    // Unlike a channel layout, a format number outside the table gives an empty text and no
    // fallback name.
    EXPECT_EQ (DiagnosticText::pluginFormat (9), "");
    EXPECT_EQ (DiagnosticText::pluginFormat (-1), "");
}

TEST (Diagnostics, NumbersStayInTheCLocaleWhateverTheProcessUses)
{
    // Must be a named object: a temporary would be destroyed at the end of this statement, before
    // the texts are checked.
    const CommaLocale comma;
    if (! comma.active)
        GTEST_SKIP() << "no locale with a decimal comma is installed or can be generated here";
    // With a decimal point locale `strtod` stops at the comma and returns 0, so without this check
    // the texts below could pass while proving nothing.
    ASSERT_EQ (std::strtod ("0,5", nullptr), 0.5); // the process really reads commas now
    expectNumberTexts();
}

TEST (Diagnostics, UsageTexts)
{
    // Each record is read twice, once by each formatter, because the two treat the same number
    // differently.
    struct Case
    {
        const char* name;
        std::shared_ptr<Usage> record;
        const char* dsp;
        const char* gpu;
    };
    // The DSP text rounds to one decimal, so 250.26 gives "250.3%". The GPU text cuts the fraction
    // off, so 56.9 gives "56%", and anything under 1 reads "< 1%". Values above 100 are not
    // clamped. A missing record and a value of -1 both read "Loading...", which keeps them apart
    // from a measured zero.
    const Case cases[] = {
        { "no record", nullptr, "Loading...", "Loading..." },
        { "no measurement yet", usageAt (-1.0f), "Loading...", "Loading..." },
        { "zero", usageAt (0.0f), "0.0%", "< 1%" },
        { "small", usageAt (0.7f), "0.7%", "< 1%" },
        { "whole", usageAt (1.0f), "1.0%", "1%" },
        { "fractional", usageAt (12.34f), "12.3%", "12%" },
        { "rounded down for the GPU", usageAt (56.9f), "56.9%", "56%" },
        { "nearly full", usageAt (99.9f), "99.9%", "99%" },
        { "over", usageAt (250.26f), "250.3%", "250%" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (DiagnosticText::dspUsage (c.record), c.dsp);
        EXPECT_EQ (DiagnosticText::gpuUsage (c.record), c.gpu);
    }
    // An expired record reads as none.
    std::weak_ptr<Usage> expired = usageAt (5.0f);
    // The temporary returned by `usageAt` was the record's only owner and died with the previous
    // statement, so `lock()` yields null here.
    EXPECT_EQ (DiagnosticText::dspUsage (expired.lock()), "Loading...");
}

TEST (Diagnostics, LatencyMillisecondsKeepDecimalsOnlyBelowOneMillisecond)
{
    // Rates and latencies chosen so that no result lies on an exact half.
    struct Case
    {
        // Both inputs are strings because the function works on the facts as already written for
        // the report, with the rate in kilohertz.
        const char* samples;
        const char* kilohertz;
        const char* ms;
    };
    // Samples divided by kilohertz give milliseconds directly: 10 / 48 = 0.2083. Below 1 the
    // result keeps one significant digit, so 0.0680 becomes "0.07" and 0.00521 becomes "0.005".
    // From 1 upwards it is rounded to a whole number, so 1.814 becomes "2". Zero stays "0".
    const Case cases[] = {
        { "10", "48", "0.2" },      // 0.2083
        { "3", "44.1", "0.07" },    // 0.0680
        { "1", "96", "0.01" },      // 0.0104
        { "1", "192", "0.005" },    // 0.00521
        { "7", "48", "0.1" },       // 0.1458
        { "64", "48", "1" },        // 1.333
        { "100", "44.1", "2" },     // 2.268
        { "80", "44.1", "2" },      // 1.814
        { "500", "44.1", "11" },    // 11.34
        { "1000", "48", "21" },     // 20.83
        { "0", "48", "0" },
        { "4410", "44.1", "100" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (DiagnosticText::latencyMilliseconds (c.samples, c.kilohertz), c.ms) << c.samples << " at " << c.kilohertz;
    // A zero rate would mean a division by zero, so the result is a question mark in place of a
    // number.
    EXPECT_EQ (DiagnosticText::latencyMilliseconds ("10", "0"), "?") << "no rate gives no number";
}

//==============================================================================
TEST (Diagnostics, TheShortCollectionHasItsKeysBeforeAndAfterTheFirstConfiguration)
{
    // Needed even for the short collection, because gathering `prefsTest` writes a value to the
    // preference store.
    ScopedPrefsFolder prefs;
    DiagnosticInputs inputs;
    inputs.wrapperType = AudioProcessor::wrapperType_LV2;

    // Before the audio settings are known, the four audio facts are absent from the map
    // altogether, not present with empty values.
    const std::set<std::string> unprepared { "architecture", "version", "format", "scale", "numFactoryPresets", "numUserPresets", "prefsTest" };
    // The second argument selects the short collection.
    const auto before = collectDiagnosticFacts (inputs, true);
    EXPECT_EQ (keysOf (before), unprepared);
    EXPECT_EQ (before.at ("architecture"), "x86_64");
    EXPECT_EQ (before.at ("version"), "3.15.0");
    EXPECT_EQ (before.at ("format"), "LV2");
    EXPECT_EQ (before.at ("scale"), "1.00");
    EXPECT_EQ (before.at ("numFactoryPresets"), "0");
    EXPECT_EQ (before.at ("numUserPresets"), "0");
    EXPECT_EQ (before.at ("prefsTest"), "Passed");

    inputs.audio = stereoAt (44100.0, 512, 64);
    inputs.hostScaleFactor = 2.0f;
    const auto after = collectDiagnosticFacts (inputs, true);
    // The expected keys grow by exactly the four audio facts; setting the scale factor changes a
    // value but adds no key.
    auto prepared = unprepared;
    prepared.insert ({ "sampleRate", "bufferSize", "channels", "latency" });
    EXPECT_EQ (keysOf (after), prepared);
    EXPECT_EQ (after.at ("sampleRate"), "44.1");
    EXPECT_EQ (after.at ("bufferSize"), "512");
    EXPECT_EQ (after.at ("channels"), "Stereo -> Stereo");
    EXPECT_EQ (after.at ("latency"), "64");
    EXPECT_EQ (after.at ("scale"), "2.00");
}

TEST (Diagnostics, TheFullCollectionAddsTheHostMachineAndPreferences)
{
    ScopedPrefsFolder prefs;
    // Created after the folder so that it uses the test's own preferences. It must outlive the
    // collections below, since the inputs hold only a pointer to its registry.
    NXFUserPrefsTable table;
    DiagnosticInputs inputs;
    inputs.audio = stereoAt (48000.0, 256, 0);
    inputs.preferences = &table.registry;
    inputs.settingsUrl = [] { return String ("https://www.tarnwick.com/lumenfold/3.15.0"); };
    inputs.hostDescription = "Unknown";
    // The test program itself stands in for the host. It is not inside a package, so the search
    // finds nothing and the description "Unknown" is used unchanged.
    inputs.hostExecutable = File::getSpecialLocation (File::currentExecutableFile);

    const auto facts = collectDiagnosticFacts (inputs, false);
    const std::set<std::string> full { "architecture", "version",  "format", "sampleRate", "bufferSize", "channels",
                                       "latency",      "scale",    "numFactoryPresets", "numUserPresets", "prefsTest",
                                       "daw",          "setting",  "model",  "os",         "processor",  "cores", "preferences" };
    EXPECT_EQ (keysOf (facts), full);
    EXPECT_EQ (facts.at ("daw"), "Unknown") << "no package holds the executable: the walk reaches the root";
    EXPECT_EQ (facts.at ("setting"), "https://www.tarnwick.com/lumenfold/3.15.0");
    // Only the prefix is fixed, as the rest depends on the machine running the test.
    EXPECT_TRUE (facts.at ("os").startsWith ("Linux ")) << facts.at ("os");
    EXPECT_GT (facts.at ("cores").getIntValue(), 0);
    EXPECT_TRUE (facts.at ("preferences").endsWith ("\n"));
    // The same inputs go through the short collection, so the absence of these seven facts comes
    // from the flag and not from missing data.
    for (const char* shortOnly : { "daw", "setting", "model", "os", "processor", "cores", "preferences" })
        EXPECT_EQ (collectDiagnosticFacts (inputs, true).count (shortOnly), 0u) << shortOnly;
}

TEST (Diagnostics, PresetsCountByTheirFileKind)
{
    // Builds presets that differ in nothing but their kind, the one field the counting is tested
    // on.
    const auto presetsOf = [] (std::initializer_list<int> kinds) {
        std::vector<PresetEntry> presets;
        for (const int kind : kinds)
            presets.push_back (PresetEntry { 0, "p", {}, {}, {}, kind });
        return presets;
    };
    struct Case
    {
        std::vector<PresetEntry> presets;
        int factory, user;
    };
    // Kind 0 counts as factory and kind 1 as user; other kinds count as neither. In the last case
    // 2 and -1 are ignored, which leaves one of each from four presets.
    const Case cases[] = { { presetsOf ({}), 0, 0 }, { presetsOf ({ 0, 0, 1 }), 2, 1 }, { presetsOf ({ 1, 2, -1, 0 }), 1, 1 } };
    for (const auto& c : cases)
    {
        const auto counts = DiagnosticText::countPresets (c.presets);
        EXPECT_EQ (counts.factory, c.factory);
        EXPECT_EQ (counts.user, c.user);
    }
}

TEST (Diagnostics, ThePreferencesFactListsEveryRegisteredPreferenceByName)
{
    ScopedPrefsFolder prefs;
    {
        NXFUserPrefsTable table;
        // Read from the table and not spelled out, so for this preference the test checks the name
        // and position of the line but not a particular default.
        const String gpu = table.gpuAcceleration.currentValueText();
        // Lines are ordered by displayed name, which can differ from the member's name:
        // `doubleClickKeyEntry` appears as "Keyboard Focus" and `uiScale` as "Window Size".
        EXPECT_EQ (DiagnosticText::preferences (table.registry), "Advanced Pane: Closed in New Instances\n"
                                                                 "Control Granularity: Standard\n"
                                                                 "Dark Mode: Auto\n"
                                                                 "Enable Hover Markers: Enabled\n"
                                                                 "Enable Metering: Enabled\n"
                                                                 "Enable Scroll Input: Enabled\n"
                                                                 "Enable Tooltips: Enabled\n"
                                                                 "GPU Acceleration: " + gpu + "\n"
                                                                 "Keyboard Focus: Single-Click\n"
                                                                 "Language: None\n"
                                                                 "Window Size: Standard (1.0x)\n");
        table.darkMode.setValue (NXFUserPrefs::DarkMode::On);
        table.granularity.setValue (NXFUserPrefs::Granularity::Coarse);
        table.doubleClickKeyEntry.setValue (NXFUserPrefs::DoubleClickKeyEntry::DoubleClick);
        table.uiScale.setValue (140);
    }
    // The first table is gone by now, so the changed values can only have come from storage.
    NXFUserPrefsTable changed;
    const auto text = DiagnosticText::preferences (changed.registry);
    for (const char* line : { "Control Granularity: Coarse\n", "Dark Mode: On\n", "Keyboard Focus: Double-Click\n" })
        EXPECT_TRUE (text.contains (line)) << line;
    EXPECT_TRUE (text.endsWith ("Window Size: " + String (NXFUserPrefs::uiScaleText (140)) + "\n"));

    // Missing or null entries give no line; what is left keeps its order.
    auto registry = changed.registry;
    // `registry` is a copy, so erasing and nulling entries leaves the table's own registry as it
    // was.
    registry.erase (NXFUserPrefs::Prefs::DarkMode);
    registry[NXFUserPrefs::Prefs::Language] = nullptr;
    const auto fewer = DiagnosticText::preferences (registry);
    EXPECT_FALSE (fewer.contains ("Dark Mode"));
    EXPECT_FALSE (fewer.contains ("Language"));
    // With "Dark Mode" erased, its two neighbours must touch, which shows that no blank line is
    // left in the gap.
    EXPECT_TRUE (fewer.contains ("Control Granularity: Coarse\nEnable Hover Markers"));
    EXPECT_EQ (DiagnosticText::preferences ({}), "");
}

TEST (Diagnostics, ThePreferenceStoreTestPassesOnlyWhenTheValueReachedTheFile)
{
    {
        ScopedPrefsFolder writable;
        // Taken before the store test so that it is a lower bound for the time stamp written by
        // it.
        const auto before = static_cast<long long> (std::time (nullptr));
        EXPECT_EQ (DiagnosticText::preferenceStoreTest(), "Passed");
        // Reads the persisted value and not the cached one, since the cache alone would not show
        // that the write reached the disk.
        const auto onDisk = preferencesReadPersistedString ("com.tarnwick", "Diagnostic");
        ASSERT_TRUE (onDisk.has_value());
        // The stored text is a time in whole seconds. Both bounds are inclusive because the write
        // and the clock readings may fall within the same second.
        EXPECT_GE (std::atoll (onDisk->c_str()), before);
        EXPECT_LE (std::atoll (onDisk->c_str()), static_cast<long long> (std::time (nullptr)));
        EXPECT_EQ (DiagnosticText::preferenceStoreTest(), "Passed") << "the next test overwrites the value";
    }
    {
        // A folder that cannot be made: the store's cache takes the write, the
        // disk never sees it.
        TemporaryFile blocker;
        // A plain file now sits where the parent folder would have to be, so creating "prefs"
        // below it fails.
        blocker.getFile().replaceWithText ("not a folder");
        ScopedPrefsFolder unwritable (blocker.getFile().getChildFile ("prefs"));
        EXPECT_EQ (DiagnosticText::preferenceStoreTest(), "Failed");
        // A second access to the same key still finds the value in the cache, which is why the
        // store test has to look at the file.
        PrefType cached (preferencesAppID (""), "Diagnostic");
        EXPECT_FALSE (cached.preferencesReadString().empty()) << "a read through the cache would have said Passed";
    }
    {
        ScopedPrefsFolder prefs;
        // Declared after `prefs`, so it is destroyed first, before the folder is deleted.
        const ReadOnlyFolder readOnly (prefs.folder.getFullPathName().toStdString());
        // `GTEST_SKIP` returns from the test, so this block has to come last; the two cases above
        // have run by then.
        if (! readOnly.made())
            GTEST_SKIP() << "no way to make a folder read-only here: " << readOnly.problem;
        EXPECT_EQ (DiagnosticText::preferenceStoreTest(), "Failed");
    }
}

TEST (Diagnostics, TheHostIsTheFirstPackageAboveTheExecutable)
{
    // Only the unused path is wanted: it becomes a folder when the first file below it is created.
    TemporaryFile root;
    const auto app = root.getFile().getChildFile ("Studio.app");
    const auto executable = app.getChildFile ("Contents/MacOS/Studio");
    // `create` also makes the missing parent folders.
    executable.create();
    const auto bare = root.getFile().getChildFile ("Bare.app");
    bare.getChildFile ("Contents/MacOS/Bare").create();

    // Replacing both questions about packages lets the upward walk be tested on plain folders.
    // Here the ".app" extension alone makes a package, and only `Studio.app` has a version.
    DiagnosticText::PackageProbe probe;
    probe.isPackage = [] (const File& f) { return f.hasFileExtension ("app"); };
    probe.shortVersion = [app] (const File& f) { return f == app ? String ("10.7.4") : String(); };

    // The walk goes from the executable through "MacOS" and "Contents" to `Studio.app`. The result
    // is the folder's name without its extension, followed by the version in brackets.
    EXPECT_EQ (DiagnosticText::host ("Unknown", executable, probe), "Studio (10.7.4)");
    // A package without a version still wins over the description and leaves the brackets empty.
    EXPECT_EQ (DiagnosticText::host ("Unknown", bare.getChildFile ("Contents/MacOS/Bare"), probe), "Bare ()");
    EXPECT_EQ (DiagnosticText::host ("Reaper", root.getFile().getChildFile ("elsewhere/none"), probe), "Reaper") << "does not exist";
    EXPECT_EQ (DiagnosticText::host ("Reaper", File(), probe), "Reaper") << "empty path";
    EXPECT_EQ (DiagnosticText::host ("Reaper", executable, DiagnosticText::systemPackageProbe()), "Reaper")
        << "here no folder is a package: the walk reaches the root";
    // The temporary file's own clean-up cannot remove a folder that still has contents.
    root.getFile().deleteRecursively();
}

//==============================================================================
DiagnosticFacts sampleFacts()
{
    // Has the same keys as a full collection. The latency of 10 samples at 48 kHz is used again by
    // the style test, where it reads 0.2 ms.
    return { { "architecture", "x86_64" },
             { "version", "3.15.0" },
             { "format", "VST3" },
             { "sampleRate", "48" },
             { "bufferSize", "512" },
             { "channels", "Stereo -> Stereo" },
             { "latency", "10" },
             { "scale", "1.50" },
             { "numFactoryPresets", "12" },
             { "numUserPresets", "3" },
             { "prefsTest", "Passed" },
             { "daw", "Unknown" },
             { "setting", "https://www.tarnwick.com/lumenfold/3.15.0?mg=-3&sw=150" },
             { "model", "ThinkPad X1 Carbon Gen 9" },
             { "os", "Linux 6.1.0-18-amd64" },
             { "processor", "AMD EPYC 7763" },
             { "cores", "8" },
             { "preferences", "Advanced Pane: Closed in New Instances\nWindow Size: Standard (1.0x)\n" } };
}

// Has the seven keys of a short collection made before the audio settings are known, so both
// report forms must cope with the missing lines.
DiagnosticFacts unpreparedFacts()
{
    return { { "architecture", "x86_64" }, { "version", "3.15.0" },        { "format", "Standalone" },
             { "scale", "1.00" },          { "numFactoryPresets", "0" },   { "numUserPresets", "0" },
             { "prefsTest", "Failed" } };
}

TEST (Diagnostics, BothFormsOfTheReportMatchTheirFixtures)
{
    struct Case
    {
        const char* fixture;
        DiagnosticFacts facts;
        std::shared_ptr<Usage> dsp, gpu;
        bool popup;
    };
    // The unprepared popup case mixes a null record with one at -1, so both ways of having no
    // measurement go through the whole report.
    const Case cases[] = {
        { "popup-form.txt", sampleFacts(), usageAt (12.34f), usageAt (56.9f), true },
        { "clipboard-form.txt", sampleFacts(), usageAt (12.34f), usageAt (56.9f), false },
        { "popup-form-unprepared.txt", unpreparedFacts(), nullptr, usageAt (-1.0f), true },
        { "clipboard-form-unprepared.txt", unpreparedFacts(), nullptr, nullptr, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fixture);
        const auto items = formatDiagnosticsText (c.facts, c.dsp, c.gpu, c.popup);
        // The comparison is exact, line ends included. A fixture that cannot be read loads as an
        // empty string.
        EXPECT_EQ (concatenateItems (items), fixtures.getChildFile (c.fixture).loadFileAsString());
    }
}

TEST (Diagnostics, TheReportsItemsCarryTheirStyles)
{
    const auto items = formatDiagnosticsText (sampleFacts(), usageAt (1.0f), usageAt (1.0f), true);
    // Stops the test here if the list is too short, because the checks below index up to the
    // fourth item.
    ASSERT_GE (items.size(), 4u);
    EXPECT_EQ (items.front().text, "Lumenfold Info\n");
    EXPECT_EQ (items.front().style.fontId, 1);
    EXPECT_EQ (items.front().style.alignment, 1);
    EXPECT_EQ (items[1].text, "Architecture: ");
    EXPECT_EQ (items[1].style.fontId, 0);
    EXPECT_EQ (items[2].text, "x86_64");
    EXPECT_EQ (items[2].style.fontId, 2) << "values are bold";
    EXPECT_EQ (items[3].style.fontId, 0);
    for (const auto& item : items)
        EXPECT_EQ (item.style.size, 14.0f);

    // The latency line: its milliseconds are one italic item.
    const auto latency = std::find_if (items.begin(), items.end(), [] (const StyledTextItem& i) { return i.text == "Latency: "; });
    // The search result is dereferenced two places further on: label, value, then milliseconds.
    ASSERT_NE (latency, items.end());
    EXPECT_EQ ((latency + 2)->text, " (0.2 ms)");
    EXPECT_EQ ((latency + 2)->style.fontId, 1);
    EXPECT_EQ ((latency + 2)->style.alignment, 0);

    // Title, fact lines and hint: three paragraphs.
    std::vector<std::shared_ptr<NXFParagraph>> paragraphs;
    buildParagraphFromItems (items, paragraphs, 0xFF000000u);
    EXPECT_EQ (paragraphs.size(), 3u);

    // Without either of its facts there is no latency line.
    for (const char* missing : { "latency", "sampleRate" })
    {
        auto facts = sampleFacts();
        // The milliseconds need both numbers, so losing either one removes the whole line, not
        // just the part in brackets.
        facts.erase (missing);
        const auto text = concatenateItems (formatDiagnosticsText (facts, nullptr, nullptr, true));
        EXPECT_FALSE (text.contains ("Latency")) << missing;
    }
}

/** The item's size as the report's paragraphs give it, made here run by run. */
Point<int> sizeFromSeparateParagraphs (const std::vector<StyledTextItem>& items)
{
    // The groups hold pointers into `items`, so the vector must stay unchanged while they are in
    // use.
    std::vector<std::vector<const StyledTextItem*>> groups;
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        // A change of alignment starts a new paragraph. Testing for the first item beforehand
        // keeps `items[i - 1]` in range.
        if (i == 0 || items[i].style.alignment != items[i - 1].style.alignment)
            groups.emplace_back();
        groups.back().push_back (&items[i]);
    }
    float longest = 0.0f, height = 0.0f;
    for (const auto& group : groups)
    {
        NXFParagraph paragraph;
        buildParagraph (paragraph, false);
        for (std::size_t i = 0; i < group.size(); ++i)
        {
            auto text = group[i]->text;
            // Only the last run of a paragraph loses its line break; otherwise the break would add
            // an empty line to the height.
            if (i + 1 == group.size() && text.endsWith ("\n"))
                text = text.dropLastCharacters (1);
            paragraph.addText (text.toStdString(), group[i]->style);
        }
        // Line widths and height exist only after the layout. The width given is far above that of
        // the report's lines, so the longest line is a natural one.
        paragraph.layout (1000.0f);
        longest = std::max (longest, paragraph.paragraph->getLongestLine());
        // The gap of 8 goes between paragraphs and not before the first: three heights a, b and c
        // add up to a + 8 + b + 8 + c.
        height += (height != 0.0f ? 8.0f : 0.0f) + paragraph.getHeight();
    }
    // Fractions are cut off before the last 4 is added: a longest line of 200.6 gives 220 + 4 =
    // 224, and a height of 190.5 gives 194.
    return { static_cast<int> (longest + 20.0f) + 4, static_cast<int> (height) + 4 };
}

TEST (Diagnostics, TheMenuIsOneItemSizedFromTheReportBeforeTheMeasurementsRestart)
{
    // JUCE's message system has to exist before components and timers are created, and must
    // outlive them.
    ScopedJuceInitialiser_GUI gui;
    auto dsp = usageAt (12.34f), gpu = usageAt (56.9f);
    LookAndFeel_V4 lookAndFeel;
    int copies = 0;
    auto menu = NXFDiagnostic::getPopupMenu (sampleFacts(), dsp, gpu, lookAndFeel, [&] { ++copies; });

    EXPECT_TRUE (dsp->enabled.load());
    EXPECT_TRUE (gpu->enabled.load());
    // The menu's text was built from 12.34 and 56.9 before these resets; resetting first would
    // have put "Loading..." into it.
    EXPECT_EQ (dsp->value.load(), -1.0f) << "the measurements restart";
    EXPECT_EQ (gpu->value.load(), -1.0f);
    EXPECT_EQ (copies, 0);

    PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    const auto& entry = it.getItem();
    EXPECT_EQ (entry.itemID, 351);
    EXPECT_EQ (entry.subMenu, nullptr);
    EXPECT_TRUE (entry.text.isEmpty());
    auto* item = dynamic_cast<NXFPopupMenu::CustomComponent*> (entry.customComponent.get());
    ASSERT_NE (item, nullptr);
    EXPECT_FALSE (item->isTriggeredAutomatically());
    EXPECT_EQ (item->dismissDelayMs, 850);
    EXPECT_TRUE (item->isTimerRunning());
    EXPECT_EQ (item->getTimerInterval(), 1000);
    EXPECT_FALSE (it.next()) << "one item only";

    int w = 0, h = 0;
    item->getIdealSize (w, h);
    // Uses new records, because `dsp` and `gpu` now hold -1 and would give texts of another width.
    const auto expected = sizeFromSeparateParagraphs (formatDiagnosticsText (sampleFacts(), usageAt (12.34f), usageAt (56.9f), true));
    EXPECT_EQ (Point<int> (w, h), expected);
    auto* caches = dynamic_cast<NXFDiagnostic::TextCaches*> (item->content.get());
    ASSERT_NE (caches, nullptr);
    EXPECT_EQ (caches->getBounds(), Rectangle<int> (0, 0, w, h));
    EXPECT_FALSE (caches->copied);
    EXPECT_GT (h, 11 * 14) << "eleven lines and a hint";

    // A longer fact widens the item by about the difference of the texts.
    auto wider = sampleFacts();
    wider["channels"] = "7.1.6 -> 7.1.6 and a good deal more text than before";
    auto widerMenu = NXFDiagnostic::getPopupMenu (wider, nullptr, nullptr, lookAndFeel, {});
    PopupMenu::MenuItemIterator widerIt (widerMenu);
    ASSERT_TRUE (widerIt.next());
    int w2 = 0, h2 = 0;
    widerIt.getItem().customComponent->getIdealSize (w2, h2);
    // The margin is well below the width of the added text, so the check does not depend on exact
    // font metrics. The unchanged height shows that the longer line did not wrap.
    EXPECT_GT (w2, w + 150);
    EXPECT_EQ (h2, h);
}
} // namespace
