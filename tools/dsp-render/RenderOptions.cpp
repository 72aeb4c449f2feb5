/*
 * Turns the argument list into a RenderOptions or one line of error text, and writes the usage,
 * help and parameter listing. parseRenderCommandLine hands the list to parseArguments, which walks
 * it once, gives each option's value to a helper, and checks the paths and the output format only
 * when the walk is over. The string-returning parse helpers share one convention: an empty string
 * is success, anything else is the error, and the first error ends the walk. What was read before
 * an error stays in the options, so they mean something only while the error is empty.
 */
#include "RenderOptions.h"

#include "product/ParameterQuantiser.h"
#include "product/ParameterRangeSpec.h"
#include "product/ParameterTable.h"
#include "product/ParameterValueText.h"
#include "tools/common/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace
{
using NumberText::number;

// Drops one leading plus and leaves the rest to NumberText::parseWhole: "+3" is read as "3", while
// "++3" still hands over "+3" and a lone "+" hands over an empty range.
template <typename T>
bool parseNumber (const std::string& text, T& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin; // from_chars takes no plus sign, people do
    return NumberText::parseWhole (begin, end, value);
}

std::string lowerCase (std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which bytes of a non-ASCII path can be where char is signed.
    std::transform (text.begin(), text.end(), text.begin(),
                    [] (unsigned char c) { return static_cast<char> (std::tolower (c)); });
    return text;
}

bool endsWith (const std::string& text, const std::string& ending)
{
    // The sizes are compared first: for "a" and ".wav" the subtraction would wrap round and
    // compare would throw std::out_of_range.
    return text.size() >= ending.size() && text.compare (text.size() - ending.size(), ending.size(), ending) == 0;
}

// Looks at a lower-case copy, so "Mix.WAV" counts as WAV. On any other ending it returns false and
// leaves format as it was.
bool fileFormatOf (const std::string& path, RenderOptions::FileFormat& format)
{
    const std::string name = lowerCase (path);
    if (endsWith (name, ".wav") || endsWith (name, ".wave"))
        format = RenderOptions::FileFormat::wav;
    else if (endsWith (name, ".flac"))
        format = RenderOptions::FileFormat::flac;
    else
        return false;
    return true;
}

std::string quoted (const std::string& text)
{
    return "\"" + text + "\"";
}

/** "--param" with its value: a known parameter set to a number within its range. */
std::string parseParameter (const std::string& value, RenderOptions& options)
{
    // The first '=' splits the text: "sw=150" gives the name "sw" and the value "150". A second
    // '=' would land in the value and be left to the number check.
    const auto equals = value.find ('=');
    unsigned index = 0;
    if (equals == std::string::npos || ! findRenderParameter (value.substr (0, equals), index))
        return "--param wants <index or id>=<value> with a known parameter, not " + quoted (value) + " (see --list)";

    const std::string valueText = value.substr (equals + 1);
    float plain = 0.0f;
    if (! parseNumber (valueText, plain))
        return "--param " + value + ": " + quoted (valueText) + " is not a number";

    const ParameterRangeSpec& spec = kParameterRangeSpecs.at (index);
    // Written as "not inside the range" because every comparison with NaN is false: a NaN is
    // refused here, where a test for below or above would let it through.
    if (! (plain >= spec.minValue && plain <= spec.maxValue))
        return "parameter " + number (static_cast<int> (index)) + " (" + spec.shortId + ") takes " + number (spec.minValue)
               + " to " + number (spec.maxValue) + ", not " + number (plain);

    // The plug-in hands its DSP only values at the parameter's resolution and
    // within its narrower range where it has one: so does the tool.
    const float quantised = quantiseParameterValue (index, plain);
    // An exact comparison, so even the smallest move by the quantiser leaves a note. A value
    // outside the full range has already failed above; one inside it that gets moved is accepted
    // and only reported.
    if (quantised != plain)
        options.notes.push_back ("parameter " + number (static_cast<int> (index)) + " (" + spec.shortId + ") "
                                 + number (plain) + " is set as " + number (quantised)
                                 + ", as the plug-in sets it (the parameter's resolution and range)");
    // Repeats are kept rather than merged: the same parameter given twice makes two entries, in
    // command-line order.
    options.parameters.emplace_back (index, quantised);
    return {};
}

// given tells an explicit "--bits 32" from the default, which is float32 as well. parseArguments
// needs the difference for FLAC, where the default gives way and an explicit 32 is an error.
std::string parseBits (const std::string& value, bool& given, RenderOptions& options)
{
    given = true;
    if (value == "16")
        options.sampleFormat = RenderOptions::SampleFormat::int16;
    else if (value == "24")
        options.sampleFormat = RenderOptions::SampleFormat::int24;
    else if (value == "32")
        options.sampleFormat = RenderOptions::SampleFormat::float32;
    else
        return "--bits wants 16, 24 or 32 (32-bit float), not " + quoted (value);
    return {};
}

std::string parseBlock (const std::string& value, RenderOptions& options)
{
    // parseNumber writes straight into options.blockSize, so the limits can only be tested after
    // it, in this order. A refused number stays in the options, next to the error that makes them
    // void.
    if (! parseNumber (value, options.blockSize) || options.blockSize == 0
        || options.blockSize > RenderOptions::largestBlockSize)
        return "--block wants a frame count from 1 to " + number (RenderOptions::largestBlockSize)
               + ", not " + quoted (value);
    return {};
}

/** The kernel classes this build has, "TWKSSE41, TWKAVX, ..." */
std::string builtKernelClasses()
{
    std::string names;
    for (TWKKernelClass kernelClass : kAllKernelClasses)
        if (vTWK_isKernelClassBuilt (kernelClass))
            names += (names.empty() ? "" : ", ") + std::string (vTWK_kernelClassName (kernelClass));
    return names;
}

// A kernel class that exists but was left out of this build gets the same error as an unknown
// name, and the match is case-sensitive. Whether the processor can run the class is not asked
// here.
std::string parseKernel (const std::string& value, RenderOptions& options)
{
    for (TWKKernelClass kernelClass : kAllKernelClasses)
    {
        if (vTWK_isKernelClassBuilt (kernelClass) && value == vTWK_kernelClassName (kernelClass))
        {
            options.kernelClass = kernelClass;
            return {};
        }
    }
    return "--kernel wants one of " + builtKernelClasses() + ", not " + quoted (value);
}

// Options and paths may come in any order. A repeated --block, --bits or --kernel replaces the
// earlier value, while each --param adds one.
std::string parseArguments (const std::vector<std::string>& arguments, RenderOptions& options)
{
    std::vector<std::string> paths;
    bool bitsGiven = false;
    bool optionsEnded = false;

    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        // The size test comes before argument[0] and makes an empty argument a path too. Once "--"
        // has been seen, a name such as "-take.wav" is a path as well.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-')
        {
            paths.push_back (argument); // "-" alone is a path too: we never read standard input
            continue;
        }
        if (argument == "--")
        {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h")
        {
            // Help wins at once and nothing after it is read: "--help --bogus" shows the help,
            // while "--bogus --help" has already failed on its first word.
            options.action = RenderOptions::Action::showHelp;
            return {};
        }
        if (argument == "--list")
        {
            options.action = RenderOptions::Action::listParameters;
            continue;
        }
        // The name is checked before a value is looked for, so a misspelt last option is called
        // unknown instead of being asked for a value.
        if (argument != "--param" && argument != "--block" && argument != "--bits" && argument != "--kernel")
            return "unknown option " + argument;

        if (i + 1 >= arguments.size())
            return argument + " needs a value";
        // Steps over the value, so the loop never sees it as an argument of its own. Whatever
        // comes next is taken, dash or not: in "--param --list" the value is "--list".
        const std::string& value = arguments[++i];
        std::string error;
        if (argument == "--param")
            error = parseParameter (value, options);
        else if (argument == "--block")
            error = parseBlock (value, options);
        else if (argument == "--kernel")
            error = parseKernel (value, options);
        else
            error = parseBits (value, bitsGiven, options);
        if (! error.empty())
            return error;
    }

    // A listing touches no files, so it leaves before the path count and the file name are
    // checked.
    if (options.action == RenderOptions::Action::listParameters)
        return paths.empty() && options.parameters.empty() ? std::string() : "--list takes no other arguments";

    if (paths.size() != 2)
        return paths.empty() ? "no input and output files given"
                             : "wants one input and one output file, not " + number (paths.size())
                                   + " paths";
    options.inputPath = paths[0];
    options.outputPath = paths[1];

    if (! fileFormatOf (options.outputPath, options.fileFormat))
        return "the output file's name must end in .wav or .flac, not " + quoted (options.outputPath);

    // This has to wait for the end of the walk, as --bits may stand before or after the output
    // path. Without --bits the float32 default becomes int24; an explicit 32 is refused instead of
    // being changed quietly.
    if (options.fileFormat == RenderOptions::FileFormat::flac)
    {
        if (! bitsGiven)
            options.sampleFormat = RenderOptions::SampleFormat::int24;
        else if (options.sampleFormat == RenderOptions::SampleFormat::float32)
            return "FLAC holds 16- or 24-bit samples, not 32-bit float: use --bits 16 or 24, or a .wav output";
    }
    return {};
}

// Text already as wide as the column stays whole and pushes the rest of its row to the right. The
// width counts bytes, not characters.
std::string padded (std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append (width - text.size(), ' ');
    return text;
}

/** The default as a host shows it, padded for the link-switch mark after it. */
std::string defaultText (const ParameterDescriptor& d)
{
    // The default is quantised before it becomes text, just as a value given with --param is
    // quantised before it is stored.
    const auto index = static_cast<std::uint32_t> (d.index);
    const std::string text = ParameterValueText::hostText (index, quantiseParameterValue (index, d.defaultValue));
    // Only link switches get padding, since only their rows have something after this column; the
    // others end without trailing blanks.
    return d.linkMap.empty() ? text : padded (text, 12);
}
} // namespace

