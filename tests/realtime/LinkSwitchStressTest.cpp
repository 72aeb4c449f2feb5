#include "tests/realtime/AudioThreadGuard.h"

#include "framework/NXFAudioProcessor.h"
#include "product/ParameterIndex.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using namespace TWK0047Param;

/** Counts a follower's reports by the thread they arrive on. JUCE calls a
    parameter's listeners only from inside its listener lock, so a report on
    the audio thread means the audio thread took that lock. */
struct ReportCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float value) override
    {
        if (std::this_thread::get_id() == messageThread)
        {
            lastValue = value;
            ++onMessageThread;
        }
        else
        {
            ++elsewhere;
        }
    }
    void parameterGestureChanged (int, bool) override {}

    const std::thread::id messageThread = std::this_thread::get_id();
    std::atomic<int> onMessageThread { 0 };
    std::atomic<int> elsewhere { 0 };
    std::atomic<float> lastValue { -1.0f };
};

/** A link switch turned off on the audio thread, by the host's automation
    before a block or by a mapped controller inside one. */
struct SwitchOff
{
    int linkSwitch;
    int leader;
    std::vector<int> followers;
    int controller; // -1: the host writes the switch
};
} // namespace

// Turning a link off on the audio thread frees its followers there and then,
// but their reports (which go through JUCE's listener lock to the host and the
// parameter manager) reach the listeners on the message thread, once each,
// with the value the follower holds.
TEST (LinkSwitchStress, SwitchingALinkOffOnTheAudioThreadReportsTheFollowersOnTheMessageThread)
{
    const juce::ScopedJuceInitialiser_GUI juceGui;
    juce::NXFAudioProcessor processor;
    processor.getPluginState().setMidiMap ({ { { MidiMessageType::controlChange, 20 }, advancedPanLink },
                                              { { MidiMessageType::controlChange, 21 }, advancedTiltLink } });
    processor.installStoredMidiMap();
    processor.prepareToPlay (48000.0, 256);

    const SwitchOff cases[] {
        { advancedPanLink, midPan, { sidePan }, -1 },
        { advancedTiltLink, midTiltRangeLow, { sideTiltRangeLow, sideTiltRangeHigh, sideTiltLoudnessMode }, -1 },
        { advancedPanLink, midPan, { sidePan }, 20 },
        { advancedTiltLink, midTiltRangeHigh, { sideTiltRangeLow, sideTiltRangeHigh, sideTiltLoudnessMode }, 21 },
    };

    std::vector<std::unique_ptr<ReportCounter>> counters;
    for (int index = 0; index < 33; ++index)
    {
        counters.push_back (std::make_unique<ReportCounter>());
        processor.getParameter (index).addListener (counters.back().get());
    }

    struct Report
    {
        int count;           // reports on the message thread
        float value;         // the last one's value
        float followerValue; // what the follower holds
        bool followerFree;
    };
    std::vector<AudioThreadCounts> hostWrites;
    std::vector<bool> delivered;
    std::vector<std::vector<Report>> reportsPerCase;
    runMessageLoopWhile ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        float leaderValue = 0.3f;
        for (const SwitchOff& c : cases)
        {
            buffer.clear();
            juce::NXFAudioParameter& linkSwitch = processor.getParameter (c.linkSwitch);
            linkSwitch.setValue (1.0f);
            processor.getParameter (c.leader).setValue (leaderValue);
            leaderValue += 0.2f;
            for (int follower : c.followers)
                counters[static_cast<std::size_t> (follower)]->onMessageThread = 0;

            midi.clear();
            if (c.controller >= 0)
            {
                midi.addEvent (juce::MidiMessage::controllerEvent (1, c.controller, 0), 10);
            }
            else
            {
                const AudioThreadGuard guard;
                linkSwitch.setValue (0.0f);
                hostWrites.push_back (guard.counts());
            }
            processor.processBlock (buffer, midi);

            delivered.push_back (waitUntil ([&] {
                for (int follower : c.followers)
                    if (counters[static_cast<std::size_t> (follower)]->onMessageThread.load() == 0)
                        return false;
                return true;
            }));
            // Whatever else was posted has its time to arrive, and must not repeat a report.
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
            std::vector<Report> reports;
            for (int follower : c.followers)
            {
                const ReportCounter& counter = *counters[static_cast<std::size_t> (follower)];
                reports.push_back ({ counter.onMessageThread.load(), counter.lastValue.load(), processor.getParameter (follower).getValue(),
                                     processor.getParameter (follower).enabledByLink.load() });
            }
            reportsPerCase.push_back (reports);
        }
    });

    for (const AudioThreadCounts& counts : hostWrites)
    {
        EXPECT_EQ (counts.numLocks, 0);
        EXPECT_EQ (counts.numWaits, 0);
        if (AudioThreadGuard::countsAllocations())
        {
            EXPECT_EQ (counts.numAllocations(), 0);
        }
    }
    ASSERT_EQ (delivered.size(), std::size (cases));
    ASSERT_EQ (reportsPerCase.size(), std::size (cases));
    for (std::size_t k = 0; k < std::size (cases); ++k)
    {
        SCOPED_TRACE (k);
        EXPECT_TRUE (delivered[k]);
        for (const Report& report : reportsPerCase[k])
        {
            EXPECT_TRUE (report.followerFree);
            EXPECT_EQ (report.count, 1);
            EXPECT_EQ (report.value, report.followerValue);
        }
    }
    for (const auto& counter : counters)
        EXPECT_EQ (counter->elsewhere.load(), 0);

    for (int index = 0; index < 33; ++index)
        processor.getParameter (index).removeListener (counters[static_cast<std::size_t> (index)].get());
}
