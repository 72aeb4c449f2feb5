// TWKAVX2FMA's and TWKAVX512F's reductions, sign split and polynomial against
// models of their exact order, bit for bit; the NaN, signed-zero and infinity
// edges of their comparison, threshold, sign and triangle kernels in the
// blocks and in the tail; and their fixed rounding directions under every
// MXCSR rounding mode. (Their other elementwise kernels are checked over
// every length and layout in ElementwiseKernelsTest.cpp.)
#include "tests/support/KernelClassTest.h"
#include "tests/support/KernelTestSupport.h"
#include "tests/support/PageGuardedArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{
/** Elements of T in a 256-bit vector: the width of every reduction loop but
    TWKAVX512F's dot products. */
template <typename T>
constexpr unsigned narrowLanes = 32 / sizeof (T);

/** Values of mixed sign and widely spread magnitude, so the order of the
    additions shows in the last bits. */
template <typename T>
std::vector<T> spreadValues (std::size_t n, unsigned seed)
{
    // The fixed seed makes the values the same on each run, so a failing length can be repeated.
    // Magnitudes run from 2^-12 to about 2^13, far enough apart that adding them in another order
    // usually rounds differently.
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> mantissa (1.0, 2.0);
    std::uniform_int_distribution<int> exponent (-12, 12);
    std::vector<T> v (n);
    for (auto& x : v)
        x = static_cast<T> ((rng() & 1 ? -1.0 : 1.0) * std::ldexp (mantissa (rng), exponent (rng)));
    return v;
}

// The bytes are copied rather than converted, so the result has exactly this bit pattern, NaN
// payloads and the sign of zero included. For a 4-byte T only the low 32 bits count.
template <typename T>
T fromBits (std::uint64_t bits)
{
    T value;
    if constexpr (sizeof (T) == 4)
    {
        // Narrowing first picks the low half by value, and the copy then has source and
        // destination of equal size.
        const auto narrow = static_cast<std::uint32_t> (bits);
        std::memcpy (&value, &narrow, sizeof value);
    }
    else
        std::memcpy (&value, &bits, sizeof value);
    return value;
}

/** The processor's default NaN (0 / 0): quiet, sign bit set. */
template <typename T>
T defaultNaN() { return fromBits<T> (sizeof (T) == 4 ? 0xFFC00000u : 0xFFF8000000000000u); }

/** A signalling NaN with a payload and a chosen sign. */
template <typename T>
T signallingNaN (bool negative)
{
    // The exponent bits are all ones and the top fraction bit is clear, which makes the NaN
    // signalling. The nonzero payload 0x123 is needed: with an empty fraction the same exponent
    // would mean infinity.
    if constexpr (sizeof (T) == 4)
        return fromBits<T> (0x7F800123u | (negative ? 0x80000000u : 0u));
    else
        return fromBits<T> (0x7FF0000000000123u | (negative ? 0x8000000000000000u : 0u));
}

// Sets the top fraction bit and keeps sign and payload, as x86 arithmetic does with a signalling
// NaN operand. In float 0x7F800123 becomes 0x7FC00123. The edge table uses it where a NaN has gone
// through a subtraction.
template <typename T>
T quieted (T nanValue)
{
    std::uint64_t bits = 0;
    // The bits start at zero, so for a float the upper half stays clear and the mask below touches
    // only the copied bytes.
    std::memcpy (&bits, &nanValue, sizeof (T));
    bits |= sizeof (T) == 4 ? 0x400000u : 0x8000000000000u;
    return fromBits<T> (bits);
}

// Flips bit 31 or 63 as an integer operation, so a signalling NaN stays signalling and a zero just
// changes sign. A subtraction from zero would quiet the NaN and turn +0 into +0 again.
template <typename T>
T flipSign (T x)
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &x, sizeof (T));
    bits ^= std::uint64_t (1) << (sizeof (T) * 8 - 1);
    return fromBits<T> (bits);
}

// ---------------------------------------------------------------------------
// Models of the summation orders.

/** k accumulators of `lanes` lanes, element s + j·lanes + l of every block
    fused into accumulator j, lane l; the accumulators combined left to right,
    a 512-bit result folded onto its lower 256 bits, the lanes summed by the
    pairwise tree; the tail fused from +0 on its own and added first. */
template <typename T>
T productSumModel (const T* p, const T* q, unsigned n, unsigned lanes, unsigned k)
{
    // nv is the part covered by whole blocks. With 8 lanes and k = 2 the block is 16, so n = 40
    // gives nv = 32 and a tail of 8. When n is below one block nv is 0 and everything is tail.
    const unsigned block = lanes * k, nv = n - n % block;
    // The accumulators start at +0, so for n = 0 the model returns +0, the value the empty sumSq
    // and dotProduct are expected to store.
    std::vector<std::vector<T>> acc (k, std::vector<T> (lanes, T (0)));
    for (unsigned s = 0; s < nv; s += block)
        for (unsigned j = 0; j < k; ++j)
            for (unsigned l = 0; l < lanes; ++l)
                acc[j][l] = std::fma (p[s + j * lanes + l], q[s + j * lanes + l], acc[j][l]);
    std::vector<T> combined = acc[0];
    // Four accumulators combine as ((acc0 + acc1) + acc2) + acc3. Pairing them as (acc0 + acc1) +
    // (acc2 + acc3) would be just as accurate but could differ in the last bit, and the tests
    // compare bits.
    for (unsigned j = 1; j < k; ++j)
        for (unsigned l = 0; l < lanes; ++l)
            combined[l] = combined[l] + acc[j][l];
    const unsigned half = narrowLanes<T>;
    // Only a 512-bit vector is folded: with 16 float lanes, lane 0 takes lane 8 and lane 7 takes
    // lane 15. After that both widths have 256 bits left and share one lane sum.
    if (lanes > half)
        for (unsigned l = 0; l < half; ++l)
            combined[l] = combined[l] + combined[l + half];
    const T blocks = pairwiseLaneSum (combined.data(), std::min (lanes, half));
    // With no tail the block sum is returned untouched. Adding a +0 tail would be one more
    // operation, and it would turn a sum of -0 into +0.
    if (nv == n)
        return blocks;
    // The tail has its own accumulator, so its products are fused with each other before they meet
    // the block sum. Fusing them onto the block sum instead would round at other places.
    T tail = T (0);
    for (unsigned i = nv; i < n; ++i)
        tail = std::fma (p[i], q[i], tail);
    return tail + blocks;
}

