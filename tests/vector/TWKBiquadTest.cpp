/*
 * Runs the biquad cascade through its block, sample and base-class paths and compares outputs and
 * leftover delays, bit for bit where rounding could differ. Coefficients go in as five doubles a
 * stage and are held as six values, the fourth being a unit a0, while each stage owns two delays.
 * The tests read and write these public arrays directly, so they pin the storage layout as well as
 * the filtering. A new cascade lets samples through unchanged until setCoefficients gives it a
 * stage count, and that count then decides which delays are kept, zeroed, reported or copied.
 */
#include "vector/TWKBiquad.h"

#include "tests/support/RandomSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using vTWK_biquad::Biquad;
using vTWK_biquad::Scalar;
using vTWK_biquad::Vectorized;

template <typename T>
std::vector<T> arrayValues (const TWKArray<T>& array)
{
    return std::vector<T> (array.begin(), array.end());
}

// A length of zero gives an empty vector, so the unit sample is written only when there is room
// for it.
template <typename T>
std::vector<T> impulse (unsigned n)
{
    std::vector<T> x (n, T (0));
    if (n > 0)
        x[0] = T (1);
    return x;
}

// Compares bytes rather than values, so +0 and -0 count as different and a NaN equals a NaN with
// the same bits. The empty check comes first because data() of an empty vector may be null, which
// memcmp must not be given.
template <typename T>
bool bitIdentical (const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp (a.data(), b.data(), a.size() * sizeof (T)) == 0);
}

// Three resonant stages: a response that rings for hundreds of samples, so a
// delay carried wrongly across calls would show.
const double ringingStages[15] = { 0.2, 0.1, -0.05, -1.6, 0.81, 1.0, -1.2, 0.5, -1.1, 0.6, 0.7, 0.0, -0.3, -0.4, 0.2 };

template <typename T>
class BiquadCascade : public testing::Test
{
};

using SampleTypes = testing::Types<float, double>;
TYPED_TEST_SUITE (BiquadCascade, SampleTypes);

TYPED_TEST (BiquadCascade, FreshCascadeHoldsIdentityStagesAndPassesBlocksUntilGivenStages)
{
    using T = TypeParam;
    Vectorized<T> cascade (4);
    // Four stages of six values, each an identity: b0 = 1 and a0 = 1 with the rest zero. The
    // delays take two values a stage, hence eight.
    EXPECT_EQ (arrayValues (cascade.coefficients), std::vector<T> ({ 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0 }));
    EXPECT_EQ (arrayValues (cascade.delays), std::vector<T> (8, T (0)));

    // Gains that would show if the inactive cascade filtered anything.
    const double doubling[5] = { 2, 0, 0, 0, 0 };
    // Writing into the array directly does not raise the stage count, so even a gain of 2 in the
    // first stage must leave the samples alone.
    cascade.coefficients[0] = T (2);
    std::vector<T> x = { T (0.5), T (-3), T (7) };
    cascade.process (x.data(), 3);
    T one = T (0.25);
    cascade.processSample (&one);
    EXPECT_EQ (x, std::vector<T> ({ T (0.5), T (-3), T (7) }));
    EXPECT_EQ (one, T (0.25));

    // The count is now 1, so the gain applies: 0.5, -3, 7 become 1, -6, 14.
    cascade.setCoefficients (1, doubling);
    cascade.process (x.data(), 3);
    EXPECT_EQ (x, std::vector<T> ({ T (1), T (-6), T (14) }));
}

TYPED_TEST (BiquadCascade, CoefficientsAreStoredWithUnitA0AndScaleInStageOrder)
{
    using T = TypeParam;
    Vectorized<T> cascade (3);
    // The gains 0.5 and 2 are powers of two and cancel without rounding, which lets the output be
    // compared for exact equality with the input.
    const double c[10] = { 0.5, 0, 0, 0, 0, 2, 0, 0, 0, 0 };
    cascade.setCoefficients (2, c);
    const auto stored = arrayValues (cascade.coefficients);
    // Only the first 12 of the 18 stored values are checked, the two stages given. An a0 of 1 is
    // inserted after the third value of each, so the second stage's gain, c[5], lands at index 6.
    EXPECT_EQ (std::vector<T> (stored.begin(), stored.begin() + 12), std::vector<T> ({ 0.5, 0, 0, 1, 0, 0, 2, 0, 0, 1, 0, 0 }));
    std::vector<T> x = { T (0.3), T (-1.7), T (5) };
    const auto expected = x;
    cascade.process (x.data(), 3);
    EXPECT_EQ (x, expected);
}

