#include "framework/NXFParameterManager.h"

#include "tests/framework/ParameterTestHost.h"

#include "framework/NXFAudioParameter.h"
#include "framework/NXFUndoManager.h"
#include "product/ParameterConversions.h"
#include "product/ParameterIndex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

namespace
{
using namespace TWK0047Param;
using juce::NXFAudioParameter;

// The host automates the linked parameters from its own thread while the
// message thread opens and closes gestures on them, which changes the set of
// parameters whose link rules apply. The automation thread must always read a
// whole set and hand the rules over, and neither thread may wait for the other
// for ever in JUCE's parameter locks; the steps recorded meanwhile stay whole.
TEST (NXFParameterManagerStress, AutomationReadsTheLinkSetWhileGesturesChangeIt)
{
    ParameterTestHost host (ParameterTestHost::Recording::off);
    NXFUndoManager undoManager;
    juce::NXFParameterManager manager (&host, &undoManager);

    constexpr unsigned linked[] = { midSolo, sideSolo, midTiltRangeLow, midTiltRangeHigh };
    std::atomic<bool> gesturesDone { false };

    std::thread automation ([&] {
        std::mt19937 random (7);
        std::uniform_real_distribution<float> normalised (0.0f, 1.0f);
        std::uniform_int_distribution<int> pick (0, 3);
        for (int i = 0; i < 20000 || ! gesturesDone; ++i)
        {
            // As a host's automation arrives: the value stored, then the listeners told.
            NXFAudioParameter& p = host[linked[pick (random)]];
            const float v = normalised (random);
            p.setValue (v);
            p.sendValueChangedMessageToListeners (v);
        }
    });

    std::mt19937 random (11);
    std::uniform_real_distribution<float> normalised (0.0f, 1.0f);
    for (int round = 0; round < 3000; ++round)
    {
        NXFAudioParameter& first = host[linked[round % 4]];
        NXFAudioParameter& second = host[linked[(round + 1) % 4]];
        first.beginGesture (NXFAudioParameter::pointerGesture);
        first.setValueAndAnnounce (normalised (random));
        second.beginGesture (NXFAudioParameter::keyboardGesture);
        second.setValueAndAnnounce (normalised (random));
        first.endGesture (NXFAudioParameter::pointerGesture);
        second.endGesture (NXFAudioParameter::keyboardGesture);
        if (round % 100 == 0)
        {
            manager.presetChangeBegin ("a");
            manager.presetChangeEnd ("b");
        }
    }
    gesturesDone = true;
    automation.join();

    EXPECT_EQ (manager.linkedGestures.load(), 0u);
    EXPECT_EQ (manager.pendingAction, nullptr);

    host[midTiltRangeLow].setValueAndAnnounce (toNormalised (midTiltRangeLow, 250.0f));
    {
        const ScopedParameterGesture drag (&host[midTiltRangeHigh], NXFAudioParameter::pointerGesture);
        host[midTiltRangeHigh].setValueAndAnnounce (toNormalised (midTiltRangeHigh, 100.0f));
    }
    EXPECT_EQ (host[midTiltRangeLow].plainValue.load(), 50.0f);
    EXPECT_GT (undoManager.actionSets.size(), 0u);
    while (undoManager.canUndo())
        ASSERT_TRUE (undoManager.undo());
}
} // namespace
