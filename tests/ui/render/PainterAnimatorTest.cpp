#include "ui/render/PainterAnimator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using juce::PainterAnimator;

/** Painted frames until the run has finished (at most `limit`). */
int framesUntilFinished (PainterAnimator& animator, int limit = 1000)
{
    int frames = 0;
    while (! animator.finished.load() && frames < limit)
    {
        animator.advance();
        ++frames;
    }
    return frames;
}

TEST (PainterAnimatorTest, ADurationSetsTheStepAndTheEasingCoefficient)
{
    struct Case
    {
        float durationMs, step, coefficient;
        int frames; // painted frames of one run at 60 per second
    };
    const Case cases[] = {
        { 125.0f, 2.0f / 15.0f, std::exp (-2.0f / 3.0f), 8 }, // 7.5 frames, finished on the 8th
        { 500.0f, 1.0f / 30.0f, std::exp (-1.0f / 6.0f), 30 },
        { 1000.0f, 1.0f / 60.0f, std::exp (-1.0f / 12.0f), 60 },
    };
    for (const auto& c : cases)
    {
        PainterAnimator animator;
        animator.setDuration (c.durationMs);
        EXPECT_NEAR (animator.step.load(), c.step, 1e-6f) << c.durationMs;
        EXPECT_NEAR (animator.coefficient.load(), c.coefficient, 1e-5f) << c.durationMs;

        animator.snapNextStart = false;
        animator.start();
        EXPECT_EQ (animator.progress.load(), 0.0f);
        animator.restartRequested = false; // as the owner's publishing pass does
        EXPECT_EQ (framesUntilFinished (animator), c.frames) << c.durationMs;
        EXPECT_FALSE (animator.running.load());
        EXPECT_EQ (animator.progress.load(), 1.0f);
    }
    EXPECT_NEAR (std::exp (-2.0f / 3.0f), 0.5134f, 1e-4f);

    // The same duration again changes nothing.
    PainterAnimator animator;
    animator.setDuration (125.0f);
    animator.step = 0.5f;
    animator.setDuration (125.0f);
    EXPECT_EQ (animator.step.load(), 0.5f);
}

TEST (PainterAnimatorTest, StartsBeforeTheFirstPublishingPassSnapToTheEnd)
{
    PainterAnimator animator;
    animator.progress = 0.3f;
    animator.start();
    EXPECT_TRUE (animator.running.load());
    EXPECT_EQ (animator.progress.load(), 1.0f);

    animator.snapNextStart = false;
    animator.startFromZero = false;
    animator.progress = 0.3f;
    animator.start();
    EXPECT_EQ (animator.progress.load(), 1.0f);
    animator.startFromZero = true;
    animator.start();
    EXPECT_EQ (animator.progress.load(), 0.0f);
}

TEST (PainterAnimatorTest, RepeatsRestartsAndStops)
{
    // Two runs with one repeat.
    PainterAnimator twice;
    twice.setDuration (500.0f);
    twice.snapNextStart = false;
    twice.repeatLimit = 1;
    twice.start();
    twice.restartRequested = false;
    EXPECT_EQ (framesUntilFinished (twice), 60);
    EXPECT_EQ (twice.repeatCount, 0);

    // A start while running keeps it running through the finish.
    PainterAnimator restarted;
    restarted.setDuration (125.0f);
    restarted.snapNextStart = false;
    restarted.start();
    EXPECT_EQ (framesUntilFinished (restarted), 8);
    EXPECT_TRUE (restarted.running.load());
    restarted.finished = false;
    restarted.advance(); // at the end with no new start: it stops
    EXPECT_FALSE (restarted.running.load());
    EXPECT_TRUE (restarted.finished.load());

    // A stop request ends the run on the next frame, and is used up.
    PainterAnimator stopped;
    stopped.setDuration (500.0f);
    stopped.snapNextStart = false;
    stopped.repeatLimit = 3;
    stopped.start();
    stopped.restartRequested = false;
    stopped.advance();
    stopped.stopRequested = true;
    EXPECT_EQ (framesUntilFinished (stopped), 1);
    EXPECT_FALSE (stopped.running.load());
    EXPECT_FALSE (stopped.stopRequested.load());

    // Advancing a stopped animator does nothing.
    PainterAnimator idle;
    idle.advance();
    EXPECT_FALSE (idle.finished.load());
}
} // namespace
