#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

/** An audio file read block by block, so that a long file needs no more memory
    than one block: WAV, AIFF, FLAC or Ogg Vorbis through JUCE's readers.
    Samples come out as floats, integers scaled to [-1, 1).

    Opening refuses, with a std::runtime_error whose text names the file and
    the reason, a file that cannot be opened, that is empty, that no reader
    takes, or whose sample rate lies outside 8 to 768 kHz.

    Reading watches two faults and keeps going:
    - data that ends before the length the header gives (a cut-off download or
      an interrupted recording): reading stops where the data ends, and
      endedEarly() says so. For WAV and AIFF the end is exact to the frame;
      for FLAC it is the end of the block in which the decoder ran dry (or,
      for a decoder that stops at a fault without a word, where it gave
      more than its data can hold), and for Ogg Vorbis (which takes its
      length from its last page, so only a damaged one overstates it) up to
      65536 frames beyond the real end: the frames a decoder could not fill
      read as silence.
    - non-finite samples (NaN or infinity, only possible in float files),
      counted with the position of the first, in the blocks the caller
      hands back to countNonFinite (the renderer's DSP host checks every
      block anyway, so only the rare block that holds any is scanned twice).

    Threading: one thread; allocates when opened, not per block. */
class AudioFileSource
{
public:
    static constexpr double lowestSampleRate = 8000.0;
    static constexpr double highestSampleRate = 768000.0;

    /** The first non-finite sample read, and how many there were. */
    struct NonFiniteSamples
    {
        std::uint64_t count = 0;
        std::int64_t firstFrame = -1;
        int firstChannel = -1;
    };

    /** Opens the file at path (relative to the working folder or absolute). */
    explicit AudioFileSource (const std::string& path);

    /** Reads a copy of size bytes from data; name stands for the file in
        messages. */
    AudioFileSource (const void* data, std::size_t size, const std::string& name);

    ~AudioFileSource();

    AudioFileSource (const AudioFileSource&) = delete;
    AudioFileSource& operator= (const AudioFileSource&) = delete;

    const std::string& getName() const noexcept { return name; }
    const std::string& getFormatName() const noexcept { return formatName; }
    double getSampleRate() const noexcept { return sampleRate; }
    int getNumChannels() const noexcept { return numChannels; }
    /** The length the header gives, in frames. */
    std::int64_t getDeclaredFrames() const noexcept { return declaredFrames; }
    /** Frames delivered so far. */
    std::int64_t getFramesRead() const noexcept { return framesRead; }
    bool endedEarly() const noexcept { return dataEndedEarly; }
    /** When the data ended early: whether getFramesRead() is exactly where it did. */
    bool isEndExact() const noexcept { return endIsExact; }
    const NonFiniteSamples& getNonFiniteSamples() const noexcept { return nonFinite; }

    /** Reads up to numFrames frames of the first numDestChannels channels
        (at most the file's) into dest, each with room for numFrames floats.
        Returns the frames that hold the file's data: numFrames until the end,
        fewer at the end, 0 after it. Throws std::runtime_error when the reader
        fails outright. */
    std::uint32_t read (float* const* dest, int numDestChannels, std::uint32_t numFrames);

    /** Adds the non-finite samples among numFrames frames of numDestChannels
        channels, a block that read delivered starting at firstFrame, to
        getNonFiniteSamples(). */
    void countNonFinite (const float* const* channels, int numDestChannels, std::uint32_t numFrames,
                         std::int64_t firstFrame) noexcept;

private:
    class Reader;

    void open();

    std::string name;
    std::unique_ptr<Reader> reader;
    std::string formatName;
    double sampleRate = 0.0;
    int numChannels = 0;
    std::int64_t declaredFrames = 0;
    std::int64_t framesRead = 0;
    bool dataEndedEarly = false;
    bool endIsExact = true;
    NonFiniteSamples nonFinite;
};
