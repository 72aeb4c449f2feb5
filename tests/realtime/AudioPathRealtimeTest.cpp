/*
 * Drives the DSP through two seconds of audio per case while parameters change, and fails if the
 * work of a block allocates, frees, locks or waits. A scenario supplies the changes and a host
 * case the rate and channels; run feeds them block by block to a path, either the full DSP host or
 * the bare chain, and gathers the guard's counts in a RunReport. Only setters, transport and
 * processing run inside the guard, so the harness may allocate freely around it. The last two
 * tests provoke offences on purpose, to show that the counters notice them.
 */
#include "tests/realtime/AudioThreadGuard.h"

#include "dsp/MeterMessaging.h"
#include "dsp/TWK0047DSP.h"
#include "dsp/TWK0047Parameters.h"
#include "dsp/TWKPublicDSP.h"
#include "tests/support/DSPTestHost.h"
#include "tests/support/RandomSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
using namespace TWK0047Param;
namespace Recompute = TWK0047Recompute;

/** Not a parameter: the transport's playing state (0 stopped, 1 playing). */
constexpr unsigned transportPlaying = 1000;

constexpr int maxBlockSize = 512;

/** Block lengths in turn: a single frame, an odd length, the prepared
    maximum, longer ones that are cut into pieces, and an empty block. */
const std::vector<std::uint32_t> blockLengths { 1, 37, 512, 1500, 0, 300, 2048, 511 };
// Must be at least the largest entry of blockLengths, because the source and destination buffers
// are sized from it.
constexpr std::uint32_t longestBlock = 2048;

/** Seconds of audio per run: in the first half a step is taken every block
    (curve designs and fades interrupted mid-way), in the second half every
    holdSeconds (each crossfade and design runs to its end). */
constexpr double secondsPerRun = 2.0;
constexpr double holdSeconds = 0.1;

// Switches and modes travel as floats too, so 1.0f turns a switch on and 3.0f selects mode 3.
struct Change
{
    unsigned parameter;
    float value;
};

/** One block's changes, applied together before it. */
using Step = std::vector<Change>;

// With no steps the parameters stay untouched for the whole run. The recomputation bits are a
// minimum: further bits may occur without failing the case, but a listed one that never occurs
// fails it.
struct Scenario
{
    const char* name;
    std::vector<Step> steps;      // taken in turn, from the first again after the last
    bool metersShown;             // receivers registered: the meter writes run too
    std::uint32_t recomputations; // TWK0047Recompute bits the steps must trigger
    bool hostileInput = false;    // the input carries NaN, infinite and huge samples
};

