/*
 * Drives the whole processor as a host would: prepare, process, bypass, reset, save, restore and
 * destroy. Preparation builds the DSP host and publishes its configuration through two mailboxes;
 * blocks then push changed parameter values into the chain. Work crosses threads in queues: one
 * towards the audio side, run by a block or a rebuild, and two towards the editor, which collect
 * nothing until a first openAndDrain opens them. Order therefore matters: the same call has
 * different effects before and after preparation or opening.
 */
#include "framework/NXFAudioProcessor.h"

#include "dsp/TWKAbstractDSP.h"
#include "dsp/TWKPublicDSP.h"
#include "framework/ProcessorCallables.h"
#include "product/ParameterIndex.h"
#include "tests/framework/ProcessorMidiTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

using juce::NXFAudioProcessor;
using namespace TWK0047Param;

namespace
{
using ProcessorMidiTest::fillSignal;
using ProcessorMidiTest::MidiMapChangeCounter;
using ProcessorMidiTest::rate;

/** Records what the rings deliver to an editor. */
struct RecordingEditor : juce::NXFEditorHooks
{
    // std::to_string writes six decimals, which is why the tests expect "tempo 8.000000
    // 120.000000". The suffix makes a missing position or tempo fail such a comparison.
    void hostTempoReported (double ppq, bool hasPpq, double bpm, bool hasBpm) override
    {
        events.push_back ("tempo " + std::to_string (ppq) + " " + std::to_string (bpm) + (hasPpq && hasBpm ? "" : " incomplete"));
    }
    void hostTransportReported (double ppq, bool, double bpm, bool) override
    {
        events.push_back ("transport " + std::to_string (ppq) + " " + std::to_string (bpm));
    }
    void hostStartedPlaying() override { events.push_back ("playing"); }
    void processorWasReset() override { events.push_back ("reset"); }

    std::vector<std::string> events;
};

/** A host's transport: playing at 120 bpm, at quarter note 8. */
struct PlayingTransport : juce::AudioPlayHead
{
    // The position is built anew on each call, so a test can change the playing flag between two
    // blocks and the next block sees it.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (120.0);
        info.setPpqPosition (8.0);
        info.setTimeInSeconds (4.0);
        info.setFrameRate (juce::AudioPlayHead::fps25);
        return info;
    }
    bool playing = true;
};
} // namespace

TEST (NXFAudioProcessorPrepare, SameConfigurationResetsAnotherOneRebuilds)
{
    NXFAudioProcessor processor;
    // Before preparation there is neither a DSP host nor a record to collect; both calls give null
    // instead of failing.
    EXPECT_EQ (processor.getDspHost(), nullptr);
    EXPECT_EQ (processor.uiAudioParams.take(), nullptr); // nothing published yet

    processor.prepareToPlay (rate, 512);
    const auto first = processor.getDspHost();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->hostConfig.maxBlockSize, 512);
    EXPECT_EQ (first->hostConfig.numInputChannels, 2);
    EXPECT_EQ (first->hostConfig.inputLayout, 1);
    EXPECT_EQ (first->hostConfig.outputLayout, 1);
    EXPECT_EQ (first->hostConfig.inputChannelTypes, (std::vector<int> { 1, 2 }));
    // The parameter holds a weak reference and has to be locked, so it does not keep an old DSP
    // host alive after a rebuild.
    EXPECT_EQ (processor.getParameter (midGain).dspHost.lock(), first);
    // Both readers have a mailbox of their own. Taking a record empties that one mailbox, so
    // neither reader can use up the other's copy.
    for (auto* mailbox : { &processor.uiAudioParams, &processor.renderAudioParams })
    {
        const auto record = mailbox->take();
        ASSERT_NE (record, nullptr);
        EXPECT_EQ (record->maxBlockSize, 512);
        EXPECT_EQ (record->sampleRate, rate);
        EXPECT_EQ (record->numOutputChannels, 2);
        EXPECT_EQ (record->latencySamples, 0);
        EXPECT_EQ (record->outputLayout, 1);
        // The meter hub is also passed on weakly: the record gives access to the meters without
        // owning them.
        EXPECT_EQ (record->meterHub.lock(), first->dsp->getMeterHub());
        EXPECT_EQ (mailbox->take(), nullptr); // taken once
    }

    // Unchanged: a reset only. Queued work waits for the next block.
    int ran = 0;
    // Serves as a probe for the rest of the test: the count stays at 0 through a plain reset and
    // becomes 1 when a rebuild drains the queue.
    processor.toAudioFifo.push ([&ran] (NXFAudioProcessor*) { ++ran; });
    processor.prepareToPlay (rate, 512);
    EXPECT_EQ (processor.getDspHost(), first);
    EXPECT_EQ (processor.uiAudioParams.take(), nullptr);
    EXPECT_EQ (ran, 0);

    // Another block size or rate: a new DSP host, published, and the queued
    // work runs now.
    processor.prepareToPlay (rate, 256);
    const auto second = processor.getDspHost();
    // The first host is still held by this test, so the new one cannot occupy the same address and
    // the comparison is meaningful.
    EXPECT_NE (second, first);
    EXPECT_EQ (second->hostConfig.maxBlockSize, 256);
    EXPECT_EQ (processor.uiAudioParams.take()->maxBlockSize, 256);
    EXPECT_EQ (ran, 1);
    // The rate alone changes here; the block size stays at 256, and that is enough for a rebuild.
    processor.prepareToPlay (44100.0, 256);
    EXPECT_NE (processor.getDspHost(), second);
}

