// The elementwise arithmetic kernels against plain scalar models of their
// specified evaluation order, bit for bit, over every length from 0 to 70,
// with each array misaligned on its own and with the output shared with each
// input. Arrays sit between guard zones: a kernel writing outside its n
// elements fails the guard check, and under AddressSanitizer reading there
// fails too.
#include "tests/support/KernelClassTest.h"
#include "tests/support/PageGuardedArray.h"
#include "tests/support/Sanitizers.h"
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
#include <xmmintrin.h>

#if defined(LUMENFOLD_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
// Under AddressSanitizer a poisoned byte aborts the run on a read as well as a write. The guard
// bytes alone could not show a read.
#define LUMENFOLD_POISON(address, size) ASAN_POISON_MEMORY_REGION (address, size)
#define LUMENFOLD_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION (address, size)
#else
// Without the sanitizer the macros do nothing but evaluate their arguments, so callers need no
// conditional code of their own.
#define LUMENFOLD_POISON(address, size) ((void) (address), (void) (size))
#define LUMENFOLD_UNPOISON(address, size) ((void) (address), (void) (size))
#endif

namespace
{
// A whole 64-byte step, so that with offset 0 the data keeps the 64-byte alignment of the block
// itself.
constexpr std::size_t kLeadingGuardBytes = 64;
constexpr std::size_t kTrailingGuardBytes = 64;
constexpr unsigned char kGuardByte = 0xA5;

/** n elements that start `offset` elements past a 64-byte boundary, with
    guard zones on both sides. */
template <typename T>
class GuardedArray
{
public:
    // The array starts out full of guard bytes, data included, until a caller copies values in.
    // With float, n = 3 and offset 1: 64 + 4 = 68 leading bytes, 12 data bytes and 64 trailing
    // ones, 144 in total, so the data starts 4 bytes past an aligned boundary.
    GuardedArray (unsigned numElements, unsigned offsetElements)
        : leadingBytes (kLeadingGuardBytes + offsetElements * sizeof (T)), dataBytes (numElements * sizeof (T)),
          totalBytes (leadingBytes + dataBytes + kTrailingGuardBytes)
    {
        if (posix_memalign (reinterpret_cast<void**> (&block), 64, totalBytes) != 0)
            throw std::bad_alloc();
        // The pattern must be written before the zones are poisoned, since this very write would
        // trap afterwards.
        std::memset (block, kGuardByte, totalBytes);
        LUMENFOLD_POISON (block, leadingBytes);
        LUMENFOLD_POISON (block + leadingBytes + dataBytes, kTrailingGuardBytes);
    }

    ~GuardedArray()
    {
        // The poison is this class's own marking on heap memory, so it is lifted before the block
        // goes back to the allocator.
        LUMENFOLD_UNPOISON (block, totalBytes);
        std::free (block);
    }

    // The class owns its block through a raw pointer: a copy would free the same block twice.
    GuardedArray (const GuardedArray&) = delete;
    GuardedArray& operator= (const GuardedArray&) = delete;

    T* data() { return reinterpret_cast<T*> (block + leadingBytes); }

    // Call this after the last kernel run that matters for stray reads: it lifts the poison to
    // look at the zones and does not put it back. From then on only the byte pattern guards the
    // array, and that shows writes.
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
    // Declared in the order the constructor computes them: totalBytes is built from the two before
    // it, and members are initialised in declaration order.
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
    // The comparison is of bits, so an exchanged sign of zero or a changed NaN payload counts as a
    // difference. An empty vector holds trivially.
    for (std::size_t i = 0; i < values.size(); ++i)
        if (! sameBits (array[i], values[i]))
            return false;
    return true;
}

/** Arithmetic kernels promise values, not NaN payloads; the sign-bit kernels
    promise every bit. */
template <typename T>
bool matchesBits (T expected, T actual, bool nanBitsExact)
{
    // A value that differs from itself is a NaN, so this accepts two NaNs whatever their payload
    // and sign. For int the test is false and the bits decide. A +0 against a -0 still fails,
    // although == would pass it.
    if (! nanBitsExact && expected != expected && actual != actual)
        return true;
    return sameBits (expected, actual);
}

/** A NaN with a payload, quiet or signalling, with the sign bit given. */
template <typename T>
T nanWithPayload (bool quiet, bool negative)
{
    // A signalling NaN has its quiet bit clear, so some other mantissa bit must be set or the
    // pattern would be an infinity; hence the 1. In float, quiet and negative gives 0xFFC12345,
    // signalling and positive 0x7F800001.
    const std::uint64_t payload = quiet ? 0x12345 : 1;
    std::uint64_t bits = 0;
    if constexpr (sizeof (T) == 4)
        bits = 0x7F800000u | (quiet ? 0x400000u : 0u) | payload | (negative ? 0x80000000u : 0u);
    else
        bits = 0x7FF0000000000000u | (quiet ? 0x8000000000000u : 0u) | payload | (negative ? 0x8000000000000000u : 0u);
    T value;
    // Copies the low bytes of the 64-bit pattern, which for float is the half that was filled in,
    // x86 being little-endian. Going through memory keeps a signalling NaN as built.
    std::memcpy (&value, &bits, sizeof (T));
    return value;
}

/** Values spread over sign and magnitude, with specials at every eighth
    element: signed zeros, infinities, NaN (also with payloads, quiet and
    signalling), subnormals and values whose products underflow. */
template <typename T>
std::vector<T> testValues (unsigned n, unsigned seed)
{
    // A fixed seed gives the same values on every call, so a caller can rebuild an input, and a
    // failure repeats on the next run.
    std::mt19937 rng (seed);
    std::vector<T> values (n);
    if constexpr (std::is_same<T, int>::value)
    {
        // Values at the edges of 32-bit wrap-around. Times the 65537 of intKernelRows, 65536 gives
        // 2^32 + 65536, whose low half is 65536 again.
        const int specials[] = { INT_MAX, INT_MIN, 0, -1, 65536, -65536, 46341, 1 };
        for (unsigned i = 0; i < n; ++i)
            values[i] = rng() % 8 == 0 ? specials[rng() % 8] : static_cast<int> (rng());
    }
    else
    {
        using Limits = std::numeric_limits<T>;
        // The subnormals make denormals-are-zero visible. The last two are NaNs with payloads, one
        // negative and quiet, one positive and signalling, which show whether a sign-bit kernel
        // passes the bits through.
        const T specials[] = { T (0), -T (0), Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN(),
                               Limits::denorm_min() * T (5), -Limits::min() / T (3), Limits::min() * T (3),
                               nanWithPayload<T> (true, true), nanWithPayload<T> (false, false) };
        constexpr unsigned numSpecials = sizeof (specials) / sizeof (specials[0]);
        std::uniform_real_distribution<double> mantissa (1.0, 2.0);
        std::uniform_int_distribution<int> exponent (-20, 20);
        // The specials fall at random, about one in eight, and so reach different places in blocks
        // and tails from one length to the next. The other values have magnitudes from 2^-20 up to
        // below 2^21, so products of two stay far from overflow in float.
        for (unsigned i = 0; i < n; ++i)
            values[i] = rng() % 8 == 0 ? specials[rng() % numSpecials] : static_cast<T> ((rng() % 2 ? -1.0 : 1.0) * std::ldexp (mantissa (rng), exponent (rng)));
    }
    return values;
}

/** One kernel as the runner sees it: up to four input arrays and one output,
    a model of one element, and the block that decides which elements fall
    in the main loop. */
template <typename T>
struct ElementwiseCase
{
    // Names the kernel in failure messages; fused and unfused rows of one kernel carry different
    // names.
    std::string name;
    unsigned numInputs;
    int ioInput;  // the input that the kernel overwrites in place, or -1 for a separate output
    unsigned block;  // elements per main-loop block; 0 for plain loops
    // True for kernels that select, fill or edit sign bits, where the NaN must come out exactly as
    // modelled; false where arithmetic may choose the payload.
    bool nanBitsExact;
    // The runner passes four input pointers, null beyond numInputs. For an in-place kernel, out is
    // also the array of input ioInput, which is why "vAdd in place" passes in[0] and out and no
    // in[1].
    std::function<void (const TWKSIMD&, const T* const* in, T* out, unsigned n)> run;
    std::function<T (const T* x, bool inBlock)> model;  // x: the inputs' values at one index
};

// Edits the value as an integer, so no floating-point instruction can quiet a NaN or flush a
// subnormal on the way. The AND comes before the XOR: clearing the sign and then XORing it in sets
// it, while keeping all bits and XORing flips it.
template <typename T>
T withBits (T value, std::uint64_t andMask, std::uint64_t xorMask)
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &value, sizeof (T));
    bits = (bits & andMask) ^ xorMask;
    std::memcpy (&value, &bits, sizeof (T));
    return value;
}

