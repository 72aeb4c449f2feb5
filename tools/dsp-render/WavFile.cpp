/*
 * Converts between WAVE files and one float vector per channel, holding the whole file in memory
 * both ways. read first walks the chunks, noting the format and where the samples lie, and decodes
 * only afterwards, so the two chunks may come in either order. checkSupported has to pass before
 * that: decodeSample does not test the format again, and the frame count divides by blockAlign.
 * writeFloat builds the complete file as bytes and opens the target last.
 */
#include "WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace
{
constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatFloat = 3;
constexpr std::uint16_t formatExtensible = 0xFFFE;

std::uint32_t readU32 (const unsigned char* p)
{
    // Each byte is widened to 32 unsigned bits before its shift; as a plain int, a top byte of
    // 0x80 or more would be shifted into the sign.
    return static_cast<std::uint32_t> (p[0]) | (static_cast<std::uint32_t> (p[1]) << 8)
           | (static_cast<std::uint32_t> (p[2]) << 16) | (static_cast<std::uint32_t> (p[3]) << 24);
}

std::uint16_t readU16 (const unsigned char* p)
{
    return static_cast<std::uint16_t> (p[0] | (p[1] << 8));
}

void appendU32 (std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back (static_cast<unsigned char> ((v >> (8 * i)) & 0xFFu));
}

void appendU16 (std::vector<unsigned char>& out, std::uint16_t v)
{
    out.push_back (static_cast<unsigned char> (v & 0xFFu));
    out.push_back (static_cast<unsigned char> (v >> 8));
}

// Copies exactly four characters, so the tag must have that many; the closing zero is left out.
void appendTag (std::vector<unsigned char>& out, const char* tag)
{
    out.insert (out.end(), tag, tag + 4);
}

// The parts of a fmt chunk that decoding needs. After parseFormat, code is the plain format code
// for extensible files too. The zero defaults do not pass checkSupported.
struct Format
{
    std::uint16_t code = 0;
    std::uint16_t numChannels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
};

Format parseFormat (const unsigned char* p, std::uint32_t size)
{
    // The reads below reach up to byte 15, and size is already cut to what the file holds, so this
    // test keeps them inside the buffer.
    if (size < 16)
        throw std::runtime_error ("the fmt chunk is too short");
    Format f;
    f.code = readU16 (p);
    f.numChannels = readU16 (p + 2);
    f.sampleRate = readU32 (p + 4);
    f.blockAlign = readU16 (p + 12);
    f.bitsPerSample = readU16 (p + 14);
    if (f.code == formatExtensible)
    {
        if (size < 40)
            throw std::runtime_error ("the extensible fmt chunk is too short");
        // The sub-format GUID starts with the plain format code.
        f.code = readU16 (p + 24);
    }
    return f;
}

// Counts on checkSupported: a float that is not 32 bits wide is read as 64, and PCM that is not 8,
// 16 or 24 bits as 32.
float decodeSample (const unsigned char* p, const Format& f)
{
    if (f.code == formatFloat)
    {
        if (f.bitsPerSample == 32)
        {
            const std::uint32_t bits = readU32 (p);
            float v;
            std::memcpy (&v, &bits, sizeof v);
            return v;
        }
        const std::uint64_t bits = static_cast<std::uint64_t> (readU32 (p)) | (static_cast<std::uint64_t> (readU32 (p + 4)) << 32);
        double v;
        std::memcpy (&v, &bits, sizeof v);
        return static_cast<float> (v);
    }

    switch (f.bitsPerSample)
    {
        // 0 becomes -1, 128 becomes 0 and 255 becomes 127/128.
        case 8: return (static_cast<float> (p[0]) - 128.0f) / 128.0f; // 8-bit PCM is unsigned
        // The cast to a signed type has to come before the division: 0x8000 is then -32768 and
        // gives -1, not +1.
        case 16: return static_cast<float> (static_cast<std::int16_t> (readU16 (p))) / 32768.0f;
        case 24:
        {
            std::int32_t v = static_cast<std::int32_t> (p[0] | (p[1] << 8) | (p[2] << 16));
            // Extends the sign from bit 23: 0xFFFFFF is 16777215, less 16777216 makes -1, and
            // 0x800000 becomes -8388608, which is -1.0 after the division.
            if (v & 0x800000)
                v -= 0x1000000;
            return static_cast<float> (v) / 8388608.0f;
        }
        // Divides as double because a float cannot hold every 32-bit integer; rounding then
        // happens once, in the last conversion.
        default: return static_cast<float> (static_cast<double> (static_cast<std::int32_t> (readU32 (p))) / 2147483648.0);
    }
}

void checkSupported (const Format& f)
{
    const bool pcm = f.code == formatPcm
                     && (f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 24 || f.bitsPerSample == 32);
    const bool ieee = f.code == formatFloat && (f.bitsPerSample == 32 || f.bitsPerSample == 64);
    if (! (pcm || ieee))
        throw std::runtime_error ("unsupported sample format (code " + std::to_string (f.code) + ", "
                                  + std::to_string (f.bitsPerSample) + " bits)");
    if (f.numChannels == 0)
        throw std::runtime_error ("the file has no channels");
    if (f.sampleRate == 0)
        throw std::runtime_error ("the file has no sample rate");
    // A larger alignment is fine, as read steps by it and skips the padding. A smaller one would
    // let the last frame's samples run past the data. With at least one channel and 8 bits by now,
    // passing also means blockAlign is not zero.
    if (f.blockAlign < f.numChannels * (f.bitsPerSample / 8))
        throw std::runtime_error ("the block alignment is smaller than one frame");
}
} // namespace