TEST (NXFAudioProcessorPrepare, AnnouncedBlocksOfNoFramesGetRoomForOne)
{
    NXFAudioProcessor processor;
    // A host may announce 0 frames. Room for one frame is made instead, so the chain has a usable
    // block size.
    EXPECT_NO_THROW (processor.prepareToPlay (rate, 0));
    ASSERT_NE (processor.getDspHost(), nullptr);
    EXPECT_EQ (processor.getDspHost()->hostConfig.maxBlockSize, 1);
    EXPECT_NO_THROW (processor.prepareToPlay (rate, -5));

    juce::AudioBuffer<float> buffer (2, 64);
    fillSignal (buffer, 0);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi); // longer than announced: processed in pieces
    // With room for a single frame, 64 frames have to be split. The test asks just for finite
    // samples, which already shows that the split did not leave broken numbers in the buffer.
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
}

TEST (NXFAudioProcessorPrepare, PreparationKeepsValuesAndFlagsOfTheProductParameters)
{
    NXFAudioProcessor processor;
    processor.getParameter (stereoWidth).setValueNotifyingHost (0.25f);
    // The snapshot is taken after one value was moved off its default, so a preparation that
    // restored defaults would be noticed.
    std::vector<float> before;
    for (auto* p : processor.getParameterArray())
        before.push_back (p->getValue());
    processor.prepareToPlay (rate, 512);
    // The second block size differs, so the values have to survive a rebuild of an existing DSP
    // host as well as the first build.
    processor.prepareToPlay (rate, 128);
    for (auto* p : processor.getParameterArray())
    {
        // The snapshot was filled in array order and is read by index, which works as long as the
        // array is ordered by index.
        EXPECT_EQ (p->getValue(), before[static_cast<std::size_t> (p->index)]) << p->index;
        EXPECT_TRUE (p->enabledByLayout.load());
        EXPECT_FALSE (p->hiddenByLayout.load());
        EXPECT_TRUE (p->excludedValues.empty());
    }
}

//==============================================================================
TEST (NXFAudioProcessorBlock, BeforePreparationTheBufferIsLeftAlone)
{
    NXFAudioProcessor processor;
    juce::AudioBuffer<float> buffer (2, 32);
    fillSignal (buffer, 0);
    // A deep copy made before processing, because processBlock works in place and would otherwise
    // overwrite the reference.
    juce::AudioBuffer<float> original (buffer);
    int ran = 0;
    processor.toAudioFifo.push ([&ran] (NXFAudioProcessor*) { ++ran; });
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    // Queued work runs even though there is nothing to process with, so messages do not pile up
    // before preparation.
    EXPECT_EQ (ran, 1);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (buffer.getSample (1, i), original.getSample (1, i));
}

