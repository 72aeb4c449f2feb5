/*
 * Checks how the render tool's command line is turned into options. Most cases sit in two tables:
 * lines that must parse with an empty error and give the listed options, and lines whose error
 * must contain a given piece of text. Each line is split into words and handed to
 * parseRenderCommandLine, whose result carries both the options and the error, so a test looks at
 * the error before it relies on the options. Other tests cover the choice of kernel class, the
 * rounding of parameter values with the notes it leaves, the lookup of one parameter, and the
 * printed listing.
 */
#include "tools/dsp-render/RenderOptions.h"

#include "tests/support/KernelClassTest.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
// Splits at whitespace only and knows no quoting, so no path or value in the tables can contain a
// blank. An empty line gives an empty vector, which is how the case without any arguments is made.
std::vector<std::string> words (const std::string& line)
{
    std::istringstream in (line);
    std::vector<std::string> result;
    for (std::string word; in >> word;)
        result.push_back (word);
    return result;
}

using Action = RenderOptions::Action;
using FileFormat = RenderOptions::FileFormat;
using SampleFormat = RenderOptions::SampleFormat;

// One accepted line and what it must give. The default values are written out in each row: 512
// frames a block, float32 for a WAV output and int24 for a FLAC one. In the rows for help and the
// listing only the action is compared; their other fields are fillers.
struct GoodLine
{
    const char* line;
    Action action;
    FileFormat fileFormat;
    SampleFormat sampleFormat;
    std::uint32_t blockSize;
    // Index and value pairs in the order given on the line. Short identifiers are expected as
    // their indices, so "sw=150" becomes { 9, 150.0f }.
    std::vector<std::pair<unsigned, float>> parameters;
    const char* input;
    const char* output;
};

TEST (RenderOptions, GoodCommandLinesGiveTheirOptions)
{
    // The rows show that options may stand before, between or after the paths, and that the
    // output's ending picks the file format whatever its case, while the input "a" needs no
    // ending. After "--" words starting with a dash are paths, and a lone "-" is a path too. Block
    // sizes 1 and 1048576 are the two ends of the accepted range.
    const GoodLine lines[] = {
        { "in.wav out.wav", Action::render, FileFormat::wav, SampleFormat::float32, 512, {}, "in.wav", "out.wav" },
        { "in.aiff out.flac", Action::render, FileFormat::flac, SampleFormat::int24, 512, {}, "in.aiff", "out.flac" },
        { "--bits 16 in.ogg OUT.FLAC", Action::render, FileFormat::flac, SampleFormat::int16, 512, {}, "in.ogg", "OUT.FLAC" },
        { "in.flac --bits 24 out.wave", Action::render, FileFormat::wav, SampleFormat::int24, 512, {}, "in.flac", "out.wave" },
        { "--block 1 --param sw=150 --param 0=0 --param ppog=-6.5 in.wav out.wav", Action::render, FileFormat::wav,
          SampleFormat::float32, 1, { { 9, 150.0f }, { 0, 0.0f }, { 32, -6.5f } }, "in.wav", "out.wav" },
        { "--param 31=+12 --block 1048576 a b.wav", Action::render, FileFormat::wav, SampleFormat::float32, 1048576,
          { { 31, 12.0f } }, "a", "b.wav" },
        { "-- -in.wav -out.wav", Action::render, FileFormat::wav, SampleFormat::float32, 512, {}, "-in.wav", "-out.wav" },
        { "- out.wav", Action::render, FileFormat::wav, SampleFormat::float32, 512, {}, "-", "out.wav" },
        { "--list", Action::listParameters, FileFormat::wav, SampleFormat::float32, 512, {}, "", "" },
        { "--help", Action::showHelp, FileFormat::wav, SampleFormat::float32, 512, {}, "", "" },
        { "in.wav -h", Action::showHelp, FileFormat::wav, SampleFormat::float32, 512, {}, "", "" },
    };

    for (const GoodLine& expected : lines)
    {
        SCOPED_TRACE (expected.line);
        const ParsedCommandLine parsed = parseRenderCommandLine (words (expected.line));
        // A fatal check, because the options of a line that failed to parse say nothing; it also
        // ends the test, so the rows after a failing one are not tried.
        ASSERT_EQ (parsed.error, "");
        const RenderOptions& options = parsed.options;
        EXPECT_EQ (options.action, expected.action);
        if (expected.action != Action::render)
            continue;
        EXPECT_EQ (options.fileFormat, expected.fileFormat);
        EXPECT_EQ (options.sampleFormat, expected.sampleFormat);
        EXPECT_EQ (options.blockSize, expected.blockSize);
        EXPECT_EQ (options.parameters, expected.parameters);
        EXPECT_EQ (options.inputPath, expected.input);
        EXPECT_EQ (options.outputPath, expected.output);
    }
}