/** One 256-bit accumulator of plain additions; the tail added one by one onto
    the running sum; then the division by n. */
template <typename T>
T meanModel (const T* x, unsigned n)
{
    // With 8 float lanes, n = 29 gives three vectors of blocks (nv = 24) and a tail of 5. The
    // caller must handle n = 0 itself: checkReductions then expects defaultNaN and does not call
    // this model.
    const unsigned lanes = narrowLanes<T>, nv = n - n % lanes;
    std::vector<T> acc (lanes, T (0));
    for (unsigned s = 0; s < nv; s += lanes)
        for (unsigned l = 0; l < lanes; ++l)
            acc[l] = acc[l] + x[s + l];
    // Unlike in productSumModel, the tail has no sum of its own: each tail element is added to the
    // lane sum in turn, so the two models cannot share their tail code.
    T sum = pairwiseLaneSum (acc.data(), lanes);
    for (unsigned i = nv; i < n; ++i)
        sum = sum + x[i];
    return sum / static_cast<T> (n);
}

/** Accumulators per dot product: two float or four double vectors. */
template <typename T>
constexpr unsigned dotAccumulators = sizeof (T) == 4 ? 2 : 4;

// The fixture runs each test once per kernel class, with the class in GetParam() and its
// implementation in kernel(). The tests only call the check templates for float and double.
// Expected values come from the models above or from the edge table, so a deliberate change to a
// kernel's order of operations has to be made in its model as well.
class WideKernels : public KernelClassTest
{
protected:
    /** Lanes of the dot products' vectors in a class: 256 bits in
        TWKAVX2FMA, 512 in TWKAVX512F. */
    template <typename T>
    static unsigned dotLanes (TWKKernelClass kernelClass)
    {
        // Gives 16 floats or 8 doubles for TWKAVX512F and 8 or 4 otherwise. The argument is a
        // class rather than GetParam() itself, so that a test can also ask for the other class's
        // order.
        return kernelClass == TWKKernelClass::AVX512F ? 64 / sizeof (T) : narrowLanes<T>;
    }

    template <typename T>
    void checkReductions();
    template <typename T>
    void checkDotProductsFollowTheirClassBlocks (unsigned n);
    template <typename T>
    void checkOutputsInsideInputs();
    template <typename T>
    void checkSignSplit (bool negate);
    template <typename T>
    void checkEdges();
    template <typename T>
    void checkRoundingModes();
    template <typename T>
    void checkPolyAgainstNaiveReference();
    template <typename T>
    void checkPolyOutsideTheStore();
};

template <typename T>
void WideKernels::checkReductions()
{
    // The dot product block is 16 elements with 256-bit vectors and 32 with 512-bit ones, for both
    // types: 2 x 8 floats or 4 x 4 doubles, then 2 x 16 or 4 x 8.
    const unsigned dotBlock = dotAccumulators<T> * dotLanes<T> (GetParam());
    // A set, because the block sizes below can coincide: for doubles in TWKAVX2FMA both 4 *
    // narrowLanes and dotBlock are 16. Each length is then tested once.
    std::set<unsigned> lengths;
    // These are the blocks of mean (one vector), of sumSq and meanSq (four vectors) and of the dot
    // products. Around each, the lengths cover nothing, one element, one short of a block, an
    // exact block, one over, and several blocks with a tail: 3 * 8 + 5 = 29.
    for (unsigned block : { narrowLanes<T>, 4 * narrowLanes<T>, dotBlock })
        for (unsigned n : { 0u, 1u, block - 1, block, block + 1, 3 * block + 5 })
            lengths.insert (n);
    std::mt19937 rng (7);
    for (int i = 0; i < 3; ++i)
        lengths.insert (2000 + rng() % 3000);

    // An offset of 32 bytes. From a start aligned to 64 bytes it keeps 256-bit alignment but loses
    // 512-bit alignment, a case that an offset of one element does not single out.
    const unsigned off256 = narrowLanes<T>;
    // The three offsets belong to a, b and c in that order. Each array is misaligned alone once,
    // so a kernel that tests the alignment of only one pointer is still exercised.
    const std::vector<std::vector<unsigned>> offsets = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { off256, off256, off256 } };
    for (unsigned n : lengths)
    {
        const auto a = spreadValues<T> (n, 11 + n), b = spreadValues<T> (n, 23 + n), c = spreadValues<T> (n, 37 + n);
        const unsigned k = dotAccumulators<T>, lanes = dotLanes<T> (GetParam());
        // sumSq keeps four 256-bit accumulators in both classes, so it takes narrowLanes and 4
        // here. Only the dot products below use the class's own lanes and accumulator count.
        const T sumSqExpected = productSumModel (a.data(), a.data(), n, narrowLanes<T>, 4);
        const T dotExpected = productSumModel (a.data(), b.data(), n, lanes, k);
        // dotProduct2 forms a·c and b·c, with c the shared factor, and each of its two sums must
        // follow the same order as a single dotProduct.
        const T dotAcExpected = productSumModel (a.data(), c.data(), n, lanes, k);
        const T dotBcExpected = productSumModel (b.data(), c.data(), n, lanes, k);
        // The empty case is written as bits because the sign of a NaN from 0 / 0 matters to
        // sameBits, and a division evaluated at compile time need not give the processor's NaN.
        const T meanExpected = n == 0 ? defaultNaN<T>() : meanModel (a.data(), n);
        const T meanSqExpected = n == 0 ? defaultNaN<T>() : sumSqExpected / static_cast<T> (n);

        for (const auto& layout : offsets)
        {
            SCOPED_TRACE (std::string (typeName<T>()) + " n = " + std::to_string (n) + ", " + describe (layout));
            TestBuffer<T> ba (a, layout[0]), bb (b, layout[1]), bc (c, layout[2]);
            T r1 = T (-7), r2 = T (-7);
            kernel().sumSq (ba.data(), &r1, n);
            EXPECT_TRUE (sameBits (sumSqExpected, r1)) << "sumSq " << show (r1) << ", expected " << show (sumSqExpected);
            kernel().meanSq (ba.data(), &r1, n);
            EXPECT_TRUE (sameBits (meanSqExpected, r1)) << "meanSq " << show (r1) << ", expected " << show (meanSqExpected);
            kernel().mean (ba.data(), &r1, n);
            EXPECT_TRUE (sameBits (meanExpected, r1)) << "mean " << show (r1) << ", expected " << show (meanExpected);
            kernel().dotProduct (ba.data(), bb.data(), &r1, n);
            EXPECT_TRUE (sameBits (dotExpected, r1)) << "dotProduct " << show (r1) << ", expected " << show (dotExpected);
            kernel().dotProduct2 (ba.data(), bb.data(), bc.data(), &r1, &r2, n);
            EXPECT_TRUE (sameBits (dotAcExpected, r1)) << "dotProduct2 out1 " << show (r1) << ", expected " << show (dotAcExpected);
            EXPECT_TRUE (sameBits (dotBcExpected, r2)) << "dotProduct2 out2 " << show (r2) << ", expected " << show (dotBcExpected);
        }
    }
}