// Each step names only what it changes, so what a step does depends on those before it, and after
// the last step the list starts again from the state that step left. The names become part of the
// test names and must stay unique, made of letters, digits and underscores.
const std::vector<Scenario> scenarios {
    { "SettledChain", {}, false, 0 },
    { "TiltGainsRangesAndLoudnessModes",
      { { { midTiltGain, 6.0f } },
        { { sideTiltGain, -9.5f } },
        { { midTiltRangeLow, 40.0f }, { midTiltRangeHigh, 6000.0f } },
        { { sideTiltRangeLow, 120.0f }, { sideTiltRangeHigh, 12000.0f } },
        { { midTiltLoudnessMode, 0.0f }, { sideTiltLoudnessMode, 1.0f } },
        { { midTiltLoudnessMode, 3.0f }, { sideTiltLoudnessMode, 3.0f } },
        { { midTiltGain, -12.0f }, { sideTiltGain, 12.0f } },
        { { midTiltRangeLow, 10.0f }, { midTiltRangeHigh, 24000.0f }, { midTiltGain, 0.0f } },
        { { midTiltLoudnessMode, 2.0f }, { sideTiltLoudnessMode, 2.0f }, { sideTiltGain, 0.0f } } },
      true, Recompute::midTilt | Recompute::sideTilt },
    { "WidthModesAndWidths",
      { { { stereoWidthMode, 1.0f }, { stereoWidth, 150.0f } },
        { { stereoWidthMode, 2.0f } },
        { { stereoWidth, 0.0f } },
        { { stereoWidthMode, 3.0f }, { stereoWidth, 200.0f } },
        { { stereoWidthMode, 4.0f } },
        { { stereoWidthMode, 5.0f }, { stereoWidth, 50.0f } },
        { { stereoWidth, 100.0f } },
        { { stereoWidthMode, 0.0f }, { stereoWidth, 180.0f } } },
      true, Recompute::widthCurves | Recompute::midGain | Recompute::sideGain },
    { "MonoBelowFrequencyStrengthMakeupAndListen",
      { { { monoBelowFreq, 120.0f } },
        { { monoBelowStrength, 50.0f } },
        { { monoBelowBassMakeup, 200.0f } },
        { { monoBelowListen, 1.0f } },
        { { monoBelowFreq, 24000.0f }, { monoBelowListen, 0.0f } },
        { { monoBelowOnOff, 0.0f } },
        { { monoBelowOnOff, 1.0f }, { monoBelowFreq, 300.0f }, { monoBelowStrength, 0.0f } },
        { { monoBelowBassMakeup, 0.0f }, { monoBelowStrength, 100.0f } },
        { { monoBelowFreq, 4.0f } } },
      true, Recompute::monoBelow | Recompute::soloGate },
    { "Pans",
      { { { midPan, -100.0f } },
        { { sidePan, 100.0f } },
        { { midPan, 35.0f }, { sidePan, -60.0f } },
        { { advancedPanLink, 0.0f } },
        { { midPan, 0.0f }, { sidePan, 0.0f } },
        { { advancedPanLink, 1.0f }, { midPan, 100.0f } } },
      true, Recompute::midPan | Recompute::sidePan },
    { "SoloAndMute",
      { { { midSolo, 1.0f } },
        { { midSolo, 0.0f }, { sideSolo, 1.0f } },
        { { midMute, 1.0f } },
        { { sideSolo, 0.0f }, { sideMute, 1.0f } },
        { { midMute, 0.0f } },
        { { sideMute, 0.0f }, { midSolo, 1.0f }, { sideSolo, 1.0f } },
        { { midSolo, 0.0f }, { sideSolo, 0.0f } } },
      true, Recompute::midGain | Recompute::sideGain | Recompute::soloGate | Recompute::midPan | Recompute::sidePan },
    { "OutputAndInputFormsAndFlip",
      { { { outputMode, 1.0f } },
        { { inputMode, 1.0f } },
        { { flip, 1.0f } },
        { { outputMode, 0.0f } },
        { { inputMode, 0.0f }, { flip, 0.0f } } },
      true, Recompute::outputForm | Recompute::inputEncoding | Recompute::flip },
    { "MidAndSideGainsAndOnOff",
      { { { midGain, -96.0f } },
        { { sideGain, 12.0f } },
        { { midGain, 6.5f }, { midOnOff, 0.0f } },
        { { sideOnOff, 0.0f } },
        { { midOnOff, 1.0f }, { sideGain, -96.0f } },
        { { sideOnOff, 1.0f }, { sideGain, 0.0f }, { midGain, 0.0f } } },
      true, Recompute::midGain | Recompute::sideGain | Recompute::midTilt | Recompute::sideTilt },
    { "PowerOffAndOn",
      { { { power, 0.0f } },
        { { power, 1.0f } },
        { { power, 0.0f }, { inputGain, 12.0f } },
        { { power, 1.0f }, { outputGain, -6.0f } } },
      true, 0 },
    { "InputAndOutputGains",
      { { { inputGain, -30.0f } },
        { { outputGain, 30.0f } },
        { { inputGain, 12.0f }, { outputGain, -12.0f } },
        { { inputGain, 0.0f } },
        { { outputGain, 0.0f } } },
      true, 0 },
    { "HostileParameterValues",
      { { { inputGain, 1e30f }, { outputGain, -1e30f }, { midGain, std::numeric_limits<float>::quiet_NaN() } },
        { { monoBelowFreq, std::numeric_limits<float>::infinity() }, { midPan, -1e30f }, { sideGain, 1e30f } },
        { { midTiltGain, -std::numeric_limits<float>::infinity() }, { sideTiltRangeLow, 1e30f },
          { stereoWidth, std::numeric_limits<float>::quiet_NaN() }, { power, 1e30f } },
        { { inputGain, 0.0f }, { outputGain, 0.0f }, { midPan, 0.0f }, { sideGain, 0.0f }, { sideTiltRangeLow, 250.0f },
          { monoBelowFreq, 120.0f }, { power, -1e30f } },
        { { power, 1.0f }, { monoBelowFreq, 4.0f } } },
      true, Recompute::midGain | Recompute::sideGain | Recompute::midPan | Recompute::sideTilt | Recompute::monoBelow },
    { "HostileInputSamples",
      { { { monoBelowFreq, 150.0f }, { midTiltGain, 6.0f } },
        { { stereoWidthMode, 1.0f }, { stereoWidth, 160.0f } },
        { { monoBelowFreq, 4.0f }, { midTiltGain, 0.0f }, { stereoWidthMode, 0.0f }, { stereoWidth, 100.0f } } },
      true, Recompute::monoBelow | Recompute::midTilt | Recompute::widthCurves, true },
    { "TransportStartsAndStops",
      { { { transportPlaying, 1.0f } },
        { { transportPlaying, 0.0f } } },
      true, 0 },
    { "EverythingAtOnce",
      { { { midTiltGain, 9.0f }, { sideTiltRangeHigh, 3000.0f }, { stereoWidthMode, 3.0f }, { stereoWidth, 170.0f },
          { monoBelowFreq, 200.0f }, { monoBelowBassMakeup, 100.0f }, { midPan, -40.0f }, { outputMode, 1.0f },
          { power, 0.0f }, { inputGain, 6.0f }, { transportPlaying, 1.0f } },
        { { sideSolo, 1.0f }, { midMute, 1.0f }, { monoBelowListen, 1.0f }, { flip, 1.0f }, { power, 1.0f },
          { outputGain, -3.0f }, { sideTiltLoudnessMode, 0.0f }, { stereoWidthMode, 1.0f } },
        { { sideSolo, 0.0f }, { midMute, 0.0f }, { monoBelowListen, 0.0f }, { flip, 0.0f }, { midTiltGain, -4.0f },
          { stereoWidth, 20.0f }, { sidePan, 80.0f }, { outputMode, 0.0f }, { inputMode, 1.0f },
          { transportPlaying, 0.0f } },
        { { inputMode, 0.0f }, { midOnOff, 0.0f }, { sideOnOff, 0.0f }, { monoBelowOnOff, 0.0f }, { inputGain, 0.0f },
          { outputGain, 0.0f } },
        { { midOnOff, 1.0f }, { sideOnOff, 1.0f }, { monoBelowOnOff, 1.0f }, { stereoWidthMode, 0.0f } } },
      true, Recompute::midTilt | Recompute::sideTilt | Recompute::widthCurves | Recompute::monoBelow | Recompute::outputForm
                | Recompute::soloGate | Recompute::flip | Recompute::inputEncoding | Recompute::midPan | Recompute::sidePan },
};

