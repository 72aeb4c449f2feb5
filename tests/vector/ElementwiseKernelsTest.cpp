// The elementwise arithmetic kernels against plain scalar models of their
// specified evaluation order, bit for bit, over every length from 0 to 70,
// with each array misaligned on its own and with the output shared with each
// input. Arrays sit between guard zones: a kernel writing outside its n
// elements fails the guard check, and under AddressSanitizer reading there
// fails too.
#include "tests/support/KernelClassTest.h"
#include "vector/TWKDenormals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define LUMENFOLD_POISON(address, size) ASAN_POISON_MEMORY_REGION (address, size)
#define LUMENFOLD_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION (address, size)
#else
#define LUMENFOLD_POISON(address, size) ((void) (address), (void) (size))
#define LUMENFOLD_UNPOISON(address, size) ((void) (address), (void) (size))
#endif

namespace
{
constexpr unsigned kMaxLength = 70;
constexpr std::size_t kLeadingGuardBytes = 64;
constexpr std::size_t kTrailingGuardBytes = 64;
constexpr unsigned char kGuardByte = 0xA5;

/** n elements that start `offset` elements past a 64-byte boundary, with
    guard zones on both sides. */
template <typename T>
class GuardedArray
{
public:
    GuardedArray (unsigned numElements, unsigned offsetElements)
        : leadingBytes (kLeadingGuardBytes + offsetElements * sizeof (T)), dataBytes (numElements * sizeof (T)),
          totalBytes (leadingBytes + dataBytes + kTrailingGuardBytes)
    {
        if (posix_memalign (reinterpret_cast<void**> (&block), 64, totalBytes) != 0)
            throw std::bad_alloc();
        std::memset (block, kGuardByte, totalBytes);
        LUMENFOLD_POISON (block, leadingBytes);
        LUMENFOLD_POISON (block + leadingBytes + dataBytes, kTrailingGuardBytes);
    }

    ~GuardedArray()
    {
        LUMENFOLD_UNPOISON (block, totalBytes);
        std::free (block);
    }

    GuardedArray (const GuardedArray&) = delete;
    GuardedArray& operator= (const GuardedArray&) = delete;

    T* data() { return reinterpret_cast<T*> (block + leadingBytes); }

    bool guardsIntact()
    {
        LUMENFOLD_UNPOISON (block, totalBytes);
        for (std::size_t i = 0; i < totalBytes; ++i)
            if ((i < leadingBytes || i >= leadingBytes + dataBytes) && block[i] != kGuardByte)
                return false;
        return true;
    }

private:
    unsigned char* block = nullptr;
    std::size_t leadingBytes, dataBytes, totalBytes;
};

template <typename T>
void copyInto (T* destination, const std::vector<T>& values)
{
    std::copy (values.begin(), values.end(), destination);
}

/** Whether the array holds exactly these bits. */
template <typename T>
bool holds (const T* array, const std::vector<T>& values)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        if (! sameBits (array[i], values[i]))
            return false;
    return true;
}

/** Arithmetic kernels promise values, not NaN payloads; the sign-bit kernels
    promise every bit. */
template <typename T>
bool matches (T expected, T actual, bool nanBitsExact)
{
    if (! nanBitsExact && expected != expected && actual != actual)
        return true;
    return sameBits (expected, actual);
}

/** Values spread over sign and magnitude, with specials at every eighth
    element: signed zeros, infinities, NaN, subnormals and values whose
    products underflow. */
