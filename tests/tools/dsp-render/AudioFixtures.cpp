/*
 * Turns sample arrays into audio files and back, and builds or alters file bytes by hand where a
 * header has to lie. Hand-made files pass through strings: waveBytes and floatWaveBytes make them,
 * withLastOggPagePosition changes one that readBytes loaded, and writeBytes puts the result on
 * disk. Well-formed files go through JUCE in both directions. The functions that write Channels
 * take the frame count from the first channel, so there must be at least one and the others must
 * be no shorter.
 */
#include "AudioFixtures.h"

#include "tests/support/RandomSignals.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace AudioFixtures
{
namespace
{
// Low byte first, as RIFF stores its numbers, whatever the byte order of the machine: 0x1234
// becomes 34 12.
void append16 (std::string& out, std::uint16_t v)
{
    out += static_cast<char> (v & 0xFF);
    out += static_cast<char> (v >> 8);
}

void append32 (std::string& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char> ((v >> shift) & 0xFF);
}

juce::File juceFile (const std::filesystem::path& path)
{
    return juce::File (juce::String::fromUTF8 (std::filesystem::absolute (path).string().c_str()));
}

std::unique_ptr<juce::AudioFormat> formatNamed (const std::string& format)
{
    if (format == "wav")
        return std::make_unique<juce::WavAudioFormat>();
    if (format == "aiff")
        return std::make_unique<juce::AiffAudioFormat>();
    if (format == "flac")
        return std::make_unique<juce::FlacAudioFormat>();
    if (format == "ogg")
        return std::make_unique<juce::OggVorbisAudioFormat>();
    throw std::invalid_argument ("no such format: " + format);
}
} // namespace

std::string waveBytes (std::uint32_t sampleRate, std::uint16_t numChannels, std::uint16_t bitsPerSample,
                       std::uint16_t formatCode, std::uint32_t declaredDataBytes, const std::string& data)
{
    // Bytes per frame: 2 channels of 16 bits give 4, and 2 of 20 bits give 5.
    const auto blockAlign = static_cast<std::uint16_t> (numChannels * bitsPerSample / 8);
    std::string bytes = "RIFF";
    append32 (bytes, 0xFFFFFFFFu); // streaming writers leave the size open; readers go by the chunks
    bytes += "WAVEfmt ";
    append32 (bytes, 16);
    append16 (bytes, formatCode);
    append16 (bytes, numChannels);
    append32 (bytes, sampleRate);
    // The product is formed in 64 bits and then cut to the field's 32, so even a rate of
    // 4294967295 Hz yields a header.
    append32 (bytes, static_cast<std::uint32_t> (static_cast<std::uint64_t> (sampleRate) * blockAlign));
    append16 (bytes, blockAlign);
    append16 (bytes, bitsPerSample);
    bytes += "data";
    // Written as given, not taken from data.size(), so a header can promise more than follows.
    append32 (bytes, declaredDataBytes);
    return bytes + data;
}

std::string floatWaveBytes (std::uint32_t sampleRate, const Channels& channels)
{
    std::string data;
    for (std::size_t frame = 0; frame < channels.front().size(); ++frame)
    {
        for (const auto& channel : channels)
        {
            std::uint32_t bits;
            std::memcpy (&bits, &channel[frame], sizeof (bits));
            append32 (data, bits);
        }
    }
    return waveBytes (sampleRate, static_cast<std::uint16_t> (channels.size()), 32, 3,
                      static_cast<std::uint32_t> (data.size()), data);
}

std::string withLastOggPagePosition (std::string bytes, std::int64_t position)
{
    // Page layout: "OggS", version, flags, granule position (8 bytes, little
    // endian) at 6, serial, sequence, checksum at 22, segment count at 26,
    // the segment sizes, then the body.
    const std::size_t page = bytes.rfind ("OggS");
    if (page == std::string::npos || page + 27 > bytes.size())
        throw std::invalid_argument ("not an Ogg stream");
    const std::size_t numSegments = static_cast<unsigned char> (bytes[page + 26]);
    // A page spans its fixed header, one size byte per segment and the sum of those sizes; the
    // checksum below covers that whole span.
    std::size_t size = 27 + numSegments;
    for (std::size_t i = 0; i < numSegments; ++i)
        size += static_cast<unsigned char> (bytes[page + 27 + i]);

    for (int i = 0; i < 8; ++i)
        bytes[page + 6 + static_cast<std::size_t> (i)] = static_cast<char> ((static_cast<std::uint64_t> (position) >> (8 * i)) & 0xFF);
    // Ogg computes the checksum with its own field set to zero, so the old value has to go first,
    // and the new position must already be in place.
    for (std::size_t i = 22; i < 26; ++i)
        bytes[page + i] = 0;

    // Ogg's CRC-32: polynomial 0x04C11DB7, no reflection, initial value 0.
    std::uint32_t crc = 0;
    for (std::size_t i = page; i < page + size; ++i)
    {
        crc ^= static_cast<std::uint32_t> (static_cast<unsigned char> (bytes[i])) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i)
        bytes[page + 22 + static_cast<std::size_t> (i)] = static_cast<char> ((crc >> (8 * i)) & 0xFF);
    return bytes;
}

void writeBytes (const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out (path, std::ios::binary);
    out.write (bytes.data(), static_cast<std::streamsize> (bytes.size()));
    if (! out)
        throw std::runtime_error ("cannot write " + path.string());
}

std::string readBytes (const std::filesystem::path& path)
{
    // A file that cannot be opened reads as an empty string; nothing is thrown.
    std::ifstream in (path, std::ios::binary);
    return std::string (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
}

Channels noise16 (int numChannels, std::size_t numFrames, std::uint32_t seed)
{
    Channels channels;
    for (int channel = 0; channel < numChannels; ++channel)
    {
        // Each channel gets its own seed, so a swap or a mix of channels shows: seed 5 with 4
        // channels uses 5 to 8.
        auto values = uniformNoise<float> (numFrames, seed + static_cast<std::uint32_t> (channel), -0.5f, 0.5f);
        // A step is 1/32768: 0.3 becomes 9830.4, rounds to 9830 and is stored as 9830/32768, which
        // a float holds exactly.
        for (float& v : values)
            v = std::round (v * 32768.0f) / 32768.0f;
        channels.push_back (std::move (values));
    }
    return channels;
}

void writeWithJuce (const std::filesystem::path& path, const std::string& format, int bits, double sampleRate,
                    const Channels& channels)
{
    auto audioFormat = formatNamed (format);
    auto stream = std::make_unique<juce::FileOutputStream> (juceFile (path));
    // JUCE opens an existing file at its end, so without the rewind and the cut new audio would
    // follow the old bytes.
    stream->setPosition (0);
    stream->truncate();
    std::unique_ptr<juce::AudioFormatWriter> writer (audioFormat->createWriterFor (
        stream.get(), sampleRate, static_cast<unsigned> (channels.size()), bits, {}, 0));
    if (writer == nullptr)
        throw std::runtime_error ("JUCE has no " + format + " writer for these settings");
    // The writer now owns the stream. Releasing it before the null check would leak it when no
    // writer was made, and keeping it would delete it twice.
    stream.release();

    std::vector<const float*> pointers;
    for (const auto& channel : channels)
        pointers.push_back (channel.data());
    if (! writer->writeFromFloatArrays (pointers.data(), static_cast<int> (pointers.size()),
                                        static_cast<int> (channels.front().size())))
        throw std::runtime_error ("JUCE failed to write " + path.string());
}

ReadBack readWithJuce (const std::filesystem::path& path)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (juceFile (path)));
    if (reader == nullptr)
        throw std::runtime_error ("JUCE cannot read " + path.string());

    ReadBack result;
    result.formatName = reader->getFormatName().toStdString();
    result.sampleRate = reader->sampleRate;
    result.bitsPerSample = static_cast<int> (reader->bitsPerSample);
    result.isFloat = reader->usesFloatingPointData;

    const auto numFrames = static_cast<int> (reader->lengthInSamples);
    // JUCE's reader fills int buffers even for float files, where each int carries the bits of a
    // float.
    std::vector<std::vector<int>> raw (reader->numChannels, std::vector<int> (static_cast<std::size_t> (numFrames)));
    std::vector<int*> pointers;
    for (auto& channel : raw)
        pointers.push_back (channel.data());
    reader->read (pointers.data(), static_cast<int> (pointers.size()), 0, numFrames, false);

    for (const auto& channel : raw)
    {
        std::vector<float> samples (channel.size());
        for (std::size_t i = 0; i < channel.size(); ++i)
        {
            // Integer samples arrive aligned to the top of 32 bits: a 16-bit value of 1 is 65536,
            // and 65536 / 2^31 is 1/32768 again.
            if (result.isFloat)
                std::memcpy (&samples[i], &channel[i], sizeof (float));
            else
                samples[i] = static_cast<float> (channel[i]) / 2147483648.0f;
        }
        result.channels.push_back (std::move (samples));
    }
    return result;
}
} // namespace AudioFixtures