// The name ends up in the test name, which is why 44.1 kHz is written 44k1, without a dot.
struct HostCase
{
    const char* name;
    double sampleRate;
    int numInputChannels;
    int numOutputChannels;
};

// Covers both sample rates in stereo, then one input feeding two outputs, and one channel
// throughout.
const std::vector<HostCase> hostCases {
    { "Stereo44k1", 44100.0, 2, 2 },
    { "Stereo48k", 48000.0, 2, 2 },
    { "MonoIn48k", 48000.0, 1, 2 },
    { "Mono44k1", 44100.0, 1, 1 },
};

// GoogleTest finds this overload through the argument's type and prints the name in failure
// messages in place of the raw bytes of the struct.
void PrintTo (const Scenario& scenario, std::ostream* stream)
{
    *stream << scenario.name;
}

void PrintTo (const HostCase& host, std::ostream* stream)
{
    *stream << host.name;
}

TWKAbstractDSP::HostConfig hostConfigFor (const HostCase& host)
{
    TWKAbstractDSP::HostConfig config;
    config.maxBlockSize = maxBlockSize;
    config.sampleRate = host.sampleRate;
    config.numInputChannels = host.numInputChannels;
    config.numOutputChannels = host.numOutputChannels;
    // One channel selects layout 0 and any other count layout 1, for input and output separately,
    // so MonoIn48k gets 0 in and 1 out.
    config.inputLayout = host.numInputChannels == 1 ? 0 : 1;
    config.outputLayout = host.numOutputChannels == 1 ? 0 : 1;
    config.inputChannelTypes.assign (static_cast<std::size_t> (host.numInputChannels), 1);
    return config;
}

