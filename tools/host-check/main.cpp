// lumenfold-host-check: loads the installed VST3 and LV2 plug-ins as a host
// does, runs three seconds of a test signal through each with a few settings,
// and prints the levels before and after.
//
//   lumenfold-host-check [--vst3 <bundle>] [--lv2 <folder>] [<audio file>]
//
// Without options it looks where cmake --install puts the plug-ins
// (~/.vst3/Lumenfold.vst3, and the usual LV2 folders with ~/.lv2); an LV2
// folder given is read in place of ~/.lv2. Without an audio file it uses its
// own test signal at 48 kHz: 220 Hz on the left, 330 Hz on the right and a
// little of each in the other channel; a file runs at its own sample rate,
// read as the render tool reads it and reported in its words (what was read,
// how much, and what was wrong with it). Exits with 1 when the file is
// refused or holds no frames, or a plug-in cannot be loaded or gives a sample
// that is not a number.

#include "tools/host-check/CheckSignal.h"
#include "tools/host-check/HostedPlugin.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr int blockSize = 512;
constexpr double signalSeconds = 3.0;

using CheckSignal::Levels;
using CheckSignal::Signal;

void printLevels (const char* label, const Levels& levels)
{
    std::printf ("  %-31s L %7.2f  R %7.2f  M %7.2f  S %7.2f dBFS\n", label, levels.left, levels.right, levels.mid, levels.side);
}

struct Setting
{
    const char* label;
    std::vector<std::pair<const char*, float>> values; // parameter name, normalised value
};

/** Runs the signal through a fresh instance with one setting; nullopt when the
    instance cannot be made. */
std::optional<Levels> process (HostedPlugin::Loader& loader, const Signal& signal, const Setting& setting)
{
    const double sampleRate = signal.sampleRate;
    juce::String error;
    const auto instance = loader.create (sampleRate, blockSize, error);
    if (instance == nullptr)
    {
        std::printf ("  cannot create an instance: %s\n", error.toRawUTF8());
        return std::nullopt;
    }
    for (const auto& [name, value] : setting.values)
    {
        auto* parameter = HostedPlugin::parameterNamed (*instance, name);
        if (parameter == nullptr)
        {
            std::printf ("  no parameter \"%s\"\n", name);
            return std::nullopt;
        }
        parameter->setValueNotifyingHost (value);
    }
    instance->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> output (signal.samples);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> block (2, blockSize);
    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        const int n = std::min (blockSize, output.getNumSamples() - start);
        block.setSize (2, n, false, false, true);
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, output, ch, start, n);
        instance->processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            output.copyFrom (ch, start, block, ch, 0, n);
    }
    instance->releaseResources();
    return CheckSignal::levelsOf (output);
}

/** The path given after option, made absolute (the formats want absolute
    paths), or fallback. */
juce::String argumentAfter (const juce::StringArray& args, const juce::String& option, const juce::String& fallback)
{
    const int at = args.indexOf (option);
    if (at < 0 || at + 1 >= args.size())
        return fallback;
    return juce::File::getCurrentWorkingDirectory().getChildFile (args[at + 1]).getFullPathName();
}
} // namespace

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    if (args.contains ("--help") || args.contains ("-h"))
    {
        std::printf ("usage: lumenfold-host-check [--vst3 <bundle>] [--lv2 <folder>] [<audio file>]\n");
        return 0;
    }

    const juce::File home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const juce::String vst3 = argumentAfter (args, "--vst3", home.getChildFile (".vst3/Lumenfold.vst3").getFullPathName());
    const juce::String lv2 = argumentAfter (args, "--lv2", {}); // empty: the usual LV2 folders

    juce::String file;
    for (int i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--vst3" || args[i] == "--lv2")
            ++i;
        else
            file = args[i];
    }
    Signal signal;
    try
    {
        signal = file.isNotEmpty() ? CheckSignal::fromFile (file.toStdString(), signalSeconds) : CheckSignal::builtIn (signalSeconds);
    }
    catch (const std::exception& error)
    {
        std::printf ("%s\nhost check FAILED\n", error.what());
        return 1;
    }

    const std::vector<Setting> settings { { "defaults", {} },
                                          { "Stereo Width 0 % (mono)", { { "Stereo Width", 0.0f } } },
                                          { "Stereo Width 200 %", { { "Stereo Width", 1.0f } } },
                                          { "the same, Master off", { { "Stereo Width", 1.0f }, { "Master On/Off", 0.0f } } } };

    std::printf ("Signal: %s; blocks of %d\n", signal.description.c_str(), blockSize);
    for (const std::string& finding : signal.findings)
        std::printf ("%s\n", finding.c_str());
    if (signal.samples.getNumSamples() == 0)
    {
        std::printf ("the file holds no frames to play\nhost check FAILED\n");
        return 1;
    }
    bool ok = true;
    for (const auto& [format, location] : { std::pair { HostedPlugin::Format::vst3, vst3 }, std::pair { HostedPlugin::Format::lv2, lv2 } })
    {
        HostedPlugin::Loader loader (format, location);
        const juce::String shownLocation = location.isNotEmpty() ? location : home.getChildFile (".lv2").getFullPathName() + " and the system's LV2 folders";
        std::printf ("\n%s from %s\n", HostedPlugin::nameOf (format), shownLocation.toRawUTF8());
        if (loader.description() == nullptr)
        {
            std::printf ("  not found\n");
            ok = false;
            continue;
        }
        const juce::PluginDescription& found = *loader.description();
        juce::String version = found.version, where;
        if (format == HostedPlugin::Format::lv2)
        {
            // JUCE's LV2 host leaves the version empty: it is in the bundle's description.
            const HostedPlugin::Lv2Statements statements (location);
            const auto release = statements.release();
            version = release.revision.isNotEmpty() ? release.revision : "(no release named)";
            version << " (LV2 version " << (release.minorVersion < 0 ? juce::String ("?") : juce::String (release.minorVersion))
                    << "." << (release.microVersion < 0 ? juce::String ("?") : juce::String (release.microVersion)) << ")";
            where = statements.bundle();
        }
        std::printf ("  %s %s by %s, %d in / %d out\n", found.name.toRawUTF8(), version.isNotEmpty() ? version.toRawUTF8() : "(no version)",
                     found.manufacturerName.toRawUTF8(), found.numInputChannels, found.numOutputChannels);
        if (where.isNotEmpty())
            std::printf ("  bundle %s\n", where.toRawUTF8());
        printLevels ("before", CheckSignal::levelsOf (signal.samples));
        for (const Setting& setting : settings)
        {
            const auto levels = process (loader, signal, setting);
            if (! levels || ! levels->finite)
            {
                std::printf ("  %s: %s\n", setting.label, levels ? "the output holds samples that are not numbers" : "failed");
                ok = false;
                continue;
            }
            printLevels ((juce::String ("after, ") + setting.label).toRawUTF8(), *levels);
        }
    }
    std::printf ("\n%s\n", ok ? "host check passed" : "host check FAILED");
    return ok ? 0 : 1;
}
