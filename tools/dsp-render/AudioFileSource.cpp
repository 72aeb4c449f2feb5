#include "AudioFileSource.h"

#include "tools/common/NumberText.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace
{
/** Passes everything to the file's stream and counts what the reader asked
    for that the file did not have. */
class WatchedInputStream final : public juce::InputStream
{
public:
    explicit WatchedInputStream (std::unique_ptr<juce::InputStream> streamToWatch) : stream (std::move (streamToWatch)) {}

    juce::int64 getTotalLength() override { return stream->getTotalLength(); }
    bool isExhausted() override
    {
        // libFLAC asks this before every read and, at the end, reads nothing.
        const bool exhausted = stream->isExhausted();
        if (exhausted)
            ++readsPastEnd;
        return exhausted;
    }
    juce::int64 getPosition() override { return stream->getPosition(); }
    bool setPosition (juce::int64 newPosition) override { return stream->setPosition (newPosition); }

    int read (void* destBuffer, int maxBytesToRead) override
    {
        const int bytesRead = stream->read (destBuffer, maxBytesToRead);
        if (maxBytesToRead > 0)
        {
            bytesMissing += maxBytesToRead - std::max (0, bytesRead);
            if (bytesRead <= 0)
                ++readsPastEnd;
        }
        return bytesRead;
    }

    void resetCounts() noexcept
    {
        bytesMissing = 0;
        readsPastEnd = 0;
    }

    juce::int64 bytesMissing = 0; // asked for and not delivered
    juce::int64 readsPastEnd = 0; // reads that delivered nothing, or found the stream exhausted before reading

private:
    std::unique_ptr<juce::InputStream> stream;
};

/** How a format shows that its data ended before its declared length. */
enum class EarlyEndSign
{
    shortRead,  // uncompressed frames: any byte the reader asks for and misses
    readPastEnd, // a decoder that reads ahead: only a read that finds nothing left
    none        // the declared length is measured from the data itself
};

struct FormatChoice
{
    std::unique_ptr<juce::AudioFormat> format;
    EarlyEndSign earlyEndSign;
    bool framesAreRawSamples; // WAV and AIFF copy 8, 16, 24 or 32-bit samples, nothing else
};

std::vector<FormatChoice> readableFormats()
{
    std::vector<FormatChoice> formats;
    formats.push_back ({ std::make_unique<juce::WavAudioFormat>(), EarlyEndSign::shortRead, true });
    formats.push_back ({ std::make_unique<juce::AiffAudioFormat>(), EarlyEndSign::shortRead, true });
    formats.push_back ({ std::make_unique<juce::FlacAudioFormat>(), EarlyEndSign::readPastEnd, false });
    formats.push_back ({ std::make_unique<juce::OggVorbisAudioFormat>(), EarlyEndSign::none, false });
    return formats;
}

std::uint32_t littleEndian32 (const unsigned char* bytes)
{
    return static_cast<std::uint32_t> (bytes[0]) | (static_cast<std::uint32_t> (bytes[1]) << 8)
           | (static_cast<std::uint32_t> (bytes[2]) << 16) | (static_cast<std::uint32_t> (bytes[3]) << 24);
}

/** Why no reader takes a RIFF WAVE file whose fmt chunk a reader would
    refuse outright (JUCE's WAV reader takes the rate as a signed number and
    gives up without a word above 2^31 - 1 Hz); empty for any other file. */
std::string whyWaveIsRefused (juce::InputStream& stream)
{
    stream.setPosition (0);
    unsigned char header[12];
    if (stream.read (header, 12) != 12 || std::memcmp (header, "RIFF", 4) != 0 || std::memcmp (header + 8, "WAVE", 4) != 0)
        return {};

    // Walk the chunks to "fmt "; a damaged size ends the walk at the file's end.
    for (int chunk = 0; chunk < 1000; ++chunk)
    {
        unsigned char chunkHeader[8];
        if (stream.read (chunkHeader, 8) != 8)
            return {};
        const std::uint32_t size = littleEndian32 (chunkHeader + 4);
        if (std::memcmp (chunkHeader, "fmt ", 4) != 0)
        {
            if (! stream.setPosition (stream.getPosition() + size + (size & 1)) || stream.isExhausted())
                return {};
            continue;
        }

        unsigned char format[8];
        if (size < 8 || stream.read (format, 8) != 8)
            return {};
        const unsigned numChannels = format[2] | (format[3] << 8);
        const std::uint32_t sampleRate = littleEndian32 (format + 4);
        if (numChannels == 0)
            return "its header declares no channels";
        if (sampleRate < AudioFileSource::lowestSampleRate || sampleRate > AudioFileSource::highestSampleRate)
            return "its header declares a sample rate of " + NumberText::number (static_cast<long long> (sampleRate))
                   + " Hz; only 8 to 768 kHz can be rendered";
        return {};
    }
    return {};
}
} // namespace

class AudioFileSource::Reader
{
public:
    std::unique_ptr<juce::AudioFormatReader> reader;
    WatchedInputStream* stream = nullptr; // owned by reader
    EarlyEndSign earlyEndSign = EarlyEndSign::none;
};

AudioFileSource::AudioFileSource (const std::string& path) : name (path), reader (std::make_unique<Reader>())
{
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path.c_str()));
    if (file.isDirectory())
        throw std::runtime_error (name + " is a folder, not an audio file");

    auto stream = std::make_unique<juce::FileInputStream> (file);
    if (stream->failedToOpen())
    {
        const std::string reason = stream->getStatus().getErrorMessage().toStdString();
        throw std::runtime_error ("cannot open " + name + (file.exists() ? ": " + reason : ": no such file"));
    }
    reader->stream = new WatchedInputStream (std::move (stream));
    open();
}