TEST_P (WideKernels, ReductionsAddInTheirAccumulatorOrderForEveryBlockEdgeAndLayout)
{
    checkReductions<float>();
    checkReductions<double>();
}

TEST_P (WideKernels, EmptyReductionsStoreTheDefaultNaNOrPlusZeroAndReadNothing)
{
    float f1 = -1, f2 = -1;
    double d1 = -1, d2 = -1;
    // A null input would fault on any read, which is how the test proves that nothing is read. The
    // casts are needed because a bare nullptr does not tell the float overload from the double
    // one.
    kernel().mean (static_cast<const float*> (nullptr), &f1, 0);
    kernel().meanSq (static_cast<const double*> (nullptr), &d1, 0);
    EXPECT_TRUE (sameBits (defaultNaN<float>(), f1)) << show (f1);
    EXPECT_TRUE (sameBits (defaultNaN<double>(), d1)) << show (d1);
    // f1 and d1 still hold the NaNs stored above, so a zero found in them now must have come from
    // these calls.
    kernel().sumSq (static_cast<const float*> (nullptr), &f1, 0);
    kernel().dotProduct (static_cast<const double*> (nullptr), nullptr, &d1, 0);
    EXPECT_TRUE (sameBits (0.0f, f1) && sameBits (0.0, d1));
    // The outputs are already zero at this point. Without the reset, a dotProduct2 that stored
    // nothing would pass.
    f1 = f2 = -1;
    d1 = d2 = -1;
    kernel().dotProduct2 (static_cast<const float*> (nullptr), nullptr, nullptr, &f1, &f2, 0);
    kernel().dotProduct2 (static_cast<const double*> (nullptr), nullptr, nullptr, &d1, &d2, 0);
    EXPECT_TRUE (sameBits (0.0f, f1) && sameBits (0.0f, f2));
    EXPECT_TRUE (sameBits (0.0, d1) && sameBits (0.0, d2));
}

template <typename T>
void WideKernels::checkDotProductsFollowTheirClassBlocks (unsigned n)
{
    // The two classes' dot products add the same products in different
    // orders. Find inputs where the orders give different last bits, then
    // expect this class's order.
    const TWKKernelClass other = GetParam() == TWKKernelClass::AVX512F ? TWKKernelClass::AVX2FMA : TWKKernelClass::AVX512F;
    const unsigned k = dotAccumulators<T>;
    // Two orders often round to the same sum, and such inputs prove nothing. The loop skips them,
    // checks the kernel on the first seed where the models differ, and returns.
    for (unsigned seed = 1; seed < 200; ++seed)
    {
        const auto a = spreadValues<T> (n, seed), b = spreadValues<T> (n, seed + 1000);
        const T own = productSumModel (a.data(), b.data(), n, dotLanes<T> (GetParam()), k);
        const T others = productSumModel (a.data(), b.data(), n, dotLanes<T> (other), k);
        if (sameBits (own, others))
            continue;
        T dot = 0, dot1 = 0, dot2 = 0;
        kernel().dotProduct (a.data(), b.data(), &dot, n);
        // Passing a twice makes both outputs a·b, so one expected value checks both of
        // dotProduct2's sums.
        kernel().dotProduct2 (a.data(), a.data(), b.data(), &dot1, &dot2, n);
        EXPECT_TRUE (sameBits (own, dot)) << typeName<T>() << " n = " << n << ": " << show (dot) << ", expected " << show (own) << " ("
                                          << vTWK_kernelClassName (other) << "'s order gives " << show (others) << ")";
        EXPECT_TRUE (sameBits (own, dot1) && sameBits (own, dot2)) << typeName<T>() << " dotProduct2, n = " << n;
        return;
    }
    // Reached only if no seed separated the two orders. Without this failure the test would pass
    // although no kernel had been called.
    ADD_FAILURE() << "no inputs found on which the two classes' orders differ, " << typeName<T>() << " n = " << n;
}

TEST_P (WideKernels, DotProductsAddInTheirOwnClassBlocks)
{
    // 40 floats: elements 0 to 31 in blocks in both classes, as two blocks of
    // 16 or one of 32; the tail 32 to 39 alike.
    checkDotProductsFollowTheirClassBlocks<float> (40);
    // At 1000 elements blocks of 16 and of 32 both end at 992 and leave the same tail of 8, so a
    // difference between the two models comes from the block part alone.
    checkDotProductsFollowTheirClassBlocks<float> (1000);
    checkDotProductsFollowTheirClassBlocks<double> (1000);
}

