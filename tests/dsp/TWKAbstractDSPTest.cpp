/*
 * Drives the common DSP base class through a subclass that processes no audio and only counts and
 * logs its state clears. The tests follow the block cycle the base expects: setters first, then
 * updateActiveState, then endBlock, which drops the change flags and edges. A fresh DSP starts
 * with its flags raised, so many tests call endBlock once before they measure anything. Further
 * tests cover the configurations derived from the host settings, the order of a reset, and how
 * setters, latency and tail pass through a tree of children.
 */
#include "dsp/TWKAbstractDSP.h"

#include "dsp/MeterMessaging.h"
#include "dsp/TWKMultiBuffer.h"
#include "product/ParameterRangeSpec.h"
#include "tests/support/DSPTestHost.h"
#include "tests/support/ErrorText.h"
#include "tests/support/LoggingResettable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
    // A DSP that does nothing but count, and lets the tests see the base's
    // protected state.
    class CountingDSP : public ProductTableDSP
    {
    public:
        // Without a log the DSP only counts its clears. With one, several DSPs can share it, and
        // the name tells their entries apart.
        explicit CountingDSP (const HostConfig& config = stereoHostConfig(), unsigned oversampling = 0,
                              std::vector<std::string>* log = nullptr, std::string name = "dsp")
            : ProductTableDSP (config, oversampling),
              resetLog (log),
              logName (std::move (name))
        {
        }

        using TWKAbstractDSP::process;

        // Declaring this overload hides the base's other process functions. The using-declaration
        // above brings them back, and the double-precision test calls one of them.
        void process (const TWKMultiBuffer<float>&, TWKMultiBuffer<float>&, const TWKMultiBuffer<float>*, unsigned,
                      bool) override
        {
        }

        // Called by the base, both on a reset and on a transport start in realtime, so the counter
        // and the log show when and in which order that happens.
        void clearState() override
        {
            ++numClears;
            if (resetLog != nullptr)
                resetLog->push_back (logName + " clearState");
        }

        // Writes the base's own latency field directly. It is this DSP's share alone;
        // getLatencySamples adds that of the children.
        void setOwnLatency (int samples) { latencySamples = samples; }

        using TWKAbstractDSP::hostRateConfig;
        using TWKAbstractDSP::inputConfig;
        using TWKAbstractDSP::ioConfig;
        using TWKAbstractDSP::monoConfig;
        using TWKAbstractDSP::resetter;
        using TWKAbstractDSP::stereoConfig;

        int numClears = 0;
        // Not owned and possibly null; a log that is passed in has to outlive the DSP.
        std::vector<std::string>* resetLog;
        std::string logName;
    };

    // Checks all three flags even when the first one fails, and puts the given text in front of
    // each message.
    void expectFlags (const TWKAbstractDSP::ParameterState& state, bool changed, bool increased, bool decreased,
                      const std::string& what)
    {
        EXPECT_EQ (state.changed, changed) << what << ": changed";
        EXPECT_EQ (state.increased, increased) << what << ": increased";
        EXPECT_EQ (state.decreased, decreased) << what << ": decreased";
    }
}

TEST (TWKAbstractDSP, AFreshDSPStartsAtTheDefaultsWithEveryParameterChanged)
{
    CountingDSP dsp;
    // The loops below index fixed arrays of 33 entries, so a different count has to stop the test
    // here.
    ASSERT_EQ (dsp.getNumParameters(), 33u);

    // Written out instead of read from the range table, so that a default altered there shows up
    // as a failure.
    const float expected[33] = { 1, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 100, 4, 0, 0, 0, 0,
                                 0, 0, 0, 0, 1, 250, 20000, 2, 250, 20000, 2, 1, 1, 1, 0, 0 };
    for (unsigned i = 0; i < 33; ++i)
    {
        const auto& state = dsp.getParameter (i);
        EXPECT_EQ (state.value, expected[i]) << "parameter " << i;
        EXPECT_EQ (state.previous, expected[i]) << "parameter " << i;
        // Changed is raised although value and previous agree, and no direction is set. The first
        // block therefore treats every parameter as new without seeing it as moved.
        expectFlags (state, true, false, false, "parameter " + std::to_string (i));
    }

    dsp.endBlock();
    for (unsigned i = 0; i < 33; ++i)
        expectFlags (dsp.getParameter (i), false, false, false, "after endBlock, parameter " + std::to_string (i));
}

