#include "tests/realtime/AudioThreadGuard.h"

#include "framework/NXFAudioParameter.h"
#include "framework/NXFParameterManager.h"
#include "framework/NXFUndoManager.h"
#include "product/ParameterConversions.h"
#include "product/ParameterIndex.h"
#include "tests/framework/ParameterTestHost.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace
{
using namespace TWK0047Param;

// JUCE tells the manager of a value inside the parameter's listener lock, on
// whichever thread announced it: the host's automation on the audio thread
// (which then waits for that lock whenever another thread holds it), a host
// or JUCE's attachments on the message thread, in a plug-in or in a tool
// without a message manager, also while the user drags a linked parameter.
// There the manager may only note the value: posting a message locks and
// allocates, and applying the rule takes the partner's lock. The rule then
// runs when the message thread asks for it.
TEST (ParameterManagerRealtime, InsideJucesLockTheManagerOnlyNotesTheValue)
{
    struct Case
    {
        const char* where;
        bool withMessageManager;
        bool onAnotherThread;
    };
    const Case cases[] = {
        { "the audio thread of a plug-in", true, true },
        { "the message thread of a plug-in", true, false },
        { "another thread, without a message manager", false, true },
        { "the thread that made the manager, without a message manager", false, false },
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.where);
        std::optional<juce::ScopedJuceInitialiser_GUI> juceGui;
        if (c.withMessageManager)
            juceGui.emplace();
        ASSERT_EQ (juce::MessageManager::getInstanceWithoutCreating() != nullptr, c.withMessageManager);
        ParameterTestHost host (ParameterTestHost::Recording::off);
        NXFUndoManager undoManager;
        juce::NXFParameterManager manager (&host, &undoManager);
        juce::AudioProcessorListener& listener = manager;
        juce::NXFAudioParameter& high = host[midTiltRangeHigh];
        const float lowBefore = host[midTiltRangeLow].plainValue.load();
        ASSERT_GT (lowBefore, 50.0f);

        const ScopedParameterGesture drag (&high, juce::NXFAudioParameter::pointerGesture);
        high.setValue (toNormalised (midTiltRangeHigh, 100.0f));
        AudioThreadCounts counts;
        const auto insideTheLock = [&] {
            const AudioThreadGuard guard;
            for (unsigned index : { unsigned (midTiltRangeHigh), unsigned (midSolo), unsigned (stereoWidth) })
                listener.audioProcessorParameterChanged (&host, static_cast<int> (index), high.getValue());
            counts = guard.counts();
        };
        if (c.onAnotherThread)
            std::thread (insideTheLock).join();
        else
            insideTheLock();

        EXPECT_TRUE (counts.isClean()) << counts.numAllocations() << " allocations, " << counts.numLocks << " locks";
        EXPECT_EQ (host[midTiltRangeLow].plainValue.load(), lowBefore);
        EXPECT_NE (manager.linkChecksDue.load(), 0u);

        manager.applyDueLinkChecks();
        EXPECT_EQ (host[midTiltRangeLow].plainValue.load(), 50.0f);
        EXPECT_EQ (manager.linkChecksDue.load(), 0u);
    }
}
} // namespace
