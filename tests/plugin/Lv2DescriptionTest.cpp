// What an LV2 host reads about the plug-in: the description the build writes
// into the bundle (dsp.ttl: each parameter's range, default, toggle or labelled
// choices, the maker; manifest.ttl: the presets), and the presets as JUCE's LV2
// host lists and applies them.

#include "tests/plugin/PluginHostEnvironment.h"
#include "tools/host-check/HostedPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment (new PluginHostEnvironment);

const juce::File bundle = juce::File (LUMENFOLD_LV2_FOLDER).getChildFile ("Lumenfold.lv2");

/** One parameter's statement in dsp.ttl ("plug:<symbol>" up to its final
    " ."), with the numbers and properties it states. */
struct Lv2Parameter
{
    juce::String text;
    juce::String label;
    double defaultValue = std::nan ("");
    double minimum = std::nan ("");
    double maximum = std::nan ("");
    bool enumeration = false;
    bool toggled = false;
    std::vector<juce::String> pointLabels;
};

double numberAfter (const juce::String& text, const juce::String& key)
{
    const int at = text.indexOf (key);
    return at < 0 ? std::nan ("") : text.substring (at + key.length()).trimStart().upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
}

std::map<juce::String, Lv2Parameter> parametersOf (const juce::String& description)
{
    std::map<juce::String, Lv2Parameter> parameters;
    for (int at = description.indexOf ("\nplug:"); at >= 0; at = description.indexOf (at + 1, "\nplug:"))
    {
        const juce::String statement = description.substring (at + 1).upToFirstOccurrenceOf (" .\n", false, false);
        if (! statement.contains ("a lv2:Parameter"))
            continue;
        Lv2Parameter p;
        p.text = statement;
        p.label = statement.fromFirstOccurrenceOf ("rdfs:label \"", false, false).upToFirstOccurrenceOf ("\"", false, false);
        p.defaultValue = numberAfter (statement, "lv2:default");
        p.minimum = numberAfter (statement, "lv2:minimum");
        p.maximum = numberAfter (statement, "lv2:maximum");
        p.enumeration = statement.contains ("lv2:enumeration");
        p.toggled = statement.contains ("lv2:toggled");
        const juce::String points = statement.fromFirstOccurrenceOf ("lv2:scalePoint", false, false);
        for (int label = points.indexOf ("rdfs:label \""); label >= 0; label = points.indexOf (label + 1, "rdfs:label \""))
            p.pointLabels.push_back (points.substring (label + 12).upToFirstOccurrenceOf ("\"", false, false));
        parameters[statement.fromFirstOccurrenceOf ("plug:", false, false).upToFirstOccurrenceOf ("\n", false, false).trim()] = p;
    }
    return parameters;
}

/** The factory presets' names, in file order, from the bundle's own file. */
std::vector<juce::String> factoryPresetNames()
{
    std::vector<juce::String> names;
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
    EXPECT_NEAR (parameters.at ("mtal").defaultValue, 2.0 / 3.0, 1.0e-6) << "a mode keeps the scale of its labels";

    // The maker without an e-mail address rather than the file's own path.
    EXPECT_FALSE (description.contains ("foaf:mbox <>"));
    EXPECT_TRUE (description.contains ("foaf:name \"Tarnwick\""));
}

TEST (Lv2Description, TheManifestListsTheFactoryPresetsAndNoBlankOne)
{
    const juce::String manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();
    std::vector<juce::String> labels;
    for (int at = manifest.indexOf ("a pset:Preset"); at >= 0; at = manifest.indexOf (at + 1, "a pset:Preset"))
        labels.push_back (manifest.substring (at).fromFirstOccurrenceOf ("rdfs:label \"", false, false).upToFirstOccurrenceOf ("\"", false, false));
    EXPECT_EQ (labels, factoryPresetNames());
}

TEST (Lv2Description, AHostsPresetIsAFactoryPresetAndChoosingOneAppliesIt)
{
    HostedPlugin::Loader loader (HostedPlugin::Format::lv2, LUMENFOLD_LV2_FOLDER);
    juce::String error;
    const auto instance = loader.create (48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    const auto names = factoryPresetNames();
    std::vector<juce::String> programs;
    for (int i = 0; i < instance->getNumPrograms(); ++i)
        programs.push_back (instance->getProgramName (i));
    EXPECT_EQ (std::multiset<juce::String> (programs.begin(), programs.end()), std::multiset<juce::String> (names.begin(), names.end()));

    // "Gentle Widen" sets Stereo Width to 120 %; the host hears the values
    // the plug-in reports from its next blocks.
    const auto chosen = std::find (programs.begin(), programs.end(), juce::String ("Gentle Widen"));
    ASSERT_NE (chosen, programs.end());
    auto* width = HostedPlugin::parameterNamed (*instance, "Stereo Width");
    ASSERT_NE (width, nullptr);
    EXPECT_FLOAT_EQ (width->getValue(), 0.5f);
    instance->prepareToPlay (48000.0, 512);
    instance->setCurrentProgram (static_cast<int> (chosen - programs.begin()));
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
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
