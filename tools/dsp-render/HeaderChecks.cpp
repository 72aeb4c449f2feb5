/*
 * Walks the chunks of RIFF and AIFF containers by hand to find header values that explain or
 * forbid a read. AudioFileSource::open runs the AIFF check before it offers the stream to a
 * reader, and the WAVE check only after every reader has declined. Both walks start right behind
 * the 12-byte container header and give up with an empty text at a short read, at the stream's end
 * or after mostChunksWalked chunks.
 */
#include "HeaderChecks.h"

#include "AudioFileSource.h"
#include "tools/common/NumberText.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstring>

namespace
{
constexpr int mostChunksWalked = 1000; // a damaged size could make a walk of any length

// Assembled byte by byte, so the machine's own byte order does not matter: 44 AC 00 00 (hex) gives
// 44100.
std::uint32_t littleEndian32 (const unsigned char* bytes)
{
    return static_cast<std::uint32_t> (bytes[0]) | (static_cast<std::uint32_t> (bytes[1]) << 8)
           | (static_cast<std::uint32_t> (bytes[2]) << 16) | (static_cast<std::uint32_t> (bytes[3]) << 24);
}

std::uint32_t bigEndian32 (const unsigned char* bytes)
{
    return (static_cast<std::uint32_t> (bytes[0]) << 24) | (static_cast<std::uint32_t> (bytes[1]) << 16)
           | (static_cast<std::uint32_t> (bytes[2]) << 8) | static_cast<std::uint32_t> (bytes[3]);
}

/** Reads the 12-byte container header and checks its two tags. */
bool startsWith (juce::InputStream& stream, const char* container, const char* form, const char* otherForm = nullptr)
{
    // Bytes 4 to 7, the container's size, are not checked. On success the stream stands at byte
    // 12, the first chunk header, where both walks go on.
    unsigned char header[12];
    stream.setPosition (0);
    return stream.read (header, 12) == 12 && std::memcmp (header, container, 4) == 0
           && (std::memcmp (header + 8, form, 4) == 0 || (otherForm != nullptr && std::memcmp (header + 8, otherForm, 4) == 0));
}
} // namespace

namespace HeaderChecks
{
std::string whyWaveIsRefused (juce::InputStream& stream)
{
    if (! startsWith (stream, "RIFF", "WAVE"))
        return {};

    for (int chunk = 0; chunk < mostChunksWalked; ++chunk)
    {
        unsigned char chunkHeader[8];
        if (stream.read (chunkHeader, 8) != 8)
            return {};
        const std::uint32_t size = littleEndian32 (chunkHeader + 4);
        if (std::memcmp (chunkHeader, "fmt ", 4) != 0)
        {
            // Chunks are padded to an even length, so a size of 5 skips 6 bytes. The sum starts
            // from a 64-bit position, so a size near 2^32 does not wrap.
            if (! stream.setPosition (stream.getPosition() + size + (size & 1)) || stream.isExhausted())
                return {};
            continue;
        }

        unsigned char format[8];
        if (size < 8 || stream.read (format, 8) != 8)
            return {};
        const unsigned numChannels = format[2] | (format[3] << 8);
        // Kept unsigned, so a rate above 2^31 - 1 stays a large number and is reported as such
        // instead of turning negative.
        const std::uint32_t sampleRate = littleEndian32 (format + 4);
        if (numChannels == 0)
            return "its header declares no channels";
        if (sampleRate < AudioFileSource::lowestSampleRate || sampleRate > AudioFileSource::highestSampleRate)
            return "its header declares a sample rate of " + NumberText::number (sampleRate)
                   + " Hz; only 8 to 768 kHz can be rendered";
        return {};
    }
    return {};
}

std::string whyAiffIsRefused (juce::InputStream& stream)
{
    if (! startsWith (stream, "FORM", "AIFF", "AIFC"))
        return {};

    const juce::int64 totalLength = stream.getTotalLength();
    for (int chunk = 0; chunk < mostChunksWalked; ++chunk)
    {
        unsigned char chunkHeader[8];
        if (stream.read (chunkHeader, 8) != 8)
            return {};
        const std::uint32_t size = bigEndian32 (chunkHeader + 4);
        const juce::int64 dataStart = stream.getPosition();

        // Each comment or marker takes at least 8 bytes after the 2-byte count.
        if (std::memcmp (chunkHeader, "COMT", 4) == 0 || std::memcmp (chunkHeader, "MARK", 4) == 0)
        {
            unsigned char count[2];
            if (stream.read (count, 2) != 2)
                return {};
            const juce::int64 numEntries = (count[0] << 8) | count[1];
            // The declared size may exceed the file, so what is really left counts. A count of
            // 65535 needs 2 + 8 * 65535 = 524282 bytes.
            const juce::int64 bytesThere = std::min<juce::int64> (size, totalLength - dataStart);
            if (2 + 8 * numEntries > bytesThere)
                return "its " + std::string (reinterpret_cast<const char*> (chunkHeader), 4) + " chunk counts "
                       + NumberText::number (numEntries) + " entries in "
                       + NumberText::number (bytesThere) + " bytes";
        }

        // Measured from dataStart, because reading the entry count has already moved the stream by
        // two bytes in COMT and MARK chunks.
        if (! stream.setPosition (dataStart + size + (size & 1)) || stream.isExhausted())
            return {};
    }
    return {};
}
} // namespace HeaderChecks
