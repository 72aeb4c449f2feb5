#pragma once

#include <cstdint>
#include <string>
#include <vector>

/** Audio as the render tool keeps it: one vector of samples per channel,
    all of the same length, at a sample rate in Hz. */
struct AudioData
{
    double sampleRate = 0.0;
    std::vector<std::vector<float>> channels;

    std::size_t numFrames() const { return channels.empty() ? 0 : channels.front().size(); }
};

/** Minimal RIFF/WAVE reading and writing for the render tool.

    Reads PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64 bits, plain
    or in the extensible format, any channel count; samples become floats in
    [-1, 1). Writes 32-bit float. Little-endian byte order throughout, as the
    format requires, whatever the host's order.

    Errors are reported as std::runtime_error with a message for people. */
namespace WavFile
{
    AudioData read (const std::string& path);
    void writeFloat (const std::string& path, const AudioData& audio);
}