template <typename T>
void WideKernels::checkOutputsInsideInputs()
{
    // That is 37 floats or 21 doubles, so sumSq runs one block and a tail of five. For doubles in
    // TWKAVX512F the dot product block is 32, longer than the array, and there the whole dot
    // product is tail.
    const unsigned n = 4 * narrowLanes<T> + 5;
    const auto a = spreadValues<T> (n, 3), b = spreadValues<T> (n, 4), c = spreadValues<T> (n, 5);
    const unsigned lanes = dotLanes<T> (GetParam()), k = dotAccumulators<T>;
    const T sumSqExpected = productSumModel (a.data(), a.data(), n, narrowLanes<T>, 4);
    const T dotExpected = productSumModel (a.data(), b.data(), n, lanes, k);
    const T dotAcExpected = productSumModel (a.data(), c.data(), n, lanes, k);
    const T dotBcExpected = productSumModel (b.data(), c.data(), n, lanes, k);

    // Every input is read before the one store.
    std::vector<T> x = a;
    // The output is the last tail element. A store made before the tail had been read would change
    // the sum itself. The input is copied again before the next call because this one overwrites
    // it.
    kernel().sumSq (x.data(), &x[n - 1], n);
    EXPECT_TRUE (sameBits (sumSqExpected, x[n - 1])) << typeName<T>() << " sumSq into its last input";
    std::vector<T> y = b;
    x = a;
    kernel().dotProduct (x.data(), y.data(), &y[0], n);
    EXPECT_TRUE (sameBits (dotExpected, y[0])) << typeName<T>() << " dotProduct into its second input";
    std::vector<T> z = c;
    x = a;
    y = b;
    // The first sum goes into c, which the second sum also needs, and the second goes into a,
    // which the first needs. The results are right only if both sums are finished before either
    // store.
    kernel().dotProduct2 (x.data(), y.data(), z.data(), &z[0], &x[n - 1], n);
    EXPECT_TRUE (sameBits (dotAcExpected, z[0]) && sameBits (dotBcExpected, x[n - 1])) << typeName<T>() << " dotProduct2 into c and a";
    T both = 0;
    // With one address for both outputs the later store remains, so this fixes the order of the
    // stores: first a·c, then b·c.
    kernel().dotProduct2 (a.data(), b.data(), c.data(), &both, &both, n);
    EXPECT_TRUE (sameBits (dotBcExpected, both)) << typeName<T>() << " dotProduct2 with one output holds the second sum";

    // The mean's running sum lives at out: out = x with three elements (all
    // tail) stores +0 over x[0] first, so x[0] enters as +0.
    x = a;
    kernel().mean (x.data(), x.data(), 3);
    // The first zero is the running sum and the second is x[0] as overwritten by it. The other
    // elements come from a, which still holds the original values.
    const T overItself = (((T (0) + T (0)) + a[1]) + a[2]) / T (3);
    EXPECT_TRUE (sameBits (overItself, x[0])) << typeName<T>() << " mean over itself: " << show (x[0]) << ", expected " << show (overItself);
    // Inside the blocks the output is written after they are read.
    const unsigned m = narrowLanes<T> + 1;
    // Here m is one vector and one element, 9 floats or 5 doubles. x[2] lies in the vector and the
    // single tail element lies past it, so storing the block sum at x[2] spoils nothing that is
    // still to be read, and the plain model applies.
    x = a;
    kernel().mean (x.data(), &x[2], m);
    EXPECT_TRUE (sameBits (meanModel (a.data(), m), x[2])) << typeName<T>() << " mean into its blocks";
}

TEST_P (WideKernels, OutputsInsideTheInputsGiveTheSumsOfTheInputsAsTheyWere)
{
    checkOutputsInsideInputs<float>();
    checkOutputsInsideInputs<double>();
}

// ---------------------------------------------------------------------------
// Sign split.

template <typename T>
void WideKernels::checkSignSplit (bool negate)
{
    // Negative zero is written -T (0), since T (-0) would negate an integer and give +0. The
    // infinities and both kinds of NaN are here because the block and tail formulas treat them
    // differently.
    const T specials[] = { T (0), -T (0), inf<T>(), -inf<T>(), nan<T>(), -nan<T>(), signallingNaN<T> (false), signallingNaN<T> (true),
                           T (2.5), T (-2.5), std::numeric_limits<T>::denorm_min(), -std::numeric_limits<T>::min() };
    const unsigned block = 4 * narrowLanes<T>;
    struct Layout
    {
        unsigned inOffset, posOffset, negOffset;
        int inPlace;  // 0 none, 1 pos is the input, 2 neg is the input
        const char* what;
    };
    const Layout layouts[] = { { 0, 0, 0, 0, "aligned" },   { 1, 0, 0, 0, "input misaligned" }, { 0, 1, 0, 0, "pos misaligned" },
                               { 0, 0, 1, 0, "neg misaligned" }, { 0, 0, 0, 1, "pos is the input" }, { 1, 1, 0, 1, "pos is the input, misaligned" },
                               { 0, 0, 0, 2, "neg is the input" } };
    std::vector<unsigned> lengths;
    // Lengths run from 0 to 70 for floats and 38 for doubles, so each possible tail length occurs
    // both alone and behind a full block. The 1021 added below gives many blocks with a tail of 29
    // or 13.
    for (unsigned n = 0; n <= 2 * block + 6; ++n)
        lengths.push_back (n);
    lengths.push_back (1021);
    for (unsigned n : lengths)
    {
        auto input = spreadValues<T> (n, 400 + n);
        std::mt19937 rng (n);
        for (auto& x : input)
            if (rng() % 3 == 0)
                x = specials[rng() % (sizeof (specials) / sizeof (specials[0]))];
        // The vector loop takes four 256-bit vectors at a time, 32 floats or 16 doubles. Which
        // formula an element follows depends only on whether its index is below nv.
        const unsigned nv = n - n % block;
        std::vector<T> expectedPos (n), expectedNeg (n);
        for (unsigned i = 0; i < n; ++i)
        {
            const T x = input[i];
            if (i < nv)
            {
                // neg from pos by a subtraction: inf - inf and NaNs follow it.
                expectedPos[i] = T (0) <= x ? x : T (0);
                // For +infinity pos is infinity and infinity - infinity is the default NaN. For -0
                // the comparison holds, pos is -0 and the difference is +0. For a NaN the
                // comparison fails, pos is +0 and the subtraction returns the NaN quieted. pos is
                // never a NaN, so at most one operand is, and operand order cannot change the
                // payload.
                expectedNeg[i] = negate ? expectedPos[i] - x : x - expectedPos[i];
            }
            else
            {
                // The tail chooses and does no arithmetic: +infinity gives neg = +0 instead of a
                // NaN, and a signalling NaN reaches neg still signalling, with only its sign
                // flipped when negate is set.
                expectedPos[i] = x >= T (0) ? x : T (0);
                expectedNeg[i] = x >= T (0) ? T (0) : negate ? flipSign (x) : x;
            }
        }
        for (const auto& layout : layouts)
        {
            // The buffers are built anew for each layout because the in-place layouts overwrite
            // the input. Messages therefore print input[i] and not the buffer.
            TestBuffer<T> in (input, layout.inOffset), pos (n, layout.posOffset), neg (n, layout.negOffset);
            T* posTarget = layout.inPlace == 1 ? in.data() : pos.data();
            T* negTarget = layout.inPlace == 2 ? in.data() : neg.data();
            kernel().vSignSplit (in.data(), posTarget, negTarget, n, negate);
            const std::string context = std::string (layout.what) + ", n = " + std::to_string (n) + (negate ? ", negated" : "");
            for (unsigned i = 0; i < n; ++i)
                if (! sameBits (expectedPos[i], posTarget[i]) || ! sameBits (expectedNeg[i], negTarget[i]))
                {
                    ADD_FAILURE() << typeName<T>() << " vSignSplit, " << context << ": element " << i << " of " << show (input[i]) << " gave "
                                  << show (posTarget[i]) << " and " << show (negTarget[i]) << ", expected " << show (expectedPos[i]) << " and "
                                  << show (expectedNeg[i]);
                    return;
                }
        }
    }
}