// Bit 31 for a 4-byte type, bit 63 for an 8-byte one.
template <typename T>
constexpr std::uint64_t signBit()
{
    return std::uint64_t (1) << (sizeof (T) * 8 - 1);
}

// For float the inverted mask also has its upper 32 bits set, which is harmless because withBits
// starts from zero there.
template <typename T>
T absModel (T a) { return withBits (a, ~signBit<T>(), 0); }

// Flips the sign of zeros and NaNs too. A subtraction from zero would turn +0 into +0 and so could
// not model the kernel.
template <typename T>
T negModel (T a) { return withBits (a, ~std::uint64_t (0), signBit<T>()); }

/** A kernel's main block in elements, per class and element type; 0 where
    the suite has no model of that class's kernel yet. */
struct Blocks
{
    // The brace lists in the row tables fill these in order, float before double for each class. {
    // 4, 2, 8, 4, 8, 4, 16, 8 } means blocks of 4 floats or 2 doubles in SSE41, up to 16 floats or
    // 8 doubles in AVX512F.
    unsigned sse41Float, sse41Double, avxFloat, avxDouble, avx2Float, avx2Double, avx512Float, avx512Double;

    // Returns 0 for a class that should skip the row, and for a class not named in the switch. An
    // int element is four bytes and so reads the float columns.
    template <typename T>
    unsigned of (TWKKernelClass kernelClass) const
    {
        const bool isFloat = sizeof (T) == 4;
        switch (kernelClass)
        {
            case TWKKernelClass::SSE41: return isFloat ? sse41Float : sse41Double;
            case TWKKernelClass::AVX: return isFloat ? avxFloat : avxDouble;
            // TWKAVXFMA: TWKAVX2FMA's doubles; TWKAVX's float kernels, except
            // that the ones TWKAVX rounds and TWKAVX2FMA fuses (rows with a
            // block in only one of the two) follow the fused model, whose
            // blocks TWKAVX and TWKAVX2FMA share.
            case TWKKernelClass::AVXFMA:
                if (! isFloat)
                    return avx2Double;
                // A kernel with a block in both columns, such as vAdd with 8 and 8, takes
                // TWKAVX's. The unfused vMulAdd row, 8 and 0, gives 0 and drops out, and the fused
                // row, 0 and 8, gives 8, so exactly one of the pair remains.
                return avxFloat != 0 ? (avx2Float != 0 ? avxFloat : 0) : avx2Float;
            case TWKKernelClass::AVX2FMA: return isFloat ? avx2Float : avx2Double;
            case TWKKernelClass::AVX512F: return isFloat ? avx512Float : avx512Double;
            default: return 0;
        }
    }
};

/** A plain loop in a class: modelled, without blocks. */
constexpr unsigned kPlainLoop = ~0u;

/** Kernels of one element type with their blocks in each modelled class. */
template <typename T>
struct KernelRow
{
    Blocks blocks;
    // Its block field is a 0 placeholder in the tables; casesFor puts in the number for the class
    // under test.
    ElementwiseCase<T> kernel;
};

// Reads the mode bits of the calling thread on each call, so a model follows whatever mode is set
// when it runs. With the mode on, -1.0e-310 becomes -0.0, sign kept; with it off, x comes back as
// it is.
template <typename T>
T dazInput (T x)
{
    // The kernels' rounding instructions read a subnormal as zero under DAZ;
    // the standard library's floor and trunc may not.
    constexpr unsigned kDenormalsAreZero = 0x40;
    if ((_mm_getcsr() & kDenormalsAreZero) != 0 && std::fpclassify (x) == FP_SUBNORMAL)
        return std::signbit (x) ? -T (0) : T (0);
    return x;
}