TEST (NXFAudioProcessorBlock, BypassFadesToDryAndBackWithoutTouchingMasterOnOff)
{
    NXFAudioProcessor processor;
    processor.getParameter (stereoWidth).setValueNotifyingHost (0.0f); // mono: left equals right
    // At this rate 480 frames last 10 ms, which makes the fade lengths below easy to count in
    // blocks.
    constexpr int block = 480;
    processor.prepareToPlay (rate, block);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, block);
    int position = 0;
    // Both paths share one running position, so the test signal continues without a jump when
    // bypass is switched.
    const auto run = [&] (bool bypassed) {
        fillSignal (buffer, position);
        if (bypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
        position += block;
    };
    const auto sideLevel = [&] {
        return buffer.getRMSLevel (0, 0, block) > 0 ? std::abs (buffer.getRMSLevel (0, 0, block) - buffer.getRMSLevel (1, 0, block)) : 0.0f;
    };

    // Ten blocks give the width change time to settle before the mono state is measured.
    for (int b = 0; b < 10; ++b)
        run (false);
    EXPECT_LT (sideLevel(), 1.0e-4f);

    // 50 ms = 5 blocks of 480 frames: the first bypassed block is on its way,
    // the sixth is dry.
    run (true);
    // Saved now, because the following blocks overwrite the buffer it is measured from.
    const float firstBypassed = sideLevel();
    for (int b = 0; b < 5; ++b)
        run (true);
    juce::AudioBuffer<float> dry (2, block);
    // The position has already moved past the last block, so one block is subtracted to rebuild
    // exactly the input that block received.
    fillSignal (dry, position - block);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < block; ++i)
            ASSERT_NEAR (buffer.getSample (ch, i), dry.getSample (ch, i), 1.0e-5f);
    EXPECT_GT (firstBypassed, 0.0f);
    // The first block has to lie strictly between mono and dry. Equality at either end would mean
    // that the fade had not started or had jumped.
    EXPECT_LT (firstBypassed, sideLevel());
    // Bypass is the host's own switch; the user's setting must not change with it.
    EXPECT_EQ (processor.getParameter (power).getValue(), 1.0f);

    for (int b = 0; b < 10; ++b)
        run (false);
    EXPECT_LT (sideLevel(), 1.0e-4f);
}

TEST (NXFAudioProcessorBlock, EachBlockFindsTheValuesChangedBeforeItAndANewHostTakesThemAll)
{
    // The processor pushes only when some value changed since its last push:
    // every way a value or the host can change in between must still reach
    // the chain.
    NXFAudioProcessor processor;
    processor.prepareToPlay (rate, 64);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 64);
    // The DSP host is looked up on each call, so the helper also reads the new chain after a
    // rebuild.
    const auto chainValue = [&] (int index) { return processor.getDspHost()->dsp->getParameter (static_cast<unsigned> (index)).value; };

    processor.processBlock (buffer, midi);
    processor.getParameter (stereoWidth).setValueNotifyingHost (0.75f);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (chainValue (stereoWidth), 150.0f);
    // A block without any change in between. The changes after it must still be noticed.
    processor.processBlock (buffer, midi);
    // Two values change before one block, so the push may not stop at the first one it finds.
    processor.getParameter (midGain).setValueNotifyingHost (0.5f);
    processor.getParameter (stereoWidth).setValueNotifyingHost (0.25f);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (chainValue (stereoWidth), 50.0f);
    // The chain receives the snapped value, so the comparison is with quantisedValue and not with
    // the raw normalised number.
    EXPECT_EQ (chainValue (midGain), processor.getParameter (midGain).quantisedValue());

    processor.processBlockBypassed (buffer, midi);
    // To the chain, bypass looks like the power parameter being off. The next normal block has to
    // push 1 again although the parameter itself did not change in between.
    EXPECT_EQ (chainValue (power), 0.0f);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (chainValue (power), 1.0f);

    // A rebuilt chain starts at the defaults and takes every value again.
    processor.prepareToPlay (rate, 128);
    // Confirms the premise: the new chain really holds 100 and not the 50 set earlier, so the next
    // check proves that the block pushed it.
    ASSERT_EQ (chainValue (stereoWidth), 100.0f);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (chainValue (stereoWidth), 50.0f);
    EXPECT_EQ (chainValue (midGain), processor.getParameter (midGain).quantisedValue());
}

TEST (NXFAudioProcessorBlock, ResetPushesValuesButNotMasterOnOff)
{
    NXFAudioProcessor processor;
    processor.prepareToPlay (rate, 64);
    processor.getParameter (stereoWidth).setValueNotifyingHost (0.75f);
    processor.getParameter (power).setValueNotifyingHost (0.0f);
    processor.reset();
    const auto& dsp = *processor.getDspHost()->dsp;
    EXPECT_EQ (dsp.getParameter (stereoWidth).value, 150.0f);
    // The parameter is off, yet the chain still reads on after the reset, while the width set just
    // before has arrived as 150.
    EXPECT_EQ (dsp.getParameter (power).value, 1.0f);
}

