#include "tests/realtime/AudioThreadGuard.h"
#include "tests/realtime/ExpectAudioThreadClean.h"

#include "framework/NXFAudioProcessor.h"
#include "product/ParameterIndex.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace
{
using namespace TWK0047Param;

/** What the audio thread saw over a run. */
struct AudioRun
{
    AudioThreadCounts counts;
    long numBlocks = 0;
    long numNonFinite = 0;
};

/** The audio thread: blocks of random length up to the prepared maximum (empty
    ones included), each cut at random sample positions where automation sets
    random parameters to random values, as a host applies sample-accurate
    automation; now and then the host bypasses the plug-in. The channel memory
    is made up front, so the loop itself allocates nothing. The link switches
    are automated here too: their followers' reports wait for the message
    thread. */
AudioRun runAudio (juce::NXFAudioProcessor& processor, int maxBlockSize, const std::atomic<bool>& stop, unsigned seed)
{
    std::vector<float> left (static_cast<std::size_t> (maxBlockSize)), right (static_cast<std::size_t> (maxBlockSize));
    juce::MidiBuffer midi;
    std::mt19937 random (seed);
    AudioRun run;
    const AudioThreadGuard guard;
    long frame = 0;
    while (! stop.load())
    {
        const int length = static_cast<int> (random() % static_cast<unsigned> (maxBlockSize + 1));
        const bool bypassed = random() % 17 == 0;
        for (int start = 0; start < length || (length == 0 && start == 0);)
        {
            const int piece = length == 0 ? 0 : 1 + static_cast<int> (random() % static_cast<unsigned> (length - start));
            for (int i = 0; i < piece; ++i, ++frame)
            {
                left[static_cast<std::size_t> (start + i)] = 0.5f * std::sin (0.013f * static_cast<float> (frame % 100000));
                right[static_cast<std::size_t> (start + i)] = 0.25f * std::sin (0.021f * static_cast<float> (frame % 100000));
            }
            for (int n = static_cast<int> (random() % 4); n > 0; --n)
            {
                const int index = static_cast<int> (random() % 33);
                processor.getParameter (index).setValue (static_cast<float> (random() % 1001) / 1000.0f);
            }
            float* channels[] { left.data() + start, right.data() + start };
            juce::AudioBuffer<float> buffer (channels, 2, piece);
            if (bypassed)
                processor.processBlockBypassed (buffer, midi);
            else
                processor.processBlock (buffer, midi);
            for (int i = 0; i < piece; ++i)
                if (! std::isfinite (channels[0][i]) || ! std::isfinite (channels[1][i]))
                    ++run.numNonFinite;
            ++run.numBlocks;
            start += piece;
            if (piece == 0)
                break;
        }
    }
    run.counts = guard.counts();
    return run;
}
} // namespace

// A host's life with the plug-in: its audio thread runs blocks while its other
// thread automates every parameter, saves the state and restores saved ones
// (some with values of their own); between runs it stops the audio and
// prepares for another block size.
TEST (ProcessorStress, AutomationStateAndBlockSizesWhileAudioRuns)
{
    juce::NXFAudioProcessor processor;
    std::mt19937 random (20261216);
    AudioRun total;

    for (const int maxBlockSize : { 512, 64, 1024, 33, 256 })
    {
        processor.prepareToPlay (48000.0, maxBlockSize);
        std::atomic<bool> stop { false };
        AudioRun run;
        const unsigned audioSeed = random();
        std::thread audio ([&] { run = runAudio (processor, maxBlockSize, stop, audioSeed); });

        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (300);
        for (int step = 0; std::chrono::steady_clock::now() < until; ++step)
        {
            const int index = static_cast<int> (random() % 33);
            processor.getParameter (index).setValueNotifyingHost (static_cast<float> (random() % 1001) / 1000.0f);
            if (step % 7 == 0)
            {
                juce::MemoryBlock state;
                processor.getStateInformation (state);
                if (step % 14 == 0)
                {
                    auto document = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
                    if (document != nullptr)
                    {
                        document->setAttribute ("_" + juce::String (random() % 33), static_cast<double> (random() % 1001) / 1000.0);
                        juce::AudioProcessor::copyXmlToBinary (*document, state);
                    }
                }
                processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
            }
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
        stop = true;
        audio.join();
        total.numBlocks += run.numBlocks;
        total.numNonFinite += run.numNonFinite;
        total.counts += run.counts;
    }

    EXPECT_GT (total.numBlocks, 100);
    EXPECT_EQ (total.numNonFinite, 0);
    expectAudioThreadClean (total.counts);
}