template <typename T>
std::vector<T> testValues (unsigned n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::vector<T> values (n);
    if constexpr (std::is_same<T, int>::value)
    {
        const int specials[] = { INT_MAX, INT_MIN, 0, -1, 65536, -65536, 46341, 1 };
        for (unsigned i = 0; i < n; ++i)
            values[i] = rng() % 8 == 0 ? specials[rng() % 8] : static_cast<int> (rng());
    }
    else
    {
        using Limits = std::numeric_limits<T>;
        const T specials[] = { T (0), -T (0), Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN(),
                               Limits::denorm_min() * T (5), -Limits::min() / T (3), Limits::min() * T (3) };
        std::uniform_real_distribution<double> mantissa (1.0, 2.0);
        std::uniform_int_distribution<int> exponent (-20, 20);
        for (unsigned i = 0; i < n; ++i)
            values[i] = rng() % 8 == 0 ? specials[rng() % 8] : static_cast<T> ((rng() % 2 ? -1.0 : 1.0) * std::ldexp (mantissa (rng), exponent (rng)));
    }
    return values;
}

/** One kernel as the runner sees it: up to four input arrays and one output,
    a model of one element, and the block that decides which elements fall
    in the main loop. */
template <typename T>
struct ElementwiseCase
{
    std::string name;
    unsigned numInputs;
    int ioInput;  // the input that the kernel overwrites in place, or -1 for a separate output
    unsigned block;  // elements per main-loop block; 0 for plain loops
    bool nanBitsExact;
    std::function<void (const TWKSIMD&, const T* const* in, T* out, unsigned n)> run;
    std::function<T (const T* x, bool inBlock)> model;  // x: the inputs' values at one index
};

template <typename T>
T withBits (T value, std::uint64_t andMask, std::uint64_t xorMask)
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &value, sizeof (T));
    bits = (bits & andMask) ^ xorMask;
    std::memcpy (&value, &bits, sizeof (T));
    return value;
}

template <typename T>
constexpr std::uint64_t signBit()
{
    return std::uint64_t (1) << (sizeof (T) * 8 - 1);
}

template <typename T>
T absModel (T a) { return withBits (a, ~signBit<T>(), 0); }

template <typename T>
T negModel (T a) { return withBits (a, ~std::uint64_t (0), signBit<T>()); }

/** The kernels of the classes without fused multiply-add (TWKSSE41, TWKAVX):
    the orders each documents, and blocks of the same number of vectors in
    both, so `lanes` (elements of T per vector) sizes them. */