//==============================================================================
TEST (NXFAudioProcessorCallables, TransportReachesAnOpenEditorOnly)
{
    NXFAudioProcessor processor;
    PlayingTransport transport;
    // The processor keeps this pointer, so the transport has to stay alive until it is taken away
    // again below.
    processor.setPlayHead (&transport);
    processor.prepareToPlay (rate, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;

    // No editor has opened the rings: nothing is queued for it.
    processor.processBlock (buffer, midi);
    RecordingEditor editor;
    // This first call does two jobs: it finds nothing queued, and it opens the ring so that the
    // next block has somewhere to report to.
    EXPECT_EQ (processor.toEditorFifo.openAndDrain (&editor).numCalled, 0);
    EXPECT_EQ (processor.toRenderFifo.openAndDrain (&editor).numCalled, 0);

    // Opened: the tempo for the editor, and playing and transport for the
    // visualisers. The host was playing already, so no wake-up this time.
    processor.processBlock (buffer, midi);
    processor.toEditorFifo.openAndDrain (&editor);
    processor.toRenderFifo.openAndDrain (&editor);
    EXPECT_EQ (editor.events, (std::vector<std::string> { "tempo 8.000000 120.000000", "transport 8.000000 120.000000" }));

    // Stopping and starting again wakes the visualisers once.
    editor.events.clear();
    // The processor has to see one stopped block, since a start is recognised by comparing with
    // the state of the block before.
    transport.playing = false;
    processor.processBlock (buffer, midi);
    transport.playing = true;
    processor.processBlock (buffer, midi);
    processor.toRenderFifo.openAndDrain (&editor);
    // Transport reports share this ring, so the test counts the one event it cares about instead
    // of comparing the whole list.
    EXPECT_EQ (std::count (editor.events.begin(), editor.events.end(), "playing"), 1);
    // The transport was declared after the processor and is destroyed before it, so the pointer is
    // cleared first.
    processor.setPlayHead (nullptr);

    const auto& dsp = *processor.getDspHost()->dsp;
    EXPECT_EQ (dsp.getBpm(), 120.0);
    EXPECT_EQ (dsp.getPpqPosition(), 8.0);
    EXPECT_EQ (dsp.getTimeInSeconds(), 4.0);
    // The code for 25 frames per second.
    EXPECT_EQ (dsp.getFrameRate(), 3);
}

TEST (NXFAudioProcessorCallables, ResetReachesTheVisualisersWhileTheirRingIsOpen)
{
    NXFAudioProcessor processor;
    processor.prepareToPlay (rate, 64);
    RecordingEditor editor;
    processor.reset();
    // The reset before this call went nowhere because the ring was closed. This call opens it, and
    // the next reset is delivered.
    EXPECT_EQ (processor.toRenderFifo.openAndDrain (&editor).numCalled, 0);
    processor.reset();
    processor.toRenderFifo.openAndDrain (&editor);
    EXPECT_EQ (editor.events, (std::vector<std::string> { "reset" }));

    // The callables the audio thread makes fit std::function's own storage.
    EXPECT_LE (sizeof (juce::ProcessorCallables::TempoReported), 16u);
    // A larger callable would make std::function allocate memory, and on the audio thread that can
    // cause dropouts.
    EXPECT_LE (sizeof (juce::ProcessorCallables::TransportReported), 16u);
    EXPECT_LE (sizeof (juce::ProcessorCallables::PlayingStateChanged), 16u);
}

TEST (NXFAudioProcessorCallables, FrameRateCodesFollowTheHostsRate)
{
    using FR = juce::AudioPlayHead::FrameRate;
    // Pull-down and drop are separate flags, and where they matter they select separate codes:
    // base rate 30 gives 4 with pull-down, 5 with both, 6 with neither and 7 with drop. A base
    // rate outside the list, such as 29, gives 0, and so does an unset rate.
    const std::vector<std::pair<FR, int>> cases {
        { FR().withBaseRate (24).withPullDown(), 1 }, { FR().withBaseRate (24), 2 }, { FR().withBaseRate (25).withDrop(), 3 },
        { FR().withBaseRate (30).withPullDown(), 4 }, { FR().withBaseRate (30).withPullDown().withDrop(), 5 },
        { FR().withBaseRate (30), 6 }, { FR().withBaseRate (30).withDrop(), 7 }, { FR().withBaseRate (48).withPullDown(), 8 },
        { FR().withBaseRate (48), 9 }, { FR().withBaseRate (50), 10 }, { FR().withBaseRate (60).withPullDown(), 11 },
        { FR().withBaseRate (60).withPullDown().withDrop(), 12 }, { FR().withBaseRate (60), 13 },
        { FR().withBaseRate (60).withDrop(), 14 }, { FR().withBaseRate (100), 15 }, { FR().withBaseRate (120).withPullDown(), 16 },
        { FR().withBaseRate (120).withPullDown().withDrop(), 17 }, { FR().withBaseRate (120), 18 },
        { FR().withBaseRate (120).withDrop(), 19 }, { FR().withBaseRate (29), 0 }, { FR(), 0 }
    };
    for (const auto& [frameRate, code] : cases)
        EXPECT_EQ (juce::frameRateCodeFor (frameRate), code) << frameRate.getBaseRate();
}

TEST (NXFAudioProcessorCallables, AnInstalledMappingReachesTheAudioSide)
{
    NXFAudioProcessor processor;
    // Controller 7 is mapped to parameter 9, the stereo width.
    const MidiMapping mapping { { { MidiMessageType::controlChange, 7 }, 9 } };
    processor.getPluginState().setMidiMap (mapping);
    // Storing a map in the state does not yet tell the audio side. This call queues it, and the
    // audio side's copy changes when the queue is drained.
    processor.installStoredMidiMap();
    processor.prepareToPlay (rate, 64); // preparation drains the ring too
    EXPECT_EQ (processor.audioMidiMap.toMapping(), mapping);
}

TEST (NXFAudioProcessorCallables, ARestoreOnAnotherThreadTellsTheRingsAndTheEditorOnTheMessageThread)
{
    // The message thread belongs to this object; without it no posted message would be handled. It
    // makes the thread running the test the message thread.
    const juce::ScopedJuceInitialiser_GUI juce;
    NXFAudioProcessor source;
    source.getPluginState().setMidiMap ({ { { MidiMessageType::note, 60 }, 14 } });
    juce::MemoryBlock saved;
    source.getStateInformation (saved);

    NXFAudioProcessor processor;
    MidiMapChangeCounter counter;
    // Connected by address, so the counter has to outlive every signal the test waits for.
    processor.midiMapChanged.connect (&MidiMapChangeCounter::onChanged, &counter);

    std::thread::id hostThread;
    runMessageLoopWhile ([&] {
        std::thread host ([&] {
            // Written on the host thread and read after the join, which orders the two accesses
            // without a lock.
            hostThread = std::this_thread::get_id();
            processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        });
        host.join();
        // The restore returns before the signal is sent, since that has to travel to the message
        // thread. The loop must keep running until it arrives.
        waitUntil ([&] { return counter.count.load() == 1; });
    });

    EXPECT_EQ (counter.count.load(), 1);
    EXPECT_EQ (counter.emittingThread.load(), std::this_thread::get_id()); // the message thread
    EXPECT_NE (counter.emittingThread.load(), hostThread);
    // One restore leaves one item in the queue. Draining it here plays the part of the audio
    // thread and fills the map checked next.
    EXPECT_EQ (processor.toAudioFifo.drain (&processor).numCalled, 1);
    EXPECT_EQ (processor.audioMidiMap.size(), 1u);
    EXPECT_FLOAT_EQ (processor.getParameter (midGain).getValue(), source.getParameter (midGain).getValue());
}

TEST (NXFAudioProcessorLifetime, ClosingWhileTheQueuesWorkThreadTriggersWaitsForIt)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    // The overlap depends on thread timing, so one round could pass by luck; twenty give it more
    // chances to occur.
    for (int round = 0; round < 20; ++round)
    {
        // Held by pointer so that the test can choose the moment of destruction, while the counter
        // the posted work refers to still exists.
        auto processor = std::make_unique<NXFAudioProcessor>();
        processor->prepareToPlay (rate, 64);
        std::atomic<int> ran { 0 };
        std::thread audio ([&] {
            juce::AudioBuffer<float> buffer (2, 64);
            juce::MidiBuffer midi;
            processor->processBlock (buffer, midi);
            processor->asyncQueue.post ([&ran] (juce::LockFreeAsyncUpdateQueue*) { ++ran; });
        });
        // The audio thread is finished before the processor goes. What may still be running is the
        // processor's own work thread.
        audio.join();
        // The work thread may still be inside its trigger: the processor goes
        // now, before the message thread ever runs the update.
        processor.reset();
        // The message loop was not run in between, so the posted work has to be dropped with its
        // queue and not called during destruction.
        EXPECT_EQ (ran.load(), 0);
    }
}