TEST (RenderOptions, BadCommandLinesSayWhatIsWrong)
{
    // The second text is a fragment of the error, not all of it. Several rows sit just outside a
    // limit: block sizes 0 and 1048577 around 1 to 1048576, and index 33 after the last parameter,
    // 32. An option that needs a value takes the next word whatever it is, so "--kernel in.wav
    // out.wav" complains about "in.wav" as a kernel name. Kernel names must match in case as well.
    const std::pair<const char*, const char*> lines[] = {
        { "", "no input and output files given" },
        { "in.wav", "wants one input and one output file, not 1 paths" },
        { "a.wav b.wav c.wav", "wants one input and one output file, not 3 paths" },
        { "in.wav out.mp3", "the output file's name must end in .wav or .flac, not \"out.mp3\"" },
        { "in.wav out", "must end in .wav or .flac" },
        { "--frobnicate in.wav out.wav", "unknown option --frobnicate" },
        { "-x in.wav out.wav", "unknown option -x" },
        { "in.wav out.wav --param", "--param needs a value" },
        { "--param 33=1 in.wav out.wav", "known parameter, not \"33=1\"" },
        { "--param nope=1 in.wav out.wav", "known parameter, not \"nope=1\"" },
        { "--param sw in.wav out.wav", "known parameter, not \"sw\"" },
        { "--param sw= in.wav out.wav", "\"\" is not a number" },
        { "--param sw=wide in.wav out.wav", "\"wide\" is not a number" },
        { "--param sw=1,5 in.wav out.wav", "\"1,5\" is not a number" },
        { "--param sw=250 in.wav out.wav", "parameter 9 (sw) takes 0 to 200, not 250" },
        { "--param 0=nan in.wav out.wav", "parameter 0" },
        { "--param 31=inf in.wav out.wav", "parameter 31" },
        { "--param 32=-1e30 in.wav out.wav", "parameter 32" },
        { "--block 0 in.wav out.wav", "--block wants a frame count from 1 to 1048576, not \"0\"" },
        { "--block 1048577 in.wav out.wav", "not \"1048577\"" },
        { "--block -5 in.wav out.wav", "not \"-5\"" },
        { "--block 2.5 in.wav out.wav", "not \"2.5\"" },
        { "--bits 20 in.wav out.wav", "--bits wants 16, 24 or 32 (32-bit float), not \"20\"" },
        { "--bits 32 in.wav out.flac", "FLAC holds 16- or 24-bit samples, not 32-bit float" },
        { "--list in.wav", "--list takes no other arguments" },
        { "--list --param sw=100", "--list takes no other arguments" },
        { "--kernel in.wav out.wav", "--kernel wants one of TWKSSE41, TWKAVX, TWKAVXFMA, TWKAVX2FMA, TWKAVX512F, not \"in.wav\"" },
        { "--kernel twkavxfma in.wav out.wav", "not \"twkavxfma\"" },
        { "--kernel sse41 in.wav out.wav", "not \"sse41\"" },
        { "in.wav out.wav --kernel", "--kernel needs a value" },
    };

    for (const auto& [line, message] : lines)
    {
        SCOPED_TRACE (line);
        const ParsedCommandLine parsed = parseRenderCommandLine (words (line));
        // A line that is wrongly accepted fails here too: its error is empty, and no fragment in
        // the table can be found in an empty string.
        EXPECT_NE (parsed.error.find (message), std::string::npos) << parsed.error;
    }
}

TEST (RenderOptions, WithoutAKernelOptionTheLoadedClassStays)
{
    EXPECT_EQ (parseRenderCommandLine (words ("in.wav out.wav")).options.kernelClass, TWKKernelClass::none);
}

// Has no state of its own; it exists so that each kernel class becomes a separate test, and
// skipping one class leaves the others running.
class RenderOptionsOfEachKernelClass : public ::testing::TestWithParam<TWKKernelClass>
{
};