ParsedCommandLine parseRenderCommandLine (const std::vector<std::string>& arguments)
{
    ParsedCommandLine result;
    result.error = parseArguments (arguments, result.options);
    return result;
}

// Anything that reads as a number is taken as an index and never tried as an identifier, so an
// identifier made of digits alone could not be found. For a number that is too large, index is
// overwritten although the result is false.
bool findRenderParameter (const std::string& name, unsigned& index)
{
    if (parseNumber (name, index))
        return index < kParameterRangeSpecs.size();
    for (const ParameterDescriptor& d : kParameterDescriptors)
    {
        for (const char* id : d.shortIds)
        {
            // An entry of shortIds may be null, and comparing a std::string with a null pointer is
            // undefined, so the null test has to come first.
            if (id != nullptr && name == id)
            {
                index = static_cast<unsigned> (d.index);
                return true;
            }
        }
    }
    return false;
}

std::string renderUsage()
{
    return "usage: lumenfold-dsp-render [options] <input> <output.wav | output.flac>\n"
           "       lumenfold-dsp-render --list | --help\n";
}

std::string renderHelp()
{
    // The figures are typed into the text: 1048576 is RenderOptions::largestBlockSize (1u << 20)
    // and 512 is defaultBlockSize. The --bits defaults repeat what parseArguments decides, so a
    // change there needs one here.
    return renderUsage() + "\n"
           "Runs an audio file through the plug-in's DSP as the plug-in runs it: master\n"
           "on/off, input and output gains and the whole signal chain. The input may be\n"
           "WAV, AIFF, FLAC or Ogg Vorbis at 8 to 768 kHz; a mono input feeds both\n"
           "channels and of a wider one the first two are used. The output is stereo at\n"
           "the input's rate, WAV or FLAC by its name's extension.\n"
           "\n"
           "options:\n"
           "  --param <index or id>=<value>  a parameter's plain value (dB, %, Hz, mode\n"
           "                                 number, switch 0/1), e.g. --param sw=150,\n"
           "                                 snapped to its resolution as the plug-in\n"
           "                                 does; repeat for more; --list shows them all\n"
           "  --bits 16|24|32                output samples: 16- or 24-bit integer, or\n"
           "                                 32-bit float (WAV only); default 32 for WAV,\n"
           "                                 24 for FLAC\n"
           "  --block <frames>               frames per processing block, 1 to 1048576\n"
           "                                 (default 512)\n"
           "  --kernel <class>               the vector kernel class to run on, as one\n"
           "                                 processor would: TWKSSE41, TWKAVX, TWKAVXFMA,\n"
           "                                 TWKAVX2FMA or TWKAVX512F (one this processor\n"
           "                                 has);\n"
           "                                 default: the best this processor runs\n"
           "  --list                         the parameters, their ranges and defaults\n"
           "  --help                         this text\n";
}

