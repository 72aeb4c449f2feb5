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
    fraction `residual` (e^−5) of the distance remains. How owners start,
    repeat and finish a run belongs to the widgets that animate.

    Threading: the atomics are shared between the owner (message thread) and
    the painter (render thread); the plain fields belong to the painter. */
struct PainterAnimator
{
    NXFSignals::Signal<void()> changedSignal;
    std::atomic<bool> running { false };
    std::atomic<float> progress { 1.0f };
    std::atomic<float> durationMs { 150.0f };
    std::atomic<float> step { 1.0f / (60.0f * 150.0f / 1000.0f) };
    std::atomic<float> residual { std::exp (-5.0f) };
    bool snapNextStart = true;
    bool startFromZero = true;
    float framesPerSecond = 60.0f;
    std::atomic<float> coefficient { std::pow (std::exp (-5.0f), 1.0f / (60.0f * 150.0f / 1000.0f)) };
    std::int32_t repeatLimit = 0;
    std::int32_t repeatStep = 1;
    bool stopRequested = false;
    std::int32_t repeatCount = 0;
    bool restartRequested = false;
    bool finished = false;
};
} // namespace juce