/** The audio path as the plug-in's processor drives it: the DSP host around
    the product chain. */
class HostPath
{
public:
    explicit HostPath (const TWKAbstractDSP::HostConfig& config) : host (config, 0u) {}
    // Puts a ready-made chain into the host, which lets the harness test below run its
    // rule-breaking chain through the same path.
    HostPath (const TWKAbstractDSP::HostConfig& config, std::shared_ptr<TWKAbstractDSP> chain)
        : host (config, std::move (chain))
    {
    }

    // Gives direct access to the chain inside the host, so run sets parameters, tempo and time on
    // the chain itself, while the playing state and the audio go through the host.
    TWKAbstractDSP& chain() { return *host.dsp; }
    void setPlaying (bool playing) noexcept { host.setIsPlaying (playing); }

    void process (const TWKMultiBuffer<float>& input, TWKMultiBuffer<float>& output, std::uint32_t n) noexcept
    {
        host.processBlock (input, output, n, false);
    }

private:
    TWKPublicDSP host;
};

/** The product chain on its own, driven block by block as the DSP host
    drives it. */
class ChainPath
{
public:
    explicit ChainPath (const TWKAbstractDSP::HostConfig& config) : dsp (std::make_unique<TWK0047DSP> (config, 0u))
    {
        // Runs while the path is being built, before any guard exists, so nothing that reset does
        // enters the counts.
        dsp->reset();
    }

    TWKAbstractDSP& chain() { return *dsp; }
    void setPlaying (bool playing) noexcept { dsp->setIsPlaying (playing); }

    void process (const TWKMultiBuffer<float>& input, TWKMultiBuffer<float>& output, std::uint32_t n) noexcept
    {
        // The order makes up one block: the active state is settled before the audio is processed,
        // post-processing works on the finished output, and endBlock closes the block. All four
        // calls run inside the caller's guard, so an offence in any of them counts.
        dsp->updateActiveState();
        dsp->process (input, output, nullptr, n, false);
        dsp->postProcess (output, n);
        dsp->endBlock();
    }

private:
    std::unique_ptr<TWK0047DSP> dsp;
};

/** What a run saw: the counts summed over its blocks, the first block that
    broke the rule, and the recomputations its changes triggered. */
struct RunReport
{
    // The totals decide whether a case passes, while firstOffence only explains a failure: it
    // stays empty while the blocks are clean and is not overwritten by later offences.
    AudioThreadCounts total;
    std::string firstOffence;
    std::uint32_t recomputations = 0;
    long numBlocks = 0;
};

void add (AudioThreadCounts& total, const AudioThreadCounts& block)
{
    total += block;
}

// Builds text such as "block 0 (1 frames, after [2] = 3): ..." with parameters given by number; a
// null step leaves out the "after" part. The harness test searches for exactly this wording, so
// the two must change together. It allocates, so it may only be called outside a guard.
std::string describe (long blockIndex, std::uint32_t n, const Step* step, const AudioThreadCounts& counts)
{
    std::ostringstream text;
    text << "block " << blockIndex << " (" << n << " frames";
    if (step != nullptr)
    {
        text << ", after";
        for (const auto& change : *step)
            text << " [" << change.parameter << "] = " << change.value;
    }
    text << "): " << counts.numNews << " new, " << counts.numDeletes << " delete, " << counts.numMallocs
         << " malloc, " << counts.numFrees << " free, " << counts.numLocks << " lock, " << counts.numWaits << " wait";
    return text.str();
}

/** Registers a receiver for every meter the chain writes, so that its meter
    writes run; the receivers only count. */
void showMeters (MeterMessaging& hub, long& numPayloads)
{
    // Counts through a reference, so the hub must not dispatch to these receivers once the
    // caller's counter is gone.
    const auto receiver = [&numPayloads] (const MeterData&) { ++numPayloads; };
    // Registers the four pairs of meters 0 and 1 with positions 0 and 1; meter 2 carries audio and
    // is registered separately below.
    for (int meterId : { 0, 1 })
        for (int position : { 0, 1 })
            hub.registerValuesReceiver (meterId, position, receiver, maxBlockSize);
    hub.registerAudioReceiver (2, 0, receiver, 2, maxBlockSize);
    hub.enable();
}

