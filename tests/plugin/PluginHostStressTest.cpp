// The built plug-ins under a host's load: an audio thread runs blocks of
// random length while the host's message thread automates the parameters and
// saves and restores the state, across preparations for several block sizes.

#include "tests/plugin/PluginHostEnvironment.h"
#include "tools/host-check/HostedPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
using HostedPlugin::Format;

// Registered during static initialisation and owned by GoogleTest from then on.
[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment (new PluginHostEnvironment);

class PluginHostStress : public ::testing::TestWithParam<Format>
{
};
} // namespace

TEST_P (PluginHostStress, AutomationAndStateWhileAudioRuns)
{
    HostedPlugin::Loader loader (GetParam(), GetParam() == Format::vst3 ? LUMENFOLD_VST3_BUNDLE : LUMENFOLD_LV2_FOLDER);
    juce::String error;
    const auto instance = loader.create (48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    // The product's parameters, found by the names a host shows.
    std::vector<juce::AudioProcessorParameter*> parameters;
    // Takes the first 33 parameters not named "Bypass", so parameters a wrapper adds after the
    // product's own are left out.
    for (auto* parameter : instance->getParameters())
        if (parameters.size() < 33 && parameter->getName (100) != "Bypass")
            parameters.push_back (parameter);
    ASSERT_EQ (parameters.size(), 33u);

    // The fixed seed repeats the sequence of random numbers, but thread timing still decides how
    // many are drawn and where changes fall between blocks.
    std::mt19937 random (42);
    long numBlocks = 0, numNonFinite = 0;
    // Shrinking and then growing past the first size makes each preparation differ from the last
    // on the same instance.
    for (const int maxBlockSize : { 512, 64, 1024 })
    {
        instance->prepareToPlay (48000.0, maxBlockSize);
        std::atomic<bool> stop { false };
        // Drawn before the thread starts, since the two threads must not share one generator.
        const unsigned audioSeed = random();
        // Until join, nothing here may return early: destroying a joinable thread ends the
        // process. The plain counters are read after join, so they need no atomics.
        std::thread audio ([&] {
            std::mt19937 audioRandom (audioSeed);
            juce::AudioBuffer<float> storage (2, maxBlockSize);
            juce::MidiBuffer midi;
            long frame = 0;
            while (! stop.load())
            {
                // The remainder is 0 to maxBlockSize - 1, so adding 1 gives 1 to maxBlockSize and
                // never an empty block.
                const int length = 1 + static_cast<int> (audioRandom() % static_cast<unsigned> (maxBlockSize));
                for (int i = 0; i < length; ++i, ++frame)
                {
                    storage.setSample (0, i, 0.5f * std::sin (0.013f * static_cast<float> (frame % 100000)));
                    storage.setSample (1, i, 0.25f * std::sin (0.021f * static_cast<float> (frame % 100000)));
                }
                // Refers to the storage's own samples with a shorter length; nothing is copied or
                // allocated.
                juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), 2, length);
                instance->processBlock (block, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < length; ++i)
                        if (! std::isfinite (block.getSample (ch, i)))
                            ++numNonFinite;
                ++numBlocks;
            }
        });

        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (400);
        for (int step = 0; std::chrono::steady_clock::now() < until; ++step)
        {
            parameters[random() % 33]->setValueNotifyingHost (static_cast<float> (random() % 1001) / 1000.0f);
            // Saves and at once restores the state on step 0 and every tenth step after it, while
            // blocks are running.
            if (step % 10 == 0)
            {
                juce::MemoryBlock state;
                instance->getStateInformation (state);
                instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        // The order matters: the audio thread has to finish before resources are released, or
        // processBlock could still be using them.
        stop = true;
        audio.join();
        instance->releaseResources();
    }
    // Shows that the audio thread really ran; without blocks, the check for non-finite samples
    // would pass on nothing.
    EXPECT_GT (numBlocks, 100);
    EXPECT_EQ (numNonFinite, 0);
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginHostStress, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const ::testing::TestParamInfo<Format>& info) { return std::string (HostedPlugin::nameOf (info.param)); });
