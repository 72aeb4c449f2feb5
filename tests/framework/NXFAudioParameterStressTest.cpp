#include "framework/NXFAudioParameter.h"

#include "tests/framework/ParameterTestHost.h"

#include "product/ParameterConversions.h"
#include "product/ParameterIndex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace
{
using namespace TWK0047Param;

/** The normalised values of every whole plain value from first to last. */
std::set<float> wholeValueGrid (unsigned index, int first, int last)
{
    std::set<float> grid;
    for (int v = first; v <= last; ++v)
        grid.insert (toNormalised (index, static_cast<float> (v)));
    return grid;
}

// The audio thread, the host's thread and the message thread all use one
// parameter at once: stores race, readers poll the value, the memo and the
// editor's flag. Every value anybody sees must be one the parameter can hold,
// and both halves of every memo must come from the same store.
TEST (NXFAudioParameterStress, ConcurrentStoresAndReadsOnlyEverSeeHeldValues)
{
    ParameterTestHost host;
    juce::NXFAudioParameter& width = host[stereoWidth];
    const std::set<float> widthGrid = wholeValueGrid (stereoWidth, 0, 200);

    constexpr int numWrites = 100000;
    std::atomic<int> writersLeft { 2 };
    std::atomic<bool> offGrid { false };

    auto writer = [&] (unsigned seed) {
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> normalised (-0.5f, 1.5f);
        for (int i = 0; i < numWrites; ++i)
            width.setValue (i % 97 == 0 ? std::numeric_limits<float>::quiet_NaN() : normalised (random));
        --writersLeft;
    };
    auto hostReader = [&] {
        while (writersLeft > 0)
        {
            if (widthGrid.count (width.getValue()) == 0)
                offGrid = true;
            const AtomicFloatPair::Pair memo = width.normalisedMemo.load();
            if (memo.second != toNormalised (stereoWidth, memo.first))
                offGrid = true;
            const float q = width.quantisedValue();
            if (q != std::floor (q) || q < 0.0f || q > 200.0f)
                offGrid = true;
        }
    };
    auto editor = [&] {
        float current = 0.0f, previous = 0.0f;
        while (writersLeft > 0)
            if (width.consumeChangedValue (current, previous)
                && (widthGrid.count (current) == 0 || widthGrid.count (previous) == 0))
                offGrid = true;
    };

    std::vector<std::thread> threads;
    threads.emplace_back (writer, 1u);
    threads.emplace_back (writer, 2u);
    threads.emplace_back (hostReader);
    threads.emplace_back (editor);
    for (std::thread& t : threads)
        t.join();
    EXPECT_FALSE (offGrid.load());
}

// The audio thread moves Mid Pan while the host's thread keeps trying to set
// Side Pan, which follows under the pan link: Side Pan only ever holds a value
// Mid Pan was given.
TEST (NXFAudioParameterStress, FollowerTakesOnlyItsLeadersValuesWhileOthersSetIt)
{
    ParameterTestHost host;
    host[advancedPanLink].setValue (1.0f);
    juce::NXFAudioParameter& mid = host[midPan];
    juce::NXFAudioParameter& side = host[sidePan];

    constexpr int numWrites = 100000;
    std::atomic<bool> done { false };
    std::atomic<bool> strayValue { false };

    std::thread audio ([&] {
        for (int i = 0; i < numWrites; ++i)
            mid.setValue (toNormalised (midPan, static_cast<float> (10 + i % 50))); // 10..59 %
        done = true;
    });
    std::thread hostThread ([&] {
        while (! done)
        {
            side.setValue (0.0f); // -100 %: refused while following
            const float held = side.plainValue.load();
            if (held != 0.0f && (held < 10.0f || held > 59.0f || held != std::floor (held)))
                strayValue = true;
        }
    });
    audio.join();
    hostThread.join();
    EXPECT_FALSE (strayValue.load());
    EXPECT_EQ (side.plainValue.load(), mid.plainValue.load());
}
} // namespace
