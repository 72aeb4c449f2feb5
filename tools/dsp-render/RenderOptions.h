#pragma once

#include "vector/TWKKernelClass.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/** What lumenfold-dsp-render is asked to do, read from its command line.
    Parameter values are plain (dB, %, Hz, mode numbers, switches 0/1),
    checked against their parameter's range and quantised as the plug-in
    quantises every value it hands its DSP, so a value behaves as it would in
    a host. Numbers are read in the "C" locale whatever the environment says. */
struct RenderOptions
{
    /** The output file's container, taken from its name's extension. */
    enum class FileFormat
    {
        wav, // .wav or .wave
        flac // .flac
    };

    /** How each output sample is stored. */
    enum class SampleFormat
    {
        int16,  // --bits 16
        int24,  // --bits 24
        float32 // --bits 32 (WAV only)
    };

    /** What the command line asks for. */
    enum class Action
    {
        render,
        listParameters,
        showHelp
    };

    static constexpr std::uint32_t defaultBlockSize = 512;
    static constexpr std::uint32_t largestBlockSize = 1u << 20;

    Action action = Action::render;
    std::vector<std::pair<unsigned, float>> parameters; // index, quantised plain value; in command-line order
    std::vector<std::string> notes;                     // for people: values the quantiser moved
    std::uint32_t blockSize = defaultBlockSize;         // frames per processing block
    std::string inputPath, outputPath;
    FileFormat fileFormat = FileFormat::wav;
    SampleFormat sampleFormat = SampleFormat::float32;  // 32-bit float for WAV, 24-bit for FLAC unless --bits says
    TWKKernelClass kernelClass = TWKKernelClass::none;  // --kernel: the vector kernel class to run on; none for the library's choice
};

/** The options, or why the command line makes no sense. */
struct ParsedCommandLine
{
    RenderOptions options;
    std::string error; // empty when the command line is good; one line for people otherwise
};

/** Reads the arguments after the program name. Never throws for bad input:
    every problem comes back as an error text naming the offending argument. */
ParsedCommandLine parseRenderCommandLine (const std::vector<std::string>& arguments);

/** The parameter with this index ("9") or short identifier ("sw"); false when
    there is none. */
bool findRenderParameter (const std::string& name, unsigned& index);

/** The two usage lines that follow a bad command line. */
std::string renderUsage();

/** The text --help prints: usage, what the tool does, every option. */
std::string renderHelp();

/** The parameter table for --list: index, identifier, name, range and
    default of every parameter with the default's text as a host shows it, the
    link switches marked as switches that only couple controls. */
std::string renderParameterListing();