template <typename T>
std::vector<ElementwiseCase<T>> unfusedCases (unsigned lanes)
{
    using In = const T* const*;
    const bool isFloat = std::is_same<T, float>::value;
    const auto blockOf = [isFloat, lanes] (unsigned floatVectors, unsigned doubleVectors) { return (isFloat ? floatVectors : doubleVectors) * lanes; };
    const T s = T (0.7), s1 = T (1.3), s2 = T (-0.45), x = T (2.5);

    return {
        { "vAdd in place", 2, 1, blockOf (1, 1), false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vAdd (in[0], out, n); }, [] (const T* v, bool) { return v[0] + v[1]; } },
        { "vAdd", 2, -1, blockOf (1, 1), false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vAdd (in[0], in[1], out, n); }, [] (const T* v, bool) { return v[0] + v[1]; } },
        { "vSub", 2, -1, blockOf (1, 1), false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vSub (in[0], in[1], out, n); }, [] (const T* v, bool) { return v[0] - v[1]; } },
        { "vMul in place", 2, 1, blockOf (1, 1), false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vMul (in[0], out, n); }, [] (const T* v, bool) { return v[0] * v[1]; } },
        { "vMul", 2, -1, blockOf (1, 1), false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vMul (in[0], in[1], out, n); }, [] (const T* v, bool) { return v[0] * v[1]; } },
        { "vDiv", 2, -1, blockOf (1, 1), false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vDiv (in[0], in[1], out, n); }, [] (const T* v, bool) { return v[0] / v[1]; } },
        { "vsAdd", 1, -1, blockOf (2, 4), false, [s] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vsAdd (in[0], s, out, n); }, [s] (const T* v, bool) { return v[0] + s; } },
        { "vsMul", 1, -1, blockOf (4, 4), false, [s] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vsMul (in[0], s, out, n); }, [s] (const T* v, bool) { return v[0] * s; } },
        { "vsDiv", 1, -1, blockOf (1, 1), false, [s] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vsDiv (in[0], s, out, n); }, [s] (const T* v, bool) { return v[0] / s; } },
        { "svDiv", 1, -1, blockOf (1, 1), false, [s] (const TWKSIMD& k, In in, T* out, unsigned n) { k.svDiv (s, in[0], out, n); }, [s] (const T* v, bool) { return s / v[0]; } },
        { "vRec", 1, -1, blockOf (1, 1), false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vRec (in[0], out, n); }, [] (const T* v, bool) { return T (1) / v[0]; } },
        { "vSq in place", 1, 0, blockOf (1, 1), false, [] (const TWKSIMD& k, In, T* out, unsigned n) { k.vSq (out, n); }, [] (const T* v, bool) { return v[0] * v[0]; } },
        { "vSq", 1, -1, blockOf (1, 1), false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vSq (in[0], out, n); }, [] (const T* v, bool) { return v[0] * v[0]; } },
        { "vAbs", 1, -1, blockOf (1, 1), true, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vAbs (in[0], out, n); }, [] (const T* v, bool) { return absModel (v[0]); } },
        { "vNeg", 1, -1, blockOf (1, 1), true, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vNeg (in[0], out, n); }, [] (const T* v, bool) { return negModel (v[0]); } },
        { "vCopySign", 2, -1, blockOf (1, 1), true, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vCopySign (in[0], in[1], out, n); },
          [] (const T* v, bool) { return withBits (absModel (v[0]), ~std::uint64_t (0), std::signbit (v[1]) ? signBit<T>() : 0); } },
        { "vMulAdd", 3, -1, blockOf (1, 1), false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vMulAdd (in[0], in[1], in[2], out, n); }, [] (const T* v, bool) { return (v[0] * v[1]) + v[2]; } },
        { "vMulSub", 3, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vMulSub (in[0], in[1], in[2], out, n); }, [] (const T* v, bool) { return (v[0] * v[1]) - v[2]; } },
        { "vAddMul", 3, -1, blockOf (1, 1), false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vAddMul (in[0], in[1], in[2], out, n); }, [] (const T* v, bool) { return (v[0] + v[1]) * v[2]; } },
        { "vSubMul", 3, -1, blockOf (2, 2), false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vSubMul (in[0], in[1], in[2], out, n); }, [] (const T* v, bool) { return (v[0] - v[1]) * v[2]; } },
        { "vMulMul", 3, -1, blockOf (2, 2), false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vMulMul (in[0], in[1], in[2], out, n); }, [] (const T* v, bool) { return (v[0] * v[1]) * v[2]; } },
        { "vMulMulAdd", 4, -1, blockOf (1, 1), false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vMulMulAdd (in[0], in[1], in[2], in[3], out, n); },
          [] (const T* v, bool) { return (v[0] * v[1]) + (v[2] * v[3]); } },
        { "vMulMulSub", 4, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vMulMulSub (in[0], in[1], in[2], in[3], out, n); },
          [] (const T* v, bool) { return (v[0] * v[1]) - (v[2] * v[3]); } },
        { "vSubsMul", 2, -1, blockOf (1, 1), false, [s] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vSubsMul (in[0], in[1], s, out, n); }, [s] (const T* v, bool) { return (v[0] - v[1]) * s; } },
        { "vsMulAdd", 2, -1, blockOf (2, 1), false, [s] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vsMulAdd (in[0], s, in[1], out, n); }, [s] (const T* v, bool) { return (v[0] * s) + v[1]; } },
        { "vsMulsAdd", 1, -1, blockOf (1, 1), false, [s1, s2] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vsMulsAdd (in[0], s1, s2, out, n); },
          [s1, s2] (const T* v, bool) { return (v[0] * s1) + s2; } },
        { "vsMulsMulAdd", 2, -1, blockOf (1, 1), false, [s1, s2] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vsMulsMulAdd (in[0], s1, in[1], s2, out, n); },
          [s1, s2] (const T* v, bool) { return (v[0] * s1) + (v[1] * s2); } },
        { "vCrossfade", 3, -1, blockOf (2, 2), false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vCrossfade (in[0], in[1], in[2], out, n); },
          [] (const T* v, bool inBlock) { return inBlock ? ((v[0] * v[2]) + v[1]) - (v[1] * v[2]) : ((v[2] * v[0]) - (v[2] * v[1])) + v[1]; } },
        { "vFill", 0, -1, blockOf (1, 1), true, [x] (const TWKSIMD& k, In, T* out, unsigned n) { k.vFill (out, x, n); }, [x] (const T*, bool) { return x; } },
        { "vClr", 0, -1, 0, true, [] (const TWKSIMD& k, In, T* out, unsigned n) { k.vClr (out, n); }, [] (const T*, bool) { return T (0); } },
    };
}

