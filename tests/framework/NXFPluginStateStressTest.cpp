/*
 * Runs a thread that saves and restores the processor's state against the main thread, which
 * writes and reads the same plug-in state record. The host thread counts saves and broken
 * documents in atomics, and the expectations run after it has been joined.
 */
#include "framework/NXFAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// A host saving and restoring on its own thread while the message thread
// records presets, lock states and MIDI mappings: every saved state is a whole
// document with a whole "PluginState" child.
TEST (NXFPluginStateStress, HostSavesAndRestoresWhileTheMessageThreadWritesTheRecord)
{
    juce::NXFAudioProcessor processor;
    std::atomic<bool> stop { false };
    std::atomic<int> numSaved { 0 }, numBroken { 0 };

    std::thread host ([&] {
        while (! stop.load())
        {
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            const auto document = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
            const auto* child = document != nullptr ? document->getChildByName ("PluginState") : nullptr;
            if (child == nullptr || ! child->hasAttribute ("InstantiationVersion") || ! child->hasAttribute ("ParameterLockStates"))
                ++numBroken;
            processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
            ++numSaved;
        }
    });

    auto& record = processor.getPluginState();
    // Both limits must be met: at least 2000 rounds, and more for as long as the host thread has
    // not finished 20 saves, so the last expectation does not depend on scheduling.
    for (int i = 0; i < 2000 || numSaved.load() < 20; ++i)
    {
        record.setLastPresetRecorded ("preset " + juce::String (i));
        record.setMidiMap ({ { { MidiMessageType::controlChange, i % 128 }, i % 33 } });
        PluginStateJson::LockStates locks {};
        locks[static_cast<std::size_t> (i % 33)] = true;
        record.setParameterLockStates (locks);
        record.setAdvancedPaneOpen (i % 2 == 0);
        (void) record.getMidiMap();
        (void) record.readParameterLockStates();
    }
    stop = true;
    // The lambda uses the processor and the counters by reference, so the thread has to end before
    // they go out of scope.
    host.join();
    EXPECT_EQ (numBroken.load(), 0);
    EXPECT_GE (numSaved.load(), 20);
}
