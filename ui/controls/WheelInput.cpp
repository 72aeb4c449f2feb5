/*
 * Turns mouse wheel events into value changes of a control. Each event is filtered and scaled,
 * then smooth scrolling is summed until it passes a threshold, while a notched wheel acts at once.
 * Both paths first try a drag by that distance and fall back to a single step if the value did not
 * move; steps-only targets just step, at a limited rate. The State carries the sums and times from
 * one event to the next, so the caller must keep it between calls.
 */
#include "ui/controls/WheelInput.h"

#include <cmath>

namespace WheelInput
{
namespace
{
/** Ends the gesture however the handler leaves. */
struct GestureScope
{
    explicit GestureScope (const Target& t) : target (t)
    {
        if (target.beginGesture)
            target.beginGesture();
    }
    ~GestureScope()
    {
        if (target.endGesture)
            target.endGesture();
    }
    const Target& target;
};

void clear (State& state)
{
    state.accumulator = {};
}

void step (State& state, const Event& event, const Target& target, bool up)
{
    if (up)
        target.increment();
    else
        target.decrement();
    state.lastWheelStepTime = event.timeMs;
}

void handleSmooth (State& state, const Event& event, const Target& target, float dx, float dy)
{
    state.accumulator[0] += dx * smoothScale;
    state.accumulator[1] += dy * smoothScale;
    const float x = state.accumulator[0], y = state.accumulator[1];
    const float c = std::abs (x) > std::abs (y) ? x : y;
    const float threshold = target.stepsOnly ? stepsOnlySmoothThreshold : smoothThreshold;
    if (std::abs (c) < threshold)
        return;

    // Opened only past the threshold, so small deltas start no gesture.
    GestureScope gesture (target);
    const float v = target.value();
    bool mayStep = true;
    if (! target.stepsOnly)
    {
        const float w = target.valueForDrag (event.speedMode, v, c, -c);
        if (w != v)
        {
            clear (state); // moved (or the drag gave no number)
            return;
        }
    }
    else
    {
        if (std::isnan (v))
        {
            clear (state);
            return;
        }
        // When the last step is too recent the sum is kept, so a later event can still trigger the
        // step.
        mayStep = event.timeMs - state.lastWheelStepTime > stepIntervalMs;
    }
    if (mayStep && (c >= threshold || c <= -threshold))
    {
        step (state, event, target, c >= threshold);
        clear (state);
    }
    // At the end of the range the leftover is dropped; otherwise scrolling back would first have
    // to undo it.
    if ((c > 0.0f && v >= 1.0f) || (c < 0.0f && v <= 0.0f))
        clear (state);
}

void handleNotched (State& state, const Event& event, const Target& target, float dx, float dy)
{
    dx *= notchScale;
    dy *= notchScale;
    // The larger axis wins, and a sideways one counts with its sign reversed.
    const float c = std::abs (dx) > std::abs (dy) ? -dx : dy;
    if (c == 0.0f)
    {
        clear (state);
        return;
    }
    {
        GestureScope gesture (target);
        const float v = target.value();
        if (! target.stepsOnly)
        {
            if (target.valueForDrag (event.speedMode, v, c, -c) == v)
                step (state, event, target, c > 0.0f);
        }
        else if (! std::isnan (v) && event.timeMs - state.lastWheelStepTime > stepIntervalMs)
            step (state, event, target, c > 0.0f);
    }
    clear (state);
}
} // namespace

void handle (State& state, const Event& event, const Target& target)
{
    const std::int64_t dt = event.timeMs - state.lastWheelTime;
    // Returning before lastWheelTime is set means that ignored events do not extend the idle
    // period.
    if (dt == 0 || target.mouseIsDown)
        return;
    if (dt > idleMs)
        clear (state);
    state.lastWheelTime = event.timeMs;

    float dx = event.deltaX;
    float dy = event.deltaY;
    if (event.isReversed)
        dy = -dy;
    if (target.invertWheel)
        dy = -dy;
    if (event.isInertial)
    {
        dx *= 0.5f;
        dy *= 0.5f;
    }
    // An inertial delta of 1 in speed mode 0 ends up as 0.5 * 0.25 = 0.125.
    const float speed = event.speedMode == 0 ? 0.25f : 1.0f;
    dx *= speed;
    dy *= speed;

    if (event.isSmooth)
        handleSmooth (state, event, target, dx, dy);
    else
        handleNotched (state, event, target, dx, dy);
}
} // namespace WheelInput