/** The int kernels run four 128-bit vectors per block in every class without
    fused multiply-add (AVX has no 256-bit integer arithmetic). */
std::vector<ElementwiseCase<int>> unfusedIntCases()
{
    using In = const int* const*;
    const int s = 65537;
    const auto wrap = [] (std::int64_t value) { return static_cast<int> (static_cast<std::uint32_t> (value)); };
    return {
        { "vsAdd (int)", 1, -1, 16, true, [s] (const TWKSIMD& k, In in, int* out, unsigned n) { k.vsAdd (in[0], s, out, n); }, [s, wrap] (const int* v, bool) { return wrap (std::int64_t (v[0]) + s); } },
        { "vsMul (int)", 1, -1, 16, true, [s] (const TWKSIMD& k, In in, int* out, unsigned n) { k.vsMul (in[0], s, out, n); }, [s, wrap] (const int* v, bool) { return wrap (std::int64_t (v[0]) * s); } },
    };
}

/** Each class's own reference models; a class without them is skipped. */
template <typename T>
std::vector<ElementwiseCase<T>> casesFor (TWKKernelClass kernelClass, unsigned lanes)
{
    if (kernelClass != TWKKernelClass::SSE41 && kernelClass != TWKKernelClass::AVX)
        return {};
    if constexpr (std::is_same<T, int>::value)
        return unfusedIntCases();
    else
        return unfusedCases<T> (lanes);
}

/** Which array is where: a misaligned offset per array, and which input the
    output shares (-1: its own array). */
struct Layout
{
    std::string name;
    std::vector<unsigned> offsets;  // inputs first, then the separate output if any
    int outputSharesInput;
};

std::vector<Layout> layoutsFor (unsigned numInputs, int ioInput)
{
    const unsigned numArrays = numInputs + (ioInput < 0 ? 1 : 0);
    const auto arrayName = [numInputs] (unsigned index) { return index < numInputs ? "input " + std::to_string (index) : std::string ("output"); };
    std::vector<Layout> layouts { { "all aligned", std::vector<unsigned> (numArrays, 0), ioInput } };
    for (unsigned misaligned = 0; misaligned < numArrays; ++misaligned)
    {
        Layout layout { arrayName (misaligned) + " misaligned", std::vector<unsigned> (numArrays, 0), ioInput };
        layout.offsets[misaligned] = 1;
        layouts.push_back (layout);
    }
    if (ioInput < 0)
    {
        for (unsigned shared = 0; shared < numInputs; ++shared)
            for (unsigned offset : { 0u, 1u })
            {
                Layout layout { "output in place of input " + std::to_string (shared) + (offset ? ", misaligned" : ""), std::vector<unsigned> (numArrays, 0), int (shared) };
                layout.offsets[shared] = offset;
                layouts.push_back (layout);
            }
    }
    return layouts;
}

