/*
 * Drives a two-state crossfader block by block and checks when a fade starts, how long it lasts
 * and what it writes. setState only files a request; the next advance starts the fade, later
 * advances move a position from 0 to 1, and a final one closes it and makes the new state current.
 * The tests count those advances against a length worked out separately from the position's slope.
 * They also cover requests made during a fade, instant switches, and mixing in place over one of
 * the two inputs.
 */
#include "dsp/TWKCrossfaded.h"

#include "tests/support/RandomSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
/** A 50 ms crossfader at 48 kHz driven in blocks of 256, settled in state
    true with its construction-time snap used up. */
class TWKCrossfader : public ::testing::Test
{
protected:
    static constexpr std::uint32_t blockSize = 256;

    TWKCrossfader()
    {
        fader.setFadeTime (50.0f);
        // Without this advance the snap would still be armed, and the first fade of a test would
        // jump to 1 instead of ramping.
        fader.reset (true);
        fader.advance (blockSize); // clears the reset snap armed at construction
    }

    /** The fade's length by the easing law: the larger of the minimum
        length in float and the slope-limited length in double. */
    std::uint32_t fadeLength() const
    {
        // At a slope of 1/2400 per sample this gives 600 and the slope-limited length gives 2400,
        // so the slope decides. The float arithmetic here is deliberate: rounding can move a ceil
        // by one sample.
        const float minimumLength = std::ceil (1.0f / fader.position.maxSlope * 0.25f);
        const double slopeLength = std::ceil (1.0 / static_cast<double> (fader.position.maxSlope));
        return std::max (static_cast<std::uint32_t> (minimumLength), static_cast<std::uint32_t> (slopeLength));
    }

    TWKCrossfaded<float, bool> fader { TWKAudioConfig { static_cast<std::int32_t> (blockSize), 48000.0, nullptr, 0 } };
};
} // namespace

TEST_F (TWKCrossfader, AFiftyMillisecondFadeClosesOnTheSecondAdvanceAfterReachingOne)
{
    const std::uint32_t length = fadeLength();
    ASSERT_EQ (length, 2400u);
    // Sample 2400 has index 2399, and 2399 / 256 = 9, so the position reaches 1 in the tenth
    // block.
    const std::uint32_t blockReachingOne = (length - 1) / blockSize;

    fader.setState (false);
    for (std::uint32_t block = 0; block <= blockReachingOne; ++block)
    {
        fader.advance (blockSize);
        // ASSERT stops at the first wrong block; the later checks on the ramp's end mean nothing
        // if the fade closed early.
        ASSERT_TRUE (fader.fading) << "block " << block;
        ASSERT_TRUE (fader.position.isMoving()) << "block " << block;
        // During the fade the old state stays current and the target is held in nextState. They
        // are exchanged only at the close.
        EXPECT_TRUE (fader.state);
        EXPECT_FALSE (fader.nextState);
    }
    EXPECT_EQ (fader.position.rampLength, length);
    // Index 2399 % 256 = 95 is the ramp's last sample; the remaining 160 samples of the block must
    // hold 1.
    EXPECT_EQ (fader.position.getBuffer()[(length - 1) % blockSize], 1.0f);
    EXPECT_EQ (fader.position.getBuffer()[blockSize - 1], 1.0f);

    // The block in between is still fading, at the constant position 1.
    fader.advance (blockSize);
    EXPECT_TRUE (fader.fading);
    EXPECT_FALSE (fader.position.isMoving());
    EXPECT_EQ (fader.position.getOutput(), 1.0f);

    // Closing returns the position to 0, ready for the next fade to run from 0 to 1 again.
    fader.advance (blockSize);
    EXPECT_FALSE (fader.fading);
    EXPECT_FALSE (fader.state);
    EXPECT_EQ (fader.position.getOutput(), 0.0f);
}

TEST_F (TWKCrossfader, ARequestDuringAFadeStartsOnlyInTheBlockAfterItClosed)
{
    fader.setState (false);
    std::uint32_t block = 0;
    for (; block < 3; ++block)
        fader.advance (blockSize);

    // The running fade is heading to false, so this request cannot be merged into it and has to
    // wait as pending.
    fader.setState (true);
    EXPECT_TRUE (fader.pending);

    while (fader.fading)
    {
        fader.advance (blockSize);
        ++block;
    }
    // 9 + 2 = 11: block 9 reaches 1, block 10 holds it and block 11 closes. The counter has moved
    // past the closing advance when the loop ends, hence the + 1 below.
    const std::uint32_t closingAdvance = (fadeLength() - 1) / blockSize + 2; // counted from 0
    EXPECT_EQ (block, closingAdvance + 1) << "the waiting request did not disturb the running fade";
    EXPECT_FALSE (fader.state);
    // The closing advance does not start the waiting fade itself, so one block runs with no fade
    // between the two.
    EXPECT_TRUE (fader.pending);

    fader.advance (blockSize);
    EXPECT_TRUE (fader.fading);
    EXPECT_TRUE (fader.nextState);
    EXPECT_FALSE (fader.state);
}

