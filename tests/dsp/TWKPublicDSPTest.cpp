/*
 * Drives the outer audio host around a probe chain with known gains and latency. A block passes
 * through two gains and the chain, and a power switch crossfades the result with the dry input,
 * delayed to match the chain's latency. Parameters are set on the chain object and take effect
 * with the next block that holds frames. The first such block after construction or a reset takes
 * changes at once; later changes ramp or fade, so tests of a ramp run a warm-up signal first. Rig
 * ties chain and host together, and processThrough cuts the signals into blocks.
 */
#include "dsp/TWKPublicDSP.h"

#include "dsp/TWK0047DSP.h"
#include "tests/support/DSPTestHost.h"
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using Signal = std::vector<std::vector<float>>;

constexpr unsigned powerParameter = 0;
constexpr unsigned inputGainParameter = 31;
constexpr unsigned outputGainParameter = 32;
// Bit 6 (0x0040) makes the SSE unit read denormal inputs as zero, and bit 15 (0x8000) flushes
// denormal results to zero.
constexpr long dazFtzBits = 0x8040;

// The layout follows from the channel count, 0 for a single channel and 1 otherwise, so a test
// that wants a mono input passes the count alone.
TWKAbstractDSP::HostConfig hostConfig (double sampleRate = 48000.0, int maxBlockSize = 512, int numInputs = 2,
                                       int numOutputs = 2)
{
    TWKAbstractDSP::HostConfig config;
    config.maxBlockSize = maxBlockSize;
    config.sampleRate = sampleRate;
    config.numInputChannels = numInputs;
    config.numOutputChannels = numOutputs;
    config.inputLayout = numInputs == 1 ? 0 : 1;
    config.outputLayout = numOutputs == 1 ? 0 : 1;
    config.inputChannelTypes.assign (static_cast<std::size_t> (numInputs), 1);
    return config;
}

/** A chain that scales each output channel by its own gain, optionally
    delaying it by a reported latency, and records what the host handed it:
    the control register inside process and the piece lengths. */
class ProbeChain : public ProductTableDSP
{
public:
    // Latency 0 still gets a ring of one sample, which process leaves unused. The latency goes
    // into the inherited field, from which the host takes its own figure.
    ProbeChain (const HostConfig& config, std::vector<float> channelGains, int latency = 0)
        : ProductTableDSP (config),
          gains (std::move (channelGains)),
          history (gains.size(), std::vector<float> (static_cast<std::size_t> (std::max (latency, 1)), 0.0f))
    {
        latencySamples = latency;
    }

    using TWKAbstractDSP::process;

    void process (const TWKMultiBuffer<float>& input, TWKMultiBuffer<float>& output, const TWKMultiBuffer<float>*,
                  unsigned numSamples, bool) override
    {
        csrInside = vTWK_simd->getCSR();
        ++numCalls;
        longestCall = std::max (longestCall, numSamples);
        shortestCall = std::min (shortestCall, numSamples);

        const std::size_t delay = static_cast<std::size_t> (latencySamples);
        for (std::uint32_t channel = 0; channel < output.numChannels && channel < gains.size(); ++channel)
        {
            // With one input channel the index clamps to 0 for every output. The test for no
            // channels comes first because numChannels is unsigned and 0 - 1 would wrap.
            const float* in = input.numChannels > 0 ? input[std::min (channel, input.numChannels - 1)] : nullptr;
            float* out = output[channel];
            auto& ring = history[channel];
            for (unsigned i = 0; i < numSamples; ++i)
            {
                const float x = in != nullptr ? in[i] : 0.0f;
                float delayed = x;
                if (delay > 0)
                {
                    // Reading the slot before overwriting it gives a delay of exactly the ring's
                    // length: with a latency of 100, the sample stored at frame 0 returns at frame
                    // 100. Ring and position outlive the call, so block boundaries do not matter.
                    delayed = ring[position[channel]];
                    ring[position[channel]] = x;
                    position[channel] = (position[channel] + 1) % delay;
                }
                out[i] = delayed * gains[channel];
            }
        }
    }