// The table of kernels and their one-element models. A kernel that rounds differently in the fused
// and unfused classes has two rows whose blocks are zero in opposite columns, so that a class runs
// one of them. The parentheses in a model fix the order of evaluation and are part of what is
// checked: regrouping them changes the last bit.
template <typename T>
std::vector<KernelRow<T>> kernelRows()
{
    using In = const T* const*;
    // 0.7, 1.3 and -0.45 have no exact binary form, so their products need rounding and a fused
    // result can differ from a rounded one. The lambdas capture these constants by value because
    // the returned rows outlive this function.
    const T s = T (0.7), s1 = T (1.3), s2 = T (-0.45), x = T (2.5), nanFill = nanWithPayload<T> (true, true);
    // The narrow form differs in the AVX512F columns alone: 8 floats or 4 doubles, that is,
    // 256-bit loops in that class too. A wrong number here moves the border between block and
    // tail, which shows only where the model tells the two apart.
    const Blocks oneVector { 4, 2, 8, 4, 8, 4, 16, 8 }, oneNarrowVector { 4, 2, 8, 4, 8, 4, 8, 4 };
    // The zeros leave a row out of the fusing classes; fusedOneNarrowVector and fusedPlain are the
    // opposite halves.
    const Blocks unfusedOneVector { 4, 2, 8, 4, 0, 0, 0, 0 }, unfusedTwoVectors { 8, 4, 16, 8, 0, 0, 0, 0 };
    const Blocks twoNarrowVectors { 8, 4, 16, 8, 16, 8, 16, 8 }, fusedOneNarrowVector { 0, 0, 0, 0, 8, 4, 8, 4 };
    // Every class runs a plain loop here, which is not the same as 0: a 0 would drop the row.
    const Blocks plain { kPlainLoop, kPlainLoop, kPlainLoop, kPlainLoop, kPlainLoop, kPlainLoop, kPlainLoop, kPlainLoop };
    const Blocks unfusedPlain { kPlainLoop, kPlainLoop, kPlainLoop, kPlainLoop, 0, 0, 0, 0 };
    const Blocks fusedPlain { 0, 0, 0, 0, kPlainLoop, kPlainLoop, kPlainLoop, kPlainLoop };

    return {
        { oneVector, { "vAdd in place", 2, 1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vAdd (in[0], out, n); }, [] (const T* v, bool) { return v[0] + v[1]; } } },
        { oneVector, { "vAdd", 2, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vAdd (in[0], in[1], out, n); }, [] (const T* v, bool) { return v[0] + v[1]; } } },
        { oneVector, { "vSub", 2, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vSub (in[0], in[1], out, n); }, [] (const T* v, bool) { return v[0] - v[1]; } } },
        { oneVector, { "vMul in place", 2, 1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vMul (in[0], out, n); }, [] (const T* v, bool) { return v[0] * v[1]; } } },
        { oneVector, { "vMul", 2, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vMul (in[0], in[1], out, n); }, [] (const T* v, bool) { return v[0] * v[1]; } } },
        { oneNarrowVector, { "vDiv", 2, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vDiv (in[0], in[1], out, n); }, [] (const T* v, bool) { return v[0] / v[1]; } } },
        { { 8, 8, 16, 16, 16, 16, 32, 16 }, { "vsAdd", 1, -1, 0, false, [s] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vsAdd (in[0], s, out, n); }, [s] (const T* v, bool) { return s + v[0]; } } },
        { { 16, 8, 32, 16, 32, 16, 32, 32 }, { "vsMul", 1, -1, 0, false, [s] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vsMul (in[0], s, out, n); }, [s] (const T* v, bool) { return s * v[0]; } } },
        { oneVector, { "vsDiv", 1, -1, 0, false, [s] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vsDiv (in[0], s, out, n); }, [s] (const T* v, bool) { return v[0] / s; } } },
        { { 4, 2, 8, 4, 8, 4, 16, 4 }, { "svDiv", 1, -1, 0, false, [s] (const TWKSIMD& k, In in, T* out, unsigned n) { k.svDiv (s, in[0], out, n); }, [s] (const T* v, bool) { return s / v[0]; } } },
        { { 4, 2, 8, 4, 8, 4, 16, 4 }, { "vRec", 1, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vRec (in[0], out, n); }, [] (const T* v, bool) { return T (1) / v[0]; } } },
        { oneVector, { "vSq in place", 1, 0, 0, false, [] (const TWKSIMD& k, In, T* out, unsigned n) { k.vSq (out, n); }, [] (const T* v, bool) { return v[0] * v[0]; } } },
        { oneVector, { "vSq", 1, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vSq (in[0], out, n); }, [] (const T* v, bool) { return v[0] * v[0]; } } },
        { oneNarrowVector, { "vAbs", 1, -1, 0, true, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vAbs (in[0], out, n); }, [] (const T* v, bool) { return absModel (v[0]); } } },
        { oneNarrowVector, { "vNeg", 1, -1, 0, true, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vNeg (in[0], out, n); }, [] (const T* v, bool) { return negModel (v[0]); } } },
        { oneNarrowVector, { "vFloor", 1, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vFloor (in[0], out, n); }, [] (const T* v, bool) { return std::floor (dazInput (v[0])); } } },
        { oneNarrowVector, { "vFrac", 1, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vFrac (in[0], out, n); },
                             [] (const T* v, bool) { const T a = dazInput (v[0]); return a - std::trunc (a); } } },
        { oneVector, { "vFill", 0, -1, 0, true, [x] (const TWKSIMD& k, In, T* out, unsigned n) { k.vFill (out, x, n); }, [x] (const T*, bool) { return x; } } },
        { oneVector, { "vFill with a NaN", 0, -1, 0, true, [nanFill] (const TWKSIMD& k, In, T* out, unsigned n) { k.vFill (out, nanFill, n); }, [nanFill] (const T*, bool) { return nanFill; } } },
        { plain, { "vClr", 0, -1, 0, true, [] (const TWKSIMD& k, In, T* out, unsigned n) { k.vClr (out, n); }, [] (const T*, bool) { return T (0); } } },
        // Crossfade: separately rounded in TWKSSE41; fused, in two orders, in the wide classes.
        { unfusedTwoVectors, { "vCrossfade", 3, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vCrossfade (in[0], in[1], in[2], out, n); },
                                  [] (const T* v, bool inBlock) { return inBlock ? ((v[0] * v[2]) + v[1]) - (v[1] * v[2]) : ((v[2] * v[0]) - (v[2] * v[1])) + v[1]; } } },
        { { 0, 0, 0, 0, 16, 8, 16, 8 }, { "vCrossfade (fused)", 3, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vCrossfade (in[0], in[1], in[2], out, n); },
                                    [] (const T* v, bool inBlock) {
                                        const T a = v[0], b = v[1], w = v[2];
                                        // Both forms compute a w + b (1 - w). In a block neither
                                        // product is rounded by itself, since each goes into an
                                        // fma. In the tail w b is rounded first, then the fused
                                        // difference, then the sum with b.
                                        return inBlock ? std::fma (-b, w, std::fma (a, w, b)) : b + std::fma (w, a, -(w * b));
                                    } } },
        { oneNarrowVector, { "vCopySign", 2, -1, 0, true, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vCopySign (in[0], in[1], out, n); },
                        [] (const T* v, bool) { return withBits (absModel (v[0]), ~std::uint64_t (0), std::signbit (v[1]) ? signBit<T>() : 0); } } },
        // Multiply-add kernels: every operation rounded in the unfused classes;
        // in the wide classes the product that meets the sum is fused with it.
        { unfusedOneVector, { "vMulAdd", 3, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vMulAdd (in[0], in[1], in[2], out, n); }, [] (const T* v, bool) { return (v[0] * v[1]) + v[2]; } } },
        { fusedOneNarrowVector, { "vMulAdd (fused)", 3, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vMulAdd (in[0], in[1], in[2], out, n); },
                                  [] (const T* v, bool) { return std::fma (v[0], v[1], v[2]); } } },
        { unfusedPlain, { "vMulSub", 3, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vMulSub (in[0], in[1], in[2], out, n); }, [] (const T* v, bool) { return (v[0] * v[1]) - v[2]; } } },
        { fusedPlain, { "vMulSub (fused)", 3, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vMulSub (in[0], in[1], in[2], out, n); },
                        [] (const T* v, bool) { return std::fma (v[0], v[1], -v[2]); } } },
        { oneVector, { "vAddMul", 3, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vAddMul (in[0], in[1], in[2], out, n); }, [] (const T* v, bool) { return (v[0] + v[1]) * v[2]; } } },
        { twoNarrowVectors, { "vSubMul", 3, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vSubMul (in[0], in[1], in[2], out, n); }, [] (const T* v, bool) { return (v[0] - v[1]) * v[2]; } } },
        { twoNarrowVectors, { "vMulMul", 3, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vMulMul (in[0], in[1], in[2], out, n); }, [] (const T* v, bool) { return (v[0] * v[1]) * v[2]; } } },
        { unfusedOneVector, { "vMulMulAdd", 4, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vMulMulAdd (in[0], in[1], in[2], in[3], out, n); },
                        [] (const T* v, bool) { return (v[0] * v[1]) + (v[2] * v[3]); } } },
        { fusedOneNarrowVector, { "vMulMulAdd (fused)", 4, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vMulMulAdd (in[0], in[1], in[2], in[3], out, n); },
                                  [] (const T* v, bool) { return std::fma (v[0], v[1], v[2] * v[3]); } } },
        { unfusedPlain, { "vMulMulSub", 4, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vMulMulSub (in[0], in[1], in[2], in[3], out, n); },
                                                    [] (const T* v, bool) { return (v[0] * v[1]) - (v[2] * v[3]); } } },
        { fusedPlain, { "vMulMulSub (fused)", 4, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vMulMulSub (in[0], in[1], in[2], in[3], out, n); },
                        [] (const T* v, bool) { return std::fma (v[0], v[1], -(v[2] * v[3])); } } },
        { oneNarrowVector, { "vSubsMul", 2, -1, 0, false, [s] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vSubsMul (in[0], in[1], s, out, n); }, [s] (const T* v, bool) { return (v[0] - v[1]) * s; } } },
        { { 8, 2, 16, 4, 0, 0, 0, 0 }, { "vsMulAdd", 2, -1, 0, false, [s] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vsMulAdd (in[0], s, in[1], out, n); }, [s] (const T* v, bool) { return (v[0] * s) + v[1]; } } },
        { { 0, 0, 0, 0, 16, 4, 16, 4 }, { "vsMulAdd (fused)", 2, -1, 0, false, [s] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vsMulAdd (in[0], s, in[1], out, n); },
                                           [s] (const T* v, bool) { return std::fma (v[0], s, v[1]); } } },
        { unfusedOneVector, { "vsMulsAdd", 1, -1, 0, false, [s1, s2] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vsMulsAdd (in[0], s1, s2, out, n); },
                        [s1, s2] (const T* v, bool) { return (v[0] * s1) + s2; } } },
        { fusedOneNarrowVector, { "vsMulsAdd (fused)", 1, -1, 0, false, [s1, s2] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vsMulsAdd (in[0], s1, s2, out, n); },
                                  [s1, s2] (const T* v, bool) { return std::fma (v[0], s1, s2); } } },
        { unfusedOneVector, { "vsMulsMulAdd", 2, -1, 0, false, [s1, s2] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vsMulsMulAdd (in[0], s1, in[1], s2, out, n); },
                        [s1, s2] (const T* v, bool) { return (v[0] * s1) + (v[1] * s2); } } },
        { fusedOneNarrowVector, { "vsMulsMulAdd (fused)", 2, -1, 0, false, [s1, s2] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vsMulsMulAdd (in[0], s1, in[1], s2, out, n); },
                                  [s1, s2] (const T* v, bool) { return std::fma (v[0], s1, v[1] * s2); } } },
    };
}

