#include "ui/controls/WheelInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using namespace WheelInput;

/** A vertical control on a grid of 0.01 (0.001 in the fine mode) whose drag
    law moves the value by distance / 200, with every call logged. */
struct FakeControl
{
    FakeControl (bool stepsOnly = false)
    {
        target.stepsOnly = stepsOnly;
        target.value = [this] { return value; };
        target.valueForDrag = [this] (int mode, float start, float dx, float dy) {
            EXPECT_EQ (dx, -dy);
            distances.push_back (dx);
            modes.push_back (mode);
            const float grid = mode == 0 ? 0.001f : 0.01f;
            value = std::clamp (std::round ((start - dy / 200.0f) / grid) * grid, 0.0f, 1.0f);
            return value;
        };
        target.increment = [this] { log.push_back ("inc"); };
        target.decrement = [this] { log.push_back ("dec"); };
        target.beginGesture = [this] { ++begins; };
        target.endGesture = [this] { ++ends; };
    }

    void wheel (std::int64_t t, float dx, float dy, bool smooth, bool inertial = false, int mode = 1, bool reversed = false)
    {
        Event e;
        e.timeMs = t;
        e.deltaX = dx;
        e.deltaY = dy;
        e.isSmooth = smooth;
        e.isInertial = inertial;
        e.speedMode = mode;
        e.isReversed = reversed;
        handle (state, e, target);
        EXPECT_EQ (begins, ends) << "a gesture was left open";
    }

    State state;
    Target target;
    float value = 0.5f;
    int begins = 0, ends = 0;
    std::vector<std::string> log;
    std::vector<float> distances;
    std::vector<int> modes;
};

TEST (WheelInput, SmoothDeltasCollectUntilTheThresholdThenMoveOrStepOnce)
{
    FakeControl c;
    for (int i = 0; i < 3; ++i)
        c.wheel (1000 + 10 * i, 0.0f, 0.001f, true); // 0.128 each: 0.384 in all
    EXPECT_EQ (c.begins, 0);
    EXPECT_NEAR (c.state.accumulator[1], 0.384f, 1.0e-6f);

    c.wheel (1030, 0.0f, 0.001f, true); // 0.512: too small to reach the grid, so one step
    EXPECT_EQ (c.log, std::vector<std::string> { "inc" });
    EXPECT_EQ (c.begins, 1);
    EXPECT_EQ (c.state.accumulator, (std::array<float, 2> {}));
    EXPECT_EQ (c.state.lastWheelStepTime, 1030);

    c.wheel (1040, 0.0f, 0.1f, true); // 12.8: the drag moves, no step
    EXPECT_FLOAT_EQ (c.value, 0.56f);
    EXPECT_EQ (c.log.size(), 1u);
    EXPECT_EQ (c.state.accumulator, (std::array<float, 2> {}));

    c.wheel (1050, 0.0f, -0.004f, true); // down below the grid: a step down
    EXPECT_EQ (c.log.back(), "dec");
}

TEST (WheelInput, DistanceScalingByKindOfEventAndModifiers)
{
    struct Case
    {
        const char* name;
        float dx, dy;
        bool smooth, inertial, reversed, invert;
        int mode;
        float distance;
        int expectedMode;
    };
    const Case cases[] = {
        { "smooth", 0.0f, 0.1f, true, false, false, false, 1, 12.8f, 1 },
        { "notched", 0.0f, 0.1f, false, false, false, false, 1, 2.56f, 1 },
        { "inertial", 0.0f, 0.1f, true, true, false, false, 1, 6.4f, 1 },
        { "command", 0.0f, 0.1f, true, false, false, false, 0, 3.2f, 0 },
        { "coarse", 0.0f, 0.1f, false, false, false, false, 2, 2.56f, 2 },
        { "inverted", 0.0f, 0.1f, true, false, false, true, 1, -12.8f, 1 },
        { "reversed", 0.0f, 0.1f, true, false, true, false, 1, -12.8f, 1 },
        { "reversed and inverted", 0.0f, 0.1f, true, false, true, true, 1, 12.8f, 1 },
        { "horizontal swipe not inverted", 0.1f, 0.0f, true, false, false, true, 1, 12.8f, 1 },
        { "horizontal notch", 0.1f, 0.0f, false, false, false, true, 1, -2.56f, 1 },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        FakeControl c;
        c.target.invertWheel = k.invert;
        c.wheel (1000, k.dx, k.dy, k.smooth, k.inertial, k.mode, k.reversed);
        ASSERT_EQ (c.distances.size(), 1u);
        EXPECT_NEAR (c.distances[0], k.distance, 1.0e-4f);
        EXPECT_EQ (c.modes[0], k.expectedMode);
    }
}