    // Must be declared before history and position, whose initialisers take their size from it.
    std::vector<float> gains;
    std::vector<std::vector<float>> history;
    std::vector<std::size_t> position = std::vector<std::size_t> (gains.size(), 0);
    long csrInside = 0;
    int numCalls = 0;
    unsigned longestCall = 0;
    // Starts at the largest value so that the first call replaces it.
    unsigned shortestCall = ~0u;
};

/** Runs input through host with block lengths taken from blockSizes in turn,
    wrapping the channels as the processor wraps the host's. */
void processThrough (TWKPublicDSP& host, const Signal& input, Signal& output, const std::vector<std::uint32_t>& blockSizes)
{
    const std::size_t numFrames = input.empty() ? 0 : input[0].size();
    TWKMultiBuffer<float> in (static_cast<std::uint32_t> (input.size()));
    TWKMultiBuffer<float> out (static_cast<std::uint32_t> (output.size()));
    std::size_t nextSize = 0;
    // The loop advances by the frames handed over. A size of 0 gives an empty block and the next
    // size follows, but a list of zeros only would never end.
    for (std::size_t frame = 0; frame < numFrames;)
    {
        const std::uint32_t n = static_cast<std::uint32_t> (
            std::min<std::size_t> (blockSizes[nextSize++ % blockSizes.size()], numFrames - frame));
        // The buffers are never allocated; their channel pointers are moved along the signals
        // instead. The const_cast is there because the table holds writable pointers, so this
        // relies on the host leaving its input unchanged.
        for (std::uint32_t c = 0; c < in.numChannels; ++c)
            in.channels[c] = const_cast<float*> (input[c].data()) + frame;
        for (std::uint32_t c = 0; c < out.numChannels; ++c)
            out.channels[c] = output[c].data() + frame;
        in.stride = out.stride = n;
        host.processBlock (in, out, n, false);
        frame += n;
    }
}

struct Rig
{
    Rig (const TWKAbstractDSP::HostConfig& config, std::vector<float> chainGains, int latency = 0)
        : chain (std::make_shared<ProbeChain> (config, std::move (chainGains), latency)),
          host (config, chain)
    {
    }

    void set (unsigned parameter, float value) { host.dsp->setParameter (parameter, value); }

    /** Runs input through the host in blocks of blockSize frames (the last
        one shorter) into numOutputChannels fresh channels. */
    Signal run (const Signal& input, std::uint32_t blockSize, std::uint32_t numOutputChannels = 2)
    {
        const std::size_t numFrames = input.empty() ? 0 : input[0].size();
        // The fill of -99 is far from any expected sample, so a frame the host leaves unwritten is
        // noticed.
        Signal output (numOutputChannels, std::vector<float> (numFrames, -99.0f));
        runInto (input, output, std::vector<std::uint32_t> (1, blockSize));
        return output;
    }

    /** The same with block lengths taken from blockSizes in turn. */
    void runInto (const Signal& input, Signal& output, const std::vector<std::uint32_t>& blockSizes)
    {
        processThrough (host, input, output, blockSizes);
    }

    // Must be declared before host, whose constructor takes it; members are built in order of
    // declaration.
    std::shared_ptr<ProbeChain> chain;
    TWKPublicDSP host;
};

Signal noise (std::size_t numChannels, std::size_t numFrames, std::uint32_t seed = 1)
{
    // Values in [0.25, 1] or [-1, -0.25]: never near zero, so ratios stay exact.
    Signal signal (numChannels, std::vector<float> (numFrames));
    std::uint32_t state = seed;
    for (auto& channel : signal)
        for (auto& sample : channel)
        {
            // A linear congruential generator modulo 2^32. Multiplier and increment are both odd,
            // so the lowest bit, used for the sign, flips at every step: the signal alternates in
            // sign while the upper 24 bits vary the magnitude. The state runs on from channel to
            // channel, so the channels differ.
            state = state * 1664525u + 1013904223u;
            const float magnitude = 0.25f + 0.75f * static_cast<float> (state >> 8) / 16777216.0f;
            sample = (state & 1u) != 0 ? magnitude : -magnitude;
        }
    return signal;
}

Signal constant (std::size_t numChannels, std::size_t numFrames, float value)
{
    return Signal (numChannels, std::vector<float> (numFrames, value));
}

/** The first frame from which a equals b bit for bit to the end, or the
    length when the last frames differ. */
