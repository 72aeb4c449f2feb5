#pragma once

#include "RenderOptions.h"

#include <cstdint>
#include <memory>
#include <string>

/** An audio file written block by block through JUCE's WAV or FLAC writer.
    The file is written beside its destination under a temporary name and
    takes the destination's place only at commit(), so a failed render never
    leaves a half-written file nor destroys the one that was there (the
    input may even be the output).

    Errors (the folder is missing or not writable, the format cannot hold the
    rate, the disk is full) are std::runtime_error with a text naming the file.

    Threading: one thread; allocates when opened, not per block. */
class AudioFileSink
{
public:
    /** Opens a temporary file for path. */
    AudioFileSink (const std::string& path, RenderOptions::FileFormat fileFormat, RenderOptions::SampleFormat sampleFormat,
                   double sampleRate, int numChannels);

    /** Without commit, deletes the temporary file and leaves path alone. */
    ~AudioFileSink();

    AudioFileSink (const AudioFileSink&) = delete;
    AudioFileSink& operator= (const AudioFileSink&) = delete;

    /** Appends numFrames frames, one array per channel. Integer formats round
        to the nearest step and clip to full scale; NaN becomes 0. */
    void write (const float* const* channels, std::uint32_t numFrames);

    /** Completes the file and moves it to path. */
    void commit();

private:
    class Writer;

    bool writeIntegers (const float* const* channels, std::uint32_t numFrames);

    std::string path;
    int numChannels = 0;
    std::unique_ptr<Writer> writer;
};