/** Runs the scenario through path: each block's setters, transport and
    processing inside a guard; buffers, meter dispatch and reports outside. */
template <typename Path>
RunReport run (Path& path, const Scenario& scenario, const HostCase& host)
{
    const std::uint32_t numInputs = static_cast<std::uint32_t> (host.numInputChannels);
    const std::uint32_t numOutputs = static_cast<std::uint32_t> (host.numOutputChannels);

    // Noise, long enough for the longest block at any of the offsets used.
    std::vector<std::vector<float>> source;
    // A different seed per channel keeps left and right unequal, so a stereo input has a side
    // signal as well as a mid signal.
    for (std::uint32_t c = 0; c < numInputs; ++c)
        source.push_back (uniformNoise<float> (2 * longestBlock, 12345 + c, -0.5f, 0.5f));
    if (scenario.hostileInput)
    {
        const float hostile[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(), 1e30f };
        // Every 97th sample is replaced, taking the four values in turn: NaN at 0, infinity at 97,
        // minus infinity at 194, 1e30 at 291, and NaN again at 388. The noise between them stays.
        for (auto& channel : source)
            for (std::size_t i = 0; i < channel.size(); i += 97)
                channel[i] = hostile[(i / 97) % 4];
    }
    // Reused for every block and never examined, since these tests judge the counters and not the
    // sound.
    std::vector<std::vector<float>> destination (numOutputs, std::vector<float> (longestBlock));
    TWKMultiBuffer<float> input (numInputs);
    TWKMultiBuffer<float> output (numOutputs);

    long numPayloads = 0;
    const auto hub = path.chain().getMeterHub();
    // Without receivers the scenario runs with the meters hidden, and the meter checks at the end
    // are left out as well.
    if (scenario.metersShown)
        showMeters (*hub, numPayloads);

    // At 48 kHz this gives 96000 frames and a hold of 4800; at 44.1 kHz, 88200 and 4410.
    const auto numFrames = static_cast<long> (secondsPerRun * host.sampleRate);
    const auto holdFrames = static_cast<long> (holdSeconds * host.sampleRate);

    RunReport report;
    std::size_t nextStep = 0;
    long framesSinceStep = 0;
    double timeSeconds = 0.0;
    // The frame count advances in the body by the block's length, the block count here by one. An
    // empty block therefore adds a block but no frames, and the loop ends only because other
    // entries of blockLengths are not zero.
    for (long frame = 0; frame < numFrames; ++report.numBlocks)
    {
        const std::uint32_t n = blockLengths[static_cast<std::size_t> (report.numBlocks) % blockLengths.size()];
        // Moves the start of each block through the noise: block 15 starts at 1965, and block 16
        // wraps from 2096 to 48. The largest offset is 2047, so even 2048 frames end at 4095,
        // within the 4096 samples of the source.
        const std::uint32_t offset = static_cast<std::uint32_t> (report.numBlocks * 131) % longestBlock;
        for (std::uint32_t c = 0; c < numInputs; ++c)
            input.channels[c] = source[c].data() + offset;
        for (std::uint32_t c = 0; c < numOutputs; ++c)
            output.channels[c] = destination[c].data();
        input.stride = output.stride = n;

        // In the first half the threshold is 0, so a step is due before every block, the empty one
        // included. In the second half the frames since the last step must reach the hold. An
        // empty step list is ruled out first, which also keeps the indexing here and the modulo
        // further down from meeting a size of zero.
        const bool stepDue = ! scenario.steps.empty() && framesSinceStep >= (frame < numFrames / 2 ? 0 : holdFrames);
        const Step* step = stepDue ? &scenario.steps[nextStep] : nullptr;

        // Declared outside the guard's scope so that the counts outlive it and can be turned into
        // text where allocating is allowed.
        AudioThreadCounts counts;
        {
            // Covers the setters as well as the processing, so a parameter change that allocates
            // is caught even if the audio code does not.
            const AudioThreadGuard guard;
            TWKAbstractDSP& chain = path.chain();
            // At 120 beats per minute two quarter notes pass each second, hence the factor 2: 1.5
            // seconds lies at position 3.0.
            chain.setTempoAndPpqPosition (timeSeconds * 2.0, 120.0);
            chain.setTimeInSeconds (timeSeconds);
            if (step != nullptr)
                for (const auto& change : *step)
                {
                    // The playing state has no parameter behind it, so its number must be caught
                    // here before it could reach setParameter.
                    if (change.parameter == transportPlaying)
                        path.setPlaying (change.value != 0.0f);
                    else
                        chain.setParameter (change.parameter, change.value);
                }
            // Read after the setters and before the processing, so that it sees the changes this
            // block is about to work off. The bits are collected over the whole run, because one
            // step usually triggers only some of those a scenario asks for.
            report.recomputations |= TWK0047Rules::triggeredRecomputations (chain.getParameters());
            path.process (input, output, n);
            counts = guard.counts();
        }

        add (report.total, counts);
        // Only the first offending block is put into words; later ones still add to the totals.
        if (! counts.isClean() && report.firstOffence.empty())
            report.firstOffence = describe (report.numBlocks, n, step, counts);

        if (step != nullptr)
        {
            nextStep = (nextStep + 1) % scenario.steps.size();
            // Cleared before this block's length is added, so the block that took the step counts
            // towards its hold.
            framesSinceStep = 0;
        }
        framesSinceStep += n;
        frame += n;
        timeSeconds += static_cast<double> (n) / host.sampleRate;

        // The visualisers' side drains the meters now and then; in the second
        // half it falls behind, so the full stores drop blocks.
        if (report.numBlocks % 8 == 7 && frame < numFrames / 2)
            hub->dispatch();
    }
    if (scenario.metersShown)
    {
        // Nothing was dispatched during the second half, about one second of audio, so the stores
        // must have filled up by now. Without an overflow the run would not have covered the case
        // in which blocks are dropped.
        EXPECT_TRUE (hub->hasOverflowed()) << "the meter stores never filled up";
        // Delivers what is still stored, so that the payload count below includes it.
        hub->dispatch();
        EXPECT_GT (numPayloads, 0) << "the meter writes did not run";
    }
    return report;
}