TEST_P (WideKernels, SignSplitFollowsItsBlockAndTailFormulasInPlaceOrApart)
{
    for (bool negate : { false, true })
    {
        checkSignSplit<float> (negate);
        checkSignSplit<double> (negate);
    }
}

// ---------------------------------------------------------------------------
// The edges the kernels' rules fix: each input fills a whole block (every
// element in the vector part) and then one element fewer (every element in
// the tail).

template <typename T>
struct EdgeCase
{
    std::string what;
    // The smallest n at which the kernel's vector loop runs: one 256-bit vector or four, depending
    // on the kernel. checkEdges relies on block - 1 elements all going through the tail, so a
    // value that is too large or too small would test the wrong path.
    unsigned block;
    std::function<void (const TWKSIMD&, const T* in, T* out, unsigned n)> run;
    // One input has two expected results because some kernels use different formulas in the two
    // parts. Where the formulas agree, both fields hold the same value.
    T input, inBlocks, inTail;
    bool exactBits = true;  // false: any NaN will do
};

// Each helper below turns one kernel and its parameters into a Run with a single input and output,
// so checkEdges can treat all rows alike. The parameters are captured by value because the
// functions outlive the helpers' arguments.
template <typename T>
std::vector<EdgeCase<T>> edgeCases()
{
    using Run = std::function<void (const TWKSIMD&, const T*, T*, unsigned)>;
    const unsigned one = narrowLanes<T>, four = 4 * narrowLanes<T>;
    const T qnan = nan<T>(), negativeNaN = -nan<T>(), infinity = inf<T>();
    const auto clip = [] (T lo, T hi) -> Run { return [=] (const TWKSIMD& k, const T* in, T* out, unsigned n) { k.vClip (in, lo, hi, out, n); }; };
    // Adapts a kernel with two input arrays: the second is filled with b at each call, to the
    // length the caller chose.
    const auto withB = [] (T b, auto call) -> Run {
        return [=] (const TWKSIMD& k, const T* in, T* out, unsigned n) { std::vector<T> bs (n, b); call (k, in, bs.data(), out, n); };
    };
    const auto max = [=] (T b) { return withB (b, [] (const TWKSIMD& k, const T* a, const T* bs, T* out, unsigned n) { k.vMax (a, bs, out, n); }); };
    const auto maxMag = [=] (T b) { return withB (b, [] (const TWKSIMD& k, const T* a, const T* bs, T* out, unsigned n) { k.vMaxMag (a, bs, out, n); }); };
    const auto copySign = [=] (T b) { return withB (b, [] (const TWKSIMD& k, const T* a, const T* bs, T* out, unsigned n) { k.vCopySign (a, bs, out, n); }); };
    const auto threshold = [] (T t) -> Run { return [=] (const TWKSIMD& k, const T* in, T* out, unsigned n) { k.vThreshold (in, t, out, n); }; };
    const auto signedThreshold = [] (T t) -> Run { return [=] (const TWKSIMD& k, const T* in, T* out, unsigned n) { k.vSignedThreshold (in, t, out, n); }; };
    const auto toConstant = [] (T t, T c) -> Run { return [=] (const TWKSIMD& k, const T* in, T* out, unsigned n) { k.vThreshSignedConst (in, t, c, out, n); }; };
    // vSignSplit has two outputs and a row checks one. This helper passes on pos and discards neg,
    // and splitNeg does the reverse.
    const auto splitPos = [] (bool negate) -> Run {
        return [=] (const TWKSIMD& k, const T* in, T* out, unsigned n) { std::vector<T> neg (n); k.vSignSplit (in, out, neg.data(), n, negate); };
    };
    const auto splitNeg = [] (bool negate) -> Run {
        return [=] (const TWKSIMD& k, const T* in, T* out, unsigned n) { std::vector<T> pos (n); k.vSignSplit (in, pos.data(), out, n, negate); };
    };
    const auto tri = [] (T amp, T freq) -> Run { return [=] (const TWKSIMD& k, const T* in, T* out, unsigned n) { k.vTri (in, amp, freq, out, n); }; };
    const Run triNorm = [] (const TWKSIMD& k, const T* in, T* out, unsigned n) { k.vTriNorm (in, out, n); };
    const T snan = signallingNaN<T> (false);
    const T belowHalf = std::nextafter (T (0.5), T (0));
    // At this size neighbouring values are exactly 1 apart, so the number is an odd integer with
    // no fraction bits left. Adding one half falls midway between two values and rounds to the
    // even one: in float 8388609 + 0.5 becomes 8388610. Twice the distance to that neighbour is
    // the 2 the vTriNorm rows expect in the blocks.
    const T oddBeyondFraction = std::ldexp (T (1), std::numeric_limits<T>::digits - 1) + T (1);  // 2^23 + 1 or 2^52 + 1

    // A row holds the name, block, call, input, result in the blocks and result in the tail. The
    // vMax rows fit a > b ? a : b, so b wins on ties and whenever either is a NaN. The vClip rows
    // fit that rule against lo, followed by the matching minimum against hi: with lo = 1 and hi =
    // -1, 0.3 becomes 1 and then -1. Rows ending in false accept any NaN.
    return {
        { "vClip with lo above hi gives hi", four, clip (1, -1), T (0.3), -1, -1 },
        { "vClip with lo above hi gives hi for NaN", four, clip (1, -1), qnan, -1, -1 },
        { "vClip of NaN gives lo", four, clip (-1, 1), qnan, -1, -1 },
        { "vClip with lo = +0 turns -0 into +0", four, clip (0, 1), -T (0), 0, 0 },
        { "vClip with hi = -0 turns +0 into -0", four, clip (-1, -T (0)), T (0), -T (0), -T (0) },
        { "vClip of +0 against lo = -0 gives lo", four, clip (-T (0), 1), T (0), -T (0), -T (0) },
        { "vClip with a NaN lo gives hi", four, clip (qnan, 1), T (0.5), 1, 1 },
        { "vClip with a NaN hi gives that NaN", four, clip (-1, negativeNaN), T (0.5), negativeNaN, negativeNaN },
        { "vMax of +0 and -0 gives -0", one, max (-T (0)), T (0), -T (0), -T (0) },
        { "vMax of -0 and +0 gives +0", one, max (T (0)), -T (0), T (0), T (0) },
        { "vMax of NaN and 1 gives 1", one, max (1), qnan, 1, 1 },
        { "vMax of 1 and NaN gives the NaN", one, max (negativeNaN), T (1), negativeNaN, negativeNaN },
        { "vMaxMag of -3 and 2 gives 3", one, maxMag (2), T (-3), 3, 3 },
        { "vMaxMag of -2 and 2 gives 2", one, maxMag (2), T (-2), 2, 2 },
        { "vMaxMag of NaN and -2 gives 2", one, maxMag (-2), qnan, 2, 2 },
        { "vMaxMag of 1 and a negative NaN gives it with the sign cleared", one, maxMag (negativeNaN), T (1), qnan, qnan },
        { "vThreshold lifts 0.2 to 0.5", one, threshold (T (0.5)), T (0.2), T (0.5), T (0.5) },
        { "vThreshold keeps 0.7", one, threshold (T (0.5)), T (0.7), T (0.7), T (0.7) },
        { "vThreshold keeps -0 against +0", one, threshold (0), -T (0), -T (0), -T (0) },
        { "vThreshold turns NaN into t", one, threshold (T (0.5)), qnan, T (0.5), T (0.5) },
        { "vThreshold with a NaN t gives t", one, threshold (negativeNaN), T (1), negativeNaN, negativeNaN },
        { "vSignedThreshold lifts -0.2 to -0.5", one, signedThreshold (T (0.5)), T (-0.2), T (-0.5), T (-0.5) },
        { "vSignedThreshold lifts 0.2 to 0.5", one, signedThreshold (T (0.5)), T (0.2), T (0.5), T (0.5) },
        { "vSignedThreshold keeps -0.7", one, signedThreshold (T (0.5)), T (-0.7), T (-0.7), T (-0.7) },
        { "vSignedThreshold lifts -0 to -0.5", one, signedThreshold (T (0.5)), -T (0), T (-0.5), T (-0.5) },
        { "vSignedThreshold turns NaN into t", one, signedThreshold (T (0.5)), qnan, T (0.5), T (0.5) },
        { "vSignedThreshold turns a negative NaN into -t", one, signedThreshold (T (0.5)), negativeNaN, T (-0.5), T (-0.5) },
        { "vSignedThreshold with a NaN t", one, signedThreshold (qnan), T (-1), negativeNaN, T (-1), false },
        { "vSignedThreshold of NaN below zero", one, signedThreshold (T (-0.25)), qnan, T (-0.25), T (0.25) },
        { "vSignedThreshold of +0 at t = -0", one, signedThreshold (-T (0)), T (0), -T (0), T (0) },
        { "vSignedThreshold of -0 at t = -0", one, signedThreshold (-T (0)), -T (0), T (0), -T (0) },
        { "vSignedThreshold below zero keeps -2", one, signedThreshold (T (-3)), T (-2), T (-2), T (-2) },
        { "vThreshSignedConst at t gives c", four, toConstant (1, 2), T (1), 2, 2 },
        { "vThreshSignedConst below t gives -c", four, toConstant (1, 2), T (0.5), -2, -2 },
        { "vThreshSignedConst above t gives c", four, toConstant (1, 2), T (1.5), 2, 2 },
        { "vThreshSignedConst of NaN gives -c", four, toConstant (1, 2), qnan, -2, -2 },
        { "vThreshSignedConst with a NaN t gives -c", four, toConstant (qnan, 2), T (5), -2, -2 },
        { "vThreshSignedConst of -0 at t = +0 gives c", four, toConstant (0, 2), -T (0), 2, 2 },
        { "vThreshSignedConst with c = 0 gives -0 below", four, toConstant (1, 0), T (0), -T (0), -T (0) },
        { "vCopySign keeps a NaN's payload", one, copySign (-1), snan, signallingNaN<T> (true), signallingNaN<T> (true) },
        { "vCopySign from -0", one, copySign (-T (0)), T (3), -3, -3 },
        { "vCopySign from a negative NaN", one, copySign (negativeNaN), T (3), -3, -3 },
        { "vCopySign of an infinity from +0", one, copySign (0), -infinity, infinity, infinity },
        { "vSignSplit of -0: pos", four, splitPos (false), -T (0), -T (0), -T (0) },
        { "vSignSplit of -0: neg", four, splitNeg (true), -T (0), T (0), T (0) },
        { "vSignSplit of +infinity: pos", four, splitPos (true), infinity, infinity, infinity },
        { "vSignSplit of +infinity: neg", four, splitNeg (false), infinity, defaultNaN<T>(), T (0) },
        { "vSignSplit of -infinity: pos", four, splitPos (true), -infinity, 0, 0 },
        { "vSignSplit of -infinity: neg, negated", four, splitNeg (true), -infinity, infinity, infinity },
        { "vSignSplit of -infinity: neg", four, splitNeg (false), -infinity, -infinity, -infinity },
        { "vSignSplit of NaN: pos", four, splitPos (false), snan, 0, 0 },
        { "vSignSplit of NaN: neg", four, splitNeg (false), snan, quieted (snan), snan },
        { "vSignSplit of NaN: neg, negated", four, splitNeg (true), snan, quieted (snan), flipSign (snan) },
        { "vTri of an infinite product", one, tri (1, 2), infinity, qnan, qnan, false },
        { "vTri of NaN", one, tri (1, 1), qnan, qnan, qnan, false },
        { "vTri where every value is an integer", one, tri (1, 1), oddBeyondFraction, 0, 0 },
        { "vTri at a quarter", one, tri (T (0.5), 1), T (0.25), T (0.25), T (0.25) },
        { "vTri at a half, negative amplitude", one, tri (-1, 1), T (2.5), -1, -1 },
        { "vTriNorm at 0.5", one, triNorm, T (0.5), 1, 1 },
        { "vTriNorm at -0.5", one, triNorm, T (-0.5), 1, 1 },
        { "vTriNorm at 0.25", one, triNorm, T (0.25), T (0.5), T (0.5) },
        { "vTriNorm just below one half", one, triNorm, belowHalf, 1, belowHalf + belowHalf },
        { "vTriNorm at an odd integer beyond the fraction bits", one, triNorm, oddBeyondFraction, 2, 0 },
        { "vTriNorm at its negative", one, triNorm, -oddBeyondFraction, 2, 0 },
        { "vTriNorm of infinity", one, triNorm, -infinity, qnan, qnan, false },
        { "vTriNorm of NaN", one, triNorm, qnan, qnan, qnan, false },
    };
}