TEST (TWKAbstractDSP, ConfigurationsFollowTheHostAndTheOversamplingFactor)
{
    auto host = stereoHostConfig (44100.0, 256);
    // One input against two outputs, so that inputConfig can be told apart from ioConfig.
    host.numInputChannels = 1;

    for (unsigned factor : { 0u, 1u, 4u })
    {
        CountingDSP dsp (host, factor);
        // Factors 0 and 1 both mean no oversampling. With factor 4 the block grows to 1024 samples
        // and the rate to 176400 Hz.
        const int scale = factor > 1 ? static_cast<int> (factor) : 1;
        const std::string what = "factor " + std::to_string (factor);

        EXPECT_EQ (dsp.getProcessingBlockSize(), 256 * scale) << what;
        EXPECT_EQ (dsp.getProcessingRate(), 44100.0 * scale) << what;

        struct Expected
        {
            // Refers to the DSP's own member, so the table must not outlive the dsp of this pass
            // through the loop.
            const TWKAudioConfig& config;
            int blockSize;
            double sampleRate;
            int numChannels;
        };

        // Only hostRateConfig keeps the host's block size and rate at every factor; the other four
        // are scaled.
        const Expected expected[] = {
            { dsp.ioConfig, 256 * scale, 44100.0 * scale, 2 },
            { dsp.inputConfig, 256 * scale, 44100.0 * scale, 1 },
            { dsp.monoConfig, 256 * scale, 44100.0 * scale, 1 },
            { dsp.stereoConfig, 256 * scale, 44100.0 * scale, 2 },
            { dsp.hostRateConfig, 256, 44100.0, 2 },
        };

        for (const auto& e : expected)
        {
            EXPECT_EQ (e.config.blockSize, e.blockSize) << what;
            EXPECT_EQ (e.config.sampleRate, e.sampleRate) << what;
            EXPECT_EQ (e.config.numChannels, e.numChannels) << what;
            // All five configurations share one resetter, so a building block is reached by the
            // DSP's reset whichever of them it was built with.
            EXPECT_EQ (e.config.resetter, dsp.resetter) << what;
        }
    }
}

TEST (TWKAbstractDSP, ParameterFlagsRecordEveryRealChangeUntilTheEndOfTheBlock)
{
    CountingDSP dsp;
    // Drops the flags raised by construction, which would otherwise hide the effect of the calls
    // below.
    dsp.endBlock();

    dsp.setParameter (1, 0.0f); // its current value
    expectFlags (dsp.getParameter (1), false, false, false, "same value");

    // Three steps in one block: 0 to -6 falls, -6 to 3 rises, 3 to 2.5 falls. Both directions stay
    // recorded, while previous holds the value before the last step, 3, and not the one the block
    // started with.
    dsp.setParameter (1, -6.0f);
    dsp.setParameter (1, 3.0f);
    dsp.setParameter (1, 2.5f);
    const auto& state = dsp.getParameter (1);
    EXPECT_EQ (state.value, 2.5f);
    EXPECT_EQ (state.previous, 3.0f);
    expectFlags (state, true, true, true, "down, up and down");

    dsp.setParameter (2, 4.0f);
    expectFlags (dsp.getParameter (2), true, true, false, "up only");

    dsp.endBlock();
    // The end of the block also brings previous up to the current value.
    EXPECT_EQ (dsp.getParameter (1).previous, 2.5f);
    expectFlags (dsp.getParameter (1), false, false, false, "next block");
    expectFlags (dsp.getParameter (2), false, false, false, "next block");
}