template <typename Path>
void expectRealtimeSafe (const Scenario& scenario, const HostCase& host)
{
    // Built before run sets up its first guard, so the allocations of construction are not
    // counted.
    Path path (hostConfigFor (host));
    const RunReport report = run (path, scenario, host);

    // Locks and waits are judged before the possible skip below, because they are counted even in
    // builds where allocations are not.
    EXPECT_EQ (report.total.numLocks, 0) << report.firstOffence;
    EXPECT_EQ (report.total.numWaits, 0) << report.firstOffence;
    // Masking with the wanted bits ignores extra ones: with 0b011 wanted, a run that saw 0b101
    // leaves 0b001 and fails, while 0b111 passes. This catches a scenario whose steps no longer
    // reach the code it was written for.
    EXPECT_EQ (report.recomputations & scenario.recomputations, scenario.recomputations)
        << "the steps did not trigger every recomputation they are meant to exercise";
    // Skipping returns from this function, so the checks that follow are left out; with zero
    // counts they would pass without proving anything.
    if (! AudioThreadGuard::countsAllocations())
        GTEST_SKIP() << "this build's sanitizer owns the allocator: " << report.numBlocks
                     << " blocks ran without locks, allocations were not counted";
    // Memory is checked in both directions, since freeing a block allocated elsewhere breaks the
    // rule as much as allocating one.
    EXPECT_EQ (report.total.numAllocations(), 0) << report.firstOffence;
    EXPECT_EQ (report.total.numDeallocations(), 0) << report.firstOffence;
}

using RealtimeCase = std::tuple<Scenario, HostCase>;

// Holds no state of its own; each test builds a new path from its parameter pair.
class AudioPathRealtime : public testing::TestWithParam<RealtimeCase>
{
};

// Exercises the host's own block handling together with the chain inside it.
TEST_P (AudioPathRealtime, HostNeitherAllocatesNorLocksWhileParametersChange)
{
    expectRealtimeSafe<HostPath> (std::get<0> (GetParam()), std::get<1> (GetParam()));
}