namespace WavFile
{
AudioData read (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    if (! in)
        throw std::runtime_error ("cannot open " + path);
    // The extra parentheses round the first iterator keep the line from being parsed as a function
    // declaration.
    const std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());

    if (bytes.size() < 12 || std::memcmp (bytes.data(), "RIFF", 4) != 0 || std::memcmp (bytes.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error (path + " is not a RIFF/WAVE file");

    Format format;
    bool haveFormat = false;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;

    std::size_t pos = 12;
    // A whole chunk header must be left, which also keeps the subtraction of pos and 8 below from
    // wrapping round.
    while (pos + 8 <= bytes.size())
    {
        const unsigned char* header = bytes.data() + pos;
        // A chunk that claims more than the file holds is cut at its end
        // (streaming writers leave the size unset).
        const std::size_t size = std::min<std::size_t> (readU32 (header + 4), bytes.size() - pos - 8);
        const unsigned char* body = header + 8;
        if (std::memcmp (header, "fmt ", 4) == 0)
        {
            format = parseFormat (body, static_cast<std::uint32_t> (size));
            haveFormat = true;
        }
        else if (std::memcmp (header, "data", 4) == 0 && data == nullptr)
        {
            data = body;
            dataSize = size;
        }
        // A body of 5 bytes moves pos by 8 + 5 + 1 = 14. A chunk that was cut reaches the end of
        // the file, so the loop stops after it.
        pos += 8 + size + (size & 1u); // chunks are padded to even lengths
    }

    if (! haveFormat)
        throw std::runtime_error (path + " has no fmt chunk");
    if (data == nullptr)
        throw std::runtime_error (path + " has no data chunk");
    checkSupported (format);

    AudioData audio;
    audio.sampleRate = format.sampleRate;
    // Bytes that do not fill a frame are dropped: 10 bytes at an alignment of 4 make 2 frames.
    const std::size_t numFrames = dataSize / format.blockAlign;
    const std::size_t bytesPerSample = format.bitsPerSample / 8u;
    audio.channels.assign (format.numChannels, std::vector<float> (numFrames));
    for (std::size_t frame = 0; frame < numFrames; ++frame)
    {
        const unsigned char* p = data + frame * format.blockAlign;
        for (std::size_t c = 0; c < format.numChannels; ++c)
            audio.channels[c][frame] = decodeSample (p + c * bytesPerSample, format);
    }
    return audio;
}

// The frame count comes from the first channel and the others are indexed without a check, so all
// channels must be of the same length.
void writeFloat (const std::string& path, const AudioData& audio)
{
    const auto numChannels = static_cast<std::uint16_t> (audio.channels.size());
    const std::size_t numFrames = audio.numFrames();
    const std::size_t dataBytes = numFrames * numChannels * 4u;
    if (numChannels == 0)
        throw std::runtime_error ("nothing to write");
    // The sizes in the header are 32 bits wide; the 64 bytes kept back are more than the 58 that
    // stand before the samples.
    if (dataBytes > std::numeric_limits<std::uint32_t>::max() - 64u)
        throw std::runtime_error ("the output is too long for a WAVE file");

    std::vector<unsigned char> out;
    out.reserve (dataBytes + 64);
    appendTag (out, "RIFF");
    // Counts all that follows this field. Two channels of 1000 frames are 8000 data bytes, so 8050
    // is written here and the file is 8058 bytes long.
    appendU32 (out, static_cast<std::uint32_t> (4 + (8 + 18) + (8 + 4) + (8 + dataBytes)));
    appendTag (out, "WAVE");

    appendTag (out, "fmt ");
    appendU32 (out, 18);
    appendU16 (out, formatFloat);
    appendU16 (out, numChannels);
    const auto rate = static_cast<std::uint32_t> (audio.sampleRate + 0.5);
    appendU32 (out, rate);
    appendU32 (out, rate * numChannels * 4u);
    appendU16 (out, static_cast<std::uint16_t> (numChannels * 4u));
    appendU16 (out, 32);
    appendU16 (out, 0); // no extension

    // Non-PCM formats carry the frame count in a fact chunk.
    appendTag (out, "fact");
    appendU32 (out, 4);
    appendU32 (out, static_cast<std::uint32_t> (numFrames));

    appendTag (out, "data");
    appendU32 (out, static_cast<std::uint32_t> (dataBytes));
    for (std::size_t frame = 0; frame < numFrames; ++frame)
    {
        for (std::size_t c = 0; c < numChannels; ++c)
        {
            std::uint32_t bits;
            std::memcpy (&bits, &audio.channels[c][frame], sizeof bits);
            appendU32 (out, bits);
        }
    }

    // Opening truncates, so it waits until the audio has passed the checks: an output that is too
    // long leaves an existing file as it was.
    std::ofstream file (path, std::ios::binary | std::ios::trunc);
    if (! file)
        throw std::runtime_error ("cannot create " + path);
    file.write (reinterpret_cast<const char*> (out.data()), static_cast<std::streamsize> (out.size()));
    if (! file)
        throw std::runtime_error ("cannot write " + path);
}
} // namespace WavFile