template <typename T>
void WideKernels::checkEdges()
{
    for (const EdgeCase<T>& c : edgeCases<T>())
        for (bool inBlocks : { true, false })
        {
            // One element fewer is enough to move the whole array from the vector loop to the
            // tail, with the input and everything else unchanged.
            const unsigned n = inBlocks ? c.block : c.block - 1;
            const std::vector<T> in (n, c.input);
            // No row expects 99, so an element the kernel failed to write shows up as a mismatch.
            std::vector<T> out (n, T (99));
            c.run (kernel(), in.data(), out.data(), n);
            const T expected = inBlocks ? c.inBlocks : c.inTail;
            for (unsigned i = 0; i < n; ++i)
                if (c.exactBits ? ! sameBits (expected, out[i]) : ! sameValue (expected, out[i]))
                {
                    ADD_FAILURE() << c.what << " (" << typeName<T>() << (inBlocks ? ", blocks" : ", tail") << "): element " << i << " is "
                                  << show (out[i]) << ", expected " << show (expected);
                    // Leaves only this array, so one bad element is reported per case and part
                    // while the remaining rows still run.
                    break;
                }
        }
}

TEST_P (WideKernels, NaNZeroAndInfinityEdgesHoldInTheBlocksAndInTheTail)
{
    checkEdges<float>();
    checkEdges<double>();
}

