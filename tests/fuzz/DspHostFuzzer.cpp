// Drives the DSP host the way a careless or broken host could: any parameter
// value (non-finite and absurd ones included), any samples, any block length
// up to the prepared maximum, at one of several sample rates.

#include "FuzzByteReader.h"
#include "dsp/TWKPublicDSP.h"
#include "product/ParameterRangeSpec.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr double sampleRates[] = { 8000.0, 44100.0, 48000.0, 96000.0, 192000.0, 768000.0 };
constexpr int maxBlockSize = 256;
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzByteReader reader (data, size);

    const std::size_t rateChoice = reader.byte() % std::size (sampleRates);
    const int numInputs = 1 + reader.byte() % 2;

    // Building a host designs its filters, which takes longer than a whole
    // run: one host per configuration is kept and brought back to its
    // defaults, so every input starts from the same state.
    static std::unique_ptr<TWKPublicDSP> hosts[std::size (sampleRates)][2];
    std::unique_ptr<TWKPublicDSP>& slot = hosts[rateChoice][numInputs - 1];
    if (slot == nullptr)
    {
        TWKAbstractDSP::HostConfig config;
        config.sampleRate = sampleRates[rateChoice];
        config.maxBlockSize = maxBlockSize;
        config.numInputChannels = numInputs;
        config.numOutputChannels = 2;
        config.inputLayout = numInputs == 1 ? 1 : 2;
        config.outputLayout = 2;
        config.inputChannelTypes.assign (static_cast<std::size_t> (numInputs), 0);
        slot = std::make_unique<TWKPublicDSP> (config, 1);
    }
    TWKPublicDSP& host = *slot;
    for (std::size_t i = 0; i < kParameterRangeSpecs.size(); ++i)
        host.dsp->setParameter (static_cast<unsigned> (i), kParameterRangeSpecs[i].defaultValue);
    host.reset();

    std::vector<float> inputStorage (static_cast<std::size_t> (numInputs * maxBlockSize));
    std::vector<float> outputStorage (2 * maxBlockSize);
    TWKMultiBuffer<float> input (static_cast<std::uint32_t> (numInputs));
    TWKMultiBuffer<float> output (2);
    for (int c = 0; c < numInputs; ++c)
        input.channels[c] = inputStorage.data() + c * maxBlockSize;
    for (int c = 0; c < 2; ++c)
        output.channels[c] = outputStorage.data() + c * maxBlockSize;

    for (int operations = 0; ! reader.empty() && operations < 64; ++operations)
    {
        const std::uint8_t op = reader.byte();
        if (op < 128)
        {
            host.dsp->setParameter (op % kParameterRangeSpecs.size(), reader.floatValue());
            continue;
        }

        const std::uint32_t frames = 1 + reader.byte() % maxBlockSize;
        const bool constantInput = (op & 1) != 0;
        const float constant = constantInput ? reader.floatValue() : 0.0f;
        for (float& sample : inputStorage)
            sample = constantInput ? constant : reader.floatValue();
        host.processBlock (input, output, frames, false);

        // Whatever came in, nothing but finite samples may leave the host.
        for (int c = 0; c < 2; ++c)
            for (std::uint32_t i = 0; i < frames; ++i)
                if (! std::isfinite (output[static_cast<std::uint32_t> (c)][i]))
                    __builtin_trap();
    }
    return 0;
}