/** The processor's maximum: p if p > q, else q (so q on ties and NaNs), each
    operand read as zero under denormals-are-zero. */
template <typename T>
T processorMax (T p, T q)
{
    p = dazInput (p);
    q = dazInput (q);
    // The operand order is significant. processorMax (NaN, 1) is 1 but processorMax (1, NaN) is
    // NaN, and with a +0 and a -0 the second one wins, so swapping the arguments in a model
    // changes its result.
    return p > q ? p : q;
}

// The mirror of processorMax, again giving q on ties and NaNs. In vClip a NaN first becomes lo
// through the maximum and then stays lo here, so the clip of a NaN is -0.75.
template <typename T>
T processorMin (T p, T q)
{
    p = dazInput (p);
    q = dazInput (q);
    return p < q ? p : q;
}

/** The comparison, threshold, sign-copy and triangle kernels of the wide
    classes, which run 256-bit loops in both (the unfused classes' are
    modelled in TWKSSE41ReductionsTest.cpp and TWKSSE41FiltersTest.cpp). */
template <typename T>
std::vector<KernelRow<T>> wideSelectionKernelRows()
{
    using In = const T* const*;
    const T lo = T (-0.75), hi = T (1.5), t = T (0.25), c = T (3), amp = T (0.8), freq = T (1.3);
    const Blocks oneVector { 0, 0, 0, 0, 8, 4, 8, 4 }, fourVectors { 0, 0, 0, 0, 32, 16, 32, 16 };
    // Clears the magnitude's own sign before giving it that of x, so a negative magnitude loses
    // its sign. The block models below leave this step out, and the two differ for that reason.
    const auto withSignBitOf = [] (T magnitude, T x) { return withBits (absModel (magnitude), ~std::uint64_t (0), std::signbit (x) ? signBit<T>() : 0); };
    // The comparison t <= x is false for a NaN, so vThreshold turns a NaN into t, here 0.25, and
    // vThreshSignedConst turns it into -c, here -3.
    return {
        { fourVectors, { "vClip", 1, -1, 0, false, [=] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vClip (in[0], lo, hi, out, n); },
                         [=] (const T* v, bool) { return processorMin (processorMax (v[0], lo), hi); } } },
        { oneVector, { "vMax", 2, -1, 0, true, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vMax (in[0], in[1], out, n); },
                       [] (const T* v, bool) { return processorMax (v[0], v[1]); } } },
        { oneVector, { "vMaxMag", 2, -1, 0, true, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vMaxMag (in[0], in[1], out, n); },
                       [] (const T* v, bool) { return processorMax (absModel (v[0]), absModel (v[1])); } } },
        { oneVector, { "vThreshold", 1, -1, 0, true, [=] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vThreshold (in[0], t, out, n); },
                       [=] (const T* v, bool) { return t <= dazInput (v[0]) ? v[0] : t; } } },
        { fourVectors, { "vThreshSignedConst", 1, -1, 0, true, [=] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vThreshSignedConst (in[0], t, c, out, n); },
                         [=] (const T* v, bool) { return t <= dazInput (v[0]) ? c : negModel (c); } } },
        // The blocks XOR the sign of x onto max (|x|, t); the tail puts it on
        // |f|, f = t for a NaN x, else max (t, |x|). A negative threshold
        // parts them at NaNs.
        { oneVector, { "vSignedThreshold", 1, -1, 0, true, [=] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vSignedThreshold (in[0], t, out, n); },
                       [=] (const T* v, bool inBlock) {
                           // With t = 0.25, x = -0.1 gives a magnitude of 0.25 and so -0.25, while
                           // x = -2 comes back as -2. A positive threshold gives the same on both
                           // paths, NaNs included.
                           const T x = v[0];
                           if (inBlock)
                               return withBits (processorMax (absModel (x), t), ~std::uint64_t (0), std::signbit (x) ? signBit<T>() : 0);
                           // The NaN test is needed because processorMax returns its second
                           // operand for a NaN, and with |x| second that would be the NaN rather
                           // than t.
                           return withSignBitOf (x != x ? t : processorMax (t, absModel (x)), x);
                       } } },
        { oneVector, { "vSignedThreshold below zero", 1, -1, 0, true, [=] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vSignedThreshold (in[0], -t, out, n); },
                       [=] (const T* v, bool inBlock) {
                           // This row makes the two paths disagree. For a negative NaN and a
                           // threshold of -0.25, the block takes -0.25 and flips its sign to 0.25;
                           // the tail takes |-0.25| and makes it -0.25. For ordinary x the maximum
                           // is |x| and both agree.
                           const T x = v[0];
                           if (inBlock)
                               return withBits (processorMax (absModel (x), -t), ~std::uint64_t (0), std::signbit (x) ? signBit<T>() : 0);
                           return withSignBitOf (x != x ? -t : processorMax (-t, absModel (x)), x);
                       } } },
        { oneVector, { "vTri", 1, -1, 0, false, [=] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vTri (in[0], amp, freq, out, n); },
                       [=] (const T* v, bool) { const T h = freq * v[0]; return (amp + amp) * std::fabs (std::nearbyint (h) - h); } } },
        { oneVector, { "vTriNorm", 1, -1, 0, false, [] (const TWKSIMD& k, In in, T* out, unsigned n) { k.vTriNorm (in[0], out, n); },
                       [] (const T* v, bool inBlock) {
                           const T x = v[0];
                           // Both give the distance to the nearest integer, so x = 0.25 yields 0.5
                           // after doubling. They part where x + 0.5 rounds: for the largest float
                           // below 0.5 the sum rounds up to 1 and the block gives 1, while the
                           // tail gives 1 - 2^-24.
                           const T d = inBlock ? x - std::floor (x + T (0.5)) : std::round (dazInput (x)) - x;
                           return std::fabs (d + d);
                       } } },
    };
}

std::vector<KernelRow<int>> intKernelRows()
{
    using In = const int* const*;
    // Being 2^16 + 1, it makes the product v * 2^16 + v, so the high part wraps while the low half
    // of v stays visible.
    const int s = 65537;
    // The exact result is formed in 64 bits and then cut to its low 32, because overflow in a
    // plain int expression is undefined in C++. INT_MAX + 65537 thus becomes INT_MIN + 65536.
    const auto wrap = [] (std::int64_t value) { return static_cast<int> (static_cast<std::uint32_t> (value)); };
    // Four vectors per block: 128-bit ones in the classes without 256-bit integer
    // arithmetic. int has one type: both columns of a class say the same.
    const Blocks blocks { 16, 16, 16, 16, 32, 32, 32, 32 };
    return {
        { blocks, { "vsAdd (int)", 1, -1, 0, true, [s] (const TWKSIMD& k, In in, int* out, unsigned n) { k.vsAdd (in[0], s, out, n); }, [s, wrap] (const int* v, bool) { return wrap (std::int64_t (v[0]) + s); } } },
        { blocks, { "vsMul (int)", 1, -1, 0, true, [s] (const TWKSIMD& k, In in, int* out, unsigned n) { k.vsMul (in[0], s, out, n); }, [s, wrap] (const int* v, bool) { return wrap (std::int64_t (v[0]) * s); } } },
    };
}

/** The kernels the suite models for the class, each with the class's block;
    empty for a class without models. */
