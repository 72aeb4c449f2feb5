/*
 * Compares array math functions with the C library, element by element, for float and double. A
 * table row holds a call and a scalar reference; the main test computes the references first, then
 * runs the call with its output apart from the inputs or on top of one. Its buffers have a spare
 * element behind the count, so that a write just past the end shows. Separate tests cover vvsincos
 * with its two outputs, the rounding of halves, and argument order.
 */
#include "platform/accelerate/vForce.h"
#include "StridedArrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
template <typename T>
class VForce : public ::testing::Test
{
};

using FloatTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE (VForce, FloatTypes);

/** Picks the float function (suffix f) or the double one by T. */
#define VFORCE_TWIN(T, function) \
    [] (auto... args) { if constexpr (std::is_same_v<T, float>) function##f (args...); else function (args...); }

template <typename T>
struct ForceCase
{
    const char* name;
    // Output, first input, second input (ignored by one-input functions), count.
    std::function<void (T* out, const T* x, const T* y, const int* n)> run;
    std::function<T (T x, T y)> reference;
    // Adds a third placement, in which the output lies over y.
    bool twoInputs;
};

template <typename T>
std::vector<ForceCase<T>> forceCases()
{
    using std::atan, std::atan2, std::copysign, std::cos, std::exp, std::floor, std::log, std::pow, std::sin, std::sqrt;
    // Gives a one-argument function the two-argument shape that reference wants; the second
    // argument is dropped.
    auto one = [] (auto function) { return [function] (T x, T) { return static_cast<T> (function (x)); }; };

    // In the vvpow row x is the base and y the exponent, so run passes y first while the reference
    // stays pow (x, y).
    return {
        { "vvexp", [] (T* out, const T* x, const T*, const int* n) { VFORCE_TWIN (T, vvexp) (out, x, n); }, one ([] (T v) { return exp (v); }), false },
        { "vvlog", [] (T* out, const T* x, const T*, const int* n) { VFORCE_TWIN (T, vvlog) (out, x, n); }, one ([] (T v) { return log (v); }), false },
        { "vvsqrt", [] (T* out, const T* x, const T*, const int* n) { VFORCE_TWIN (T, vvsqrt) (out, x, n); }, one ([] (T v) { return sqrt (v); }), false },
        { "vvrsqrt", [] (T* out, const T* x, const T*, const int* n) { VFORCE_TWIN (T, vvrsqrt) (out, x, n); }, one ([] (T v) { return T (1) / sqrt (v); }), false },
        { "vvsin", [] (T* out, const T* x, const T*, const int* n) { VFORCE_TWIN (T, vvsin) (out, x, n); }, one ([] (T v) { return sin (v); }), false },
        { "vvcos", [] (T* out, const T* x, const T*, const int* n) { VFORCE_TWIN (T, vvcos) (out, x, n); }, one ([] (T v) { return cos (v); }), false },
        { "vvatan", [] (T* out, const T* x, const T*, const int* n) { VFORCE_TWIN (T, vvatan) (out, x, n); }, one ([] (T v) { return atan (v); }), false },
        { "vvfloor", [] (T* out, const T* x, const T*, const int* n) { VFORCE_TWIN (T, vvfloor) (out, x, n); }, one ([] (T v) { return floor (v); }), false },
        // Halves to even: nearbyint does that in the default rounding mode.
        { "vvnint", [] (T* out, const T* x, const T*, const int* n) { VFORCE_TWIN (T, vvnint) (out, x, n); }, one ([] (T v) { return std::nearbyint (v); }), false },
        // Exponents come before bases.
        { "vvpow", [] (T* out, const T* x, const T* y, const int* n) { VFORCE_TWIN (T, vvpow) (out, y, x, n); }, [] (T x, T y) { return pow (x, y); }, true },
        { "vvatan2", [] (T* out, const T* x, const T* y, const int* n) { VFORCE_TWIN (T, vvatan2) (out, x, y, n); }, [] (T x, T y) { return atan2 (x, y); }, true },
        { "vvcopysign", [] (T* out, const T* x, const T* y, const int* n) { VFORCE_TWIN (T, vvcopysign) (out, x, y, n); }, [] (T x, T y) { return copysign (x, y); }, true },
    };
}
} // namespace