/** Runs one case over every length and layout; reports the first mismatch. */
template <typename T>
void checkCase (const TWKSIMD& kernel, const ElementwiseCase<T>& c, unsigned seed, const char* mode)
{
    for (unsigned n = 0; n <= kMaxLength; ++n)
    {
        const unsigned nv = c.block == 0 ? 0 : n - n % c.block;
        for (const Layout& layout : layoutsFor (c.numInputs, c.ioInput))
        {
            std::vector<std::unique_ptr<GuardedArray<T>>> arrays;
            for (unsigned offset : layout.offsets)
                arrays.push_back (std::make_unique<GuardedArray<T>> (n, offset));

            std::vector<std::vector<T>> inputs;
            const T* in[4] = {};
            for (unsigned j = 0; j < c.numInputs; ++j)
            {
                inputs.push_back (testValues<T> (n, seed + 100 * n + j));
                copyInto (arrays[j]->data(), inputs[j]);
                in[j] = arrays[j]->data();
            }
            T* out = layout.outputSharesInput >= 0 ? arrays[layout.outputSharesInput]->data() : arrays.back()->data();
            if (layout.outputSharesInput < 0)
            {
                const std::vector<T> garbage = testValues<T> (n, seed + 7777 + n);
                copyInto (out, garbage);
            }

            std::vector<T> expected (n);
            for (unsigned i = 0; i < n; ++i)
            {
                T x[4] = {};
                for (unsigned j = 0; j < c.numInputs; ++j)
                    x[j] = inputs[j][i];
                expected[i] = c.model (x, i < nv);
            }

            c.run (kernel, in, out, n);

            const auto where = [&] { return c.name + " (" + typeName<T>() + ", " + mode + "), n = " + std::to_string (n) + ", " + layout.name; };
            for (unsigned i = 0; i < n; ++i)
                if (! matches (expected[i], out[i], c.nanBitsExact))
                {
                    ADD_FAILURE() << where() << ": element " << i << (i < nv ? " (main block)" : " (tail)") << " is " << show (out[i]) << ", model gives " << show (expected[i]);
                    return;
                }
            for (unsigned j = 0; j < c.numInputs; ++j)
                if (int (j) != layout.outputSharesInput && ! holds (in[j], inputs[j]))
                {
                    ADD_FAILURE() << where() << ": input " << j << " was written";
                    return;
                }
            for (auto& array : arrays)
                if (! array->guardsIntact())
                {
                    ADD_FAILURE() << where() << ": wrote outside its elements";
                    return;
                }
        }
    }
}

template <typename T>
void checkEmptyCallsWithNullPointers (const TWKSIMD& kernel, const ElementwiseCase<T>& c)
{
    const T* in[4] = {};
    c.run (kernel, in, nullptr, 0);
}

class ElementwiseKernels : public KernelClassTest
{
protected:
    /** The class's lanes for float and double; the int cases need none. */
    template <typename T>
    unsigned floatingLanes() const
    {
        if constexpr (std::is_same<T, int>::value)
            return 0;
        else
            return lanes<T>();
    }

    template <typename T>
    void checkAll (const char* mode)
    {
        const std::vector<ElementwiseCase<T>> cases = casesFor<T> (GetParam(), floatingLanes<T>());
        if (cases.empty())
            GTEST_SKIP() << "no reference models for " << vTWK_kernelClassName (GetParam()) << " yet";
        unsigned seed = 1;
        for (const ElementwiseCase<T>& c : cases)
            checkCase (kernel(), c, 1000 * seed++, mode);
    }
};

template <typename T>
int truncatedProductModel (int a, T b)
{
    const double product = static_cast<T> (a) * b;
    if (product != product || product >= 2147483648.0 || product <= -2147483649.0)
        return INT_MIN;
    return static_cast<int> (product);
}