TEST (TWKAbstractDSP, NonFiniteValuesAreIgnoredAndOthersClampedToTheParameterRange)
{
    CountingDSP dsp;
    const float infinity = std::numeric_limits<float>::infinity();

    for (unsigned index = 0; index < dsp.getNumParameters(); ++index)
    {
        const ParameterRangeSpec& spec = kParameterRangeSpecs[index];
        const std::string what = "parameter " + std::to_string (index);

        // Each pass handles one parameter and needs its flags down first. In the first pass this
        // also clears what construction raised.
        dsp.endBlock();
        // A rejected value must leave no trace at all: neither value nor flags may move.
        for (float hostile : { std::nanf (""), infinity, -infinity })
            dsp.setParameter (index, hostile);
        EXPECT_EQ (dsp.getParameter (index).value, spec.defaultValue) << what;
        expectFlags (dsp.getParameter (index), false, false, false, what + ", non-finite");

        dsp.setParameter (index, 1e30f);
        EXPECT_EQ (dsp.getParameter (index).value, spec.maxValue) << what;
        dsp.setParameter (index, -1e30f);
        EXPECT_EQ (dsp.getParameter (index).value, spec.minValue) << what;
        // The path is default, maximum, minimum, so previous is the maximum. The first step counts
        // as a rise only where the default lies below the maximum, whereas the second is always a
        // fall.
        EXPECT_EQ (dsp.getParameter (index).previous, spec.maxValue) << what;
        expectFlags (dsp.getParameter (index), true, spec.maxValue > spec.defaultValue, true, what + ", out of range");

        // Clamped to the value it already has: no change at all.
        dsp.endBlock();
        dsp.setParameter (index, spec.minValue - 1.0f);
        expectFlags (dsp.getParameter (index), false, false, false, what + ", below the range again");
    }
}

TEST (TWKAbstractDSP, AnIndexBeyondTheParametersIsIgnored)
{
    CountingDSP dsp;
    dsp.endBlock();
    // 33 is the first index past the end, and the second call lies far beyond it. Neither may
    // disturb a valid parameter.
    dsp.setParameter (33, 1.0f);
    dsp.setParameter (1000000, 1.0f);
    for (unsigned i = 0; i < 33; ++i)
        EXPECT_FALSE (dsp.getParameter (i).changed) << "parameter " << i;
}

TEST (TWKAbstractDSP, TempoChangedDescribesOnlyTheLatestCall)
{
    CountingDSP dsp;
    EXPECT_TRUE (dsp.hasTempoChanged());
    dsp.endBlock();

    dsp.setTempoAndPpqPosition (4.0, 120.0);
    EXPECT_TRUE (dsp.hasTempoChanged());
    // Only the position moves here, and the flag falls within the same block. Unlike the parameter
    // flags it does not accumulate: a tempo change followed by a second call with the same tempo
    // is no longer reported.
    dsp.setTempoAndPpqPosition (4.5, 120.0);
    EXPECT_FALSE (dsp.hasTempoChanged());
    EXPECT_EQ (dsp.getPpqPosition(), 4.5);
    EXPECT_EQ (dsp.getBpm(), 120.0);

    dsp.setTempoAndPpqPosition (5.0, 90.0);
    // The call before raised the flag, so this shows that the end of the block clears it too.
    dsp.endBlock();
    EXPECT_FALSE (dsp.hasTempoChanged());
}

TEST (TWKAbstractDSP, TransportEdgesLastOneBlock)
{
    CountingDSP dsp;
    dsp.endBlock();

    dsp.setIsPlaying (true);
    EXPECT_TRUE (dsp.isPlaying());
    EXPECT_TRUE (dsp.hasPlayingChanged());
    EXPECT_TRUE (dsp.hasStarted());
    EXPECT_FALSE (dsp.hasStopped());
    dsp.endBlock();
    EXPECT_FALSE (dsp.hasPlayingChanged());
    EXPECT_FALSE (dsp.hasStarted());

    // Repeating the current state is not an edge.
    dsp.setIsPlaying (true);
    EXPECT_FALSE (dsp.hasPlayingChanged());

    // Stop and start again inside one block: both edges are seen.
    dsp.setIsPlaying (false);
    // The DSP plays before and after this pair of calls, so the two edge flags are the only trace
    // of the interruption.
    dsp.setIsPlaying (true);
    EXPECT_TRUE (dsp.hasStarted());
    EXPECT_TRUE (dsp.hasStopped());
    EXPECT_TRUE (dsp.isPlaying());
}

