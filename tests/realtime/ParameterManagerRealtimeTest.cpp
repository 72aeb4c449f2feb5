#include "tests/realtime/AudioThreadGuard.h"

#include "framework/NXFAudioParameter.h"
#include "framework/NXFParameterManager.h"
#include "framework/NXFUndoManager.h"
#include "product/ParameterConversions.h"
#include "product/ParameterIndex.h"
#include "tests/framework/ParameterTestHost.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace TWK0047Param;

// A host's automation reaches the manager on the audio thread, also while the
// user drags a linked parameter: the manager may only note the value there.
// With a message manager, as in a plug-in, asking which thread it is on must
// not take the message manager's lock either.
TEST (ParameterManagerRealtime, AutomationDuringALinkedGestureNeitherAllocatesNorLocks)
{
    const juce::ScopedJuceInitialiser_GUI juceGui;
    ParameterTestHost host (ParameterTestHost::Recording::off);
    NXFUndoManager undoManager;
    juce::NXFParameterManager manager (&host, &undoManager);
    juce::AudioProcessorListener& listener = manager;
    juce::NXFAudioParameter& high = host[midTiltRangeHigh];

    const ScopedParameterGesture drag (&high, juce::NXFAudioParameter::pointerGesture);
    AudioThreadCounts counts;
    std::thread audio ([&] {
        const float value = toNormalised (midTiltRangeHigh, 100.0f);
        const AudioThreadGuard guard;
        for (unsigned index : { unsigned (midTiltRangeHigh), unsigned (midSolo), unsigned (stereoWidth) })
            listener.audioProcessorParameterChanged (&host, static_cast<int> (index), value);
        counts = guard.counts();
    });
    audio.join();

    EXPECT_TRUE (counts.isClean()) << counts.numAllocations() << " allocations, " << counts.numLocks << " locks";
    EXPECT_NE (manager.linkChecksDue.load(), 0u);
}
} // namespace