template <typename T>
void checkIntegerResultMultiply (const TWKSIMD& kernel)
{
    struct MulLayout
    {
        const char* name;
        unsigned offsetA, offsetB, offsetOut;
        bool outIsA;
    };
    const MulLayout layouts[] = {
        { "all aligned", 0, 0, 0, false }, { "a misaligned", 1, 0, 0, false }, { "b misaligned", 0, 1, 0, false },
        { "output misaligned", 0, 0, 1, false }, { "output in place of a", 0, 0, 0, true }, { "output in place of a, misaligned", 1, 0, 0, true },
    };
    std::mt19937 rng (17);
    for (unsigned n = 0; n <= kMaxLength; ++n)
        for (const MulLayout& layout : layouts)
        {
            GuardedArray<int> a (n, layout.offsetA), out (n, layout.offsetOut);
            GuardedArray<T> b (n, layout.offsetB);
            std::vector<int> aValues (n);
            std::vector<T> bValues = testValues<T> (n, 500 + n);
            for (unsigned i = 0; i < n; ++i)
                aValues[i] = static_cast<int> (rng()) >> (rng() % 24);
            copyInto (a.data(), aValues);
            copyInto (b.data(), bValues);
            int* target = layout.outIsA ? a.data() : out.data();

            kernel.vMul (a.data(), b.data(), target, n);

            for (unsigned i = 0; i < n; ++i)
                if (target[i] != truncatedProductModel (aValues[i], bValues[i]))
                {
                    ADD_FAILURE() << "vMul (int, " << typeName<T>() << "), n = " << n << ", " << layout.name << ": element " << i << " = " << target[i]
                                  << " for " << aValues[i] << " x " << show (bValues[i]) << ", model gives " << truncatedProductModel (aValues[i], bValues[i]);
                    return;
                }
            EXPECT_TRUE (a.guardsIntact() && b.guardsIntact() && out.guardsIntact()) << "n = " << n << ", " << layout.name;
        }
}

template <typename T>
void checkSwap (const TWKSIMD& kernel)
{
    for (unsigned n = 0; n <= kMaxLength; ++n)
        for (unsigned offsetA : { 0u, 1u })
            for (unsigned offsetB : { 0u, 1u })
            {
                GuardedArray<T> a (n, offsetA), b (n, offsetB);
                const std::vector<T> aValues = testValues<T> (n, 40 + n), bValues = testValues<T> (n, 90 + n);
                copyInto (a.data(), aValues);
                copyInto (b.data(), bValues);
                kernel.vSwap (a.data(), b.data(), n);
                EXPECT_TRUE (holds (a.data(), bValues)) << typeName<T>() << " n = " << n;
                EXPECT_TRUE (holds (b.data(), aValues)) << typeName<T>() << " n = " << n;
                EXPECT_TRUE (a.guardsIntact() && b.guardsIntact()) << typeName<T>() << " n = " << n;

                kernel.vSwap (a.data(), a.data(), n);
                EXPECT_TRUE (holds (a.data(), bValues)) << typeName<T>() << " swapping an array with itself, n = " << n;
            }
}
} // namespace

TEST_P (ElementwiseKernels, FloatKernelsMatchTheirModelsForEveryLengthAndLayout)
{
    checkAll<float> ("default modes");
}

TEST_P (ElementwiseKernels, DoubleKernelsMatchTheirModelsForEveryLengthAndLayout)
{
    checkAll<double> ("default modes");
}

TEST_P (ElementwiseKernels, UnderDenormalsAreZeroAndFlushToZeroBlocksAndTailFlushAlike)
{
    // The models run under the same modes, so a block or tail that ignored
    // them would differ on the subnormal inputs and underflowing products.
    vTWK_dazftzSentry sentry;
    checkAll<float> ("DAZ and FTZ");
    checkAll<double> ("DAZ and FTZ");
}

TEST_P (ElementwiseKernels, IntKernelsWrapAroundForEveryLengthAndLayout)
{
    checkAll<int> ("integer");
}