std::size_t equalFrom (const std::vector<float>& a, const std::vector<float>& b)
{
    // Scanning from the end finds where the final run of equal frames begins: with five frames and
    // the last difference at index 2 the result is 3. b must be at least as long as a.
    std::size_t from = a.size();
    while (from > 0 && a[from - 1] == b[from - 1])
        --from;
    return from;
}

float gainDb (float gain) { return 20.0f * std::log10 (gain); }

/** Sets the control register for a scope and puts the caller's back. */
class ControlRegisterScope
{
public:
    // The old value is read before the new one is set; restoring it in the destructor covers an
    // early exit from the scope too.
    explicit ControlRegisterScope (long value) : original (vTWK_simd->getCSR()) { vTWK_simd->setCSR (value); }
    ~ControlRegisterScope() { vTWK_simd->setCSR (original); }

private:
    long original;
};
} // namespace

// Exact equality holds only if unity gains and a resting power switch alter no bit.
TEST (TWKPublicDSP, FirstBlockWithPowerOnAndUnityGainsIsTheChainOutputExactly)
{
    Rig rig (hostConfig(), { 0.3f, -1.5f });
    const Signal input = noise (2, 700);
    const Signal output = rig.run (input, 512);

    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < input[c].size(); ++i)
            ASSERT_EQ (output[c][i], input[c][i] * rig.chain->gains[c]) << "channel " << c << " frame " << i;
    EXPECT_EQ (rig.host.latencySamples.load(), 0);
}

TEST (TWKPublicDSP, PowerOffCrossfadesLinearlyToTheDryInputAndThenPassesItBitForBit)
{
    struct FadeCase
    {
        double sampleRate;
        std::size_t fadeLength;
        float inputGainDb;
        float outputGainDb;
    };
    // Each fade lasts 50 ms: 0.05 * 44100 = 2205 frames.
    const FadeCase cases[] = {
        { 48000.0, 2400, 0.0f, 0.0f },
        { 44100.0, 2205, 0.0f, 0.0f },
        { 48000.0, 2400, 9.0f, -4.0f },
        { 44100.0, 2205, -18.0f, 6.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, gains " << c.inputGainDb << " / " << c.outputGainDb << " dB");

        // Left: the chain passes its input, so processed and dry agree when
        // the gains are 0 dB. Right: the chain is silent, so the output is
        // the dry input times the fade's dry share.
        Rig rig (hostConfig (c.sampleRate), { 1.0f, 0.0f });
        rig.set (inputGainParameter, c.inputGainDb);
        rig.set (outputGainParameter, c.outputGainDb);
        // Without this run the power change would meet a new host, which switches at once without
        // a fade.
        rig.run (noise (2, 1000, 7), 256);

        rig.set (powerParameter, 0.0f);
        const Signal input = noise (2, 3 * c.fadeLength, 3);
        const Signal output = rig.run (input, 256);

        float previousShare = 0.0f;
        for (std::size_t i = 0; i < c.fadeLength; ++i)
        {
            const float dryShare = output[1][i] / input[1][i];
            ASSERT_GT (dryShare, 0.0f) << "the fade starts with the block that switched, frame " << i;
            ASSERT_GE (dryShare, previousShare) << "frame " << i;
            if (i + 1 < c.fadeLength)
            {
                ASSERT_LT (dryShare, 1.0f) << "frame " << i;
            }
            previousShare = dryShare;

            if (c.inputGainDb == 0.0f && c.outputGainDb == 0.0f)
            {
                ASSERT_NEAR (output[0][i], input[0][i], 1.0e-6f * std::abs (input[0][i]))
                    << "equal paths must not dip: the shares sum to one, frame " << i;
            }
        }
        // Frame i has a share of (i + 1) / length: 1200 / 2400 is 0.5, and 1102 / 2205 is 0.4998,
        // within the tolerance.
        EXPECT_NEAR (output[1][c.fadeLength / 2 - 1] / input[1][c.fadeLength / 2 - 1], 0.5f, 1.0e-3f) << "half way";

        // Bit for bit from the fade's last frame on (the right channel's share
        // was below 1 until then; on the left, paths that agree may meet earlier).
        for (std::size_t channel = 0; channel < 2; ++channel)
            EXPECT_LE (equalFrom (output[channel], input[channel]), c.fadeLength - 1) << "channel " << channel;

        // Gains moved while power is off stay at 0 dB and change nothing.
        rig.set (inputGainParameter, 12.0f);
        rig.set (outputGainParameter, -30.0f);
        const Signal later = noise (2, 2000, 5);
        EXPECT_EQ (rig.run (later, 256), later);
        EXPECT_EQ (rig.host.getInputGain().target, 0.0f);
        EXPECT_EQ (rig.host.getOutputGain().target, 0.0f);
    }
}

TEST (TWKPublicDSP, PowerOnFadesBackIntoTheChainAndSettlesOnItsOutput)
{
    Rig rig (hostConfig(), { 0.5f, 0.5f });
    rig.set (powerParameter, 0.0f);
    rig.run (noise (2, 1024), 512); // the first block switches at once, the second closes the switch

    rig.set (powerParameter, 1.0f);
    const Signal input = noise (2, 6000, 9);
    const Signal output = rig.run (input, 512);

    for (std::size_t i = 0; i < 2400; ++i)
    {
        // With a chain gain of 0.5 the output is input * (0.5 + 0.5 * share); solving for the
        // share turns a ratio of 0.75 into 0.5.
        const float dryShare = (output[0][i] / input[0][i] - 0.5f) / 0.5f;
        ASSERT_LT (dryShare, 1.0f) << "frame " << i;
        ASSERT_GE (dryShare, -1.0e-6f) << "frame " << i;
    }
    // Frame 2399 is the last of the 2400 in the fade and already carries the chain output alone.
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t i = 2399; i < input[c].size(); ++i)
            ASSERT_EQ (output[c][i], input[c][i] * 0.5f) << "channel " << c << " frame " << i;
}