TEST (WheelInput, EventsThatAreIgnoredOrClearTheAccumulator)
{
    FakeControl c;
    c.wheel (1000, 0.0f, 0.002f, true);
    c.wheel (1000, 0.0f, 0.002f, true); // the same time stamp: ignored
    EXPECT_NEAR (c.state.accumulator[1], 0.256f, 1.0e-6f);

    c.target.mouseIsDown = true;
    c.wheel (1010, 0.0f, 0.1f, true);
    EXPECT_EQ (c.begins, 0);
    EXPECT_EQ (c.state.lastWheelTime, 1000);
    c.target.mouseIsDown = false;

    c.wheel (1200, 0.0f, 0.002f, true); // after a silence the collection starts again
    EXPECT_NEAR (c.state.accumulator[1], 0.256f, 1.0e-6f);
    EXPECT_EQ (c.begins, 0);

    c.wheel (1210, 0.0f, 0.0f, false); // a notch of no distance
    EXPECT_EQ (c.state.accumulator, (std::array<float, 2> {}));
    EXPECT_EQ (c.begins, 0);

    c.wheel (1220, 0.0f, 0.001f, true);
    c.wheel (1230, 0.0f, 0.05f, false); // every notched event clears
    EXPECT_EQ (c.state.accumulator, (std::array<float, 2> {}));
}

TEST (WheelInput, ChoiceListsStepAtMostOncePerInterval)
{
    FakeControl c (true);
    std::vector<std::int64_t> stepTimes;
    for (std::int64_t t = 1000; t <= 1400; t += 50)
    {
        const auto before = c.log.size();
        c.wheel (t, 0.0f, 0.1f, false);
        if (c.log.size() != before)
            stepTimes.push_back (t);
    }
    EXPECT_EQ (stepTimes, (std::vector<std::int64_t> { 1000, 1200, 1400 }));
    EXPECT_TRUE (c.distances.empty()); // never a drag

    // The smooth path needs 3.0 before it steps.
    FakeControl s (true);
    s.wheel (1000, 0.0f, 0.02f, true); // 2.56
    EXPECT_TRUE (s.log.empty());
    s.wheel (1010, 0.0f, 0.004f, true); // 3.072
    EXPECT_EQ (s.log, std::vector<std::string> { "inc" });

    // A value that is no number steps nothing.
    FakeControl n (true);
    n.value = std::numeric_limits<float>::quiet_NaN();
    n.wheel (1000, 0.0f, 0.1f, true);
    n.wheel (1010, 0.0f, 0.1f, false);
    EXPECT_TRUE (n.log.empty());
    EXPECT_EQ (n.state.accumulator, (std::array<float, 2> {}));
}

TEST (WheelInput, NothingBuildsUpAgainstARangeEnd)
{
    // Inside the step interval a choice list keeps its accumulator, except
    // when it is pushed against an end, where a turn back must act at once.
    for (const float value : { 0.5f, 1.0f })
    {
        SCOPED_TRACE (value);
        FakeControl c (true);
        c.value = value;
        c.wheel (1000, 0.0f, 0.1f, false); // a step, starting the interval
        c.wheel (1010, 0.0f, 0.03f, true); // 3.84: past the threshold, inside the interval
        EXPECT_EQ (c.log.size(), 1u);
        EXPECT_EQ (c.state.accumulator[1] == 0.0f, value == 1.0f);
    }
}
} // namespace