template <typename T>
std::vector<ElementwiseCase<T>> casesFor (TWKKernelClass kernelClass)
{
    // Rows are built afresh on each call, so the block written into a row below does not leak into
    // another class's cases.
    std::vector<KernelRow<T>> rows;
    if constexpr (std::is_same<T, int>::value)
        rows = intKernelRows();
    else
    {
        // The wide selection rows would not drop out by themselves for AVXFMA floats: their AVX
        // column is 0 and their AVX2 column is not, which Blocks::of reads as a fused kernel.
        // Hence the explicit exclusion.
        rows = kernelRows<T>();
        // TWKAVXFMA's float clips, maxima and thresholds are TWKAVX's, not
        // the wide classes'.
        if (! (kernelClass == TWKKernelClass::AVXFMA && std::is_same<T, float>::value))
            for (KernelRow<T>& row : wideSelectionKernelRows<T>())
                rows.push_back (row);
    }
    std::vector<ElementwiseCase<T>> cases;
    for (KernelRow<T>& row : rows)
    {
        const unsigned block = row.blocks.template of<T> (kernelClass);
        // 0 is tested before kPlainLoop is turned into 0, because the two mean opposite things:
        // leave the kernel out, or run it without blocks.
        if (block == 0)
            continue;
        // From here on 0 stands for a plain loop. checkCase then counts no main block, and its
        // models are called with inBlock false throughout.
        row.kernel.block = block == kPlainLoop ? 0 : block;
        cases.push_back (row.kernel);
    }
    return cases;
}

/** Which array is where: a misaligned offset per array, and which input the
    output shares (-1: its own array). */
struct Layout
{
    std::string name;
    std::vector<unsigned> offsets;  // inputs first, then the separate output if any
    // An index into offsets as well. For an in-place kernel it equals ioInput in each layout.
    int outputSharesInput;
};