TEST (TWKAbstractDSP, ATransportStartClearsTheAudioStateOnlyInRealtime)
{
    CountingDSP offline;
    // Set before the transport starts, because updateActiveState decides by this mode whether the
    // start edge leads to a clear.
    offline.setNonRealtime (true);
    offline.updateActiveState();
    offline.endBlock();
    offline.setIsPlaying (true);
    offline.updateActiveState();
    EXPECT_EQ (offline.numClears, 0);

    CountingDSP realtime;
    realtime.updateActiveState(); // first block: playingChanged is set but nothing plays
    EXPECT_EQ (realtime.numClears, 0);
    realtime.endBlock();
    // The edge has to be set before updateActiveState reads it and lasts until endBlock. That is
    // why the update in the following block, still playing, leaves the count at 1.
    realtime.setIsPlaying (true);
    realtime.updateActiveState();
    EXPECT_EQ (realtime.numClears, 1);
    realtime.endBlock();
    realtime.updateActiveState();
    EXPECT_EQ (realtime.numClears, 1);
}

TEST (TWKAbstractDSP, ActivityFollowsTheMeterHubWithEdges)
{
    CountingDSP dsp;
    for (int block = 0; block < 3; ++block)
    {
        dsp.updateActiveState();
        // The first update reports a change although the DSP is inactive before and after, much as
        // the parameters start out flagged. From the second block on nothing is reported.
        EXPECT_EQ (dsp.hasActiveChanged(), block == 0) << "block " << block;
        EXPECT_FALSE (dsp.isActive());
        dsp.endBlock();
    }

    ASSERT_NE (dsp.getMeterHub(), nullptr);
    // A registered receiver is what makes the DSP active, but only from the next updateActiveState
    // on. The hub does not switch the state by itself.
    dsp.getMeterHub()->registerValuesReceiver (0, 0, [] (const MeterData&) {}, 64);
    dsp.updateActiveState();
    EXPECT_TRUE (dsp.isActive());
    EXPECT_TRUE (dsp.wasActivated());
    EXPECT_TRUE (dsp.hasActiveChanged());
    dsp.endBlock();
    // The activation edge ends with the block. A stale one would still be visible when the
    // deactivation is tested next.
    EXPECT_FALSE (dsp.wasActivated());

    dsp.getMeterHub()->disconnectAll();
    dsp.updateActiveState();
    EXPECT_FALSE (dsp.isActive());
    EXPECT_TRUE (dsp.wasDeactivated());
    dsp.endBlock();
    EXPECT_FALSE (dsp.wasDeactivated());
    EXPECT_FALSE (dsp.hasActiveChanged());
}

TEST (TWKAbstractDSP, ResetWalksTheBuildingBlocksThenTheStateThenTheChildren)
{
    std::vector<std::string> log;
    CountingDSP dsp (stereoHostConfig(), 0, &log, "parent");
    auto child = std::make_shared<CountingDSP> (stereoHostConfig(), 0, &log, "child");

    // Mono and io configuration hand out the same resetter, so the expected order of these two
    // comes from the order of construction. The child's block registers with the child's resetter
    // and is reached only after the parent has cleared its own state.
    LoggingResettable first (dsp.monoConfig.resetter, "first", log);
    LoggingResettable second (dsp.ioConfig.resetter, "second", log);
    LoggingResettable childBlock (child->monoConfig.resetter, "child block", log);
    dsp.addChild (child);

    dsp.endBlock();
    // Away from its default of 100, so that both the value and the raised flag would reveal a
    // reset that touched the parameters.
    dsp.setParameter (9, 50.0f);
    dsp.reset();

    const std::vector<std::string> expected { "first", "second", "parent clearState", "child block", "child clearState" };
    EXPECT_EQ (log, expected);

    // Parameter state survives a reset.
    EXPECT_EQ (dsp.getParameter (9).value, 50.0f);
    EXPECT_TRUE (dsp.getParameter (9).changed);
}