TEST_P (ElementwiseKernels, EmptyCallsAcceptNullPointers)
{
    for (const auto& c : casesFor<float> (GetParam(), lanes<float>()))
        checkEmptyCallsWithNullPointers (kernel(), c);
    for (const auto& c : casesFor<double> (GetParam(), lanes<double>()))
        checkEmptyCallsWithNullPointers (kernel(), c);
    for (const auto& c : casesFor<int> (GetParam(), 0))
        checkEmptyCallsWithNullPointers (kernel(), c);
    kernel().vMul (static_cast<const int*> (nullptr), static_cast<const float*> (nullptr), nullptr, 0);
    kernel().vMul (static_cast<const int*> (nullptr), static_cast<const double*> (nullptr), nullptr, 0);
    kernel().vSwap (static_cast<float*> (nullptr), nullptr, 0);
    kernel().vSwap (static_cast<double*> (nullptr), nullptr, 0);
}

TEST_P (ElementwiseKernels, CrossfadeBlocksAndTailEvaluateInTheirOwnOrders)
{
    if (casesFor<float> (GetParam(), lanes<float>()).empty())
        GTEST_SKIP() << "no reference model for " << vTWK_kernelClassName (GetParam()) << " yet";

    // With c = 1 the blocks give (a + b) - b and the tail (a - b) + b: here
    // they differ in the last bit, so every element shows where it fell. One
    // block is two vectors; one element more falls in the tail.
    const float a = 1.1f, b = 3.0f, c = 1.0f;
    const float blockValue = ((a * c) + b) - (b * c), tailValue = ((c * a) - (c * b)) + b;
    ASSERT_NE (blockValue, tailValue);
    const unsigned floatBlock = 2 * lanes<float>();
    std::vector<float> as (floatBlock + 1, a), bs (floatBlock + 1, b), cs (floatBlock + 1, c), out (floatBlock + 1);
    kernel().vCrossfade (as.data(), bs.data(), cs.data(), out.data(), floatBlock + 1);
    for (unsigned i = 0; i < floatBlock; ++i)
        EXPECT_EQ (out[i], blockValue) << "element " << i;
    EXPECT_EQ (out[floatBlock], tailValue);

    // c = 0 gives b exactly in both orders.
    std::fill (cs.begin(), cs.end(), 0.0f);
    kernel().vCrossfade (as.data(), bs.data(), cs.data(), out.data(), floatBlock + 1);
    for (unsigned i = 0; i <= floatBlock; ++i)
        EXPECT_EQ (out[i], b) << "element " << i;

    const double blockDouble = (0.1 + 0.3) - 0.3, tailDouble = (0.1 - 0.3) + 0.3;
    ASSERT_NE (blockDouble, tailDouble);
    const unsigned doubleBlock = 2 * lanes<double>();
    std::vector<double> ad (doubleBlock + 1, 0.1), bd (doubleBlock + 1, 0.3), cd (doubleBlock + 1, 1.0), outd (doubleBlock + 1);
    kernel().vCrossfade (ad.data(), bd.data(), cd.data(), outd.data(), doubleBlock + 1);
    for (unsigned i = 0; i < doubleBlock; ++i)
        EXPECT_EQ (outd[i], blockDouble) << "element " << i;
    EXPECT_EQ (outd[doubleBlock], tailDouble);
}

