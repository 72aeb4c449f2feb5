// Runs a WAV file through the product chain offline, so a person can listen
// to and measure it before the plug-in exists. The chain runs at the file's
// rate in blocks of the chosen size, driven as the DSP host drives it, and
// the result is written as 32-bit float stereo. Numbers are read in the "C"
// locale whatever the environment says.
//
//   lumenfold-dsp-render [--param <index or id>=<plain value>]... [--block <frames>] <in.wav> <out.wav>
//   lumenfold-dsp-render --list
//
// Parameters take plain values (dB, %, Hz, mode numbers, switches 0/1), for
// example --param 9=150 or --param sw=150 for a Stereo Width of 150 %.
#include "WavFile.h"

#include "dsp/TWK0047DSP.h"
#include "dsp/TWKMultiBuffer.h"
#include "product/ParameterRangeSpec.h"
#include "product/ParameterTable.h"
#include "tools/common/NumberText.h"
#include "vector/TWKDenormals.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr std::uint32_t largestBlock = 1u << 20;

int usage()
{
    std::fprintf (stderr,
                  "usage: lumenfold-dsp-render [--param <index or id>=<value>]... [--block <frames>] <in.wav> <out.wav>\n"
                  "       lumenfold-dsp-render --list\n");
    return 2;
}

using NumberText::number;

template <typename T>
bool parseNumber (const std::string& text, T& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin; // from_chars takes no plus sign, people do
    return NumberText::parseWhole (begin, end, value);
}

/** A parameter by index ("9") or by short identifier ("sw"). */
bool findParameter (const std::string& name, unsigned& index)
{
    if (parseNumber (name, index))
        return index < kParameterRangeSpecs.size();
    for (const ParameterDescriptor& d : kParameterDescriptors)
    {
        for (const char* id : d.shortIds)
        {
            if (id != nullptr && name == id)
            {
                index = static_cast<unsigned> (d.index);
                return true;
            }
        }
    }
    return false;
}

void listParameters()
{
    std::printf ("index  id     name                       min      max      default\n");
    for (const ParameterDescriptor& d : kParameterDescriptors)
        std::printf ("%5d  %-5s  %-25s  %-7s  %-7s  %s\n", d.index, d.shortIds.front(), d.name,
                     number (d.minValue).c_str(), number (d.maxValue).c_str(), number (d.defaultValue).c_str());
    std::printf ("Parameters 0, 18, 21, 31 and 32 belong to the DSP host or the parameter side: the chain ignores them.\n");
}

struct Options
{
    std::vector<std::pair<unsigned, float>> parameters;
    std::uint32_t blockSize = 512;
    std::string inputPath, outputPath;
};

/** Reads the command line into options; prints why and returns false when it
    does not make sense. */
bool parseOptions (int argc, char** argv, Options& options)
{
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--param" || argument == "--block")
        {
            if (i + 1 >= argc)
            {
                std::fprintf (stderr, "%s needs a value\n", argument.c_str());
                return false;
            }
            const std::string value = argv[++i];
            if (argument == "--block")
            {
                if (! parseNumber (value, options.blockSize) || options.blockSize == 0 || options.blockSize > largestBlock)
                {
                    std::fprintf (stderr, "--block wants a frame count from 1 to %u, not \"%s\"\n", largestBlock, value.c_str());
                    return false;
                }
                continue;
            }

            const auto equals = value.find ('=');
            unsigned index = 0;
            float plain = 0.0f;
            if (equals == std::string::npos || ! findParameter (value.substr (0, equals), index))
            {
                std::fprintf (stderr, "--param wants <index or id>=<value> with a known parameter, not \"%s\" (see --list)\n",
                              value.c_str());
                return false;
            }
            if (! parseNumber (value.substr (equals + 1), plain))
            {
                std::fprintf (stderr, "\"%s\" is not a number\n", value.substr (equals + 1).c_str());
                return false;
            }
            const ParameterRangeSpec& spec = kParameterRangeSpecs.at (index);
            if (! (plain >= spec.minValue && plain <= spec.maxValue))
            {
                std::fprintf (stderr, "parameter %u (%s) takes %s to %s, not %s\n", index, spec.shortId,
                              number (spec.minValue).c_str(), number (spec.maxValue).c_str(), number (plain).c_str());
                return false;
            }
            options.parameters.emplace_back (index, plain);
        }
        else if (argument.size() > 1 && argument[0] == '-')
        {
            std::fprintf (stderr, "unknown option %s\n", argument.c_str());
            return false;
        }
        else
        {
            paths.push_back (argument);
        }
    }

    if (paths.size() != 2)
        return false;
    options.inputPath = paths[0];
    options.outputPath = paths[1];
    return true;
}

AudioData render (const AudioData& input, const Options& options)
{
    TWKAbstractDSP::HostConfig config;
    config.maxBlockSize = static_cast<int> (options.blockSize);
    config.sampleRate = input.sampleRate;
    config.numInputChannels = 2;
    config.numOutputChannels = 2;
    config.inputLayout = 1;
    config.outputLayout = 1;
    config.inputChannelTypes = { 1, 2 };

    TWK0047DSP chain (config, 0);
    chain.reset();
    for (const auto& [index, value] : options.parameters)
        chain.setParameter (index, value);

    // A mono file feeds both channels; of a wider one the first two are used.
    const std::size_t numFrames = input.numFrames();
    const std::vector<float>& left = input.channels[0];
    const std::vector<float>& right = input.channels.size() > 1 ? input.channels[1] : input.channels[0];

    AudioData output;
    output.sampleRate = input.sampleRate;
    output.channels.assign (2, std::vector<float> (numFrames));

    TWKMultiBuffer<float> in (2), out (2);
    in.allocate (options.blockSize);
    out.allocate (options.blockSize);

    vTWK_dazftzSentry denormalGuard;
    for (std::size_t offset = 0; offset < numFrames; offset += options.blockSize)
    {
        const auto n = static_cast<std::uint32_t> (std::min<std::size_t> (options.blockSize, numFrames - offset));
        std::copy_n (left.begin() + static_cast<long> (offset), n, in[0]);
        std::copy_n (right.begin() + static_cast<long> (offset), n, in[1]);
        chain.updateActiveState();
        chain.process (in, out, nullptr, n, false);
        chain.postProcess (out, n);
        chain.endBlock();
        std::copy_n (out[0], n, output.channels[0].begin() + static_cast<long> (offset));
        std::copy_n (out[1], n, output.channels[1].begin() + static_cast<long> (offset));
    }
    return output;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc == 2 && std::strcmp (argv[1], "--list") == 0)
    {
        listParameters();
        return 0;
    }

    Options options;
    if (! parseOptions (argc, argv, options))
        return usage();

    try
    {
        const AudioData input = WavFile::read (options.inputPath);
        if (input.channels.size() > 2)
            std::fprintf (stderr, "note: %zu channels; only the first two are processed\n", input.channels.size());
        WavFile::writeFloat (options.outputPath, render (input, options));
    }
    catch (const std::exception& error)
    {
        std::fprintf (stderr, "lumenfold-dsp-render: %s\n", error.what());
        return 1;
    }
    return 0;
}