// The chain is silent, so a fade would show as quieter frames at the start; equality from frame 0
// rules it out.
TEST (TWKPublicDSP, APowerChangeRightAfterAResetSwitchesWithoutAFade)
{
    Rig rig (hostConfig(), { 0.0f, 0.0f });
    rig.run (noise (2, 1024), 256);

    rig.host.reset();
    rig.set (powerParameter, 0.0f);
    const Signal input = noise (2, 1024, 4);
    EXPECT_EQ (rig.run (input, 256), input);
}

TEST (TWKPublicDSP, TheDryPathIsDelayedByTheChainsLatency)
{
    constexpr int latency = 100;
    Rig rig (hostConfig(), { 1.0f, 1.0f }, latency);
    EXPECT_EQ (rig.host.latencySamples.load(), latency);

    const Signal input = noise (2, 5000, 2);
    Signal headPair = { std::vector<float> (input[0].begin(), input[0].begin() + 1000),
                        std::vector<float> (input[1].begin(), input[1].begin() + 1000) };
    Signal tailPair = { std::vector<float> (input[0].begin() + 1000, input[0].end()),
                        std::vector<float> (input[1].begin() + 1000, input[1].end()) };

    Signal output = rig.run (headPair, 384);
    rig.set (powerParameter, 0.0f);
    const Signal tail = rig.run (tailPair, 384);
    for (std::size_t c = 0; c < 2; ++c)
        output[c].insert (output[c].end(), tail[c].begin(), tail[c].end());

    // Processed and dry are the same delayed input: the fade between them is
    // seamless, and power off settles on the delayed input exactly.
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < output[c].size(); ++i)
        {
            const float expected = i < latency ? 0.0f : input[c][i - latency];
            // The fade weighs two equal signals and may round, hence a tolerance up to frame 3400
            // and exact equality from there on.
            ASSERT_NEAR (output[c][i], expected, 1.0e-6f) << "channel " << c << " frame " << i;
            if (i >= 1000 + 2400)
            {
                ASSERT_EQ (output[c][i], expected) << "channel " << c << " frame " << i;
            }
        }
}