TYPED_TEST (BiquadCascade, OnePoleTurnsAnImpulseIntoHalvingSteps)
{
    using T = TypeParam;
    // The fourth input value is a1 and is subtracted, so y[n] = x[n] + 0.5 * y[n - 1]. An impulse
    // gives 1, 0.5, 0.25 and so on, all exact in both precisions.
    const double onePole[5] = { 1, 0, 0, -0.5, 0 };
    Vectorized<T> blocks (1);
    Scalar<T> samples (1);
    blocks.setCoefficients (1, onePole);
    samples.setCoefficients (1, onePole);
    auto x = impulse<T> (5);
    blocks.process (x.data(), 5);
    EXPECT_EQ (x, std::vector<T> ({ 1, 0.5, 0.25, 0.125, 0.0625 }));
    auto y = impulse<T> (5);
    for (auto& sample : y)
        samples.processSample (&sample);
    EXPECT_EQ (y, x);
}

TYPED_TEST (BiquadCascade, ImpulseSplitAcrossCallsMatchesOneCall)
{
    using T = TypeParam;
    const unsigned n = 300;
    Vectorized<T> reference (4);
    reference.setCoefficients (3, ringingStages);
    auto whole = impulse<T> (n);
    reference.process (whole.data(), n);

    // Each row adds up to 300. The zero lengths stand at the start, in the middle and at the end,
    // because an empty call must leave the delays as they are. The short odd lengths put call
    // boundaries where a loop over groups of samples has a remainder.
    const unsigned splits[][3] = { { 0, 0, 300 }, { 1, 1, 298 }, { 7, 64, 229 }, { 150, 0, 150 }, { 299, 1, 0 }, { 3, 5, 292 } };
    for (const auto& split : splits)
    {
        // A new cascade for each split starts from zero delays. One of its four stages stays
        // inactive.
        Vectorized<T> cascade (4);
        cascade.setCoefficients (3, ringingStages);
        auto parts = impulse<T> (n);
        T* x = parts.data();
        for (const unsigned length : split)
        {
            cascade.process (x, length);
            x += length;
        }
        EXPECT_TRUE (bitIdentical (whole, parts)) << "split " << split[0] << "+" << split[1] << "+" << split[2];
        // Equal output alone could hide a wrong final delay that would only be heard in the next
        // block, so the end states are compared too.
        EXPECT_TRUE (bitIdentical (arrayValues (reference.delays), arrayValues (cascade.delays)));
    }
}

TYPED_TEST (BiquadCascade, BlockAndSampleProcessingAgreeBitForBit)
{
    using T = TypeParam;
    // An odd length leaves one sample over for a loop that takes 2, 4 or 8 at a time.
    const auto input = roundedUniformNoise<T> (257, 3);

    Vectorized<T> blocks (3);
    Scalar<T> samples (3);
    Biquad<T> base (3);
    // Coefficients and delays are reached through the base class, so all three cascades get the
    // same set-up from one loop.
    for (Biquad<T>* cascade : { static_cast<Biquad<T>*> (&blocks), static_cast<Biquad<T>*> (&samples), &base })
    {
        cascade->setCoefficients (3, ringingStages);
        // The start delays 0.1 to 0.6 are not exact in binary, so a different order of operations
        // is likely to show in the last bits.
        for (unsigned i = 0; i < 6; ++i)
            cascade->delays[i] = static_cast<T> (0.1 * (i + 1));
    }
    auto viaBlocks = input, viaSamples = input, viaBase = input;
    blocks.process (viaBlocks.data(), 257);
    for (auto& v : viaSamples)
        samples.processSample (&v);
    for (auto& v : viaBase)
        base.processSample (&v);
    EXPECT_TRUE (bitIdentical (viaBlocks, viaSamples));
    EXPECT_TRUE (bitIdentical (viaBlocks, viaBase));
    EXPECT_TRUE (bitIdentical (arrayValues (blocks.delays), arrayValues (samples.delays)));
}