TEST_P (ElementwiseKernels, IntegerResultMultiplyTruncatesAndOverflowsToIntMin)
{
    struct Row
    {
        int a;
        double b;
        int floatForm;
        int doubleForm;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Row rows[] = {
        { 3, 1.5, 4, 4 },
        { -3, 1.5, -4, -4 },
        { -3, -1.5, 4, 4 },
        { (1 << 24) + 1, 1.0, 1 << 24, (1 << 24) + 1 },  // the int is rounded to float first
        { 1 << 30, 2.0, INT_MIN, INT_MIN },              // 2^31 is out of range
        { INT_MAX, 1.0, INT_MIN, INT_MAX },              // float rounds 2^31 - 1 up to 2^31
        { INT_MIN, 1.0, INT_MIN, INT_MIN },
        { 7, nan, INT_MIN, INT_MIN },
        { 1, -1.0e12, INT_MIN, INT_MIN },
        { 5, -0.5, -2, -2 },
    };
    constexpr int numRows = sizeof (rows) / sizeof (rows[0]);
    // The rows twice over, so they pass through any main blocks and the tail.
    int a[2 * numRows], outFloat[2 * numRows], outDouble[2 * numRows];
    float bFloat[2 * numRows];
    double bDouble[2 * numRows];
    for (int i = 0; i < 2 * numRows; ++i)
    {
        a[i] = rows[i % numRows].a;
        bFloat[i] = static_cast<float> (rows[i % numRows].b);
        bDouble[i] = rows[i % numRows].b;
    }
    kernel().vMul (a, bFloat, outFloat, 2 * numRows);
    kernel().vMul (a, bDouble, outDouble, 2 * numRows);
    for (int i = 0; i < 2 * numRows; ++i)
    {
        EXPECT_EQ (outFloat[i], rows[i % numRows].floatForm) << "float form, " << rows[i % numRows].a << " x " << rows[i % numRows].b;
        EXPECT_EQ (outDouble[i], rows[i % numRows].doubleForm) << "double form, " << rows[i % numRows].a << " x " << rows[i % numRows].b;
    }
}

TEST_P (ElementwiseKernels, IntegerResultMultiplyMatchesItsLoopForEveryLengthAndLayout)
{
    checkIntegerResultMultiply<float> (kernel());
    checkIntegerResultMultiply<double> (kernel());
}

TEST_P (ElementwiseKernels, IntAddAndMultiplyWrapAtTheirEdges)
{
    const int a[17] = { INT_MAX, 65536, -1, INT_MIN, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, INT_MAX };
    int sum[17], product[17];
    kernel().vsAdd (a, 1, sum, 17);
    kernel().vsMul (a, 65536, product, 17);
    EXPECT_EQ (sum[0], INT_MIN);
    EXPECT_EQ (sum[16], INT_MIN) << "the tail wraps as the blocks do";
    EXPECT_EQ (sum[3], INT_MIN + 1);
    EXPECT_EQ (product[1], 0) << "2^16 x 2^16 keeps the low 32 bits";
    EXPECT_EQ (product[2], -65536);
    EXPECT_EQ (product[16], -65536) << "(2^31 - 1) x 2^16 keeps the low 32 bits in the tail";
}

TEST_P (ElementwiseKernels, SwapExchangesEveryElementAndLeavesAnArrayAloneWithItself)
{
    checkSwap<float> (kernel());
    checkSwap<double> (kernel());
}

TEST_P (ElementwiseKernels, SignKernelsTouchOnlyTheSignBit)
{
    const float nanPositive = std::numeric_limits<float>::quiet_NaN();
    const float in[5] = { -0.0f, 0.0f, nanPositive, -std::numeric_limits<float>::infinity(), -2.5f };
    const float negativeZeros[5] = { -0.0f, -0.0f, -0.0f, -0.0f, -0.0f };
    float absOut[5], negOut[5], signOut[5];
    kernel().vAbs (in, absOut, 5);
    kernel().vNeg (in, negOut, 5);
    kernel().vCopySign (in, negativeZeros, signOut, 5);
    EXPECT_TRUE (sameBits (absOut[0], 0.0f)) << "|-0| is +0";
    EXPECT_TRUE (sameBits (negOut[1], -0.0f)) << "-(+0) is -0";
    EXPECT_TRUE (sameBits (negOut[2], -nanPositive)) << "NaN keeps its payload";
    EXPECT_TRUE (sameBits (absOut[3], std::numeric_limits<float>::infinity()));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE (std::signbit (signOut[i])) << "copying the sign of -0 makes element " << i << " negative";
    EXPECT_EQ (signOut[4], -2.5f);
}

LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES (ElementwiseKernels);
