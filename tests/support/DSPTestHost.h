#pragma once

// Header-only on purpose: the test support library links twk_vector alone,
// so only dsp tests and benchmarks (which link twk_dsp) include this.

#include "dsp/TWKAbstractDSP.h"
#include "product/ParameterRangeSpec.h"

/** What a host announces for a stereo main bus (left, right) without a
    side-chain: sampleRate in Hz, blocks of at most maxBlockSize frames. */
inline TWKAbstractDSP::HostConfig stereoHostConfig (double sampleRate = 48000.0, int maxBlockSize = 512)
{
    TWKAbstractDSP::HostConfig config;
    config.maxBlockSize = maxBlockSize;
    config.sampleRate = sampleRate;
    config.numInputChannels = 2;
    config.numOutputChannels = 2;
    config.inputLayout = 1;
    config.outputLayout = 1;
    config.inputChannelTypes = { 1, 2 };
    return config;
}

/** A DSP over the product's parameter table with a hub of five meters, as the
    product chain has, for the stand-in chains of tests and benchmarks; the
    deriving class supplies process (and re-exports the base's overloads with
    `using TWKAbstractDSP::process`). Construction allocates. */
class ProductTableDSP : public TWKAbstractDSP
{
public:
    static constexpr int numMeters = 5;

    explicit ProductTableDSP (const HostConfig& config, unsigned oversamplingFactor = 0)
        : TWKAbstractDSP (config, oversamplingFactor, kParameterRangeSpecs.data(),
                          static_cast<unsigned> (kParameterRangeSpecs.size()), numMeters)
    {
    }
};
