#include "ui/sketch/NXFSketchAbstract.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace juce;

// The editor replaces slots whole (with a passing value) while the render
// thread takes and collapses them: the collapse must never swallow a value
// written after it was read, so the sketch always ends on the last value.
TEST (SketchValueSlotsStress, ACollapseNeverLosesAValueWrittenMeanwhile)
{
    NXFSketchAbstract sketch { SketchConfig {} };
    SketchValueSlots slots;
    std::atomic<bool> changed { false };
    std::atomic<bool> done { false };
    sketch.advanceAnimation (false, slots);

    constexpr int writes = 20000;
    std::thread editor ([&] {
        for (int k = 1; k <= writes; ++k)
        {
            const float latest = float (k % 1000) / 1000.0f;
            const float passing = float ((k + 500) % 1000) / 1000.0f;
            for (auto& slot : slots)
                slot.store ({ latest, passing });
            changed.exchange (true);
        }
        done = true;
    });

    while (! done.load())
    {
        sketch.advanceAnimation (changed.exchange (false), slots);
        sketch.stepAnimation();
    }
    editor.join();
    sketch.advanceAnimation (changed.exchange (false), slots);

    const float last = float (writes % 1000) / 1000.0f;
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        EXPECT_EQ (sketch.targetValues[i], last) << "parameter " << i;
        EXPECT_EQ (slots[i].load().first, last);
        EXPECT_EQ (slots[i].load().second, last) << "the last slot is collapsed";
    }
}
} // namespace
