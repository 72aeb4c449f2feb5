/*
 * Checks a value that glides to its target along a cubic ramp and is rendered in blocks, in both
 * float and double. snapTo sets a starting point, setTarget works out the ramp, process renders a
 * block, and getBuffer, getOutput and isMoving report the result. Expected ramp lengths come from
 * a separate formula in this code, down to the effect of float rounding. Further tests cover
 * redirected ramps, limits, transforms, combination with a second value, a crossfade driven by the
 * value, and targets that are not finite.
 */
#include "dsp/TWKEasingFloat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
constexpr double kSampleRate = 48000.0;

TWKAudioConfig configWithBlock (std::int32_t blockSize)
{
    return TWKAudioConfig { blockSize, kSampleRate, nullptr, 0 };
}

/** The ramp length of a target change from rest, by the law the class
    implements: the minimum length in T arithmetic, the slope-limited length
    in double with the slope as stored in T. */
template <typename T>
std::uint32_t rampLengthByFormula (T fullScale, T maxSlope, T timeScale, T from, T to)
{
    // In T arithmetic 12 / 0.005f rounds to exactly 2400, so a quarter of it is 600. The same
    // quotient in double lies slightly above 2400, and ceil would make 601 of it.
    const T minimumLength = std::ceil (fullScale / maxSlope * timeScale);
    const double change = static_cast<double> (to) - static_cast<double> (from);
    const double slope = static_cast<double> (maxSlope);
    // Clamping the change to plus or minus the slope gives the divisor the sign of the change, so
    // the length is positive both ways: -24 / -0.005 = 4800. A change smaller than the slope is
    // divided by itself and gives 1. from and to must differ, since 0 / 0 has no usable length.
    const double slopeLength = std::ceil (change / std::max (-slope, std::min (change, slope)));
    return std::max (static_cast<std::uint32_t> (minimumLength), static_cast<std::uint32_t> (slopeLength));
}

// Both vectors are in time order: samples holds blockSize entries for each entry of
// movingAfterBlock.
template <typename T>
struct Rendering
{
    std::vector<T> samples;
    std::vector<bool> movingAfterBlock;
};

/** Processes numBlocks blocks of blockSize and keeps every sample and the
    isMoving answer after each block. */
template <typename T>
Rendering<T> render (TWKEasingFloat<T>& value, std::uint32_t numBlocks, std::uint32_t blockSize)
{
    Rendering<T> result;
    for (std::uint32_t block = 0; block < numBlocks; ++block)
    {
        value.process (blockSize);
        // Copied at once, because the next process renders into the value's buffer again.
        result.samples.insert (result.samples.end(), value.getBuffer(), value.getBuffer() + blockSize);
        result.movingAfterBlock.push_back (value.isMoving());
    }
    return result;
}

struct RampCase
{
    const char* name;
    double fullScale;
    double slopePerSecond; // maxSlope = slopePerSecond / sampleRate
    double timeScale;
    double from;
    double to;
    std::uint32_t roundLength; // the nominal figure: the formula may add one sample
};

// The slope decides the length in the 4800, 7200 and 2400 cases. The -1 dB case needs only about
// 200 samples by slope, so the minimum of 12 / 0.005 * 0.25 = 600 wins. With timeScale 0 the
// minimum is 0 and a single sample is left.
const RampCase kRampCases[] = {
    { "defaults: a change of 1 over 100 ms", 1.0, 10.0, 1.0, 0.0, 1.0, 4800 },
    { "host gain 0 to -24 dB over 100 ms", 12.0, 240.0, 0.25, 0.0, -24.0, 4800 },
    { "host gain 0 to -1 dB at the 12.5 ms minimum", 12.0, 240.0, 0.25, 0.0, -1.0, 600 },
    { "biquad crossfade 0 to 1 over 150 ms", 1.0, 6.666666666666667, 0.25, 0.0, 1.0, 7200 },
    { "50 ms crossfade position 0 to 1", 1.0, 20.0, 0.25, 0.0, 1.0, 2400 },
    { "a change within one sample's slope with timeScale 0", 1.0, 10.0, 0.0, 0.0, 0.0001, 1 },
};
} // namespace

template <typename T>
class TWKEasingFloatTyped : public ::testing::Test
{
};

