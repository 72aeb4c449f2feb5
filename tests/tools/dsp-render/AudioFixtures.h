#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

/** Audio files for the render tool's tests: hand-made WAV bytes for damaged
    headers, JUCE's writers for well-formed files of every format, and a
    reader that checks what the tool wrote independently of the tool's own
    reading code. */
namespace AudioFixtures
{
using Channels = std::vector<std::vector<float>>;

/** A 44-byte RIFF WAVE header (formatCode 1 integer, 3 float) whose data
    chunk claims declaredDataBytes, followed by data. */
std::string waveBytes (std::uint32_t sampleRate, std::uint16_t numChannels, std::uint16_t bitsPerSample,
                       std::uint16_t formatCode, std::uint32_t declaredDataBytes, const std::string& data);

/** 32-bit float WAV bytes of channels, frame-interleaved. */
std::string floatWaveBytes (std::uint32_t sampleRate, const Channels& channels);

/** oggBytes with the granule position of its last page set to position and
    the page's checksum made good again, as a damaged or forged file would
    have it. */
std::string withLastOggPagePosition (std::string oggBytes, std::int64_t position);

void writeBytes (const std::filesystem::path& path, const std::string& bytes);
std::string readBytes (const std::filesystem::path& path);

/** numChannels channels of numFrames frames of noise in [-0.5, 0.5),
    rounded to 16-bit steps so every format holds them exactly. */
Channels noise16 (int numChannels, std::size_t numFrames, std::uint32_t seed);

/** Writes channels with JUCE's writer: format "wav", "aiff", "flac" or
    "ogg"; bits 16, 24 or 32 (32 is float, WAV only; Ogg ignores bits). */
void writeWithJuce (const std::filesystem::path& path, const std::string& format, int bits, double sampleRate,
                    const Channels& channels);

/** A file as JUCE reads it, integers scaled by 2^-31 so that 16 and 24-bit
    samples come back exactly. */
struct ReadBack
{
    std::string formatName;
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    bool isFloat = false;
    Channels channels;
};

ReadBack readWithJuce (const std::filesystem::path& path);
} // namespace AudioFixtures
