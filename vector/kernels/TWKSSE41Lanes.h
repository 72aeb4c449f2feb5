// The lane vocabulary of TWKSSE41: loads, stores, arithmetic, comparisons and
// selection on 128-bit vectors, so that each kernel body is written once for
// float and double. Private to the class: only the TWKSSE41*.cpp files include
// it, and every kernel class has a header of its own with the same names
// (TWKAVX2FMALanes.h, ...), so a kernel body reads the same in each class.
//
// Everything sits in an anonymous namespace. Each kernel file then gets its own
// copy with internal linkage, which the linker can never merge with a baseline
// or narrower copy: an inline function with external linkage would leave the
// choice of copy to the linker, and a wide one could run on a narrow machine.
// For the same reason nothing here uses a standard-library template. Two
// classes' lane headers in one file fail to compile: both define Lanes.
//
// Constants are built inside the functions that use them: a namespace-scope
// vector would be initialised at load time, on whatever processor that is.
//
// Element operations round each result on its own (-ffp-contract=off): where
// the classes must agree bit for bit, nothing here fuses a multiply and an add.
#pragma once

#ifndef __SSE4_1__
#error "TWKSSE41Lanes.h belongs to the TWKSSE41 kernel files, which are compiled with -msse4.1"
#endif

#define TWK_KERNEL_LANES_INCLUDED 1

#include <cstddef>
#include <cstdint>
#include <smmintrin.h>

namespace
{
template <typename T>
struct Lanes;

/** Four floats. The scalar overloads of the arithmetic compute one element
    the way one lane does, for the tails of the elementwise kernels. */
template <>
struct Lanes<float>
{
    using Scalar = float;
    using Vector = __m128;
    static constexpr unsigned numLanes = 4;

    static Vector loadAligned (const float* p) { return _mm_load_ps (p); }
    static Vector loadUnaligned (const float* p) { return _mm_loadu_ps (p); }
    static void storeAligned (float* p, Vector v) { _mm_store_ps (p, v); }
    static void storeUnaligned (float* p, Vector v) { _mm_storeu_ps (p, v); }
    // Element 0 alone; the other lanes are zero on load and untouched on store.
    static Vector loadOne (const float* p) { return _mm_load_ss (p); }
    static void storeOne (float* p, Vector v) { _mm_store_ss (p, v); }
    // The four elements ending at `last`, last one first.
    static Vector loadReversed (const float* last)
    {
        const Vector v = _mm_loadu_ps (last - 3);
        return _mm_shuffle_ps (v, v, _MM_SHUFFLE (0, 1, 2, 3));
    }
    static Vector gather (const float* p, std::ptrdiff_t stride) { return _mm_setr_ps (p[0], p[stride], p[2 * stride], p[3 * stride]); }

    static Vector zero() { return _mm_setzero_ps(); }
    static Vector broadcast (float s) { return _mm_set1_ps (s); }
    static Vector single (float s) { return _mm_set_ss (s); }
    static float first (Vector v) { return _mm_cvtss_f32 (v); }
    static Vector signMask() { return _mm_set1_ps (-0.0f); }
    static Vector magnitudeMask() { return _mm_castsi128_ps (_mm_set1_epi32 (0x7FFFFFFF)); }
    // The largest float below one half: x plus this, truncated, rounds x half
    // away from zero without the carry that adding exactly 0.5 can cause.
    static Vector justBelowHalf() { return _mm_set1_ps (0x1.fffffep-2f); }