// Leaves the host out, so a case that fails only in the host test points to the host's code rather
// than the chain.
TEST_P (AudioPathRealtime, ChainNeitherAllocatesNorLocksWhileParametersChange)
{
    expectRealtimeSafe<ChainPath> (std::get<0> (GetParam()), std::get<1> (GetParam()));
}

// Crosses 14 scenarios with 4 host cases, which gives 56 pairs and, with the two tests above, 112
// cases.
INSTANTIATE_TEST_SUITE_P (Scenarios, AudioPathRealtime,
                          testing::Combine (testing::ValuesIn (scenarios), testing::ValuesIn (hostCases)),
                          [] (const testing::TestParamInfo<RealtimeCase>& info) {
                              // Yields names such as SettledChain_Stereo44k1, which a test filter
                              // can select.
                              return std::string (std::get<0> (info.param).name) + "_" + std::get<1> (info.param).name;
                          });
// ---- The harness itself ---------------------------------------------------------------

/** A stand-in chain that breaks the rule in blocks in which the mid tilt
    gain changed: it allocates a scratch vector and takes a lock. */
class RuleBreakingChain : public ProductTableDSP
{
public:
    using ProductTableDSP::ProductTableDSP;
    using TWKAbstractDSP::process;

    void process (const TWKMultiBuffer<float>& input, TWKMultiBuffer<float>& output, const TWKMultiBuffer<float>*,
                  unsigned numSamples, bool) override
    {
        // Blocks without a change to this gain only copy input to output, so offences appear just
        // where a step was taken.
        if (getParameter (midTiltGain).changed)
        {
            // The extra element makes the vector allocate even when the block is empty. It is
            // freed when this branch ends, still inside the guard, so every allocation has its
            // matching free.
            std::vector<float> scratch (numSamples + 1, 0.0f);
            const std::lock_guard<std::mutex> lock (mutex);
            // Gives the scratch vector a use that outlasts the block.
            lastScratchSize = scratch.size();
        }
        TWKMultiBuffer<float>::copyChannels (input, output, numSamples);
    }

    std::mutex mutex;
    std::size_t lastScratchSize = 0;
};

TEST (AudioPathRealtimeHarness, CatchesAChainThatAllocatesAndLocksAndNamesTheFirstBlock)
{
    // Two opposite gains take turns, so each step brings a value different from the last. No
    // recomputation bits are asked for, because only the counters matter here.
    const Scenario scenario { "MidTiltOnly", { { { midTiltGain, 3.0f } }, { { midTiltGain, -3.0f } } }, false, 0 };
    const HostCase host { "Stereo48k", 48000.0, 2, 2 };
    const auto config = hostConfigFor (host);
    HostPath path (config, std::make_shared<RuleBreakingChain> (config));
    const RunReport report = run (path, scenario, host);

    EXPECT_GT (report.total.numLocks, 0);
    // The first entry of blockLengths is a single frame and the first step sets the gain to 3, so
    // the very first block must be the one reported; [2] is the number of midTiltGain.
    EXPECT_NE (report.firstOffence.find ("block 0 (1 frames, after [2] = 3)"), std::string::npos) << report.firstOffence;
    if (! AudioThreadGuard::countsAllocations())
        GTEST_SKIP() << "this build's sanitizer owns the allocator, so allocations are not counted";
    EXPECT_GT (report.total.numAllocations(), 0);
    // Equal counts show that the counters see both ends of the scratch vector's life, not just its
    // creation.
    EXPECT_EQ (report.total.numDeallocations(), report.total.numAllocations());
}
TEST (AudioPathRealtimeHarness, CountsWhatTheDSPLibraryItselfAllocatesAndLocks)
{
    // The meter hub's reader side allocates and locks by design; run on a
    // guarded thread, it shows that code inside the DSP library is counted.
    MeterMessaging hub (1);
    AudioThreadCounts counts;
    {
        const AudioThreadGuard guard;
        hub.registerValuesReceiver (0, 0, [] (const MeterData&) {}, 16);
        hub.dispatch();
        counts = guard.counts();
    }
    // Registering and dispatching are each expected to lock at least once. A lower bound leaves
    // the hub free to lock more often.
    EXPECT_GE (counts.numLocks, 2);
    if (AudioThreadGuard::countsAllocations())
    {
        EXPECT_GT (counts.numAllocations(), 0);
    }
}
} // namespace
