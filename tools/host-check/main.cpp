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
// little of each in the other channel; a file runs at its own sample rate.
// Exits with 1 when a plug-in cannot be loaded or gives a sample that is not a
// number.

#include "tools/host-check/HostedPlugin.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr double builtInSampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double signalSeconds = 3.0;

/** A stereo signal and the rate it was sampled at. */
struct Signal
{
    juce::AudioBuffer<float> samples;
    double sampleRate = builtInSampleRate;
};

Signal builtInSignal()
{
    const int numSamples = static_cast<int> (signalSeconds * builtInSampleRate);
    juce::AudioBuffer<float> signal (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const double t = i / builtInSampleRate;
        const double low = std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t);
        const double high = std::sin (2.0 * juce::MathConstants<double>::pi * 330.0 * t);
        signal.setSample (0, i, static_cast<float> (0.4 * low + 0.1 * high));
        signal.setSample (1, i, static_cast<float> (0.1 * low + 0.3 * high));
    }
    return { std::move (signal), builtInSampleRate };
}

/** The first seconds of the file, at the file's own sample rate. */
std::optional<Signal> readSignal (const juce::File& file, juce::String& error)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
    {
        error = "cannot read " + file.getFullPathName();
        return std::nullopt;
    }
    if (! (reader->sampleRate > 0.0))
    {
        error = file.getFullPathName() + " names no sample rate";
        return std::nullopt;
    }
    const auto numSamples = static_cast<int> (std::min<juce::int64> (reader->lengthInSamples, static_cast<juce::int64> (signalSeconds * reader->sampleRate)));
    juce::AudioBuffer<float> signal (2, numSamples);
    reader->read (&signal, 0, numSamples, 0, true, reader->numChannels > 1);
    return Signal { std::move (signal), reader->sampleRate };
}

/** RMS of left, right, mid and side in dBFS. */
struct Levels
{
    double left = 0, right = 0, mid = 0, side = 0;
    bool finite = true;
};

double toDb (double rms)
{
    return rms > 0.0 ? 20.0 * std::log10 (rms) : -std::numeric_limits<double>::infinity();
}

Levels levelsOf (const juce::AudioBuffer<float>& buffer)
{
    double l = 0, r = 0, m = 0, s = 0;
    Levels levels;
    const int n = buffer.getNumSamples();
    for (int i = 0; i < n; ++i)
    {
        const double a = buffer.getSample (0, i), b = buffer.getSample (1, i);
        levels.finite = levels.finite && std::isfinite (a) && std::isfinite (b);
        l += a * a;
        r += b * b;
        m += 0.25 * (a + b) * (a + b);
        s += 0.25 * (a - b) * (a - b);
    }
    const auto db = [n] (double sum) { return toDb (std::sqrt (sum / std::max (n, 1))); };
    levels.left = db (l);
    levels.right = db (r);
    levels.mid = db (m);
    levels.side = db (s);
    return levels;
}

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
    return levelsOf (output);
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

    Signal signal;
    juce::String signalName = "built-in test signal (220 Hz left, 330 Hz right)";
    juce::String file;
    for (int i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--vst3" || args[i] == "--lv2")
            ++i;
        else
            file = args[i];
    }
    if (file.isNotEmpty())
    {
        juce::String error;
        auto read = readSignal (juce::File::getCurrentWorkingDirectory().getChildFile (file), error);
        if (! read)
        {
            std::printf ("%s\n", error.toRawUTF8());
            return 1;
        }
        signal = std::move (*read);
        signalName = file;
    }
    else
    {
        signal = builtInSignal();
    }

    const std::vector<Setting> settings { { "defaults", {} },
                                          { "Stereo Width 0 % (mono)", { { "Stereo Width", 0.0f } } },
                                          { "Stereo Width 200 %", { { "Stereo Width", 1.0f } } },
                                          { "the same, Master off", { { "Stereo Width", 1.0f }, { "Master On/Off", 0.0f } } } };

    std::printf ("Signal: %s, %.1f s at %.0f Hz, blocks of %d\n", signalName.toRawUTF8(),
                 signal.samples.getNumSamples() / signal.sampleRate, signal.sampleRate, blockSize);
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
        std::printf ("  %s %s by %s, %d in / %d out\n", loader.description()->name.toRawUTF8(),
                     loader.description()->version.toRawUTF8(), loader.description()->manufacturerName.toRawUTF8(),
                     loader.description()->numInputChannels, loader.description()->numOutputChannels);
        printLevels ("before", levelsOf (signal.samples));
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