// ---------------------------------------------------------------------------
// Rounding to integers takes a direction fixed in each kernel, never MXCSR's.

template <typename T>
void WideKernels::checkRoundingModes()
{
    // Inputs whose sums and differences here are exact, so only the rounding
    // to an integer could depend on the mode.
    const std::vector<T> values = { T (0.375), T (1.25), T (-2.625), T (2.5), T (-0.5), T (3.75), T (-1.125), T (0.625) };
    // Eight floats use all of the values above and four doubles the first half. n must not exceed
    // the size of that list, because runAll copies its first n elements.
    const unsigned block = narrowLanes<T>;
    // The four results are laid end to end, so an index found by the comparison below names the
    // kernel: index / n is 0 for vTri, 1 for vTriNorm, 2 for vFloor and 3 for vFrac. With n = 8,
    // index 17 is element 1 of vFloor.
    const auto runAll = [&] (unsigned n) {
        std::vector<T> results;
        std::vector<T> out (n);
        const std::vector<T> in (values.begin(), values.begin() + n);
        kernel().vTri (in.data(), T (0.5), T (1), out.data(), n);
        results.insert (results.end(), out.begin(), out.end());
        kernel().vTriNorm (in.data(), out.data(), n);
        results.insert (results.end(), out.begin(), out.end());
        kernel().vFloor (in.data(), out.data(), n);
        results.insert (results.end(), out.begin(), out.end());
        kernel().vFrac (in.data(), out.data(), n);
        results.insert (results.end(), out.begin(), out.end());
        return results;
    };
    const long original = kernel().getCSR();
    for (unsigned n : { block, block - 1 })
    {
        const std::vector<T> nearest = runAll (n);
        for (long mode : { 0x2000L, 0x4000L, 0x6000L })
        {
            // Bits 13 and 14 of MXCSR hold the rounding mode: 0x2000 is down, 0x4000 up and 0x6000
            // toward zero. They are cleared first so that the old mode cannot mix with the new
            // one, and the other bits keep their state.
            kernel().setCSR ((original & ~0x6000L) | mode);
            const std::vector<T> directed = runAll (n);
            // The register is restored before the comparison, so a failure cannot leave a directed
            // mode behind for later tests in the same thread.
            kernel().setCSR (original);
            EXPECT_EQ (firstDifference (nearest, directed), -1) << typeName<T>() << " n = " << n << ", rounding control 0x" << std::hex << mode;
        }
    }
}

TEST_P (WideKernels, RoundingToIntegersIgnoresTheControlRegistersRoundingMode)
{
    checkRoundingModes<float>();
    checkRoundingModes<double>();
}

// ---------------------------------------------------------------------------
// Polynomial.

/** acc = c[m-1], then acc = fma (x^j, c[m-1-j], acc) for j = 1 ... m-1, each
    power a rounded product; m = 0 is the zero polynomial. */
