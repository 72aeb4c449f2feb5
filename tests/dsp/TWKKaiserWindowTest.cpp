/*
 * Pins the Kaiser window generator to reference numbers and to its own Bessel series. The series
 * stops after a fixed number of terms, so for a large beta the expected shapes come from the
 * truncated sum and not from tables of I0. The later tests build on this and take the end value of
 * a window as the reciprocal of the series.
 */
#include "dsp/TWKKaiserWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The converged I0(60) is about 5.89e24, so 4.509e24 is some 23.5 % low; replacing the series with
// an exact Bessel function would fail here.
TEST (TWKKaiserWindow, TheSeriesFallsShortOfTheConvergedBesselFunctionForLargeArguments)
{
    EXPECT_NEAR (static_cast<double> (kaiserBesselSeries (60.0L)) / 4.509e24, 1.0, 1e-3);
    // A small argument converges well within 33 terms: I0(1) = 1.2660658777520082.
    EXPECT_NEAR (static_cast<double> (kaiserBesselSeries (1.0L)), 1.2660658777520082, 1e-15);
}

TEST (TWKKaiserWindow, HalfWindowFollowsTheTruncatedSeries)
{
    struct Case
    {
        double beta;
        unsigned index;
        double expected;
        double relativeTolerance; // half a unit of the last digit given
    };
    // A converged I0 would give 0.75206 and 0.31726 at indices 100 and 200.
    const Case cases[] = {
        { 60.0, 0, 1.0, 1e-15 },
        { 60.0, 100, 0.76333, 0.5e-5 / 0.76333 },
        { 60.0, 200, 0.33566, 0.5e-5 / 0.33566 },
        { 60.0, 1023, 2.218e-25, 0.5e-3 / 2.218 },
        { 7.5, 0, 1.0, 1e-15 },
        { 7.5, 1023, 3.729e-3, 0.5e-3 / 3.729 },
    };

    for (const auto& c : cases)
    {
        std::vector<double> window (1024);
        fillKaiserWindow (window.data(), 1024, true, c.beta);
        // The ratio is compared because the expected values run from 1 down to 2.218e-25, where an
        // absolute tolerance would accept zero.
        EXPECT_NEAR (window[c.index] / c.expected, 1.0, c.relativeTolerance) << "beta " << c.beta << ", index " << c.index;
    }
}

TEST (TWKKaiserWindow, HalfWindowDecaysFromOneToTheReciprocalOfTheSeries)
{
    std::vector<double> window (512);
    fillKaiserWindow (window.data(), 512, true, 30.0);
    EXPECT_EQ (window.front(), 1.0);
    EXPECT_NEAR (window.back() * static_cast<double> (kaiserBesselSeries (30.0L)), 1.0, 1e-12);
    for (unsigned k = 1; k < window.size(); ++k)
        ASSERT_LT (window[k], window[k - 1]) << "index " << k;
}

TEST (TWKKaiserWindow, FullWindowIsSymmetricWithItsPeakInTheMiddle)
{
    for (unsigned count : { 2u, 9u, 1024u, 1025u })
    {
        std::vector<double> window (count);
        fillKaiserWindow (window.data(), count, false, 30.0);
        const double endValue = 1.0 / static_cast<double> (kaiserBesselSeries (30.0L));

        EXPECT_NEAR (window.front() / endValue, 1.0, 1e-12) << "count " << count;
        EXPECT_NEAR (window.back() / endValue, 1.0, 1e-12) << "count " << count;
        for (unsigned k = 0; k < count / 2; ++k)
            ASSERT_NEAR (window[k], window[count - 1 - k], 1e-15) << "count " << count << ", index " << k;
        // An even count has two equal samples in the middle, so the strict rise must stop at the
        // first of them: for 1024 the last index tested is 511, which equals 512 by symmetry.
        for (unsigned k = 1; k <= (count - 1) / 2; ++k)
            ASSERT_GT (window[k], window[k - 1]) << "count " << count << ", index " << k;

        if (count % 2 == 1)
            EXPECT_EQ (window[count / 2], 1.0) << "count " << count;
        else
            EXPECT_LT (window[count / 2], 1.0) << "count " << count;
    }
}

// For one point the peak and the end fall together; the peak value 1.0 wins in both modes, not the
// reciprocal of the series.
TEST (TWKKaiserWindow, ASinglePointIsOne)
{
    double value = 0.0;
    fillKaiserWindow (&value, 1, false, 30.0);
    EXPECT_EQ (value, 1.0);
    fillKaiserWindow (&value, 1, true, 30.0);
    EXPECT_EQ (value, 1.0);
}