TYPED_TEST (BiquadCascade, ChangingTheStageCountZeroesOnlyTheDelaysAtAndAboveIt)
{
    using T = TypeParam;
    const double c[40] = {};
    Vectorized<T> cascade (8);
    auto fillDelays = [&] {
        // Delay i holds i + 1, so stage k holds 2k + 1 and 2k + 2. A kept value therefore tells
        // which stage it came from: stage 1 has 3 and 4, stage 7 has 15 and 16.
        for (unsigned i = 0; i < 16; ++i)
            cascade.delays[i] = static_cast<T> (i + 1);
    };
    auto delaysOfStage = [&] (unsigned k) { return std::vector<T> ({ cascade.delays[2 * k], cascade.delays[2 * k + 1] }); };

    cascade.setCoefficients (4, c);
    fillDelays();
    // Going from 4 stages to 2 keeps stages 0 and 1 and clears 2 to 7, including stages that were
    // already inactive.
    cascade.setCoefficients (2, c);
    EXPECT_EQ (delaysOfStage (1), std::vector<T> ({ 3, 4 }));
    for (unsigned k = 2; k < 8; ++k)
        EXPECT_EQ (delaysOfStage (k), std::vector<T> ({ 0, 0 })) << "stage " << k;

    fillDelays();
    // When the count grows, the new count is still the limit. Stages 2 and 3 become active with
    // whatever their delays held, here 5 to 8, and are not cleared on entry.
    cascade.setCoefficients (4, c);
    EXPECT_EQ (delaysOfStage (2), std::vector<T> ({ 5, 6 }));
    EXPECT_EQ (delaysOfStage (3), std::vector<T> ({ 7, 8 }));
    for (unsigned k = 4; k < 8; ++k)
        EXPECT_EQ (delaysOfStage (k), std::vector<T> ({ 0, 0 })) << "stage " << k;

    fillDelays();
    cascade.setCoefficients (4, c);
    EXPECT_EQ (delaysOfStage (7), std::vector<T> ({ 15, 16 })) << "the same count touches no delay";

    cascade.setCoefficients (0, c);
    EXPECT_EQ (arrayValues (cascade.delays), std::vector<T> (16, T (0)));
    // The coefficients are all zero, so a stage that still ran would turn these samples to
    // silence. Getting 1 and 2 back shows that a count of zero bypasses the filter.
    std::vector<T> x = { 1, 2 };
    cascade.process (x.data(), 2);
    EXPECT_EQ (x, std::vector<T> ({ 1, 2 }));
}

TYPED_TEST (BiquadCascade, StageCountAboveTheCapacityIsTakenAsTheCapacity)
{
    using T = TypeParam;
    double c[15];
    for (unsigned i = 0; i < 15; ++i)
        c[i] = 0.125 * i;
    Vectorized<T> cascade (2);
    // Three stages are offered to a capacity of two. The third must be dropped, since the storage
    // has only 2 * 6 values.
    cascade.setCoefficients (3, c);
    EXPECT_EQ (cascade.numStages, 2u);
    EXPECT_EQ (cascade.coefficients.size(), 12u);
    // The second stage starts at index 6 and takes its b0 from c[5] = 5 * 0.125 = 0.625.
    EXPECT_EQ (cascade.coefficients[6], T (0.625));
}

TYPED_TEST (BiquadCascade, DelaysReportTheActiveStagesOrZerosForAllStages)
{
    using T = TypeParam;
    const double c[15] = {};
    Vectorized<T> cascade (5);
    for (unsigned i = 0; i < 10; ++i)
        cascade.delays[i] = static_cast<T> (i + 1);
    // One slot more than the ten delays the cascade can report. The -1 shows how far getDelays
    // wrote.
    std::vector<T> out (11, T (-1));
    // With no active stage the report is ten zeros, although the delay array itself holds 1 to 10.
    cascade.getDelays (out.data());
    EXPECT_EQ (out, std::vector<T> ({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1 }));

    // The count goes from 0 to 3, so delays 0 to 5 keep 1 to 6 and the rest are cleared. The
    // report then covers only those six and leaves the other slots of the output untouched.
    cascade.setCoefficients (3, c);
    std::fill (out.begin(), out.end(), T (-1));
    cascade.getDelays (out.data());
    EXPECT_EQ (out, std::vector<T> ({ 1, 2, 3, 4, 5, 6, -1, -1, -1, -1, -1 }));
    EXPECT_EQ (cascade.getMaxDelayLength(), 10u);
    EXPECT_EQ (cascade.getDelayLength(), 6u);

    // Clearing empties the delays but keeps the stage count, so the cascade goes on filtering with
    // its coefficients.
    cascade.clear();
    EXPECT_EQ (arrayValues (cascade.delays), std::vector<T> (10, T (0)));
    EXPECT_EQ (cascade.numStages, 3u);
}

