#include "AudioFileSource.h"

#include "HeaderChecks.h"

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
        {
            ++readsPastEnd;
            endMetLast = true;
        }
        return exhausted;
    }
    juce::int64 getPosition() override { return stream->getPosition(); }
    bool setPosition (juce::int64 newPosition) override
    {
        endMetLast = false;
        return stream->setPosition (newPosition);
    }

    int read (void* destBuffer, int maxBytesToRead) override
    {
        const int bytesRead = stream->read (destBuffer, maxBytesToRead);
        if (maxBytesToRead > 0)
        {
            bytesMissing += maxBytesToRead - std::max (0, bytesRead);
            bytesDelivered += std::max (0, bytesRead);
            if (bytesRead <= 0)
                ++readsPastEnd;
            endMetLast = bytesRead <= 0;
        }
        return bytesRead;
    }

    void resetCounts() noexcept
    {
        bytesMissing = 0;
        bytesDelivered = 0;
        readsPastEnd = 0;
    }

    juce::int64 bytesMissing = 0; // asked for and not delivered
    juce::int64 bytesDelivered = 0;
    juce::int64 readsPastEnd = 0; // reads that delivered nothing, or found the stream exhausted before reading
    bool endMetLast = false;      // the last thing the reader did was to find the end

private:
    std::unique_ptr<juce::InputStream> stream;
};

/** How a format shows that its data ended before its declared length. */
enum class EarlyEndSign
{
    shortRead,            // WAV, AIFF: the reader asks for exactly its frames' bytes, so any byte it misses
    endQuery,             // FLAC: libFLAC stops by itself at the declared length, so any look for more at the end
    endQueryPastReadAhead // Ogg Vorbis: see oggReadAheadFrames
};

/** JUCE's Ogg Vorbis reader decodes 4096 frames at a time, so even a whole
    file meets its end inside the last batch. The declared length (the last
    page's position) only overstates the data when reading goes on further
    than a batch beyond the block in which the end was first met: a damaged or
    forged last page, which could otherwise claim 2^32 frames of silence. The
    margin leaves room for a larger batch in another JUCE version. */
constexpr juce::int64 oggReadAheadFrames = 65536;

/** A FLAC frame takes at least 10 bytes and holds at most 65535 samples, so
    no file decodes to more frames than this per byte; and libFLAC, whose
    buffer holds 8 KiB, cannot decode more than 53.7 million frames without
    reading. A decoder that gives more has stopped at a fault in the data,
    and JUCE's reader gives silence from it. */
constexpr juce::int64 flacMostFramesPerByte = 6554;
constexpr juce::int64 flacMostFramesWithoutReading = juce::int64 (1) << 26;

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
    formats.push_back ({ std::make_unique<juce::FlacAudioFormat>(), EarlyEndSign::endQuery, false });
    formats.push_back ({ std::make_unique<juce::OggVorbisAudioFormat>(), EarlyEndSign::endQueryPastReadAhead, false });
    return formats;
}

} // namespace

class AudioFileSource::Reader
{
public:
    std::unique_ptr<juce::AudioFormatReader> reader;
    WatchedInputStream* stream = nullptr; // owned by reader
    EarlyEndSign earlyEndSign = EarlyEndSign::shortRead;
    juce::int64 endMetBy = -1;            // the end of the first block in which the stream was found at its end
    juce::int64 framesWithoutReading = 0; // delivered since the reader last took bytes from the stream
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
    // Buffered: the header readers ask for a few bytes at a time.
    constexpr int bufferBytes = 1 << 16;
    reader->stream = new WatchedInputStream (std::make_unique<juce::BufferedInputStream> (stream.release(), bufferBytes, true));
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

    if (stream->getTotalLength() == 0)
        throw std::runtime_error ("cannot read " + name + ": it is empty (0 bytes)");

    const std::string damage = HeaderChecks::whyAiffIsRefused (*stream);
    if (! damage.empty())
        throw std::runtime_error ("cannot read " + name + ": " + damage);

    for (FormatChoice& choice : readableFormats())
    {
        stream->setPosition (0);
        std::unique_ptr<juce::AudioFormatReader> candidate (choice.format->createReaderFor (stream.get(), false));
        if (candidate == nullptr)
            continue;

        stream.release();
        reader->reader = std::move (candidate);
        reader->earlyEndSign = choice.earlyEndSign;

        // libFLAC that met the end while reading the header has no frames to
        // decode, and will not look for any again.
        if (choice.earlyEndSign == EarlyEndSign::endQuery && reader->stream->endMetLast)
        {
            dataEndedEarly = true;
            endIsExact = false;
        }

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
                                      + NumberText::number (r.bitsPerSample)
                                      + "-bit samples; only 8, 16, 24 and 32 bits can be read");
        // JUCE's WAV and AIFF readers copy through a buffer of this size and
        // loop for ever on a frame that does not fit it.
        constexpr unsigned largestRawFrameBytes = 480 * 3 * 4;
        if (choice.framesAreRawSamples && r.numChannels * r.bitsPerSample / 8 > largestRawFrameBytes)
            throw std::runtime_error ("cannot read " + name + ": it has " + NumberText::number (numChannels) + " channels of "
                                      + NumberText::number (r.bitsPerSample)
                                      + "-bit samples; the readers take frames of at most 5760 bytes");
        if (numChannels <= 0)
            throw std::runtime_error ("cannot read " + name + ": its header declares no channels");
        return;
    }

    const std::string reason = HeaderChecks::whyWaveIsRefused (*stream);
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
        throw std::runtime_error ("reading " + name + " failed at frame " + NumberText::number (framesRead));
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
        case EarlyEndSign::endQuery:
        {
            reader->framesWithoutReading = stream.bytesDelivered > 0 ? 0 : reader->framesWithoutReading + n;
            const juce::int64 lastPossible =
                std::min (framesRead + n - reader->framesWithoutReading + flacMostFramesWithoutReading,
                          stream.getTotalLength() * flacMostFramesPerByte);
            if (framesRead + n > lastPossible)
            {
                framesWithData = static_cast<std::uint32_t> (std::max<juce::int64> (0, lastPossible - framesRead));
                dataEndedEarly = true;
            }
            dataEndedEarly = dataEndedEarly || stream.readsPastEnd > 0;
            endIsExact = ! dataEndedEarly;
            break;
        }
        case EarlyEndSign::endQueryPastReadAhead:
            if (stream.readsPastEnd > 0 && reader->endMetBy < 0)
                reader->endMetBy = framesRead + n;
            if (reader->endMetBy >= 0 && framesRead + n > reader->endMetBy + oggReadAheadFrames)
            {
                const juce::int64 lastPossible = reader->endMetBy + oggReadAheadFrames;
                framesWithData = static_cast<std::uint32_t> (std::max<juce::int64> (0, lastPossible - framesRead));
                dataEndedEarly = true;
                endIsExact = false;
            }
            break;
    }

    framesRead += framesWithData;
    return framesWithData;
}

void AudioFileSource::countNonFinite (const float* const* channels, int numDestChannels, std::uint32_t numFrames,
                                      std::int64_t firstFrame) noexcept
{
    for (std::uint32_t frame = 0; frame < numFrames; ++frame)
    {
        for (int channel = 0; channel < numDestChannels; ++channel)
        {
            if (std::isfinite (channels[channel][frame]))
                continue;
            if (nonFinite.count++ == 0)
            {
                nonFinite.firstFrame = firstFrame + frame;
                nonFinite.firstChannel = channel;
            }
        }
    }
}