using SampleTypes = ::testing::Types<float, double>;
// Each TYPED_TEST on this suite runs once per listed type, which matters because the rounding of
// slopes and lengths differs between them.
TYPED_TEST_SUITE (TWKEasingFloatTyped, SampleTypes);

TYPED_TEST (TWKEasingFloatTyped, RampsLastTheirFormulaLengthToTheSampleAndStopMovingOneBlockLater)
{
    using T = TypeParam;

    // Blocks of one sample pin the end of the ramp to the sample through
    // isMoving; longer ones check that a ramp ending inside a block holds.
    for (const std::uint32_t blockSize : { 1u, 64u, 100u })
    {
        for (const auto& rampCase : kRampCases)
        {
            SCOPED_TRACE (::testing::Message() << rampCase.name << ", blocks of " << blockSize);

            TWKEasingFloat<T> value (configWithBlock (static_cast<std::int32_t> (blockSize)));
            // fullScale and maxSlope must be set before setTarget, which fixes the ramp's length
            // from them.
            value.fullScale = static_cast<T> (rampCase.fullScale);
            value.maxSlope = static_cast<T> (rampCase.slopePerSecond / kSampleRate);
            value.snapTo (static_cast<T> (rampCase.from));

            const T to = static_cast<T> (rampCase.to);
            const std::uint32_t length = rampLengthByFormula (value.fullScale, value.maxSlope, static_cast<T> (rampCase.timeScale), static_cast<T> (rampCase.from), to);
            // The two checks together allow a difference of one sample in either direction.
            // Subtracting the smaller number each time keeps the unsigned arithmetic from
            // wrapping.
            EXPECT_LE (length - std::min (length, rampCase.roundLength), 1u) << "formula " << length;
            EXPECT_LE (rampCase.roundLength - std::min (length, rampCase.roundLength), 1u) << "formula " << length;

            value.setTarget (to, static_cast<T> (rampCase.timeScale));
            ASSERT_TRUE (value.isMoving());
            EXPECT_EQ (value.rampLength, length);

            // For 4800 samples in blocks of 100 the target is reached in block 47. Rendering
            // lastBlock + 2 = 49 blocks adds one block after the end, in which the value must have
            // stopped moving.
            const std::uint32_t lastBlock = (length - 1) / blockSize;
            const auto rendering = render (value, lastBlock + 2, blockSize);
            const auto& samples = rendering.samples;

            // Exact equality: the ramp has to land on the target itself, not on a rounded result
            // of the cubic.
            EXPECT_EQ (samples[length - 1], to);
            EXPECT_TRUE (std::all_of (samples.begin() + length, samples.end(), [to] (T s) { return s == to; }));

            const bool rising = to > static_cast<T> (rampCase.from);
            // The ramp may stand still between neighbouring samples, which rounding can cause, but
            // must never step backwards.
            for (std::uint32_t i = 1; i < length; ++i)
                ASSERT_TRUE (rising ? samples[i] >= samples[i - 1] : samples[i] <= samples[i - 1]) << "at sample " << i;

            // isMoving describes the block just rendered. Its samples still differ, so a caller
            // must go on reading the buffer per sample and not treat it as constant.
            EXPECT_TRUE (rendering.movingAfterBlock[lastBlock]) << "still moving right after the block that reached the target";
            EXPECT_FALSE (rendering.movingAfterBlock[lastBlock + 1]);
            EXPECT_EQ (value.getOutput(), to);
        }
    }
}

TEST (TWKEasingFloat, SinglePrecisionSlopeMakesTheTwentyFourDecibelGainRampOneSampleLonger)
{
    TWKEasingFloat<float> gain (configWithBlock (4096));
    gain.fullScale = 12.0f;
    // As a float, 0.005 is stored slightly too small, so 24 / 0.005f lies just above 4800 and ceil
    // gives 4801.
    gain.maxSlope = static_cast<float> (240.0 / kSampleRate);
    gain.snapTo (0.0f);

    gain.setTarget (-24.0f, 0.25f);

    EXPECT_EQ (gain.rampLength, 4801u);
    // Here the minimum length decides, and the same float error disappears in the rounding of 12 /
    // 0.005f, leaving exactly 600.
    EXPECT_EQ (rampLengthByFormula (12.0f, gain.maxSlope, 0.25f, 0.0f, -1.0f), 600u);
}

