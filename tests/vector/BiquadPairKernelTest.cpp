// The two-cascade biquad kernel against the class's own one-section calls:
// side by side, each array and each state must end bit for bit as its own
// call leaves it, whatever the class fuses.
#include "tests/support/KernelClassTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
class BiquadPairKernel : public KernelClassTest
{
};

/** Coefficients of one section: b0 b1 b2, a0 (never read: a NaN here would
    show if it were), a1 a2. */
using Section = std::vector<double>;

Section randomSection (std::mt19937& random)
{
    std::uniform_real_distribution<double> coefficient (-1.9, 1.9);
    return { coefficient (random), coefficient (random), coefficient (random), std::numeric_limits<double>::quiet_NaN(),
             coefficient (random) * 0.5, coefficient (random) * 0.25 };
}

/** Samples: noise with now and then a denormal, a signed zero, a huge value,
    an infinity or a NaN. */
std::vector<double> randomSignal (std::mt19937& random, unsigned n)
{
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    const double edges[] = { 0.0, -0.0, 1.0e-310, -3.0e-320, 1.0e300, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN() };
    std::vector<double> signal (n);
    for (double& sample : signal)
        sample = random() % 16 == 0 ? edges[random() % std::size (edges)] : noise (random);
    return signal;
}

/** Same bits sample by sample, except that any NaN matches any NaN: which of
    two NaN operands an addition passes on (and so the NaN's sign) is the
    compiler's choice once it commutes the operands, as clang does. */
bool sameArrayBits (const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (! (std::isnan (a[i]) && std::isnan (b[i])) && std::memcmp (&a[i], &b[i], sizeof (double)) != 0)
            return false;
    return true;
}
} // namespace

TEST_P (BiquadPairKernel, EachArrayEndsAsItsOwnOneSectionCallLeavesIt)
{
    std::mt19937 random (147);
    // Lengths 0, 1, odd tails and blocks; states from rest and from earlier
    // calls; sections stable, unstable and with edge values in the input.
    for (unsigned n : { 0u, 1u, 2u, 3u, 7u, 64u, 517u })
    {
        for (int trial = 0; trial < 8; ++trial)
        {
            SCOPED_TRACE ("n " + std::to_string (n) + ", trial " + std::to_string (trial));
            const Section sectionX = randomSection (random), sectionY = randomSection (random);
            std::vector<double> stateX { trial % 2 == 0 ? 0.0 : 0.25, trial % 2 == 0 ? 0.0 : -0.125 };
            std::vector<double> stateY { trial % 3 == 0 ? 0.0 : -0.5, trial % 3 == 0 ? 0.0 : 1.0e-310 };
            const std::vector<double> x = randomSignal (random, n), y = randomSignal (random, n);

            std::vector<double> expectedX = x, expectedY = y, expectedStateX = stateX, expectedStateY = stateY;
            kernel().vBiquadProcess (expectedX.data(), n, sectionX.data(), expectedStateX.data(), 1);
            kernel().vBiquadProcess (expectedY.data(), n, sectionY.data(), expectedStateY.data(), 1);

            std::vector<double> pairX = x, pairY = y;
            kernel().vBiquadProcess2 (pairX.data(), pairY.data(), n, sectionX.data(), stateX.data(), sectionY.data(),
                                      stateY.data());

            EXPECT_TRUE (sameArrayBits (pairX, expectedX)) << "x";
            EXPECT_TRUE (sameArrayBits (pairY, expectedY)) << "y";
            EXPECT_TRUE (sameArrayBits (stateX, expectedStateX)) << "state of x";
            EXPECT_TRUE (sameArrayBits (stateY, expectedStateY)) << "state of y";
        }
    }
}

LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES (BiquadPairKernel);