template <typename T>
T naiveFusedPoly (T x, const T* c, unsigned m)
{
    if (m == 0)
        return T (0);
    // Coefficients run from the highest power down, so c[m - 1] is the constant term. For c = {1,
    // 2, 3, 4} and x = 2 the sum goes 4, then 4 + 3·2 = 10, then 10 + 2·4 = 18, then 18 + 1·8 =
    // 26.
    T acc = c[m - 1], power = x;
    // The decrement sits in the condition, so j takes m - 2 down to 0 and the unsigned counter is
    // never used after wrapping. With m = 1 the body does not run and the constant is returned.
    for (unsigned j = m - 1; j-- > 0;)
    {
        acc = std::fma (power, c[j], acc);
        // Each power is the previous one times x, rounded every time. Building x^4 by squaring x^2
        // could give another last bit, so the kernel has to match this chain as well as the order
        // of the sum.
        power = x * power;
    }
    return acc;
}

template <typename T>
std::vector<T> uniformValues (std::mt19937& rng, std::size_t n, T lo, T hi)
{
    // The draw is made in double and then rounded to T. The generator belongs to the caller, so
    // successive calls continue one sequence and give different arrays.
    std::uniform_real_distribution<double> dist (lo, hi);
    std::vector<T> v (n);
    for (auto& x : v)
        x = static_cast<T> (dist (rng));
    return v;
}

template <typename T>
void WideKernels::checkPolyAgainstNaiveReference()
{
    // The null pointer is there only for its type, which selects the float or double overload.
    const unsigned block = kernel().getNumParallel (static_cast<const T*> (nullptr));
    const unsigned n = 3 * block + 5;
    std::mt19937 rng (5);
    for (unsigned m = 1; m <= 64; ++m)
    {
        const auto c = uniformValues<T> (rng, m, T (-1), T (1));
        const auto x = uniformValues<T> (rng, n, T (-1.5), T (1.5));
        std::vector<T> expected (n);
        for (unsigned i = 0; i < n; ++i)
            expected[i] = naiveFusedPoly (x[i], c.data(), m);
        // One offset is for the input and one for the output, so the two are also misaligned
        // independently of each other.
        for (const auto& offsets : layouts (2, numOffsets<T>()))
        {
            TestBuffer<T> in (x, offsets[0]), out (n, offsets[1]);
            kernel().vPoly (in.data(), c.data(), m, out.data(), n);
            const std::string context = "vPoly m = " + std::to_string (m) + ", " + describe (offsets);
            if (! expectSame (expected, out.data(), context))
                return;
            // The in-place call comes second because it destroys the input. The next layout builds
            // its buffer from x again.
            kernel().vPoly (in.data(), c.data(), m, in.data(), n);
            if (! expectSame (expected, in.data(), context + ", in place"))
                return;
        }
    }
}

TEST_P (WideKernels, PolyEqualsTheNaiveFusedSumForOneToSixtyFourCoefficients)
{
    checkPolyAgainstNaiveReference<float>();
    checkPolyAgainstNaiveReference<double>();
}

template <typename T>
void WideKernels::checkPolyOutsideTheStore()
{
    const unsigned block = kernel().getNumParallel (static_cast<const T*> (nullptr));

    // No coefficient: zeros, and neither array is read (both point at an
    // unreadable page).
    PageGuardedArray<T> unreadable (0);
    for (unsigned n : { 0u, 3u, block, 2 * block + 1 })
    {
        // Filling with NaN makes an element the kernel skipped visible, and the comparison of bits
        // also rejects -0.
        std::vector<T> out (n, nan<T>());
        kernel().vPoly (unreadable.data(), unreadable.data(), 0, out.data(), n);
        for (unsigned i = 0; i < n; ++i)
            EXPECT_TRUE (sameBits (out[i], T (0))) << typeName<T>() << " no coefficients, n = " << n << ", element " << i;
    }

    // One coefficient: the constant everywhere, x never read.
    const T constant[] = { T (-2.5) };
    // The vector starts as zeros, so an element left unwritten differs from the expected -2.5.
    std::vector<T> out (2 * block + 1);
    kernel().vPoly (nullptr, constant, 1, out.data(), 2 * block + 1);
    for (T v : out)
        EXPECT_TRUE (sameBits (v, T (-2.5))) << typeName<T>() << " one coefficient";

    // More coefficients than the local store holds: the full sum, with no
    // read past the last coefficient (it ends at an unreadable page).
    std::mt19937 rng (9);
    // 65 is the first count past the 64 covered by the other test, and 100 lies well beyond it.
    for (unsigned m : { 65u, 100u })
    {
        // The kernel reads the guarded copy while the reference reads the ordinary vector, so an
        // overrun faults in the kernel call and nowhere else.
        PageGuardedArray<T> c (m);
        const auto coefficients = uniformValues<T> (rng, m, T (-1), T (1));
        c.fill (coefficients);
        const unsigned n = 2 * block + 3;
        // The narrower range keeps high powers moderate: 1.05^99 is about 125, whereas 1.5^99
        // would be near 3·10^17 and would drown the low-order terms.
        const auto x = uniformValues<T> (rng, n, T (-1.05), T (1.05));
        std::vector<T> expected (n);
        for (unsigned i = 0; i < n; ++i)
            expected[i] = naiveFusedPoly (x[i], coefficients.data(), m);
        TestBuffer<T> in (x), result (n);
        kernel().vPoly (in.data(), c.data(), m, result.data(), n);
        expectSame (expected, result.data(), "vPoly m = " + std::to_string (m));
    }

    // Nothing to write: nothing written.
    const T cubic[] = { 1, 2, 3, 4 };
    // Both x and the output are null while four real coefficients are given, so the only thing
    // that can keep the kernel from touching memory is n = 0.
    kernel().vPoly (nullptr, cubic, 4, nullptr, 0);
}

TEST_P (WideKernels, PolyWithNoCoefficientsWritesZerosAndBeyondSixtyFourStillSums)
{
    checkPolyOutsideTheStore<float>();
    checkPolyOutsideTheStore<double>();
}

// Every test above runs once for each of the two classes. Another class could be listed here only
// if its kernels use these same block sizes and orders, since dotLanes treats anything but AVX512F
// as 256 bits wide.
INSTANTIATE_TEST_SUITE_P (WideClasses, WideKernels, testing::Values (TWKKernelClass::AVX2FMA, TWKKernelClass::AVX512F), kernelClassTestName);
} // namespace