TEST_P (RenderOptionsOfEachKernelClass, ABuiltClassIsChosenByItsName)
{
    const TWKKernelClass kernelClass = GetParam();
    // The skip returns from the test, so a class left out of this build is never handed to the
    // parser.
    if (! vTWK_isKernelClassBuilt (kernelClass))
        GTEST_SKIP() << whyKernelClassCannotRun (kernelClass);
    // The name comes from the library's own function, so the test is a round trip from class to
    // name and back, and needs no list of names here.
    const ParsedCommandLine parsed = parseRenderCommandLine (words (std::string ("--kernel ") + vTWK_kernelClassName (kernelClass) + " in.wav out.wav"));
    EXPECT_EQ (parsed.error, "");
    EXPECT_EQ (parsed.options.kernelClass, kernelClass);
}

LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES (RenderOptionsOfEachKernelClass);

TEST (RenderOptions, ParameterValuesAreQuantisedAsThePluginQuantisesThem)
{
    const ParsedCommandLine parsed = parseRenderCommandLine (
        words ("--param mbf=1005 --param mbf=995 --param sw=100.5 --param 19=-10.5 --param mtrl=15000 --param mg=-3.14 "
               "--param ppig=1.5 in.wav out.wav"));
    ASSERT_EQ (parsed.error, "");
    // Halves go away from zero: 100.5 becomes 101 and -10.5 becomes -11. The step of mbf depends
    // on the value, since 1005 moves to 1010 while 995 stays. 15000 is cut to the upper limit,
    // 12000. Giving mbf twice keeps both entries, in order.
    EXPECT_EQ (parsed.options.parameters, (std::vector<std::pair<unsigned, float>> {
                                              { 12, 1010.0f }, { 12, 995.0f }, { 9, 101.0f }, { 19, -11.0f },
                                              { 22, 12000.0f }, { 1, -3.1f }, { 31, 1.5f } }));
    // One note per moved value, naming what was given and what is used.
    ASSERT_EQ (parsed.options.notes.size(), 5u);
    EXPECT_EQ (parsed.options.notes[0],
               "parameter 12 (mbf) 1005 is set as 1010, as the plug-in sets it (the parameter's resolution and range)");
    // Notes are numbered by moved values, not by arguments: 995 leaves no note, so mtrl, the fifth
    // argument, has the fourth note.
    EXPECT_NE (parsed.options.notes[3].find ("(mtrl) 15000 is set as 12000"), std::string::npos);
}

TEST (RenderOptions, ParametersAreFoundByIndexAndEveryShortIdentifier)
{
    // Starts at a value that no lookup below should give, so the first check proves that the index
    // was written.
    unsigned index = 99;
    EXPECT_TRUE (findRenderParameter ("sw", index));
    EXPECT_EQ (index, 9u);
    EXPECT_TRUE (findRenderParameter ("32", index));
    EXPECT_EQ (index, 32u);
    EXPECT_FALSE (findRenderParameter ("33", index));
    EXPECT_FALSE (findRenderParameter ("", index));
}

TEST (RenderOptions, TheListingMarksTheLinkSwitchesAndWhatTheyCouple)
{
    const std::string listing = renderParameterListing();
    std::istringstream lines (listing);
    std::vector<std::string> linkRows;
    // The first five characters of a row are its index padded with blanks. Every line with the
    // phrase is collected, so using "link switch" elsewhere in the listing, in a heading for
    // example, would break the comparison.
    for (std::string line; std::getline (lines, line);)
        if (line.find ("link switch") != std::string::npos)
            linkRows.push_back (line.substr (0, 5));
    EXPECT_EQ (linkRows, (std::vector<std::string> { "18   ", "21   " }));

    // Each default as a host shows it.
    for (const char* row : { "1      mg     Mid Gain                   -96      12       0        0.0 dB\n",
                             "10     swm    Stereo Width Mode          0        5        0        Standard\n",
                             "12     mbf    Mono Below Freq            4        24000    4        Off\n",
                             "18     apl    Advanced Pan Link          0        1        0        Off           link switch\n",
                             "23     mtrh   Mid Tilt Range High        10       24000    20000    20.0 kHz\n",
                             "32     ppog   Postprocess Output Gain    -30      30       0        0.0\n" })
        EXPECT_NE (listing.find (row), std::string::npos) << row;

    EXPECT_NE (listing.find ("18 (Advanced Pan Link): Mid Pan -> Side Pan"), std::string::npos);
    EXPECT_NE (listing.find ("21 (Advanced Tilt Link): Mid Tilt Loudness Mode -> Side Tilt Loudness Mode"),
               std::string::npos);
    EXPECT_NE (listing.find ("They do not change the sound"), std::string::npos);
}
} // namespace