TEST (TWKAbstractDSP, ChildrenFollowEverySetterAndTheEndOfTheBlock)
{
    CountingDSP dsp;
    auto child = std::make_shared<CountingDSP>();
    dsp.addChild (child);
    dsp.endBlock();
    // The child was built with all its flags up, so this already proves that endBlock was passed
    // on.
    EXPECT_FALSE (child->getParameter (0).changed);

    // Parameter 0 starts at 1, so 0 is a real change and has to raise the child's flag as well.
    dsp.setParameter (0, 0.0f);
    dsp.setTempoAndPpqPosition (1.0, 100.0);
    dsp.setIsPlaying (true);
    dsp.setTimeInSeconds (2.5);
    dsp.setNonRealtime (true);
    dsp.setFrameRate (3);

    EXPECT_TRUE (child->getParameter (0).changed);
    EXPECT_EQ (child->getParameter (0).value, 0.0f);
    EXPECT_TRUE (child->hasTempoChanged());
    EXPECT_TRUE (child->hasStarted());
    EXPECT_EQ (child->getTimeInSeconds(), 2.5);
    EXPECT_TRUE (child->isNonRealtime());
    EXPECT_EQ (child->getFrameRate(), 3);

    dsp.endBlock();
    EXPECT_FALSE (child->getParameter (0).changed);
    EXPECT_FALSE (child->hasTempoChanged());
    EXPECT_FALSE (child->hasStarted());
}

TEST (TWKAbstractDSP, LatencyAndTailAddUpOverTheChildren)
{
    CountingDSP plain;
    EXPECT_EQ (plain.getLatencySamples(), 0);
    EXPECT_EQ (plain.getTailSamples(), 0);

    CountingDSP dsp;
    auto child = std::make_shared<CountingDSP>();
    auto grandchild = std::make_shared<CountingDSP>();
    dsp.setOwnLatency (5);
    child->setOwnLatency (3);
    grandchild->setOwnLatency (2);
    child->addChild (grandchild);
    dsp.addChild (child);

    // 5 from the parent, 3 from the child and 2 from the grandchild, so the sum has to descend
    // more than one level. The tail gives the same 10 although only latencies were set.
    EXPECT_EQ (dsp.getLatencySamples(), 10);
    EXPECT_EQ (dsp.getTailSamples(), 10);
}

TEST (TWKAbstractDSP, DoublePrecisionProcessingIsNotImplemented)
{
    CountingDSP dsp;
    TWKMultiBuffer<double> input (2);
    TWKMultiBuffer<double> output (2);
    // The double buffers select the base's overload, since the subclass overrides only the float
    // version. The comparison is with the full message text, so rewording it breaks this test.
    EXPECT_EQ (errorText ([&] { dsp.process (input, output, nullptr, 0, false); }), "Unimplemented 64-bit process function!");
}

TEST (TWKAbstractDSP, HostConfigsAreEqualOnlyWhenEveryFieldIs)
{
    const auto base = stereoHostConfig();
    EXPECT_EQ (base, stereoHostConfig());

    // One copy per field, each altered in a single place below. A new field needs an eleventh copy
    // and a line of its own; a copy left unaltered would equal base and fail.
    std::vector<TWKAbstractDSP::HostConfig> variants (10, base);
    variants[0].maxBlockSize = 1024;
    variants[1].sampleRate = 44100.0;
    variants[2].numInputChannels = 1;
    variants[3].numOutputChannels = 1;
    variants[4].numSidechainChannels = 2;
    variants[5].inputLayout = 2;
    variants[6].outputLayout = 2;
    variants[7].sidechainLayout = 1;
    variants[8].inputChannelTypes = { 2, 1 };
    variants[9].wrapperType = 3;

    for (std::size_t i = 0; i < variants.size(); ++i)
        EXPECT_NE (variants[i], base) << "field " << i;
}