TEST (TWKPublicDSP, AMonoInputFeedsEveryChannelOfChainAndDryPath)
{
    struct MonoCase
    {
        const char* name;
        int configuredInputs;
    };
    const MonoCase cases[] = { { "mono host buffer into a stereo host", 2 }, { "mono-in, stereo-out host", 1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig (hostConfig (48000.0, 512, c.configuredInputs, 2), { 1.0f, 1.0f });
        const Signal mono = noise (1, 1000, 11);

        const Signal processed = rig.run (mono, 512);
        EXPECT_EQ (processed[0], mono[0]);
        EXPECT_EQ (processed[1], mono[0]);

        rig.set (powerParameter, 0.0f);
        // With the chain muted only the dry path can give a signal. The 3000 frames that follow
        // outlast the 2400 of the fade, so the run after them is dry alone.
        rig.chain->gains = { 0.0f, 0.0f };
        rig.run (noise (1, 3000, 12), 512);
        const Signal dry = rig.run (mono, 512);
        EXPECT_EQ (dry[0], mono[0]);
        EXPECT_EQ (dry[1], mono[0]);
    }
}

TEST (TWKPublicDSP, GainsMoveInDecibelsOverTheirSlopeLimitedTime)
{
    struct GainCase
    {
        unsigned parameter;
        float targetDb;
        std::size_t rampSamples; // at 48 kHz
    };
    // The times follow a slope of 240 dB per second: 24 dB take 100 ms or 4800 samples, and 6 dB
    // take 25 ms or 1200. For 1 dB the slope would give 200 samples, so the minimum of 600
    // applies.
    const GainCase cases[] = {
        { inputGainParameter, -24.0f, 4800 }, // 100 ms
        { inputGainParameter, -1.0f, 600 },   // the 12.5 ms minimum
        { outputGainParameter, -24.0f, 4800 },
        { outputGainParameter, 6.0f, 1200 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "parameter " << c.parameter << " to " << c.targetDb << " dB");
        Rig rig (hostConfig(), { 1.0f, 1.0f });
        rig.run (constant (2, 512, 1.0f), 512);

        rig.set (c.parameter, c.targetDb);
        const Signal output = rig.run (constant (2, 6000, 1.0f), 512);
        const std::vector<float>& gain = output[0];

        EXPECT_EQ (output[1], output[0]);
        EXPECT_NE (gain[0], 1.0f) << "the ramp starts in the block that changed";
        // A ramp that is linear in dB passes -12 dB half way to -24 dB; one linear in gain would
        // be at 0.53 there, about -5.5 dB.
        EXPECT_NEAR (gainDb (gain[c.rampSamples / 2 - 1]), c.targetDb / 2.0f, 0.02f) << "half way in dB";

        // The factor is ln (10) / 20, which turns decibels into an exponent of e: -24 dB gives
        // 0.0631.
        const float targetGain = std::exp (c.targetDb * 0.1151292546497023f);
        for (std::size_t i = 0; i + 1 < c.rampSamples; ++i)
            ASSERT_GE (std::abs (gain[i + 1] - 1.0f), std::abs (gain[i] - 1.0f)) << "monotonic, frame " << i;
        // Guards against a ramp that ends early: at 90 % of the 1 dB case about 0.1 dB is still to
        // go.
        EXPECT_GT (std::abs (gainDb (gain[c.rampSamples * 9 / 10]) - c.targetDb), 0.01f) << "still moving at 90 %";
        for (std::size_t i = c.rampSamples - 1; i < gain.size(); ++i)
            ASSERT_NEAR (gain[i], targetGain, 1.0e-5f * targetGain) << "frame " << i;
    }
}

TEST (TWKPublicDSP, GainsSetBeforeTheFirstBlockOrAfterAResetApplyFromTheFirstSample)
{
    for (const bool afterReset : { false, true })
    {
        SCOPED_TRACE (afterReset ? "after a reset" : "fresh host");
        Rig rig (hostConfig(), { 1.0f, 1.0f });
        if (afterReset)
        {
            rig.run (constant (2, 512, 1.0f), 512);
            rig.host.reset();
        }

        rig.set (inputGainParameter, -20.0f);
        rig.set (outputGainParameter, 8.0f);
        const Signal output = rig.run (constant (2, 512, 1.0f), 512);

        // The two gains multiply, so -20 dB and +8 dB give -12 dB, or about 0.251.
        const float expected = std::exp (-20.0f * 0.1151292546497023f) * std::exp (8.0f * 0.1151292546497023f);
        for (std::size_t i = 0; i < output[0].size(); ++i)
            ASSERT_NEAR (output[0][i], expected, 1.0e-6f) << "frame " << i;
    }
}

TEST (TWKPublicDSP, ProcessFlushesDenormalsInsideAndRestoresTheControlRegisterAfter)
{
    const long defaultCsr = 0x1F80;
    // The third case starts with both flushing bits set, so the host must put the old value back
    // and not just clear them.
    const long cases[] = { defaultCsr, defaultCsr | 0x6000 /* round toward zero */, defaultCsr | dazFtzBits };

    for (const long csrBefore : cases)
    {
        SCOPED_TRACE (testing::Message() << std::hex << "MXCSR 0x" << csrBefore);
        Rig rig (hostConfig(), { 1.0f, 1.0f });
        rig.set (inputGainParameter, -6.0f);
        // 1.0e-39 lies below the smallest normal float, about 1.18e-38. The input gain of -6 dB
        // calls for a real product, in which the flushing shows.
        const Signal input = constant (2, 700, 1.0e-39f);

        long csrAfter = 0;
        Signal output;
        {
            const ControlRegisterScope scope (csrBefore);
            output = rig.run (input, 512);
            csrAfter = vTWK_simd->getCSR() & ~0x3FL; // exception flags may be raised by the test's own code
        }

        EXPECT_EQ (rig.chain->csrInside & dazFtzBits, dazFtzBits);
        EXPECT_EQ (rig.chain->csrInside & ~(dazFtzBits | 0x3FL), csrBefore & ~dazFtzBits) << "nothing else changed inside";
        EXPECT_EQ (csrAfter, csrBefore);
        EXPECT_EQ (output[0][0], 0.0f) << "a denormal input read as zero under the gain";
    }
}

TEST (TWKPublicDSP, AnyBlockLengthGivesTheSameSignalAndTheChainNeverSeesMoreThanTheLargestBlock)
{
    // Returns the rig with the output, so that the call lengths recorded by the chain can be read
    // afterwards. Each run starts from the same 512-frame warm-up, so only the block sizes that
    // follow differ.
    const auto scenario = [] (const std::vector<std::uint32_t>& blockSizes)
    {
        auto rig = std::make_unique<Rig> (hostConfig (48000.0, 512), std::vector<float> { 0.5f, -0.25f });
        rig->set (inputGainParameter, 0.0f);
        const Signal warmUp = noise (2, 512, 21);
        Signal sink (2, std::vector<float> (512));
        rig->runInto (warmUp, sink, { 512 });

        rig->set (inputGainParameter, -12.0f);
        rig->set (outputGainParameter, 3.0f);
        rig->set (powerParameter, 0.0f);
        const Signal input = noise (2, 7000, 22);
        Signal output (2, std::vector<float> (input[0].size(), -99.0f));
        rig->runInto (input, output, blockSizes);
        return std::make_pair (output, std::move (rig));
    };

    const auto reference = scenario ({ 512 });
    // 1500 and 2049 exceed the largest block and must be split, while 0 must not reach the chain
    // at all. The list adds up to 4402 frames and so wraps within the 7000.
    const auto mixed = scenario ({ 1, 7, 1500, 300, 512, 0, 2049, 33 });

    EXPECT_LE (mixed.second->chain->longestCall, 512u);
    EXPECT_GE (mixed.second->chain->shortestCall, 1u);
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < reference.first[c].size(); ++i)
            ASSERT_NEAR (mixed.first[c][i], reference.first[c][i], 2.0e-6f) << "channel " << c << " frame " << i;
}