std::string renderParameterListing()
{
    // The heading's gaps follow the widths given to padded below (5, 5, 25, 7, 7, 7, with two
    // blanks between columns), so both change together.
    std::string text = "index  id     name                       min      max      default  shows\n";
    std::string links;
    for (const ParameterDescriptor& d : kParameterDescriptors)
    {
        const bool isLinkSwitch = ! d.linkMap.empty();
        // Only the first identifier is shown; findRenderParameter accepts the others too. The
        // default appears twice, as the plain number and as the host's text for it.
        text += padded (number (d.index), 5) + "  " + padded (d.shortIds.front(), 5) + "  " + padded (d.name, 25) + "  "
                + padded (number (d.minValue), 7) + "  " + padded (number (d.maxValue), 7) + "  "
                + padded (number (d.defaultValue), 7) + "  " + defaultText (d)
                + (isLinkSwitch ? "  link switch" : "") + "\n";
        if (! isLinkSwitch)
            continue;

        // A leader with several followers gets one line for each. The lines gather in links while
        // the table is still growing, and go in below the explanation.
        for (const auto& [leader, followers] : d.linkMap)
            for (const std::int32_t follower : followers)
                links += "  " + number (d.index) + " (" + d.name + "): " + kParameterDescriptors.at (leader).name + " -> "
                         + kParameterDescriptors.at (follower).name + "\n";
    }
    text += "\nLink switches only couple controls in the plug-in's editor, where moving the\n"
            "first of a pair moves the second too. They do not change the sound: here each\n"
            "parameter takes the value given for it.\n"
            + links;
    return text;
}
