// What an LV2 host reads about the plug-in: the description the build writes
// into the bundle (dsp.ttl: each parameter's range, default, unit, toggle or
// labelled choices, the release's version, the maker; manifest.ttl: the
// presets), and the presets as JUCE's LV2 host lists and applies them.

#include "plugin/Lv2Description.h"
#include "product/ParameterTable.h"
#include "tests/plugin/PluginHostEnvironment.h"
#include "tools/host-check/HostedPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
// GoogleTest takes ownership of the environment, so nothing deletes it here. Initialising the
// variable registers it before main runs, and its SetUp then starts JUCE before the first test
// creates a plug-in.
[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment (new PluginHostEnvironment);

const juce::File bundle = juce::File (LUMENFOLD_LV2_FOLDER).getChildFile ("Lumenfold.lv2");

/** One parameter's statement in dsp.ttl ("plug:<symbol>" up to its final
    " ."), with the numbers and properties it states. */
struct Lv2Parameter
{
    juce::String text;
    juce::String label;
    // The three numbers start as NaN, which equals nothing, itself included: a number missing from
    // the file fails its comparison instead of passing as 0.
    double defaultValue = std::nan ("");
    double minimum = std::nan ("");
    double maximum = std::nan ("");
    bool enumeration = false;
    bool toggled = false;
    std::vector<juce::String> pointLabels;
};

// Reads the number that follows the first occurrence of the key, up to the next space:
// "lv2:minimum -96 ;" gives -96. An absent key gives NaN.
double numberAfter (const juce::String& text, const juce::String& key)
{
    const int at = text.indexOf (key);
    return at < 0 ? std::nan ("") : text.substring (at + key.length()).trimStart().upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
}

// Splits the description by its layout, not with a Turtle parser: a statement starts with "plug:"
// at the start of a line and ends at " ." before a line end. The map is keyed by symbol, so a
// repeated symbol would replace the earlier entry and lower the count the tests check.
std::map<juce::String, Lv2Parameter> parametersOf (const juce::String& description)
{
    std::map<juce::String, Lv2Parameter> parameters;
    for (int at = description.indexOf ("\nplug:"); at >= 0; at = description.indexOf (at + 1, "\nplug:"))
    {
        // Skipping one character drops the line end that was part of the search text, so the
        // statement begins with "plug:".
        const juce::String statement = description.substring (at + 1).upToFirstOccurrenceOf (" .\n", false, false);
        // The namespace also holds subjects that are not parameters, such as the pan unit; they
        // must not count towards the 33.
        if (! statement.contains ("a lv2:Parameter"))
            continue;
        Lv2Parameter p;
        p.text = statement;
        // Takes the first label in the statement, which is the parameter's own as long as it
        // stands before those of the scale points.
        p.label = statement.fromFirstOccurrenceOf ("rdfs:label \"", false, false).upToFirstOccurrenceOf ("\"", false, false);
        p.defaultValue = numberAfter (statement, "lv2:default");
        p.minimum = numberAfter (statement, "lv2:minimum");
        p.maximum = numberAfter (statement, "lv2:maximum");
        p.enumeration = statement.contains ("lv2:enumeration");
        p.toggled = statement.contains ("lv2:toggled");
        // Without a scale point this text is empty, the loop finds nothing and pointLabels stays
        // empty. Starting at the first scale point keeps the parameter's own label out of the
        // list.
        const juce::String points = statement.fromFirstOccurrenceOf ("lv2:scalePoint", false, false);
        // The 12 added to the position is the length of the search text, its opening quote
        // included, so the label starts right behind it.
        for (int label = points.indexOf ("rdfs:label \""); label >= 0; label = points.indexOf (label + 1, "rdfs:label \""))
            p.pointLabels.push_back (points.substring (label + 12).upToFirstOccurrenceOf ("\"", false, false));
        // The symbol is the rest of the statement's first line after "plug:", so "plug:mbf" is
        // stored as "mbf".
        parameters[statement.fromFirstOccurrenceOf ("plug:", false, false).upToFirstOccurrenceOf ("\n", false, false).trim()] = p;
    }
    return parameters;
}

/** The factory presets' names, in file order, from the bundle's own file. */
std::vector<juce::String> factoryPresetNames()
{
    std::vector<juce::String> names;
    // Presets are grouped in sections; the two loops flatten them into one list. Both levels have
    // to be arrays, as getArray gives a null pointer for anything else.
    const juce::var file = juce::JSON::parse (bundle.getChildFile ("Resources/NXPresets.json"));
    for (const auto& section : *file["LF3X"]["sections"].getArray())
        for (const auto& preset : *section["presets"].getArray())
            names.push_back (preset["name"].toString());
    return names;
}

struct RangeCase
{
    const char* symbol;
    const char* label;
    double minimum, maximum, defaultValue;
};

TEST (Lv2Description, ParametersShowTheirRangesTogglesAndChoices)
{
    const juce::String description = bundle.getChildFile ("dsp.ttl").loadFileAsString();
    // A file that cannot be read loads as an empty text, so this stops the test before the parser
    // reports a misleading count of 0.
    ASSERT_TRUE (description.isNotEmpty());
    const auto parameters = parametersOf (description);
    ASSERT_EQ (parameters.size(), 33u);

    // Gains in dB, frequencies in Hz, percentages, pans: real ranges and defaults.
    const RangeCase ranges[] = {
        { "mg", "Mid Gain", -96, 12, 0 },           { "sg", "Side Gain", -96, 12, 0 },
        { "mt", "Mid Tilt Gain", -12, 12, 0 },      { "ppig", "Preprocess Input Gain", -30, 30, 0 },
        { "mbf", "Mono Below Freq", 4, 24000, 4 },  { "mtrl", "Mid Tilt Range Low", 10, 24000, 250 },
        { "strh", "Side Tilt Range High", 10, 24000, 20000 },
        { "sw", "Stereo Width", 0, 200, 100 },      { "mbs", "Mono Below Strength", 0, 100, 100 },
        { "mbb", "Mono Below Bass Makeup", 0, 200, 0 },    { "mpn", "Mid Pan", -100, 100, 0 },
    };
    for (const RangeCase& c : ranges)
    {
        SCOPED_TRACE (c.symbol);
        // The map's at() throws for an unknown symbol; asserting first gives a plain failure under
        // the symbol's name.
        ASSERT_EQ (parameters.count (c.symbol), 1u);
        const Lv2Parameter& p = parameters.at (c.symbol);
        EXPECT_EQ (p.label, c.label);
        EXPECT_DOUBLE_EQ (p.minimum, c.minimum);
        EXPECT_DOUBLE_EQ (p.maximum, c.maximum);
        EXPECT_DOUBLE_EQ (p.defaultValue, c.defaultValue);
        EXPECT_FALSE (p.enumeration);
    }

    // The on/off switches are toggles; the other two-way choices and the
    // modes are labelled choices.
    const std::set<juce::String> switches { "power", "ms", "mm", "ss", "sm", "mbl", "apl", "atl", "moo", "soo", "mboo" };
    for (const auto& [symbol, p] : parameters)
    {
        SCOPED_TRACE (symbol);
        // Checks both directions: a listed switch without lv2:toggled fails, and so does a toggle
        // that is not in the list.
        EXPECT_EQ (p.toggled, switches.count (symbol) == 1);
        if (p.toggled)
        {
            EXPECT_EQ (p.pointLabels, (std::vector<juce::String> { "Off", "On" }));
        }
    }
    EXPECT_EQ (parameters.at ("im").pointLabels, (std::vector<juce::String> { "Left | Right", "Mid | Side" }));
    EXPECT_EQ (parameters.at ("swm").pointLabels,
               (std::vector<juce::String> { "Standard", "Natural", "Shuffler A", "Shuffler B", "Shuffler C", "M/S Blend" }));
    EXPECT_TRUE (parameters.at ("swm").enumeration);
    EXPECT_EQ (parameters.at ("mtal").pointLabels.size(), 4u);
    // Four evenly spaced points from 0 to 1 lie at 0, 1/3, 2/3 and 1, so the default is the third
    // choice. The tolerance allows for 2/3 being written as a rounded decimal.
    EXPECT_NEAR (parameters.at ("mtal").defaultValue, 2.0 / 3.0, 1.0e-6) << "a mode keeps the scale of its labels";

    // The maker without an e-mail address rather than the file's own path.
    EXPECT_FALSE (description.contains ("foaf:mbox <>"));
    EXPECT_TRUE (description.contains ("foaf:name \"Tarnwick\""));
}

const juce::String unitsNs = "http://lv2plug.in/ns/extensions/units#";

struct UnitCase
{
    const char* symbol;
    juce::String unit; // full URI
};

TEST (Lv2Description, EveryQuantityNamesItsUnitAndEverySwitchOrChoiceItsLabels)
{
    // Read as a host reads it, through lilv.
    const HostedPlugin::Lv2Statements lv2 (LUMENFOLD_LV2_FOLDER);
    ASSERT_TRUE (lv2.found());
    // Subjects and units are compared as full URIs here, where dsp.ttl writes the short "plug:"
    // prefix.
    const juce::String plug = juce::String (HostedPlugin::lv2Uri) + ":";
    const auto unitOf = [&] (const juce::String& symbol) { return lv2.value (plug + symbol, unitsNs + "unit"); };

    const UnitCase units[] = {
        { "mg", unitsNs + "db" },        { "mt", unitsNs + "db" },   { "ppig", unitsNs + "db" },
        { "ppog", unitsNs + "db" },      { "mbf", unitsNs + "hz" },  { "strl", unitsNs + "hz" },
        { "sw", unitsNs + "pc" },        { "mbs", unitsNs + "pc" },  { "mbb", unitsNs + "pc" },
        { "mpn", plug + "panPercent" },  { "spn", plug + "panPercent" },
    };
    for (const UnitCase& c : units)
        EXPECT_EQ (unitOf (c.symbol), c.unit) << c.symbol;

    // Every parameter: a unit, or labels for each of its values.
    const auto parameters = parametersOf (bundle.getChildFile ("dsp.ttl").loadFileAsString());
    ASSERT_EQ (parameters.size(), 33u);
    for (const auto& [symbol, p] : parameters)
    {
        SCOPED_TRACE (symbol);
        // A switch has to state lv2:enumeration as well as lv2:toggled to be checked for labels
        // here; without it, the other branch would ask it for a unit.
        if (p.enumeration)
        {
            EXPECT_EQ (unitOf (symbol), "");
            // Modes lie on a 0 to 1 scale: their values are the table's.
            const auto descriptor = std::find_if (kParameterDescriptors.begin(), kParameterDescriptors.end(),
                                                  [&] (const ParameterDescriptor& d) { return symbol == d.shortIds.front(); });
            ASSERT_NE (descriptor, kParameterDescriptors.end());
            EXPECT_EQ (p.pointLabels.size(), descriptor->valueLabels.size());
        }
        else
        {
            EXPECT_NE (unitOf (symbol), "");
        }
    }

    // LV2 has no unit for a pan position: the plug-in's own says what it is.
    const juce::String pan = plug + "panPercent";
    EXPECT_EQ (lv2.value (pan, "http://www.w3.org/1999/02/22-rdf-syntax-ns#type"), unitsNs + "Unit");
    EXPECT_EQ (lv2.value (pan, unitsNs + "symbol"), "%");
    // The render text is a printf format: a value of 50 shows as "50 %", the doubled sign standing
    // for one.
    EXPECT_EQ (lv2.value (pan, unitsNs + "render"), "%.0f %%");
    EXPECT_EQ (lv2.value (pan, "http://www.w3.org/2000/01/rdf-schema#label"), "percent of pan");
}

TEST (Lv2Description, TheReleaseIsTheVst3sVersionCountedAsLv2CountsReleases)
{
    const HostedPlugin::Lv2Statements lv2 (LUMENFOLD_LV2_FOLDER);
    const auto release = lv2.release();
    HostedPlugin::Loader vst3 (HostedPlugin::Format::vst3, LUMENFOLD_VST3_BUNDLE);
    ASSERT_NE (vst3.description(), nullptr);
    EXPECT_EQ (release.revision, vst3.description()->version);
    EXPECT_EQ (lv2.bundle(), bundle.getFullPathName());

    // Maps the revision the bundle states, so the numbers are checked against the version written
    // beside them, and the comparison above ties that version to the VST3's.
    const auto expected = Lv2Description::lv2VersionOf (release.revision.toStdString());
    ASSERT_TRUE (expected.has_value()) << release.revision;
    EXPECT_EQ (release.minorVersion, expected->minor);
    EXPECT_EQ (release.microVersion, expected->micro);
    // An odd number would mark a development build to LV2 hosts.
    EXPECT_EQ (release.minorVersion % 2, 0);
    EXPECT_EQ (release.microVersion % 2, 0);
}

TEST (Lv2Description, ProductVersionsMapToEvenLv2VersionsThatGrowWithEveryRelease)
{
    // The expected pairs follow one rule: 1000 times the major number plus 10 times the minor,
    // then twice the patch. For 3.5.1 that is 3000 + 50 = 3050 and 2. Both results are even for
    // any version.
    const std::pair<const char*, std::pair<int, int>> mapped[] = {
        { "3.15.0", { 3150, 0 } }, { "3.15.1", { 3150, 2 } }, { "3.5.1", { 3050, 2 } },
        { "3.12.0", { 3120, 0 } }, { "4.0.0", { 4000, 0 } },  { "0.1.0", { 10, 0 } },
    };
    for (const auto& [text, version] : mapped)
    {
        const auto lv2 = Lv2Description::lv2VersionOf (text);
        ASSERT_TRUE (lv2.has_value()) << text;
        EXPECT_EQ (std::pair (lv2->minor, lv2->micro), version) << text;
    }
    // Releases in order stay in order.
    const char* inOrder[] = { "3.5.1", "3.9.9", "3.12.0", "3.15.0", "3.15.1", "3.99.7", "4.0.0" };
    // Pairs compare by their first number, then by the second: 3.9.9 gives (3090, 18) and stays
    // below 3.12.0 with (3120, 0), although its patch is higher and "3.9.9" sorts after "3.12.0"
    // as text.
    for (std::size_t i = 1; i < std::size (inOrder); ++i)
    {
        const auto a = *Lv2Description::lv2VersionOf (inOrder[i - 1]), b = *Lv2Description::lv2VersionOf (inOrder[i]);
        EXPECT_LT (std::pair (a.minor, a.micro), std::pair (b.minor, b.micro)) << inOrder[i];
    }
    // By the same rule 3.100.0 would become 4000, the number of 4.0.0, so a minor number of 100
    // has to be refused. The others have too few or too many parts, an empty part, or characters
    // that are not digits.
    for (const char* refused : { "3.100.0", "3.15", "3.15.0.1", "x.1.2", "3.15.0-beta", "-1.2.3", "", "3..0" })
        EXPECT_FALSE (Lv2Description::lv2VersionOf (refused).has_value()) << refused;
}

TEST (Lv2Description, ADescriptionWrittenOtherwiseStopsTheBuildWithWhatIsMissing)
{
    const std::string written = bundle.getChildFile ("dsp.ttl").loadFileAsString().toStdString();
    // The finished file holds JUCE's statements still; without them the finisher refuses.
    const std::pair<std::string, std::string> cases[] = {
        { "\tlv2:minorVersion ", "lv2:minorVersion" },
        { "\tlv2:microVersion ", "lv2:microVersion" },
        { "plug:mbf\n\ta lv2:Parameter ;\n", "no parameter statement for mbf" },
    };
    for (const auto& [removed, reason] : cases)
    {
        SCOPED_TRACE (reason);
        std::string damaged = written;
        const auto at = damaged.find (removed);
        // If the text to remove were not there, the description would stay whole and the case
        // would prove nothing.
        ASSERT_NE (at, std::string::npos);
        damaged.replace (at, removed.size(), "\t");
        try
        {
            Lv2Description::finish (damaged, "3.15.0");
            // Reached when finish accepts the damaged text. An exception of another type is not
            // caught here and fails the test through GoogleTest.
            ADD_FAILURE() << "finished";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_NE (std::string (error.what()).find (reason), std::string::npos) << error.what();
        }
    }
    // The description is undamaged here, so the two-part version is the sole cause of the
    // exception.
    EXPECT_THROW (Lv2Description::finish (written, "3.15"), std::runtime_error);
}

TEST (Lv2Description, TheManifestListsTheFactoryPresetsAndNoBlankOne)
{
    const juce::String manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();
    std::vector<juce::String> labels;
    // Takes the first label after each preset's type. Comparing whole vectors checks order and
    // number too, so an additional preset with an empty name fails.
    for (int at = manifest.indexOf ("a pset:Preset"); at >= 0; at = manifest.indexOf (at + 1, "a pset:Preset"))
        labels.push_back (manifest.substring (at).fromFirstOccurrenceOf ("rdfs:label \"", false, false).upToFirstOccurrenceOf ("\"", false, false));
    EXPECT_EQ (labels, factoryPresetNames());
}

TEST (Lv2Description, AHostsPresetIsAFactoryPresetAndChoosingOneAppliesIt)
{
    // Declared before the instance, so it is destroyed after it.
    HostedPlugin::Loader loader (HostedPlugin::Format::lv2, LUMENFOLD_LV2_FOLDER);
    juce::String error;
    const auto instance = loader.create (48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    const auto names = factoryPresetNames();
    std::vector<juce::String> programs;
    for (int i = 0; i < instance->getNumPrograms(); ++i)
        programs.push_back (instance->getProgramName (i));
    // The host may list the presets in another order, so order is left out; multisets still notice
    // a name that is missing or occurs twice.
    EXPECT_EQ (std::multiset<juce::String> (programs.begin(), programs.end()), std::multiset<juce::String> (names.begin(), names.end()));

    // "Gentle Widen" sets Stereo Width to 120 %; the host hears the values
    // the plug-in reports from its next blocks.
    const auto chosen = std::find (programs.begin(), programs.end(), juce::String ("Gentle Widen"));
    ASSERT_NE (chosen, programs.end());
    auto* width = HostedPlugin::parameterNamed (*instance, "Stereo Width");
    ASSERT_NE (width, nullptr);
    // The default of 100 % on a range of 0 to 200 % is 0.5, which shows that the later 0.6 comes
    // from the preset.
    EXPECT_FLOAT_EQ (width->getValue(), 0.5f);
    instance->prepareToPlay (48000.0, 512);
    // The names were collected by program index, so the position in the vector is the index the
    // host expects.
    instance->setCurrentProgram (static_cast<int> (chosen - programs.begin()));
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    // Blocks must keep running for the new value to arrive. The deadline ends the loop if it never
    // does, and the check after the loop then fails.
    while (std::abs (width->getValue() - 0.6f) > 1.0e-6f && std::chrono::steady_clock::now() < deadline)
    {
        buffer.clear();
        instance->processBlock (buffer, midi);
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    EXPECT_FLOAT_EQ (width->getValue(), 0.6f) << "120 % of 0..200 %";
    instance->releaseResources();
}
} // namespace