TEST (TWKPublicDSP, AnEmptyBlockTouchesNothingAndKeepsTheChangesForTheNextBlock)
{
    Rig rig (hostConfig(), { 0.0f, 0.0f });
    const Signal input = noise (2, 16);
    Signal output = constant (2, 16, 5.0f);
    TWKMultiBuffer<float> in (2), out (2);
    for (std::uint32_t c = 0; c < 2; ++c)
    {
        in.channels[c] = const_cast<float*> (input[c].data());
        out.channels[c] = output[c].data();
    }

    rig.set (powerParameter, 0.0f);
    rig.host.processBlock (in, out, 0, false);
    EXPECT_EQ (rig.chain->numCalls, 0);
    EXPECT_EQ (output, constant (2, 16, 5.0f));

    // The first block after construction takes the power change at once.
    rig.host.processBlock (in, out, 16, false);
    // The chain is silent, so the output equals the input only if the power change outlived the
    // empty block and was then taken without a fade.
    EXPECT_EQ (output, input);
}

TEST (TWKPublicDSP, AHostBufferWithFewerOutputChannelsGetsTheOnesItHas)
{
    Rig rig (hostConfig(), { 0.5f, 2.0f });
    const Signal input = noise (2, 1200);
    // Only one output channel is offered although the host is configured for two: the right
    // channel and its gain of 2 must drop out without disturbing the left.
    const Signal output = rig.run (input, 512, 1);

    ASSERT_EQ (output.size(), 1u);
    for (std::size_t i = 0; i < input[0].size(); ++i)
        ASSERT_EQ (output[0][i], input[0][i] * 0.5f) << "frame " << i;
}