    static Vector add (Vector a, Vector b) { return _mm_add_ps (a, b); }
    static Vector sub (Vector a, Vector b) { return _mm_sub_ps (a, b); }
    static Vector mul (Vector a, Vector b) { return _mm_mul_ps (a, b); }
    static Vector div (Vector a, Vector b) { return _mm_div_ps (a, b); }
    static float add (float a, float b) { return a + b; }
    static float sub (float a, float b) { return a - b; }
    static float mul (float a, float b) { return a * b; }
    static float div (float a, float b) { return a / b; }
    // maxps/minps return the second operand unless the comparison holds, so a
    // NaN in either operand, and equal values (+0 and -0), give b.
    static Vector max (Vector a, Vector b) { return _mm_max_ps (a, b); }
    static Vector min (Vector a, Vector b) { return _mm_min_ps (a, b); }
    static Vector floor (Vector a) { return _mm_round_ps (a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
    static Vector trunc (Vector a) { return _mm_round_ps (a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
    static Vector nearest (Vector a) { return _mm_round_ps (a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC); }
    // Toward zero; NaN and values outside the int range give -2^31.
    static int truncateToInt (float s) { return _mm_cvttss_si32 (_mm_set_ss (s)); }

    // Interleaved pairs (re, im): the real parts in both lanes of each pair,
    // the imaginary parts likewise, and each pair with its lanes swapped.
    static Vector realsDuplicated (Vector a) { return _mm_moveldup_ps (a); }
    static Vector imagsDuplicated (Vector a) { return _mm_movehdup_ps (a); }
    static Vector pairsSwapped (Vector a) { return _mm_shuffle_ps (a, a, _MM_SHUFFLE (2, 3, 0, 1)); }
    // Subtracts in the real lanes, adds in the imaginary lanes.
    static Vector subAdd (Vector a, Vector b) { return _mm_addsub_ps (a, b); }

    // Comparisons give all-ones lanes where they hold; NaN compares false.
    static Vector equal (Vector a, Vector b) { return _mm_cmpeq_ps (a, b); }
    static Vector less (Vector a, Vector b) { return _mm_cmplt_ps (a, b); }
    static Vector greaterEqual (Vector a, Vector b) { return _mm_cmpge_ps (a, b); }
    static bool any (Vector mask) { return _mm_movemask_ps (mask) != 0; }

    static Vector bitAnd (Vector a, Vector b) { return _mm_and_ps (a, b); }
    static Vector bitAndNot (Vector notThis, Vector b) { return _mm_andnot_ps (notThis, b); }
    static Vector bitOr (Vector a, Vector b) { return _mm_or_ps (a, b); }
    static Vector bitXor (Vector a, Vector b) { return _mm_xor_ps (a, b); }
    /** mask ? whenSet : whenClear, lane by lane, in the order of the
        conditional operator. Every class's select takes this order. Only the
        sign bit of each mask lane counts, as a comparison's result gives. */
    static Vector select (Vector mask, Vector whenSet, Vector whenClear) { return _mm_blendv_ps (whenClear, whenSet, mask); }

    // Summed (s0 + s1) + (s2 + s3).
    static float horizontalSum (Vector v)
    {
        alignas (16) float s[4];
        _mm_store_ps (s, v);
        return (s[0] + s[1]) + (s[2] + s[3]);
    }

    /** horizontalSum of each of the four vectors from v into out[0..3], the
        additions of the four side by side. */
    static void horizontalSums (const Vector* v, float* out)
    {
        const auto pairSums = [] (Vector a, Vector b) {
            return _mm_add_ps (_mm_shuffle_ps (a, b, _MM_SHUFFLE (2, 0, 2, 0)), _mm_shuffle_ps (a, b, _MM_SHUFFLE (3, 1, 3, 1)));
        };
        _mm_storeu_ps (out, pairSums (pairSums (v[0], v[1]), pairSums (v[2], v[3])));
    }
};

/** Two doubles; the same operations as Lanes<float>. */
template <>
struct Lanes<double>
{
    using Scalar = double;
    using Vector = __m128d;
    static constexpr unsigned numLanes = 2;

    static Vector loadAligned (const double* p) { return _mm_load_pd (p); }
    static Vector loadUnaligned (const double* p) { return _mm_loadu_pd (p); }
    static void storeAligned (double* p, Vector v) { _mm_store_pd (p, v); }
    static void storeUnaligned (double* p, Vector v) { _mm_storeu_pd (p, v); }
    static Vector loadOne (const double* p) { return _mm_load_sd (p); }
    static void storeOne (double* p, Vector v) { _mm_store_sd (p, v); }
    static Vector loadReversed (const double* last)
    {
        const Vector v = _mm_loadu_pd (last - 1);
        return _mm_shuffle_pd (v, v, 1);
    }
    static Vector gather (const double* p, std::ptrdiff_t stride) { return _mm_setr_pd (p[0], p[stride]); }

    static Vector zero() { return _mm_setzero_pd(); }
    static Vector broadcast (double s) { return _mm_set1_pd (s); }
    static Vector single (double s) { return _mm_set_sd (s); }
    static double first (Vector v) { return _mm_cvtsd_f64 (v); }
    static Vector signMask() { return _mm_set1_pd (-0.0); }
    static Vector magnitudeMask() { return _mm_castsi128_pd (_mm_set1_epi64x (0x7FFFFFFFFFFFFFFF)); }
    static Vector justBelowHalf() { return _mm_set1_pd (0x1.fffffffffffffp-2); }

    static Vector add (Vector a, Vector b) { return _mm_add_pd (a, b); }
    static Vector sub (Vector a, Vector b) { return _mm_sub_pd (a, b); }
    static Vector mul (Vector a, Vector b) { return _mm_mul_pd (a, b); }
    static Vector div (Vector a, Vector b) { return _mm_div_pd (a, b); }
    static double add (double a, double b) { return a + b; }
    static double sub (double a, double b) { return a - b; }
    static double mul (double a, double b) { return a * b; }
    static double div (double a, double b) { return a / b; }
    static Vector max (Vector a, Vector b) { return _mm_max_pd (a, b); }
    static Vector min (Vector a, Vector b) { return _mm_min_pd (a, b); }
    static Vector floor (Vector a) { return _mm_round_pd (a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
    static Vector trunc (Vector a) { return _mm_round_pd (a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
    static Vector nearest (Vector a) { return _mm_round_pd (a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC); }
    static int truncateToInt (double s) { return _mm_cvttsd_si32 (_mm_set_sd (s)); }

    static Vector realsDuplicated (Vector a) { return _mm_movedup_pd (a); }
    static Vector imagsDuplicated (Vector a) { return _mm_unpackhi_pd (a, a); }
    static Vector pairsSwapped (Vector a) { return _mm_shuffle_pd (a, a, 1); }
    static Vector subAdd (Vector a, Vector b) { return _mm_addsub_pd (a, b); }

    static Vector equal (Vector a, Vector b) { return _mm_cmpeq_pd (a, b); }
    static Vector less (Vector a, Vector b) { return _mm_cmplt_pd (a, b); }
    static Vector greaterEqual (Vector a, Vector b) { return _mm_cmpge_pd (a, b); }
    static bool any (Vector mask) { return _mm_movemask_pd (mask) != 0; }

    static Vector bitAnd (Vector a, Vector b) { return _mm_and_pd (a, b); }
    static Vector bitAndNot (Vector notThis, Vector b) { return _mm_andnot_pd (notThis, b); }
    static Vector bitOr (Vector a, Vector b) { return _mm_or_pd (a, b); }
    static Vector bitXor (Vector a, Vector b) { return _mm_xor_pd (a, b); }
    static Vector select (Vector mask, Vector whenSet, Vector whenClear) { return _mm_blendv_pd (whenClear, whenSet, mask); }

    static double horizontalSum (Vector v)
    {
        alignas (16) double s[2];
        _mm_store_pd (s, v);
        return s[0] + s[1];
    }

    /** horizontalSum of each of the two vectors from v into out[0..1]. */
    static void horizontalSums (const Vector* v, double* out)
    {
        _mm_storeu_pd (out, _mm_add_pd (_mm_unpacklo_pd (v[0], v[1]), _mm_unpackhi_pd (v[0], v[1])));
    }
};

/** Four ints, for the integer elementwise kernels. Arithmetic wraps around in
    two's complement; the packed low multiply keeps the low 32 bits of each
    product, as the scalar overloads do. */
template <>
struct Lanes<int>
{
    using Scalar = int;
    using Vector = __m128i;
    static constexpr unsigned numLanes = 4;

    static Vector loadAligned (const int* p) { return _mm_load_si128 (reinterpret_cast<const __m128i*> (p)); }
    static Vector loadUnaligned (const int* p) { return _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p)); }
    static void storeAligned (int* p, Vector v) { _mm_store_si128 (reinterpret_cast<__m128i*> (p), v); }
    static void storeUnaligned (int* p, Vector v) { _mm_storeu_si128 (reinterpret_cast<__m128i*> (p), v); }
    static Vector broadcast (int s) { return _mm_set1_epi32 (s); }

    static Vector add (Vector a, Vector b) { return _mm_add_epi32 (a, b); }
    static Vector mul (Vector a, Vector b) { return _mm_mullo_epi32 (a, b); }
    static int add (int a, int b) { return static_cast<int> (static_cast<std::uint32_t> (a) + static_cast<std::uint32_t> (b)); }
    static int mul (int a, int b) { return static_cast<int> (static_cast<std::uint32_t> (a) * static_cast<std::uint32_t> (b)); }
};

/** True when every array starts on a 16-byte boundary: one test per call picks
    the loop copy. */
template <typename... Elements>
bool allAligned (const Elements*... arrays)
{
    constexpr std::uintptr_t alignmentMask = 15;
    return ((reinterpret_cast<std::uintptr_t> (arrays) | ... | std::uintptr_t (0)) & alignmentMask) == 0;
}
} // namespace