AudioFileSource::AudioFileSource (const void* data, std::size_t size, const std::string& streamName)
    : name (streamName), reader (std::make_unique<Reader>())
{
    reader->stream = new WatchedInputStream (std::make_unique<juce::MemoryInputStream> (data, size, true));
    open();
}

AudioFileSource::~AudioFileSource() = default;

void AudioFileSource::open()
{
    // Until a reader takes the stream, this owns it.
    std::unique_ptr<WatchedInputStream> stream (reader->stream);

    for (FormatChoice& choice : readableFormats())
    {
        stream->setPosition (0);
        std::unique_ptr<juce::AudioFormatReader> candidate (choice.format->createReaderFor (stream.get(), false));
        if (candidate == nullptr)
            continue;

        stream.release();
        reader->reader = std::move (candidate);
        reader->earlyEndSign = choice.earlyEndSign;

        const juce::AudioFormatReader& r = *reader->reader;
        formatName = choice.format->getFormatName().toStdString();
        sampleRate = r.sampleRate;
        numChannels = static_cast<int> (r.numChannels);
        declaredFrames = std::max<juce::int64> (0, r.lengthInSamples);

        if (! (sampleRate >= lowestSampleRate && sampleRate <= highestSampleRate))
            throw std::runtime_error ("cannot read " + name + ": its header declares a sample rate of "
                                      + NumberText::number (sampleRate) + " Hz; only 8 to 768 kHz can be rendered");
        if (choice.framesAreRawSamples && r.bitsPerSample != 8 && r.bitsPerSample != 16 && r.bitsPerSample != 24
            && r.bitsPerSample != 32)
            throw std::runtime_error ("cannot read " + name + ": it holds "
                                      + NumberText::number (static_cast<long long> (r.bitsPerSample))
                                      + "-bit samples; only 8, 16, 24 and 32 bits can be read");
        if (numChannels <= 0)
            throw std::runtime_error ("cannot read " + name + ": its header declares no channels");
        return;
    }

    const std::string reason = whyWaveIsRefused (*stream);
    if (! reason.empty())
        throw std::runtime_error ("cannot read " + name + ": " + reason);
    throw std::runtime_error ("cannot read " + name
                              + ": not a WAV, AIFF, FLAC or Ogg Vorbis file, or one in an encoding this tool does not read");
}

std::uint32_t AudioFileSource::read (float* const* dest, int numDestChannels, std::uint32_t numFrames)
{
    numDestChannels = std::min (numDestChannels, numChannels);
    const auto remaining = dataEndedEarly ? 0 : declaredFrames - framesRead;
    const auto n = static_cast<std::uint32_t> (std::min<std::int64_t> (numFrames, remaining));
    if (n == 0 || numDestChannels <= 0)
        return 0;

    // A reader that meets a sample size it cannot copy writes nothing.
    for (int channel = 0; channel < numDestChannels; ++channel)
        std::fill_n (dest[channel], n, 0.0f);

    WatchedInputStream& stream = *reader->stream;
    stream.resetCounts();
    juce::AudioFormatReader& r = *reader->reader;
    // Integer samples come left-justified in 32 bits. Scaled by 2^-31 here
    // rather than by JUCE's 1 / (2^31 - 1), 16- and 24-bit samples become
    // floats exactly, and writing them back at their size gives them back.
    auto* const* integers = reinterpret_cast<int* const*> (dest);
    if (! r.read (integers, numDestChannels, framesRead, static_cast<int> (n), false))
        throw std::runtime_error ("reading " + name + " failed at frame " + NumberText::number (static_cast<long long> (framesRead)));
    if (! r.usesFloatingPointData)
    {
        for (int channel = 0; channel < numDestChannels; ++channel)
        {
            for (std::uint32_t frame = 0; frame < n; ++frame)
            {
                std::int32_t sample;
                std::memcpy (&sample, dest[channel] + frame, sizeof (sample)); // JUCE wrote ints into our floats
                dest[channel][frame] = static_cast<float> (sample) * (1.0f / 2147483648.0f);
            }
        }
    }

    std::uint32_t framesWithData = n;
    switch (reader->earlyEndSign)
    {
        case EarlyEndSign::shortRead:
            if (stream.bytesMissing > 0)
            {
                const juce::int64 bytesPerFrame = std::max<juce::int64> (1, r.numChannels * r.bitsPerSample / 8);
                const juce::int64 framesMissing = (stream.bytesMissing + bytesPerFrame - 1) / bytesPerFrame;
                framesWithData = static_cast<std::uint32_t> (std::max<juce::int64> (0, n - framesMissing));
                dataEndedEarly = true;
            }
            break;
        case EarlyEndSign::readPastEnd:
            dataEndedEarly = stream.readsPastEnd > 0;
            break;
        case EarlyEndSign::none:
            break;
    }

    countNonFinite (dest, numDestChannels, framesWithData);
    framesRead += framesWithData;
    return framesWithData;
}

void AudioFileSource::countNonFinite (const float* const* channels, int numDestChannels, std::uint32_t numFrames) noexcept
{
    for (std::uint32_t frame = 0; frame < numFrames; ++frame)
    {
        for (int channel = 0; channel < numDestChannels; ++channel)
        {
            if (std::isfinite (channels[channel][frame]))
                continue;
            if (nonFinite.count++ == 0)
            {
                nonFinite.firstFrame = framesRead + frame;
                nonFinite.firstChannel = channel;
            }
        }
    }
}