TEST (TWKPublicDSP, SetIsPlayingIsRememberedAndReachesTheChain)
{
    Rig rig (hostConfig(), { 1.0f, 1.0f });
    EXPECT_FALSE (rig.host.playing);
    // The call goes to the host alone; the chain has to learn of it from there.
    rig.host.setIsPlaying (true);
    EXPECT_TRUE (rig.host.playing);
    EXPECT_TRUE (rig.chain->isPlaying());
    EXPECT_TRUE (rig.chain->hasStarted());
}

// This constructor builds the product's chain itself. A latency of 0 needs no delay line for the
// dry path, hence the null pointer.
TEST (TWKPublicDSP, TheProductHostWrapsTheProductChainWithoutLatencyOrDryDelay)
{
    TWKPublicDSP host (hostConfig(), 0);
    EXPECT_NE (dynamic_cast<TWK0047DSP*> (host.dsp.get()), nullptr);
    EXPECT_EQ (host.latencySamples.load(), 0);
    EXPECT_EQ (host.getBypassSwitch().delay, nullptr);

    // Both parameters change before the first block, so the switch is made at once and the -9 dB
    // gain must not reach the dry signal.
    host.dsp->setParameter (powerParameter, 0.0f);
    host.dsp->setParameter (inputGainParameter, -9.0f);
    const Signal input = noise (2, 2000, 31);
    Signal output = constant (2, 2000, -99.0f);
    processThrough (host, input, output, { 512 });
    EXPECT_EQ (output, input) << "power off from the first block passes the input";
}

TEST (TWKPublicDSP, TheLastBlockTellsWhetherItsInputHeldNonFiniteSamples)
{
    // Of a block longer than the host holds, any piece counts; a mono input
    // counts once, whatever the channels it feeds.
    for (const int numInputs : { 2, 1 })
    {
        SCOPED_TRACE (testing::Message() << numInputs << " input channels");
        Rig rig (hostConfig (48000.0, 512, numInputs), { 1.0f, 1.0f });
        Signal input = noise (static_cast<std::size_t> (numInputs), 1500, 41);
        Signal output = constant (2, 1500, 0.0f);
        TWKMultiBuffer<float> in (static_cast<std::uint32_t> (numInputs)), out (2);
        for (std::uint32_t c = 0; c < 2; ++c)
            out.channels[c] = output[c].data();
        for (std::uint32_t c = 0; c < in.numChannels; ++c)
            in.channels[c] = input[c].data();

        EXPECT_FALSE (rig.host.lastInputHeldNonFiniteSamples());
        rig.host.processBlock (in, out, 1500, false);
        EXPECT_FALSE (rig.host.lastInputHeldNonFiniteSamples());

        // With pieces of at most 512 frames, frame 1400 lies beyond the first two, so the answer
        // has to cover a block's later pieces too. back() is the last channel, which for a mono
        // input is the only one.
        input.back()[1400] = std::numeric_limits<float>::infinity();
        rig.host.processBlock (in, out, 1500, false);
        EXPECT_TRUE (rig.host.lastInputHeldNonFiniteSamples());

        // The answer belongs to the latest block alone, so a finite block must clear it.
        input.back()[1400] = 0.5f;
        rig.host.processBlock (in, out, 1500, false);
        EXPECT_FALSE (rig.host.lastInputHeldNonFiniteSamples());
    }
}
