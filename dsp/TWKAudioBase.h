#pragma once

#include "dsp/TWKResettable.h"

#include <cstdint>
#include <memory>

/** The construction record of every DSP building block: the largest block it
    will process, the rate it runs at, the resetter it joins (may be empty:
    the object is then reset only by its owner) and a channel count for the
    blocks that need one. */
struct TWKAudioConfig
{
    std::int32_t blockSize = 0;
    double sampleRate = 0.0;
    std::shared_ptr<TWKResetter> resetter;
    std::int32_t numChannels = 0;
};

/** A resettable building block that knows its largest block (frames) and its
    sample rate (Hz). */
class TWKAudioBase : public TWKResettable
{
public:
    explicit TWKAudioBase (const TWKAudioConfig& config)
        : TWKResettable (config.resetter),
          blockSize (config.blockSize > 0 ? static_cast<std::uint32_t> (config.blockSize) : 0u),
          sampleRate (config.sampleRate)
    {
    }

    std::uint32_t blockSize;
    double sampleRate;
};