TEST_F (TWKCrossfader, ChangingBackWithinOneFadeNeverFadesAStateIntoItself)
{
    fader.setState (false);
    fader.advance (blockSize);
    // This request becomes pending, and the one after it must cancel it. If it stayed pending, the
    // fader would later start a fade from false to false.
    fader.setState (true);
    fader.setState (false); // back to where the running fade is heading
    EXPECT_FALSE (fader.pending);

    // A fade closes on its 12th advance, so 40 blocks also leave room for a wrongly started second
    // fade to show up.
    for (int block = 0; block < 40; ++block)
    {
        fader.advance (blockSize);
        // Either no fade is running, or it is the original one from true to false.
        EXPECT_TRUE (! fader.fading || (fader.state && ! fader.nextState)) << "block " << block;
    }
    EXPECT_FALSE (fader.fading);
    EXPECT_FALSE (fader.state);
}

TEST_F (TWKCrossfader, RequestsThatEndWhereTheSwitchIsLeaveItIdle)
{
    // A request for the state already held must not start a fade.
    fader.setState (true);
    fader.advance (blockSize);
    EXPECT_FALSE (fader.fading);

    fader.setState (false);
    fader.setState (true); // withdrawn before any block ran
    EXPECT_FALSE (fader.pending);
    fader.advance (blockSize);
    EXPECT_FALSE (fader.fading);
    EXPECT_TRUE (fader.state);
}

TEST_F (TWKCrossfader, AfterAResetOrWithoutFadeTimeASwitchIsInstant)
{
    struct InstantCase
    {
        const char* name;
        bool armReset;
        float fadeTimeMs;
    };
    const InstantCase cases[] = { { "position reset armed", true, 50.0f }, { "fade time 0", false, 0.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        fader.setFadeTime (c.fadeTimeMs);
        // This puts the fader back in state true for each case. It does not arm the position's
        // snap, which is why the armed case calls position.reset() itself, after the advance that
        // would have cleared it.
        fader.reset (true);
        fader.advance (blockSize);
        if (c.armReset)
            fader.position.reset();

        fader.setState (false);
        fader.advance (blockSize);
        // An instant switch still passes through the fading state: one block at position 1, then
        // the closing advance. That is two advances instead of twelve.
        EXPECT_TRUE (fader.fading);
        EXPECT_FALSE (fader.position.isMoving());
        EXPECT_EQ (fader.position.getBuffer()[0], 1.0f) << "the whole block is the new state";

        fader.advance (blockSize);
        EXPECT_FALSE (fader.fading);
        EXPECT_FALSE (fader.state);
    }
}

TEST_F (TWKCrossfader, MixFadesBetweenTheStatesSignalsAndIsExactWhereThePositionIsOne)
{
    // Out is the signal of state true, as in the DSP host, so the fade writes
    // over the signal it is leaving in one direction and entering in the other.
    for (const bool fadeToFalse : { true, false })
    {
        SCOPED_TRACE (fadeToFalse ? "true -> false" : "false -> true");
        fader.reset (fadeToFalse);
        // No advance comes between reset and this request, and the full fade length is still
        // expected in both directions.
        fader.setState (! fadeToFalse);

        TWKMultiBuffer<float> signalOfFalse (2), signalOfTrue (2);
        signalOfFalse.allocate (blockSize);
        signalOfTrue.allocate (blockSize);

        std::uint32_t block = 0;
        // The bound of 20 only ends the loop if a fade never closes; the expected exit is the
        // break at block 11.
        for (; block < 20; ++block)
        {
            fader.advance (blockSize);
            if (! fader.fading)
                break;

            // The position runs from 0 to 1 in both directions, so x weighs the signal being
            // entered, not the signal of true.
            const float* x = fader.position.getBuffer();
            std::vector<std::vector<float>> falseCopy, trueCopy;
            for (std::uint32_t c = 0; c < 2; ++c)
            {
                // Seeds 10 * block + c and that plus 5 never coincide, for example 0, 1, 5, 6 and
                // then 10, 11, 15, 16. With equal signals a swapped input would go unnoticed.
                const auto noiseOfFalse = uniformNoise<float> (blockSize, 10 * block + c);
                const auto noiseOfTrue = uniformNoise<float> (blockSize, 10 * block + c + 5);
                std::copy (noiseOfFalse.begin(), noiseOfFalse.end(), signalOfFalse[c]);
                std::copy (noiseOfTrue.begin(), noiseOfTrue.end(), signalOfTrue[c]);
                // The copies are needed because mix writes its result over signalOfTrue.
                falseCopy.push_back (noiseOfFalse);
                trueCopy.push_back (noiseOfTrue);
            }

            fader.mix (signalOfFalse, signalOfTrue, signalOfTrue, blockSize);

            const auto& leaving = fadeToFalse ? trueCopy : falseCopy;
            const auto& entering = fadeToFalse ? falseCopy : trueCopy;
            for (std::uint32_t c = 0; c < 2; ++c)
                for (std::uint32_t i = 0; i < blockSize; ++i)
                {
                    const float out = signalOfTrue[c][i];
                    // Exact equality matters here: the block held at 1 must equal the entered
                    // signal bit for bit, so that closing the fade causes no step.
                    if (x[i] == 1.0f)
                    {
                        ASSERT_EQ (out, entering[c][i]) << "block " << block << " channel " << c << " frame " << i;
                    }
                    else
                    {
                        const float expected = leaving[c][i] + x[i] * (entering[c][i] - leaving[c][i]);
                        ASSERT_NEAR (out, expected, 1.0e-6f) << "block " << block << " channel " << c << " frame " << i;
                    }
                }
        }
        EXPECT_EQ (block, (fadeLength() - 1) / blockSize + 2) << "the fade closed on its second advance after reaching one";
    }
}