TYPED_TEST (VForce, EveryFunctionMatchesTheCLibraryInAndOutOfPlace)
{
    using T = TypeParam;

    for (const auto& row : forceCases<T>())
    {
        // The counts -3 and 0 must both leave the output alone.
        for (int n : { -3, 0, 1, 7, 33 })
        {
            // Output placement: separate, over the first input, over the second.
            for (int placement = 0; placement < (row.twoInputs ? 3 : 2); ++placement)
            {
                // One element more than the count, with a negative count taken as 0: n 7 gives 8,
                // n -3 gives 1.
                const std::size_t size = static_cast<std::size_t> (n > 0 ? n : 0) + 1;
                std::vector<T> x (size, strided::sentinel<T>()), y (size, strided::sentinel<T>()), out (size, strided::sentinel<T>());
                std::vector<T> expected;
                for (int i = 0; i < n; ++i)
                {
                    x[i] = strided::sampleValue<T> (0, i) + T (0.1);
                    y[i] = strided::sampleValue<T> (1, i);
                    // Has to come before the call, since placements 1 and 2 overwrite x or y with
                    // the results.
                    expected.push_back (row.reference (x[i], y[i]));
                }

                T* target = placement == 0 ? out.data() : (placement == 1 ? x.data() : y.data());
                row.run (target, x.data(), y.data(), &n);

                const auto where = std::string (row.name) + ", n " + std::to_string (n) + ", placement " + std::to_string (placement);
                for (int i = 0; i < n; ++i)
                    EXPECT_TRUE (strided::sameValue (expected[i], target[i])) << where << ", element " << i << ": expected " << expected[i] << ", got " << target[i];
                // Elements from n on hold the sentinel in all three buffers, so the check works
                // for whichever one is the target. For n -3 it starts at element 0.
                for (std::size_t i = static_cast<std::size_t> (n > 0 ? n : 0); i < size; ++i)
                    EXPECT_EQ (target[i], strided::sentinel<T>()) << where << ": wrote past the count";
            }
        }
    }
}

TYPED_TEST (VForce, SineAndCosineTogetherEvenOverTheirAngles)
{
    using T = TypeParam;
    const int n = 9;

    // Placement 0 keeps the arrays apart, 1 puts the sines over the angles, 2 the cosines. Storing
    // one result over an angle before the other is computed would feed the second function a wrong
    // argument.
    for (int placement = 0; placement < 3; ++placement)
    {
        std::vector<T> angles (n), sines (n), cosines (n), expectedSines, expectedCosines;
        for (int i = 0; i < n; ++i)
        {
            angles[i] = strided::sampleValue<T> (0, i);
            expectedSines.push_back (std::sin (angles[i]));
            expectedCosines.push_back (std::cos (angles[i]));
        }

        T* sineTarget = placement == 1 ? angles.data() : sines.data();
        T* cosineTarget = placement == 2 ? angles.data() : cosines.data();
        VFORCE_TWIN (T, vvsincos) (sineTarget, cosineTarget, angles.data(), &n);

        for (int i = 0; i < n; ++i)
        {
            EXPECT_EQ (sineTarget[i], expectedSines[i]) << "placement " << placement << ", element " << i;
            EXPECT_EQ (cosineTarget[i], expectedCosines[i]) << "placement " << placement << ", element " << i;
        }
    }

    const int zero = 0;
    T untouched = T (5);
    // With one variable as input and both outputs, a stray write of either result would change the
    // 5.
    VFORCE_TWIN (T, vvsincos) (&untouched, &untouched, &untouched, &zero);
    EXPECT_EQ (untouched, T (5));
}

TEST (VForce, NearestIntegerRoundsHalvesToEvenAndKeepsTheSignOfZero)
{
    // Rounding halves away from zero would turn 0.5 into 1 and 2.5 into 3. The -0.5 and -0.4 must
    // give -0, which a plain == cannot tell from 0.
    const float x[7] = { 0.5f, 1.5f, 2.5f, -0.5f, -2.5f, -0.4f, 2.6f };
    const float expected[7] = { 0.0f, 2.0f, 2.0f, -0.0f, -2.0f, -0.0f, 3.0f };
    float out[7];
    const int n = 7;
    vvnintf (out, x, &n);
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE (strided::sameValue (expected[i], out[i])) << x[i];
}

TEST (VForce, ArgumentOrdersFollowTheirConventions)
{
    const int one = 1;
    const float base = 2.0f, exponent = 3.0f, y = 1.0f, x = 0.0f, magnitude = 2.0f, sign = -0.0f;
    float out = 0;

    // 2 to the power 3 is 8; swapped arguments would give 9.
    vvpowf (&out, &exponent, &base, &one);
    EXPECT_EQ (out, 8.0f);
    // Swapped, this would be atan2 (0, 1), which is 0.
    vvatan2f (&out, &y, &x, &one);
    EXPECT_FLOAT_EQ (out, static_cast<float> (M_PI / 2));
    // The sign must come from the sign bit of -0, which a comparison with 0 would miss.
    vvcopysignf (&out, &magnitude, &sign, &one);
    EXPECT_EQ (out, -2.0f);
}
