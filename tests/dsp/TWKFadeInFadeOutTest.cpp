/*
 * Follows a fade that hides a switch: the gain falls to silence, the switch is made there, and the
 * gain rises again. The fixture runs the calls in the owner's order on a signal of ones, so the
 * tests read the gain straight from the output and the phase from the state.
 */
#include "dsp/TWKFadeInFadeOut.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr std::uint32_t fadeBlockSize = 480; // 10 ms at 48 kHz
constexpr double fadeSampleRate = 48000.0;

class FadeInFadeOutTest : public testing::Test
{
protected:
    /** One block as the owner runs it: true when the switch was made. */
    bool block()
    {
        // beginBlock comes first because the switch has to be decided before the gains of this
        // block are worked out.
        const bool switched = fade.beginBlock();
        fade.advance (fadeBlockSize);
        signal.assign (fadeBlockSize, 1.0);
        fade.apply (signal.data(), fadeBlockSize);
        return switched;
    }

    TWKFadeInFadeOut<double> fade { fadeBlockSize, fadeSampleRate };
    std::vector<double> signal;
};

TEST_F (FadeInFadeOutTest, FirstBlockMakesThePendingSwitchAndOpensAtOnce)
{
    EXPECT_EQ (fade.state, fade.silent);
    EXPECT_TRUE (block());
    EXPECT_EQ (fade.state, fade.open);
    EXPECT_EQ (signal.front(), 1.0);
    EXPECT_FALSE (block());
}

TEST_F (FadeInFadeOutTest, SwitchFadesOutForATenthOfASecondThenFadesBackIn)
{
    block();
    fade.requestSwitch();

    int blocksToSilence = 0;
    // 0.1 s is 4800 samples, ten blocks of 480. The limit of 100 ends the loop if silence is not
    // reached.
    while (fade.state != fade.silent && blocksToSilence < 100)
    {
        EXPECT_FALSE (block());
        ++blocksToSilence;
    }
    EXPECT_EQ (blocksToSilence, 10) << "100 ms of 10 ms blocks";
    EXPECT_EQ (signal.back(), 0.0);

    EXPECT_TRUE (block()) << "the switch is made in the first block at silence";
    EXPECT_EQ (fade.state, fade.fadingIn);
    EXPECT_GT (signal.back(), 0.0);

    // Starts at 1 because the block that made the switch already belongs to the fade in.
    int blocksToOpen = 1;
    while (fade.state != fade.open && blocksToOpen < 100)
    {
        EXPECT_FALSE (block());
        ++blocksToOpen;
    }
    EXPECT_EQ (blocksToOpen, 10);
    EXPECT_EQ (signal.back(), 1.0);
}

TEST_F (FadeInFadeOutTest, ARequestDuringTheFadeOutDoesNotRestartIt)
{
    block();
    fade.requestSwitch();
    for (int b = 0; b < 5; ++b)
        block();
    const double halfway = signal.back();
    fade.requestSwitch();
    block();
    EXPECT_LT (signal.back(), halfway);

    // Forty blocks cover the rest of the fade out and the fade in, with room for a second switch
    // to show up if both requests were served.
    int switches = 0;
    for (int b = 0; b < 40; ++b)
        switches += block() ? 1 : 0;
    EXPECT_EQ (switches, 1);
    EXPECT_EQ (fade.state, fade.open);
}

TEST_F (FadeInFadeOutTest, ResetLeavesARunningFadeAndItsState)
{
    block();
    fade.requestSwitch();
    block();
    fade.reset();
    EXPECT_EQ (fade.state, fade.fadingOut);
    EXPECT_EQ (fade.switchStates.front(), fade.switchPending);
    block();
    EXPECT_GT (signal.back(), 0.0) << "still fading, not snapped to silence";
}
} // namespace