TYPED_TEST (TWKEasingFloatTyped, TargetEqualToCurrentDoesNothingWhileIdleAndStopsARampAtOnce)
{
    using T = TypeParam;
    TWKEasingFloat<T> value (configWithBlock (32));
    value.snapTo (T (2));

    value.setTarget (T (2), T (1));
    EXPECT_FALSE (value.isMoving());

    value.setTarget (T (3), T (1));
    value.process (32);
    // Read in the middle of a ramp that lasts 4800 samples by default. The assertion after it
    // makes sure that the value has left 2; otherwise the stop would be tested on a value at rest.
    const T held = value.current;
    ASSERT_GT (held, T (2));

    // Aiming at the present value ends the ramp without running out its remaining slope, so the
    // following block is constant.
    value.setTarget (held, T (1));
    EXPECT_FALSE (value.isMoving());
    value.process (32);
    for (std::uint32_t i = 0; i < 32; ++i)
        EXPECT_EQ (value.getBuffer()[i], held);
}

TYPED_TEST (TWKEasingFloatTyped, ResetMakesOnlyTheNextTargetBeforeAProcessSnap)
{
    using T = TypeParam;
    TWKEasingFloat<T> value (configWithBlock (16));
    value.snapTo (T (0));
    value.process (16); // clears the snap armed at construction... by nobody: no reset yet

    value.reset();
    value.setTarget (T (5), T (1));
    EXPECT_FALSE (value.isMoving());
    // The snap takes effect inside setTarget, so the output is already right before any block is
    // processed.
    EXPECT_EQ (value.getOutput(), T (5));
    value.process (16);
    for (std::uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ (value.getBuffer()[i], T (5));

    // This time a process comes between reset and setTarget. It uses up the armed snap, and the
    // change from 5 to 6 ramps normally.
    value.reset();
    value.process (16);
    value.setTarget (T (6), T (1));
    EXPECT_TRUE (value.isMoving()) << "a process after the reset clears its effect";
}

TYPED_TEST (TWKEasingFloatTyped, RedirectedRampsNeverSwingPastTheTargetTheyLeft)
{
    using T = TypeParam;

    struct Redirect
    {
        const char* name;
        T from, firstTarget, secondTarget;
        bool guardIsFloor;
    };
    // Late in a ramp the remaining distance is small but the slope is not: a
    // cubic started with that slope would cross the old target.
    const Redirect redirects[] = {
        { "falling ramp sent back up", T (1), T (0), T (0.1), true },
        { "rising ramp sent back a little", T (0), T (1), T (0.98), false },
    };

    for (const auto& redirect : redirects)
    {
        SCOPED_TRACE (redirect.name);
        TWKEasingFloat<T> value (configWithBlock (100));
        value.snapTo (redirect.from);
        value.setTarget (redirect.firstTarget, T (1)); // 4800 samples
        // 4800 * 9 / 10 = 4320, which the loop rounds up to 44 blocks or 4400 samples, leaving
        // about 400 of the ramp when it is redirected.
        const std::uint32_t nineTenths = value.rampLength * 9 / 10;
        for (std::uint32_t done = 0; done < nineTenths; done += 100)
            value.process (100);

        value.setTarget (redirect.secondTarget, T (1));
        // 60 blocks are 6000 samples, longer than the new ramp of about 4800, so the last sample
        // shows the settled value.
        const auto rendering = render (value, 60, 100);

        const T oldTarget = redirect.firstTarget;
        if (redirect.guardIsFloor)
        {
            // The inequality alone would also hold for a ramp that never came near the old target.
            // The equality after it proves that the samples were held exactly there, so the case
            // really exercises the guard.
            EXPECT_GE (*std::min_element (rendering.samples.begin(), rendering.samples.end()), oldTarget);
            EXPECT_EQ (*std::min_element (rendering.samples.begin(), rendering.samples.end()), oldTarget) << "the guard had to act";
        }
        else
        {
            EXPECT_LE (*std::max_element (rendering.samples.begin(), rendering.samples.end()), oldTarget);
            EXPECT_EQ (*std::max_element (rendering.samples.begin(), rendering.samples.end()), oldTarget) << "the guard had to act";
        }
        EXPECT_EQ (rendering.samples.back(), redirect.secondTarget);
    }
}

TYPED_TEST (TWKEasingFloatTyped, LimitsClampEveryRenderedSampleAndTheSettledValue)
{
    using T = TypeParam;
    TWKEasingFloat<T> value (configWithBlock (100));
    value.snapTo (T (0));
    value.setTarget (T (1), T (1));
    // 24 blocks of 100 are 2400 of the 4800 samples.
    for (int block = 0; block < 24; ++block) // half way: slope at its largest
        value.process (100);

    // An overshooting redirect: the cubic starts steeply upwards towards 0.6.
    value.setLimits (T (0), T (0.7));
    value.setTarget (T (0.6), T (1));
    const auto towardsInside = render (value, 60, 100);
    // The maximum equals the limit, so the curve did overshoot and was cut at 0.7, while the
    // target of 0.6 inside the limits is still reached exactly.
    EXPECT_EQ (*std::max_element (towardsInside.samples.begin(), towardsInside.samples.end()), T (0.7));
    EXPECT_EQ (towardsInside.samples.back(), T (0.6));

    value.setTarget (T (2), T (1));
    const auto towardsOutside = render (value, 60, 100);
    EXPECT_EQ (*std::max_element (towardsOutside.samples.begin(), towardsOutside.samples.end()), T (0.7));
    // The limit also applies to the stored value, not just to the rendered samples, so a later
    // ramp starts from 0.7.
    EXPECT_EQ (value.current, T (0.7));
}

TYPED_TEST (TWKEasingFloatTyped, TransformsApplyToTheBufferAndTheOutputAlike)
{
    using T = TypeParam;

    struct TransformCase
    {
        int code;
        T raw;
        double expected;
        double tolerance; // relative
    };
    const double precision = std::is_same<T, float>::value ? 2e-6 : 1e-12;
    const TransformCase cases[] = {
        { 0, T (-6.0206), 0.5, 2e-6 }, // -6.0206 dB is 0.5 only to float precision
        { 1, T (1), 2.718281828459045, precision },
        { 2, T (3), 8.0, precision },
        { 3, T (-2.5), 2.5, precision },
        { 4, T (-3), 9.0, precision },
        { 5, T (16), 4.0, precision },
        { 6, T (27), 3.0, precision },
        { 7, T (16), 2.0, precision },
        { 8, T (0.25), 0.75, precision },
        { 9, T (1), 0.0, precision },
        { 42, T (1.5), 1.5, 0.0 }, // unknown codes are skipped
    };

    for (const auto& transformCase : cases)
    {
        SCOPED_TRACE (::testing::Message() << "code " << transformCase.code);
        TWKEasingFloat<T> value (configWithBlock (8));
        value.addTransform (transformCase.code);
        // With an infinite slope the minimum length is 0 and the slope length is the change
        // divided by itself, so the ramp takes one sample and the rest of the block holds the
        // target.
        value.maxSlope = std::numeric_limits<T>::infinity();

        value.setTarget (transformCase.raw, T (1));
        value.process (8);
        // max (1, expected) keeps the tolerance usable where the expected value is 0, since a
        // purely relative one would then demand exact equality. For an expected 9 in float it
        // allows 1.8e-5.
        EXPECT_NEAR (value.getOutput(), transformCase.expected, transformCase.tolerance * std::max (1.0, transformCase.expected));
        EXPECT_NEAR (value.getBuffer()[7], transformCase.expected, transformCase.tolerance * std::max (1.0, transformCase.expected));

        // The same transform on a moving buffer: the ramp's last sample is the raw target.
        value.maxSlope = T (1);
        value.snapTo (transformCase.raw + T (0.5));
        // A change of 0.5 is within the slope of 1 and timeScale 0 sets no minimum, so the ramp is
        // one sample long. The block still counts as moving, which sends the transform over the
        // buffer sample by sample.
        value.setTarget (transformCase.raw, T (0));
        value.process (8);
        EXPECT_NEAR (value.getBuffer()[7], transformCase.expected, transformCase.tolerance * std::max (1.0, transformCase.expected));
        EXPECT_EQ (value.getOutput(), value.getBuffer()[7]);
    }
}

TYPED_TEST (TWKEasingFloatTyped, AMovingPartnerMakesTheCombinationMovePerSample)
{
    using T = TypeParam;
    // Declared before the value that keeps a pointer to it, so it is destroyed after that value.
    TWKEasingFloat<T> partner (configWithBlock (16));
    TWKEasingFloat<T> value (configWithBlock (16));
    value.addCombine (TWKEasingFloat<T>::multiplyByPartner, &partner);
    value.snapTo (T (3));
    partner.snapTo (T (1));
    partner.maxSlope = T (0.25);
    partner.setTarget (T (2), T (0)); // 4 samples of ramp

    // The partner has to be processed first, because the value multiplies by the partner's buffer
    // for the same block.
    partner.process (16);
    value.process (16);

    // The value itself rests at 3; it counts as moving only because its partner does.
    EXPECT_TRUE (value.isMoving());
    for (std::uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ (value.getBuffer()[i], T (3) * partner.getBuffer()[i]) << "at sample " << i;
    // The partner reaches 2 on its fourth sample and holds it, so the last product is 3 * 2.
    EXPECT_EQ (value.getOutput(), T (6));
}

TEST (TWKEasingFloat, DipCrossfadeFadesBOutThenAIn)
{
    constexpr std::uint32_t n = 8;
    std::vector<double> scratch (n), a (n), b (n), dst (n);

    TWKEasingFloat<double> position (configWithBlock (n));
    for (const double x : { 0.0, 0.25, 0.5, 0.75, 1.0 })
    {
        SCOPED_TRACE (::testing::Message() << "x = " << x);
        // A snapped position is at rest, so this loop covers the constant case and the part after
        // it the moving one.
        position.snapTo (x);
        position.process (n);
        // Both inputs are filled again for each x, so no case depends on what the previous call
        // left in them.
        std::fill (a.begin(), a.end(), 2.0);
        std::fill (b.begin(), b.end(), 4.0);

        position.dipCrossfade (scratch.data(), a.data(), b.data(), dst.data(), n);

        // With a = 2 and b = 4 the five positions give 4, 2, 0, 1 and 2: b is gone at the middle
        // before a begins to rise.
        const double expected = 4.0 * std::max (1.0 - 2.0 * x, 0.0) + 2.0 * std::max (2.0 * x - 1.0, 0.0);
        for (const double sample : dst)
            EXPECT_DOUBLE_EQ (sample, expected);
    }

    // Moving: the law per sample with x from the position's buffer.
    position.snapTo (0.0);
    // A slope of 1/8 with timeScale 0 makes the ramp exactly one block of 8 long. It ends on the
    // last sample and the position still counts as moving, as the assertion requires.
    position.maxSlope = 1.0 / n;
    position.setTarget (1.0, 0.0);
    position.process (n);
    ASSERT_TRUE (position.isMoving());
    std::fill (a.begin(), a.end(), 2.0);
    std::fill (b.begin(), b.end(), 4.0);
    position.dipCrossfade (scratch.data(), a.data(), b.data(), dst.data(), n);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const double x = position.getBuffer()[i];
        EXPECT_NEAR (dst[i], 4.0 * std::max (1.0 - 2.0 * x, 0.0) + 2.0 * std::max (2.0 * x - 1.0, 0.0), 1e-12) << "at sample " << i;
    }
}

TYPED_TEST (TWKEasingFloatTyped, NonFiniteTargetsAreIgnoredEvenRightAfterAReset)
{
    using T = TypeParam;
    TWKEasingFloat<T> value (configWithBlock (64));
    value.snapTo (T (2));
    value.setTarget (T (3), T (1));
    value.process (64);
    const T current = value.current;

    // Each value is tried twice, on a plain running ramp and with the snap armed. In the second
    // case it would otherwise be copied straight into the current value, and NaN or infinity would
    // then stay in everything computed from it.
    for (T hostile : { std::numeric_limits<T>::quiet_NaN(), std::numeric_limits<T>::infinity(),
                       -std::numeric_limits<T>::infinity() })
    {
        value.setTarget (hostile, T (1));
        EXPECT_EQ (value.target, T (3));
        value.reset();
        value.setTarget (hostile, T (1));
        EXPECT_EQ (value.target, T (3));
        EXPECT_EQ (value.current, current);
        EXPECT_TRUE (value.isMoving()) << "the running ramp goes on";
    }
    // 100 blocks of 64 are 6400 samples, more than the 4800 of the ramp, so it must have arrived
    // at the last finite target.
    const auto rendering = render (value, 100, 64);
    EXPECT_EQ (rendering.samples.back(), T (3));
}