// Builds the list that checkCase walks for each length. A kernel with two inputs and its own
// output gets nine layouts: two with equal offsets, three with one array misaligned and four with
// a shared output. An in-place kernel with two inputs gets four, as its output has no other place
// to go.
template <typename T>
std::vector<Layout> layoutsFor (unsigned numInputs, int ioInput)
{
    const unsigned numArrays = numInputs + (ioInput < 0 ? 1 : 0);
    const auto arrayName = [numInputs] (unsigned index) { return index < numInputs ? "input " + std::to_string (index) : std::string ("output"); };
    // 32 bytes past a 64-byte boundary: aligned for 256-bit loops, not for 512-bit ones.
    const unsigned halfOf512Bits = 32 / sizeof (T);
    std::vector<Layout> layouts { { "all aligned", std::vector<unsigned> (numArrays, 0), ioInput },
                                  { "all 32 bytes off a 64-byte boundary", std::vector<unsigned> (numArrays, halfOf512Bits), ioInput } };
    for (unsigned misaligned = 0; misaligned < numArrays; ++misaligned)
    {
        Layout layout { arrayName (misaligned) + " misaligned", std::vector<unsigned> (numArrays, 0), ioInput };
        // One element is 4 or 8 bytes, which breaks even 16-byte alignment. Moving one array at a
        // time catches a loop that tests the alignment of one pointer and assumes that of another.
        layout.offsets[misaligned] = 1;
        layouts.push_back (layout);
    }
    if (ioInput < 0)
    {
        for (unsigned shared = 0; shared < numInputs; ++shared)
            for (unsigned offset : { 0u, 1u })
            {
                // The separate output array keeps its entry in the offsets, so it is still
                // allocated and its guards are still checked, though the kernel gets the input's
                // address.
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
    for (unsigned n : sweepLengths())
    {
        // The first nv elements fall in main blocks. With n = 70 and blocks of 16, nv is 64 and
        // elements 64 to 69 are the tail.
        const unsigned nv = c.block == 0 ? 0 : n - n % c.block;
        for (const Layout& layout : layoutsFor<T> (c.numInputs, c.ioInput))
        {
            // Held by pointer because GuardedArray cannot be copied, which a growing vector would
            // otherwise require.
            std::vector<std::unique_ptr<GuardedArray<T>>> arrays;
            for (unsigned offset : layout.offsets)
                arrays.push_back (std::make_unique<GuardedArray<T>> (n, offset));

            std::vector<std::vector<T>> inputs;
            const T* in[4] = {};
            for (unsigned j = 0; j < c.numInputs; ++j)
            {
                // The seed varies with the input's index, so the inputs differ and a kernel that
                // mixed up its operands would not match. The vectors stay as the unchanged
                // originals once the kernel has run.
                inputs.push_back (testValues<T> (n, seed + 100 * n + j));
                copyInto (arrays[j]->data(), inputs[j]);
                in[j] = arrays[j]->data();
            }
            // The last array is the output only where the kernel has a separate one; for in-place
            // kernels it is an input, and the first branch applies.
            T* out = layout.outputSharesInput >= 0 ? arrays[layout.outputSharesInput]->data() : arrays.back()->data();
            if (layout.outputSharesInput < 0)
            {
                // A separate output starts with unrelated values, so an element that the kernel
                // leaves out does not match by chance of a fresh buffer.
                const std::vector<T> garbage = testValues<T> (n, seed + 7777 + n);
                copyInto (out, garbage);
            }

            std::vector<T> expected (n);
            for (unsigned i = 0; i < n; ++i)
            {
                T x[4] = {};
                for (unsigned j = 0; j < c.numInputs; ++j)
                    x[j] = inputs[j][i];
                // Computed before the kernel runs and from the vectors rather than the arrays,
                // since a shared output overwrites its input. The model is told which side of nv
                // the element is on.
                expected[i] = c.model (x, i < nv);
            }

            c.run (kernel, in, out, n);

            const auto where = [&] { return c.name + " (" + typeName<T>() + ", " + mode + "), n = " + std::to_string (n) + ", " + layout.name; };
            for (unsigned i = 0; i < n; ++i)
                if (! matchesBits (expected[i], out[i], c.nanBitsExact))
                {
                    ADD_FAILURE() << where() << ": element " << i << (i < nv ? " (main block)" : " (tail)") << " is " << show (out[i]) << ", model gives " << show (expected[i]);
                    // Ends this case at its first mismatch; checkAll goes on with the next kernel.
                    return;
                }
            // An input that is also the output is expected to change and is left out; the others
            // must keep their bits.
            for (unsigned j = 0; j < c.numInputs; ++j)
                if (int (j) != layout.outputSharesInput && ! holds (in[j], inputs[j]))
                {
                    ADD_FAILURE() << where() << ": input " << j << " was written";
                    return;
                }
            // This comes last because looking at the guards also lifts their poison.
            for (auto& array : arrays)
                if (! array->guardsIntact())
                {
                    ADD_FAILURE() << where() << ": wrote outside its elements";
                    return;
                }
        }
    }
}

// Passes if the kernel returns without touching a pointer: the inputs and the output are null and
// n is 0. Scalar arguments are still the ones bound in the table.
template <typename T>
void checkEmptyCallsWithNullPointers (const TWKSIMD& kernel, const ElementwiseCase<T>& c)
{
    const T* in[4] = {};
    c.run (kernel, in, nullptr, 0);
}

class ElementwiseKernels : public KernelClassTest
{
protected:
    template <typename T>
    void checkAll (const char* mode)
    {
        const std::vector<ElementwiseCase<T>> cases = casesFor<T> (GetParam());
        // The skip returns from this helper and not from the test that called it, so a test with
        // two calls to checkAll goes through both.
        if (cases.empty())
            GTEST_SKIP() << "no reference models for " << vTWK_kernelClassName (GetParam()) << " yet";
        unsigned seed = 1;
        // Kernels start from seeds 1000, 2000 and so on, by their place in the list, so adding a
        // row in the middle changes the inputs of those after it.
        for (const ElementwiseCase<T>& c : cases)
            checkCase (kernel(), c, 1000 * seed++, mode);
    }
};

// The int is first converted to T and the product rounded in T, then widened to double without
// loss. Using double throughout would miss the rounding of large ints in the float form.
template <typename T>
int truncatedProductModel (int a, T b)
{
    const double product = static_cast<T> (a) * b;
    // Out-of-range values are caught before the cast, which would be undefined for them. The lower
    // bound is -2^31 - 1 because anything above it still truncates to INT_MIN: -2147483648.5
    // becomes -2147483648.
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
        // Sharing is tried with a alone, whose elements have the output's type.
        bool outIsA;
    };
    const MulLayout layouts[] = {
        { "all aligned", 0, 0, 0, false }, { "a misaligned", 1, 0, 0, false }, { "b misaligned", 0, 1, 0, false },
        { "output misaligned", 0, 0, 1, false }, { "output in place of a", 0, 0, 0, true }, { "output in place of a, misaligned", 1, 0, 0, true },
    };
    std::mt19937 rng (17);
    for (unsigned n = 0; n <= kSweepMaxLength; ++n)
        for (const MulLayout& layout : layouts)
        {
            GuardedArray<int> a (n, layout.offsetA), out (n, layout.offsetOut);
            GuardedArray<T> b (n, layout.offsetB);
            std::vector<int> aValues (n);
            std::vector<T> bValues = testValues<T> (n, 500 + n);
            // The random shift of 0 to 23 bits spreads the magnitudes from the full int range down
            // to -256 to 255, so that products both inside and outside the int range occur.
            for (unsigned i = 0; i < n; ++i)
                aValues[i] = static_cast<int> (rng()) >> (rng() % 24);
            copyInto (a.data(), aValues);
            copyInto (b.data(), bValues);
            int* target = layout.outIsA ? a.data() : out.data();

            kernel.vMul (a.data(), b.data(), target, n);

            // The model reads the saved values, as a itself has been overwritten where it is the
            // target.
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
    for (unsigned n = 0; n <= kSweepMaxLength; ++n)
        for (unsigned offsetA : { 0u, 1u })
            for (unsigned offsetB : { 0u, 1u })
            {
                GuardedArray<T> a (n, offsetA), b (n, offsetB);
                const std::vector<T> aValues = testValues<T> (n, 40 + n), bValues = testValues<T> (n, 90 + n);
                copyInto (a.data(), aValues);
                copyInto (b.data(), bValues);
                kernel.vSwap (a.data(), b.data(), n);
                // Compared by bits: a swap has to move NaNs, zeros and subnormals unchanged.
                EXPECT_TRUE (holds (a.data(), bValues)) << typeName<T>() << " n = " << n;
                EXPECT_TRUE (holds (b.data(), aValues)) << typeName<T>() << " n = " << n;
                EXPECT_TRUE (a.guardsIntact() && b.guardsIntact()) << typeName<T>() << " n = " << n;

                // After the first swap a holds b's values, and swapping it with itself must keep
                // them. An exchange built on XOR would clear the array here.
                kernel.vSwap (a.data(), a.data(), n);
                EXPECT_TRUE (holds (a.data(), bValues)) << typeName<T>() << " swapping an array with itself, n = " << n;
            }
}
/** The classes whose crossfade and multiply-add kernels fuse their products
    (the crossfade in two orders, two roundings in the blocks of 16 floats or
    8 doubles, three in the tail): TWKAVXFMA's fuse as TWKAVX2FMA's do, in
    both precisions. */
bool fusesCrossfade (TWKKernelClass kernelClass)
{
    return kernelClass == TWKKernelClass::AVXFMA || kernelClass == TWKKernelClass::AVX2FMA || kernelClass == TWKKernelClass::AVX512F;
}

/** The lengths that put a kernel's reads and writes right up to its arrays'
    ends: inside the tail, at the last block and just past it. */
std::vector<unsigned> edgeLengths (unsigned block)
{
    // A plain loop has no block border to probe, so a few short lengths and the long one do.
    if (block == 0)
        return { 1, 2, 3, kSweepLongLength };
    // For a block of 8 these are 1, 7, 8, 9, 19 and the long length. With 19, two blocks are
    // followed by a tail of three.
    return { 1, block - 1, block, block + 1, 2 * block + 3, kSweepLongLength };
}

/** Runs every modelled kernel of the class on arrays that end at, then start
    at, an unreadable page: a read or write outside the n elements faults. */
template <typename T>
void runAgainstGuardPages (const TWKSIMD& kernel, TWKKernelClass kernelClass)
{
    // Results are not compared here, as checkCase does that; the page protection is the whole
    // check. The two edges cannot be tried at once, since an array touches a guard page with one
    // end at a time.
    for (const ElementwiseCase<T>& c : casesFor<T> (kernelClass))
        for (unsigned n : edgeLengths (c.block))
            for (auto edge : { PageEdge::end, PageEdge::start })
            {
                SCOPED_TRACE (c.name + " (" + typeName<T>() + "), n = " + std::to_string (n) + (edge == PageEdge::end ? ", ending at" : ", starting at") + " a guard page");
                std::vector<std::unique_ptr<PageGuardedArray<T>>> arrays;
                const T* in[4] = {};
                for (unsigned j = 0; j < c.numInputs; ++j)
                {
                    arrays.push_back (std::make_unique<PageGuardedArray<T>> (n, edge));
                    arrays.back()->fill (testValues<T> (n, 31 + j));
                    in[j] = arrays.back()->data();
                }
                // Allocated for in-place kernels as well, where it goes unused and out points to
                // the shared input instead.
                arrays.push_back (std::make_unique<PageGuardedArray<T>> (n, edge));
                T* out = c.ioInput >= 0 ? arrays[c.ioInput]->data() : arrays.back()->data();
                c.run (kernel, in, out, n);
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
    // The models of floor, fraction, maximum and threshold switch through dazInput, which reads
    // the mode bits at each call, while the arithmetic models follow the modes by themselves.
    checkAll<float> ("DAZ and FTZ");
    checkAll<double> ("DAZ and FTZ");
}

TEST_P (ElementwiseKernels, IntKernelsWrapAroundForEveryLengthAndLayout)
{
    checkAll<int> ("integer");
}

TEST_P (ElementwiseKernels, EmptyCallsAcceptNullPointers)
{
    for (const auto& c : casesFor<float> (GetParam()))
        checkEmptyCallsWithNullPointers (kernel(), c);
    for (const auto& c : casesFor<double> (GetParam()))
        checkEmptyCallsWithNullPointers (kernel(), c);
    for (const auto& c : casesFor<int> (GetParam()))
        checkEmptyCallsWithNullPointers (kernel(), c);
    // These kernels have no row in the tables, so they are called by hand. The casts are there to
    // choose the overload, which a bare nullptr could not do.
    kernel().vMul (static_cast<const int*> (nullptr), static_cast<const float*> (nullptr), nullptr, 0);
    kernel().vMul (static_cast<const int*> (nullptr), static_cast<const double*> (nullptr), nullptr, 0);
    kernel().vSwap (static_cast<float*> (nullptr), nullptr, 0);
    kernel().vSwap (static_cast<double*> (nullptr), nullptr, 0);
}

TEST_P (ElementwiseKernels, CrossfadeBlocksAndTailEvaluateInTheirOwnOrders)
{
    if (fusesCrossfade (GetParam()))
        GTEST_SKIP() << vTWK_kernelClassName (GetParam()) << " fuses its crossfade: FusedCrossfadeBlocksAndTailRoundDifferently checks it";
    if (casesFor<float> (GetParam()).empty())
        GTEST_SKIP() << "no reference model for " << vTWK_kernelClassName (GetParam()) << " yet";

    // With c = 1 the blocks give (a + b) - b and the tail (a - b) + b: here
    // they differ in the last bit, so every element shows where it fell. One
    // block is two vectors; one element more falls in the tail.
    const float a = 1.1f, b = 3.0f, c = 1.0f;
    // Adding 3 first lifts the sum above 4, where floats are 2^-21 apart, and the low bits of 1.1f
    // are lost. Subtracting first stays near -1.9, where the spacing is 2^-23, and adding 3 again
    // gives back 1.1f exactly.
    const float blockValue = ((a * c) + b) - (b * c), tailValue = ((c * a) - (c * b)) + b;
    // Without a difference between the two values, the checks below would pass for either order
    // and prove nothing.
    ASSERT_NE (blockValue, tailValue);
    // With vectors of four floats the block is 8, so nine elements put one, at index 8, in the
    // tail.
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

    // The factor 1 is left out of these expressions because multiplying by it is exact.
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
    // Truncation is toward zero: -3 x 1.5 = -4.5 gives -4, where rounding down would give -5, and
    // 5 x -0.5 = -2.5 gives -2.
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
    // The ten rows fill 20 elements, row r at r and again at r + 10, so the same case is seen at
    // two distances from the start.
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
    // Where the int block is 16, the last element is the tail and repeats the INT_MAX of the
    // first, so block and tail meet the same overflow. Where it is 32, the 17 elements are all
    // tail.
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
    // Five floats are one block of four and a tail of one in SSE41, and tail alone in the classes
    // with blocks of 8.
    kernel().vAbs (in, absOut, 5);
    kernel().vNeg (in, negOut, 5);
    kernel().vCopySign (in, negativeZeros, signOut, 5);
    EXPECT_TRUE (sameBits (absOut[0], 0.0f)) << "|-0| is +0";
    // Tells a sign flip from a subtraction: 0 - (+0) is +0 under the default rounding.
    EXPECT_TRUE (sameBits (negOut[1], -0.0f)) << "-(+0) is -0";
    EXPECT_TRUE (sameBits (negOut[2], -nanPositive)) << "NaN keeps its payload";
    EXPECT_TRUE (sameBits (absOut[3], std::numeric_limits<float>::infinity()));
    // The sign is read with signbit since one element is a NaN, for which comparisons are false.
    // The source of the signs is -0, which a kernel testing for values below zero would take as
    // positive.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE (std::signbit (signOut[i])) << "copying the sign of -0 makes element " << i << " negative";
    EXPECT_EQ (signOut[4], -2.5f);
}

TEST_P (ElementwiseKernels, FusedCrossfadeBlocksAndTailRoundDifferently)
{
    if (! fusesCrossfade (GetParam()))
        GTEST_SKIP() << vTWK_kernelClassName (GetParam()) << " rounds every product of its crossfade: CrossfadeBlocksAndTailEvaluateInTheirOwnOrders checks it";

    // w = 1, a = 1, b = 2^24: the blocks give fma(-b, 1, fma(1, 1, b)) = 0,
    // since 1 + 2^24 rounds to 2^24; the tail gives b + fma(1, 1, -b) = 1.
    // The float blocks hold 16 elements: 0 to 15 are blocked, 16 is the tail.
    std::vector<float> a (17, 1.0f), b (17, 16777216.0f), w (17, 1.0f), out (17, -1.0f);
    // out begins at -1, which neither path can give, so an element left unwritten shows as well.
    kernel().vCrossfade (a.data(), b.data(), w.data(), out.data(), 17);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (out[i], 0.0f) << "element " << i;
    EXPECT_EQ (out[16], 1.0f);
    // The same array is used again: elements 0 to 14 held 0 from the blocks and must now hold the
    // tail's 1.
    kernel().vCrossfade (a.data(), b.data(), w.data(), out.data(), 15);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ (out[i], 1.0f) << "fifteen elements are all tail: element " << i;

    // The same in double with b = 2^53 and blocks of 8.
    std::vector<double> ad (9, 1.0), bd (9, 9007199254740992.0), wd (9, 1.0), outd (9, -1.0);
    // 1 + 2^53 lies halfway between two doubles and rounds to the even one, 2^53, so the 1 is lost
    // in the blocks as it was in float.
    kernel().vCrossfade (ad.data(), bd.data(), wd.data(), outd.data(), 9);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (outd[i], 0.0) << "element " << i;
    EXPECT_EQ (outd[8], 1.0);

    // w = 0 gives b exactly on both paths, -0 turning into +0.
    std::vector<float> zeros (17, 0.0f), negativeZeros (17, -0.0f);
    // In a block, fma (1, 0, -0) adds +0 to -0 and gives +0, and the second fma keeps it. In the
    // tail the rounded product is -0, its negation +0, and b + 0 is again +0.
    kernel().vCrossfade (a.data(), negativeZeros.data(), zeros.data(), out.data(), 17);
    for (int i = 0; i < 17; ++i)
        EXPECT_TRUE (sameBits (out[i], 0.0f)) << "element " << i;
}

/** Probes of which product a multiply-add kernel fuses. With e half the
    type's precision (2^-12 for float, 2^-27 for double), (1 + e)^2 - 1 is
    2e + e^2 when the square and the subtraction round once, and 2e when the
    square rounds first (e^2 falls below its last bit, to even). */
template <typename T>
void checkFusionProbes (const TWKSIMD& kernel)
{
    // Integer division gives the exponent: -(24 + 1) / 2 is -12 for float, and -(53 + 1) / 2 is
    // -27 for double.
    const T e = std::ldexp (T (1), -(std::numeric_limits<T>::digits + 1) / 2);
    // p is exact. In float p^2 is 1 + 2^-11 + 2^-24, and the last term is half a unit in the last
    // place, so rounding to even drops it. Both expected values are themselves exact in T.
    const T p = T (1) + e, fused = T (2) * e + e * e, rounded = T (2) * e;
    // 2^65 squared overflows float (and 2^513 double) before the third factor
    // could bring it back.
    const T huge = std::ldexp (T (1), std::numeric_limits<T>::max_exponent / 2 + 1), tiny = T (1) / huge;
    using Run = std::function<void (const TWKSIMD&, const T* a, const T* b, const T* c, const T* d, T s, T t, T* out, unsigned n)>;
    struct Probe
    {
        const char* what;
        // a to d fill whole arrays, s and t are scalars, and those a kernel does not take are 0
        // and ignored by its lambda.
        T a, b, c, d, s, t, expected;
        Run run;
    };
    // Each pair of probes pins down one side. For vMulMulAdd with 1, -1, p, p, rounding c d first
    // leaves 2e after the -1 is added; had c d been the fused product, e^2 would survive. With p,
    // p, -1, 1 the e^2 must survive.
    const Probe probes[] = {
        { "vMulAdd fuses a b with c", p, p, -1, 0, 0, 0, fused, [] (const TWKSIMD& k, const T* a, const T* b, const T* c, const T*, T, T, T* out, unsigned n) { k.vMulAdd (a, b, c, out, n); } },
        { "vMulSub fuses a b with -c", p, p, 1, 0, 0, 0, fused, [] (const TWKSIMD& k, const T* a, const T* b, const T* c, const T*, T, T, T* out, unsigned n) { k.vMulSub (a, b, c, out, n); } },
        { "vMulMulAdd rounds c d first", 1, -1, p, p, 0, 0, rounded,
          [] (const TWKSIMD& k, const T* a, const T* b, const T* c, const T* d, T, T, T* out, unsigned n) { k.vMulMulAdd (a, b, c, d, out, n); } },
        { "vMulMulAdd fuses a b", p, p, -1, 1, 0, 0, fused,
          [] (const TWKSIMD& k, const T* a, const T* b, const T* c, const T* d, T, T, T* out, unsigned n) { k.vMulMulAdd (a, b, c, d, out, n); } },
        { "vMulMulSub rounds c d first", 1, 1, p, p, 0, 0, -rounded,
          [] (const TWKSIMD& k, const T* a, const T* b, const T* c, const T* d, T, T, T* out, unsigned n) { k.vMulMulSub (a, b, c, d, out, n); } },
        { "vMulMulSub fuses a b", p, p, 1, 1, 0, 0, fused,
          [] (const TWKSIMD& k, const T* a, const T* b, const T* c, const T* d, T, T, T* out, unsigned n) { k.vMulMulSub (a, b, c, d, out, n); } },
        { "vsMulAdd fuses a s with b", p, -1, 0, 0, p, 0, fused, [] (const TWKSIMD& k, const T* a, const T* b, const T*, const T*, T s, T, T* out, unsigned n) { k.vsMulAdd (a, s, b, out, n); } },
        { "vsMulsAdd fuses a s with t", p, 0, 0, 0, p, -1, fused, [] (const TWKSIMD& k, const T* a, const T*, const T*, const T*, T s, T t, T* out, unsigned n) { k.vsMulsAdd (a, s, t, out, n); } },
        { "vsMulsMulAdd rounds b t first", 1, p, 0, 0, -1, p, rounded,
          [] (const TWKSIMD& k, const T* a, const T* b, const T*, const T*, T s, T t, T* out, unsigned n) { k.vsMulsMulAdd (a, s, b, t, out, n); } },
        { "vsMulsMulAdd fuses a s", p, -1, 0, 0, p, 1, fused,
          [] (const TWKSIMD& k, const T* a, const T* b, const T*, const T*, T s, T t, T* out, unsigned n) { k.vsMulsMulAdd (a, s, b, t, out, n); } },
        { "vMulMul multiplies a b first", huge, huge, tiny, 0, 0, 0, std::numeric_limits<T>::infinity(),
          [] (const TWKSIMD& k, const T* a, const T* b, const T* c, const T*, T, T, T* out, unsigned n) { k.vMulMul (a, b, c, out, n); } },
        { "vSubMul subtracts first", 3, 1, 2, 0, 0, 0, 4, [] (const TWKSIMD& k, const T* a, const T* b, const T* c, const T*, T, T, T* out, unsigned n) { k.vSubMul (a, b, c, out, n); } },
        { "vSubsMul subtracts first", 3, 1, 0, 0, 2, 0, 4, [] (const TWKSIMD& k, const T* a, const T* b, const T*, const T*, T s, T, T* out, unsigned n) { k.vSubsMul (a, b, s, out, n); } },
    };
    // The probes rest on these two being different numbers in T.
    ASSERT_NE (fused, rounded);
    // 35 elements: two blocks of the widest kernel and a tail, so both paths
    // show the probe's value.
    constexpr unsigned n = 35;
    for (const Probe& probe : probes)
    {
        const std::vector<T> a (n, probe.a), b (n, probe.b), c (n, probe.c), d (n, probe.d);
        // -7 is not the expected value of any probe, so an unwritten element fails.
        std::vector<T> out (n, T (-7));
        probe.run (kernel, a.data(), b.data(), c.data(), d.data(), probe.s, probe.t, out.data(), n);
        for (unsigned i = 0; i < n; ++i)
            if (! sameBits (out[i], probe.expected))
            {
                ADD_FAILURE() << probe.what << " (" << typeName<T>() << "): element " << i << " is " << show (out[i]) << ", expected " << show (probe.expected);
                // Leaves the loop over elements alone, so one line is reported for this probe and
                // the following ones still run.
                break;
            }
    }
}

TEST_P (ElementwiseKernels, MultiplyAddKernelsFuseExactlyTheProductTheyName)
{
    // The same classes fuse both groups of kernels, so the crossfade's predicate serves here too.
    if (! fusesCrossfade (GetParam()))
        GTEST_SKIP() << vTWK_kernelClassName (GetParam()) << " rounds every product of its multiply-add kernels";
    checkFusionProbes<float> (kernel());
    checkFusionProbes<double> (kernel());
}

TEST_P (ElementwiseKernels, NoKernelTouchesMemoryPastEitherEndOfItsArrays)
{
    const TWKKernelClass kernelClass = GetParam();
    if (casesFor<float> (kernelClass).empty())
        GTEST_SKIP() << "no reference models for " << vTWK_kernelClassName (kernelClass) << " yet";
    runAgainstGuardPages<float> (kernel(), kernelClass);
    runAgainstGuardPages<double> (kernel(), kernelClass);
    runAgainstGuardPages<int> (kernel(), kernelClass);

    // Covers kernels that have no row in the tables: sum and difference, the integer-result
    // product, swap and index sort. Nothing is compared; an access past an end shows as a fault.
    for (unsigned n : { 1u, 15u, 16u, 17u, 33u, 67u, kSweepLongLength })
        for (auto edge : { PageEdge::end, PageEdge::start })
        {
            SCOPED_TRACE ("n = " + std::to_string (n));
            PageGuardedArray<float> a (n, edge), b (n, edge), sum (n, edge), diff (n, edge);
            PageGuardedArray<double> ad (n, edge), bd (n, edge), sumd (n, edge), diffd (n, edge);
            PageGuardedArray<int> integers (n, edge), indices (n, edge);
            a.fill (testValues<float> (n, 5));
            ad.fill (testValues<double> (n, 6));
            // The two precisions pass opposite values for the last argument, and so do the
            // vSortIndex calls below.
            kernel().vSumDiff (a.data(), b.data(), sum.data(), diff.data(), n, true);
            kernel().vSumDiff (ad.data(), bd.data(), sumd.data(), diffd.data(), n, false);
            kernel().vMul (integers.data(), a.data(), indices.data(), n);
            kernel().vMul (integers.data(), ad.data(), indices.data(), n);
            kernel().vSwap (a.data(), b.data(), n);
            kernel().vSwap (ad.data(), bd.data(), n);
            kernel().vSortIndex (a.data(), indices.data(), n, true);
            kernel().vSortIndex (ad.data(), indices.data(), n, false);
        }
}

TEST_P (ElementwiseKernels, FloorAndFracReportInexactInTheBlocksOnly)
{
    if (! fusesCrossfade (GetParam()))
        GTEST_SKIP() << "only the wide classes specify the precision flag of their rounding kernels";

    // 8 floats or 4 doubles make one block of the 256-bit rounding loops;
    // one element fewer is all tail.
    constexpr unsigned kPrecisionFlag = 0x20;
    const long original = kernel().getCSR();
    const auto flagAfter = [&] (auto run) {
        // The six low bits are the sticky exception flags. They stay set until cleared, so one
        // left over from earlier work would look as if the kernel had raised it. The other control
        // bits are kept.
        kernel().setCSR (original & ~0x3FL);
        run();
        // Must be read before the original word is put back, which overwrites the flags.
        const bool raised = (kernel().getCSR() & kPrecisionFlag) != 0;
        kernel().setCSR (original);
        return raised;
    };
    // 0.5 is not an integer, so rounding it is inexact and gives the flag a reason to rise.
    const std::vector<float> halves (8, 0.5f);
    const std::vector<double> halvesd (4, 0.5);
    std::vector<float> out (8);
    std::vector<double> outd (4);
    // TWKAVXFMA's float rounding kernels are TWKAVX's; its double ones are
    // TWKAVX2FMA's.
    if (GetParam() != TWKKernelClass::AVXFMA)
    {
        // Eight floats are one block and raise the flag; the seven of the next call are all tail
        // and must not.
        EXPECT_TRUE (flagAfter ([&] { kernel().vFloor (halves.data(), out.data(), 8); }));
        EXPECT_FALSE (flagAfter ([&] { kernel().vFloor (halves.data(), out.data(), 7); }));
        EXPECT_EQ (out[0], 0.0f);
    }
    // The subtraction 0.5 - 0 is exact, so a raised flag can come only from the rounding step.
    EXPECT_TRUE (flagAfter ([&] { kernel().vFrac (halvesd.data(), outd.data(), 4); }));
    EXPECT_FALSE (flagAfter ([&] { kernel().vFrac (halvesd.data(), outd.data(), 3); }));
    EXPECT_EQ (outd[0], 0.5);
}

LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES (ElementwiseKernels);