TYPED_TEST (BiquadCascade, AssignmentTakesCapacityCountCoefficientsAndDelays)
{
    using T = TypeParam;
    const double c[10] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    Vectorized<T> source (2), target (6);
    source.setCoefficients (2, c);
    for (unsigned i = 0; i < 4; ++i)
        source.delays[i] = static_cast<T> (i + 1);

    // The target shrinks from a capacity of 6 to the source's 2. Its arrays must change size along
    // with the counts.
    target = source;
    EXPECT_EQ (target.maxStages, 2u);
    EXPECT_EQ (target.numStages, 2u);
    EXPECT_EQ (arrayValues (target.coefficients), arrayValues (source.coefficients));
    EXPECT_EQ (arrayValues (target.delays), std::vector<T> ({ 1, 2, 3, 4 }));

    // Equal capacities: delays the source does not report keep their values.
    Vectorized<T> narrow (2);
    narrow.setCoefficients (1, c);
    narrow.delays[0] = T (9);
    // One active stage reports two delays, 9 and 0, which replace the first two of the target. Its
    // 3 and 4 stay from the assignment before.
    target = narrow;
    EXPECT_EQ (arrayValues (target.delays), std::vector<T> ({ 9, 0, 3, 4 }));

    Vectorized<T> copy (source);
    // Changing the source after the copy shows that the copy owns its own delay array.
    source.delays[0] = T (-5);
    EXPECT_EQ (copy.numStages, 2u);
    EXPECT_EQ (arrayValues (copy.delays), std::vector<T> ({ 1, 2, 3, 4 }));
}

// A cascade with a larger capacity and more active stages must not write past
// the delay array of a smaller one (run under AddressSanitizer to see it).
TYPED_TEST (BiquadCascade, CopyingDelaysFromALargerCascadeStaysWithinTheCapacity)
{
    using T = TypeParam;
    const double c[30] = {};
    Vectorized<T> large (6), small (2);
    large.setCoefficients (6, c);
    for (unsigned i = 0; i < 12; ++i)
        large.delays[i] = static_cast<T> (i + 1);
    small.setCoefficients (1, c);
    // This delay belongs to a stage that is inactive in the small cascade. The copy must still
    // overwrite it, because the limit is the capacity and not the active count.
    small.delays[3] = T (42);

    // The source reports 12 delays and only the first four fit, so 42 gives way to 4.
    small.copyDelays (large);
    EXPECT_EQ (arrayValues (small.delays), std::vector<T> ({ 1, 2, 3, 4 }));

    Vectorized<T> idle (6); // no active stage: reports 12 zeros
    small.delays[1] = T (7);
    small.copyDelays (idle);
    EXPECT_EQ (arrayValues (small.delays), std::vector<T> (4, T (0)));

    // From a smaller cascade: its delays, and zeros above them.
    Vectorized<T> wide (6);
    wide.setCoefficients (3, c);
    for (unsigned i = 0; i < 12; ++i)
        wide.delays[i] = T (5);
    small.delays[0] = T (8);
    // The count rises from 1 to 2, so only delays from stage 2 up would be cleared and the 8 in
    // stage 0 survives. The small cascade then holds 8, 0, 8, 0.
    small.setCoefficients (2, c);
    small.delays[2] = T (8);
    wide.copyDelays (small);
    EXPECT_EQ (arrayValues (wide.delays), std::vector<T> ({ 8, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
}

TEST (BiquadCascadeFloat, StoresTheNearestFloatToEachCoefficient)
{
    Vectorized<float> cascade (1);
    const double c[5] = { 0.1, 0.2, 0.3, 0.4, 0.5 };
    cascade.setCoefficients (1, c);
    // The inputs are doubles such as 0.1, which no float holds exactly. Each stored value must
    // equal the float literal, with the unit a0 in between.
    EXPECT_EQ (arrayValues (cascade.coefficients), std::vector<float> ({ 0.1f, 0.2f, 0.3f, 1.0f, 0.4f, 0.5f }));
}

TEST (BiquadCascadeEmpty, DefaultCascadeHasNoStagesAndProcessesNothing)
{
    // With no capacity there is no storage to touch, so processing and clearing have to cope with
    // empty arrays.
    Vectorized<double> cascade;
    EXPECT_EQ (cascade.getMaxDelayLength(), 0u);
    EXPECT_TRUE (cascade.coefficients.empty());
    double x = 3;
    cascade.process (&x, 1);
    cascade.processSample (&x);
    cascade.clear();
    EXPECT_EQ (x, 3);
}
} // namespace
