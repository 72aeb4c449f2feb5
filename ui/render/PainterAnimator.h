#pragma once

#include "framework/NXFSignals.h"

#include <atomic>
#include <cmath>
#include <cstdint>

namespace juce
{
/** The animation settings and state of one animated quantity of a painter.
    The painter keeps the animated value itself and, while `running`, moves it
    toward its target once per frame as value = target + coefficient ×
    (value − target), so that after `durationMs` at `framesPerSecond` a
    fraction `residual` (e^−5) of the distance remains. `progress` runs from 0
    to 1 over one run, by `step` per painted frame.

    An owner sets the duration and the repetition, then starts runs; the
    painter advances the animator once per painted frame; the owner's next
    publishing pass sees `finished` and announces it through `changedSignal`.

    Threading: everything both sides touch is atomic (the owner on the message
    thread, the painter on the render thread), so neither ever reads a flag the
    other is half-way through writing. `startFromZero` and `framesPerSecond`
    belong to the owner, `repeatCount` to the painter. */
struct PainterAnimator
{
    /** Owner: sets the length of one run. When it changes, the per-frame step
        and the easing coefficient follow. */
    void setDuration (float milliseconds)
    {
        if (durationMs.exchange (milliseconds) == milliseconds)
            return;
        const float newStep = 1.0f / (framesPerSecond * milliseconds * 0.001f);
        step.store (newStep);
        coefficient.store (std::pow (residual.load() - 1.0f + 1.0f, newStep));
    }

    /** Owner: starts a run. A start before the owner's first publishing pass
        (snapNextStart still set) jumps to the end of the run, so nothing
        visible plays; otherwise the run plays from 0 (or from the end when
        startFromZero is off). A start during a run keeps the animator running
        through that run's finish. */
    void start()
    {
        running.exchange (true);
        restartRequested.exchange (true);
        progress.exchange (snapNextStart.load() ? 1.0f : (startFromZero ? 0.0f : 1.0f));
    }

    /** Painter, once per painted frame: moves `progress` on by one step and
        finishes or repeats the run once it has reached 1. */
    void advance()
    {
        if (! running.load())
            return;

        if (progress.load() != 1.0f)
        {
            if (stopRequested.load())
                progress.store (1.0f);
            else
            {
                // A run lasts 1/step frames (rounded up): a sum that falls short
                // of 1 only by the rounding of the steps added counts as the end.
                const float currentStep = step.load();
                const float next = progress.load() + currentStep;
                progress.store (next < 1.0f - currentStep * 1e-3f ? next : 1.0f);
            }
        }

        if (progress.load() == 1.0f)
        {
            if (repeatCount >= repeatLimit.load() || stopRequested.load())
            {
                running.store (restartRequested.exchange (false));
                repeatCount = 0;
                finished.store (true);
                stopRequested.exchange (false);
            }
            else
            {
                repeatCount += repeatStep.load();
                progress.store (0.0f);
            }
        }
    }

    /** Owner: ends any run at once, showing its end state. */
    void stopAndSettle()
    {
        running.store (false);
        progress.store (1.0f);
    }

    NXFSignals::Signal<void()> changedSignal;
    std::atomic<bool> running { false };
    std::atomic<float> progress { 1.0f };
    std::atomic<float> durationMs { 150.0f };
    std::atomic<float> step { 1.0f / (60.0f * 150.0f / 1000.0f) };
    std::atomic<float> residual { std::exp (-5.0f) };
    std::atomic<bool> snapNextStart { true };
    bool startFromZero = true;
    float framesPerSecond = 60.0f;
    std::atomic<float> coefficient { std::pow (std::exp (-5.0f), 1.0f / (60.0f * 150.0f / 1000.0f)) };
    std::atomic<std::int32_t> repeatLimit { 0 };   // extra runs after the first
    std::atomic<std::int32_t> repeatStep { 1 };
    std::atomic<bool> stopRequested { false };
    std::int32_t repeatCount = 0;
    std::atomic<bool> restartRequested { false };
    std::atomic<bool> finished { false };
};
} // namespace juce
